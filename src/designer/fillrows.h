#pragma once

#include "model/model.h"
#include "model/sheetlayout.h"
#include "widgets/runprogress.h"

#include <QString>

class QWidget;

class TFormData;
namespace platform {
class Dialogs;
class Printer;
} // namespace platform

namespace designer {

// The document filled once per roster row: every chosen row printed in one job, or written to
// one PDF, a sheet per row or many to a sheet of card or label stock; or one PDF per row. The
// rows, and how they fill a sheet, are chosen in a small dialog; long runs show their progress
// and can be cancelled.
class FillRows
{
public:
    FillRows(TFormData& data, platform::Printer& printer, QWidget* parent);

    // "すべての行を印刷...": the rows, the print dialog, then one job.
    void printRows(int shownRow);
    // "PDFに出力...": the rows, the file, then the sheets.
    void exportPdf(int shownRow);
    // "行ごとに別のPDF...": the rows and the names, the folder, then a file per row.
    void exportPdfPerRow(int shownRow);

    // Where the user's own layouts are kept.
    QString ownLayoutsPath() const;

    // Runs of at least this many sheets show a progress dialog at once; shorter runs show it
    // only if they take long.
    static constexpr int ProgressAtOnce = widgets::RunProgress::AtOnce;

private:
    enum class Purpose { Sheets, FilePerRow };
    struct Choice
    {
        std::vector<int> rows;
        sheet::SheetSetup setup;
        QString namePattern;
    };
    std::optional<Choice> chooseRows(const QString& title, int shownRow, Purpose purpose);
    std::optional<QString> choosePdfPath();
    // After a run: the rows whose barcodes could not be encoded, and so went out as
    // placeholders, and the cells their format could not read, and so went out as they stand,
    // listed so that none goes unnoticed.
    void reportUnencodable(const std::vector<int>& rows);

    TFormData& m_data;
    Model& m_model;
    platform::Dialogs& m_dialogs;
    platform::Printer& m_printer;
    QWidget* m_parent;
};

} // namespace designer
