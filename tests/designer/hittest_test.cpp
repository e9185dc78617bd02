/*
 * Checks which points count as a click on a line, on a box outline or inside a rectangle. Lines,
 * outlines and polygons are picked within a small tolerance, whereas insideOpen compares strictly
 * and leaves the edges out. The functions work on plain coordinates; for elements the page they
 * lie on has to match the one asked for as well.
 */
#include "designer/hittest.h"

#include <climits>
#include <gtest/gtest.h>

namespace {

// W and H stay at their defaults, as the two corners are enough for these hit tests.
RPaperData element(ElementKind kind, int x1, int y1, int x2, int y2, int page = 0)
{
    RPaperData e;
    e.Syu = kind;
    e.X1 = x1;
    e.Y1 = y1;
    e.X2 = x2;
    e.Y2 = y2;
    e.Page = page;
    return e;
}

struct PointCase
{
    int x;
    int y;
    bool hit;
};

} // namespace

TEST(HitTest, HorizontalLineTakesTwoPixelsEitherSideAndOneBeyondItsEnd)
{
    const RPaperData line = element(ElementKind::Line, 10, 10, 100, 10);
    for (const PointCase c : {PointCase{50, 9, true},
                              {50, 11, true},
                              {101, 10, true},
                              {50, 8, false},
                              {50, 12, false},
                              {102, 10, false}})
        EXPECT_EQ(designer::lineNear(line, 0, c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(HitTest, DiagonalLineToleranceGrowsWithTheSegment)
{
    // Two pixels off already misses a horizontal line, but here y = 52 is still near and 53 is
    // not.
    const RPaperData line = element(ElementKind::Line, 0, 0, 100, 100);
    EXPECT_TRUE(designer::lineNear(line, 0, 50, 52));
    EXPECT_FALSE(designer::lineNear(line, 0, 50, 53));
}

TEST(HitTest, BoxIsPickedOnItsOutlineOnly)
{
    const RPaperData box = element(ElementKind::Box, 10, 10, 100, 60);
    for (const PointCase c : {PointCase{50, 10, true},
                              {100, 35, true},
                              {50, 60, true},
                              {10, 35, true},
                              {50, 35, false},
                              {50, 62, false}})
        EXPECT_EQ(designer::boxOutlineNear(box, 0, c.x, c.y), c.hit) << c.x << "," << c.y;
}

TEST(HitTest, LinesAndBoxesOnAnotherPageAreNeverPicked)
{
    EXPECT_FALSE(designer::lineNear(element(ElementKind::Line, 10, 10, 100, 10, 1), 0, 50, 10));
    EXPECT_FALSE(
        designer::boxOutlineNear(element(ElementKind::Box, 10, 10, 100, 60, 1), 0, 50, 10));
}

TEST(HitTest, PolygonNearReportsTheFirstNearSegment)
{
    // The third argument counts segments, so three points give 2. The result is the index of the
    // segment's start point, or -1.
    const QPoint pts[3] = {{0, 0}, {100, 0}, {100, 100}};
    EXPECT_EQ(designer::PolygonNear(50, 0, 2, pts), 0);
    EXPECT_EQ(designer::PolygonNear(100, 50, 2, pts), 1);
    // The shared corner is near both; the first wins.
    EXPECT_EQ(designer::PolygonNear(100, 0, 2, pts), 0);
    EXPECT_EQ(designer::PolygonNear(50, 50, 2, pts), -1);
}

TEST(HitTest, PolygonNearBoxClosesTheOutline)
{
    // The fifth slot is written by the call: it gets the first corner, so that segment 3 runs from
    // (10, 60) back to (10, 10). A caller has to leave that room.
    QPoint pts[5] = {{10, 10}, {100, 10}, {100, 60}, {10, 60}, {999, 999}};
    EXPECT_EQ(designer::PolygonNearBox(10, 35, 4, pts), 3);
    EXPECT_EQ(pts[4], QPoint(10, 10));
}

TEST(HitTest, ExtremeCoordinatesWrapInsteadOfOverflowing)
{
    // Near the ends of the integer range the sums wrap as 32-bit integers would; the test is
    // that nothing traps (sanitisers) and the answer stays a plain miss or hit.
    const QPoint pts[2] = {{INT_MAX, INT_MAX}, {INT_MIN, INT_MIN}};
    const int r = designer::PolygonNear(0, 0, 1, pts);
    EXPECT_TRUE(r == -1 || r == 0);
    EXPECT_FALSE(designer::insideOpen(0, 0, INT_MAX, INT_MAX, 10, 10));
}

TEST(HitTest, RectangleEdgesAreOutside)
{
    // x from 10 with width 40 takes in 11 to 49, and y from 10 with height 20 takes in 11 to 29.
    EXPECT_FALSE(designer::insideOpen(10, 15, 10, 10, 40, 20));
    EXPECT_TRUE(designer::insideOpen(11, 15, 10, 10, 40, 20));
    EXPECT_FALSE(designer::insideOpen(50, 15, 10, 10, 40, 20));
    EXPECT_TRUE(designer::insideOpen(49, 29, 10, 10, 40, 20));
    EXPECT_FALSE(designer::insideOpen(20, 30, 10, 10, 40, 20));
}
