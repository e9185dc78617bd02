#include "designer/editsession.h"

#include <gtest/gtest.h>

using designer::CaretKind;
using designer::DragKind;
using designer::EditSession;
using designer::Tool;

namespace {

RPaperData element(ElementKind kind, int x1, int y1, int x2, int y2)
{
    RPaperData e;
    e.Syu = kind;
    e.X1 = x1;
    e.Y1 = y1;
    e.X2 = x2;
    e.Y2 = y2;
    e.W = x2 - x1;
    e.H = y2 - y1;
    return e;
}

} // namespace

TEST(EditSession, PickingSelectsAndStartsAnElementDrag)
{
    struct Case
    {
        ElementKind kind;
        CaretKind caret;
    };
    const Case cases[] = {
        {ElementKind::Text, CaretKind::Frame},      {ElementKind::List, CaretKind::Frame},
        {ElementKind::Box, CaretKind::Box},         {ElementKind::Line, CaretKind::Line},
        {ElementKind::Picture, CaretKind::Picture},
    };
    for (const Case& c : cases) {
        EditSession s;
        s.pick(3, element(c.kind, 10, 20, 110, 70), 15, 25, 40, 18);
        EXPECT_EQ(s.SelectData.No, 3);
        EXPECT_EQ(s.SelectData.Syu, c.kind);
        EXPECT_EQ(s.Drag, DragKind::Element);
        EXPECT_TRUE(s.MCXY.B);
        EXPECT_EQ(s.MCXY.Syu, c.caret);
        EXPECT_EQ(QPoint(s.MCXY.X1, s.MCXY.Y1), QPoint(10, 20));
        if (c.caret == CaretKind::Frame)
            EXPECT_EQ(QSize(s.MCXY.W, s.MCXY.H), QSize(40, 18)); // the measured size
        else
            EXPECT_EQ(QPoint(s.MCXY.X2, s.MCXY.Y2), QPoint(110, 70));
    }
}

TEST(EditSession, DraggingKeepsThePointersOffsetByKind)
{
    struct Case
    {
        ElementKind kind;
        QRect expected; // X1, Y1 as the top-left, X2, Y2 as the bottom-right corner
    };
    // Pressed at (15, 25) on an element from (10, 20) to (110, 70); the pointer moves to (45, 30).
    const Case cases[] = {
        // A text's or list field's second corner is not its extent: it stays.
        {ElementKind::Text, QRect(QPoint(40, 25), QPoint(110, 70))},
        {ElementKind::List, QRect(QPoint(40, 25), QPoint(110, 70))},
        {ElementKind::Box, QRect(QPoint(40, 25), QPoint(140, 75))},
        {ElementKind::Line, QRect(QPoint(40, 25), QPoint(140, 75))},
        // A picture's second corner follows from its size.
        {ElementKind::Picture, QRect(QPoint(40, 25), QPoint(140, 75))},
    };
    for (const Case& c : cases) {
        EditSession s;
        RPaperData e = element(c.kind, 10, 20, 110, 70);
        s.pick(0, e, 15, 25, 0, 0);
        EXPECT_TRUE(s.dragElementTo(e, 45, 30));
        EXPECT_EQ(QRect(QPoint(e.X1, e.Y1), QPoint(e.X2, e.Y2)), c.expected);
        EXPECT_EQ(QPoint(s.MCXY.X1, s.MCXY.Y1), QPoint(40, 25));
        // Back where it was pressed: moved again; then staying put reports no change.
        EXPECT_TRUE(s.dragElementTo(e, 15, 25));
        EXPECT_FALSE(s.dragElementTo(e, 15, 25));
        EXPECT_EQ(QPoint(e.X1, e.Y1), QPoint(10, 20));
    }
}

TEST(EditSession, AnElementOfNoDrawnKindIsNotMoved)
{
    EditSession s;
    RPaperData e = element(ElementKind::Unknown, 10, 20, 110, 70);
    s.pick(0, element(ElementKind::Box, 10, 20, 110, 70), 15, 25, 0, 0);
    EXPECT_FALSE(s.dragElementTo(e, 45, 30));
    EXPECT_EQ(QPoint(e.X1, e.Y1), QPoint(10, 20));
}

TEST(EditSession, BoxAndLineTakeTwoPresses)
{
    for (const Tool tool : {Tool::Box, Tool::Line}) {
        EditSession s;
        s.MenuNo = tool;
        EXPECT_FALSE(s.pressCorner(10, 20));
        EXPECT_EQ(s.LineMode, 1);
        EXPECT_EQ(s.MCXY.Syu, tool == Tool::Box ? CaretKind::Box : CaretKind::Line);
        EXPECT_TRUE(s.pressCorner(200, 220));
        EXPECT_EQ(s.LineMode, 0);
        EXPECT_EQ(QRect(QPoint(s.MCXY.X1, s.MCXY.Y1), QPoint(s.MCXY.X2, s.MCXY.Y2)),
                  QRect(QPoint(10, 20), QPoint(200, 220)));
        // A third press starts the next element.
        EXPECT_FALSE(s.pressCorner(5, 6));
        EXPECT_EQ(QPoint(s.MCXY.X1, s.MCXY.Y1), QPoint(5, 6));
    }
}

TEST(EditSession, AHandleDragKeepsThePointersOffsetUntilItsOwnRelease)
{
    EditSession s;
    const RPaperData line = element(ElementKind::Line, 10, 20, 110, 70);
    // Handle 3 stands for the end point (110, 70); pressed 2 pixels left of and 1 above it.
    s.pressHandle(3, 108, 69, &line);
    EXPECT_TRUE(s.draggingHandle());
    EXPECT_EQ(s.psn, 3);
    EXPECT_EQ(s.handleTarget(150, 100), QPoint(152, 101));
    // A release over the page ends only an element drag.
    s.releaseElement();
    EXPECT_TRUE(s.draggingHandle());
    s.releaseHandle();
    EXPECT_EQ(s.Drag, DragKind::None);
    EXPECT_EQ(s.psn, 0);
}

TEST(EditSession, TheSelectionNamesOnlyAnExistingElement)
{
    std::vector<RPaperData> list(2, element(ElementKind::Box, 0, 0, 10, 10));
    EditSession s;
    EXPECT_EQ(s.selected(list), nullptr);
    s.pick(1, list[1], 0, 0, 0, 0);
    EXPECT_EQ(s.selected(list), &list[1]);
    list.resize(1); // the list was replaced under the selection
    EXPECT_EQ(s.selected(list), nullptr);
    s.pick(0, list[0], 0, 0, 0, 0);
    s.clearSelection();
    EXPECT_EQ(s.selected(list), nullptr);
    EXPECT_EQ(s.SelectData.No, -1);
}
