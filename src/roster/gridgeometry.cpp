#include "roster/gridgeometry.h"

#include "common/decimal.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace roster {

namespace {

// Outside the table the roster gives no width and no height.
int colWidth(const Roster& t, int c)
{
    return t.column(c).Width;
}

// Sum of the widths of columns first..last (nothing when the range is empty).
int64_t widthsBetween(const Roster& t, int first, int last)
{
    int64_t sum = 0;
    for (int i = std::max(first, 0); i <= last && i < t.colCount(); ++i)
        sum += colWidth(t, i);
    return sum;
}

int64_t heightsBetween(const Roster& t, int first, int last)
{
    int64_t sum = 0;
    for (int i = std::max(first, 0); i <= last && i < t.rowCount(); ++i)
        sum += t.rowHeight(i);
    return sum;
}

int narrow(int64_t v)
{
    return int(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

} // namespace

int cellLeft(const Roster& t, int posH, int c)
{
    if (c == 0)
        return 0;
    return narrow(colWidth(t, 0) + widthsBetween(t, posH + 1, c - 1));
}

int cellRight(const Roster& t, int posH, int c)
{
    if (c == 0)
        return colWidth(t, 0);
    return narrow(colWidth(t, 0) + widthsBetween(t, posH + 1, c));
}

int cellTop(const Roster& t, int posV, int r, int headerHeight)
{
    if (r == 0)
        return 0;
    return narrow(headerHeight + heightsBetween(t, posV + 1, r - 1));
}

int cellBottom(const Roster& t, int posV, int r, int headerHeight)
{
    if (r == 0)
        return headerHeight;
    return narrow(headerHeight + heightsBetween(t, posV + 1, r));
}

int tableWidth(const Roster& t)
{
    return narrow(widthsBetween(t, 0, t.colCount() - 1) + 1);
}

int tableHeight(const Roster& t)
{
    return narrow(heightsBetween(t, 0, t.rowCount() - 1) + 1);
}

std::vector<int> columnEdges(const Roster& t)
{
    std::vector<int> x(size_t(t.colCount()) + 1, 0);
    for (int i = 1; i <= t.colCount(); ++i)
        x[size_t(i)] = narrow(int64_t(x[size_t(i - 1)]) + colWidth(t, i - 1));
    return x;
}

std::optional<FittedSize> fitPicture(int motoW, int motoH, int cellW, int rowH)
{
    if (motoW <= 0 || motoH <= 0 || cellW <= 0 || rowH <= 0)
        return std::nullopt;
    Decimal scale = Decimal::fromInt(motoW) / Decimal::fromInt(cellW);
    // MotoH / scale > RH, compared exactly.
    if (scale.raw() <= 0 || int64_t(motoH) * Decimal::Scale > int64_t(rowH) * scale.raw())
        scale = Decimal::fromInt(motoH) / Decimal::fromInt(rowH);
    // A picture so much smaller than the cell that its scale rounds to nothing is enlarged as far
    // as the smallest scale allows, and never beyond the cell.
    const int64_t raw = std::max<int64_t>(scale.raw(), 1);
    FittedSize s;
    s.w = narrow(std::min<int64_t>(int64_t(motoW) * Decimal::Scale / raw, cellW));
    s.h = narrow(std::min<int64_t>(int64_t(motoH) * Decimal::Scale / raw, rowH));
    return s;
}

ScrollRange verticalRange(const Roster& t, int DHeight, int panelListH, int panelBH)
{
    int64_t total = DHeight;
    int page = 1;
    // The total only grows, so once the panel is filled no further row counts.
    for (int i = 1; i < t.rowCount() && panelBH > total; ++i) {
        total += t.rowHeight(i);
        ++page;
    }
    ScrollRange r;
    r.max = t.rowCount();
    r.page = page;
    r.enabled = !(panelListH < panelBH + 4);
    return r;
}

ScrollRange horizontalRange(const Roster& t, int panelListW, int panelBW)
{
    int64_t total = t.colCount() > 0 ? colWidth(t, 0) : 0;
    int n = 0;
    for (int k = t.colCount() - 1; k >= 1; --k) {
        total += colWidth(t, k);
        if (panelBW <= total)
            ++n;
    }
    ScrollRange r;
    r.max = 2 * n;
    r.page = n + 1;
    r.enabled = !(panelListW < panelBW);
    return r;
}

std::optional<int> verticalLimit(const Roster& t, int panelListH, int panelBH)
{
    if (t.rowCount() < 2 || t.rowHeight(1) == 0)
        return std::nullopt;
    const int64_t row1 = t.rowHeight(1);
    return narrow((row1 + panelListH - panelBH) / row1);
}

int clampHorizontal(int position, int max, int page)
{
    if (int64_t(max) + 1 < int64_t(position) + page)
        return max - page + 1;
    return position;
}

namespace {

// The scroll position (number of items scrolled away) that shows item `index` whole after a
// frozen band `frozen` pixels long, in a panel `panel` long, moving as little as possible from
// `pos`. An item longer than the room is shown from its start. Only the items between the old
// and the new view are measured.
template <typename Size> int positionShowing(Size size, int frozen, int pos, int index, int panel)
{
    if (index <= 0)
        return pos;
    if (index <= pos)
        return index - 1;
    // One pixel more for the grid line that closes the item.
    const int64_t room = int64_t(panel) - frozen - 1;
    int64_t end = 0;
    for (int i = pos + 1; i <= index && end <= room; ++i)
        end += size(i);
    if (end <= room)
        return pos;
    int first = index;
    int64_t used = size(index);
    while (first - 1 > pos && used + size(first - 1) <= room) {
        --first;
        used += size(first);
    }
    return first - 1;
}

} // namespace

int verticalPositionShowing(const Roster& t, int posV, int r, int headerHeight, int panelH)
{
    return positionShowing([&t](int i) { return t.rowHeight(i); }, headerHeight, posV, r, panelH);
}

int horizontalPositionShowing(const Roster& t, int posH, int c, int panelW)
{
    return positionShowing([&t](int i) { return colWidth(t, i); }, colWidth(t, 0), posH, c, panelW);
}

namespace {

// How far a walk over the columns (rows) goes: a press and a release look at what is painted, a
// drag follows the pointer beyond the panel.
enum class Reach { Painted, All };

// Where a walk over the scrolled items ended: the last item whose span, both borders included,
// holds the pointer (so a shared border belongs to the later item; -1 when none), and the far
// edge of the last item walked.
struct Scan
{
    int hit = -1;
    int64_t end = 0;
};

// Walks the items after the scrolled-away ones, from the frozen edge on, while the edge lies
// before `limit`. With `stopPastPointer` the walk ends at the first item that starts beyond the
// pointer, since none after it can hold the pointer either.
template <typename Size>
Scan scanItems(Size size, int count, int first, int64_t start, int64_t limit, int p,
               bool stopPastPointer)
{
    Scan s;
    s.end = start;
    for (int i = first; s.end < limit && i < count; ++i) {
        const int len = size(i);
        if (s.end <= p && p <= s.end + len)
            s.hit = i;
        else if (stopPastPointer && s.end > p)
            break;
        s.end += len;
    }
    return s;
}

// Columns are walked to the end of the reach; rows stop once they pass the pointer, which keeps a
// press in a long roster from measuring every row below it.
Scan scanColumns(const GridView& v, int X, Reach reach)
{
    const Roster& t = *v.table;
    const int64_t limit = reach == Reach::Painted ? v.W : INT64_MAX;
    return scanItems([&t](int i) { return colWidth(t, i); }, t.colCount(), v.PosH + 1,
                     colWidth(t, 0), limit, X, false);
}

Scan scanRows(const GridView& v, int Y, Reach reach)
{
    const Roster& t = *v.table;
    const int64_t limit = reach == Reach::Painted ? v.H : INT64_MAX;
    return scanItems([&t](int i) { return t.rowHeight(i); }, t.rowCount(), v.PosV + 1, v.DHeight,
                     limit, Y, true);
}

// The row under the pointer from a walk over the painted rows: the header above the data rows.
int pressedRow(const GridView& v, int Y, const Scan& s)
{
    if (s.hit >= 0)
        return s.hit;
    return Y < v.DHeight ? 0 : -1;
}

// A selection end: the item under the pointer, the last one when the pointer lies beyond the
// walked items, else 0.
int itemOrLast(const Scan& s, int p, int count)
{
    if (p > s.end && count > 0)
        return count - 1;
    return std::max(s.hit, 0);
}

} // namespace

int columnAt(const GridView& v, int X)
{
    const Roster& t = *v.table;
    const Scan s = scanColumns(v, X, Reach::Painted);
    if (s.hit >= 0)
        return s.hit;
    return (t.colCount() > 0 && 0 <= X && X <= colWidth(t, 0)) ? 0 : -1;
}

int rowAt(const GridView& v, int Y)
{
    return pressedRow(v, Y, scanRows(v, Y, Reach::Painted));
}

ColumnGrab columnBorderGrab(const GridView& v, int X, int Y)
{
    const Roster& t = *v.table;
    ColumnGrab g;
    if (Y >= v.DHeight || t.colCount() == 0)
        return g;
    const int w0 = colWidth(t, 0);
    if (w0 - 5 <= X && X <= w0 + 5) {
        g.crMDC = true;
        g.crSizeC = 1;
        g.MDX1 = 0;
        g.MDX2 = w0;
        return g;
    }
    int64_t x = w0;
    for (int i = v.PosH + 1; x < v.W && i < t.colCount(); ++i) {
        const int64_t e = x + colWidth(t, i);
        if (e - 5 <= X && X <= e + 5) {
            g.crMDC = true;
            g.crSizeC = i + 1;
            g.MDX1 = narrow(x);
            g.MDX2 = narrow(e);
            return g;
        }
        x = e;
    }
    return g;
}

RowGrab rowBorderGrab(const GridView& v, int X, int Y)
{
    const Roster& t = *v.table;
    RowGrab g;
    if (t.colCount() == 0 || X >= colWidth(t, 0))
        return g;
    int64_t y = v.DHeight;
    for (int r = v.PosV + 1; y < v.H && r < t.rowCount(); ++r) {
        const int64_t e = y + t.rowHeight(r);
        if (e - 5 <= Y && Y <= e + 5) {
            g.crMDR = true;
            g.crSizeR = r + 1;
            g.MDY1 = narrow(y);
            g.MDY2 = narrow(e);
            return g;
        }
        if (e - 5 > Y)
            break;
        y = e;
    }
    return g;
}

bool overColumnBorder(const GridView& v, int X, int Y)
{
    const Roster& t = *v.table;
    if (Y >= v.DHeight || t.colCount() == 0)
        return false;
    if (std::abs(int64_t(X) - colWidth(t, 0)) < 5)
        return true;
    int64_t x = colWidth(t, 0);
    for (int i = v.PosH + 1; x < v.W && i < t.colCount(); ++i) {
        x += colWidth(t, i);
        if (std::abs(int64_t(X) - x) < 5)
            return true;
    }
    return false;
}

bool overRowBorder(const GridView& v, int X, int Y)
{
    const Roster& t = *v.table;
    if (t.colCount() == 0 || X >= colWidth(t, 0))
        return false;
    if (v.PosV > 0 && std::abs(int64_t(Y) - v.DHeight) < 5)
        return true;
    int64_t y = v.DHeight;
    for (int r = v.PosV + 1; y < v.H && r < t.rowCount(); ++r) {
        y += t.rowHeight(r);
        if (std::abs(int64_t(Y) - y) < 5)
            return true;
        if (y - 5 > Y)
            break;
    }
    return false;
}

int dragColumn(const GridView& v, int X)
{
    return itemOrLast(scanColumns(v, X, Reach::All), X, v.table->colCount());
}

int dragRow(const GridView& v, int Y)
{
    return itemOrLast(scanRows(v, Y, Reach::All), Y, v.table->rowCount());
}

int releaseColumn(const GridView& v, int X)
{
    return itemOrLast(scanColumns(v, X, Reach::Painted), X, v.table->colCount());
}

int releaseRow(const GridView& v, int Y, bool* onRow)
{
    const Scan s = scanRows(v, Y, Reach::Painted);
    const int row = pressedRow(v, Y, s);
    *onRow = row >= 0;
    if (Y > s.end && v.table->rowCount() > 0)
        return v.table->rowCount() - 1;
    return row;
}

void SXplus1(Selection& s, int cols, int rows)
{
    ++s.SX1;
    ++s.SX2;
    if (s.SX1 > cols - 1) {
        s.SX1 = s.SX2 = 1;
        ++s.SY1;
        ++s.SY2;
        if (s.SY1 > rows - 1)
            s.SX1 = s.SY1 = s.SX2 = s.SY2 = 1;
    }
}

void enterNext(Selection& s, int cols, int rows)
{
    ++s.SX1;
    if (s.SX1 > cols - 1) {
        s.SX1 = 1;
        ++s.SY1;
        if (s.SY1 > rows - 1) {
            s.SX1 = 1;
            s.SY1 = 1;
        }
    }
    s.SX2 = s.SX1;
    s.SY2 = s.SY1;
}

} // namespace roster
