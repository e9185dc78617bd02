#pragma once

#include "platform/printer.h"

#include <functional>

namespace platform {

// A printer for tests: A4 portrait at 600 dpi, 4960 x 7015 device pixels, unless a test sets
// other values. Turning the orientation swaps the sheet's sides.
class FakePrinter : public Printer
{
public:
    QString printerName() const override { return name; }
    int paperCode() const override { return paper; }
    int orientationCode() const override { return orientation; }
    void setPaper(int paperCode, int orientationCode) override;
    QPoint resolution() const override { return dpi; }
    QSize physicalPageSize() const override { return sheet; }
    QPoint printableOffset() const override { return offset; }
    bool pageSetupDialog(QWidget* parent) override;

    QString name = QStringLiteral("Fake Printer");
    int paper = 9;
    int orientation = 1;
    QPoint dpi{600, 600};
    QSize sheet{4960, 7015};
    QPoint offset{100, 100};

    // Plays the user's part in the paper setup dialog: may change the paper, returns whether
    // the dialog was confirmed. Without it the dialog is cancelled.
    std::function<bool(FakePrinter&)> onPageSetup;
    int pageSetupCount = 0;
    QWidget* pageSetupParent = nullptr; // the owner the last paper setup dialog was given
};

} // namespace platform
