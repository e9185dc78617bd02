/*
 * Checks two calculations behind the print preview, with no window involved. The first turns a
 * printer's resolution and sheet size into millimetres and then screen pixels. The second places a
 * column of equal pages in a viewport, with 5 pixels before, between and after them, and gives the
 * scroll ranges and the visible pages.
 */
#include "printing/previewlayout.h"

#include <gtest/gtest.h>

using namespace printing;

TEST(RosterPaper, ComesFromThePrintersWholeSheetInWholeMillimetres)
{
    struct Case
    {
        QPoint dpi;
        QSize sheet;
        int screenDpi;
        int wmm, hmm, wsrc, hsrc;
    };
    // 4961 pixels at 600 dpi are 210.02 mm, and 2480 at 300 dpi are 209.97; both round to 210. At
    // 96 dpi that lies between 793 and 794 pixels and is cut to 793.
    const Case cases[] = {
        {{600, 600}, {4961, 7016}, 96, 210, 297, 793, 1122}, // A4 portrait at 600 dpi
        {{600, 600}, {7016, 4961}, 96, 297, 210, 1122, 793}, // turned
        {{300, 300}, {2480, 3508}, 120, 210, 297, 992, 1403},
    };
    for (const Case& c : cases) {
        const std::optional<RosterPaper> paper =
            rosterPaperFromPrinter(c.dpi, c.sheet, c.screenDpi);
        ASSERT_TRUE(paper);
        EXPECT_EQ(paper->WidthMM, Decimal::fromInt(c.wmm));
        EXPECT_EQ(paper->HeightMM, Decimal::fromInt(c.hmm));
        EXPECT_EQ(paper->WidthSrc, c.wsrc);
        EXPECT_EQ(paper->HeightSrc, c.hsrc);
    }
}

TEST(RosterPaper, ASheetBeyondSixteenBitsOfScreenPixelsIsRefused)
{
    // 17,340 mm is 65,545 screen pixels at 96 dpi; 17,331 mm is 65,511.
    EXPECT_FALSE(rosterPaperFromPrinter({600, 600}, {409600, 7016}, 96));
    // The two sheets lie on either side of 65,535, the largest value sixteen bits hold.
    EXPECT_TRUE(rosterPaperFromPrinter({600, 600}, {409400, 7016}, 96));
    // A printer reporting no resolution gives an empty paper, not a division by zero.
    const auto none = rosterPaperFromPrinter({0, 0}, {4961, 7016}, 96);
    // A paper is still returned here; the empty optional is the answer for a sheet that is too
    // large.
    ASSERT_TRUE(none);
    EXPECT_EQ(none->WidthSrc, 0);
}

TEST(PreviewPlacement, PagesStackWithGapsAndScrollWhenTallerThanTheViewport)
{
    // Three A4 pages in a viewport lower than them.
    const PreviewPlacement p = placePreviewPages(3, {793, 1122}, {823, 500}, 0, 0);
    EXPECT_TRUE(p.vertical.enabled);
    EXPECT_EQ(p.vertical.max, 5 + 3 * (1122 + 5));
    EXPECT_EQ(p.vertical.pageSize, 500);
    EXPECT_EQ(p.pageTop(0), 5);
    EXPECT_EQ(p.pageTop(1), 5 + 1122 + 5);
    EXPECT_EQ(p.pageTop(2), 5 + 2 * 1127);
    // 823 is 793 + 2 x 5 + 20: it fits across, so it is centred.
    EXPECT_FALSE(p.horizontal.enabled);
    EXPECT_EQ(p.horizontal.start, 15);
    // The range is half open: first page, then one past the last. Page 1 starts at 1132, below the
    // 500 visible pixels.
    EXPECT_EQ(p.visiblePages(3, 500), std::make_pair(0, 1));

    // Scrolled into the second page: only it shows; past the end, clamped to the last reach.
    const PreviewPlacement q = placePreviewPages(3, {793, 1122}, {823, 500}, 1200, 0);
    // This is -68. Page 0 ends at 5 - 1200 + 1122 = -73, already above the view.
    EXPECT_EQ(q.pageTop(1), 5 + 1127 - 1200);
    EXPECT_EQ(q.visiblePages(3, 500), std::make_pair(1, 2));
    const PreviewPlacement end = placePreviewPages(3, {793, 1122}, {823, 500}, 999999, 0);
    // The last position is max - pageSize + 1, here 2887, however far beyond it the request goes.
    EXPECT_EQ(end.vertical.position, 3386 - 500 + 1);
    EXPECT_EQ(end.visiblePages(3, 500), std::make_pair(2, 3));
}

TEST(PreviewPlacement, AllPagesThatFitAreCentredAndTheBarsDisabled)
{
    const PreviewPlacement p = placePreviewPages(1, {793, 1122}, {900, 1200}, 40, 40);
    EXPECT_FALSE(p.vertical.enabled);
    // With the bar disabled, the requested position of 40 is ignored. The page's 39 pixels above
    // leave 1200 - 39 - 1122 = 39 below.
    EXPECT_EQ(p.vertical.max, 0);
    // (1200 + 10 - (5 + 1127)) / 2
    EXPECT_EQ(p.pageTop(0), 39);
    EXPECT_EQ(p.horizontal.start, (900 - 793) / 2);
    EXPECT_EQ(p.visiblePages(1, 1200), std::make_pair(0, 1));
}

TEST(PreviewPlacement, ANarrowViewportScrollsAcross)
{
    const PreviewPlacement p = placePreviewPages(2, {793, 1122}, {400, 300}, 0, 300);
    EXPECT_TRUE(p.horizontal.enabled);
    // 5 + 793 + 5, wider than the 400 pixels available.
    EXPECT_EQ(p.horizontal.max, 803);
    EXPECT_EQ(p.horizontal.position, 300);
    EXPECT_EQ(p.horizontal.start, 5 - 300);
    const PreviewPlacement far = placePreviewPages(2, {793, 1122}, {400, 300}, 0, 5000);
    EXPECT_EQ(far.horizontal.position, 803 - 400 + 1);
}

TEST(PreviewPlacement, ManyThousandPagesAreFoundWithoutWalkingThem)
{
    const int pages = 2500;
    const PreviewPlacement p = placePreviewPages(pages, {793, 1122}, {823, 577}, 1127 * 2000, 0);
    const auto [first, last] = p.visiblePages(pages, 577);
    EXPECT_EQ(first, 2000 - 1 + 1); // page 2000 starts 5 pixels into the view
    EXPECT_LE(last, first + 2);
    // Each page reported must overlap the view: its top above the lower edge and its bottom below
    // the upper one.
    for (int i = first; i < last; ++i) {
        EXPECT_LT(p.pageTop(i), 577);
        EXPECT_GT(p.pageTop(i) + 1122, 0);
    }
    // With no pages the range is empty, not a first page that does not exist.
    EXPECT_EQ(placePreviewPages(0, {793, 1122}, {823, 577}, 0, 0).visiblePages(0, 577),
              std::make_pair(0, 0));
}
