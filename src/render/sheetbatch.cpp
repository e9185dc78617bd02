/*
 * Outputs the document filled from chosen roster rows, one document to a sheet or several laid out
 * in cells, to a printer or a PDF. Row choices become a list of row numbers, which renderSheets or
 * renderImposed walks while composePage draws the model for the current row. Both runs drive a
 * SheetTarget in a fixed order: begin() gives the painter and the first sheet, nextSheet() comes
 * between sheets, and finish() or abandon() ends the job. Page size and scale are worked out
 * apart, so the same composition serves either target. During a run the process-wide picture cache
 * works under a reduced budget.
 */
#include "render/sheetbatch.h"

#include "common/helpers.h"
#include "common/messages.h"
#include "model/outputfile.h"
#include "model/picturecache.h"
#include "platform/printer.h"
#include "render/pagecomposer.h"
#include "render/pagegeometry.h"

#include <QDate>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <climits>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace render {

// Column 0 holds the row numbers and is not looked at, so a row with a number and nothing else is
// empty. A row outside the table counts as empty too.
bool rowIsEmpty(const Roster& table, int row)
{
    if (row < 0 || row >= table.rowCount())
        return true;
    for (int c = 1; c < table.colCount(); ++c) {
        if (!table.text(row, c).isEmpty())
            return false;
        // A picture cell whose picture is missing does not make the row count as filled.
        if (table.kind(row, c) == 1 && table.picture(row, c))
            return false;
    }
    return true;
}

// Gives row numbers in ascending order, or an error with no rows. Row 0 holds the column names, so
// a table of 11 rows has data rows 1 to 10 and last is 10.
RowSelection selectRows(const Roster& table, const RowChoice& choice)
{
    RowSelection s;
    const int last = table.rowCount() - 1;
    int from = 1;
    int to = last;
    switch (choice.which) {
    case RowChoice::Which::All:
        break;
    case RowChoice::Which::Shown:
        // Rows below 1 mean that no row is shown. The upper test covers a row number left over
        // from a longer roster.
        if (choice.shownRow < 1 || choice.shownRow > last) {
            s.error = messages::NoShownRow;
            return s;
        }
        from = to = choice.shownRow;
        break;
    case RowChoice::Which::Range:
        if (choice.from < 1) {
            s.error = messages::RangeStartBelowOne;
            return s;
        }
        if (choice.from > choice.to) {
            s.error = messages::RangeReversed;
            return s;
        }
        // Tested after the order of the two ends, so a reversed range is reported as reversed even
        // when it also lies outside the roster. The message shows 0 rather than -1 for a table
        // without even a name row.
        if (choice.from > last) {
            s.error =
                messages::RangeOutsideRoster.arg(choice.from).arg(choice.to).arg(std::max(0, last));
            return s;
        }
        from = choice.from;
        // An end past the roster is cut back without an error, which is what lets an open range
        // work: 8 to INT_MAX with 10 data rows gives 8, 9, 10.
        to = std::min(choice.to, last);
        break;
    }
    // The filter for empty rows applies to every kind of choice, so a single shown row that is
    // empty also ends in ChosenRowsEmpty.
    for (int r = from; r <= to; ++r)
        if (!choice.skipEmpty || !rowIsEmpty(table, r))
            s.rows.push_back(r);
    if (s.rows.empty())
        s.error = last < 1 ? messages::RosterWithoutRows : messages::ChosenRowsEmpty;
    return s;
}

// Reads "5" as 5 to 5, "3 - 7" as 3 to 7 and "5-" as 5 to INT_MAX. The roster's length is not
// known here; selectRows cuts the end to it.
RowRangeText parseRowRange(const QString& text)
{
    RowRangeText r;
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d+)\\s*(-\\s*(\\d*))?\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    bool fromOk = false;
    // The pattern admits digits of any length, so toInt can still fail on a number too large for
    // an int; that is reported as unreadable text.
    const int from = m.hasMatch() ? m.captured(1).toInt(&fromOk) : 0;
    if (!m.hasMatch() || !fromOk) {
        r.error = messages::RangeUnreadable.arg(text);
        return r;
    }
    int to = from;
    // Group 2 is the dash with what follows it, group 3 the digits alone. Testing group 2 first
    // tells "5" (one row) from "5-" (no upper end).
    if (m.hasCaptured(2)) {
        if (m.captured(3).isEmpty()) {
            to = INT_MAX;
        } else {
            bool toOk = false;
            to = m.captured(3).toInt(&toOk);
            if (!toOk) {
                r.error = messages::RangeUnreadable.arg(text);
                return r;
            }
        }
    }
    if (from < 1) {
        r.error = messages::RangeStartBelowOne;
        return r;
    }
    if (from > to) {
        r.error = messages::RangeReversed;
        return r;
    }
    r.from = from;
    r.to = to;
    return r;
}

// Each side goes from whole millimetres to pixels and is then truncated: at 96 dpi 210 mm gives
// 793.8 and so 793, and 297 mm gives 1122.66 and so 1122. Sides are kept within 0..MaxPageExtent;
// a side of 0 is refused later by the run.
QSize documentPageSize(const Model& model, int screenDpi)
{
    // Through the same texts the designer sizes its page panel with, so that the filled sheet
    // and the page on screen have the very same page pixels.
    const Decimal ppp = PPP(screenDpi);
    const RPaperSettingTexts& set = model.document.paperSetting();
    const int w =
        pageExtentFromText(pagePixels(Decimal::fromInt(FVal(set.MemoWmm)), ppp).toString());
    const int h =
        pageExtentFromText(pagePixels(Decimal::fromInt(FVal(set.MemoHmm)), ppp).toString());
    return QSize(w, h);
}

// Reads the same two texts as documentPageSize, but without the pixel limit.
QSizeF documentPaperMm(const Model& model)
{
    return QSizeF(FVal(model.document.paperSetting().MemoWmm),
                  FVal(model.document.paperSetting().MemoHmm));
}

namespace {

// Device pixels per page pixel so that the page's height fills the sheet's height, as the
// one-sheet print scales it.
Decimal heightScale(int deviceHeight, int pageHeight)
{
    // A page without height gets scale 1 instead of a division by zero. Otherwise the factor has
    // four decimals: 7016 device pixels for 1122 page pixels give 6.2531.
    if (pageHeight <= 0)
        return Decimal::fromInt(1);
    return Decimal::fromInt(deviceHeight) / Decimal::fromInt(pageHeight);
}

} // namespace

// ---------------------------------------------------------------- printer

PrinterSheets::PrinterSheets(platform::Printer& printer, QString jobTitle)
    : m_printer(printer), m_title(std::move(jobTitle))
{
}

QPainter* PrinterSheets::begin()
{
    QPainter* painter = m_printer.beginJob(m_title);
    if (!painter)
        m_error = messages::PrintNotStarted;
    // Records whether a job is running, so finish() and abandon() end one only if it was started.
    m_open = painter != nullptr;
    return painter;
}

bool PrinterSheets::nextSheet()
{
    return m_printer.newSheet();
}

bool PrinterSheets::finish()
{
    if (!m_open)
        return false;
    // Cleared before endJob(), so an abandon() after a failed finish does not end the job a second
    // time.
    m_open = false;
    if (!m_printer.endJob()) {
        m_error = messages::PrintFailed;
        return false;
    }
    return true;
}

void PrinterSheets::abandon()
{
    // The printer interface cannot take back what was sent: the job ends with the sheets so far.
    if (m_open)
        m_printer.endJob();
    m_open = false;
}

PrinterScale PrinterSheets::scaleFor(int pageHeight) const
{
    PrinterScale s;
    // The scale comes from the whole physical sheet, not its printable part; the printable area's
    // offset travels separately in poffset.
    s.PrinterBai = heightScale(m_printer.physicalPageSize().height(), pageHeight);
    s.poffset = m_printer.printableOffset();
    return s;
}

QSize PrinterSheets::sheetPixels() const
{
    return m_printer.physicalPageSize();
}

// ---------------------------------------------------------------- PDF

void keepFreedMemoryForReuse()
{
#if defined(__GLIBC__)
    // The static initializer runs once per process, however many PDFs are made. The settings it
    // makes apply to the allocator of the whole process, not just to this run.
    static const bool once = [] {
        constexpr int Keep = 64 * 1024 * 1024;
        mallopt(M_MMAP_THRESHOLD, Keep);
        mallopt(M_TRIM_THRESHOLD, Keep);
        return true;
    }();
    (void)once;
#endif
}

namespace {

QString cannotWrite(const QString& path, const QString& reason)
{
    return messages::CannotWriteFile.arg(path, reason);
}

} // namespace

// What one PDF in progress needs. The writer holds a plain pointer to the file and the painter one
// to the writer, so the declaration order matters: members are destroyed in reverse, painter first
// and file last.
struct PdfSheets::Open
{
    explicit Open(const QString& path) : file(path) {}
    // Between the writer and the disk: QPdfWriter does not look at what its writes return, so
    // the file keeps the first failure and refuses to be put in place.
    OutputFile file;
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
};

PdfSheets::PdfSheets(QString path, QSizeF paperMm, QString title)
    : m_path(std::move(path)), m_paperMm(paperMm), m_title(std::move(title))
{
}

// A target destroyed in mid-run discards its unfinished file; after finish() nothing is open and
// this does nothing.
PdfSheets::~PdfSheets()
{
    abandon();
}

// Builds everything in a local Open and hands it to m_open only when the painter has started, so
// after a failure the other methods see no open PDF. The returned painter belongs to this object
// and is valid until finish() or abandon().
QPainter* PdfSheets::begin()
{
    m_error.clear();
    if (m_paperMm.width() <= 0 || m_paperMm.height() <= 0) {
        m_error = messages::DocumentPaperInvalid;
        return nullptr;
    }
    keepFreedMemoryForReuse();
    auto open = std::make_unique<Open>(m_path);
    if (!open->file.openForWriting()) {
        m_error = cannotWrite(m_path, open->file.reason());
        return nullptr;
    }
    open->writer = std::make_unique<QPdfWriter>(&open->file);
    open->writer->setResolution(Resolution);
    open->writer->setTitle(m_title);
    open->writer->setCreator(SoftWareName);
    const QPageLayout layout(QPageSize(m_paperMm, QPageSize::Millimeter), QPageLayout::Portrait,
                             QMarginsF(0, 0, 0, 0));
    // Resolution and page layout are set before the painter begins, because beginning it starts
    // the first page with the settings then in force.
    open->writer->setPageLayout(layout);
    if (!open->painter.begin(open->writer.get())) {
        m_error =
            cannotWrite(m_path, open->file.failed() ? open->file.reason() : messages::PdfNotMade);
        open->file.cancel();
        return nullptr;
    }
    m_open = std::move(open);
    return &m_open->painter;
}

bool PdfSheets::nextSheet()
{
    return m_open && m_open->writer->newPage();
}

bool PdfSheets::finish()
{
    if (!m_open)
        return false;
    // Taken out of m_open first, so a second finish() or a later abandon() finds nothing to end.
    // The painter must end before commit(), since ending it writes the rest of the PDF into the
    // file.
    const std::unique_ptr<Open> open = std::move(m_open);
    open->painter.end();
    if (!open->file.commit()) {
        m_error = cannotWrite(m_path, open->file.reason());
        return false;
    }
    return true;
}

void PdfSheets::abandon()
{
    if (!m_open)
        return;
    const std::unique_ptr<Open> open = std::move(m_open);
    // Ending the painter writes the PDF's tail, into a temporary file that is then removed.
    open->painter.end();
    open->file.cancel();
}

QSize PdfSheets::sheetPixels() const
{
    // Once open, the writer's own size counts; before that the size is computed from the
    // millimetres and truncated.
    if (m_open)
        return {m_open->writer->width(), m_open->writer->height()};
    return {int(m_paperMm.width() / 25.4 * Resolution),
            int(m_paperMm.height() / 25.4 * Resolution)};
}

// Sets no offset: the page layout has zero margins, so the drawing area is the whole sheet.
PrinterScale PdfSheets::scaleFor(int pageHeight) const
{
    PrinterScale s;
    const int deviceHeight =
        m_open ? m_open->writer->height() : int(m_paperMm.height() / 25.4 * Resolution);
    s.PrinterBai = heightScale(deviceHeight, pageHeight);
    return s;
}

// ---------------------------------------------------------------- the run

namespace {

// A run meets each row's own pictures once, so keeping them decoded only grows memory with the
// rows. For the run the cache is held smaller: pictures drawn on every sheet (the document's,
// those shared by many rows) are used again at once and stay; the rest make room. The budget the
// windows chose is given back at the end.
class RunCacheBudget
{
public:
    static constexpr qint64 Bytes = qint64(32) * 1024 * 1024;

    RunCacheBudget() : m_saved(PictureCache::instance().budget())
    {
        // Takes the smaller of the two, so a budget already below 32 MiB is not raised for the
        // run.
        PictureCache::instance().setBudget(std::min(m_saved, Bytes));
    }
    ~RunCacheBudget() { PictureCache::instance().setBudget(m_saved); }
    RunCacheBudget(const RunCacheBudget&) = delete;
    RunCacheBudget& operator=(const RunCacheBudget&) = delete;

private:
    const qint64 m_saved;
};

} // namespace

// One document per sheet. The checks come before begin(), so a refused run starts no job and opens
// no file. firstIndex shifts the numbering that computed fields see: with firstIndex 5, the third
// entry of rows has index 7.
SheetRunResult renderSheets(const Model& model, const std::vector<int>& rows, QSize pagePixels,
                            SheetTarget& target, const SheetProgress& progress, int firstIndex)
{
    SheetRunResult result;
    if (rows.empty()) {
        result.status = SheetRunResult::Status::Failed;
        result.error = messages::NoRowToOutput;
        return result;
    }
    if (pagePixels.width() <= 0 || pagePixels.height() <= 0) {
        result.status = SheetRunResult::Status::Failed;
        result.error = messages::DocumentPaperInvalid;
        return result;
    }
    // Lives until the function returns, so each early return below gives the old budget back as
    // well.
    const RunCacheBudget budget;
    QPainter* painter = target.begin();
    if (!painter) {
        result.status = SheetRunResult::Status::Failed;
        result.error = target.errorString();
        return result;
    }
    const PrinterScale scale = target.scaleFor(pagePixels.height());
    const int total = int(rows.size());
    CompositionState state;
    state.editMode = false;
    state.pageWidth = pagePixels.width();
    state.pageHeight = pagePixels.height();
    // Taken once, so that a run across midnight dates every sheet alike.
    RunPlace place;
    place.today = QDate::currentDate();
    state.place = &place;
    for (int i = 0; i < total; ++i) {
        // begin() has already supplied the first sheet, so a new one is asked for from the second
        // row on.
        if (i > 0 && !target.nextSheet()) {
            target.abandon();
            result.status = SheetRunResult::Status::Failed;
            result.error = target.errorString().isEmpty() ? messages::SheetNotOutput.arg(i + 1)
                                                          : target.errorString();
            return result;
        }
        state.currentRow = rows[size_t(i)];
        place.rowIndex = firstIndex + i;
        place.document = firstIndex + i;
        place.sheet = firstIndex + i;
        // Saved and restored around each document, so that painter settings left by one sheet do
        // not reach the next.
        painter->save();
        PageCanvas canvas(*painter, scale);
        composePage(model, canvas, state);
        painter->restore();
        result.sheets = i + 1;
        // Asked after the last sheet too, before finish(), so a cancel at that point still
        // abandons the output.
        if (progress && !progress(i + 1, total)) {
            target.abandon();
            result.status = SheetRunResult::Status::Cancelled;
            return result;
        }
    }
    if (!target.finish()) {
        result.status = SheetRunResult::Status::Failed;
        result.error = target.errorString();
    }
    return result;
}

// Several documents per sheet, each in a cell of the layout. Documents are numbered through the
// whole run even when just some sheets are output, so a field computed from its place does not
// change with the sheets chosen.
SheetRunResult renderImposed(const Model& model, const std::vector<int>& rows, QSize pagePixels,
                             QSizeF documentMm, const sheet::Layout& layout,
                             const sheet::Imposition& run, SheetTarget& target,
                             const SheetProgress& progress, int firstSheet, int lastSheet)
{
    SheetRunResult result;
    // Works on the run's own result, so a failure in mid-run keeps the count of sheets already
    // completed.
    const auto fail = [&result](const QString& error) {
        result.status = SheetRunResult::Status::Failed;
        result.error = error;
        return result;
    };
    if (rows.empty())
        return fail(messages::NoRowToOutput);
    if (pagePixels.width() <= 0 || pagePixels.height() <= 0 || documentMm.width() <= 0 ||
        documentMm.height() <= 0)
        return fail(messages::DocumentPaperInvalid);
    if (const std::optional<QString> problem = sheet::problemOf(layout))
        return fail(*problem);
    const RunCacheBudget budget;
    QPainter* painter = target.begin();
    if (!painter)
        return fail(target.errorString());

    // Device pixels per tenth of a millimetre, from the sheet the target really has.
    const QSize device = target.sheetPixels();
    // The layout measures in tenths of a millimetre, 254 to the inch: 2480 pixels over a width of
    // 2100 give 299.96 pixels per inch. Each axis has its own figure, as a device may differ
    // between them.
    const double dpiX = device.width() * 254.0 / layout.paperWidth;
    const double dpiY = device.height() * 254.0 / layout.paperHeight;
    const QPoint unreachable = target.scaleFor(pagePixels.height()).poffset;
    const QPoint correction(run.offsetX, run.offsetY);
    // The document's own size on the device, for the scale and for centring it in its cell.
    const QSize drawn(int(std::lround(documentMm.width() / 25.4 * dpiX)),
                      int(std::lround(documentMm.height() / 25.4 * dpiY)));
    PrinterScale scale;
    // Scaled to the document's own height, not the sheet's as in renderSheets: 148 mm at 300 dpi
    // is 1748 pixels, and over 559 page pixels that gives 3.1270.
    scale.PrinterBai = heightScale(drawn.height(), pagePixels.height());

    const int documents = sheet::documentCount(run, int(rows.size()));
    // Sheet numbers count from 0 and both ends are included. With 5 sheets, a request for 1 to 99
    // becomes 1 to 4, a total of 4.
    const int last = std::min(sheet::sheetCount(layout, run, documents) - 1, lastSheet);
    const int first = std::clamp(firstSheet, 0, last);
    const int total = last - first + 1;
    CompositionState state;
    state.editMode = false;
    state.pageWidth = pagePixels.width();
    state.pageHeight = pagePixels.height();
    RunPlace place;
    place.today = QDate::currentDate();
    state.place = &place;
    const auto drawCutMarks = [&] {
        if (!run.cutMarks)
            return;
        painter->save();
        QPen pen(Qt::black);
        pen.setWidthF(std::max(1.0, dpiX / 254.0)); // a tenth of a millimetre
        painter->setPen(pen);
        for (const QLine& mark : sheet::cutMarks(layout)) {
            // The mark passes through toDevice as a rectangle, so it gets the same correction and
            // offset as the cells. A vertical mark is then drawn along the rectangle's left side,
            // another along its top.
            const QRect r = sheet::toDevice(QRect(mark.p1(), mark.p2()).normalized(), dpiX, dpiY,
                                            correction, unreachable);
            painter->drawLine(r.topLeft(), mark.dx() == 0 ? r.bottomLeft() : r.topRight());
        }
        painter->restore();
    };
    // The loop draws marks just when it moves to a new sheet, so the first sheet gets its marks
    // here. They go down before the documents, which may cover them.
    drawCutMarks();
    int sheetNo = first;
    for (int n = 0; n < documents; ++n) {
        const sheet::Slot slot = sheet::slotOf(layout, run, n);
        if (slot.sheet < first)
            continue;
        // Stopping here relies on slotOf giving sheet numbers that do not decrease as n grows.
        if (slot.sheet > last)
            break;
        // A sheet is known to be complete when a document for another one turns up; progress is
        // reported for it before the new sheet is started.
        if (slot.sheet != sheetNo) {
            result.sheets = sheetNo - first + 1;
            if (progress && !progress(result.sheets, total)) {
                target.abandon();
                result.status = SheetRunResult::Status::Cancelled;
                return result;
            }
            if (!target.nextSheet()) {
                target.abandon();
                return fail(target.errorString().isEmpty()
                                ? messages::SheetNotOutput.arg(slot.sheet + 1)
                                : target.errorString());
            }
            sheetNo = slot.sheet;
            drawCutMarks();
        }
        const QRect cell = sheet::toDevice(sheet::cellRect(layout, slot.cell, run.order), dpiX,
                                           dpiY, correction, unreachable);
        // Centres the document in its cell. One larger than the cell gets a negative shift, 1100
        // in 1000 starting 50 pixels before the cell, so it loses the same amount on both sides to
        // the clip below.
        const QPoint origin = cell.topLeft() + QPoint((cell.width() - drawn.width()) / 2,
                                                      (cell.height() - drawn.height()) / 2);
        // The offset is the negated origin, because poffset counts from the page's start back to
        // the device's.
        scale.poffset = -origin;
        place.rowIndex = sheet::rowOfDocument(run, n);
        place.document = n;
        place.sheet = slot.sheet;
        // The row is looked up through rowOfDocument, since the document number n need not equal
        // the position in rows.
        state.currentRow = rows[size_t(place.rowIndex)];
        painter->save();
        // Keeps an oversized document out of the neighbouring cells; the restore below lifts the
        // clip before the next cell or its cut marks are drawn.
        painter->setClipRect(cell);
        PageCanvas canvas(*painter, scale);
        composePage(model, canvas, state);
        painter->restore();
    }
    // No later document announces the end of the last sheet, so it is counted and reported here,
    // while a cancel can still abandon the output.
    result.sheets = total;
    if (progress && !progress(total, total)) {
        target.abandon();
        result.status = SheetRunResult::Status::Cancelled;
        return result;
    }
    if (!target.finish())
        return fail(target.errorString());
    return result;
}

} // namespace render
