/*
 * Checks the arithmetic that turns paper sizes into page pixels and places a page in a scrolled
 * viewport, without painting anything. The resolution gives pixels per centimetre, these turn
 * millimetres into a decimal text, and pageExtentFromText cuts that text to a bounded int. The
 * scrolling functions take such an extent with the viewport's size, the scroll position and the
 * gap around the page.
 */
#include "render/pagegeometry.h"

#include <gtest/gtest.h>

using namespace render;

TEST(PageGeometry, PixelsPerCentimetreFollowTheScreen)
{
    EXPECT_EQ(PPP(96).toString(), "37.8");
    EXPECT_EQ(PPP(120).toString(), "47.25");
    EXPECT_EQ(PPP(144).toString(), "56.7");
    // 1440 / 168 is 8.571428...; rounding it to 8.5714 first would give 66.1502.
    EXPECT_EQ(PPP(168).toString(), "66.15");
    // A resolution of 0 gives 0 instead of a division by it.
    EXPECT_EQ(PPP(0).toString(), "0");
}

TEST(PageGeometry, A4PageSizeAtScreenResolutions)
{
    struct Case
    {
        int dpi;
        const char* widthText;
        const char* heightText;
        int width;
        int height;
    };
    for (const Case& c :
         {Case{96, "793.8", "1122.66", 793, 1122}, Case{120, "992.25", "1403.325", 992, 1403}}) {
        const Decimal ppp = PPP(c.dpi);
        // 21 cm x 37.8 is 793.8, and the extent drops the fraction: 793, not 794.
        const QString w = pagePixels(Decimal::fromInt(210), ppp).toString();
        const QString h = pagePixels(Decimal::fromInt(297), ppp).toString();
        EXPECT_EQ(w, c.widthText) << c.dpi;
        EXPECT_EQ(h, c.heightText) << c.dpi;
        EXPECT_EQ(pageExtentFromText(w), c.width) << c.dpi;
        EXPECT_EQ(pageExtentFromText(h), c.height) << c.dpi;
    }
}

TEST(PageGeometry, MillimetresFromDevicePixelsRoundToWholeNumbers)
{
    EXPECT_EQ(millimetresFromDevice(4960, 600).toString(), "210"); // 209.9733
    EXPECT_EQ(millimetresFromDevice(4961, 600).toString(), "210"); // 210.0157
    EXPECT_EQ(millimetresFromDevice(7015, 600).toString(), "297");
    EXPECT_EQ(millimetresFromDevice(4960, 0).toString(), "0");
}

TEST(PageGeometry, PageExtentIsBoundedAndNeverNegative)
{
    EXPECT_EQ(pageExtentFromText("abc"), 0);
    EXPECT_EQ(pageExtentFromText("-40"), 0);
    EXPECT_EQ(pageExtentFromText("3779527.5"), MaxPageExtent);
}

TEST(PageGeometry, AShortPageSitsOneGapBelowTheViewportTop)
{
    // A card in a tall window: at the top, not pushed down to the bottom.
    const AxisPlacement v = placePageAxis(1122, 2000, 0, 5, false);
    EXPECT_EQ(v.pageStart, 5);
    // The scroll range is the page and three gaps: 1122 + 15.
    EXPECT_EQ(v.max, 1137);
    EXPECT_EQ(v.pageSize, 2000);
}

TEST(PageGeometry, TallPageStartsOneGapDownAndEndsTwoGapsAboveTheBottom)
{
    EXPECT_EQ(placePageAxis(1122, 600, 0, 5, false).pageStart, 5);
    // The last position a bar with max 1137 and page size 600 reaches is 538.
    const AxisPlacement end = placePageAxis(1122, 600, 1137 - 600 + 1, 5, false);
    EXPECT_EQ(end.pageStart + 1122, 600 - 10);
}

TEST(PageGeometry, WidePageScrollsNarrowPageIsCentred)
{
    EXPECT_EQ(placePageAxis(793, 500, 0, 5, true).pageStart, 5);
    const int last = (793 + 15) - 500 + 1;
    EXPECT_EQ(placePageAxis(793, 500, last, 5, true).pageStart + 793, 500 - 10);
    // A page that fits is centred across, (1000 - 793) / 2 = 103, whatever the scroll position.
    for (int position : {0, 40, 400})
        EXPECT_EQ(placePageAxis(793, 1000, position, 5, true).pageStart, 103) << position;
}

TEST(PageGeometry, ScrollPositionIsClampedToTheFarEnd)
{
    // The far end is 1122 + 15 - 600 = 537; positions up to it are kept.
    EXPECT_EQ(clampScrollPosition(900, 1122, 600, 5), 537);
    EXPECT_EQ(clampScrollPosition(537, 1122, 600, 5), 537);
    EXPECT_EQ(clampScrollPosition(100, 1122, 600, 5), 100);
}
