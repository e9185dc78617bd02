/*
 * Paints one of three icons in code onto a transparent 64 by 64 image. Each case lays down filled
 * shapes from back to front, so the order of the draw calls decides what hides what. drawCard
 * serves two of the cases and leaves its own pen and brush set on the painter.
 */
#include "navigator/homeicons.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace navigator {

namespace {

// A card with a photo box and lines of text, the picture of a filled sheet.
void drawCard(QPainter& p, QRectF r, QColor accent)
{
    p.setPen(QPen(QColor(0x5a, 0x6e, 0x8c), 1.5));
    p.setBrush(Qt::white);
    p.drawRoundedRect(r, 3, 3);
    p.setPen(Qt::NoPen);
    p.setBrush(accent);
    p.drawRect(QRectF(r.left() + 4, r.top() + 4, r.width() * 0.32, r.height() * 0.42));
    p.setBrush(QColor(0xb8, 0xc4, 0xd6));
    // The lines sit at fixed steps of 6, 12 and 18 from the top, while their length follows the
    // card's width.
    for (int i = 0; i < 3; ++i)
        p.drawRect(QRectF(r.left() + r.width() * 0.42, r.top() + 6 + i * 6, r.width() * 0.48, 2.5));
    p.drawRect(QRectF(r.left() + 4, r.bottom() - 9, r.width() - 8, 2.5));
}

} // namespace

QImage homeIcon(HomeIcon icon)
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    // The pixels of a new QImage start out uninitialized, so they are cleared before painting.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    switch (icon) {
    case HomeIcon::Samples: {
        // Two sample cards fanned out, a star on the front one.
        p.save();
        p.translate(30, 30);
        p.rotate(-10);
        drawCard(p, QRectF(-24, -17, 44, 32), QColor(0x9c, 0xc8, 0xf0));
        p.restore();
        drawCard(p, QRectF(14, 24, 44, 32), QColor(0xf6, 0xb4, 0x7a));
        QPainterPath star;
        for (int i = 0; i < 10; ++i) {
            // Ten points 36 degrees apart, starting straight up since y grows downward, alternate
            // between radius 9 and 4: the first is (50, 13), the next about (52.4, 18.8).
            const double a = -M_PI / 2 + i * M_PI / 5;
            const double radius = i % 2 == 0 ? 9.0 : 4.0;
            const QPointF pt(50 + radius * std::cos(a), 22 + radius * std::sin(a));
            i == 0 ? star.moveTo(pt) : star.lineTo(pt);
        }
        star.closeSubpath();
        p.setPen(QPen(QColor(0xc8, 0x8a, 0x00), 1));
        p.setBrush(QColor(0xff, 0xcc, 0x33));
        p.drawPath(star);
        break;
    }
    case HomeIcon::Installed: {
        // A box with an arrow going into it.
        p.setPen(QPen(QColor(0x7a, 0x55, 0x2e), 1.5));
        p.setBrush(QColor(0xe0, 0xb0, 0x78));
        QPolygonF box{QPointF(10, 32), QPointF(54, 32), QPointF(54, 58), QPointF(10, 58)};
        p.drawPolygon(box);
        p.setBrush(QColor(0xc8, 0x94, 0x5a));
        p.drawPolygon(
            QPolygonF{QPointF(10, 32), QPointF(20, 24), QPointF(44, 24), QPointF(54, 32)});
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x2f, 0x80, 0xd0));
        // Drawn last so that its tip at y 36 lies over the box's rim at y 32.
        p.drawPolygon(QPolygonF{QPointF(27, 4), QPointF(37, 4), QPointF(37, 20), QPointF(45, 20),
                                QPointF(32, 36), QPointF(19, 20), QPointF(27, 20)});
        break;
    }
    case HomeIcon::Saved: {
        // A folder holding a sheet.
        p.setPen(QPen(QColor(0xa0, 0x7a, 0x1e), 1.5));
        p.setBrush(QColor(0xf2, 0xc9, 0x4c));
        p.drawPolygon(QPolygonF{QPointF(6, 16), QPointF(24, 16), QPointF(29, 22), QPointF(58, 22),
                                QPointF(58, 56), QPointF(6, 56)});
        drawCard(p, QRectF(14, 12, 36, 28), QColor(0x8f, 0xd1, 0x9e));
        // The front panel starts at y 28 and covers the lower part of the card, which reaches y
        // 40. It has no outline because drawCard left the pen off.
        p.setBrush(QColor(0xf8, 0xd8, 0x6a));
        p.drawPolygon(QPolygonF{QPointF(6, 28), QPointF(58, 28), QPointF(58, 56), QPointF(6, 56)});
        break;
    }
    }
    return image;
}

} // namespace navigator
