#pragma once

#include "model/model.h"
#include "model/tformdata.h"

#include "model/csv.h"

#include <QObject>
#include <QString>
#include <functional>
#include <optional>
#include <variant>

namespace platform {
class Dialogs;
}

namespace roster {

class RosterGrid;

// The roster's CSV menu items: "データを読み込む..." puts the records of a CSV file or a
// workbook's sheet in place of the roster's cells, as one step of the file's history that keeps
// the document, the column settings and, matched by a key column, the pictures; "CSVに書き出す..."
// writes the roster's cells as a CSV file. Both start in the folder the last list came from or
// went to.
class CsvFlows : public QObject
{
public:
    struct Window
    {
        std::function<void()> resetSelection; // the window's SyokiFileData
    };

    CsvFlows(Model& model, TFormData& data, platform::Dialogs& dialogs, RosterGrid& grid,
             Window window, QObject* parent);

    // "データを読み込む...": replaces the roster's cells with those of a CSV file or of a
    // sheet of a spreadsheet (.xlsx, .ods); photo file names may become pictures.
    void ImportCsvClick();
    // "CSVに書き出す...": writes the roster as CSV.
    void ExportCsvClick();

private:
    // Reads a CSV file into records; false (the user told why) when it cannot be read.
    bool readCsvFile(const QString& path, csv::RosterRecords& records,
                     std::variant<csv::ReadInfo, csv::ParseError>& read);
    // The records as the roster they would make: the roster's own title, font and, by name,
    // column settings. Null (the user told why) when there are none or too many.
    std::optional<Roster> rosterOf(const QString& path, csv::RosterRecords&& records);
    // Puts fresh in place of the roster's cells as one step, pointing the document's fields at
    // their columns by name where they can be.
    void takeRoster(const QString& path, const Roster& fresh);

    Model& m_model;
    TFormData& m_data;
    platform::Dialogs& m_dialogs;
    RosterGrid* m_grid;
    Window m_window;
    QString m_csvFolder; // where the last CSV was read or written
};

} // namespace roster
