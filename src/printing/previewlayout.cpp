#include "printing/previewlayout.h"

#include "render/pagegeometry.h"

#include <algorithm>

namespace printing {

std::optional<RosterPaper> rosterPaperFromPrinter(QPoint dpi, QSize sheet, int screenDpi)
{
    RosterPaper paper;
    paper.WidthMM = render::millimetresFromDevice(sheet.width(), dpi.x());
    paper.HeightMM = render::millimetresFromDevice(sheet.height(), dpi.y());
    const Decimal ppp = render::PPP(screenDpi);
    const int64_t w = render::pagePixels(paper.WidthMM, ppp).trunc();
    const int64_t h = render::pagePixels(paper.HeightMM, ppp).trunc();
    if (w < 0 || h < 0 || w > 65535 || h > 65535)
        return std::nullopt;
    paper.WidthSrc = int(w);
    paper.HeightSrc = int(h);
    return paper;
}

namespace {

// A scroll position the user could not reach, past Max - PageSize + 1, is brought back to it.
int clampPosition(int position, int max, int pageSize)
{
    if (position + pageSize - 1 > max)
        position = max - pageSize + 1;
    return std::max(0, position);
}

} // namespace

PreviewPlacement placePreviewPages(int pages, QSize page, QSize viewport, int positionV,
                                   int positionH)
{
    const int K = PageKugiri;
    PreviewPlacement p;
    p.pageHeight = page.height();

    // Widened, so that a roster of many thousand pages cannot overflow the sum.
    const int64_t total = K + int64_t(pages) * (page.height() + K);
    PreviewAxis& v = p.vertical;
    if (viewport.height() < total) {
        // A scroll bar holds an int; past that the pages beyond are out of reach, never wrapped.
        v.enabled = true;
        v.max = int(std::min<int64_t>(total, INT32_MAX));
        v.pageSize = viewport.height();
        v.position = clampPosition(positionV, v.max, v.pageSize);
        v.start = K - v.position;
    } else {
        v.start = int((viewport.height() + 2 * K - total) / 2);
    }

    PreviewAxis& h = p.horizontal;
    const int across = page.width() + 2 * K;
    if (pages > 0 && viewport.width() < across) {
        h.enabled = true;
        h.max = across;
        h.pageSize = viewport.width();
        h.position = clampPosition(positionH, h.max, h.pageSize);
        h.start = K - h.position;
    } else {
        h.start = (viewport.width() - page.width()) / 2;
    }
    return p;
}

std::pair<int, int> PreviewPlacement::visiblePages(int pages, int viewportHeight) const
{
    const int step = pageHeight + PageKugiri;
    if (pages <= 0 || step <= 0)
        return {0, 0};
    // Page i covers [top(i), top(i) + pageHeight); the first whose bottom is below 0 and the
    // last whose top is above the viewport's bottom.
    const int64_t first = std::max<int64_t>(0, (int64_t(-vertical.start) - pageHeight) / step);
    int64_t last = (int64_t(viewportHeight) - vertical.start) / step + 1;
    last = std::min<int64_t>(last, pages);
    int64_t f = std::min<int64_t>(first, last);
    while (f < last && pageTop(int(f)) + pageHeight <= 0)
        ++f;
    while (last > f && pageTop(int(last - 1)) >= viewportHeight)
        --last;
    return {int(f), int(last)};
}

} // namespace printing
