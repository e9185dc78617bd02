/*
 * Works out the largest size at which a picture fits its box with its proportions kept, and then
 * where that size stands in the box.
 */
#include "designer/picturefit.h"

#include "common/decimal.h"

namespace designer {

std::optional<QSize> fitPicture(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight)
{
    if (pictureWidth <= 0 || pictureHeight <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return std::nullopt;
    const Decimal mw = Decimal::fromInt(pictureWidth);
    const Decimal mh = Decimal::fromInt(pictureHeight);
    // The divisor comes from the width first and from the height if the result would be too tall.
    // A picture 200 x 400 in a box 100 x 100 starts with 2, which gives a height of 200, so 4 is
    // taken and the result is 50 x 100.
    Decimal b = mw / Decimal::fromInt(boxWidth);
    if (mh / b > Decimal::fromInt(boxHeight) || b.raw() == 0)
        b = mh / Decimal::fromInt(boxHeight);
    // A picture tens of thousands of times smaller than its box rounds its factor to 0.
    if (b.raw() == 0)
        return std::nullopt;
    return QSize(int((mw / b).trunc()), int((mh / b).trunc()));
}

QRect placeFitted(int x, int y, int boxWidth, int boxHeight, QSize fitted, int lcr, int tcb)
{
    // 1 centres and 2 aligns to the far edge; other values keep the near edge, for lcr across and
    // tcb down.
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

} // namespace designer
