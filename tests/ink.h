#pragma once

#include <QImage>
#include <QRect>
#include <algorithm>

// The smallest rectangle holding every pixel that is not white inside `area` (the whole image
// when none is given); empty when there is none. Text tests measure drawn glyphs with it.
inline QRect inkWithin(const QImage& image, const QRect& area = QRect())
{
    const QRect a = area.isNull() ? image.rect() : area.intersected(image.rect());
    int left = a.right() + 1, right = a.left() - 1, top = a.bottom() + 1, bottom = a.top() - 1;
    for (int y = a.top(); y <= a.bottom(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = a.left(); x <= a.right(); ++x) {
            if ((line[x] & 0xFFFFFF) == 0xFFFFFF)
                continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < left ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}
