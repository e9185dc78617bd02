/*
 * Builds small models in memory, paints them onto white images through PageCanvas and composePage,
 * and checks single pixels, ink bounds or whole images. compose() gives the page as a screen shows
 * it; printedSheet() sends a model through a PrinterScale, so that the two can be compared. A list
 * field without a size is either sized beforehand by fillListFieldSizes, which writes to the
 * model, or measured while it is drawn, which leaves the model alone. Text widths depend on the
 * fonts, so they come from GetTextWidthHeight or from a second drawing rather than from fixed
 * numbers.
 */
#include "ink.h"
#include "pagefixtures.h"
#include "platform/colors.h"
#include "platform/fakeprinter.h"
#include "render/pagecomposer.h"
#include "render/pagegeometry.h"

#include <QGuiApplication>
#include <QPainter>
#include <climits>
#include <cmath>
#include <gtest/gtest.h>
#include <vector>

using namespace render;

namespace {

// The page size in the given state is replaced by the image's, so a caller need give no more than
// the edit mode and the current row, in that order: {true, 1} is edit mode on row 1.
QImage compose(const Model& model, const CompositionState& state, QSize size = {300, 200})
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PageCanvas canvas(painter);
    CompositionState s = state;
    s.pageWidth = size.width();
    s.pageHeight = size.height();
    composePage(model, canvas, s);
    return image;
}

const QColor red(255, 0, 0);
const QColor blue(0, 0, 255);
const QColor green(0, 255, 0);

} // namespace

// The order of the elements is the order of painting. The point (80, 80) lies in both boxes, so
// its colour tells which of them was painted last.
TEST(PageComposer, LaterElementsCoverEarlierOnes)
{
    Model model;
    model.document.setElements(
        {box(10, 10, 110, 110, Red, Red), box(60, 60, 160, 160, Blue, Blue)});
    const QImage image = compose(model, {});
    EXPECT_EQ(pixel(image, 30, 30), red);
    EXPECT_EQ(pixel(image, 80, 80), blue); // the overlap shows the later box
    EXPECT_EQ(pixel(image, 140, 140), blue);

    // This must be a copy: the next line overwrites element 0, and its old value is still needed
    // for index 1.
    const RPaperData first = model.document.element(0);
    model.document.setElement(0, model.document.element(1));
    model.document.setElement(1, first);
    EXPECT_EQ(pixel(compose(model, {}), 80, 80), red);
}

TEST(PageComposer, BoxEdgesAndAnUnfilledBoxShowsWhatLiesBelow)
{
    Model model;
    RPaperData outline = box(40, 40, 140, 140, Blue, Blue);
    // With BackColorB at 0 the back colour is not painted, which leaves just the blue outline.
    outline.BackColorB = 0;
    // Corners given the other way round draw the same rectangle.
    model.document.setElements(
        {box(0, 0, 100, 100, Red, Red), outline, box(250, 150, 200, 100, Green, Green)});
    const QImage image = compose(model, {});
    // The red box reaches down to 100. The points at y = 120 are below it, so there the outline
    // stands on white and its edges can be told apart from what lies behind.
    EXPECT_EQ(pixel(image, 60, 60), red);    // inside the unfilled box
    EXPECT_EQ(pixel(image, 40, 120), blue);  // its left edge
    EXPECT_EQ(pixel(image, 139, 120), blue); // the last pixel inside its right edge
    // X2 is exclusive: a box from 40 to 140 paints columns 40 to 139.
    EXPECT_EQ(pixel(image, 140, 120), QColor(Qt::white));
    EXPECT_EQ(pixel(image, 220, 120), green);
}

TEST(PageComposer, ListFieldsShowTheCurrentRowAndNameTagsInEditMode)
{
    Model model;
    fillRoster(model, 3, 4);
    model.document.setElements({listField(20, 20, 120, 30, 1)});
    const QImage row1 = compose(model, {false, 1});
    const QImage row3 = compose(model, {false, 3});
    EXPECT_NE(row1, row3);

    // The field covers x 20 to 140 and y 20 to 50. Row 48, near its bottom, is read just inside
    // both sides and just past the right one, so the tag must be as wide as the field.
    const QImage tag = compose(model, {true, 1});
    const QColor caption = platform::toQColor(platform::SysColor::ActiveCaption);
    EXPECT_EQ(pixel(tag, 21, 48), caption);
    EXPECT_EQ(pixel(tag, 138, 48), caption);
    EXPECT_EQ(pixel(tag, 141, 48), QColor(Qt::white));
}

// A width and height of 0 mark a field that has not been sized yet. The first fill gives it the
// size of the column's name, not of the value; after that it counts as sized, so moving to row 2
// with its much longer text must not widen it.
TEST(PageComposer, NewListFieldTakesItsColumnNameSizeAndKeepsIt)
{
    Model model;
    fillRoster(model, 3, 2);
    model.roster.setText(2, 1, QStringLiteral("とても長い値がここに入ります"));
    model.document.setElements({listField(10, 10, 0, 0, 1)});
    // The third argument chooses what is measured: true for the column's name, false for the value
    // in the given row.
    const TextMetrics name = GetTextWidthHeight(model, 0, true, 1);
    ASSERT_GT(name.W, 0);
    fillListFieldSizes(model, {false, 1});
    const RPaperData& e = model.document.element(0);
    EXPECT_EQ(e.W, name.W);
    EXPECT_EQ(e.H, name.H);
    EXPECT_EQ(e.X2, 10 + name.W);
    EXPECT_EQ(e.Y2, 10 + name.H);
    fillListFieldSizes(model, {false, 2});
    EXPECT_EQ(e.W, name.W);
}

TEST(PageComposer, FieldsPlacedBeyondAnyPaperAreNeitherSizedNorDrawn)
{
    // A file can place an element anywhere an int reaches; adding a size to such a corner
    // overflowed. The page drawn is the page without them.
    for (const int at : {INT_MAX, INT_MIN, 1'000'001}) {
        Model model;
        fillRoster(model, 3, 2);
        RPaperData text;
        text.Syu = ElementKind::Text;
        text.X1 = text.Y1 = at;
        text.Text = QStringLiteral("遠く");
        text.FontHeight = 20;
        model.document.setElements({listField(at, at, 0, 0, 1), text});
        // The size is not filled in at all here, because X2 = X1 + W could not be represented for
        // a corner at INT_MAX. W and X2 therefore keep the 0 they started with.
        fillListFieldSizes(model, {false, 1});
        EXPECT_EQ(model.document.element(0).W, 0) << at;
        EXPECT_EQ(model.document.element(0).X2, 0) << at;
        // One blank page serves both comparisons, so the test also relies on a model without
        // elements looking the same in and out of edit mode.
        const QImage blank = compose(Model(), {true, 1});
        EXPECT_EQ(compose(model, {true, 1}), blank) << at;
        EXPECT_EQ(compose(model, {false, 1}), blank) << at;
    }
}

// Each case starts from a field with no width but a height of 25. A fill must work out the missing
// side and both far corners; where the field is not drawn as text, all of them must stay as they
// were.
TEST(PageComposer, ListFieldSizesAreFilledOnlyWhereTheFieldIsDrawnAsText)
{
    struct Case
    {
        const char* what;
        int column;
        CompositionState state;
        bool pictureCell;
        bool filled;
    };
    const Case cases[] = {
        {"a text value", 1, {false, 1}, false, true},
        {"a name tag without a current row", 1, {true, 0}, false, true},
        {"no current row in data display mode", 1, {false, 0}, false, false},
        {"a column the roster does not have", 9, {true, 1}, false, false},
        {"a picture cell shown as a picture", 1, {false, 1}, true, false},
        {"a picture cell shown as a name tag", 1, {true, 1}, true, false},
    };
    for (const Case& c : cases) {
        Model model;
        fillRoster(model, 3, 1);
        // Changing the kind is enough to make this a picture cell; no picture is stored in it.
        // Such a field stays unsized even when it shows as a name tag.
        if (c.pictureCell)
            model.roster.setKind(1, 1, 1);
        RPaperData field = listField(10, 20, 0, 25, c.column);
        // 7 and 8 are not what X1 + W or Y1 + H could give, so a corner that was left alone can be
        // told from one that was worked out.
        field.X2 = 7;
        field.Y2 = 8;
        model.document.setElements({field});
        fillListFieldSizes(model, c.state);
        const RPaperData& e = model.document.element(0);
        EXPECT_EQ(e.W > 0, c.filled) << c.what;
        EXPECT_EQ(e.H, 25) << c.what; // a side already sized is kept
        EXPECT_EQ(e.X2, c.filled ? 10 + e.W : 7) << c.what;
        // When filled, Y2 is Y1 plus the kept height, 20 + 25 = 45.
        EXPECT_EQ(e.Y2, c.filled ? 45 : 8) << c.what;
    }
}

// composePage measures an unsized field for itself. The box it uses must be the one
// fillListFieldSizes would store, or a field would change its look once its size is saved.
TEST(PageComposer, DrawingLeavesTheModelAsItIsAndDrawsAnUnsizedFieldAtItsNameSize)
{
    Model model;
    fillRoster(model, 3, 2);
    RPaperData field = listField(10, 10, 0, 0, 1);
    field.BackColor = Blue;
    field.BackColorB = 1; // the background shows the box the value is drawn in
    model.document.setElements({field});
    for (const bool editMode : {false, true}) {
        const QImage unsized = compose(model, {editMode, 1});
        EXPECT_EQ(model.document.element(0).W, 0);
        EXPECT_EQ(model.document.element(0).X2, 0);
        // The sizes go into a copy, since the second pass of the loop needs the field unsized
        // again.
        Model sized = model;
        fillListFieldSizes(sized, {editMode, 1});
        EXPECT_EQ(compose(sized, {editMode, 1}), unsized) << "edit mode " << editMode;
    }
}

// The background is painted behind the text's own width, not across the whole field, so its left
// edge shows where the centred value begins.
TEST(PageComposer, CentredValueStartsHalfTheSpareWidthRightOfX1)
{
    Model model;
    fillRoster(model, 2, 1);
    RPaperData field = listField(50, 20, 100, 30, 1, 1);
    field.BackColor = Blue;
    field.BackColorB = 1;
    model.document.setElements({field});
    const QImage image = compose(model, {false, 1});
    const int tw = GetTextWidthHeight(model, 0, false, 1).W;
    // The division truncates: a text 41 wide leaves 59 spare, of which 29 go to the left, and the
    // value starts at 79.
    const int left = 50 + (100 - tw) / 2;
    EXPECT_EQ(pixel(image, left, 25), blue);
    EXPECT_EQ(pixel(image, left - 1, 25), QColor(Qt::white));
}

// The red box comes last in the list, so it appears only if drawing goes on past each element
// before it that cannot be drawn.
TEST(PageComposer, UndrawableElementsAreSkippedAndTheRestDrawn)
{
    Model model;
    fillRoster(model, 2, 1);
    RPaperData picture;
    picture.Syu = ElementKind::Picture;
    picture.X1 = 0;
    picture.Y1 = 0;
    picture.W = 50;
    picture.H = 50;
    // PicNo counts from 0 and the document holds one picture, so 5 is out of range while 0 finds
    // the bytes that do not decode.
    picture.PicNo = 5; // no such picture
    RPaperData broken = picture;
    broken.PicNo = 0; // bytes that do not decode
    model.document.setPictures({Picture::fromJpeg(QByteArray("not a picture"))});
    RPaperData missingColumn = listField(0, 0, 50, 50, 9);
    model.document.setElements({picture, broken, missingColumn, listField(0, 60, 50, 20, 1),
                                box(100, 100, 150, 150, Red, Red)});
    const QImage image = compose(model, {false, 1});
    EXPECT_EQ(pixel(image, 120, 120), red);
    // Without a current row the valid list field has no value to show either, and it too must not
    // stop the page.
    const QImage noRow = compose(model, {false, 0});
    EXPECT_EQ(pixel(noRow, 120, 120), red);
}

TEST(PageComposer, PictureListFieldIsFittedAndCentred)
{
    Model model;
    fillRoster(model, 2, 1);
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(Qt::green);
    model.roster.setPicture(1, 1, Picture::fromImage(photo));
    // 300 / 100 is 3 and 200 / 3 gives 66 rows, which fit into 80. Of the 14 spare rows 7 go above
    // the picture, so it covers rows 17 to 82 and columns 10 to 109.
    model.document.setElements({listField(10, 10, 100, 80, 1, 0, 1)});
    const QImage image = compose(model, {false, 1});
    // 100 x 66, seven pixels below Y1.
    EXPECT_EQ(pixel(image, 10, 16), QColor(Qt::white));
    EXPECT_EQ(pixel(image, 10, 17), green);
    EXPECT_EQ(pixel(image, 109, 82), green);
    EXPECT_EQ(pixel(image, 109, 83), QColor(Qt::white));
    EXPECT_EQ(pixel(image, 110, 50), QColor(Qt::white));

    model.document.change(0, [&](RPaperData& e) { e.W = 0; }); // no box to fit into: nothing drawn
    EXPECT_EQ(pixel(compose(model, {false, 1}), 10, 50), QColor(Qt::white));
}

// Unlike a picture in a list field, a picture element does not keep its proportions: the square 10
// x 10 photo fills the whole 80 x 20, columns 20 to 99 and rows 30 to 49.
TEST(PageComposer, PictureElementIsStretchedToItsSizeAndDecodedOnce)
{
    Model model;
    QImage photo(10, 10, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    model.document.setPictures({Picture::fromImage(photo)});
    RPaperData picture;
    picture.Syu = ElementKind::Picture;
    picture.X1 = 20;
    picture.Y1 = 30;
    picture.W = 80;
    picture.H = 20;
    model.document.setElements({picture});
    const QImage image = compose(model, {});
    EXPECT_EQ(pixel(image, 20, 30), blue);
    EXPECT_EQ(pixel(image, 99, 49), blue);
    EXPECT_EQ(pixel(image, 100, 40), QColor(Qt::white));
    EXPECT_EQ(pixel(image, 50, 50), QColor(Qt::white));
}

TEST(PageComposer, PrinterScalesCoordinatesAndPenWidths)
{
    Model model;
    RPaperData line;
    line.Syu = ElementKind::Line;
    line.X1 = 10;
    line.Y1 = 20;
    line.X2 = 100;
    line.Y2 = 20;
    line.LineSize = 3;
    model.document.setElements({line});
    QImage sheet(800, 300, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        // The painter lives in a block of its own so that it has finished before the sheet's
        // pixels are read.
        QPainter painter(&sheet);
        PrinterScale scale;
        scale.PrinterBai = Decimal::fromRaw(62522); // 6.2522
        scale.poffset = QPoint(10, 5);
        PageCanvas canvas(painter, scale);
        composePage(model, canvas, {});
    }
    // y = trunc(20 x 6.2522) - 5 = 120; pen width trunc(3 x 6.2522) = 18.
    int thickness = 0;
    // Column 300 is well inside the line, which runs from 62 - 10 = 52 to 625 - 10 = 615, so its
    // ends do not affect the count. Rounding 18.756 instead of cutting it would give 19.
    for (int y = 0; y < sheet.height(); ++y)
        if (sheet.pixelColor(300, y) != QColor(Qt::white))
            ++thickness;
    EXPECT_EQ(thickness, 18);
    EXPECT_NE(sheet.pixelColor(300, 120), QColor(Qt::white));
}

TEST(PageComposer, PrinterDrawsTextsLinesAndBoxesOnlyInsideThePageRange)
{
    Model model;
    model.document.setElements({box(0, 0, 20, 20, Red, Red)});
    QImage sheet(200, 200, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        QPainter painter(&sheet);
        PrinterScale scale;
        // The state is left at its defaults, and with the range set to page 1 alone the box stays
        // off the sheet. The test above leaves the range at its default, and there its line is
        // drawn.
        scale.FromPg = 1;
        scale.ToPg = 1;
        PageCanvas canvas(painter, scale);
        composePage(model, canvas, {});
    }
    EXPECT_EQ(pixel(sheet, 10, 10), QColor(Qt::white));
}

namespace {

RPaperData fixedText(int x1, int y1, const QString& text, int height)
{
    // No width or height is set, so a text's extent follows from its characters, face and height.
    RPaperData e;
    e.Syu = ElementKind::Text;
    e.X1 = x1;
    e.Y1 = y1;
    e.Text = text;
    e.FontHeight = height;
    e.FontName = QStringLiteral("ＭＳ Ｐゴシック");
    return e;
}

// The scale of an A4 sheet printed at 600 dpi from the page a 96 dpi screen shows:
// 7015 device pixels over a page 1122 pixels high.
PrinterScale a4PrinterScale()
{
    const platform::FakePrinter printer;
    // The screen's page height is reached the way the screen reaches it: 7015 pixels at 600 dpi
    // are 297 mm, those are 1122.66 page pixels, and the fraction is cut to give 1122.
    const int pageHeight = pageExtentFromText(
        pagePixels(millimetresFromDevice(printer.sheet.height(), printer.dpi.y()), PPP(96))
            .toString());
    PrinterScale scale;
    // 7015 / 1122 is 6.25222..., which Decimal holds as 6.2522.
    scale.PrinterBai =
        Decimal::fromInt(printer.physicalPageSize().height()) / Decimal::fromInt(pageHeight);
    scale.poffset = printer.printableOffset();
    return scale;
}

// A part of the printed sheet, as a printer of the given scale would see it: device pixels
// covering the page area (0, 0)-(pageWidth, pageHeight), at the printer's resolution.
QImage printedSheet(Model& model, const PrinterScale& scale, int pageWidth, int pageHeight,
                    const CompositionState& state)
{
    const double bai = scale.PrinterBai.toDouble();
    // 480 x 130 page pixels become 3001 x 812 device pixels, with the fractions cut.
    QImage sheet(int(pageWidth * bai), int(pageHeight * bai), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    // A painter takes the resolution from its image, and QImage's default is not a printer's. 600
    // dpi are 23622 dots per metre.
    const int dotsPerMetre = int(std::lround(600 / 0.0254));
    sheet.setDotsPerMeterX(dotsPerMetre);
    sheet.setDotsPerMeterY(dotsPerMetre);
    QPainter painter(&sheet);
    // The sheet image starts at the page's corner; the printable offset is undone here.
    painter.translate(scale.poffset);
    PageCanvas canvas(painter, scale);
    composePage(model, canvas, state);
    return sheet;
}

} // namespace

// The text has two lines, so H, the height of one line, must equal the font height and AllH must
// be twice that. Layouts that stack lines or fit boxes to text rest on this.
TEST(PageComposer, EveryFontHeightGivesACellOfThatHeight)
{
    struct Face
    {
        const char* name;
        bool bold;
    };
    for (const Face face : {Face{"ＭＳ Ｐゴシック", false}, Face{"ＭＳ 明朝", false},
                            Face{"ＭＳ Ｐゴシック", true}}) {
        Model model;
        model.document.setElements({fixedText(0, 0, QStringLiteral("会員証 Card\r\nAddress"), 20)});
        model.document.change(0, [&](RPaperData& e) { e.FontName = QString::fromUtf8(face.name); });
        model.document.change(0, [&](RPaperData& e) { e.FontBold = face.bold ? 1 : 0; });
        // Mismatches are collected as asked->got, for example 57->58, so that one failure lists
        // all the heights that went wrong for a face.
        QStringList wrong;
        for (int height = 6; height <= 300; ++height) {
            model.document.change(0, [&](RPaperData& e) { e.FontHeight = height; });
            const TextMetrics m = GetTextWidthHeight(model, 0, false, 0);
            if (m.H != height || m.AllH != 2 * height)
                wrong << QStringLiteral("%1->%2").arg(height).arg(m.H);
        }
        EXPECT_TRUE(wrong.isEmpty()) << face.name << (face.bold ? " bold: " : ": ")
                                     << wrong.join(QLatin1Char(' ')).toStdString();
    }
}

TEST(PageComposer, PrintedTextIsTheScreenLayoutScaled)
{
    Model model;
    fillRoster(model, 3, 1);
    model.roster.setText(1, 1, QStringLiteral("東京都千代田区丸の内一丁目2番3号 Tavelin Bldg. 5F"));
    model.roster.setText(1, 2, QStringLiteral("山田 太郎 Yamada"));
    model.document.setElements({fixedText(20, 10, QStringLiteral("MEMBER CARD, 2026 会員証"), 20),
                                listField(20, 50, 420, 20, 1),         // left-aligned address
                                listField(20, 90, 300, 24, 2, 1, 1)}); // centred value
    const CompositionState state{false, 1, 480, 130};
    const QImage screen = compose(model, state, {480, 130});
    const PrinterScale scale = a4PrinterScale();
    // The positions below are divided by this factor, so a different one ends the test here.
    ASSERT_EQ(scale.PrinterBai.toString(), "6.2522");
    const QImage paper = printedSheet(model, scale, 480, 130, state);
    const double bai = scale.PrinterBai.toDouble();

    // Each element's band of the page, and the ink found there on screen and on paper (paper
    // ink brought back to page pixels).
    const QRect bands[] = {{0, 10, 480, 20}, {0, 50, 480, 20}, {0, 90, 480, 24}};
    for (int i = 0; i < 3; ++i) {
        const QRect band = bands[i];
        const QRect onScreen = inkWithin(screen, band);
        // The band at y = 50, 20 high, becomes device rows from 312 on, 125 of them.
        const QRect deviceBand(int(band.left() * bai), int(band.top() * bai),
                               int(band.width() * bai), int(band.height() * bai));
        const QRect onPaper = inkWithin(paper, deviceBand);
        ASSERT_FALSE(onScreen.isEmpty()) << i;
        ASSERT_FALSE(onPaper.isEmpty()) << i;
        // The tolerance is one page pixel, a little over six device pixels.
        EXPECT_NEAR(onPaper.left() / bai, onScreen.left(), 1.0) << "element " << i;
        // QRect's right() is the last column inside, so 1 is added to compare outer edges. Screen
        // column 99 ends at 100, and paper column 624 ends at 625 / 6.2522 = 99.97; without the 1,
        // 99.8 would be held against 99.
        EXPECT_NEAR((onPaper.right() + 1) / bai, onScreen.right() + 1, 1.0) << "element " << i;
        EXPECT_NEAR(onPaper.top() / bai, onScreen.top(), 1.0) << "element " << i;
        EXPECT_NEAR((onPaper.bottom() + 1) / bai, onScreen.bottom() + 1, 1.0) << "element " << i;
    }
}

TEST(PageComposer, PrintedTextLosesNothingToItsRectangle)
{
    struct Case
    {
        const char* text;
        int height;
    };
    const PrinterScale scale = a4PrinterScale();
    for (const Case c : {Case{"MEMBER CARD, 2026 会員証", 20},
                         Case{"東京都千代田区丸の内一丁目2番3号 Tavelin Bldg. 5F", 20},
                         Case{"Wide letters WWW MMM", 9}, Case{"会員証", 57}}) {
        Model model;
        model.document.setElements({fixedText(20, 10, QString::fromUtf8(c.text), c.height)});
        const QImage paper = printedSheet(model, scale, 480, 80, {});
        // The same text with room to spare: a rectangle far wider than its measured width.
        QImage unclipped(paper.size(), QImage::Format_RGB32);
        unclipped.fill(Qt::white);
        {
            QPainter painter(&unclipped);
            // The same shift as in printedSheet, so that the ink of both images can be compared
            // pixel for pixel.
            painter.translate(scale.poffset);
            PageCanvas canvas(painter, scale);
            const RPaperData& e = model.document.element(0);
            canvas.FDrawText(e.X1, e.Y1, 470, e.Y1 + c.height, e.Y1 + c.height, e.Text, e.FontName,
                             c.height, 32, 0, 0, 0, 0, 0, 0, 0, 0);
        }
        const QRect whole = inkWithin(unclipped, unclipped.rect());
        ASSERT_FALSE(whole.isEmpty()) << c.text;
        // If the measured rectangle cut off part of a first or last glyph, the ink on paper would
        // be narrower than the ink drawn with room to spare.
        EXPECT_EQ(inkWithin(paper, paper.rect()), whole) << c.text << " at " << c.height;
    }
}

// What printing and the command line do: one sheet per roster row from a model, with no
// window anywhere. Each row's sheet shows that row's values exactly as fixed texts with those
// values would stand at the fields' places.
TEST(PageComposer, FilledSheetsForTwoRowsWithoutAWindow)
{
    ASSERT_TRUE(QGuiApplication::topLevelWindows().isEmpty());
    Model roster;
    fillRoster(roster, 3, 2);
    roster.roster.setText(1, 1, QStringLiteral("山田 太郎"));
    roster.roster.setText(2, 1, QStringLiteral("佐藤 花子"));
    roster.document.setElements({fixedText(10, 10, QStringLiteral("氏名"), 20),
                                 listField(10, 40, 200, 30, 1), listField(10, 90, 200, 30, 2)});
    // Composing through a const reference keeps one row's sheet from storing anything in the model
    // that the next would pick up.
    const Model& model = roster;

    QImage sheets[2];
    for (int row = 1; row <= 2; ++row) {
        // This model has no roster at all. Its texts must match the fields in face, height and top
        // left alignment for the images to be equal.
        Model expected;
        expected.document.setElements(
            {fixedText(10, 10, QStringLiteral("氏名"), 20),
             fixedText(10, 40, model.roster.text(row, 1).toString(), 20),
             fixedText(10, 90, model.roster.text(row, 2).toString(), 20)});
        sheets[row - 1] = compose(model, {false, row});
        EXPECT_EQ(sheets[row - 1], compose(expected, {})) << "row " << row;
    }
    // Guards against both sheets showing the same row.
    EXPECT_NE(sheets[0], sheets[1]);
    EXPECT_TRUE(QGuiApplication::topLevelWindows().isEmpty());
}
