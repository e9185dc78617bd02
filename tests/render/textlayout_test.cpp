/*
 * Checks the text measurement and list field placement functions with hand-computed sizes. The
 * measuring tests build a CellFont of known cell height and compare widths with the font's own, so
 * no glyph width is hard-coded. The placement tests pass plain numbers and need no font.
 */
#include "platform/drawing.h"
#include "render/textlayout.h"

#include <gtest/gtest.h>

using namespace render;

namespace {
platform::CellFont gothic(int height)
{
    return platform::CellFont(QStringLiteral("ＭＳ Ｐゴシック"), height);
}
} // namespace

TEST(TextLayout, TwoLinesMeasureTheWiderLineAndTwoCellHeights)
{
    const platform::CellFont font = gothic(20);
    const TextMetrics m = measureText(font, QStringLiteral("ab\r\nabcdefgh"));
    EXPECT_EQ(m.W, font.width(QStringLiteral("abcdefgh")));
    EXPECT_GT(m.W, font.width(QStringLiteral("ab")));
    EXPECT_EQ(m.H, 20); // the font height is the character cell height
    EXPECT_EQ(m.AllH, 2 * m.H);
}

TEST(TextLayout, TrailingLineBreakAddsNoLineAndEmptyTextMeasuresNothing)
{
    const platform::CellFont font = gothic(16);
    const TextMetrics plain = measureText(font, QStringLiteral("名簿"));
    const TextMetrics trailing = measureText(font, QStringLiteral("名簿\r\n"));
    EXPECT_EQ(trailing.W, plain.W);
    EXPECT_EQ(trailing.H, plain.H);
    EXPECT_EQ(trailing.AllH, plain.AllH);
    const TextMetrics empty = measureText(font, QString());
    EXPECT_EQ(empty.W, 0);
    EXPECT_EQ(empty.AllH, 0);
}

TEST(TextLayout, ListFieldValuePlacement)
{
    // Box at (50, 60), 100 x 30; the value is 40 x 20.
    struct Case
    {
        // The codes run 0, 1, 2: left, centre, right for lcr and top, middle, bottom for tcb. With
        // tcb 1 the top is 60 + (30 - 20) / 2 = 65.
        int lcr, tcb;
        Ltrb expected;
    };
    for (const Case& c : {
             Case{0, 0, {50, 60, 90, 90}},
             Case{1, 0, {80, 60, 150, 90}}, // centred: 30 pixels right of X1
             Case{2, 0, {110, 60, 150, 90}},
             Case{0, 1, {50, 65, 90, 95}}, // middle: bottom stays one box height down
             Case{0, 2, {50, 70, 90, 100}},
         })
        EXPECT_EQ(listFieldTextRect(50, 60, 100, 30, 40, 20, c.lcr, c.tcb), c.expected)
            << c.lcr << "/" << c.tcb;
}

TEST(TextLayout, ValueWiderThanItsBoxIsNotShrunk)
{
    // The overflow goes where the alignment sends it: 50 + 100 - 160 = -10, 50 + (100 - 160) / 2 =
    // 20, and 50 + 160 = 210.
    EXPECT_EQ(listFieldTextRect(50, 0, 100, 20, 160, 20, 2, 0).left, -10);  // right: left of X1
    EXPECT_EQ(listFieldTextRect(50, 0, 100, 20, 160, 20, 1, 0).left, 20);   // centred
    EXPECT_EQ(listFieldTextRect(50, 0, 100, 20, 160, 20, 0, 0).right, 210); // left: past X2
}
