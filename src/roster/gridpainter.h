#pragma once

#include "model/roster.h"
#include "roster/gridgeometry.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QString>
#include <vector>

// Paints the roster grid: the frozen header row and number column, the data rows and columns
// from the scroll positions on, texts, pictures fitted into cells, grid lines and the selection
// fill. Only what the panel shows is painted: the picture is `visible` in size, the top-left part
// of the grid's logical picture, and the loops stop at its edges.
namespace roster {

struct GridPaintInput
{
    const Roster* table = nullptr;
    std::vector<int> XY; // unscrolled column edges (see columnEdges)
    int PosH = 0;
    int PosV = 0;
    int DHeight = 20;
    QSize visible; // the painted part of the logical picture
    QString fontName;
    int fontSize = 14;
    int FixColor = 0;
    int LineColor = 0;
    QColor panelColor;
    Selection sel;
};

// Paints into `image`, which is resized to `in.visible` when needed. Returns false (and leaves the
// image as it was) when the table has no columns. Pictures are decoded at the size of their
// cells through the process-wide picture cache, so repaints do not decode them again.
bool PaintGrid(QImage& image, const GridPaintInput& in);

// The selection frame drawn over the grid, also for a selection in the header row.
void PaintSelectionFrame(QPainter& painter, const Roster& t, int PosH, int PosV,
                         const Selection& s);

} // namespace roster
