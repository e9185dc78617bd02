#include "roster/tformlist.h"

#include "model/tformdata.h"
#include "model/tvdformat.h"
#include "platform/dialogs.h"
#include "roster/tformcellset.h"
#include "roster/tformhelp.h"
#include "roster/tformlistpic.h"
#include "roster/tformnew.h"
#include "widgets/fieldundo.h"
#include "widgets/tformfontname.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QUrl>
#include <QValidator>
#include <QWheelEvent>

namespace {

QLabel* label(const QString& text, QWidget* parent, QRect geometry)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(geometry);
    return l;
}

// The file's header holds the title in a bounded block: a longer title would be cut on save
// while the window still showed it whole, so the field takes no more than will be saved.
class TitleValidator : public QValidator
{
public:
    explicit TitleValidator(QLineEdit* field) : QValidator(field), m_field(field) {}
    State validate(QString& input, int&) const override
    {
        if (TitleFitsHeader(input))
            return Acceptable;
        // A title already too long (set by code) can still be shortened.
        return input.size() < m_field->text().size() ? Intermediate : Invalid;
    }

private:
    QLineEdit* m_field;
};

const QKeySequence CutKey(Qt::CTRL | Qt::Key_X);
const QKeySequence CopyKey(Qt::CTRL | Qt::Key_C);
const QKeySequence PasteKey(Qt::CTRL | Qt::Key_V);
const QKeySequence DeleteKey(Qt::CTRL | Qt::Key_Delete);

} // namespace

TFormList::TFormList(Model& model, TFormData& data, platform::Dialogs& dialogs, QWidget* parent)
    : QWidget(parent), m_model(model), m_data(data), m_dialogs(dialogs)
{
    setAcceptDrops(true);
    m_formNew = new TFormNew(this);
    m_cellSet = new TFormCellSet(this);
    m_help = new TFormHelp(this);
    m_listPic = new TFormListPic(dialogs, m_help, this);
    m_fontName = new TFormFontName(this);
    buildControls();
    roster::RosterCommands::Window commands;
    commands.showSettings = [this] { syncWidgetsFromModel(); };
    commands.newPaper = [this] {
        if (m_hooks.newPaper)
            m_hooks.newPaper();
    };
    commands.focusWidget = [this] { return focusWidget(); };
    m_commands = new roster::RosterCommands(
        m_model, m_data, m_dialogs, *m_grid,
        {MemoTitle, MemoFontSize, MemoFontName, SpeedButtonFontName, PanelT},
        {m_formNew, m_cellSet, m_listPic, m_fontName}, std::move(commands), this);
    m_csv = new roster::CsvFlows(m_model, m_data, m_dialogs, *m_grid, {[this] { SyokiFileData(); }},
                                 this);
    buildMenus();

    // The file service reaches the roster through its hooks.
    m_data.hooks.headerRowHeight = [this] { return m_grid->headerRowHeight(); };
    m_data.hooks.resetRosterSelection = [this] { SyokiFileData(); };
    m_data.hooks.hideCellEditor = [this] { m_grid->HideMemoN(); };
    m_data.hooks.refreshRoster = [this] { refresh(); };
    m_data.hooks.showRosterStep = [this](const undo::CellRect& cells) { showStep(cells); };
    m_titleKey = m_data.newMergeKey();
    m_fontSizeKey = m_data.newMergeKey();
    m_fontNameKey = m_data.newMergeKey();
}

TFormList::~TFormList()
{
    m_data.hooks.showRosterStep = nullptr;
    m_data.hooks.headerRowHeight = nullptr;
    m_data.hooks.resetRosterSelection = nullptr;
    m_data.hooks.hideCellEditor = nullptr;
    m_data.hooks.refreshRoster = nullptr;
}

void TFormList::buildControls()
{
    PanelT1 = new QFrame(this);
    PanelHeader = new QFrame(PanelT1);
    PanelHeader->setGeometry(0, 0, 360, 28);
    label(QStringLiteral("タイトル"), PanelHeader, QRect(6, 5, 54, 18));
    MemoTitle = new QLineEdit(PanelHeader);
    MemoTitle->setGeometry(58, 3, 300, 22);
    MemoTitle->setValidator(new TitleValidator(MemoTitle));
    // Only the user's edits change the file: the title shown after opening a file is no change.
    // One step for a run of typing into the title.
    connect(MemoTitle, &QLineEdit::textEdited, this, [this](const QString& text) {
        const auto edit = m_data.edit(QStringLiteral("タイトルの変更"), m_titleKey);
        m_model.roster.setTitle(text);
    });
    PanelTool = new QFrame(PanelT1);
    PanelTool->setGeometry(PanelHeader->x() + PanelHeader->width(), 0, 200, 28);
    auto* ToolBar1 = new QToolBar(PanelTool);
    ToolBar1->setGeometry(0, 0, 200, 28);
    ToolBar1->setToolButtonStyle(Qt::ToolButtonTextOnly);
    PreviewButton = ToolBar1->addAction(QStringLiteral("印刷プレビュー"), this, [this] {
        if (m_hooks.startPreView)
            m_hooks.startPreView();
    });

    PanelT = new QFrame(this);
    label(QStringLiteral("フォントサイズ"), PanelT, QRect(6, 5, 84, 18));
    MemoFontSize = new QLineEdit(PanelT);
    MemoFontSize->setGeometry(92, 3, 40, 22);
    MemoFontSize->setAlignment(Qt::AlignCenter);
    MemoFontSize->setAttribute(Qt::WA_InputMethodEnabled, false);
    MemoFontSize->setInputMethodHints(Qt::ImhDigitsOnly);
    connect(MemoFontSize, &QLineEdit::textEdited, this, [this](const QString& text) {
        const auto edit = m_data.edit(QStringLiteral("フォントサイズの変更"), m_fontSizeKey);
        m_model.roster.setFontSize(text);
    });
    UpDownFSMoUp = new QToolButton(PanelT);
    UpDownFSMoUp->setArrowType(Qt::UpArrow);
    UpDownFSMoUp->setGeometry(132, 3, 17, 11);
    UpDownFSMoDown = new QToolButton(PanelT);
    UpDownFSMoDown->setArrowType(Qt::DownArrow);
    UpDownFSMoDown->setGeometry(132, 14, 17, 11);
    connect(UpDownFSMoUp, &QToolButton::clicked, this,
            [this] { m_commands->UpDownFSMoClick(true); });
    connect(UpDownFSMoDown, &QToolButton::clicked, this,
            [this] { m_commands->UpDownFSMoClick(false); });

    label(QStringLiteral("フォント"), PanelT, QRect(160, 5, 50, 18));
    MemoFontName = new QLineEdit(PanelT);
    MemoFontName->setGeometry(210, 3, 160, 22);
    connect(MemoFontName, &QLineEdit::textEdited, this, [this](const QString& text) {
        const auto edit = m_data.edit(QStringLiteral("フォントの変更"), m_fontNameKey);
        m_model.roster.setFontName(text);
    });
    SpeedButtonFontName = new QToolButton(PanelT);
    SpeedButtonFontName->setArrowType(Qt::DownArrow);
    SpeedButtonFontName->setGeometry(370, 3, 20, 22);
    SpeedButtonFontName->installEventFilter(this);
    SpeedButton1 = new QToolButton(PanelT);
    SpeedButton1->setText(QStringLiteral("画像"));
    SpeedButton1->setGeometry(398, 3, 48, 22);
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { m_commands->SpeedButton1Click(); });
    SpeedButton5 = new QToolButton(PanelT);
    SpeedButton5->setIcon(style()->standardIcon(QStyle::SP_MessageBoxQuestion));
    SpeedButton5->setToolTip(QStringLiteral("ヘルプ"));
    SpeedButton5->setGeometry(448, 3, 24, 22);
    connect(SpeedButton5, &QToolButton::clicked, this, &TFormList::SpeedButton5Click);

    roster::RosterGrid::Window grid;
    grid.repaintOthers = [this] {
        if (m_hooks.repaintPaper)
            m_hooks.repaintPaper();
    };
    grid.showSettings = [this] { syncWidgetsFromModel(); };
    grid.cellFormat = [this](int column) { m_commands->showCellFormat(column); };
    grid.pictureWindow = [this](int col, int row) { m_commands->showPictureWindow(col, row); };
    m_grid = new roster::RosterGrid(m_model, m_data, std::move(grid), this);
    QPlainTextEdit* MemoN = m_grid->cellEditor();

    // Text fields swallow the editing shortcuts; the roster's commands act on cells instead.
    for (QWidget* w : {static_cast<QWidget*>(MemoN), static_cast<QWidget*>(MemoTitle),
                       static_cast<QWidget*>(MemoFontSize), static_cast<QWidget*>(MemoFontName)})
        w->installEventFilter(this);
    // Typing into these is reported as steps of the file as it happens, so their undo is the
    // file's: a field's own would restore the text without the history knowing.
    new widgets::FieldUndo(this, m_data.history());
    for (QWidget* w : {static_cast<QWidget*>(MemoN), static_cast<QWidget*>(MemoTitle),
                       static_cast<QWidget*>(MemoFontSize), static_cast<QWidget*>(MemoFontName)})
        widgets::FieldUndo::fileStepsOnly(w);
}

void TFormList::buildMenus()
{
    auto addItem = [this](QMenu* menu, const QString& text, auto handler,
                          const QKeySequence& key = {}) {
        QAction* a = menu->addAction(text);
        if (!key.isEmpty()) {
            a->setShortcut(key);
            a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
            addAction(a);
        }
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    // An item whose window is not wired in is not offered.
    auto hookItem = [this, addItem](QMenu* menu, const QString& text,
                                    std::function<void()> Hooks::*hook,
                                    const QKeySequence& key = {}) {
        QAction* a = addItem(
            menu, text,
            [this, hook] {
                if (m_hooks.*hook)
                    (m_hooks.*hook)();
            },
            key);
        connect(menu, &QMenu::aboutToShow, a,
                [this, a, hook] { a->setVisible(bool(m_hooks.*hook)); });
        return a;
    };

    // The frame adds its own commands: new, open, save and end around these, and the window
    // and help menus.
    auto* file = new QMenu(QStringLiteral("ファイル"), this);
    addItem(file, QStringLiteral("データを読み込む..."), [this] { m_csv->ImportCsvClick(); });
    addItem(file, QStringLiteral("CSVに書き出す..."), [this] { m_csv->ExportCsvClick(); });
    file->addSeparator();
    hookItem(file, QStringLiteral("印刷プレビュー"), &Hooks::startPreView,
             QKeySequence(Qt::CTRL | Qt::Key_P));

    auto* edit = new QMenu(QStringLiteral("編集"), this);
    // The history is the file's, shared with the document window: the items name the step,
    // and Qt greys them when there is none. The cell editor and the title take Ctrl+Z for their
    // own undo while they have the focus.
    UndoItem = m_data.history().createUndoAction(this, QStringLiteral("元に戻す"));
    UndoItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    RedoItem = m_data.history().createRedoAction(this, QStringLiteral("やり直し"));
    RedoItem->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    for (QAction* a : {UndoItem, RedoItem}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        addAction(a);
        edit->addAction(a);
    }
    edit->addSeparator();
    CutItem = addItem(
        edit, QStringLiteral("切り取り"), [this] { m_commands->CutItemClick(); }, CutKey);
    CopyItem = addItem(
        edit, QStringLiteral("コピー"), [this] { m_commands->CopyItemClick(); }, CopyKey);
    PasteItem = addItem(
        edit, QStringLiteral("貼り付け"), [this] { m_commands->PasteItemClick(); }, PasteKey);
    edit->addSeparator();
    DeleteItem = addItem(
        edit, QStringLiteral("削除"), [this] { m_commands->N13Click(); }, DeleteKey);
    connect(edit, &QMenu::aboutToShow, this, &TFormList::Edit1Click);
    // The shortcut stays usable once the menu is closed; a paste without content does nothing.
    connect(edit, &QMenu::aboutToHide, this, [this] { PasteItem->setEnabled(true); });

    m_menus = {file, edit};
}

// ---------------------------------------------------------------- start-up and layout

void TFormList::SyokiForm()
{
    setWindowTitle(QStringLiteral("名簿"));
    // The preview button is offered once a preview window is wired in.
    PreviewButton->setVisible(bool(m_hooks.startPreView));
    // Start-up values, before the history of the first file begins.
    m_model.roster.setFixColor(Fix_Color);
    syncWidgetsFromModel();
    m_grid->SyokiForm();
    MoveForm();
    m_commands->FileNew(0);
    MemoTitle->clear();
    SyokiFileData();
}

void TFormList::SyokiFileData()
{
    m_grid->SyokiFileData();
    // A pending cut belongs to the table it was made in; a paste into the next one must not
    // empty its cells. The picture buffer may travel on.
    m_commands->forgetCut();
}

void TFormList::refresh()
{
    m_grid->SetXY();
    m_grid->SrcImageP(false);
    MoveForm();
}

void TFormList::syncWidgetsFromModel()
{
    const RRosterSettings& r = m_model.roster.settings();
    if (MemoTitle->text() != r.Title)
        MemoTitle->setText(r.Title);
    if (MemoFontSize->text() != r.FontSize)
        MemoFontSize->setText(r.FontSize);
    if (MemoFontName->text() != r.FontName)
        MemoFontName->setText(r.FontName);
}

void TFormList::MoveForm()
{
    const int CW = width();
    const int CH = height();
    PanelT1->setGeometry(0, 0, CW, 28);
    PanelT->setGeometry(0, 28, CW, 28);
    m_grid->setGeometry(0, 56, CW, std::max(CH - 56, 0));
    m_grid->MoveForm();
}

void TFormList::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    MoveForm();
}

void TFormList::wheelEvent(QWheelEvent* event)
{
    // A turn over the strips scrolls the grid too.
    m_grid->wheelTurn(event->angleDelta().y());
    event->accept();
}

bool TFormList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == SpeedButtonFontName) {
        if (event->type() == QEvent::Enter)
            m_commands->SpeedButtonFontNameMouseEnter();
        else if (event->type() == QEvent::MouseButtonPress) {
            auto* me = static_cast<QMouseEvent*>(event);
            if (me->button() == Qt::LeftButton) {
                m_commands->SpeedButtonFontNameMouseDown(me->position().toPoint());
                return true;
            }
        }
        return false;
    }
    // Each visit to the title is its own step: typing after a click elsewhere is no longer
    // folded into the typing before it.
    if (event->type() == QEvent::FocusIn) {
        if (watched == MemoTitle)
            m_titleKey = m_data.newMergeKey();
        else if (watched == MemoFontSize)
            m_fontSizeKey = m_data.newMergeKey();
        else if (watched == MemoFontName)
            m_fontNameKey = m_data.newMergeKey();
    }
    if (event->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(ke->keyCombination());
        for (QAction* a : {CutItem, CopyItem, PasteItem, DeleteItem}) {
            if (a && pressed == a->shortcut()) {
                if (a->isEnabled())
                    a->trigger();
                return true;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- window events

void TFormList::Edit1Click()
{
    PasteItem->setEnabled(m_commands->canPaste());
}

void TFormList::showStep(const undo::CellRect& cells)
{
    m_grid->HideMemoN();
    m_commands->forgetCut();
    syncWidgetsFromModel();
    m_grid->showCells(cells);
    if (m_hooks.bringToFront)
        m_hooks.bringToFront();
}

void TFormList::SpeedButton5Click()
{
    m_help->Run();
}

void TFormList::dragEnterEvent(QDragEnterEvent* event)
{
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void TFormList::dropEvent(QDropEvent* event)
{
    QStringList files;
    for (const QUrl& url : event->mimeData()->urls())
        files << (url.isLocalFile() ? url.toLocalFile() : url.toString());
    event->acceptProposedAction();
    m_commands->ReceiveDropFiles(files);
}
