#include "roster/csvflows.h"

#include "common/helpers.h"
#include "model/csv.h"
#include "model/spreadsheet.h"
#include "platform/dialogs.h"
#include "roster/rostergrid.h"

#include <QFile>
#include <QFileInfo>
#include <optional>
#include <variant>

namespace roster {

namespace {

const QString CsvFilter = QStringLiteral("CSV (*.csv)|*.csv");
// A list kept in a spreadsheet is taken in as it is, without saving it as CSV first.
const QString DataFilter =
    QStringLiteral("名簿のデータ (*.csv;*.xlsx;*.ods)|*.csv;*.xlsx;*.ods|CSV (*.csv)|*.csv|"
                   "Excel ブック (*.xlsx)|*.xlsx|OpenDocument スプレッドシート (*.ods)|*.ods");

// A title may hold characters that no file name can.
QString csvNameFor(const QString& title)
{
    QString name = title.trimmed();
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : name)
        if (forbidden.contains(c) || c.unicode() < 0x20)
            c = QLatin1Char('_');
    return (name.isEmpty() ? QStringLiteral("名簿") : name) + QStringLiteral(".csv");
}

} // namespace

CsvFlows::CsvFlows(Model& model, TFormData& data, platform::Dialogs& dialogs, RosterGrid& grid,
                   Window window, QObject* parent)
    : QObject(parent), m_model(model), m_data(data), m_dialogs(dialogs), m_grid(&grid),
      m_window(std::move(window))
{
}

void CsvFlows::ImportCsvClick()
{
    if (!m_data.AskSaveChanges())
        return;
    platform::FileRequest request;
    request.filter = DataFilter;
    request.folder = m_csvFolder.isEmpty() ? m_model.MyDir : m_csvFolder;
    const std::optional<QString> chosen = m_dialogs.openFile(request);
    if (!chosen || chosen->isEmpty())
        return;
    const QString& path = *chosen;
    m_csvFolder = QFileInfo(path).absolutePath();

    csv::RosterRecords records;
    std::variant<csv::ReadInfo, csv::ParseError> read = csv::ReadInfo{};
    if (spreadsheet::isSpreadsheetPath(path)) {
        // The first sheet, as a user who keeps one list per workbook expects.
        const QString error = spreadsheet::read(path, records);
        if (!error.isEmpty()) {
            m_dialogs.message(error, platform::Buttons::Ok, platform::Icon::Error);
            return;
        }
    } else if (!readCsvFile(path, records, read)) {
        return;
    }
    takeRecords(path, std::move(records), std::get<csv::ReadInfo>(read).warning);
}

bool CsvFlows::readCsvFile(const QString& path, csv::RosterRecords& records,
                           std::variant<csv::ReadInfo, csv::ParseError>& read)
{
    QFile file(path);
    // Read straight into the roster's cells, a block at a time, within the bound of a new
    // roster (every cell costs memory).
    read = csv::ParseError{};
    if (file.open(QIODevice::ReadOnly))
        read = csv::read(
            file, [&records](QStringList&& record, int) { return records.add(std::move(record)); });
    if (file.error() != QFileDevice::NoError) {
        m_dialogs.message(QStringLiteral("ファイル \"%1\" を開くことができません。").arg(path) +
                              QStringLiteral("\r\n") + file.errorString(),
                          platform::Buttons::Ok, platform::Icon::Error);
        return false;
    }
    if (const auto* error = std::get_if<csv::ParseError>(&read)) {
        m_dialogs.message(QStringLiteral("CSVファイルの%1行目を読み込めません。").arg(error->line) +
                              QStringLiteral("\r\n") + error->message,
                          platform::Buttons::Ok, platform::Icon::Error);
        return false;
    }
    return true;
}

void CsvFlows::takeRecords(const QString& path, csv::RosterRecords&& records,
                           const QString& warning)
{
    if (records.tooMany()) {
        m_dialogs.message(csv::tooManyCellsMessage(), platform::Buttons::Ok,
                          platform::Icon::Warning);
        return;
    }
    if (records.empty()) {
        m_dialogs.message(spreadsheet::isSpreadsheetPath(path)
                              ? QStringLiteral("シートに項目がありません。")
                              : QStringLiteral("CSVファイルに項目がありません。"),
                          platform::Buttons::Ok, platform::Icon::Error);
        return;
    }
    // Said before the roster changes, so that the user knows what the cells will show.
    if (!warning.isEmpty())
        m_dialogs.message(warning, platform::Buttons::Ok, platform::Icon::Warning);

    if (m_window.resetSelection)
        m_window.resetSelection();
    // Taken into a copy, which keeps the roster's title, font and column settings, and put in
    // whole: like a file opened, nothing before it can be undone.
    Roster fresh = m_model.roster;
    records.takeInto(fresh, m_grid->defaultColumnWidth(), m_grid->headerRowHeight(),
                     m_grid->headerRowHeight());
    m_data.takeRoster(std::move(fresh));
    // What is shown is no longer the .tvd on disk: a save asks for a name, proposed from the
    // CSV's, instead of silently overwriting the file that was open.
    m_data.SyokiFileData();
    m_data.OpenFileName.clear();
    const QFileInfo info(path);
    m_data.SaveDialogPath =
        info.absolutePath() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".tvd");
    m_grid->SetXY();
    m_grid->MoveForm();
    // Like a file opened, but not saved yet. The windows follow once the sizes and edges are
    // set, so that the redraw it brings is the final one.
    m_data.startHistory({}, false);
}

void CsvFlows::ExportCsvClick()
{
    platform::FileRequest request;
    request.filter = CsvFilter;
    request.folder = m_csvFolder.isEmpty() ? m_model.MyDir : m_csvFolder;
    request.fileName = csvNameFor(m_model.roster.title());
    const std::optional<QString> chosen = m_dialogs.saveFile(request);
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = CheckKaku(*chosen, QStringLiteral(".csv"));
    m_csvFolder = QFileInfo(path).absolutePath();
    if (QFileInfo::exists(path)) {
        const QString question = QFileInfo(path).fileName() +
                                 QStringLiteral("は、すでに存在します。\r\n上書きしますか？");
        if (m_dialogs.message(question, platform::Buttons::YesNo, platform::Icon::Question) !=
            platform::Answer::Yes)
            return;
    }
    const QString error = writeWholeFile(path, csv::writeRoster(m_model.roster));
    if (!error.isEmpty())
        m_dialogs.message(QStringLiteral("ファイルを保存できませんでした。\r\n") + path +
                              QStringLiteral("\r\n") + error,
                          platform::Buttons::Ok, platform::Icon::Error);
}

} // namespace roster
