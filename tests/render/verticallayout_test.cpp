#include "ink.h"
#include "model/fieldstyle.h"
#include "pagefixtures.h"
#include "render/pagecomposer.h"
#include "render/verticallayout.h"

#include <QPainter>
#include <cmath>
#include <gtest/gtest.h>

using namespace render;

namespace {

// A font of 20-pixel cells whose full-width characters advance a cell and ASCII half of one.
// Punctuation is inked low and left and small kana a little low, as horizontal fonts draw them.
VerticalMetrics squareMetrics(bool verticalForms = false)
{
    VerticalMetrics m;
    m.cell = 20;
    m.advance = [](const QString& s) {
        double a = 0;
        for (QChar c : s)
            a += c.unicode() < 0x80 ? 10 : 20;
        return a;
    };
    m.ink = [](const QString& s) {
        if (s == QStringLiteral("、") || s == QStringLiteral("。"))
            return QRectF(2, 12, 6, 6);
        if (s == QStringLiteral("ゃ") || s == QStringLiteral("ッ"))
            return QRectF(4, 7, 12, 12);
        return QRectF(2, 2, 16 * s.size(), 16);
    };
    m.hasGlyph = [verticalForms](char32_t c) { return verticalForms || c < 0xFE10; };
    return m;
}

// Five cells high, three columns wide.
const QRect Box(100, 50, 60, 100);

} // namespace

TEST(VerticalLayout, RunsAreFormedAndPlacedInColumnsFromTheRight)
{
    struct Case
    {
        const char* text;
        int run;
        QString drawn;
        VerticalForm form;
        int column;
        QRectF cell;
        VerticalOptions options = {};
    };
    using F = VerticalForm;
    const Case cases[] = {
        {"あいうえおか", 0, "あ", F::Upright, 0, {140, 50, 20, 20}},
        {"あいうえおか", 4, "お", F::Upright, 0, {140, 130, 20, 20}},
        // The box is full after five cells.
        {"あいうえおか", 5, "か", F::Upright, 1, {120, 50, 20, 20}},
        {"あ\r\nい", 1, "い", F::Upright, 1, {120, 50, 20, 20}},
        {"あ\r\n\r\nい", 1, "い", F::Upright, 2, {100, 50, 20, 20}},
        {"ー", 0, "ー", F::Rotated, 0, {140, 50, 20, 20}},
        {"「あ」", 2, "」", F::Rotated, 0, {140, 90, 20, 20}},
        // Two digits share one cell; three turn as a word, as long as their advance.
        {"第12回", 1, "12", F::Paired, 0, {140, 70, 20, 20}},
        {"第12回", 2, "回", F::Upright, 0, {140, 90, 20, 20}},
        {"第123回", 1, "123", F::Rotated, 0, {140, 70, 20, 30}},
        {"第123回", 2, "回", F::Upright, 0, {140, 100, 20, 20}},
        {"1a", 0, "1a", F::Rotated, 0, {140, 50, 20, 20}},
        {"A", 0, "A", F::Upright, 0, {140, 50, 20, 20}},
        // A word that does not fit what is left of a column starts the next one.
        {"あいうえabc", 4, "abc", F::Rotated, 1, {120, 50, 20, 30}},
        // One longer than a column is broken between letters.
        {"abcdefghijkl", 1, "kl", F::Rotated, 1, {120, 50, 20, 20}},
        {"、", 0, "、", F::Corner, 0, {140, 50, 20, 20}},
        {"しゃ", 1, "ゃ", F::SmallKana, 0, {140, 70, 20, 20}},
        // Placement in the box as a list field's alignment asks.
        {"あい", 1, "い", F::Upright, 0, {100, 100, 20, 20}, {true, 1.0, 0, 1}},
        {"あい", 1, "い", F::Upright, 0, {120, 130, 20, 20}, {true, 1.0, 1, 2}},
        // Condensed, every step along the column is shorter.
        {"あい", 1, "い", F::Upright, 0, {140, 60, 20, 10}, {true, 0.5, 2, 0}},
        // Without wrapping a line stays in one column past the bottom.
        {"あいうえおか", 5, "か", F::Upright, 0, {140, 150, 20, 20}, {false, 1.0, 2, 0}},
    };
    const VerticalMetrics m = squareMetrics();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const VerticalLayout layout = layOutVertical(QString::fromUtf8(c.text), m, Box, c.options);
        ASSERT_LT(size_t(c.run), layout.runs.size());
        const VerticalRun& r = layout.runs[size_t(c.run)];
        EXPECT_EQ(r.text, c.drawn);
        EXPECT_EQ(r.form, c.form);
        EXPECT_EQ(r.rotated, c.form == F::Rotated);
        EXPECT_EQ(r.column, c.column);
        EXPECT_EQ(r.cell, c.cell);
    }
}

TEST(VerticalLayout, PunctuationGoesToTheUpperRightAndSmallKanaUpAndRight)
{
    const VerticalMetrics m = squareMetrics();
    const auto placedInk = [&](const VerticalRun& r) { return m.ink(r.text).translated(r.origin); };

    const VerticalRun comma = layOutVertical(QStringLiteral("、"), m, Box).runs.at(0);
    const QRectF ink = placedInk(comma);
    EXPECT_TRUE(comma.cell.contains(ink));
    EXPECT_GE(ink.left(), comma.cell.center().x());
    EXPECT_LE(ink.bottom(), comma.cell.center().y());

    // Against an ordinary kana's centred place, a small one moves up and right, and stays in
    // its cell.
    const VerticalRun kana = layOutVertical(QStringLiteral("ゃ"), m, Box).runs.at(0);
    const QRectF centred = m.ink(kana.text).translated(kana.cell.topLeft());
    EXPECT_GT(placedInk(kana).center().x(), centred.center().x());
    EXPECT_LT(placedInk(kana).center().y(), centred.center().y());
    EXPECT_TRUE(kana.cell.contains(placedInk(kana)));

    // A rotated mark is turned about its cell: its origin is the cell's right edge.
    const VerticalRun bar = layOutVertical(QStringLiteral("ー"), m, Box).runs.at(0);
    EXPECT_EQ(bar.origin, QPointF(160, 50));
}

TEST(VerticalLayout, AFontWithVerticalFormsHasThemDrawnUpright)
{
    const VerticalLayout layout =
        layOutVertical(QStringLiteral("「、ー」"), squareMetrics(true), Box);
    ASSERT_EQ(layout.runs.size(), 4u);
    EXPECT_EQ(layout.runs[0].text, QString(QChar(0xFE41)));
    EXPECT_EQ(layout.runs[1].text, QString(QChar(0xFE11)));
    EXPECT_EQ(layout.runs[3].text, QString(QChar(0xFE42)));
    for (int i : {0, 1, 3}) {
        EXPECT_EQ(layout.runs[size_t(i)].form, VerticalForm::Substituted);
        EXPECT_FALSE(layout.runs[size_t(i)].rotated);
    }
    // The long mark has no presentation form and is turned still.
    EXPECT_TRUE(layout.runs[2].rotated);
}

TEST(VerticalLayout, ElementFontMetricsComeFromTheMappedFace)
{
    // The IPA faces standing in for the element's font have no vertical presentation forms, so
    // brackets are turned rather than substituted by a fallback font's glyph.
    const VerticalMetrics m = verticalMetrics(QStringLiteral("ＭＳ Ｐ明朝"), 20);
    EXPECT_EQ(m.cell, 20);
    EXPECT_TRUE(m.hasGlyph(U'縦'));
    EXPECT_FALSE(m.hasGlyph(0xFE41));
    EXPECT_GT(m.advance(QStringLiteral("縦")), 15);
    const QRectF comma = m.ink(QStringLiteral("、"));
    EXPECT_LT(comma.center().x(), 10); // low and left in its horizontal cell
    EXPECT_GT(comma.center().y(), 10);
    EXPECT_TRUE(layOutVertical(QStringLiteral("「"), m, Box).runs.at(0).rotated);
}

TEST(VerticalLayout, FitShrinksEachLineIntoOneColumn)
{
    const QString gothic = QStringLiteral("ＭＳ ゴシック");
    // Four cells in 60 pixels: 15 each, or the full 24 condensed to 60 / 96.
    const FittedFont shrunk =
        fitVerticalText(QStringLiteral("山田太郎"), gothic, 24, {}, {30, 60}, {});
    EXPECT_EQ(shrunk.height, 15);
    EXPECT_EQ(shrunk.stretch, 1.0);
    const FittedFont condensed =
        fitVerticalText(QStringLiteral("山田太郎"), gothic, 24, {}, {30, 60}, {0, true});
    EXPECT_EQ(condensed.height, 24);
    EXPECT_DOUBLE_EQ(condensed.stretch, 60.0 / 96.0);
    // Two lines need two columns side by side.
    const FittedFont twoLines =
        fitVerticalText(QStringLiteral("山田\r\n太郎"), gothic, 24, {}, {30, 60}, {});
    EXPECT_EQ(twoLines.height, 15);
    EXPECT_EQ(fitVerticalText(QString(), gothic, 24, {}, {30, 60}, {}).height, 24);
}

namespace {

const QString Mincho = QStringLiteral("ＭＳ 明朝");
const QString Sample = QStringLiteral("第12回「ゴール」、");
const QRect SampleBox(40, 20, 40, 240);
constexpr int SampleHeight = 24;

Model verticalTextModel()
{
    RPaperData e;
    e.Syu = ElementKind::Text;
    e.X1 = SampleBox.x();
    e.Y1 = SampleBox.y();
    e.W = SampleBox.width();
    e.H = SampleBox.height();
    e.Text = Sample;
    e.FontName = Mincho;
    e.FontHeight = SampleHeight;
    field::Style style;
    style.vertical = true;
    field::applyStyle(e, style);
    Model model;
    model.document.setElements({e});
    return model;
}

// The page (120 x 280) drawn on the screen (bai 0) or on a printer of that scale, as an image
// of the printer's pixels from the page's corner.
QImage drawn(const Model& model, double bai, const PrinterScale& scale = {})
{
    const QSize size = bai > 0 ? QSize(int(120 * bai), int(280 * bai)) : QSize(120, 280);
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (bai > 0) {
        painter.translate(scale.poffset);
        PageCanvas canvas(painter, scale);
        composePage(model, canvas, {});
    } else {
        PageCanvas canvas(painter);
        composePage(model, canvas, {});
    }
    return image;
}

QRect scaledRect(const QRectF& r, double bai)
{
    return QRectF(r.x() * bai, r.y() * bai, r.width() * bai, r.height() * bai).toAlignedRect();
}

} // namespace

TEST(VerticalLayout, ComposedInkLandsWhereTheLayoutPutsItOnScreenAndPaper)
{
    const Model model = verticalTextModel();
    const VerticalLayout layout =
        layOutVertical(Sample, verticalMetrics(Mincho, SampleHeight), SampleBox);
    ASSERT_EQ(layout.columns, 1);

    PrinterScale printer;
    printer.PrinterBai = Decimal::fromRaw(62522); // 6.2522, A4 at 600 dpi
    printer.poffset = QPoint(100, 120);
    const double bai = printer.PrinterBai.toDouble();

    for (const double scale : {1.0, bai}) {
        SCOPED_TRACE(scale == 1.0 ? "screen" : "printer");
        const QImage image = scale == 1.0 ? drawn(model, 0) : drawn(model, bai, printer);
        // A pixel of slack for antialiasing, and the printer's truncated corner.
        const int slack = int(std::ceil(scale)) + 1;
        const QRect all = inkWithin(image);
        ASSERT_FALSE(all.isEmpty());
        EXPECT_TRUE(
            scaledRect(layout.extent, scale).adjusted(-slack, -slack, slack, slack).contains(all))
            << testing::PrintToString(all);
        for (const VerticalRun& r : layout.runs) {
            SCOPED_TRACE(r.text.toStdString());
            const QRect cell = scaledRect(r.cell, scale);
            const QRect ink = inkWithin(image, cell.adjusted(slack, slack, -slack, -slack));
            ASSERT_FALSE(ink.isEmpty());
            if (r.form == VerticalForm::Corner) {
                EXPECT_GE(ink.left(), cell.center().x() - slack);
                EXPECT_LE(ink.bottom(), cell.center().y() + slack);
            }
            if (r.text == QStringLiteral("ー")) { // turned: a stroke along the column
                EXPECT_GT(ink.height(), 2 * ink.width());
            }
            if (r.form == VerticalForm::Paired) { // both digits in one line across
                EXPECT_GT(ink.width(), ink.height());
            }
        }
    }

    // The printer draws the screen's layout: its ink brought back to page pixels is the
    // screen's within a pixel.
    const QRect screen = inkWithin(drawn(model, 0));
    const QRect paper = inkWithin(drawn(model, bai, printer));
    EXPECT_NEAR(paper.left() / bai, screen.left(), 1.0);
    EXPECT_NEAR((paper.right() + 1) / bai, screen.right() + 1, 1.0);
    EXPECT_NEAR(paper.top() / bai, screen.top(), 1.0);
    EXPECT_NEAR((paper.bottom() + 1) / bai, screen.bottom() + 1, 1.0);
}

TEST(VerticalLayout, AFittedVerticalListFieldStaysInItsBox)
{
    Model model;
    fillRoster(model, 2, 1);
    model.roster.setText(1, 1, QStringLiteral("長谷川五郎左衛門"));
    RPaperData e = listField(40, 20, 30, 100, 1);
    e.FontHeight = 24;
    field::Style style;
    style.vertical = true;
    style.fit = true;
    field::applyStyle(e, style);
    model.document.setElements({e});

    QImage image(120, 160, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PageCanvas canvas(painter);
        composePage(model, canvas, {false, 1, 120, 160});
    }
    const QRect ink = inkWithin(image);
    ASSERT_FALSE(ink.isEmpty());
    EXPECT_TRUE(QRect(40, 20, 30, 100).contains(ink))
        << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    // Eight cells of 12 fill most of the height.
    EXPECT_GT(ink.height(), 80);
}
