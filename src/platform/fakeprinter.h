#pragma once

#include "platform/printer.h"

#include <QPainter>
#include <QPicture>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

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
    void setPaperMm(QSizeF size) override;
    QPoint resolution() const override { return dpi; }
    QSize physicalPageSize() const override { return sheet; }
    QPoint printableOffset() const override { return offset; }
    bool pageSetupDialog(QWidget* parent) override;
    std::optional<PrintRange> printDialog(QWidget* parent, const PrintRange& offer) override;
    QPainter* beginJob(const QString& title) override;
    bool newSheet() override;
    bool endJob() override;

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

    // Plays the user's part in the print dialog: may change the paper, returns the chosen range
    // or nothing to cancel. Without it the dialog is cancelled.
    std::function<std::optional<PrintRange>(FakePrinter&, const PrintRange&)> onPrintDialog;
    int printDialogCount = 0;
    PrintRange lastOffer;    // what the last print dialog offered
    bool refuseJobs = false; // beginJob fails, as with a printer that went away

    // Every job given to the printer, each sheet recorded in device pixels.
    struct Job
    {
        QString title;
        std::deque<QPicture> sheets; // a deque keeps the sheet being painted in place
        bool ended = false;
    };
    std::vector<Job> jobs;

private:
    std::unique_ptr<QPainter> m_painter;
};

} // namespace platform
