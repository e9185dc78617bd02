#pragma once

#include "model/records.h"

#include <QPoint>
#include <QString>

// Picking elements on the page: whether a point is on a line, on a box's outline or inside an
// element's rectangle. Coordinates are page pixels.
namespace designer {

// How far, roughly, a point may lie from a segment and still be on it.
constexpr int Kyori = 2;

// The first of the n segments pts[j] -> pts[j + 1] that (x, y) is near, or -1. pts holds n + 1
// points. The arithmetic is that of 32-bit integers, wrapping where they would.
int PolygonNear(int x, int y, int n, const QPoint* pts);
// The same for a closed outline: pts[0] is first copied into pts[n], so pts needs n + 1 slots.
int PolygonNearBox(int x, int y, int n, QPoint* pts);

// left < x < left + w and top < y < top + h: the edges themselves do not count.
bool insideOpen(int x, int y, int left, int top, int w, int h);

// A line is picked near its segment, a box near its outline, only on the page being edited.
bool lineNear(const RPaperData& e, int page, int x, int y);
bool boxOutlineNear(const RPaperData& e, int page, int x, int y);

} // namespace designer
