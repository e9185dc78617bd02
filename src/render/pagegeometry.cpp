#include "render/pagegeometry.h"

#include "common/helpers.h"

#include <algorithm>

namespace render {

Decimal PPP(int screenPixelsPerInch)
{
    // 567 / (1440 / P) is stored, the inner quotient is not: rounding 1440 / 168 to 8.5714
    // first would give 66.1502 instead of 66.15. So it is one quotient, rounded once.
    if (screenPixelsPerInch <= 0)
        return Decimal();
    return Decimal::fromInt(567) * Decimal::fromInt(screenPixelsPerInch) / Decimal::fromInt(1440);
}

Decimal millimetresFromDevice(int devicePixels, int dotsPerInch)
{
    if (dotsPerInch <= 0)
        return Decimal();
    const Decimal exact =
        Decimal::fromInt(devicePixels) * Decimal::fromRaw(254000) / Decimal::fromInt(dotsPerInch);
    return Decimal::fromInt(exact.round());
}

Decimal pagePixels(Decimal millimetres, Decimal ppp)
{
    return millimetres * ppp / Decimal::fromInt(10);
}

int pageExtentFromText(const QString& text)
{
    return std::clamp(FVal(text), 0, MaxPageExtent);
}

AxisPlacement placePageAxis(int pageExtent, int viewportExtent, int position, int gap,
                            bool centreWhenFits)
{
    AxisPlacement p;
    p.max = pageExtent + 3 * gap;
    p.pageSize = viewportExtent;
    if (centreWhenFits && viewportExtent >= pageExtent + 2 * gap) {
        p.pageStart = (viewportExtent - pageExtent) / 2;
        return p;
    }
    int h = position - gap;
    const int farthest = pageExtent - viewportExtent + 2 * gap;
    if (farthest < h)
        h = farthest;
    // A page shorter than the viewport (a card) stays one gap below its top, where a page is
    // read from, rather than being pushed down to its bottom.
    if (h < -gap)
        h = -gap;
    p.pageStart = -h;
    return p;
}

int clampScrollPosition(int position, int pageExtent, int viewportExtent, int gap)
{
    const int limit = pageExtent - viewportExtent + 3 * gap;
    return position > limit ? limit : position;
}

} // namespace render
