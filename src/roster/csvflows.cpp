#include "roster/csvflows.h"

#include "common/helpers.h"
#include "common/messages.h"
#include "model/csv.h"
#include "model/dataimport.h"
#include "model/spreadsheet.h"
#include "platform/dialogs.h"
#include "platform/widgets/modalguard.h"
#include "roster/dataimportdialog.h"
#include "roster/rostergrid.h"
#include "widgets/runprogress.h"

#include <QFile>
#include <QFileInfo>
#include <functional>
#include <memory>
#include <optional>
#include <variant>

namespace roster {

namespace {

const QString CRLF = QStringLiteral("\r\n");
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
    platform::FileRequest request;
    request.filter = DataFilter;
    request.folder = m_csvFolder.isEmpty() ? m_model.MyDir : m_csvFolder;
    const std::optional<QString> chosen = m_dialogs.openFile(request);
    if (!chosen || chosen->isEmpty())
        return;
    const QString& path = *chosen;
    const QString folder = QFileInfo(path).absolutePath();
    m_csvFolder = folder;

    // A workbook stays open while a sheet is chosen; a CSV file is read once.
    std::unique_ptr<spreadsheet::Workbook> book;
    QString warning;
    const auto readSheet = [&](int sheet) -> std::optional<Roster> {
        csv::RosterRecords records;
        if (book) {
            const QString error = book->read({sheet, {}}, [&records](QStringList&& r, int) {
                return records.add(std::move(r));
            });
            if (!error.isEmpty()) {
                m_dialogs.message(error, platform::Buttons::Ok, platform::Icon::Error);
                return std::nullopt;
            }
        } else {
            std::variant<csv::ReadInfo, csv::ParseError> read = csv::ReadInfo{};
            if (!readCsvFile(path, records, read))
                return std::nullopt;
            warning = std::get<csv::ReadInfo>(read).warning;
        }
        return rosterOf(path, std::move(records));
    };
    if (spreadsheet::isSpreadsheetPath(path)) {
        QString error;
        book = spreadsheet::Workbook::open(path, &error);
        if (!book) {
            m_dialogs.message(error, platform::Buttons::Ok, platform::Icon::Error);
            return;
        }
    }
    std::optional<Roster> fresh = readSheet(0);
    if (!fresh)
        return;

    // Pictures of the roster being replaced can only stay when there are some.
    const Roster& old = m_model.roster;
    bool oldPictures = false;
    for (const auto& [r, c] : old.nonTextCells())
        oldPictures = oldPictures || (r > 0 && old.picture(r, c));

    std::vector<int> photos;
    int key = -1;
    const QStringList sheets = book ? book->sheetNames() : QStringList();
    DataImportDialog dialog(QFileInfo(path).fileName(),
                            platform::ModalGuard::dialogParent(m_grid->window()));
    const auto offer = [&](const Roster& table) {
        QList<DataImportDialog::PhotoOffer> photoOffers;
        for (const dataimport::PhotoColumn& p : dataimport::photoColumns(table, folder))
            photoOffers.push_back(
                {p.column, table.columnName(p.column).trimmed().toString(), p.filled, p.found});
        QList<QPair<int, QString>> keys;
        if (oldPictures)
            for (const int c : dataimport::keyColumns(old, table))
                keys.push_back({c, table.columnName(c).trimmed().toString()});
        dialog.setColumns(photoOffers, keys, keys.isEmpty() ? -1 : keys.front().first);
        return !photoOffers.isEmpty() || !keys.isEmpty();
    };
    const bool asks = offer(*fresh) || sheets.size() > 1;
    if (asks) {
        dialog.setSheets(sheets, 0);
        int shown = 0;
        QObject::connect(&dialog, &DataImportDialog::sheetChosen, &dialog, [&](int sheet) {
            if (sheet == shown)
                return;
            std::optional<Roster> other = readSheet(sheet);
            if (!other) {
                dialog.setSheets(sheets, shown);
                return;
            }
            fresh.emplace(std::move(*other));
            shown = sheet;
            offer(*fresh);
        });
        if (!dialog.Run())
            return;
        const QList<int> chosenPhotos = dialog.photoColumns();
        photos.assign(chosenPhotos.begin(), chosenPhotos.end());
        key = dialog.keyColumn();
    }
    // Said before the roster changes, so that the user knows what the cells will show.
    if (!warning.isEmpty())
        m_dialogs.message(warning, platform::Buttons::Ok, platform::Icon::Warning);

    std::vector<dataimport::PhotoProblem> problems;
    if (!photos.empty()) {
        widgets::RunProgress progress(platform::ModalGuard::dialogParent(m_grid->window()),
                                      QStringLiteral("写真を読み込んでいます..."),
                                      fresh->rowCount() - 1);
        // Cancelled, the import stops whole: the roster has not been touched yet.
        bool cancelled = false;
        problems = dataimport::loadPhotos(*fresh, photos, folder, [&](int done, int total) {
            cancelled = !progress(done, total);
            return !cancelled;
        });
        if (cancelled)
            return;
    }
    if (key > 0)
        dataimport::keepPictures(old, *fresh, key);
    // A photo that could not be loaded but whose row kept its earlier picture is no loss.
    std::erase_if(problems, [&](const dataimport::PhotoProblem& p) {
        return bool(fresh->picture(p.row, p.column));
    });
    takeRoster(path, *fresh);
    if (!problems.empty())
        m_dialogs.message(messages::PhotosLeftAsNames + CRLF + CRLF +
                              dataimport::photoProblemLines(*fresh, problems).join(CRLF),
                          platform::Buttons::Ok, platform::Icon::Warning);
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
        m_dialogs.message(messages::CannotOpen.arg(path) + QStringLiteral("\r\n") +
                              file.errorString(),
                          platform::Buttons::Ok, platform::Icon::Error);
        return false;
    }
    if (const auto* error = std::get_if<csv::ParseError>(&read)) {
        m_dialogs.message(messages::CsvLineUnreadable.arg(error->line) + QStringLiteral("\r\n") +
                              error->message,
                          platform::Buttons::Ok, platform::Icon::Error);
        return false;
    }
    return true;
}

std::optional<Roster> CsvFlows::rosterOf(const QString& path, csv::RosterRecords&& records)
{
    if (records.tooMany()) {
        m_dialogs.message(csv::tooManyCellsMessage(), platform::Buttons::Ok,
                          platform::Icon::Warning);
        return std::nullopt;
    }
    if (records.empty()) {
        m_dialogs.message(spreadsheet::isSpreadsheetPath(path) ? messages::SheetWithoutItems
                                                               : messages::CsvWithoutItems,
                          platform::Buttons::Ok, platform::Icon::Error);
        return std::nullopt;
    }
    // A copy keeps the roster's title, font and print paper; a column keeps its width and
    // alignment where its name still is, and the rows are as high as most rows were.
    Roster fresh = m_model.roster;
    records.takeInto(fresh, m_grid->defaultColumnWidth(),
                     dataimport::usualRowHeight(m_model.roster, m_grid->headerRowHeight()),
                     m_grid->headerRowHeight());
    dataimport::carryColumns(m_model.roster, fresh);
    return fresh;
}

void CsvFlows::takeRoster(const QString& path, const Roster& fresh)
{
    QStringList header;
    for (int c = 1; c < fresh.colCount(); ++c)
        header << fresh.columnName(c).toString();
    const dataimport::ColumnMatch match = dataimport::matchColumns(m_model, header);
    if (m_window.resetSelection)
        m_window.resetSelection();
    {
        // One step: undo brings back the roster, its pictures and the fields as they were.
        const auto edit = m_data.edit(QStringLiteral("データの読み込み"));
        dataimport::replaceCells(m_model.roster, fresh);
        dataimport::pointFields(m_model.document, match);
        m_grid->SetXY();
        m_grid->MoveForm();
    }
    // A new file is proposed the list's name when it is first saved; an open file stays
    // itself, so that a list taken in again is saved where the cards are.
    if (m_data.OpenFileName.isEmpty()) {
        const QFileInfo info(path);
        m_data.SaveDialogPath = info.absolutePath() + QLatin1Char('/') + info.completeBaseName() +
                                QStringLiteral(".tvd");
    }
    if (!match.byName) {
        QStringList quoted;
        for (const QString& name : match.missing)
            quoted << QStringLiteral("「%1」").arg(name);
        m_dialogs.message(messages::MatchedByOrder.arg(quoted.join(QString())),
                          platform::Buttons::Ok, platform::Icon::Information);
    }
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
        const QString question = messages::Overwrite.arg(QFileInfo(path).fileName());
        if (m_dialogs.message(question, platform::Buttons::YesNo, platform::Icon::Question) !=
            platform::Answer::Yes)
            return;
    }
    const QString error = writeWholeFile(path, csv::writeRoster(m_model.roster));
    if (!error.isEmpty())
        m_dialogs.message(messages::SaveFailed.arg(path, error), platform::Buttons::Ok,
                          platform::Icon::Error);
}

} // namespace roster
