#pragma once

#include "platform/printer.h"

#include <memory>

class QPainter;
class QPrinter;

namespace platform {

// The desktop's printer through QPrinter: the default CUPS printer, else the first installed
// one; with none installed, a PDF printer set to A4 portrait.
class QtPrinter : public Printer
{
public:
    QtPrinter();
    ~QtPrinter() override;

    QString printerName() const override;
    int paperCode() const override;
    int orientationCode() const override;
    void setPaper(int paperCode, int orientationCode) override;
    void setPaperMm(QSizeF size) override;
    QPoint resolution() const override;
    QSize physicalPageSize() const override;
    QPoint printableOffset() const override;
    bool pageSetupDialog(QWidget* parent) override;
    std::optional<PrintRange> printDialog(QWidget* parent, const PrintRange& offer) override;
    QPainter* beginJob(const QString& title) override;
    bool newSheet() override;
    bool endJob() override;

    QPrinter& qprinter() { return *m_printer; }

private:
    // After a confirmed dialog: the paper it opened with, unless the user picked another.
    void keepPaper(const PaperChoice& opened, const DialogChoices& picked);

    std::unique_ptr<QPrinter> m_printer;
    std::unique_ptr<QPainter> m_painter;
};

} // namespace platform
