#pragma once

#include "platform/drawing.h"
#include "render/textlayout.h"

#include <QSize>
#include <QString>
#include <functional>

// Shrinking a text until it fits its box. A name in a fixed-size box (a name tag, a label) must
// never spill out of it: a long one is condensed first, as name tags are, and made smaller only
// when condensing is not enough. Everything is measured at page-pixel scale with the metrics the
// drawing uses, so the screen, the printer and a PDF all draw the size found here.
namespace render {

// How far a condensed text may be narrowed: below half its width a name stops being legible.
constexpr double MinCondense = 0.5;

struct FitLimits
{
    int minFontHeight = 0; // the smallest height a shrink reaches; 0: field::DefaultMinFontHeight
    bool condense = false; // narrow the text (down to MinCondense) before shrinking it
};

struct FittedFont
{
    int height = 0;       // the font height to draw at; the element's own when it fits as is
    double stretch = 1.0; // the scale along the writing direction, 1 when not condensed
    bool fits = true;     // false: even the smallest height overflows and is clipped
};

// The search every fit runs, for any writing direction. `along(h)` is the length of the longest
// line at cell height h (unrounded, before condensing), `across(h)` the depth of the stacked
// lines; the result is the largest height not above `startHeight` (and not below the minimum)
// at which both fit the room, condensing first when the limits allow it.
FittedFont fitFont(int startHeight, const FitLimits& limits, int alongRoom, int acrossRoom,
                   const std::function<double(int)>& along, const std::function<int(int)>& across);

// A horizontal text of one or more CR LF lines fitted into a box of `box` page pixels. An empty
// text keeps the element's height.
struct FittedText
{
    FittedFont font;
    TextMetrics metrics; // at the fitted height, W narrowed by the stretch
};
FittedText fitText(const QString& text, const QString& fontName, int fontHeight,
                   platform::FontStyle style, QSize box, const FitLimits& limits);

} // namespace render
