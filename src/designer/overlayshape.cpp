/*
 * Fills, outlines or hands to a callback the area of a widget that starts hidden and lets the
 * mouse through.
 */
#include "designer/overlayshape.h"

#include <QPainter>

OverlayShape::OverlayShape(Kind kind, QColor colour, QWidget* parent)
    : QWidget(parent), m_kind(kind), m_colour(colour)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void OverlayShape::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    switch (m_kind) {
    case Kind::Filled:
        p.fillRect(rect(), m_colour);
        break;
    case Kind::Outline:
        p.setPen(m_colour);
        p.setBrush(Qt::NoBrush);
        // drawRect reaches one pixel past the given width and height, so both shrink by one to
        // keep the right and bottom edges visible.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
        break;
    case Kind::Custom:
        if (onPaint)
            onPaint(p);
        break;
    }
}
