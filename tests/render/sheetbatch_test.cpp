/*
 * Takes roster rows to finished sheets and checks the result: rows are chosen, drawn one per sheet
 * by renderSheets or many per sheet by renderImposed, and handed to a target. Targets here are a
 * recorder, a fake printer, a PDF file and a named pipe. Elements and paper are set on the model
 * before a target is built, since a PDF target takes its paper size at construction. A run answers
 * with a status, a sheet count and an error text, and a progress callback can stop it. The failure
 * tests also look at what is left on disk.
 */
#include "model/outputfile.h"
#include "outputtargets.h"
#include "pagefixtures.h"
#include "platform/fakeprinter.h"
#include "recordingsheets.h"
#include "render/pagecomposer.h"
#include "render/sheetbatch.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <numeric>

using namespace render;

namespace {

// Rows 1..5 of three columns; rows 2 and 4 hold nothing in their data cells (only their
// numbers), row 5 only a picture.
Model fiveRows()
{
    Model model;
    fillRoster(model, 3, 5);
    // Clearing starts at column 1, so column 0 keeps the row number. Skipping empty rows therefore
    // has to ignore that column, or rows 2 and 4 would count as filled.
    for (int row : {2, 4, 5})
        for (int c = 1; c < 3; ++c)
            model.roster.setText(row, c, {});
    QImage photo(8, 8, QImage::Format_RGB32);
    photo.fill(Qt::red);
    // Set after the loop has cleared row 5's texts, so the picture is the one thing besides the
    // number that makes this row non-empty.
    model.roster.setPicture(5, 2, Picture::fromImage(photo));
    return model;
}

std::vector<int> rowsOf(const RowSelection& s)
{
    return s.rows;
}

// A PDF's page count, from its page tree.
int pdfPageCount(const QByteArray& pdf)
{
    // The lookahead rejects a following letter, so the tree node "/Type /Pages" is not counted,
    // while "/Type /Page" and "/Type/Page" are. The count depends on page objects standing
    // uncompressed in the file.
    static const QRegularExpression pageObject(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    // Latin-1 maps every byte to one character, so binary streams in the PDF cannot upset the
    // decoding.
    return int(QString::fromLatin1(pdf).count(pageObject));
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads as empty, so comparing with expected contents fails for a
    // missing file just as for a wrong one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TEST(SheetRows, SelectsRowsAndSkipsEmptyOnes)
{
    const Model model = fiveRows();
    using W = RowChoice::Which;
    struct Case
    {
        // The choice's values are, in order: which kind, the shown row, the range's first and last
        // row, and whether empty rows are skipped. Values that the kind does not use are filled
        // with 1.
        RowChoice choice;
        std::vector<int> rows;
    };
    // The same range 2 to 4 appears with and without skipping: rows 2 and 4 are empty, so skipping
    // leaves {3} and keeping them gives {2, 3, 4}.
    const Case cases[] = {
        {{W::All, 1, 1, 1, true}, {1, 3, 5}}, // a picture alone makes a row worth a sheet
        {{W::All, 1, 1, 1, false}, {1, 2, 3, 4, 5}},
        {{W::Shown, 3, 1, 1, true}, {3}},
        {{W::Range, 1, 2, 4, true}, {3}},
        {{W::Range, 1, 2, 4, false}, {2, 3, 4}},
        {{W::Range, 1, 4, 99, true}, {5}}, // the end is brought back to the last row
    };
    for (const Case& c : cases) {
        const RowSelection s = selectRows(model.roster, c.choice);
        EXPECT_TRUE(s.ok()) << s.error.toStdString();
        EXPECT_EQ(rowsOf(s), c.rows);
    }
}

TEST(SheetRows, RefusesChoicesThatGiveNoSheetWithAReason)
{
    const Model model = fiveRows();
    using W = RowChoice::Which;
    // The two ends of a range are treated differently: an end past the last row is clamped, as 4
    // to 99 showed above, but a start past it, as in 6 to 9, is refused because no row remains.
    const RowChoice refused[] = {
        {W::Range, 1, 6, 9, true},  // starts past the last row
        {W::Range, 1, 4, 2, true},  // runs backwards
        {W::Range, 1, 0, 2, true},  // starts below 1
        {W::Range, 1, 2, 2, true},  // only an empty row
        {W::Shown, 0, 1, 1, true},  // no row shown
        {W::Shown, 6, 1, 1, false}, // past the end
        {W::Shown, 4, 1, 1, true},  // the shown row is empty
    };
    for (const RowChoice& c : refused) {
        const RowSelection s = selectRows(model.roster, c);
        EXPECT_FALSE(s.ok()) << "from " << c.from << " to " << c.to;
        // A refusal must also leave the row list empty, so a caller that looks at the rows alone
        // prints nothing.
        EXPECT_TRUE(s.rows.empty());
    }
    // The shown row is printed even when empty once the user asks for empty rows.
    EXPECT_EQ(rowsOf(selectRows(model.roster, {W::Shown, 4, 1, 1, false})), std::vector<int>{4});
}

TEST(SheetRows, ParsesRangeTexts)
{
    struct Case
    {
        const char* text;
        int from, to;
    };
    // An open end such as "4-" becomes INT_MAX because the parser is not given the roster's
    // length; selectRows later brings the end back to the last row. A single number gives a range
    // of one row, and blanks around the numbers are accepted.
    const Case good[] = {{"3-7", 3, 7}, {"5", 5, 5}, {" 2 - 3 ", 2, 3}, {"4-", 4, INT_MAX}};
    for (const Case& c : good) {
        const RowRangeText r = parseRowRange(QString::fromUtf8(c.text));
        EXPECT_TRUE(r.error.isEmpty()) << c.text << ": " << r.error.toStdString();
        EXPECT_EQ(r.from, c.from) << c.text;
        EXPECT_EQ(r.to, c.to) << c.text;
    }
    // Besides malformed texts, this covers a start below 1, a backwards range and a number too
    // large for an int, which must be reported and not wrap into a plausible row.
    for (const char* bad : {"", "a-b", "0-3", "7-3", "-3", "1-2-3", "1,3", "99999999999-1"})
        EXPECT_FALSE(parseRowRange(QString::fromUtf8(bad)).error.isEmpty()) << bad;
}

TEST(SheetRun, EachSheetShowsItsRowsValuesInRowOrder)
{
    Model model = fiveRows();
    RPaperData fixed;
    fixed.Syu = ElementKind::Text;
    fixed.X1 = 10;
    fixed.Y1 = 10;
    fixed.Text = QStringLiteral("会員証");
    fixed.FontHeight = 20;
    // The recorder lists texts in the order they are drawn, so the expected lists below follow
    // this element order: fixed text, then column 1, then column 2.
    model.document.setElements(
        {fixed, listField(10, 50, 200, 30, 1), listField(10, 90, 200, 30, 2)});
    fillListFieldSizes(model, {});

    RecordingSheets target;
    // Row 3 is given before row 1 to show that the run keeps the caller's order and does not sort.
    // The page of 793 by 1122 is A4 in whole pixels at 96 per inch: 210 / 25.4 * 96 = 793.7 and
    // 297 / 25.4 * 96 = 1122.5.
    const SheetRunResult r = renderSheets(model, {3, 1}, {793, 1122}, target);
    EXPECT_EQ(r.status, SheetRunResult::Status::Done);
    EXPECT_EQ(r.sheets, 2);
    // An assertion that ends the test, since the checks below index both sheets.
    ASSERT_EQ(target.sheets.size(), 2u);
    EXPECT_TRUE(target.finished);
    EXPECT_EQ(target.sheets[0].texts, QStringList({"会員証", "3-1", "3-2"}));
    EXPECT_EQ(target.sheets[1].texts, QStringList({"会員証", "1-1", "1-2"}));
}

TEST(SheetRun, CancellingStopsAndAbandonsTheTarget)
{
    Model model = fiveRows();
    model.document.setElements({listField(10, 50, 200, 30, 1)});
    RecordingSheets target;
    std::vector<int> seen;
    const SheetRunResult r =
        renderSheets(model, {1, 3, 5}, {793, 1122}, target, [&](int done, int total) {
            seen.push_back(done);
            EXPECT_EQ(total, 3);
            // Reporting comes after a sheet is done: the callback answers true at 1 and false at
            // 2, so the third row is not reported and seen ends as {1, 2}.
            return done < 2;
        });
    EXPECT_EQ(r.status, SheetRunResult::Status::Cancelled);
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
    // A cancelled run has to close its target by abandoning it and not by finishing it; a file
    // target depends on this to keep a partial result from taking the final name.
    EXPECT_TRUE(target.abandoned);
    EXPECT_FALSE(target.finished);
}

TEST(SheetRun, PrintsOneJobWithTheDesignersScale)
{
    Model model = fiveRows();
    model.document.setElements({listField(10, 50, 200, 30, 1)});
    platform::FakePrinter printer;
    PrinterSheets target(printer, SoftWareName);
    // The page's height fills the sheet's height, as the one-sheet print scales it.
    EXPECT_EQ(target.scaleFor(1122).PrinterBai.toString(), "6.2522");
    // The scale keeps four decimals: 1122 page pixels times 6.2522 is about 7015 device dots. The
    // offset is a separate value in the same scale object.
    EXPECT_EQ(target.scaleFor(1122).poffset, QPoint(100, 100));

    const SheetRunResult r = renderSheets(model, {1, 3, 5}, {793, 1122}, target);
    EXPECT_EQ(r.status, SheetRunResult::Status::Done);
    // Three rows must share one job with three sheets; a job per row would let other print work
    // come between them.
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].title, SoftWareName);
    EXPECT_EQ(printer.jobs[0].sheets.size(), 3u);
    EXPECT_TRUE(printer.jobs[0].ended);

    // The refusal is switched on after the first job has been checked, and a new target is used so
    // that no state from the finished run carries over. The run must then report failure with a
    // text to show the user.
    printer.refuseJobs = true;
    PrinterSheets refused(printer, SoftWareName);
    const SheetRunResult f = renderSheets(model, {1}, {793, 1122}, refused);
    EXPECT_EQ(f.status, SheetRunResult::Status::Failed);
    EXPECT_FALSE(f.error.isEmpty());
}

TEST(SheetPdf, WritesOnePageOfTheDocumentsPaperPerRowAndAPictureOnce)
{
    QTemporaryDir dir;
    Model model = fiveRows();
    // RGB32 has no alpha channel, so the PDF needs no separate mask image, which would raise the
    // image count checked below.
    QImage logo(40, 30, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    model.document.setPictures({Picture::fromImage(logo)});
    // The list field shows column 1, so the roster picture in column 2 of row 5 is not drawn and
    // the logo is the sole image in the PDF.
    model.document.setElements(
        {listField(10, 50, 200, 30, 1), pictureElement(10, 100, 80, 60, 40, 30)});
    // The paper must be set before documentPaperMm and documentPageSize read it. A width of 297 mm
    // is 841.89 points, which is why the media box check accepts both 841 and 842.
    setPaperText(model, &RPaperSettingTexts::MemoWmm, QStringLiteral("297")); // A4 turned
    setPaperText(model, &RPaperSettingTexts::MemoHmm, QStringLiteral("210"));
    const QString path = dir.filePath(QStringLiteral("out.pdf"));

    PdfSheets target(path, documentPaperMm(model), QStringLiteral("t"));
    const SheetRunResult r = renderSheets(model, {1, 3, 5}, documentPageSize(model, 96), target);
    ASSERT_EQ(r.status, SheetRunResult::Status::Done) << r.error.toStdString();
    const QByteArray pdf = readAll(path);
    EXPECT_EQ(pdfPageCount(pdf), 3);
    // A4 landscape in points, no margins.
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 841") || pdf.contains("/MediaBox [0 0 842"))
        << pdf.left(2000).constData();
    // The document's picture is the same image on every sheet: embedded once.
    EXPECT_EQ(pdf.count("/Subtype /Image"), 1);
    // Only the PDF is left in the folder: no temporary file beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.pdf"});
}

TEST(SheetPdf, ACancelledOrFailedRunLeavesNoFileAndKeepsAnEarlierOne)
{
    QTemporaryDir dir;
    Model model = fiveRows();
    model.document.setElements({listField(10, 50, 200, 30, 1)});
    const QString fresh = dir.filePath(QStringLiteral("new.pdf"));
    const QString earlier = dir.filePath(QStringLiteral("old.pdf"));
    {
        QFile f(earlier);
        // The enclosing block closes the file, so its contents are on disk before a run targets
        // the same path.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    // The same cancelled run goes to a path with no file and to one that holds a file. The target
    // is destroyed at the end of each pass, so the checks after the loop also cover what its
    // destructor leaves behind.
    for (const QString& path : {fresh, earlier}) {
        PdfSheets target(path, documentPaperMm(model), QString());
        const SheetRunResult r = renderSheets(model, {1, 3, 5}, {793, 1122}, target,
                                              [](int done, int) { return done < 2; });
        EXPECT_EQ(r.status, SheetRunResult::Status::Cancelled);
    }
    EXPECT_FALSE(QFile::exists(fresh));
    EXPECT_EQ(readAll(earlier), "earlier");
    // Listing the whole folder also catches a leftover temporary file under some other name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"old.pdf"});

    // A folder that does not exist cannot take the file: a clear error, nothing written.
    PdfSheets nowhere(dir.filePath(QStringLiteral("missing/out.pdf")), documentPaperMm(model),
                      QString());
    const SheetRunResult f = renderSheets(model, {1}, {793, 1122}, nowhere);
    EXPECT_EQ(f.status, SheetRunResult::Status::Failed);
    EXPECT_TRUE(f.error.contains(QStringLiteral("missing/out.pdf"))) << f.error.toStdString();
}

TEST(SheetPdf, AFullDiskFailsTheRunAndKeepsTheEarlierFile)
{
    QTemporaryDir dir;
    Model model = fiveRows();
    model.document.setElements({listField(10, 50, 200, 30, 1)});
    const QString path = dir.filePath(QStringLiteral("out.pdf"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    // Room for the start of the file only, and for most of it: the writer meets the full disk
    // in a page and in its closing tables.
    PdfSheets whole(dir.filePath(QStringLiteral("whole.pdf")), documentPaperMm(model), QString());
    // A complete run first, to learn the size of the finished PDF; the second limit is placed 200
    // bytes short of it.
    ASSERT_EQ(renderSheets(model, {1, 3, 5}, {793, 1122}, whole).status,
              SheetRunResult::Status::Done);
    const qint64 size = QFileInfo(dir.filePath(QStringLiteral("whole.pdf"))).size();
    // Removed so that the folder listing in the loop can expect out.pdf alone.
    QFile::remove(dir.filePath(QStringLiteral("whole.pdf")));
    for (const qint64 room : {qint64(100), size - 200}) {
        SCOPED_TRACE(room);
        // Declared outside the block so the result outlives it. At the block's end the size limit
        // is destroyed before the target, being declared after it, so the target's own cleanup
        // runs without the limit.
        SheetRunResult r;
        {
            PdfSheets target(path, documentPaperMm(model), QString());
            FileSizeLimit full{rlim_t(room)};
            // If the limit were not in force the run would simply succeed, and the checks below
            // would blame the writer for it.
            ASSERT_TRUE(full.active());
            r = renderSheets(model, {1, 3, 5}, {793, 1122}, target);
        }
        EXPECT_EQ(r.status, SheetRunResult::Status::Failed);
        // A write beyond the process's file size limit fails with EFBIG, so this is the reason the
        // message must carry. The error has to survive from the failed write up to the run's
        // result, together with the path.
        EXPECT_EQ(r.error, QStringLiteral("ファイル \"%1\" に書き込めません（%2）。")
                               .arg(path, writeFailureReason(EFBIG)));
        EXPECT_EQ(readAll(path), "earlier");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.pdf"});
    }
}

TEST(SheetPdf, APipeIsWrittenIntoAndStaysAPipe)
{
    QTemporaryDir dir;
    Model model = fiveRows();
    model.document.setElements({listField(10, 50, 200, 30, 1)});
    const QString fifo = dir.filePath(QStringLiteral("out.pdf"));
    // The reader comes before the target because opening a pipe for writing normally blocks until
    // something has it open for reading.
    PipeReader reader(fifo);
    ASSERT_TRUE(reader.made());
    PdfSheets target(fifo, documentPaperMm(model), QString());
    const SheetRunResult r = renderSheets(model, {1, 3, 5}, {793, 1122}, target);
    EXPECT_EQ(r.status, SheetRunResult::Status::Done) << r.error.toStdString();
    const QByteArray pdf = reader.received();
    // A target that renamed a finished file over this path would leave a regular file here, and
    // whoever reads the pipe would get nothing.
    EXPECT_TRUE(PipeReader::isPipe(fifo));
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    EXPECT_EQ(pdfPageCount(pdf), 3);
}

TEST(SheetImposition, EachRowLandsInsideItsOwnCell)
{
    // Member cards of 91 × 55 mm, ten to an A4 sheet, from the third cell of a used sheet, two
    // copies of each row.
    Model model;
    fillRoster(model, 2, 12);
    setPaperText(model, &RPaperSettingTexts::MemoWmm, QStringLiteral("91"));
    setPaperText(model, &RPaperSettingTexts::MemoHmm, QStringLiteral("55"));
    model.document.setElements({listField(10, 10, 150, 30, 1)});
    fillListFieldSizes(model, {});
    // The result is dereferenced at once, so the name must match a known layout exactly.
    const sheet::Layout layout = *sheet::findLayout(QStringLiteral("A4 10面 91×55mm"));
    for (const sheet::Order order : {sheet::Order::AcrossThenDown, sheet::Order::DownThenAcross}) {
        SCOPED_TRACE(order == sheet::Order::AcrossThenDown ? "across" : "down");
        sheet::Imposition run;
        run.order = order;
        // Cells are counted from 1, so a start of 3 leaves two cells unused on the first sheet.
        // Five rows in two copies make ten cards: 10 - 2 = 8 go on the first sheet and 2 on the
        // next.
        run.start = 3;
        run.copies = 2;
        run.cutMarks = true;
        RecordingSheets target;
        const std::vector<int> rows = {1, 2, 3, 4, 5};
        std::vector<int> progress;
        const SheetRunResult r =
            renderImposed(model, rows, documentPageSize(model, 96), documentPaperMm(model), layout,
                          run, target, [&](int done, int) {
                              progress.push_back(done);
                              return true;
                          });
        ASSERT_EQ(r.status, SheetRunResult::Status::Done) << r.error.toStdString();
        // Ten cards from the third cell: eight on the first sheet, two on the second.
        ASSERT_EQ(target.sheets.size(), 2u);
        EXPECT_EQ(r.sheets, 2);
        // Progress counts sheets, not cards or rows: ten cards on two sheets give two reports.
        EXPECT_EQ(progress, (std::vector<int>{1, 2}));
        // Counts cards from 0 across the whole run and is not reset per sheet, because slotOf
        // expects the card's number in the run.
        int n = 0;
        for (size_t s = 0; s < target.sheets.size(); ++s) {
            const RecordingSheets::Sheet& sheet = target.sheets[s];
            ASSERT_EQ(sheet.texts.size(), s == 0 ? 8 : 2);
            // Every sheet carries the layout's cut marks.
            EXPECT_EQ(sheet.lines, int(sheet::cutMarks(layout).size()));
            for (qsizetype i = 0; i < sheet.texts.size(); ++i, ++n) {
                // Copies of a row lie next to each other, so cards 0 and 1 show row 1 and cards 8
                // and 9 show row 5, which is all of the second sheet.
                const int row = rows[size_t(n / 2)];
                EXPECT_EQ(sheet.texts[i], QStringLiteral("%1-1").arg(row));
                const sheet::Slot slot = sheet::slotOf(layout, run, n);
                // Cells are in tenths of a millimetre. The two factors are dots per inch: 4960
                // dots over 2100 tenths, times 254 tenths per inch, is about 599.9, and likewise
                // down the sheet.
                const QRect cell = sheet::toDevice(sheet::cellRect(layout, slot.cell, order),
                                                   4960 * 254.0 / 2100, 7015 * 254.0 / 2970);
                // This tests the point where the text is placed, not the full extent of its
                // glyphs.
                EXPECT_TRUE(cell.contains(sheet.textAt[size_t(i)].toPoint()))
                    << "card " << n << " at " << sheet.textAt[size_t(i)].x() << ","
                    << sheet.textAt[size_t(i)].y();
            }
        }
    }
}

TEST(SheetImposition, APdfOfCardsHasTheStocksPaperAndOneSheetPerTenCards)
{
    QTemporaryDir dir;
    Model model;
    fillRoster(model, 2, 23);
    setPaperText(model, &RPaperSettingTexts::MemoWmm, QStringLiteral("91"));
    setPaperText(model, &RPaperSettingTexts::MemoHmm, QStringLiteral("55"));
    model.document.setElements({listField(10, 10, 150, 30, 1)});
    fillListFieldSizes(model, {});
    const sheet::Layout layout = *sheet::findLayout(QStringLiteral("A4 10面 91×55mm"));
    const QString path = dir.filePath(QStringLiteral("cards.pdf"));
    // The PDF gets the paper of the stock, A4, and not the card's 91 by 55 mm; 210 mm is 595.28
    // points, hence the media box below.
    PdfSheets target(path, QSizeF(210, 297), QStringLiteral("t"));
    std::vector<int> rows(23);
    std::iota(rows.begin(), rows.end(), 1);
    // The default imposition starts at the first cell with one copy of each row, so 23 rows fill
    // sheets of 10, 10 and 3 cards.
    const SheetRunResult r = renderImposed(model, rows, documentPageSize(model, 96),
                                           documentPaperMm(model), layout, {}, target);
    ASSERT_EQ(r.status, SheetRunResult::Status::Done) << r.error.toStdString();
    const QByteArray pdf = readAll(path);
    EXPECT_EQ(pdfPageCount(pdf), 3);
    EXPECT_TRUE(pdf.contains("/MediaBox [0 0 595")) << pdf.left(2000).constData();

    // A layout that does not fit its paper is refused before anything is written.
    sheet::Layout broken = layout;
    // Read as tenths of a millimetre, the unit of the cell rectangles, this is a 90 mm margin;
    // with two columns of 91 mm it needs 272 mm on paper 210 mm wide.
    broken.left = 900;
    PdfSheets none(dir.filePath(QStringLiteral("none.pdf")), QSizeF(210, 297), QStringLiteral("t"));
    const SheetRunResult f = renderImposed(model, rows, documentPageSize(model, 96),
                                           documentPaperMm(model), broken, {}, none);
    EXPECT_EQ(f.status, SheetRunResult::Status::Failed);
    EXPECT_FALSE(f.error.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("none.pdf"))));
}

TEST(SheetImposition, TheWrittenPdfHasEachRowsTextInsideItsCell)
{
    // Read back from the PDF itself, with positions, as another program reads it.
    QTemporaryDir dir;
    Model model;
    fillRoster(model, 2, 12);
    setPaperText(model, &RPaperSettingTexts::MemoWmm, QStringLiteral("91"));
    setPaperText(model, &RPaperSettingTexts::MemoHmm, QStringLiteral("55"));
    model.document.setElements({listField(20, 20, 150, 30, 1)});
    fillListFieldSizes(model, {});
    const sheet::Layout layout = *sheet::findLayout(QStringLiteral("A4 10面 91×55mm"));
    sheet::Imposition run;
    run.order = sheet::Order::DownThenAcross;
    const QString path = dir.filePath(QStringLiteral("cards.pdf"));
    PdfSheets target(path, QSizeF(210, 297), QStringLiteral("t"));
    std::vector<int> rows(12);
    std::iota(rows.begin(), rows.end(), 1);
    ASSERT_EQ(renderImposed(model, rows, documentPageSize(model, 96), documentPaperMm(model),
                            layout, run, target)
                  .status,
              SheetRunResult::Status::Done);

    QProcess text;
    // The -bbox option gives every word with its bounds in points, measured from the page's top
    // left corner, and the final dash sends the result to standard output.
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // This is also false when the program cannot be started, so a machine without it fails here
    // with a clear message.
    ASSERT_TRUE(text.waitForFinished(30000)) << "pdftotext (poppler-utils) is needed";
    const QString html = QString::fromUtf8(text.readAllStandardOutput());
    // The lazy match stops at the first closing tag, so pages are taken one by one, and the dot
    // has to match line breaks because a page's words span many lines.
    static const QRegularExpression page(QStringLiteral("<page [^>]*>(.*?)</page>"),
                                         QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" "
                       "yMax=\"([0-9.]+)\">([^<]*)</word>"));
    int sheetNo = 0;
    int found = 0;
    for (auto p = page.globalMatch(html); p.hasNext(); ++sheetNo) {
        const QString body = p.next().captured(1);
        for (auto w = word.globalMatch(body); w.hasNext();) {
            const QRegularExpressionMatch m = w.next();
            // A card's text such as "7-1" gives row 7. Text that does not begin with a number
            // converts to 0 and is stopped by the next check.
            const int row = m.captured(5).section(QLatin1Char('-'), 0, 0).toInt();
            ASSERT_GE(row, 1) << m.captured(5).toStdString();
            // With one copy per row and rows starting at 1, card number and row differ by one: row
            // 12 is card 11 and belongs on the second sheet, whose number is 1.
            const sheet::Slot slot = sheet::slotOf(layout, run, row - 1);
            EXPECT_EQ(slot.sheet, sheetNo) << "row " << row;
            // The cell in points.
            const QRect tenths = sheet::cellRect(layout, slot.cell, run.order);
            // Tenths of a millimetre become points by 72 / 254, so a card 910 tenths wide is about
            // 258 points. Both rectangles start at the top left, so y needs no flipping.
            const QRectF cell(tenths.x() * 72 / 254.0, tenths.y() * 72 / 254.0,
                              tenths.width() * 72 / 254.0, tenths.height() * 72 / 254.0);
            const QPointF centre((m.captured(1).toDouble() + m.captured(3).toDouble()) / 2,
                                 (m.captured(2).toDouble() + m.captured(4).toDouble()) / 2);
            EXPECT_TRUE(cell.contains(centre))
                << "row " << row << " at " << centre.x() << "," << centre.y();
            ++found;
        }
    }
    EXPECT_EQ(sheetNo, 2);
    // Without this count, a PDF whose text could not be read back would pass, since the loop over
    // words would have nothing to check.
    EXPECT_EQ(found, 12);
}
