#pragma once

#include "platform/drawing.h"
#include "render/textfit.h"

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QString>
#include <functional>
#include <vector>

// Vertical writing (縦書き). Qt lays text out horizontally only, so a vertical text is cut into
// runs of one or a few characters, each drawn as a short horizontal text, turned or moved as
// vertical writing wants it. The layout is pure: it only places runs, in page pixels, and
// PageCanvas::FDrawVerticalText draws them the way FDrawText draws a horizontal text.
namespace render {

// How a run stands in its column.
enum class VerticalForm {
    Upright, // as written horizontally, centred across the column
    Corner,  // 、。，．: moved to the upper right of the cell, where vertical writing puts them
    SmallKana,   // ぁ っ ャ ...: moved up and right, towards the character they belong to
    Substituted, // replaced by the font's own vertical presentation form, upright
    Rotated,     // brackets, long marks, dashes and runs of ASCII, turned 90° clockwise
    Paired,      // one or two ASCII digits side by side in one cell (縦中横)
};

struct VerticalRun
{
    QString text; // what is drawn: the source characters or their presentation form
    VerticalForm form = VerticalForm::Upright;
    int column = 0; // 0 is the rightmost, where reading starts
    QRectF cell;    // the part of its column the run takes, page pixels
    // The run is drawn as a horizontal text whose cell's top-left is at (0, 0), scaled by
    // scaleX along its writing and scaleY across it, turned 90° clockwise when `rotated`, and
    // moved to `origin`.
    QPointF origin;
    bool rotated = false;
    double scaleX = 1.0;
    double scaleY = 1.0;
};

// What the layout needs of a font at the height being laid out, in page pixels.
struct VerticalMetrics
{
    double cell = 0; // the width of a column and the step of one upright character
    std::function<double(const QString&)> advance; // horizontal advance of a text
    // The ink of a text drawn horizontally with its cell's top-left at (0, 0).
    std::function<QRectF(const QString&)> ink;
    // Whether the face itself (not a fallback) has the character.
    std::function<bool(char32_t)> hasGlyph;
};

// The metrics of the element font `fontName` at `fontHeight`, measured with platform::CellFont
// as the drawing measures.
VerticalMetrics verticalMetrics(const QString& fontName, int fontHeight,
                                platform::FontStyle style = {});

struct VerticalOptions
{
    bool wrap = true;     // a column full to the box height goes on in the next column
    double squeeze = 1.0; // scale along the columns, below 1 when condensed to fit
    int lcr = 2;          // the block of columns: 0 left, 1 centre, 2 right of the box
    int tcb = 0;          // each column: 0 top, 1 middle, 2 bottom of the box
};

struct VerticalLayout
{
    std::vector<VerticalRun> runs;
    int columns = 0;    // one per CR LF line at least; more where a column ran full
    double longest = 0; // the longest column's length, page pixels
    QRectF extent;      // the columns as placed, what a background fills
};

// Lays `text` out in `box` (page pixels): columns run top to bottom, from the right to the left,
// a new one at each CR LF and, with wrap, where the next run would pass the box's bottom.
VerticalLayout layOutVertical(const QString& text, const VerticalMetrics& metrics, const QRect& box,
                              const VerticalOptions& options = {});

// The height and squeeze at which every line of `text` fits one column of the box and all the
// columns fit its width; see fitFont.
FittedFont fitVerticalText(const QString& text, const QString& fontName, int fontHeight,
                           platform::FontStyle style, QSize box, const FitLimits& limits);

} // namespace render
