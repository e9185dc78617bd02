#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

class QWidget;

namespace platform {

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

    // Dots per inch, horizontally and vertically.
    virtual QPoint resolution() const = 0;
    // The whole sheet, not only the printable area.
    virtual QSize physicalPageSize() const = 0;
    // The printable area's top-left corner, measured from the sheet's corner.
    virtual QPoint printableOffset() const = 0;

    // The paper setup dialog on this printer; true when the user confirmed it.
    virtual bool pageSetupDialog(QWidget* parent) = 0;
};

} // namespace platform
