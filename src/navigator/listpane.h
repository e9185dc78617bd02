#pragma once

#include "navigator/filelisting.h"

#include <QPainter>
#include <QSize>
#include <vector>

// The navigator's list pane: a heading row and one band per found file, HeiL pixels each, the
// file name in the left third and the title beside it. Geometry and painting are plain functions
// of the pane's size, the found entries and the scroll position.
namespace navigator {

constexpr int HeiL = 30;      // the heading's and every band's height
constexpr int KensakuW = 170; // the search panel's width, left of the list pane

// Where the file-name column ends and the title column starts: a third of the width, at least 200.
int columnSplit(int width);
// Bands a pane of this height shows, the heading's included, plus one partly shown.
int visibleBands(int height);

struct ListScroll
{
    bool enabled = false;
    int max = 0;
    int pageSize = 0;
    int position = 0;
};
// The scroll bar for `found` files (the heading row counts as a row) in a pane of this height,
// the position brought back within max - pageSize + 1.
ListScroll listScroll(int found, int height, int position);

// The index into the found files of the band at y, or -1 for the heading and below the last.
int foundAt(int y, int scrollPosition, int found);

struct ListPaint
{
    const std::vector<ListEntry>* entries = nullptr;
    const std::vector<int>* found = nullptr; // indices into entries
    int scrollPosition = 0;
    QString selected; // the selected file name, empty for none
};
void paintList(QPainter& p, QSize size, const ListPaint& in);

} // namespace navigator
