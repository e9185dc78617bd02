/*
 * Draws one large JPEG both as a picture element and in a list field, then reads from the picture
 * cache how many bytes the decoded copies take. That total shows whether each was decoded at the
 * size it covers on the screen or on paper, rather than at its full 1600 x 1200.
 */
#include "model/picturecache.h"
#include "pagefixtures.h"
#include "platform/imagecodec.h"
#include "render/pagecomposer.h"

#include <QPainter>
#include <gtest/gtest.h>

using namespace render;

namespace {

// Draws the page on the screen (scale 1) or on a sheet at the printer factor 6.2522.
QImage draw(Model& model, bool printer, int currentRow = 1)
{
    QImage sheet(printer ? QSize(1300, 900) : QSize(200, 150), QImage::Format_RGB32);
    sheet.fill(Qt::white);
    QPainter painter(&sheet);
    PrinterScale scale;
    scale.PrinterBai = Decimal::fromRaw(62522);
    PageCanvas canvas = printer ? PageCanvas(painter, scale) : PageCanvas(painter);
    CompositionState state;
    state.currentRow = currentRow;
    state.pageWidth = sheet.width();
    state.pageHeight = sheet.height();
    composePage(model, canvas, state);
    return sheet;
}

} // namespace

TEST(PictureDrawing, PicturesAreDecodedAtTheSizeTheyTakeOnScreenOrPaper)
{
    QImage photo(1600, 1200, QImage::Format_RGB32);
    photo.fill(qRgb(0, 0, 200));
    const QByteArray jpeg = platform::encodeJpeg(photo);
    Model model;
    fillRoster(model, 2, 1);
    model.roster.setPicture(1, 1, Picture::fromJpeg(jpeg));
    model.document.setPictures({Picture::fromJpeg(jpeg)});
    model.document.setElements(
        {pictureElement(0, 0, 100, 75, 1600, 1200, 0), listField(100, 0, 40, 30, 1)});

    struct Case
    {
        bool printer;
        QSize element; // device pixels of the picture element
        QSize field;   // and of the list field's fitted picture
    };
    // trunc(100 x 6.2522) = 625, trunc(75 x 6.2522) = 468; the field's 40 x 30 likewise.
    const Case cases[] = {{false, {100, 75}, {40, 30}}, {true, {625, 468}, {250, 187}}};
    PictureCache& cache = PictureCache::instance();
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.printer ? "printer" : "screen");
        // The cache is one shared instance, so copies left by earlier drawings would be counted
        // too.
        cache.clear();
        const QImage sheet = draw(model, tc.printer);
        EXPECT_EQ(sheet.pixelColor(tc.element.width() / 2, tc.element.height() / 2).blue(), 200);
        // A decoded pixel takes 4 bytes. On the screen that is 4 x (7500 + 1200) = 34800, while a
        // single copy at full size would take 7680000. The two pictures are separate objects, so
        // each adds its own copy.
        const qint64 drawn = 4 * (qint64(tc.element.width()) * tc.element.height() +
                                  qint64(tc.field.width()) * tc.field.height());
        EXPECT_EQ(cache.bytes(), drawn);
    }
}
