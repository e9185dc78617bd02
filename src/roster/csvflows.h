#pragma once

#include "model/model.h"
#include "model/tformdata.h"

#include <QObject>
#include <QString>
#include <functional>

namespace platform {
class Dialogs;
}

namespace roster {

class RosterGrid;

// The roster's CSV menu items: "CSVを読み込む..." puts a CSV file's records in place of the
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

    // "CSVを読み込む...": replaces the roster's cells with a CSV file's, after the save question.
    void ImportCsvClick();
    // "CSVに書き出す...": writes the roster as CSV.
    void ExportCsvClick();

private:
    Model& m_model;
    TFormData& m_data;
    platform::Dialogs& m_dialogs;
    RosterGrid* m_grid;
    Window m_window;
    QString m_csvFolder; // where the last CSV was read or written
};

} // namespace roster
