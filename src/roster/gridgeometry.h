#pragma once

#include "model/roster.h"

#include <optional>
#include <vector>

// The roster grid's arithmetic, free of any window: where cells lie on screen for given scroll
// positions, the scroll ranges, the fitting of pictures into cells and the pointer hit tests.
// Coordinates are pixels of the grid picture, origin at its top-left corner. The picture's
// logical size is the whole table (sum of widths + 1 by sum of heights + 1) even though only the
// part the panel shows is ever painted.
namespace roster {

// Scroll positions and the frozen header height as the grid sees them.
struct GridView
{
    const Roster* table = nullptr;
    int PosH = 0;     // data columns scrolled away
    int PosV = 0;     // data rows scrolled away
    int DHeight = 20; // header row height
    int W = 0;        // logical picture width
    int H = 0;        // logical picture height
};

// Cell edges on screen. A scrolled-away column or row collapses onto the frozen edge.
// `headerHeight` is Row[0] for painting and DHeight for placing the editor.
int cellLeft(const Roster& t, int posH, int c);
int cellRight(const Roster& t, int posH, int c);
int cellTop(const Roster& t, int posV, int r, int headerHeight);
int cellBottom(const Roster& t, int posV, int r, int headerHeight);

// Logical picture size: every column and row plus one pixel.
int tableWidth(const Roster& t);
int tableHeight(const Roster& t);
// Unscrolled left edge of every column, plus the right edge of the last one.
std::vector<int> columnEdges(const Roster& t);

// Picture fitted into a cell keeping its proportions; nothing when it cannot be fitted (an
// empty picture, or a cell without width or height).
struct FittedSize
{
    int w = 0;
    int h = 0;
};
std::optional<FittedSize> fitPicture(int motoW, int motoH, int cellW, int rowH);

// Scroll ranges as the desktop scroll bar takes them.
struct ScrollRange
{
    int max = 0;
    int page = 0;
    bool enabled = false;
};
ScrollRange verticalRange(const Roster& t, int DHeight, int panelListH, int panelBH);
ScrollRange horizontalRange(const Roster& t, int panelListW, int panelBW);
// Largest vertical position worth scrolling to; nothing when there is no clamp (no data row,
// or a first data row without height).
std::optional<int> verticalLimit(const Roster& t, int panelListH, int panelBH);
// The horizontal position kept inside max - page + 1.
int clampHorizontal(int position, int max, int page);

// The scroll position that brings a data row (column) wholly into a panel of the given height
// (width), scrolling as little as possible: unchanged when it is already seen, the row (column)
// at the top (left) when it lies before the view, at the bottom (right) when it lies beyond.
int verticalPositionShowing(const Roster& t, int posV, int r, int headerHeight, int panelH);
int horizontalPositionShowing(const Roster& t, int posH, int c, int panelW);

// Pointer hit tests.
// Column under the pointer at a press: -1 none, 0 the number column, else the painted data
// column; a shared border pixel belongs to the right-hand column.
int columnAt(const GridView& v, int X);
// Row under the pointer: -1 when none matched, 0 the header row.
int rowAt(const GridView& v, int Y);

struct ColumnGrab
{
    bool crMDC = false;
    int crSizeC = 0; // index + 1 of the grabbed column, 0 when none
    int MDX1 = 0;
    int MDX2 = 0;
};
// Column border grab zone (only in the header row).
ColumnGrab columnBorderGrab(const GridView& v, int X, int Y);

struct RowGrab
{
    bool crMDR = false;
    int crSizeR = 0; // index + 1 of the grabbed row, 0 when none
    int MDY1 = 0;
    int MDY2 = 0;
};
// Row border grab zone (only in the number column); the header's bottom edge is never a grab.
RowGrab rowBorderGrab(const GridView& v, int X, int Y);

// Pointer shapes while hovering: near a column border in the header row, near a row border in
// the number column.
bool overColumnBorder(const GridView& v, int X, int Y);
bool overRowBorder(const GridView& v, int X, int Y);

// The selection end while dragging (not limited to the picture): 0 when no data column (row)
// matches, the last index when the pointer lies beyond the last one.
int dragColumn(const GridView& v, int X);
int dragRow(const GridView& v, int Y);
// The selection end at a release, over the painted columns only.
int releaseColumn(const GridView& v, int X);
// The row at a release: the row under the pointer, or the last row when below the painted ones.
int releaseRow(const GridView& v, int Y, bool* onRow);

// Selection corners.
struct Selection
{
    int SX1 = -1;
    int SY1 = -1;
    int SX2 = -1;
    int SY2 = -1;
    bool valid() const { return SX1 >= 0 && SY1 >= 0 && SX2 >= 0 && SY2 >= 0; }
};
// Next data cell, left to right then top to bottom, wrapping from the last to (1, 1).
void SXplus1(Selection& s, int cols, int rows);
// Enter in the editor: the first corner moves on the same way.
void enterNext(Selection& s, int cols, int rows);

} // namespace roster
