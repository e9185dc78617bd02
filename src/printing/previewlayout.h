#pragma once

#include "common/decimal.h"

#include <QPoint>
#include <QSize>
#include <optional>

// The arithmetic of the roster print preview: the roster paper taken from the printer, and the
// places of the stacked page panels in the viewport. Pure, so that it can be checked without a
// window and so that the preview never needs a widget per page.
namespace printing {

// The roster print paper: whole millimetres from the printer's physical sheet, and screen
// pixels from those millimetres.
struct RosterPaper
{
    Decimal WidthMM;
    Decimal HeightMM;
    int WidthSrc = 0;
    int HeightSrc = 0;
};

// The paper derived from a printer of resolution `dpi` whose whole sheet is `sheet` device
// pixels, for a screen of `screenDpi`; nothing when a side comes to 65,536 screen pixels or
// more, which the file's 16-bit fields cannot hold.
std::optional<RosterPaper> rosterPaperFromPrinter(QPoint dpi, QSize sheet, int screenDpi);

// The gap around and between page panels.
constexpr int PageKugiri = 5;

// One axis of the preview's scroll bars as the layout sets them.
struct PreviewAxis
{
    bool enabled = false;
    int max = 0;
    int pageSize = 0;
    int position = 0; // the position after clamping to the reachable range
    int start = 0;    // the first page's top (vertical) or every page's left (horizontal)
};

struct PreviewPlacement
{
    PreviewAxis vertical;
    PreviewAxis horizontal;
    int pageHeight = 0; // each page's height; page i's top is vertical.start + i x (height + gap)

    int pageTop(int i) const { return vertical.start + i * (pageHeight + PageKugiri); }
    // The pages [first, last) that a viewport `viewportHeight` high shows, out of `pages`.
    std::pair<int, int> visiblePages(int pages, int viewportHeight) const;
};

// Places `pages` pages of `page` size in a viewport of `viewport` size at the scroll positions
// given. Pages stack downwards with a gap above, between and below them; they are centred
// vertically when all fit and horizontally when one fits with its gaps, otherwise they follow
// the scroll positions, which are clamped to what the user could reach.
PreviewPlacement placePreviewPages(int pages, QSize page, QSize viewport, int positionV,
                                   int positionH);

} // namespace printing
