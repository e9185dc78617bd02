#pragma once

#include <QPoint>
#include <QSize>
#include <QSizeF>
#include <QString>
#include <optional>

class QPainter;
class QWidget;

namespace platform {

// The page numbers a print dialog accepts and those the user asked for. fromPage and toPage are
// 0 when the user asked for all pages.
struct PrintRange
{
    int minPage = 1;
    int maxPage = 1;
    int fromPage = 0;
    int toPage = 0;
};

// A paper as the printer holds it: a paper code and an orientation code (see Printer).
struct PaperChoice
{
    int paperCode = 9;
    int orientationCode = 1;

    bool operator==(const PaperChoice&) const = default;
};

// What the user did in a paper setup or print dialog with the controls that pick the paper.
struct DialogChoices
{
    bool paper = false;       // picked a paper size
    bool orientation = false; // picked portrait or landscape
    bool printer = false;     // picked another printer, whose papers may differ
};

// The paper a confirmed dialog leaves on the printer. The desktop's dialogs open on a CUPS
// queue's default size and put that size back when confirmed, so an A3 file would print on the
// queue's A4 without the user asking; only what the user picked in the dialog replaces the paper
// it opened with. A printer picked in the dialog brings its own papers, taken as they come.
PaperChoice paperAfterDialog(const PaperChoice& opened, const PaperChoice& confirmed,
                             const DialogChoices& picked);

// The program's one current printer, shared by the document and the roster print. Paper codes
// are the Windows paper numbers (9 is A4) and orientation codes 1 portrait, 2 landscape, because
// saved files carry those numbers unchanged. All sizes are in the printer's device pixels.
class Printer
{
public:
    virtual ~Printer() = default;

    virtual QString printerName() const = 0;
    virtual int paperCode() const = 0;
    virtual int orientationCode() const = 0;
    // Applies a paper code and orientation; a code the platform does not know keeps the current
    // paper, an orientation other than 1 or 2 keeps the current orientation.
    virtual void setPaper(int paperCode, int orientationCode) = 0;
    // A sheet of any size, in millimetres as it is fed (width across): card stock, or a paper
    // without a code. The paper code becomes 256 (a user size).
    virtual void setPaperMm(QSizeF size) = 0;

    // Dots per inch, horizontally and vertically.
    virtual QPoint resolution() const = 0;
    // The whole sheet, not only the printable area.
    virtual QSize physicalPageSize() const = 0;
    // The printable area's top-left corner, measured from the sheet's corner.
    virtual QPoint printableOffset() const = 0;

    // The paper setup dialog on this printer; true when the user confirmed it.
    virtual bool pageSetupDialog(QWidget* parent) = 0;

    // The print dialog (printer, copies, page range) on this printer, offering `offer`; the
    // range the user chose, or nothing when they cancelled. The copies stay on the printer.
    virtual std::optional<PrintRange> printDialog(QWidget* parent, const PrintRange& offer) = 0;

    // A print job: beginJob gives the painter of the first sheet in device pixels, its origin at
    // the printable area's corner, or null when no job can start; newSheet moves the same
    // painter on to a fresh sheet; endJob finishes the job and says whether every sheet went
    // out. The painter belongs to the printer and is valid until endJob.
    virtual QPainter* beginJob(const QString& title) = 0;
    virtual bool newSheet() = 0;
    virtual bool endJob() = 0;
};

} // namespace platform
