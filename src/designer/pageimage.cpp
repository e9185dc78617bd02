/*
 * Draws the page bitmap unscaled from the top left corner and hands mouse events on to callbacks
 * in widget coordinates. Nothing here follows a resize, so resetBitmap has to be called again once
 * the size has changed.
 */
#include "designer/pageimage.h"

#include <QMouseEvent>
#include <QPainter>

PageImage::PageImage(QWidget* parent) : QWidget(parent)
{
    // Qt does not erase the background of an opaque widget, so paintEvent has to supply the white
    // itself when there is no bitmap.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves would arrive only while a button is held.
    setMouseTracking(true);
}

void PageImage::resetBitmap()
{
    if (width() <= 0 || height() <= 0) {
        bitmap = QImage();
        return;
    }
    bitmap = QImage(size(), QImage::Format_RGB32);
    bitmap.fill(Qt::white);
}

void PageImage::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (bitmap.isNull())
        p.fillRect(rect(), Qt::white);
    else
        p.drawImage(0, 0, bitmap);
}

void PageImage::mousePressEvent(QMouseEvent* event)
{
    if (onMouseDown)
        onMouseDown(event->button(), event->modifiers(), event->position().toPoint().x(),
                    event->position().toPoint().y());
}

void PageImage::mouseMoveEvent(QMouseEvent* event)
{
    if (onMouseMove)
        onMouseMove(event->modifiers(), event->position().toPoint().x(),
                    event->position().toPoint().y());
}

void PageImage::mouseReleaseEvent(QMouseEvent* event)
{
    if (onMouseUp)
        onMouseUp(event->button(), event->modifiers(), event->position().toPoint().x(),
                  event->position().toPoint().y());
}

void PageImage::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (onDblClick)
        onDblClick();
    // The desktop delivers a press after the double-click; the designer expects it.
    mousePressEvent(event);
}
