#include "app/appicon.h"

#include <QPainter>

QPixmap programPixmap(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size / 48.0;
    p.scale(s, s);
    // The document sheet.
    p.setPen(QPen(QColor(90, 110, 140), 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(10, 4, 30, 40), 2, 2);
    // The roster grid on it: a green header row and lines.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(192, 220, 192));
    p.drawRect(QRectF(13, 9, 24, 6));
    p.setPen(QPen(QColor(160, 160, 160), 1));
    for (int y = 15; y <= 39; y += 6)
        p.drawLine(QPointF(13, y), QPointF(37, y));
    p.drawLine(QPointF(19, 9), QPointF(19, 39));
    // A pen filling the sheet.
    p.setPen(QPen(QColor(0, 102, 204), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(30, 40), QPointF(44, 22));
    return pm;
}

QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64})
        icon.addPixmap(programPixmap(size));
    return icon;
}
