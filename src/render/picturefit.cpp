#include "render/picturefit.h"

#include "common/decimal.h"

#include <cstdint>

namespace render {

std::optional<QSize> fitPicture(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return std::nullopt;
    // Only the factor is held with four decimals. The test against the box and the sides are
    // taken from the exact quotients: rounding 112.99997 to four decimals first would make it
    // 113 and the picture a pixel taller than its proportions allow.
    const int64_t mw = pictureWidth;
    const int64_t mh = pictureHeight;
    Decimal b = Decimal::fromInt(mw) / Decimal::fromInt(boxWidth);
    if (b.raw() == 0 || mh * Decimal::Scale > int64_t(boxHeight) * b.raw())
        b = Decimal::fromInt(mh) / Decimal::fromInt(boxHeight);
    // A picture tens of thousands of times smaller than its box rounds its factor to 0.
    if (b.raw() == 0)
        return std::nullopt;
    return QSize(int(mw * Decimal::Scale / b.raw()), int(mh * Decimal::Scale / b.raw()));
}

QRect placeFitted(int x, int y, int boxWidth, int boxHeight, QSize fitted, int lcr, int tcb)
{
    int left = x;
    if (lcr == 1)
        left = x + (boxWidth - fitted.width()) / 2;
    else if (lcr == 2)
        left = x + boxWidth - fitted.width();
    int top = y;
    if (tcb == 1)
        top = y + (boxHeight - fitted.height()) / 2;
    else if (tcb == 2)
        top = y + boxHeight - fitted.height();
    return QRect(QPoint(left, top), fitted);
}

} // namespace render
