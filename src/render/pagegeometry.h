#pragma once

#include "common/decimal.h"

// The arithmetic of the document's paper and of the page in its viewport. Paper is held in
// whole millimetres, the page in screen pixels at scale 1 (page pixels), printing in device
// pixels; every conversion truncates or rounds exactly as written here.
namespace render {

// Screen pixels per centimetre: 567 twips per centimetre against 1440 twips per inch, so 96 dpi
// gives 37.8 rather than 37.795, and 168 dpi 66.15. A resolution of 0 or less gives 0.
Decimal PPP(int screenPixelsPerInch);

// Whole millimetres of a sheet side measured in device pixels at the given resolution
// (held with four decimals, then rounded half to even). A resolution of 0 or less gives 0.
Decimal millimetresFromDevice(int devicePixels, int dotsPerInch);

// Page pixels of a side in millimetres: mm x PPP / 10, kept with its fraction (793.8).
Decimal pagePixels(Decimal millimetres, Decimal ppp);

// The largest page side the window builds a bitmap for. A damaged file may carry any number of
// millimetres; more than this (over two metres at 96 dpi) would only exhaust memory.
constexpr int MaxPageExtent = 8192;

// The page side in pixels taken from a pixel text: its leading integer digits, within
// 0..MaxPageExtent.
int pageExtentFromText(const QString& text);

// One axis of the page in its viewport, as the layout sets the scroll bar and places the page.
struct AxisPlacement
{
    int max = 0;       // the scroll bar's maximum
    int pageSize = 0;  // the scroll bar's page size
    int pageStart = 0; // the page's left or top inside the viewport
};

// The page is `gap` pixels in from the viewport's start at position 0 and leaves 2 x gap of
// viewport beyond its end at the far position; a page shorter than the viewport stays `gap`
// pixels in from its start. With `centreWhenFits` (the horizontal axis) a
// page that fits with its gaps is centred instead; vertically it is never centred.
AxisPlacement placePageAxis(int pageExtent, int viewportExtent, int position, int gap,
                            bool centreWhenFits);

// A scroll position past page extent - viewport extent + 3 x gap is brought back to it.
int clampScrollPosition(int position, int pageExtent, int viewportExtent, int gap);

} // namespace render
