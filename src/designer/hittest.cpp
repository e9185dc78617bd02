/*
 * Decides whether a page point is close enough to a line or to a box's outline to pick it, or lies
 * inside a rectangle. lineNear and boxOutlineNear first reject an element of another page, then
 * turn its corners into a point list for PolygonNear, which tests one segment after another.
 */
#include "designer/hittest.h"

#include <cstdint>

namespace designer {

namespace {

// The value a 32-bit signed integer holds after the operation: modular, as the desktop's
// integers wrap, without signed overflow here.
int32_t wrap(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

int32_t abs32(int32_t v)
{
    return wrap(v < 0 ? -int64_t(v) : int64_t(v));
}

bool inSpan(int32_t r, int32_t d)
{
    // d carries the segment's direction, so a negative span is tested from the other side; both
    // ends count.
    return d > 0 ? (0 <= r && r <= d) : (d <= r && r <= 0);
}

} // namespace

int PolygonNear(int x, int y, int n, const QPoint* pts)
{
    for (int j = 0; j < n; ++j) {
        // Widening the ends gives a level line some height: (10, 50) to (110, 50) is tested as (9,
        // 49) to (111, 51).
        const int32_t x0 = wrap(int64_t(pts[j].x()) - 1);
        const int32_t y0 = wrap(int64_t(pts[j].y()) - 1);
        const int32_t x1 = wrap(int64_t(pts[j + 1].x()) + 1);
        const int32_t y1 = wrap(int64_t(pts[j + 1].y()) + 1);
        const int32_t rx = wrap(int64_t(x) - x0);
        const int32_t ry = wrap(int64_t(y) - y0);
        const int32_t dx = wrap(int64_t(x1) - x0);
        const int32_t dy = wrap(int64_t(y1) - y0);
        if (!inSpan(rx, dx) || !inSpan(ry, dy))
            continue;
        // The cross product is the distance times the segment's length, so no root is needed. For
        // that level line, (60, 51) gives |51 * 2 - 2 * 102| = 102, below the limit 102 * 2 + 2 =
        // 206.
        const int32_t dlen = abs32(wrap(int64_t(wrap(int64_t(rx) * dy)) - wrap(int64_t(ry) * dx)));
        const int32_t adx = abs32(dx);
        const int32_t ady = abs32(dy);
        const int32_t slen = adx > ady ? wrap(int64_t(wrap(int64_t(adx) * Kyori)) + ady)
                                       : wrap(int64_t(wrap(int64_t(ady) * Kyori)) + adx);
        if (dlen < slen)
            return j;
    }
    return -1;
}

int PolygonNearBox(int x, int y, int n, QPoint* pts)
{
    pts[n] = pts[0];
    return PolygonNear(x, y, n, pts);
}

bool insideOpen(int x, int y, int left, int top, int w, int h)
{
    return left < x && x < wrap(int64_t(left) + w) && top < y && y < wrap(int64_t(top) + h);
}

bool lineNear(const RPaperData& e, int page, int x, int y)
{
    if (e.Page != page)
        return false;
    const QPoint pts[2] = {{e.X1, e.Y1}, {e.X2, e.Y2}};
    return PolygonNear(x, y, 1, pts) != -1;
}

bool boxOutlineNear(const RPaperData& e, int page, int x, int y)
{
    if (e.Page != page)
        return false;
    // The fifth slot is left for PolygonNearBox to close the outline.
    QPoint pts[5] = {{e.X1, e.Y1}, {e.X2, e.Y1}, {e.X2, e.Y2}, {e.X1, e.Y2}, {}};
    return PolygonNearBox(x, y, 4, pts) != -1;
}

} // namespace designer
