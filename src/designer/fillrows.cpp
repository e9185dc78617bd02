#include "designer/fillrows.h"

#include "common/helpers.h"
#include "designer/fillrowsdialog.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "render/pagecomposer.h"
#include "render/sheetbatch.h"
#include "widgets/runprogress.h"

#include <QFileInfo>

namespace designer {

namespace {

const QString CRLF = QStringLiteral("\r\n");

QSize pageOf(const Model& model)
{
    return render::documentPageSize(model, platform::screenPixelsPerInch());
}

} // namespace

FillRows::FillRows(Model& model, platform::Dialogs& dialogs, platform::Printer& printer,
                   QWidget* parent)
    // The row, print and progress dialogs belong to the frame: opened over the document window,
    // which is disabled while they are up, they would be disabled with it.
    : m_model(model), m_dialogs(dialogs), m_printer(printer),
      m_parent(platform::ModalGuard::dialogParent(parent))
{
}

std::optional<std::vector<int>> FillRows::chooseRows(const QString& title, int shownRow)
{
    FillRowsDialog dialog(title, m_model.roster.rowCount() - 1, shownRow, m_parent);
    if (!dialog.Run())
        return std::nullopt;
    const render::RowSelection selection = render::selectRows(m_model.roster, dialog.choice());
    if (!selection.ok()) {
        m_dialogs.message(selection.error, platform::Buttons::Ok, platform::Icon::Warning);
        return std::nullopt;
    }
    // Fields not sized yet take the size they are shown at, as before any composition.
    render::CompositionState state;
    state.currentRow = selection.rows.front();
    const QSize page = pageOf(m_model);
    state.pageWidth = page.width();
    state.pageHeight = page.height();
    render::fillListFieldSizes(m_model, state);
    return selection.rows;
}

void FillRows::printRows(int shownRow)
{
    const std::optional<std::vector<int>> chosen =
        chooseRows(QStringLiteral("すべての行を印刷"), shownRow);
    if (!chosen)
        return;
    std::vector<int> rows = *chosen;
    // The sheets go out on the document's own paper, so that the page is not scaled onto
    // another sheet.
    m_printer.setPaper(IVal(m_model.document.paperSetting().MemoPaperSize),
                       IVal(m_model.document.paperSetting().MemoPaperOri));
    platform::PrintRange offer;
    offer.minPage = 1;
    offer.maxPage = int(rows.size());
    const std::optional<platform::PrintRange> range = m_printer.printDialog(m_parent, offer);
    if (!range)
        return;
    // A page range chosen in the print dialog counts the sheets of this run.
    if (range->fromPage > 0) {
        const int from = std::clamp(range->fromPage, 1, int(rows.size()));
        const int to = std::clamp(range->toPage > 0 ? range->toPage : from, from, int(rows.size()));
        rows = std::vector<int>(rows.begin() + (from - 1), rows.begin() + to);
    }

    render::PrinterSheets target(m_printer, SoftWareName);
    widgets::RunProgress progress(m_parent, QStringLiteral("印刷しています..."), int(rows.size()));
    const render::SheetRunResult result =
        render::renderSheets(m_model, rows, pageOf(m_model), target, std::ref(progress));
    if (result.status == render::SheetRunResult::Status::Failed)
        m_dialogs.message(result.error, platform::Buttons::Ok, platform::Icon::Error);
}

std::optional<QString> FillRows::choosePdfPath()
{
    platform::FileRequest request;
    request.filter = QStringLiteral("PDF (*.pdf)|*.pdf");
    const QFileInfo open(m_model.FileData.FileName);
    request.folder = m_model.FileData.FileName.isEmpty() ? m_model.MyDir : open.absolutePath();
    if (!m_model.FileData.FileName.isEmpty())
        request.fileName = open.completeBaseName() + QStringLiteral(".pdf");
    const std::optional<QString> chosen = m_dialogs.saveFile(request);
    if (!chosen || chosen->isEmpty())
        return std::nullopt;
    const QString path = CheckKaku(*chosen, QStringLiteral(".pdf"));
    if (QFileInfo::exists(path)) {
        const QString question = QFileInfo(path).fileName() +
                                 QStringLiteral("は、すでに存在します。") + CRLF +
                                 QStringLiteral("上書きしますか？");
        if (m_dialogs.message(question, platform::Buttons::YesNo, platform::Icon::Question) !=
            platform::Answer::Yes)
            return std::nullopt;
    }
    return path;
}

void FillRows::exportPdf(int shownRow)
{
    const std::optional<std::vector<int>> rows = chooseRows(QStringLiteral("PDFに出力"), shownRow);
    if (!rows)
        return;
    const std::optional<QString> path = choosePdfPath();
    if (!path)
        return;
    const QString title = m_model.roster.title().isEmpty() ? SoftWareName : m_model.roster.title();
    render::PdfSheets target(*path, render::documentPaperMm(m_model), title);
    widgets::RunProgress progress(m_parent, QStringLiteral("PDFに出力しています..."),
                                  int(rows->size()));
    const render::SheetRunResult result =
        render::renderSheets(m_model, *rows, pageOf(m_model), target, std::ref(progress));
    if (result.status == render::SheetRunResult::Status::Failed)
        m_dialogs.message(result.error, platform::Buttons::Ok, platform::Icon::Error);
}

} // namespace designer
