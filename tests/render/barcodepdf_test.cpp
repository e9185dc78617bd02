// Filled sheets judged as a reception desk would: the written PDF is turned into pictures by
// another program and every code on them is read back by a decoder.
#include "model/barcodeelement.h"
#include "model/sheetlayout.h"
#include "model/tvdformat.h"
#include "pagefixtures.h"
#include "render/pagecomposer.h"
#include "render/sheetbatch.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <ZXing/ReadBarcode.h>

#include <numeric>

using namespace render;

namespace {

// Used both to rasterise and to cut cards out of the pictures; the two must agree or the cuts miss
// their cells.
constexpr int Dpi = 200;

// The pages of a PDF as pictures, first page first.
std::vector<QImage> pdfPages(const QString& pdf, const QTemporaryDir& dir)
{
    QProcess raster;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    raster.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QString::number(Dpi), QStringLiteral("-gray"),
                  QStringLiteral("-png"), pdf, prefix});
    // A program that cannot be started, takes longer than two minutes or reports an error gives an
    // empty list, which the callers notice by the page count.
    if (!raster.waitForFinished(120000) || raster.exitCode() != 0)
        return {};
    std::vector<QImage> pages;
    // Sorting by name gives page order because pdftoppm pads the numbers to equal width: page-02
    // comes before page-10. The PDF lies in the same directory but does not match the pattern.
    QStringList files =
        QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    // qrTexts() passes the bytes on as plain luminance, so the pictures have to be in this format.
    for (const QString& f : files)
        pages.push_back(QImage(dir.filePath(f)).convertToFormat(QImage::Format_Grayscale8));
    return pages;
}

// The texts of the QR codes a decoder finds in (part of) a picture.
QStringList qrTexts(const QImage& image)
{
    ZXing::DecodeHints hints;
    hints.setFormats(ZXing::BarcodeFormat::QRCode);
    hints.setTryHarder(true);
    const ZXing::ImageView view(image.constBits(), image.width(), image.height(),
                                ZXing::ImageFormat::Lum, int(image.bytesPerLine()));
    // All codes found are returned, so a second code in the picture makes the comparison with a
    // single-entry list fail.
    QStringList texts;
    for (const ZXing::Result& r : ZXing::ReadBarcodes(view, hints))
        if (r.isValid())
            texts << QString::fromStdString(r.text());
    return texts;
}

} // namespace

TEST(BarcodePdf, EachPageOfARunScansToItsOwnMembersNumber)
{
    QTemporaryDir dir;
    Model model;
    fillRoster(model, 3, 20);
    // Padded to four digits: row 7 becomes M-0007. Text field and barcode both read this column 2.
    for (int r = 1; r <= 20; ++r)
        model.roster.setText(r, 2, QStringLiteral("M-%1").arg(r, 4, 10, QLatin1Char('0')));
    model.document.setElements(
        {listField(40, 40, 300, 30, 2), columnBarcode(40, 100, 240, 300, 2)});
    fillListFieldSizes(model, {});
    std::vector<int> rows(20);
    // Rows 1 to 20, without row 0.
    std::iota(rows.begin(), rows.end(), 1);
    const QString path = dir.filePath(QStringLiteral("members.pdf"));
    PdfSheets target(path, documentPaperMm(model), QStringLiteral("t"));
    ASSERT_EQ(renderSheets(model, rows, documentPageSize(model, 96), target).status,
              SheetRunResult::Status::Done);

    const std::vector<QImage> pages = pdfPages(path, dir);
    // Asserted before the loop, which indexes twenty pages.
    ASSERT_EQ(pages.size(), 20u) << "pdftoppm (poppler-utils) is needed";
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(qrTexts(pages[size_t(i)]),
                  QStringList{QStringLiteral("M-%1").arg(i + 1, 4, 10, QLatin1Char('0'))})
            << "page " << i + 1;
}

TEST(BarcodePdf, EveryCardOfTheMemberCardSampleScansToItsOwnMembersNumber)
{
    QTemporaryDir dir;
    QFile file(QStringLiteral(TAVELIN_SOURCE_DIR "/samples/会員証.tvd"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TvdResult read = ReadTvd(file.readAll(), 20);
    // Taking the content out of a variant that holds something else would throw.
    ASSERT_TRUE(std::holds_alternative<TvdContent>(read));
    Model model;
    TakeTvdContent(std::get<TvdContent>(std::move(read)), model);
    const sheet::SheetSetup setup = model.document.sheetSetup();
    ASSERT_TRUE(setup.imposed);
    fillListFieldSizes(model, {});
    // The first row of the roster is not printed, so a roster of 11 rows gives the rows 1 to 10.
    std::vector<int> rows(size_t(model.roster.rowCount() - 1));
    std::iota(rows.begin(), rows.end(), 1);
    const QString path = dir.filePath(QStringLiteral("cards.pdf"));
    // The layout is in tenths of a millimetre and the PDF target takes millimetres: 2100 becomes
    // 210.
    const QSizeF paper = QSizeF(setup.layout.paperWidth, setup.layout.paperHeight) / 10.0;
    PdfSheets target(path, paper, QStringLiteral("t"));
    ASSERT_EQ(renderImposed(model, rows, documentPageSize(model, 96), documentPaperMm(model),
                            setup.layout, setup.run, target)
                  .status,
              SheetRunResult::Status::Done);

    const std::vector<QImage> sheets = pdfPages(path, dir);
    // Counts documents, not rows, since a run may print several copies of a row.
    const int documents = sheet::documentCount(setup.run, int(rows.size()));
    ASSERT_EQ(int(sheets.size()), sheet::sheetCount(setup.layout, setup.run, documents));
    // Each card's own cell is read alone, so a code printed on the wrong card would show.
    for (int n = 0; n < documents; ++n) {
        // The document number leads both ways: through the slot to a sheet and a cell to cut out,
        // and through rowOfDocument() to the row whose number must be there.
        const sheet::Slot slot = sheet::slotOf(setup.layout, setup.run, n);
        const QRect cell = sheet::cellRect(setup.layout, slot.cell, setup.run.order);
        // At 200 dots per inch a cell 910 tenths wide becomes 910 x 200 / 254 = 716 pixels, the
        // fraction cut off.
        const double scale = Dpi / 254.0; // tenths of a millimetre to pixels
        const QRect inPixels(int(cell.x() * scale), int(cell.y() * scale),
                             int(cell.width() * scale), int(cell.height() * scale));
        const QImage card = sheets[size_t(slot.sheet)].copy(inPixels);
        // rowOfDocument() gives a position in the list of rows, not a roster row: position 0
        // stands for row 1.
        const int row = rows[size_t(sheet::rowOfDocument(setup.run, n))];
        EXPECT_EQ(qrTexts(card), QStringList{model.roster.text(row, 3).toString()})
            << "card " << n + 1;
    }
}
