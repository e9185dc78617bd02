/*
 * Takes a document through chosen roster rows and sends the filled sheets to the printer, to one
 * PDF, or to a separate PDF for each row. The three runs share one path: chooseRows asks for the
 * rows and the sheet setup or name pattern, a second dialog settles the destination, then the
 * sheets are rendered under a progress dialog and a completed run ends in reportUnencodable.
 * Giving up in a dialog ends the run before anything is rendered. chooseRows has by then already
 * worked on the shared model: it fills in missing field sizes and stores a changed sheet setup,
 * and both stay even if the destination dialog is cancelled.
 */
#include "designer/fillrows.h"

#include "common/helpers.h"
#include "common/messages.h"
#include "designer/fillrowsdialog.h"
#include "designer/layouteditor.h"
#include "model/fieldformat.h"
#include "model/filenamepattern.h"
#include "model/tformdata.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "render/barcode.h"
#include "render/pagecomposer.h"
#include "render/sheetbatch.h"
#include "widgets/runprogress.h"

#include <QDir>
#include <QFileInfo>

namespace designer {

namespace {

const QString CRLF = QStringLiteral("\r\n");

// The page in pixels at the screen's resolution. The sizes filled in by chooseRows and the later
// rendering both start from this value, so they must keep using the same one.
QSize pageOf(const Model& model)
{
    return render::documentPageSize(model, platform::screenPixelsPerInch());
}

} // namespace

// Examines the given rows again after the run instead of collecting problems while rendering. Both
// kinds of problem go into one message, separated by a blank line, and with no problems no message
// appears.
void FillRows::reportUnencodable(const std::vector<int>& rows)
{
    QStringList parts;
    const std::vector<barcode::RowProblem> codes = barcode::problemsOf(m_model, rows);
    if (!codes.empty())
        parts << messages::BarcodeRowsFramed + CRLF + CRLF +
                     barcode::problemLines(m_model, codes).join(CRLF);
    const std::vector<field::CellProblem> cells = field::formatProblemsOf(m_model, rows);
    if (!cells.empty())
        parts << messages::ValuesAsTyped + CRLF + CRLF +
                     field::formatProblemLines(m_model, cells).join(CRLF);
    if (!parts.isEmpty())
        m_dialogs.message(parts.join(CRLF + CRLF), platform::Buttons::Ok, platform::Icon::Warning);
}

// Keeps references to the model and the dialogs of data and to the printer, so data and printer
// must outlive this object.
FillRows::FillRows(TFormData& data, platform::Printer& printer, QWidget* parent)
    // The row, print and progress dialogs belong to the frame: opened over the document window,
    // which is disabled while they are up, they would be disabled with it.
    : m_data(data), m_model(data.model()), m_dialogs(data.dialogs()), m_printer(printer),
      m_parent(platform::ModalGuard::dialogParent(parent))
{
}

// Empty when there is no data folder. chooseRows tests for that before it reads the file or offers
// the editor.
QString FillRows::ownLayoutsPath() const
{
    return m_data.DataDir.isEmpty() ? QString() : m_data.DataDir + QStringLiteral("/layouts.txt");
}

// Returns nothing when the dialog is cancelled or the selection fails; the latter has then already
// been reported, so callers just return.
std::optional<FillRows::Choice> FillRows::chooseRows(const QString& title, int shownRow,
                                                     Purpose purpose)
{
    // The count passed on is one less than the roster's, because the rows offered start at 1: a
    // roster with rowCount() 31 offers rows 1 to 30.
    FillRowsDialog dialog(title, m_model.roster.rowCount() - 1, shownRow, m_parent);
    if (purpose == Purpose::Sheets) {
        const QString own = ownLayoutsPath();
        // Left empty, this makes the dialog hide its edit button. The function set below holds the
        // dialog by reference, which works because the dialog calls it from that button, while
        // this call of chooseRows is still running.
        std::function<std::optional<std::vector<sheet::Layout>>(const std::vector<sheet::Layout>&)>
            editOwn;
        // Without a data folder there is nowhere to keep them.
        if (!own.isEmpty())
            editOwn = [this, own, &dialog](const std::vector<sheet::Layout>& layouts)
                -> std::optional<std::vector<sheet::Layout>> {
                LayoutEditor editor(layouts, &dialog);
                if (!editor.Run())
                    return std::nullopt;
                // The result is an error text, empty on success. The edited layouts are handed
                // back only once they are on disk; after a failed write the dialog goes on with
                // the lists it had.
                const QString error = sheet::writeOwnLayouts(own, editor.layouts());
                if (!error.isEmpty()) {
                    m_dialogs.message(messages::LayoutsNotSaved.arg(own, error),
                                      platform::Buttons::Ok, platform::Icon::Error);
                    return std::nullopt;
                }
                return editor.layouts();
            };
        dialog.offerSheets(m_model.document.sheetSetup(), render::documentPaperMm(m_model),
                           own.isEmpty() ? std::vector<sheet::Layout>{}
                                         : sheet::readOwnLayouts(own),
                           std::move(editOwn));
    } else {
        // The first item's values name the files, as a user would most often want.
        dialog.offerNames(rowfiles::defaultPattern(m_model.roster));
    }
    if (!dialog.Run())
        return std::nullopt;
    Choice choice;
    choice.setup = dialog.sheetSetup();
    choice.namePattern = dialog.namePattern();
    // Turns the dialog's answer into actual row numbers. It has to be checked before the code
    // below, since front() needs a list with at least one row.
    const render::RowSelection selection = render::selectRows(m_model.roster, dialog.choice());
    if (!selection.ok()) {
        m_dialogs.message(selection.error, platform::Buttons::Ok, platform::Icon::Warning);
        return std::nullopt;
    }
    // Fields not sized yet take the size they are shown at, as before any composition.
    render::CompositionState state;
    // The first chosen row is the one the missing field sizes are worked out with. This happens
    // before any rendering, so the rows of the run share the same sizes.
    state.currentRow = selection.rows.front();
    const QSize page = pageOf(m_model);
    state.pageWidth = page.width();
    state.pageHeight = page.height();
    render::fillListFieldSizes(m_model, state);
    choice.rows = selection.rows;
    // How the rows fill a sheet is kept with the document, as one step of the file.
    if (purpose == Purpose::Sheets && !(choice.setup == m_model.document.sheetSetup())) {
        // The edit object must live while the setup is changed, so it is held in a variable to the
        // end of this block. An unchanged setup skips the block and adds no step to the file.
        const auto edit = m_data.edit(QStringLiteral("面付けの変更"));
        m_model.document.setSheetSetup(choice.setup);
    }
    return choice;
}

// The paper is set before the print dialog opens, and the number of sheets is worked out first
// too, because the dialog offers it as the page range.
void FillRows::printRows(int shownRow)
{
    const std::optional<Choice> chosen =
        chooseRows(QStringLiteral("すべての行を印刷"), shownRow, Purpose::Sheets);
    if (!chosen)
        return;
    // A copy, because a run of one row per sheet is cut down to the chosen page range further on.
    std::vector<int> rows = chosen->rows;
    const sheet::SheetSetup& setup = chosen->setup;
    // The sheets go out on the document's own paper, so that the page is not scaled onto
    // another sheet; imposed, on the layout's paper.
    const RPaperSettingTexts& paper = m_model.document.paperSetting();
    // Layout sizes are in tenths of a millimetre, so a paper of 2100 by 2970 goes to the printer
    // as 210 by 297 mm. Without a layout, setting 256 takes the document's size in millimetres,
    // and other settings are passed on as a paper number with its orientation.
    if (setup.imposed)
        m_printer.setPaperMm(QSizeF(setup.layout.paperWidth, setup.layout.paperHeight) / 10.0);
    else if (IVal(paper.MemoPaperSize) == 256)
        m_printer.setPaperMm(render::documentPaperMm(m_model));
    else
        m_printer.setPaper(IVal(paper.MemoPaperSize), IVal(paper.MemoPaperOri));
    // Without a layout each row is a sheet, so 12 rows make 12 sheets. With one, the rows are
    // first turned into documents according to the run, and these are then counted in sheets of
    // the layout.
    const int sheets = setup.imposed
                           ? sheet::sheetCount(setup.layout, setup.run,
                                               sheet::documentCount(setup.run, int(rows.size())))
                           : int(rows.size());
    platform::PrintRange offer;
    offer.minPage = 1;
    offer.maxPage = sheets;
    const std::optional<platform::PrintRange> range = m_printer.printDialog(m_parent, offer);
    if (!range)
        return;
    // A page range chosen in the print dialog counts the sheets of this run.
    int from = 1;
    // With no first page given the whole run is printed.
    int to = sheets;
    if (range->fromPage > 0) {
        // Clamping keeps the range inside the run and in order. With 12 sheets, 3 to 20 becomes 3
        // to 12, 7 to 4 becomes 7 to 7, and 5 without a last page prints sheet 5 alone.
        from = std::clamp(range->fromPage, 1, sheets);
        to = std::clamp(range->toPage > 0 ? range->toPage : from, from, sheets);
    }

    render::PrinterSheets target(m_printer, SoftWareName);
    widgets::RunProgress progress(m_parent, QStringLiteral("印刷しています..."), to - from + 1);
    render::SheetRunResult result;
    if (setup.imposed) {
        // All rows go in, even for a partial range, because what lands on a sheet depends on the
        // rows placed before it. The range is passed as zero-based sheet numbers, both ends
        // included: sheets 3 to 5 become 2 to 4.
        result = render::renderImposed(m_model, rows, pageOf(m_model),
                                       render::documentPaperMm(m_model), setup.layout, setup.run,
                                       target, std::ref(progress), from - 1, to - 1);
    } else {
        // One row is one sheet here, so the range can be cut from the rows directly. The end is
        // exclusive: sheets 3 to 5 take indexes 2, 3 and 4. The number of rows dropped in front is
        // passed along as the last argument.
        rows = std::vector<int>(rows.begin() + (from - 1), rows.begin() + to);
        result = render::renderSheets(m_model, rows, pageOf(m_model), target, std::ref(progress),
                                      from - 1);
    }
    // A run that neither failed nor finished ends without a message.
    if (result.status == render::SheetRunResult::Status::Failed)
        m_dialogs.message(result.error, platform::Buttons::Ok, platform::Icon::Error);
    else if (result.status == render::SheetRunResult::Status::Done)
        reportUnencodable(rows);
}

// Returns nothing when the user cancels or declines to overwrite, so a path that comes back can be
// written without asking again.
std::optional<QString> FillRows::choosePdfPath()
{
    platform::FileRequest request;
    request.filter = QStringLiteral("PDF (*.pdf)|*.pdf");
    const QFileInfo open(m_model.FileData.FileName);
    // A document without a file name yet starts in MyDir and gets no suggested name. Otherwise the
    // PDF is offered beside it, with only the last suffix replaced: cards.v2.txt suggests
    // cards.v2.pdf.
    request.folder = m_model.FileData.FileName.isEmpty() ? m_model.MyDir : open.absolutePath();
    if (!m_model.FileData.FileName.isEmpty())
        request.fileName = open.completeBaseName() + QStringLiteral(".pdf");
    const std::optional<QString> chosen = m_dialogs.saveFile(request);
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    // The overwrite question below is about the path as CheckKaku returns it, not as it was
    // chosen, since that is the file that will be written.
    const QString path = CheckKaku(*chosen, QStringLiteral(".pdf"));
    if (QFileInfo::exists(path)) {
        const QString question = messages::Overwrite.arg(QFileInfo(path).fileName());
        if (m_dialogs.message(question, platform::Buttons::YesNo, platform::Icon::Question) !=
            platform::Answer::Yes)
            return std::nullopt;
    }
    return path;
}

// Unlike printing there is no page range, so the chosen rows all go into the one file. The imposed
// branch differs in its paper, its sheet count and its renderer, and returns on its own.
void FillRows::exportPdf(int shownRow)
{
    const std::optional<Choice> chosen =
        chooseRows(QStringLiteral("PDFに出力"), shownRow, Purpose::Sheets);
    if (!chosen)
        return;
    const std::optional<QString> path = choosePdfPath();
    if (!path)
        return;
    const QString title = m_model.roster.title().isEmpty() ? SoftWareName : m_model.roster.title();
    const sheet::SheetSetup& setup = chosen->setup;
    const std::vector<int>& rows = chosen->rows;
    if (setup.imposed) {
        // The PDF pages take the layout's paper, converted from tenths of a millimetre, instead of
        // the document's.
        render::PdfSheets target(
            *path, QSizeF(setup.layout.paperWidth, setup.layout.paperHeight) / 10.0, title);
        const int sheets = sheet::sheetCount(setup.layout, setup.run,
                                             sheet::documentCount(setup.run, int(rows.size())));
        widgets::RunProgress progress(m_parent, QStringLiteral("PDFに出力しています..."), sheets);
        const render::SheetRunResult result =
            render::renderImposed(m_model, rows, pageOf(m_model), render::documentPaperMm(m_model),
                                  setup.layout, setup.run, target, std::ref(progress));
        if (result.status == render::SheetRunResult::Status::Failed)
            m_dialogs.message(result.error, platform::Buttons::Ok, platform::Icon::Error);
        else if (result.status == render::SheetRunResult::Status::Done)
            reportUnencodable(rows);
        return;
    }
    render::PdfSheets target(*path, render::documentPaperMm(m_model), title);
    widgets::RunProgress progress(m_parent, QStringLiteral("PDFに出力しています..."),
                                  int(rows.size()));
    const render::SheetRunResult result =
        render::renderSheets(m_model, rows, pageOf(m_model), target, std::ref(progress));
    if (result.status == render::SheetRunResult::Status::Failed)
        m_dialogs.message(result.error, platform::Buttons::Ok, platform::Icon::Error);
    else if (result.status == render::SheetRunResult::Status::Done)
        reportUnencodable(rows);
}

void FillRows::exportPdfPerRow(int shownRow)
{
    const std::optional<Choice> chosen =
        chooseRows(QStringLiteral("行ごとに別のPDF"), shownRow, Purpose::FilePerRow);
    if (!chosen)
        return;
    const Roster& roster = m_model.roster;
    // The names are made before a folder is asked for, so that an unknown item in the pattern is
    // reported first and nothing has been written.
    const rowfiles::RowNames named = rowfiles::namesFor(roster, chosen->rows, chosen->namePattern);
    if (!named.unknown.isEmpty()) {
        // The separator closes one pair of braces and opens the next: A and B are joined as A}、{B,
        // and the outermost pair has to come from the message text.
        m_dialogs.message(
            messages::UnknownNameItems.arg(named.unknown.join(QStringLiteral("}、{"))),
            platform::Buttons::Ok, platform::Icon::Warning);
        return;
    }
    const std::vector<QString>& names = named.names;
    const QFileInfo open(m_model.FileData.FileName);
    const std::optional<QString> folder = m_dialogs.chooseFolder(
        m_model.FileData.FileName.isEmpty() ? m_model.MyDir : open.absolutePath());
    if (!folder || folder->isEmpty())
        return;

    const QDir dir(*folder);
    // Existing files are counted over all names first, so that one question covers the whole run
    // and a refusal leaves every file as it was.
    int existing = 0;
    for (const QString& name : names)
        existing += QFileInfo::exists(dir.filePath(name)) ? 1 : 0;
    if (existing > 0 &&
        m_dialogs.message(messages::FilesExist.arg(existing), platform::Buttons::YesNo,
                          platform::Icon::Question) != platform::Answer::Yes)
        return;

    const QString title = roster.title().isEmpty() ? SoftWareName : roster.title();
    const int total = int(chosen->rows.size());
    widgets::RunProgress progress(m_parent, QStringLiteral("PDFに出力しています..."), total);
    // names and rows run in parallel: the file at index i holds the row at index i. Each pass
    // creates its own target, which is gone before the next file is started.
    for (int i = 0; i < total; ++i) {
        const QString path = dir.filePath(names[size_t(i)]);
        render::PdfSheets target(path, render::documentPaperMm(m_model), title);
        // Each call renders a single row, so it gets no progress callback; the loop reports
        // progress itself, counting finished files.
        const render::SheetRunResult result = render::renderSheets(
            m_model, {chosen->rows[size_t(i)]}, pageOf(m_model), target, {}, i);
        // The first failure stops the run. Files written before it stay in the folder.
        if (result.status == render::SheetRunResult::Status::Failed) {
            m_dialogs.message(result.error, platform::Buttons::Ok, platform::Icon::Error);
            return;
        }
        // A false result means the run is to stop. The files made so far are kept, and the report
        // on unreadable values is left out.
        if (!progress(i + 1, total))
            return;
    }
    reportUnencodable(chosen->rows);
}

} // namespace designer
