/*
 * Checks barcodes from data to printed pixels. barcode::encode() turns settings and data into a
 * symbol, or into a problem in words, and barcode::layout() turns the symbol into bars in a box.
 * The tests compare these results with values worked by hand, or paint them and let ZXing read the
 * picture back. Later tests store the settings in page elements and go through a Model, to list
 * bad roster rows or to draw with composePage(). Each test builds its own data, so their order
 * does not matter.
 */
#include "pagefixtures.h"
#include "render/barcode.h"
#include "render/pagecomposer.h"

#include <QPainter>
#include <ZXing/ReadBarcode.h>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

using barcode::Symbology;

namespace {

// The level reaches encode() for linear codes too, where the tests leave it at whatever is
// convenient. Level 3 is the one that the "too long" message below calls H.
barcode::Settings settingsFor(Symbology symbology, int qrLevel = 1)
{
    barcode::Settings s;
    s.symbology = symbology;
    s.qrLevel = qrLevel;
    return s;
}

// What an independent reader makes of the image: the text of the one symbol of that format,
// empty when it finds none. Codabar keeps its start and stop characters, so that the test sees
// which were printed.
std::string decode(const QImage& image, ZXing::BarcodeFormat format)
{
    // One byte per pixel is what the Lum format below expects.
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // The view borrows the pixels, so the grey image must outlive the read. The line length is
    // passed because QImage pads its rows to a multiple of four bytes: a picture 301 pixels wide
    // has rows of 304 bytes, and without it the rows would be read skewed.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryHarder(true);
    hints.setReturnCodabarStartEnd(true);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    return result.isValid() ? result.text() : std::string();
}

// The symbol laid out at `module` pixels per module (plus a few pixels the layout must centre
// away) and painted black on white.
QImage drawn(const barcode::Symbol& symbol, int module)
{
    // The quiet zone is counted on both sides, since a reader needs the blank margin to find the
    // symbol. A linear code has no height of its own in modules, so it gets 40.
    const int across = symbol.columns + 2 * symbol.quietZone;
    const int down = symbol.matrix ? symbol.rows + 2 * symbol.quietZone : 40;
    // The 3 spare pixels do not change the module size: for 100 modules at 3 pixels the box is 303
    // wide, and 303 / 100 still gives 3 whole pixels.
    const QRectF box(0, 0, across * module + 3, down * module + 3);
    // Text height 0 leaves the full height to the bars, and snapping puts their edges on whole
    // pixels, so the picture is pure black and white.
    const barcode::Geometry g = barcode::layout(symbol, box, 0, true);
    QImage image(box.size().toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (const QRectF& bar : g.bars)
        painter.fillRect(bar, Qt::black);
    return image;
}

} // namespace

TEST(Barcode, EverySymbologyDecodesBackToItsData)
{
    struct Case
    {
        Symbology symbology;
        int qrLevel;
        const char* data;
        const char* decoded;
        ZXing::BarcodeFormat format;
    };
    // Input and expected reading differ where encode() adds something. EAN data without a check
    // digit gains one (4912345 reads as 49123456), while data that already has it stays as it is.
    // Codabar without start and stop characters is wrapped in A and A; data that brings its own,
    // such as B and D, keeps them.
    const Case cases[] = {
        {Symbology::QrCode, 1, "会員番号 00123 山田太郎", "会員番号 00123 山田太郎",
         ZXing::BarcodeFormat::QRCode},
        {Symbology::QrCode, 3, "https://example.jp/members?id=00123&name=yamada",
         "https://example.jp/members?id=00123&name=yamada", ZXing::BarcodeFormat::QRCode},
        {Symbology::QrCode, 0, "ABC123", "ABC123", ZXing::BarcodeFormat::QRCode},
        {Symbology::DataMatrix, 0, "会員番号 00123 山田太郎", "会員番号 00123 山田太郎",
         ZXing::BarcodeFormat::DataMatrix},
        {Symbology::DataMatrix, 0, "https://example.jp/m/00123", "https://example.jp/m/00123",
         ZXing::BarcodeFormat::DataMatrix},
        {Symbology::Code128, 0, "Member-00123 Yamada Taro", "Member-00123 Yamada Taro",
         ZXing::BarcodeFormat::Code128},
        {Symbology::Ean13, 0, "490123456789", "4901234567894", ZXing::BarcodeFormat::EAN13},
        {Symbology::Ean13, 0, "9780306406157", "9780306406157", ZXing::BarcodeFormat::EAN13},
        {Symbology::Ean8, 0, "4912345", "49123456", ZXing::BarcodeFormat::EAN8},
        {Symbology::Ean8, 0, "96385074", "96385074", ZXing::BarcodeFormat::EAN8},
        {Symbology::Codabar, 0, "0123456789", "A0123456789A", ZXing::BarcodeFormat::Codabar},
        {Symbology::Codabar, 0, "B12-34$5D", "B12-34$5D", ZXing::BarcodeFormat::Codabar},
        {Symbology::Code39, 0, "TAVELIN-0123 $/+%.", "TAVELIN-0123 $/+%.",
         ZXing::BarcodeFormat::Code39},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.data);
        const barcode::Symbol symbol =
            barcode::encode(settingsFor(c.symbology, c.qrLevel), QString::fromUtf8(c.data));
        // An assertion, not an expectation: a symbol with a problem has nothing to draw, so the
        // test stops here and prints the problem.
        ASSERT_TRUE(symbol.ok()) << symbol.problem.toStdString();
        // drawn() chooses the picture's height by this flag, so it has to agree with the
        // symbology.
        EXPECT_EQ(symbol.matrix, barcode::isMatrix(c.symbology));
        EXPECT_EQ(decode(drawn(symbol, 3), c.format), c.decoded);
    }
}

TEST(Barcode, LinearCodesPrintTheirDigitsWithTheCheckDigit)
{
    // Here the text meant for people is checked, not the bars. Code 39 shows its asterisks,
    // although the reader in the test above returns the data without them, and a QR code has no
    // text at all. Being a map, this holds one entry per symbology; a second one with the same key
    // would be dropped silently.
    const std::map<Symbology, std::pair<const char*, const char*>> cases = {
        {Symbology::Ean13, {"490123456789", "4901234567894"}},
        {Symbology::Ean8, {"4912345", "49123456"}},
        {Symbology::Code39, {"AB-12", "*AB-12*"}},
        {Symbology::Codabar, {"1234", "A1234A"}},
        {Symbology::Code128, {"Ab 12", "Ab 12"}},
        {Symbology::QrCode, {"Ab 12", ""}},
    };
    for (const auto& [symbology, texts] : cases)
        EXPECT_EQ(barcode::encode(settingsFor(symbology), QString::fromUtf8(texts.first)).text,
                  QString::fromUtf8(texts.second));
}

// For 490123456789 the weighted sum is 126, so the digit is 4; for 000000000055 it is 15 + 5 = 20,
// already a multiple of ten, which must give 0 and not 10. The result is -1 for a wrong length,
// for a character that is not a digit and for a number that already carries its check digit.
TEST(Barcode, EanCheckDigitsOfKnownNumbers)
{
    // Worked by hand: weights 3, 1, 3 ... from the rightmost digit, the check digit takes the
    // sum up to a multiple of ten.
    const std::pair<const char*, int> cases[] = {
        {"490123456789", 4}, {"978030640615", 7},  {"000000000055", 0},
        {"4912345", 6},      {"9638507", 4},       {"0000000", 0},
        {"12345", -1},       {"49012345678a", -1}, {"4901234567894", -1}};
    for (const auto& [digits, check] : cases)
        EXPECT_EQ(barcode::eanCheckDigit(QString::fromLatin1(digits)), check) << digits;
}

TEST(Barcode, DataASymbologyCannotTakeIsAProblemInWords)
{
    struct Case
    {
        Symbology symbology;
        int qrLevel;
        QString data;
        QString problem;
    };
    // The messages are compared word for word, including the first character that cannot be used.
    // Full-width digits are refused although Unicode counts them as digits, and lower case is not
    // raised to capitals for Code 39. In Codabar a letter A is refused in the middle of the data,
    // though it may stand at the ends.
    const Case cases[] = {
        {Symbology::Ean13, 1, QStringLiteral("49012345678A"),
         QStringLiteral("JAN/EAN-13 には数字12桁か13桁が必要です")},
        {Symbology::Ean13, 1, QStringLiteral("49012345678"),
         QStringLiteral("JAN/EAN-13 には数字12桁か13桁が必要です")},
        {Symbology::Ean13, 1, QStringLiteral("4901234567890"),
         QStringLiteral("チェックディジットが違います（正しくは 4）")},
        // Seven digits must not become some other EAN length.
        {Symbology::Ean13, 1, QStringLiteral("4912345"),
         QStringLiteral("JAN/EAN-13 には数字12桁か13桁が必要です")},
        {Symbology::Ean8, 1, QStringLiteral("49123457"),
         QStringLiteral("チェックディジットが違います（正しくは 6）")},
        {Symbology::Ean8, 1, QStringLiteral("４９１２３４５"),
         QStringLiteral("JAN/EAN-8 には数字7桁か8桁が必要です")},
        {Symbology::QrCode, 1, QString(), QStringLiteral("データが空です")},
        {Symbology::Code128, 1, QString(), QStringLiteral("データが空です")},
        {Symbology::QrCode, 3, QString(3000, u'x'),
         QStringLiteral("QRコード（誤り訂正 H）には長すぎます")},
        {Symbology::DataMatrix, 1, QString(5000, u'x'),
         QStringLiteral("データマトリックスには長すぎます")},
        {Symbology::Code128, 1, QString(400, u'x'), QStringLiteral("Code 128 には長すぎます")},
        {Symbology::Code39, 1, QStringLiteral("会員12"),
         QStringLiteral("Code 39 に使えない文字があります（「会」）")},
        {Symbology::Code39, 1, QStringLiteral("abc"),
         QStringLiteral("Code 39 に使えない文字があります（「a」）")},
        {Symbology::Code128, 1, QStringLiteral("Caf\u00e9"),
         QStringLiteral("Code 128 に使えない文字があります（「\u00e9」）")},
        {Symbology::Codabar, 1, QStringLiteral("12A34"),
         QStringLiteral("NW-7 (Codabar) に使えない文字があります（「A」）")},
    };
    for (const Case& c : cases) {
        // Cut to 20 characters so that a failure in the case of 5000 letters stays readable.
        SCOPED_TRACE(c.data.left(20).toStdString());
        const barcode::Symbol symbol = barcode::encode(settingsFor(c.symbology, c.qrLevel), c.data);
        EXPECT_EQ(symbol.problem, c.problem);
        // A symbol with a problem must give no bars even in a roomy box, so a caller that lays it
        // out regardless prints no false code.
        EXPECT_TRUE(barcode::layout(symbol, QRectF(0, 0, 400, 400), 0, true).bars.empty());
    }
}

TEST(Barcode, LayoutSnapsCentresAndMergesModules)
{
    // Four columns and a quiet zone of one on either side make six modules. The first two dark
    // modules touch and must come out as one bar, so three dark modules give two bars.
    barcode::Symbol linear;
    linear.columns = 4;
    linear.rows = 1;
    linear.quietZone = 1;
    linear.dark = {1, 1, 0, 1};
    linear.text = QStringLiteral("x");

    // Only the diagonal is dark. Its two modules meet at a corner and must stay separate squares.
    barcode::Symbol matrix;
    matrix.matrix = true;
    matrix.columns = 2;
    matrix.rows = 2;
    matrix.quietZone = 1;
    matrix.dark = {1, 0, 0, 1};

    struct Case
    {
        const char* name;
        const barcode::Symbol& symbol;
        QRectF box;
        double textHeight;
        bool snap;
        std::vector<QRectF> bars;
        QRectF text;
        bool fits;
    };
    // Traced for "snapped": the bars start at 1 left over + 4 quiet = 5, the merged pair is 8
    // wide, and the last bar starts at 5 + 3 x 4 = 17. "fractional" uses all of 27 / 6 = 4.5 per
    // module. For "matrix" the side is 30 / 4 = 7 whole pixels; 22 are left across and 2 down, so
    // the first square is at 11 + 7 = 18 and 1 + 7 = 8. Having no text, it ignores the text height
    // of 10.
    const Case cases[] = {
        // 27 px over 6 modules: 4 px each, the 3 px left over split 1 left, 2 right.
        {"snapped",
         linear,
         {0, 0, 27, 50},
         10,
         true,
         {{5, 0, 8, 40}, {17, 0, 4, 40}},
         {0, 40, 27, 10},
         true},
        {"fractional",
         linear,
         {0, 0, 27, 50},
         10,
         false,
         {{4.5, 0, 9, 40}, {18, 0, 4.5, 40}},
         {0, 40, 27, 10},
         true},
        // Less than a pixel per module: drawn as it comes, but it does not fit.
        {"too narrow",
         linear,
         {0, 0, 3, 50},
         0,
         true,
         {{0.5, 0, 1, 50}, {2, 0, 0.5, 50}},
         {},
         false},
        // Square modules from the shorter side, centred both ways.
        {"matrix", matrix, {0, 0, 50, 30}, 10, true, {{18, 8, 7, 7}, {25, 15, 7, 7}}, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const barcode::Geometry g = barcode::layout(c.symbol, c.box, c.textHeight, c.snap);
        // Comparing the vectors also fixes the number and order of the bars, so unmerged modules
        // would fail even if they covered the same area.
        EXPECT_EQ(g.bars, c.bars);
        EXPECT_EQ(g.text, c.text);
        EXPECT_EQ(g.fits, c.fits);
    }
}

TEST(Barcode, ProblemsListTheBadRowsInOrder)
{
    Model model;
    fillRoster(model, 3, 5);
    const char* values[] = {"490123456789", "abc", "", "4901234567894", "4901234567890"};
    // Data rows start at 1, hence the shift by one into the values. In order they are good without
    // a check digit, not a number, empty, good with a check digit, and wrong in the check digit.
    for (int row = 1; row <= 5; ++row)
        model.roster.setText(row, 1, QString::fromLatin1(values[row - 1]));

    RPaperData ean;
    ean.Syu = ElementKind::Barcode;
    barcode::Settings s = settingsFor(Symbology::Ean13);
    s.fromColumn = true;
    s.column = 1;
    barcode::applySettings(ean, s);
    RPaperData qr;
    qr.Syu = ElementKind::Barcode;
    barcode::Settings fixed = settingsFor(Symbology::QrCode);
    fixed.fixedData = QStringLiteral("会員証");
    barcode::applySettings(qr, fixed);
    // Starts as a copy of the bound EAN element and differs only in its column, which this roster
    // does not have.
    RPaperData missingColumn = ean;
    s.column = 9;
    barcode::applySettings(missingColumn, s);
    // The box takes index 0, so the barcodes are elements 1, 2 and 3. Reported element numbers
    // count from the whole page, not from the barcodes alone.
    model.document.setElements({box(0, 0, 10, 10, Red), ean, qr, missingColumn});

    const std::vector<barcode::RowProblem> problems = barcode::problemsOf(model, {1, 2, 3, 4, 5});
    std::vector<std::pair<int, int>> where;
    for (const barcode::RowProblem& p : problems)
        where.emplace_back(p.row, p.element);
    // Sorted by row, then by element. Element 3 fails on all five rows and element 1 on rows 2, 3
    // and 5, which makes eight. Element 2 has fixed, valid data and does not appear.
    const std::vector<std::pair<int, int>> expected = {{1, 3}, {2, 1}, {2, 3}, {3, 1},
                                                       {3, 3}, {4, 3}, {5, 1}, {5, 3}};
    EXPECT_EQ(where, expected);
    EXPECT_EQ(barcode::problemFor(model, model.document.element(3), 1),
              QStringLiteral("列 9 がありません"));

    // With a limit of 4 the first four problems are written out and the other 8 - 4 = 4 are summed
    // up in one extra line. The offending value is quoted only where there is one: not for an
    // empty cell or a missing column.
    const QStringList lines = barcode::problemLines(model, problems, 4);
    EXPECT_EQ(lines,
              (QStringList{QStringLiteral("1行目: 列 9 がありません"),
                           QStringLiteral("2行目: JAN/EAN-13 には数字12桁か13桁が必要です"
                                          "（値: abc）"),
                           QStringLiteral("2行目: 列 9 がありません"),
                           QStringLiteral("3行目: データが空です"), QStringLiteral("ほか 4 件")}));
}

namespace {

// QRect::right() is left + width - 1, so 1 is added to get the real edge: a box at 20 with width
// 190 gets X2 = 210, which agrees with W. The same holds for the bottom.
RPaperData barcodeElement(const barcode::Settings& s, QRect box)
{
    RPaperData e;
    e.Syu = ElementKind::Barcode;
    e.X1 = box.left();
    e.Y1 = box.top();
    e.X2 = box.right() + 1;
    e.Y2 = box.bottom() + 1;
    e.W = box.width();
    e.H = box.height();
    e.FontName = QStringLiteral("ＭＳ ゴシック");
    e.FontHeight = 12;
    barcode::applySettings(e, s);
    return e;
}

} // namespace

TEST(Barcode, PrintedThroughTheComposerItDecodesWithEveryModuleOneWidth)
{
    barcode::Settings s = settingsFor(Symbology::Code128);
    s.fixedData = QStringLiteral("Tavelin-00123");
    Model model;
    model.document.setElements({barcodeElement(s, QRect(20, 20, 190, 60))});

    render::PrinterScale scale;
    scale.PrinterBai = Decimal::fromRaw(62522); // 6.2522, A4 at 600 dpi from a 96 dpi page
    scale.poffset = QPoint(10, 5);
    QImage sheet(1500, 600, QImage::Format_RGB32);
    sheet.fill(Qt::white);
    {
        // The inner scope ends the painter before the picture is read.
        QPainter painter(&sheet);
        render::PageCanvas canvas(painter, scale);
        render::composePage(model, canvas, {});
    }
    EXPECT_EQ(decode(sheet, ZXing::BarcodeFormat::Code128), "Tavelin-00123");

    // The box is trunc(20 x 6.2522) - 10 = 115 to trunc(210 x 6.2522) - 10 = 1302 device
    // pixels: a whole number of pixels per module, and every bar a multiple of it.
    const barcode::Symbol symbol = barcode::encode(s, s.fixedData);
    // Integer division, as snapping rounds a module down to whole pixels.
    const int module = (1302 - 115) / (symbol.columns + 2 * symbol.quietZone);
    // Also keeps the remainder below from dividing by zero.
    ASSERT_GE(module, 3);
    // 25 x 6.2522 is cut to 156, less 5 gives row 151, while the box starts at row 120.
    const int y = int(25 * 6.2522) - 5; // through the bars, above the digits
    std::vector<int> runs;
    int run = 0;
    for (int x = 0; x < sheet.width(); ++x) {
        // Anything not white counts as bar, so a blurred grey edge would widen a run and break the
        // multiple. A run is stored when white follows it; the box ends at 1302 of 1500 pixels, so
        // the last bar is stored too.
        if (sheet.pixelColor(x, y) != QColor(Qt::white)) {
            ++run;
        } else if (run > 0) {
            runs.push_back(run);
            run = 0;
        }
    }
    // The smallest element of an empty list must not be dereferenced.
    ASSERT_FALSE(runs.empty());
    // Code 128 has bars one module wide, so the narrowest run has to be exactly the module.
    EXPECT_EQ(*std::min_element(runs.begin(), runs.end()), module);
    for (int width : runs)
        EXPECT_EQ(width % module, 0) << width;
    // The digits are printed under the bars.
    EXPECT_NE(darkRunInRow(sheet, int(76 * 6.2522) - 5, 115, 1302), 0);
}

TEST(Barcode, WhatCannotBeEncodedDrawsAPlaceholderNotACode)
{
    // Two different reasons for having no code: this element has data that EAN-13 refuses, and the
    // next one is bound to a column while no row is chosen.
    barcode::Settings bad = settingsFor(Symbology::Ean13);
    bad.fixedData = QStringLiteral("abc");
    barcode::Settings bound = settingsFor(Symbology::QrCode);
    bound.fromColumn = true;
    bound.column = 1;
    Model model;
    fillRoster(model, 3, 2);
    model.document.setElements({barcodeElement(bad, QRect(10, 10, 200, 80)),
                                barcodeElement(bound, QRect(10, 110, 120, 120))});

    QImage page(300, 260, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter painter(&page);
        // No scale is given, so the page coordinates of the boxes serve as pixel positions below.
        render::PageCanvas canvas(painter);
        render::CompositionState editing; // edit mode, no row
        editing.editMode = true;
        editing.pageWidth = 300;
        editing.pageHeight = 260;
        render::composePage(model, canvas, editing);
    }
    // Any format is tried, so a code of the wrong kind would be noticed as well.
    EXPECT_EQ(decode(page, ZXing::BarcodeFormat::Any), "");
    // Filled grey, outlined darker, with no white left inside either box.
    for (const QPoint p : {QPoint(15, 60), QPoint(15, 200)}) {
        // Both points lie 5 pixels inside the left edge at x = 10, so x - 5 hits the outline
        // itself.
        const QColor fill = page.pixelColor(p);
        EXPECT_EQ(fill.red(), fill.blue());
        EXPECT_GT(fill.lightness(), 180);
        EXPECT_LT(fill.lightness(), 255);
        EXPECT_LT(page.pixelColor(p.x() - 5, p.y()).lightness(), fill.lightness());
    }
}
