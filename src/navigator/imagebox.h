#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

namespace navigator {

// A picture drawn one to one at the widget's top-left, reporting presses in its own pixels.
class ImageBox : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    QImage image;
    std::function<void(int x, int y)> onPress;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
};

} // namespace navigator
