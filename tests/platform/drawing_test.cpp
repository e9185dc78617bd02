/*
 * Checks font sizing, text measurement and text drawing by comparing what the font reports with
 * the pixels it produces. Each drawing test paints black text on a white image through one helper,
 * then takes the bounds of the ink with inkWithin and compares them with computed positions or
 * with a second drawing. The tests share no mutable state, so they can run in any order.
 */
#include "ink.h"
#include "platform/drawing.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>
#include <limits>

using namespace platform;

namespace {

// The Latin letters in both face names are full-width characters; an ASCII spelling would be a
// different string.
const QString Gothic = QStringLiteral("ＭＳ Ｐゴシック");
const QString Mincho = QStringLiteral("ＭＳ 明朝");

QImage drawn(const CellFont& font, const QString& text, const QRect& rect, int flags, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    // A QImage of a given size starts with undefined pixels, so without this fill stray values
    // could count as ink.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setPen(Qt::black);
    DrawText(painter, font, text, rect, flags);
    return image;
}

} // namespace

TEST(CellFont, EveryHeightIsItsCellAndItsGlyphsGrowWithIt)
{
    const QString glyph = QStringLiteral("国");
    for (const QString& face : {Gothic, Mincho}) {
        // The glyph's ink at the largest height gives its share of the cell; antialiased edges
        // may add a partial row above and below.
        const CellFont tallest(face, 300);
        const double share =
            inkWithin(drawn(tallest, glyph, QRect(0, 0, 320, 320), 0, {320, 320})).height() / 300.0;
        // Guards the loop below: if nothing were drawn, share and every inkHeight would be 0 and
        // the ink comparison would pass.
        ASSERT_GT(share, 0.5);
        QStringList wrong;
        for (int height = 6; height <= 300; ++height) {
            const CellFont font(face, height);
            // Two lines split by one \r\n must measure exactly two cells, so counting \r and \n as
            // separate breaks would fail here.
            const QSize extent = textExtent(font, QStringLiteral("名簿\r\nRoster"), false);
            const int inkHeight =
                inkWithin(drawn(font, glyph, QRect(0, 0, 320, 320), 0, {320, 320})).height();
            // With a share of 0.9, a height of 20 expects 18 rows of ink and accepts 16 to 20.
            if (font.lineHeight() != height || extent.height() != 2 * height ||
                std::abs(inkHeight - share * height) > 2.0)
                wrong << QStringLiteral("%1: cell %2, ink %3")
                             .arg(height)
                             .arg(font.lineHeight())
                             .arg(inkHeight);
        }
        EXPECT_TRUE(wrong.isEmpty())
            << face.toStdString() << ": " << wrong.join(QStringLiteral("; ")).toStdString();
    }
}

TEST(CellFont, NegativeHeightIsTheEmSizeAndZeroTheDefault)
{
    // A full-width glyph is one em wide.
    EXPECT_NEAR(CellFont(Gothic, -20).advance(QStringLiteral("会")), 20.0, 0.05);
    // Three full-width glyphs at an em of 125 give 3 x 125 = 375.
    EXPECT_NEAR(CellFont(Gothic, -125).advance(QStringLiteral("会員証")), 375.0, 0.1);
    EXPECT_NEAR(CellFont(Gothic, 0).advance(QStringLiteral("会")), 13.0, 0.05);
    // Heights from a damaged file are bounded rather than overflowing.
    for (int height : {std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        // The minimum int has no positive counterpart, so a negative height cannot simply be
        // negated to get its em size.
        EXPECT_LE(CellFont(Gothic, height).height(), 40000.0);
        EXPECT_LE(QFontInfo(fontWithHeight(Gothic, height)).pixelSize(), 40000);
    }
}

TEST(CellFont, ScaledFontDrawsTheSameLayoutLarger)
{
    const QString text = QStringLiteral("MEMBER CARD, 2026 会員証");
    const CellFont screen(Gothic, 20);
    const double factor = 6.2522;
    const CellFont paper = screen.scaled(factor);
    EXPECT_NEAR(paper.height(), 20 * factor, 1e-9);
    // The tight tolerance demands that advances scale linearly, with no rounding to whole pixels
    // at either size.
    EXPECT_NEAR(paper.advance(text), screen.advance(text) * factor, 1e-6);

    const QRect small = inkWithin(drawn(screen, text, QRect(0, 0, 400, 40), 0, {400, 40}));
    const QRect large = inkWithin(drawn(paper, text, QRect(0, 0, 2400, 160), 0, {2400, 160}));
    // Dividing by the factor brings the ink back to screen pixels, so a tolerance of 1 is about
    // six pixels on paper. QRect's right and bottom are inclusive; adding 1 gives the outer edge,
    // which is what scales.
    EXPECT_NEAR(large.left() / factor, small.left(), 1.0);
    EXPECT_NEAR((large.right() + 1) / factor, small.right() + 1, 1.0);
    EXPECT_NEAR((large.bottom() + 1) / factor, small.bottom() + 1, 1.0);
}

TEST(DrawText, AlignsWithTheWidthItDrawsAndClipsNothingOfAMeasuredText)
{
    struct Case
    {
        int flags;
        int height;
    };
    const QString text = QStringLiteral("山田 太郎 Yamada");
    for (const Case c : {Case{DT_LEFT, 19}, Case{DT_CENTER, 24}, Case{DT_RIGHT, 31},
                         Case{DT_RIGHT | DT_VCENTER | DT_SINGLELINE, 41}}) {
        const CellFont font(Gothic, c.height);
        const int tw = font.width(text);
        // The image extends beyond the rectangle, so ink that strays outside it would show up in
        // the bounds.
        const QSize size(tw + 80, 4 * c.height);
        // A rectangle exactly as wide as the measured text, or wider where it is aligned.
        const QRect rect(10, 5, (c.flags & (DT_CENTER | DT_RIGHT)) ? tw + 41 : tw, 3 * c.height);
        const QImage image = drawn(font, text, rect, c.flags, size);

        // The 41 spare pixels put centred text at 10 + 41 / 2 = 30 and right-aligned text at 10 +
        // 41 = 51.
        const int left = (c.flags & DT_CENTER)  ? rect.left() + (rect.width() - tw) / 2
                         : (c.flags & DT_RIGHT) ? rect.left() + rect.width() - tw
                                                : rect.left();
        // For the height of 41 the rectangle is 123 high, so the line starts at 5 + (123 - 41) / 2
        // = 46.
        const int top =
            (c.flags & DT_VCENTER) ? rect.top() + (rect.height() - c.height) / 2 : rect.top();
        // The same line drawn left-aligned where the alignment put it, with room to spare.
        const QImage unclipped =
            drawn(font, text, QRect(left, top, size.width() - left, c.height), DT_LEFT, size);
        const QRect onImage = inkWithin(image);
        ASSERT_FALSE(onImage.isEmpty()) << c.flags;
        EXPECT_EQ(onImage, inkWithin(unclipped)) << c.flags;
        // The glyphs fill the width the alignment used.
        EXPECT_LE(onImage.right(), left + tw - 1) << c.flags;
        // At most two blank columns may follow the last glyph; more would mean the measured width
        // exceeds the drawn one.
        EXPECT_GE(onImage.right(), left + tw - 3) << c.flags;
    }
}

TEST(DrawText, LinesStepByTheCellHeight)
{
    const CellFont font(Mincho, 19);
    const QImage one = drawn(font, QStringLiteral("国"), QRect(0, 0, 100, 100), 0, {100, 100});
    const QImage three =
        drawn(font, QStringLiteral("国\r\n国\n国"), QRect(0, 0, 100, 100), 0, {100, 100});
    EXPECT_EQ(inkWithin(three).top(), inkWithin(one).top());
    // Two breaks, one \r\n and one \n, move the last line down 38 pixels; the 100-pixel image
    // leaves room for an extra line to show.
    EXPECT_EQ(inkWithin(three).bottom(), inkWithin(one).bottom() + 2 * 19);
}
