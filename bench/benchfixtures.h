#pragma once

#include "common/defaults.h"
#include "model/records.h"

// An element of the benchmarks' member cards, its box given by two corners.
inline RPaperData element(ElementKind kind, int x1, int y1, int x2, int y2, int fontHeight = 20)
{
    RPaperData e;
    e.Syu = kind;
    e.X1 = x1;
    e.Y1 = y1;
    e.X2 = x2;
    e.Y2 = y2;
    e.W = x2 - x1;
    e.H = y2 - y1;
    e.FontHeight = fontHeight;
    e.FontName = DefaultFontName;
    e.LineSize = 1;
    return e;
}
