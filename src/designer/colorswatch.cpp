/*
 * Paints either a plain colour or the no-background picture inside a grey border, and passes
 * clicks to onClick if it is set. The colour and the m_touka flag are separate, so switching the
 * picture off again brings the old colour back.
 */
#include "designer/colorswatch.h"

#include "platform/colors.h"

#include <QMouseEvent>
#include <QPainter>

ColorSwatch::ColorSwatch(QWidget* parent) : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void ColorSwatch::setColor(int value)
{
    m_color = value;
    m_touka = false;
    update();
}

void ColorSwatch::setTouka(bool on)
{
    m_touka = on;
    update();
}

void ColorSwatch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (m_touka) {
        // White with a red diagonal: no background.
        p.fillRect(rect(), Qt::white);
        p.setPen(QPen(Qt::red, 2));
        p.drawLine(rect().bottomLeft(), rect().topRight());
    } else {
        p.fillRect(rect(), platform::toQColor(m_color));
    }
    p.setPen(Qt::gray);
    p.setBrush(Qt::NoBrush);
    // The outline comes out one pixel wider and taller than its rectangle, which is shrunk to keep
    // it inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void ColorSwatch::mousePressEvent(QMouseEvent* event)
{
    if (onClick)
        onClick(event->globalPosition().toPoint());
}
