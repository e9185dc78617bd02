#pragma once

#include <QWidget>
#include <functional>

// A colour swatch picture: the colour, or the transparency picture that stands for no
// background. A click reports the pointer's screen position, where its menu opens.
class ColorSwatch : public QWidget
{
    Q_OBJECT
public:
    explicit ColorSwatch(QWidget* parent);

    void setColor(int value); // 0x00BBGGRR; also takes the transparency picture away
    int color() const { return m_color; }
    void setTouka(bool on); // show the transparency picture, keeping the colour
    bool touka() const { return m_touka; }

    std::function<void(const QPoint&)> onClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    int m_color = 0;
    bool m_touka = false;
};
