#include "roster/rostercommands.h"

#include "common/helpers.h"
#include "common/messages.h"
#include "model/csv.h"
#include "model/tvdformat.h"
#include "platform/clipboard.h"
#include "platform/dialogs.h"
#include "roster/rostergrid.h"
#include "roster/tformcellset.h"
#include "roster/tformlistpic.h"
#include "roster/tformnew.h"
#include "widgets/picturefile.h"
#include "widgets/tformfontname.h"

#include <QComboBox>
#include <QCursor>
#include <QLineEdit>
#include <QToolButton>
#include <optional>

namespace roster {

namespace {

// The longest start of `text` that still fits after `title`, never splitting a surrogate pair.
QString fittingPart(const QString& title, const QString& text)
{
    qsizetype lo = 0, hi = text.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (TitleFitsHeader(title + text.left(mid)))
            lo = mid;
        else
            hi = mid - 1;
    }
    if (lo > 0 && lo < text.size() && text[lo - 1].isHighSurrogate())
        --lo;
    return text.left(lo);
}

} // namespace

RosterCommands::RosterCommands(Model& model, TFormData& data, platform::Dialogs& dialogs,
                               RosterGrid& grid, Fields fields, SmallWindows windows, Window window,
                               QObject* parent)
    : QObject(parent), m_model(model), m_data(data), m_dialogs(dialogs), m_grid(&grid),
      m_window(std::move(window)), MemoTitle(fields.title), MemoFontSize(fields.fontSize),
      MemoFontName(fields.fontName), SpeedButtonFontName(fields.fontNameButton),
      PanelT(fields.fontStrip), m_formNew(windows.formNew), m_cellSet(windows.cellSet),
      m_listPic(windows.listPic), m_fontName(windows.fontPicker)
{
}

Selection RosterCommands::selection() const
{
    return m_grid->selection();
}

// ---------------------------------------------------------------- the clipboard and delete

void RosterCommands::CopyItemClick()
{
    CutData.b = false;
    if (!selection().valid())
        return;
    const QString text = roster::CopySelection(m_model.roster, selection(), CopyData);
    // Linux clipboards end lines with LF alone.
    platform::setClipboardText(roster::toEditorLineBreaks(text));
}

void RosterCommands::CutItemClick()
{
    if (!selection().valid())
        return;
    const Selection s = selection();
    CutData = {true, s.SX1, s.SY1, s.SX2, s.SY2};
    const QString text = roster::CopySelection(m_model.roster, selection(), CopyData);
    // Linux clipboards end lines with LF alone.
    platform::setClipboardText(roster::toEditorLineBreaks(text));
    m_grid->HideMemoN();
    m_grid->repaintAll();
}

void RosterCommands::PasteItemClick()
{
    // The editor may still be open over its cell while the user has gone on to the title.
    if (m_window.focusWidget && m_window.focusWidget() == MemoTitle && MemoTitle->isVisible()) {
        if (platform::clipboardHasText()) {
            // As much of the text as the saved title can still hold, as typing would allow.
            const QString added = fittingPart(MemoTitle->text(), platform::clipboardText());
            MemoTitle->setText(MemoTitle->text() + added);
            MemoTitle->end(false);
            const auto edit = m_data.edit(QStringLiteral("タイトルの貼り付け"));
            m_model.roster.setTitle(MemoTitle->text());
        }
        return;
    }
    Roster& t = m_model.roster;
    Selection sel = selection();
    if (t.rowCount() == 0 || sel.SX1 < 0 || sel.SY1 < 0)
        return;
    // One step for the cells the paste writes, those a pending cut empties and the rows and
    // columns the table gains. Its end redraws, once the edges and scroll ranges follow the
    // new table.
    auto edit = m_data.edit(QStringLiteral("貼り付け"));
    if (platform::clipboardHasText()) {
        const QString text = platform::clipboardText();
        roster::CarryOutCut(t, CutData);
        const roster::PasteResult r = roster::PasteText(t, sel.SX1, sel.SY1, text, CopyData);
        sel.SX2 = r.SX2;
        sel.SY2 = r.SY2;
        m_grid->setSelection(sel);
        // The table may have grown: edges, picture size and scroll ranges follow, once.
        m_grid->SetXY();
        m_grid->MoveForm();
    } else if (platform::clipboardHasImage()) {
        QImage image = platform::clipboardImage();
        if (image.isNull()) {
            // Picture bytes the decoder refuses (too large, damaged) are not pasted: the cell
            // and a pending cut keep what they hold.
            m_dialogs.message(messages::PictureLoadFailed, platform::Buttons::Ok,
                              platform::Icon::Warning);
            return;
        }
        PictureRef pic = Picture::fromImage(std::move(image));
        sel.SX2 = sel.SX1;
        m_grid->setSelection(sel);
        roster::CarryOutCut(t, CutData);
        // Header and number cells take no picture: only the cut may have changed something.
        roster::PasteBitmap(t, sel.SX1, sel.SY1, pic);
        m_grid->SetXY();
    } else {
        return;
    }
    m_grid->HideMemoN();
    // A paste that changed nothing still shows the selection it leaves.
    m_grid->repaintAll();
}

void RosterCommands::N13Click()
{
    if (!selection().valid())
        return;
    const auto edit = m_data.edit(QStringLiteral("削除"));
    roster::DeleteTexts(m_model.roster, selection());
    m_grid->HideMemoN();
}

bool RosterCommands::canPaste() const
{
    return platform::clipboardHasText() || platform::clipboardHasImage();
}

// ---------------------------------------------------------------- a new roster

bool RosterCommands::askNewSize()
{
    m_formNew->MemoCols->setText(QStringLiteral("10"));
    m_formNew->MemoRows->setText(QStringLiteral("30"));
    return m_formNew->Run();
}

void RosterCommands::FileNew(int Syu)
{
    if (Syu == 1 && !askNewSize())
        return;
    const int R = std::max(IVal(m_formNew->MemoRows->text()), 0);
    const int C = std::max(IVal(m_formNew->MemoCols->text()), 0);
    // Every cell costs memory: a count typed by mistake must not exhaust it.
    if ((int64_t(R) + 1) * (int64_t(C) + 1) > csv::MaxCells) {
        m_dialogs.message(csv::tooManyCellsMessage(), platform::Buttons::Ok,
                          platform::Icon::Warning);
        return;
    }
    m_data.SyokiFileData();
    m_grid->SyokiFileData();
    forgetCut();
    // Made apart and put in whole: a new file has no history to record it in.
    Roster fresh;
    fresh.setFontName(Font_name);
    fresh.setFontSize(QString::number(Font_size));
    fresh.setFixColor(m_model.roster.fixColor());
    fresh.setPrintPaper(m_model.roster.printPaper());
    roster::MakeNewTable(fresh, R, C, m_grid->defaultColumnWidth(), m_grid->headerRowHeight());
    m_data.takeRoster(std::move(fresh));
    if (m_window.showSettings)
        m_window.showSettings();
    m_grid->SetXY();
    m_grid->MoveForm();
    m_grid->repaintAll();
    m_grid->HideMemoN();
    if (m_window.newPaper)
        m_window.newPaper();
    m_data.startHistory();
}

// ---------------------------------------------------------------- fonts and pictures

void RosterCommands::UpDownFSMoClick(bool up)
{
    const int size =
        std::clamp(int64_t(IVal(MemoFontSize->text())) + (up ? 1 : -1), int64_t(1), int64_t(999));
    const bool changed = m_model.roster.fontSize() != QString::number(size);
    {
        const auto edit = m_data.edit(QStringLiteral("フォントサイズの変更"));
        m_model.roster.setFontSize(QString::number(size));
        MemoFontSize->setText(m_model.roster.fontSize());
        // The header row follows the font.
        m_grid->setHeaderRowHeight(std::max(size + 6, 20));
        m_model.roster.setRowHeight(0, m_grid->headerRowHeight());
        // Inside the edit, so that the redraw its end brings is the final one.
        m_grid->SetXY();
        m_grid->HideMemoN();
    }
    if (!changed)
        m_grid->repaintAll();
    m_grid->MoveForm();
}

void RosterCommands::SpeedButtonFontNameMouseDown(const QPoint& pressInButton)
{
    Q_UNUSED(pressInButton);
    const QPoint belowField =
        MemoFontName->mapToGlobal(QPoint(0, 0)) +
        QPoint(0, SpeedButtonFontName->mapTo(PanelT, QPoint(0, SpeedButtonFontName->height())).y() -
                      MemoFontName->y());
    m_fontName->TogglePressed(belowField, MemoFontName->text(), 1,
                              [this](const QString& name) { SetFontName(name); });
}

void RosterCommands::SpeedButtonFontNameMouseEnter()
{
    m_fontName->ButtonEntered();
}

void RosterCommands::SetFontName(const QString& name)
{
    const bool changed = m_model.roster.fontName() != name;
    MemoFontName->setText(name);
    m_grid->HideMemoN();
    {
        const auto edit = m_data.edit(QStringLiteral("フォントの変更"));
        m_model.roster.setFontName(name);
    }
    if (!changed)
        m_grid->repaintAll();
}

void RosterCommands::setPictureCell(int col, int row, PictureRef picture)
{
    Roster& t = m_model.roster;
    if (row < 0 || col < 0 || row >= t.rowCount() || col >= t.colCount())
        return;
    const auto edit =
        m_data.edit(picture ? QStringLiteral("画像の入力") : QStringLiteral("画像の削除"));
    t.setCell(row, col, picture ? 1 : 0, {}, picture);
}

void RosterCommands::SpeedButton1Click()
{
    const Selection sel = selection();
    if (sel.SX1 < 1 || sel.SY1 < 1)
        return;
    platform::FileRequest request;
    request.filter = widgets::RosterPictureFilter;
    const std::optional<QString> path = m_dialogs.openFile(request);
    // A file that is no picture has had its message; the cell keeps what the user typed.
    if (PictureRef picture = path ? widgets::GetBMP(*path, m_dialogs) : nullptr) {
        setPictureCell(sel.SX1, sel.SY1, std::move(picture));
        m_grid->HideMemoN();
        m_grid->SXplus1();
        m_grid->repaintAll();
    }
    m_grid->cancelNextRelease();
}

void RosterCommands::ReceiveDropFiles(const QStringList& files)
{
    if (files.size() >= 2) {
        m_dialogs.message(messages::TwoOrMoreDropped, platform::Buttons::Ok,
                          platform::Icon::Warning);
        return;
    }
    if (files.isEmpty())
        return;
    const Selection sel = selection();
    if (sel.SX1 <= 0 || sel.SY1 <= 0) {
        m_dialogs.message(messages::NoCellForPicture, platform::Buttons::Ok,
                          platform::Icon::Warning);
        return;
    }
    // A dropped web address or a file that is no picture has had its message; the cell keeps
    // what the user typed.
    PictureRef picture = widgets::GetBMP(files.first(), m_dialogs);
    if (!picture)
        return;
    setPictureCell(sel.SX1, sel.SY1, std::move(picture));
    m_grid->HideMemoN();
    m_grid->SXplus1();
    m_grid->repaintAll();
}

void RosterCommands::showCellFormat(int column)
{
    Roster& t = m_model.roster;
    if (column < 0 || column >= int(t.colCount()))
        return;
    RColSet cs = t.column(column);
    if (m_cellSet->Run(cs.Align, cs.TCB, QCursor::pos())) {
        if (m_cellSet->ComboBoxAlign->currentIndex() >= 0)
            cs.Align = m_cellSet->ComboBoxAlign->currentIndex();
        if (m_cellSet->ComboBoxTCB->currentIndex() >= 0)
            cs.TCB = m_cellSet->ComboBoxTCB->currentIndex();
        if (!(cs == t.column(column))) {
            const auto edit = m_data.edit(QStringLiteral("列の書式"));
            t.setColumn(column, cs);
            return;
        }
    }
    m_grid->repaintAll();
}

void RosterCommands::showPictureWindow(int col, int row)
{
    const Roster& t = m_model.roster;
    m_listPic->StartForm(t.picture(row, col));
    setPictureCell(col, row, m_listPic->ListPic);
}

} // namespace roster
