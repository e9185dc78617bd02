#pragma once

#include "model/model.h"
#include "widgets/runprogress.h"

#include <QString>

class QWidget;

namespace platform {
class Dialogs;
class Printer;
} // namespace platform

namespace designer {

// The document filled once per roster row: every chosen row printed in one job, or written to
// one PDF, a sheet per row. The rows are chosen in a small dialog; long runs show their
// progress and can be cancelled.
class FillRows
{
public:
    FillRows(Model& model, platform::Dialogs& dialogs, platform::Printer& printer, QWidget* parent);

    // "すべての行を印刷...": the rows, the print dialog, then one job.
    void printRows(int shownRow);
    // "PDFに出力...": the rows, the file, then the sheets.
    void exportPdf(int shownRow);

    // Runs of at least this many sheets show a progress dialog at once; shorter runs show it
    // only if they take long.
    static constexpr int ProgressAtOnce = widgets::RunProgress::AtOnce;

private:
    std::optional<std::vector<int>> chooseRows(const QString& title, int shownRow);
    std::optional<QString> choosePdfPath();

    Model& m_model;
    platform::Dialogs& m_dialogs;
    platform::Printer& m_printer;
    QWidget* m_parent;
};

} // namespace designer
