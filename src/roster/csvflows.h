#pragma once

#include "model/model.h"
#include "model/tformdata.h"

#include "model/csv.h"

#include <QObject>
#include <QString>
#include <functional>
#include <variant>

namespace platform {
class Dialogs;
}

namespace roster {

class RosterGrid;

// The roster's CSV menu items: "データを読み込む..." puts a CSV file's records in place of the
// roster's cells, like a file opened but not yet saved; "CSVに書き出す..." writes the roster's
// cells as a CSV file. Both start in the folder the last CSV came from or went to.
class CsvFlows : public QObject
{
public:
    struct Window
    {
        std::function<void()> resetSelection; // the window's SyokiFileData
    };

    CsvFlows(Model& model, TFormData& data, platform::Dialogs& dialogs, RosterGrid& grid,
             Window window, QObject* parent);

    // "データを読み込む...": replaces the roster's cells with those of a CSV file or of the
    // first sheet of a spreadsheet (.xlsx, .ods), after the save question.
    void ImportCsvClick();
    // "CSVに書き出す...": writes the roster as CSV.
    void ExportCsvClick();

private:
    // Reads a CSV file into records; false (the user told why) when it cannot be read.
    bool readCsvFile(const QString& path, csv::RosterRecords& records,
                     std::variant<csv::ReadInfo, csv::ParseError>& read);
    // Puts the records read from path in place of the roster, as a file opened but not saved.
    void takeRecords(const QString& path, csv::RosterRecords&& records, const QString& warning);

    Model& m_model;
    TFormData& m_data;
    platform::Dialogs& m_dialogs;
    RosterGrid* m_grid;
    Window m_window;
    QString m_csvFolder; // where the last CSV was read or written
};

} // namespace roster
