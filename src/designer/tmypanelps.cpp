/*
 * Draws the handle, which starts hidden, and passes the mouse on to whichever callbacks are set.
 */
#include "designer/tmypanelps.h"

#include <QMouseEvent>
#include <QPainter>

TMyPanelPS::TMyPanelPS(QWidget* owner) : QWidget(owner)
{
    resize(PSWidth, PSWidth);
    setCursor(Qt::SizeAllCursor);
    hide();
}

void TMyPanelPS::setPaintsNothing(bool on)
{
    if (m_paintsNothing == on)
        return;
    m_paintsNothing = on;
    update();
}

void TMyPanelPS::paintEvent(QPaintEvent*)
{
    if (m_paintsNothing)
        return;
    QPainter p(this);
    p.fillRect(rect(), Qt::white);
    p.setPen(Qt::black);
    // A one-pixel pen draws one pixel beyond the rectangle's width and height, so the 11 x 11
    // square is outlined as 10 x 10 to keep its right and bottom edges inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void TMyPanelPS::mousePressEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (onMouseDown)
        onMouseDown(at.x(), at.y());
}

void TMyPanelPS::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (onMouseMove)
        onMouseMove(at.x(), at.y());
}

void TMyPanelPS::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint at = event->position().toPoint();
    if (onMouseUp)
        onMouseUp(at.x(), at.y());
}
