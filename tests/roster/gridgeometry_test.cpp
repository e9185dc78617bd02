#include "roster/gridgeometry.h"
#include "roster/rosterediting.h"
#include "widgets/picturefile.h"

#include <gtest/gtest.h>

using namespace roster;

namespace {

// A new roster: number column 36 wide, data columns 90, every row 20 high.
Roster newTable(int rows = 30, int cols = 10)
{
    Roster t;
    MakeNewTable(t, rows, cols, 90, 20);
    return t;
}

GridView viewOf(const Roster& t, int posH = 0, int posV = 0)
{
    return GridView{&t, posH, posV, 20, tableWidth(t), tableHeight(t)};
}

} // namespace

TEST(GridGeometry, ScrolledColumnsCollapseOntoTheFrozenEdge)
{
    const Roster t = newTable();
    // Two data columns scrolled away: column 3 follows the number column directly.
    EXPECT_EQ(cellLeft(t, 2, 1), 36);
    EXPECT_EQ(cellLeft(t, 2, 2), 36);
    EXPECT_EQ(cellLeft(t, 2, 3), 36);
    EXPECT_EQ(cellRight(t, 2, 3), 126);
    EXPECT_EQ(cellRight(t, 2, 0), 36);
    EXPECT_EQ(cellLeft(t, 0, 3), 216);
    // Rows likewise, under the header.
    EXPECT_EQ(cellTop(t, 5, 3, 20), 20);
    EXPECT_EQ(cellBottom(t, 5, 6, 20), 40);
    EXPECT_EQ(cellTop(t, 0, 0, 20), 0);
    EXPECT_EQ(cellBottom(t, 0, 0, 20), 20);
}

TEST(GridGeometry, LogicalSizeAndColumnEdges)
{
    const Roster t = newTable(30, 10);
    EXPECT_EQ(tableWidth(t), 36 + 10 * 90 + 1);
    EXPECT_EQ(tableHeight(t), 31 * 20 + 1);
    const std::vector<int> x = columnEdges(t);
    ASSERT_EQ(x.size(), 12u);
    EXPECT_EQ(x[0], 0);
    EXPECT_EQ(x[1], 36);
    EXPECT_EQ(x[11], 936);
}

TEST(GridGeometry, BorderPixelBelongsToTheRightHandColumn)
{
    const Roster t = newTable();
    const GridView v = viewOf(t);
    // Border between columns 2 and 3 lies at 36 + 90 + 90 = 216.
    EXPECT_EQ(columnAt(v, 216), 3);
    EXPECT_EQ(columnAt(v, 215), 2);
    EXPECT_EQ(releaseColumn(v, 216), 3);
    EXPECT_EQ(columnAt(v, 36), 1);
    EXPECT_EQ(columnAt(v, 10), 0);
    EXPECT_EQ(columnAt(v, -1), -1);
    // Rows: the border between rows 1 and 2 (y = 40) belongs to row 2.
    EXPECT_EQ(rowAt(v, 40), 2);
    EXPECT_EQ(rowAt(v, 5), 0);
    EXPECT_EQ(rowAt(v, 10000), -1);
}

TEST(GridGeometry, ReleaseBeyondTheLastColumnOrRowTakesTheLast)
{
    const Roster t = newTable(30, 10);
    const GridView v = viewOf(t);
    EXPECT_EQ(releaseColumn(v, 5000), 10);
    bool onRow = true;
    EXPECT_EQ(releaseRow(v, 5000, &onRow), 30);
    EXPECT_FALSE(onRow);
    EXPECT_EQ(releaseRow(v, 45, &onRow), 2);
    EXPECT_TRUE(onRow);
    EXPECT_EQ(dragColumn(v, 5000), 10);
    EXPECT_EQ(dragColumn(v, 10), 0);
    EXPECT_EQ(dragRow(v, 5000), 30);
    EXPECT_EQ(dragRow(v, 45), 2);
}

// A scrolled view narrower and shorter than the table: a press and a release only look at what is
// painted, a drag follows the pointer over every column and row.
TEST(GridGeometry, PressDragAndReleaseScansOfAScrolledView)
{
    Roster t = newTable(30, 10);
    RColSet wide = t.column(2);
    wide.Width = 50;
    t.setColumn(2, wide);
    t.setRowHeight(4, 35);
    // Painted: columns 2..5 at 36, 86, 176, 266 (ending 356), rows 3..6 at 20, 40, 75, 95
    // (ending 115); the table goes on to x = 806 and y = 595.
    const GridView v{&t, 1, 2, 20, 300, 100};
    struct ColumnCase
    {
        int X, press, drag, release;
    };
    const ColumnCase columns[] = {
        {-1, -1, 0, 0}, {10, 0, 0, 0},    {36, 2, 2, 2},     {86, 3, 3, 3},
        {300, 5, 5, 5}, {400, -1, 6, 10}, {900, -1, 10, 10},
    };
    for (const ColumnCase& c : columns) {
        EXPECT_EQ(columnAt(v, c.X), c.press) << c.X;
        EXPECT_EQ(dragColumn(v, c.X), c.drag) << c.X;
        EXPECT_EQ(releaseColumn(v, c.X), c.release) << c.X;
    }
    struct RowCase
    {
        int Y, press, drag, release;
        bool onRow;
    };
    const RowCase rows[] = {
        {5, 0, 0, 0, true},      {40, 4, 4, 4, true},      {110, 6, 6, 6, true},
        {130, -1, 7, 30, false}, {560, -1, 29, 30, false}, {5000, -1, 30, 30, false},
    };
    for (const RowCase& c : rows) {
        EXPECT_EQ(rowAt(v, c.Y), c.press) << c.Y;
        EXPECT_EQ(dragRow(v, c.Y), c.drag) << c.Y;
        bool onRow = !c.onRow;
        EXPECT_EQ(releaseRow(v, c.Y, &onRow), c.release) << c.Y;
        EXPECT_EQ(onRow, c.onRow) << c.Y;
    }
}

TEST(GridGeometry, ColumnGrabZonesInTheHeaderRowOnly)
{
    const Roster t = newTable();
    const GridView v = viewOf(t);
    struct Case
    {
        int X, Y;
        bool grabbed;
        int crSizeC, MDX1, MDX2;
    };
    const Case cases[] = {
        {220, 5, true, 3, 126, 216}, // over column 3, within 5 of column 2's right edge
        {211, 5, true, 3, 126, 216}, // the other side of the edge
        {222, 5, false, 0, 0, 0},    // 6 pixels away
        {220, 25, false, 0, 0, 0},   // a data row
        {40, 5, true, 1, 0, 36},     // number column's edge comes first
    };
    for (const Case& c : cases) {
        const ColumnGrab g = columnBorderGrab(v, c.X, c.Y);
        EXPECT_EQ(g.crMDC, c.grabbed) << c.X << "," << c.Y;
        EXPECT_EQ(g.crSizeC, c.crSizeC) << c.X << "," << c.Y;
        if (c.grabbed) {
            EXPECT_EQ(g.MDX1, c.MDX1);
            EXPECT_EQ(g.MDX2, c.MDX2);
        }
    }
    EXPECT_TRUE(overColumnBorder(v, 220, 5));
    EXPECT_FALSE(overColumnBorder(v, 221, 5)); // strictly within 5
}

TEST(GridGeometry, RowGrabZonesInTheNumberColumnOnly)
{
    const Roster t = newTable();
    const GridView v = viewOf(t);
    // Bottom edge of data row 4: 20 + 4 * 20 = 100.
    const RowGrab g = rowBorderGrab(v, 10, 97);
    EXPECT_TRUE(g.crMDR);
    EXPECT_EQ(g.crSizeR, 5);
    EXPECT_EQ(g.MDY1, 80);
    EXPECT_EQ(g.MDY2, 100);
    EXPECT_FALSE(rowBorderGrab(v, 40, 97).crMDR); // a data column
    // The header's bottom edge is never a grab; at y = 20 no data row edge is near.
    EXPECT_FALSE(rowBorderGrab(v, 10, 18).crMDR);
    // ... but its hover shape shows once the rows are scrolled.
    EXPECT_FALSE(overRowBorder(v, 10, 18));
    EXPECT_TRUE(overRowBorder(viewOf(t, 0, 3), 10, 18));
}

TEST(GridGeometry, FittingPicturesIntoCells)
{
    struct Case
    {
        int motoW, motoH, cw, rh, w, h;
    };
    const Case cases[] = {
        {200, 100, 90, 20, 40, 20}, // scale 2.2222 then 5.0000
        {90, 20, 90, 20, 90, 20},
        {10, 10, 90, 20, 20, 20}, // small pictures are enlarged
        {1000, 100, 90, 200, 90, 9},
    };
    for (const Case& c : cases) {
        const auto fit = fitPicture(c.motoW, c.motoH, c.cw, c.rh);
        ASSERT_TRUE(fit);
        EXPECT_EQ(fit->w, c.w) << c.motoW << "x" << c.motoH;
        EXPECT_EQ(fit->h, c.h) << c.motoW << "x" << c.motoH;
    }
    // A cell without width or height (possible in files) is never divided by.
    EXPECT_FALSE(fitPicture(200, 100, 0, 20));
    EXPECT_FALSE(fitPicture(200, 100, 90, 0));
    EXPECT_FALSE(fitPicture(0, 100, 90, 20));
    // A picture far smaller than its cell still stays inside it.
    const auto tiny = fitPicture(1, 1, 30000, 30000);
    ASSERT_TRUE(tiny);
    EXPECT_LE(tiny->w, 30000);
}

TEST(GridGeometry, PictureWindowReducesAndNeverEnlarges)
{
    EXPECT_EQ(widgets::shownPictureSize(1000, 500, 480, 260), QSize(480, 240));
    EXPECT_EQ(widgets::shownPictureSize(100, 50, 480, 260), QSize(100, 50));
    EXPECT_EQ(widgets::shownPictureSize(100, 520, 480, 260), QSize(50, 260));
}

TEST(GridGeometry, ScrollRanges)
{
    const Roster t = newTable(30, 10);
    // Panel 400 x 300: the table (937 x 621) does not fit either way.
    const ScrollRange v = verticalRange(t, 20, tableHeight(t), 300);
    EXPECT_EQ(v.max, 31);
    EXPECT_EQ(v.page, 15); // the header and 14 rows fill the 300 pixels
    EXPECT_TRUE(v.enabled);
    const ScrollRange h = horizontalRange(t, tableWidth(t), 400);
    // From the right: 36 + 90 * k >= 400 from k = 5 on, so columns 1..6 can scroll away.
    EXPECT_EQ(h.page, 7);
    EXPECT_EQ(h.max, 12);
    EXPECT_TRUE(h.enabled);
    // A table narrower and lower than the panel disables both bars.
    EXPECT_FALSE(horizontalRange(t, tableWidth(t), 2000).enabled);
    EXPECT_FALSE(verticalRange(t, 20, tableHeight(t), 2000).enabled);

    EXPECT_EQ(clampHorizontal(9, 12, 7), 6);
    EXPECT_EQ(clampHorizontal(3, 12, 7), 3);
    // (Row[1] + list height - panel height) / Row[1] = (20 + 621 - 300) / 20 = 17.
    EXPECT_EQ(verticalLimit(t, tableHeight(t), 300), 17);
}

TEST(GridGeometry, ZeroRowHeightSkipsTheVerticalClamp)
{
    Roster t = newTable(3, 2);
    t.setRowHeight(1, 0);
    EXPECT_FALSE(verticalLimit(t, 100, 50));
    Roster headerOnly = newTable(0, 2);
    EXPECT_FALSE(verticalLimit(headerOnly, 100, 50));
}

TEST(GridGeometry, NextCellWrapsToTheFirstDataCell)
{
    Selection s{10, 30, 10, 30};
    SXplus1(s, 11, 31);
    EXPECT_EQ(s.SX1, 1);
    EXPECT_EQ(s.SY1, 1);
    EXPECT_EQ(s.SX2, 1);
    EXPECT_EQ(s.SY2, 1);

    Selection row{10, 4, 10, 4};
    SXplus1(row, 11, 31);
    EXPECT_EQ(row.SX1, 1);
    EXPECT_EQ(row.SY1, 5);

    Selection e{10, 30, 10, 30};
    enterNext(e, 11, 31);
    EXPECT_EQ(e.SX1, 1);
    EXPECT_EQ(e.SY1, 1);
}

TEST(GridGeometry, ScrollPositionThatShowsACell)
{
    Roster t = newTable(100, 10);
    t.setRowHeight(50, 300); // taller than the panel
    // A panel 221 high holds the header (20), ten rows of 20 and the closing grid line.
    const struct
    {
        int posV;
        int row;
        int expected;
    } rows[] = {
        {0, 10, 0},   // the last row seen whole stays where it is
        {0, 11, 1},   // one row beyond: one row down
        {0, 30, 20},  // far beyond: the row lands at the bottom
        {40, 12, 11}, // before the view: the row lands at the top
        {40, 40, 39}, // the row just scrolled away
        {0, 50, 49},  // taller than the panel: from its top
        {7, 0, 7},    // the header row is always seen
    };
    for (const auto& c : rows)
        EXPECT_EQ(verticalPositionShowing(t, c.posV, c.row, 20, 221), c.expected)
            << c.posV << " " << c.row;
    // Columns after the number column (36): a panel 390 wide holds three data columns of 90.
    EXPECT_EQ(horizontalPositionShowing(t, 0, 3, 390), 0);
    EXPECT_EQ(horizontalPositionShowing(t, 0, 4, 390), 1);
    EXPECT_EQ(horizontalPositionShowing(t, 5, 2, 390), 1);
}
