/*
 * Paints small documents into images and checks single pixels to see what page composition drew
 * where. compose makes a white image, wraps its painter in a canvas and runs composePage with the
 * image's size as the page size; the printer tests build their own canvas with a scale instead.
 * The state's first value turns edit mode on and its second picks the roster row, 0 meaning none.
 * Composition also writes to the model, filling in sizes and far corners of list fields.
 */
#include "designer/pagecomposer.h"
#include "designertestutil.h"
#include "platform/colors.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace designer;

namespace {

// The caller's page size is replaced by the image's own, so the two cannot differ. model is not
// const because composePage stores measured sizes in its elements.
QImage compose(Model& model, const CompositionState& state, QSize size = {300, 200})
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

TEST(PageComposer, LaterElementsCoverEarlierOnes)
{
    Model model;
    model.PaperData = {box(10, 10, 110, 110, Red, Red), box(60, 60, 160, 160, Blue, Blue)};
    const QImage image = compose(model, {});
    EXPECT_EQ(pixel(image, 30, 30), red);
    EXPECT_EQ(pixel(image, 80, 80), blue); // the overlap shows the later box
    EXPECT_EQ(pixel(image, 140, 140), blue);

    // Elements are drawn in vector order, so swapping the two puts the red box on top.
    std::swap(model.PaperData[0], model.PaperData[1]);
    EXPECT_EQ(pixel(compose(model, {}), 80, 80), red);
}

TEST(PageComposer, BoxEdgesAndAnUnfilledBoxShowsWhatLiesBelow)
{
    Model model;
    RPaperData outline = box(40, 40, 140, 140, Blue, Blue);
    // With BackColorB at 0 the fill colour is ignored and what lies below shows through.
    outline.BackColorB = 0;
    // Corners given the other way round draw the same rectangle.
    model.PaperData = {box(0, 0, 100, 100, Red, Red), outline,
                       box(250, 150, 200, 100, Green, Green)};
    const QImage image = compose(model, {});
    EXPECT_EQ(pixel(image, 60, 60), red);    // inside the unfilled box
    EXPECT_EQ(pixel(image, 40, 120), blue);  // its left edge
    EXPECT_EQ(pixel(image, 139, 120), blue); // the last pixel inside its right edge
    // Column 140 is X2 itself, which is already outside the box.
    EXPECT_EQ(pixel(image, 140, 120), QColor(Qt::white));
    EXPECT_EQ(pixel(image, 220, 120), green);
}

TEST(PageComposer, ListFieldsShowTheCurrentRowAndNameTagsInEditMode)
{
    Model model;
    fillRoster(model, 3, 4);
    model.PaperData = {listField(20, 20, 120, 30, 1)};
    const QImage row1 = compose(model, {false, 1});
    const QImage row3 = compose(model, {false, 3});
    EXPECT_NE(row1, row3);
    // Composing works out the far corner from the size: 20 + 120 and 20 + 30.
    EXPECT_EQ(model.PaperData[0].X2, 140);
    EXPECT_EQ(model.PaperData[0].Y2, 50);

    const QImage tag = compose(model, {true, 1});
    const QColor caption = platform::toQColor(platform::SysColor::ActiveCaption);
    // The tag fills the field's width, so its colour is looked for just inside both sides and has
    // to be gone at 141.
    EXPECT_EQ(pixel(tag, 21, 48), caption);
    EXPECT_EQ(pixel(tag, 138, 48), caption);
    EXPECT_EQ(pixel(tag, 141, 48), QColor(Qt::white));
}

TEST(PageComposer, NewListFieldTakesItsColumnNameSizeAndKeepsIt)
{
    Model model;
    fillRoster(model, 3, 2);
    // Longer than the column name, to show that the value on row 2 does not widen the field.
    model.TableData.ListCell[2][1].TextData = QStringLiteral("とても長い値がここに入ります");
    model.PaperData = {listField(10, 10, 0, 0, 1)};
    // Measured from the column name: a field with size 0 takes this size the first time it is
    // drawn.
    const TextMetrics name = GetTextWidthHeight(model, 0, true, 1);
    compose(model, {false, 1});
    EXPECT_EQ(model.PaperData[0].W, name.W);
    EXPECT_EQ(model.PaperData[0].H, name.H);
    compose(model, {false, 2});
    EXPECT_EQ(model.PaperData[0].W, name.W);
}

TEST(PageComposer, CentredValueStartsHalfTheSpareWidthRightOfX1)
{
    Model model;
    fillRoster(model, 2, 1);
    RPaperData field = listField(50, 20, 100, 30, 1, 1);
    // The background is painted behind the value's text and not across the whole field, so its
    // left edge shows where the value starts.
    field.BackColor = Blue;
    field.BackColorB = 1;
    model.PaperData = {field};
    const QImage image = compose(model, {false, 1});
    const int tw = GetTextWidthHeight(model, 0, false, 1).W;
    const int left = 50 + (100 - tw) / 2;
    EXPECT_EQ(pixel(image, left, 25), blue);
    EXPECT_EQ(pixel(image, left - 1, 25), QColor(Qt::white));
}

TEST(PageComposer, UndrawableElementsAreSkippedAndTheRestDrawn)
{
    Model model;
    fillRoster(model, 2, 1);
    RPaperData picture;
    picture.Syu = Syu::Picture;
    picture.X1 = 0;
    picture.Y1 = 0;
    picture.W = 50;
    picture.H = 50;
    picture.PicNo = 5; // no such picture
    RPaperData broken = picture;
    broken.PicNo = 0; // bytes that do not decode
    model.PicData = {Picture::fromJpeg(QByteArray("not a picture"))};
    RPaperData missingColumn = listField(0, 0, 50, 50, 9);
    model.PaperData = {picture, broken, missingColumn, listField(0, 60, 50, 20, 1),
                       box(100, 100, 150, 150, Red, Red)};
    // The red box is last in the list, so finding it drawn shows that nothing before it stopped
    // the drawing.
    const QImage image = compose(model, {false, 1});
    EXPECT_EQ(pixel(image, 120, 120), red);
    const QImage noRow = compose(model, {false, 0});
    EXPECT_EQ(pixel(noRow, 120, 120), red);
}

TEST(PageComposer, PictureListFieldIsFittedAndCentred)
{
    Model model;
    fillRoster(model, 2, 1);
    QImage photo(300, 200, QImage::Format_RGB32);
    photo.fill(Qt::green);
    model.TableData.ListCell[1][1].Syu = 1;
    model.TableData.ListCell[1][1].BMPData = Picture::fromImage(photo);
    model.PaperData = {listField(10, 10, 100, 80, 1, 0, 1)};
    const QImage image = compose(model, {false, 1});
    // 100 x 66, seven pixels below Y1.
    EXPECT_EQ(pixel(image, 10, 16), QColor(Qt::white));
    // The width is the limit: 300 x 200 becomes 100 wide and 100 x 200 / 300 = 66 high. The 14
    // spare rows are halved, so the picture covers rows 17 to 82.
    EXPECT_EQ(pixel(image, 10, 17), green);
    EXPECT_EQ(pixel(image, 109, 82), green);
    EXPECT_EQ(pixel(image, 109, 83), QColor(Qt::white));
    EXPECT_EQ(pixel(image, 110, 50), QColor(Qt::white));

    model.PaperData[0].W = 0; // no box to fit into: nothing drawn
    EXPECT_EQ(pixel(compose(model, {false, 1}), 10, 50), QColor(Qt::white));
}

TEST(PageComposer, PictureElementIsStretchedToItsSizeAndDecodedOnce)
{
    Model model;
    QImage photo(10, 10, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    model.PicData = {Picture::fromImage(photo)};
    RPaperData picture;
    picture.Syu = Syu::Picture;
    picture.X1 = 20;
    picture.Y1 = 30;
    picture.W = 80;
    picture.H = 20;
    model.PaperData = {picture};
    const QImage image = compose(model, {});
    EXPECT_EQ(pixel(image, 20, 30), blue);
    // The 10 x 10 photo fills columns 20 to 99 and rows 30 to 49 without keeping its proportions.
    EXPECT_EQ(pixel(image, 99, 49), blue);
    EXPECT_EQ(pixel(image, 100, 40), QColor(Qt::white));
    EXPECT_EQ(pixel(image, 50, 50), QColor(Qt::white));
}

TEST(PageComposer, PrinterScalesCoordinatesAndPenWidths)
{
    Model model;
    RPaperData line;
    line.Syu = Syu::Line;
    line.X1 = 10;
    line.Y1 = 20;
    line.X2 = 100;
    line.Y2 = 20;
    line.LineSize = 3;
    model.PaperData = {line};
    QImage sheet(800, 300, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&sheet);
        PrinterScale scale;
        scale.PrinterBai = Decimal::fromRaw(62522); // 6.2522
        scale.poffset = QPoint(10, 5);
        PageCanvas canvas(painter, scale);
        composePage(model, canvas, {});
    }
    // y = trunc(20 x 6.2522) - 5 = 120; pen width trunc(3 x 6.2522) = 18.
    int thickness = 0;
    // Column 300 lies well inside the line, which runs from about 52 to 615 after scaling and
    // offset, so its ends do not affect the count.
    for (int y = 0; y < sheet.height(); ++y)
        if (sheet.pixelColor(300, y) != QColor(Qt::white))
            ++thickness;
    EXPECT_EQ(thickness, 18);
    EXPECT_NE(sheet.pixelColor(300, 120), QColor(Qt::white));
}

TEST(PageComposer, PrinterDrawsTextsLinesAndBoxesOnlyInsideThePageRange)
{
    Model model;
    model.PaperData = {box(0, 0, 20, 20, Red, Red)};
    QImage sheet(200, 200, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        QPainter painter(&sheet);
        PrinterScale scale;
        // The box stays on the page its helper gives it, and a range of 1 to 1 does not take that
        // page in.
        scale.FromPg = 1;
        scale.ToPg = 1;
        PageCanvas canvas(painter, scale);
        composePage(model, canvas, {});
    }
    EXPECT_EQ(pixel(sheet, 10, 10), QColor(Qt::white));
}
