/*
 * Paints the image unscaled from the widget's corner, so a left press's widget coordinates serve
 * as image pixels; other presses go to QWidget.
 */
#include "navigator/imagebox.h"

#include <QMouseEvent>
#include <QPainter>

namespace navigator {

void ImageBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, image);
}

void ImageBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && onPress)
        onPress(event->position().toPoint().x(), event->position().toPoint().y());
    else
        QWidget::mousePressEvent(event);
}

} // namespace navigator
