/*
 * Drags handles of page elements to given positions and checks the corners and sizes that result.
 * The tests build an element, hand it to a geometry function that changes it in place, and read
 * the coordinates back, so no window is needed. A picture keeps at least ten pixels between
 * opposite sides, while a line may shrink to nothing.
 */
#include "designer/handlegeometry.h"

#include "pagefixtures.h"

#include <gtest/gtest.h>

TEST(HandleGeometry, HandleIsCentredOnItsPoint)
{
    EXPECT_EQ(designer::handleTopLeft(20, 30), QPoint(15, 25));
    EXPECT_EQ(designer::handleTopLeft(120, 80), QPoint(115, 75));
}

TEST(HandleGeometry, TopLeftHandleOfAPictureStopsTenPixelsShort)
{
    struct Case
    {
        int dx, dy, x1, y1;
    };
    // At (95, 45) just 5 pixels would be left each way, so the corner stops at 100 - 10 = 90 and
    // 50 - 10 = 40; at (200, 0) X1 alone is held back.
    for (const Case c : {Case{95, 45, 90, 40}, {200, 0, 90, 0}}) {
        RPaperData e = pictureElement(0, 0, 100, 50);
        ASSERT_TRUE(designer::dragHandle(e, 1, designer::CaretKind::Picture, c.dx, c.dy));
        EXPECT_EQ(e.X1, c.x1);
        EXPECT_EQ(e.Y1, c.y1);
        EXPECT_EQ(e.W, 100 - c.x1);
        EXPECT_EQ(e.H, 50 - c.y1);
    }
}

TEST(HandleGeometry, BottomRightHandleCannotPassTheTopLeftCorner)
{
    RPaperData e = pictureElement(0, 0, 100, 50);
    designer::dragHandle(e, 3, designer::CaretKind::Picture, -30, 20);
    // The -30 is held at X1 + 10, while 20 is far enough from Y1 to stand.
    EXPECT_EQ(e.X2, 10);
    EXPECT_EQ(e.Y2, 20);
    EXPECT_EQ(e.W, 10);
}

TEST(HandleGeometry, CheckPicSizeMovesTheSideThatWasDragged)
{
    RPaperData e = pictureElement(0, 0, 100, 50);
    e.X1 = 95;
    e.Y1 = 45;
    designer::CheckPicSize(e, 2); // a right handle: X2 gives way, the top one: Y1
    EXPECT_EQ(e.X2, 105);
    EXPECT_EQ(e.Y1, 40);
}

TEST(HandleGeometry, LineEndHandlesHaveNoMinimumAndOnlyTheEndMovesWAndH)
{
    RPaperData line;
    line.Syu = ElementKind::Line;
    line.X1 = 10;
    line.Y1 = 10;
    line.X2 = 90;
    line.Y2 = 50;
    ASSERT_TRUE(designer::dragHandle(line, 1, designer::CaretKind::Line, 20, 20));
    // Moving the start leaves W at its initial 0, though the ends are now 70 apart.
    EXPECT_EQ(line.W, 0);
    ASSERT_TRUE(designer::dragHandle(line, 3, designer::CaretKind::Line, 20, 20));
    EXPECT_EQ(QPoint(line.X2, line.Y2), QPoint(20, 20));
    EXPECT_EQ(line.W, 0);
    EXPECT_EQ(line.H, 0);
    // A start or end handle on a box does nothing.
    EXPECT_FALSE(designer::dragHandle(line, 1, designer::CaretKind::Box, 0, 0));
}

TEST(HandleGeometry, HorizontalAndVerticalTakeTheSmallerCoordinate)
{
    RPaperData line;
    line.X1 = 10;
    line.Y1 = 80;
    line.X2 = 90;
    line.Y2 = 20;
    designer::makeLineHorizontal(line);
    EXPECT_EQ(line.Y1, 20);
    EXPECT_EQ(line.Y2, 20);
    designer::makeLineVertical(line);
    EXPECT_EQ(line.X1, 10);
    EXPECT_EQ(line.X2, 10);
}

TEST(HandleGeometry, AspectRestoreShrinksToTheNaturalProportions)
{
    struct Case
    {
        int w0, h0, w, h, ew, eh;
    };
    // 400 x 300 in 200 x 200 keeps the width and gets 200 x 300 / 400 = 150 as height; 300 x 400
    // keeps the height instead.
    for (const Case c : {Case{400, 300, 200, 200, 200, 150},
                         {400, 300, 100, 200, 100, 75},
                         {300, 400, 200, 200, 150, 200}}) {
        RPaperData e = pictureElement(10, 20, c.w, c.h, c.w0, c.h0);
        designer::restorePictureAspect(e);
        EXPECT_EQ(QSize(e.W, e.H), QSize(c.ew, c.eh)) << c.w0 << "x" << c.h0;
        EXPECT_EQ(QPoint(e.X2, e.Y2), QPoint(10 + c.ew, 20 + c.eh));
    }
}

TEST(HandleGeometry, AspectRestoreWithoutNaturalSizeChangesNothing)
{
    // One zero side is enough to leave no proportions to restore.
    for (const QSize natural : {QSize(0, 300), QSize(400, 0), QSize(0, 0)}) {
        RPaperData e = pictureElement(10, 20, 200, 200, natural.width(), natural.height());
        const RPaperData before = e;
        designer::restorePictureAspect(e);
        EXPECT_EQ(e, before);
    }
}
