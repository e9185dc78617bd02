#pragma once

#include <QImage>
#include <QWidget>
#include <functional>

// The image control of the page: shows the page bitmap one to one and reports presses, moves,
// releases and double-clicks in page pixels.
class PageImage : public QWidget
{
    Q_OBJECT
public:
    explicit PageImage(QWidget* parent = nullptr);

    // The page bitmap; the composition draws into it and then calls update().
    QImage bitmap;
    // Makes a white bitmap of the widget's size.
    void resetBitmap();

    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int, int)> onMouseDown;
    std::function<void(Qt::KeyboardModifiers, int, int)> onMouseMove;
    std::function<void(Qt::MouseButton, Qt::KeyboardModifiers, int, int)> onMouseUp;
    std::function<void()> onDblClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
