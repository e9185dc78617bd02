#include "ink.h"
#include "model/fieldstyle.h"
#include "pagefixtures.h"
#include "platform/drawing.h"
#include "render/pagecomposer.h"
#include "render/textfit.h"

#include <QPainter>
#include <QSize>
#include <cmath>
#include <gtest/gtest.h>

using namespace render;

namespace {

const QString Gothic = QStringLiteral("ＭＳ ゴシック");

// The widest line of `text` at cell height h, narrowed by `stretch`, in whole pixels as the
// drawing needs them.
int drawnWidth(const QString& text, int h, double stretch)
{
    const platform::CellFont font(Gothic, h);
    double longest = 0;
    for (const QString& line : textLines(text))
        longest = std::max(longest, font.advance(line));
    return int(std::ceil(longest * stretch - 1e-6));
}

bool fitsAt(const QString& text, int h, double stretch, QSize box)
{
    return drawnWidth(text, h, stretch) <= box.width() &&
           int(textLines(text).size()) * h <= box.height();
}

} // namespace

TEST(TextFit, SizesAtTheEdges)
{
    const QString name = QStringLiteral("山田太郎"); // 4 full-width cells of 0.8 x height or so
    const QString longName = QStringLiteral("寿限無寿限無五劫の擦り切れ海砂利水魚");
    struct Case
    {
        const char* what;
        QString text;
        int fontHeight;
        QSize box;
        FitLimits limits;
        int height;     // expected height; 0: shrunk below fontHeight, checked to be the largest
        bool condensed; // stretch below 1
        bool fits;
    };
    const Case cases[] = {
        {"empty text keeps its height", QString(), 30, {10, 10}, {}, 30, false, true},
        {"one character in a roomy box", QStringLiteral("山"), 30, {100, 40}, {}, 30, false, true},
        {"a text that fits as is", name, 20, {200, 20}, {}, 20, false, true},
        {"too wide shrinks", name, 40, {100, 40}, {}, 0, false, true},
        {"too many lines shrink",
         name + QStringLiteral("\r\n") + name,
         30,
         {300, 40},
         {},
         20,
         false,
         true},
        {"cannot fit at the minimum", longName, 20, {30, 20}, {8, false}, 8, false, false},
        {"the default minimum",
         longName,
         20,
         {20, 20},
         {},
         field::DefaultMinFontHeight,
         false,
         false},
        {"a font below the minimum is not grown",
         longName,
         5,
         {20, 20},
         {8, false},
         5,
         false,
         false},
        {"condense before shrinking", name, 40, {100, 40}, {0, true}, 40, true, true},
        {"condensed to the limit, then shrunk", longName, 40, {200, 40}, {0, true}, 0, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FittedText f = fitText(c.text, Gothic, c.fontHeight, {}, c.box, c.limits);
        EXPECT_EQ(f.font.fits, c.fits);
        EXPECT_EQ(f.font.stretch < 1.0, c.condensed) << f.font.stretch;
        EXPECT_GE(f.font.stretch, MinCondense);
        if (c.height > 0) {
            EXPECT_EQ(f.font.height, c.height);
        } else {
            // Shrunk no further than needed: one pixel more would overflow.
            EXPECT_LT(f.font.height, c.fontHeight);
            EXPECT_TRUE(fitsAt(c.text, f.font.height, f.font.stretch, c.box));
            EXPECT_FALSE(fitsAt(c.text, f.font.height + 1, f.font.stretch, c.box));
        }
        if (c.fits && !c.text.isEmpty()) {
            EXPECT_TRUE(fitsAt(c.text, f.font.height, f.font.stretch, c.box));
            // The metrics handed to the placement are the ones drawn.
            EXPECT_EQ(f.metrics.W, drawnWidth(c.text, f.font.height, f.font.stretch));
            EXPECT_EQ(f.metrics.AllH, int(textLines(c.text).size()) * f.font.height);
        }
        if (c.condensed && f.font.height == c.fontHeight) {
            // Condensed just enough: it fills the width rather than leaving room.
            EXPECT_GE(drawnWidth(c.text, f.font.height, f.font.stretch), c.box.width() - 1);
        }
        if (c.condensed && f.font.height < c.fontHeight) {
            EXPECT_EQ(f.font.stretch, MinCondense);
        }
    }
}

TEST(TextFit, TheSearchFindsTheLargestHeightForAnyMeasure)
{
    // A line 3 x h long and lines 2 x h deep, in a 100 x 50 room: the depth allows 25, the
    // length 33, condensed to half 66 (capped by the start).
    const auto along = [](int h) { return 3.0 * h; };
    const auto across = [](int h) { return 2 * h; };
    EXPECT_EQ(fitFont(60, {}, 100, 50, along, across).height, 25);
    EXPECT_EQ(fitFont(60, {}, 60, 50, along, across).height, 20);
    const FittedFont condensed = fitFont(24, {0, true}, 60, 50, along, across);
    EXPECT_EQ(condensed.height, 24);
    EXPECT_DOUBLE_EQ(condensed.stretch, 60.0 / 72.0);
    const FittedFont both = fitFont(24, {0, true}, 30, 50, along, across);
    EXPECT_EQ(both.height, 20);
    EXPECT_EQ(both.stretch, MinCondense);
}

namespace {

// The page (200 x 80) with the current row 1, on the screen (bai 0) or on a printer of that
// scale, as an image of the device's pixels from the page's corner.
QImage drawnPage(const Model& model, double bai, const PrinterScale& scale = {})
{
    const QSize size = bai > 0 ? QSize(int(200 * bai), int(80 * bai)) : QSize(200, 80);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    const CompositionState state{false, 1, 200, 80};
    if (bai > 0) {
        painter.translate(scale.poffset);
        PageCanvas canvas(painter, scale);
        composePage(model, canvas, state);
    } else {
        PageCanvas canvas(painter);
        composePage(model, canvas, state);
    }
    return image;
}

} // namespace

TEST(TextFit, ACondensedListFieldFillsItsBoxOnScreenAndPaper)
{
    Model model;
    fillRoster(model, 2, 1);
    model.roster.setText(1, 1, QStringLiteral("東京都千代田区丸の内一丁目2番3号"));
    const QRect box(20, 20, 150, 30);
    RPaperData e = listField(box.x(), box.y(), box.width(), box.height(), 1, 1, 1);
    e.FontHeight = 20;
    field::Style style;
    style.fit = true;
    style.condense = true;
    field::applyStyle(e, style);
    model.document.setElements({e});

    const QRect screen = inkWithin(drawnPage(model, 0));
    ASSERT_FALSE(screen.isEmpty());
    EXPECT_TRUE(box.contains(screen)) << testing::PrintToString(screen);
    // Condensed rather than shrunk: as wide as the box and as tall as the font.
    EXPECT_GE(screen.width(), box.width() * 9 / 10) << testing::PrintToString(screen);
    EXPECT_GE(screen.height(), 14) << testing::PrintToString(screen);
    // Centred across the box's height.
    EXPECT_NEAR(screen.center().y(), box.center().y(), 3.0) << testing::PrintToString(screen);

    PrinterScale printer;
    printer.PrinterBai = Decimal::fromRaw(62522); // 6.2522, A4 at 600 dpi
    printer.poffset = QPoint(100, 120);
    const double bai = printer.PrinterBai.toDouble();
    const QRect paper = inkWithin(drawnPage(model, bai, printer));
    ASSERT_FALSE(paper.isEmpty());
    // A condensed text is drawn from its outlines rather than the screen's glyph cache, and its
    // antialiased edges may grey one more screen pixel than the paper's finer ones.
    const double pixel = 1.5;
    EXPECT_NEAR(paper.left() / bai, screen.left(), pixel);
    EXPECT_NEAR((paper.right() + 1) / bai, screen.right() + 1, pixel);
    EXPECT_NEAR(paper.top() / bai, screen.top(), pixel);
    EXPECT_NEAR((paper.bottom() + 1) / bai, screen.bottom() + 1, pixel);
}
