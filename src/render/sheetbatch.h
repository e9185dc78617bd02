#pragma once

#include "model/model.h"
#include "model/sheetlayout.h"
#include "render/pagecanvas.h"

#include <QSize>
#include <QString>
#include <climits>
#include <functional>
#include <memory>
#include <vector>

class QPainter;

namespace platform {
class Printer;
}

// Filling the document once per roster row: which rows, onto which target, sheet after sheet.
// Sheets are streamed: each one is composed, handed to the target and forgotten, so a roster of
// a hundred thousand rows needs the memory of one sheet (and the bounded picture cache).
namespace render {

// Which rows the user asked for. Rows are roster rows, 1 the first data row.
struct RowChoice
{
    enum class Which { All, Shown, Range };
    Which which = Which::All;
    int shownRow = 1; // Which::Shown
    int from = 1;     // Which::Range, both ends included
    int to = 1;
    bool skipEmpty = true;
};

struct RowSelection
{
    std::vector<int> rows; // in roster order
    QString error;         // why there is nothing to render; empty when rows were found
    bool ok() const { return error.isEmpty(); }
};

// A row whose data cells (columns 1..) all hold empty text and no picture. A new roster has
// many such rows; they would only give blank sheets.
bool rowIsEmpty(const Roster& table, int row);

// The rows a choice stands for. A range end past the last row is brought back to it; a range
// that starts past the last row, runs backwards or starts below 1 is refused with a reason, as
// is a choice that leaves no row at all.
RowSelection selectRows(const Roster& table, const RowChoice& choice);

// A range typed as "A-B", "A" (that row alone) or "A-" (from A to the last row), 1-based.
struct RowRangeText
{
    int from = 1;
    int to = 1;
    QString error; // empty when the text was understood
};
RowRangeText parseRowRange(const QString& text);

// The document's page in page pixels, from its paper in millimetres, as the designer sizes it.
QSize documentPageSize(const Model& model, int screenDpi);

// Where sheets go: one painter for the whole run, moved on to a fresh sheet between rows.
class SheetTarget
{
public:
    virtual ~SheetTarget() = default;
    // The painter of the first sheet, or null (with errorString) when nothing can start.
    virtual QPainter* begin() = 0;
    virtual bool nextSheet() = 0;
    // Finishes the run; false (with errorString) when not every sheet went out.
    virtual bool finish() = 0;
    // Gives the run up. A file target leaves no file and an earlier file of that name intact.
    virtual void abandon() = 0;
    // How page pixels map onto this target's sheets for a page of pageHeight page pixels.
    virtual PrinterScale scaleFor(int pageHeight) const = 0;
    // The whole sheet in device pixels, the part the device cannot reach included.
    virtual QSize sheetPixels() const = 0;
    virtual QString errorString() const { return {}; }
};

// The application's printer, one job for the whole run.
class PrinterSheets : public SheetTarget
{
public:
    PrinterSheets(platform::Printer& printer, QString jobTitle);
    QPainter* begin() override;
    bool nextSheet() override;
    bool finish() override;
    void abandon() override;
    PrinterScale scaleFor(int pageHeight) const override;
    QSize sheetPixels() const override;
    QString errorString() const override { return m_error; }

private:
    platform::Printer& m_printer;
    QString m_title;
    QString m_error;
    bool m_open = false;
};

// A PDF file whose pages are the document's paper without margins. It is written to a
// temporary file beside the target and renamed over it only when the whole run succeeded and
// every byte reached the disk; a device or pipe (/dev/stdout) is written in place.
class PdfSheets : public SheetTarget
{
public:
    static constexpr int Resolution = 600;

    // Paper in millimetres, already turned for the orientation.
    PdfSheets(QString path, QSizeF paperMm, QString title);
    ~PdfSheets() override;
    QPainter* begin() override;
    bool nextSheet() override;
    bool finish() override;
    void abandon() override;
    PrinterScale scaleFor(int pageHeight) const override;
    QSize sheetPixels() const override;
    QString errorString() const override { return m_error; }

private:
    struct Open;
    QString m_path;
    QSizeF m_paperMm;
    QString m_title;
    QString m_error;
    std::unique_ptr<Open> m_open;
};

// Qt's PDF writer takes two 10 MB buffers for every page it compresses. The C library would
// give them back to the kernel after each page and fault them in again on the next, which costs
// more than drawing the sheet; from the first call on, the process keeps freed memory for reuse
// instead (up to 64 MB). PdfSheets calls it; anything else writing many PDF pages may too.
void keepFreedMemoryForReuse();

// The document's paper in millimetres, from its paper-setting texts.
QSizeF documentPaperMm(const Model& model);

// Called after each sheet with the sheets done and the total; false stops the run.
using SheetProgress = std::function<bool(int done, int total)>;

struct SheetRunResult
{
    enum class Status { Done, Cancelled, Failed };
    Status status = Status::Done;
    int sheets = 0; // sheets handed to the target
    QString error;  // for Failed, one line for the user
};

// Composes the document in data display mode once per row onto the target's sheets. The list
// fields must have their sizes already (fillListFieldSizes), as when the designer shows them.
// A cancelled or failed run abandons the target. A run that continues a longer one (a page
// range, a file per row) gives its first row's place in it, so that serial and page numbers
// count on.
SheetRunResult renderSheets(const Model& model, const std::vector<int>& rows, QSize pagePixels,
                            SheetTarget& target, const SheetProgress& progress = {},
                            int firstIndex = 0);

// Many documents on each sheet, in the cells of a layout: the rows (each as many times as the
// run's copies) fill the cells in the run's order from its start cell, sheet after sheet. Each
// document is drawn at its own size (documentMm), centred in its cell and clipped to it, so a
// document a little larger than the stock's cell never prints on its neighbour. Progress
// counts sheets. The target must be on the layout's paper. Only the sheets firstSheet ..
// lastSheet (counted from 0) go out, for a page range asked for in a print dialog.
SheetRunResult renderImposed(const Model& model, const std::vector<int>& rows, QSize pagePixels,
                             QSizeF documentMm, const sheet::Layout& layout,
                             const sheet::Imposition& run, SheetTarget& target,
                             const SheetProgress& progress = {}, int firstSheet = 0,
                             int lastSheet = INT_MAX);

} // namespace render
