/*
 * Builds the main frame around an MDI area, creates the program's commands once, and puts the same
 * action objects into the menus of both child windows. addChild stores a child's menu list on its
 * sub-window, and showMenusOf fills the menu bar from that list when the area reports the child as
 * active. File work goes to the TFormData reference, while the navigator, the new file and the
 * about box are reached through hooks that setHooks supplies after construction. The tiling
 * methods work on the children's geometry, and a request made while the frame is being maximised
 * is repeated in resizeEvent.
 */
#include "app/tform1.h"

#include "app/appicon.h"
#include "model/tformdata.h"
#include "platform/colors.h"
#include "platform/dialogs.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <utility>

// Lets a menu list travel in a QVariant, which addChild needs to store it as a dynamic property
// and showMenusOf to read it back.
Q_DECLARE_METATYPE(QList<QMenu*>)

void KeptSubWindow::closeEvent(QCloseEvent* event)
{
    // A close event arrives already accepted, so minimising alone would still let the window
    // close.
    event->ignore();
    showMinimized();
}

// The data and dialogs are kept as references, so both must outlive the frame.
TForm1::TForm1(TFormData& data, platform::Dialogs& dialogs, QWidget* parent)
    : QMainWindow(parent), m_data(data), m_dialogs(dialogs)
{
    setWindowIcon(programIcon());
    m_mdi = new QMdiArea(this);
    m_mdi->setBackground(platform::toQColor(platform::SysColor::AppWorkspace));
    setCentralWidget(m_mdi);
    statusBar()->setSizeGripEnabled(true);

    m_toolBar = new QToolBar(this);
    m_toolBar->setMovable(false);
    m_toolBar->setFloatable(false);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_toolBar->setIconSize(QSize(16, 16));
    m_toolBar->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; }"));
    addToolBar(Qt::TopToolBarArea, m_toolBar);

    // The commands must exist before the loop below, which reads them from m_commands.
    buildCommands();
    for (QAction* a : {m_commands.navi, m_commands.save}) {
        m_toolBar->addAction(a);
        // The button comes into being when the action is added, so its width can be set only
        // afterwards.
        if (auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(a)))
            button->setFixedWidth(51);
    }

    // A dialog makes the area report no active child: the last child's menus stay.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* child) {
        if (child)
            showMenusOf(child);
    });
}

namespace {

// Menu hints come as "short|long": the long part goes to the status bar, the short one is the
// tool tip.
void setHint(QAction* action, const QString& hint)
{
    // "保存 (Ctrl+S)|ファイルを上書き保存" gives the tool tip "保存 (Ctrl+S)" and the status text "ファイルを上書き保存".
    // A hint without a bar, such as "左右に並べて表示", serves as both.
    const QStringList parts = hint.split(QLatin1Char('|'));
    action->setToolTip(parts.value(0));
    action->setStatusTip(parts.size() > 1 ? parts.value(1) : parts.value(0));
}

} // namespace

// Runs once, from the constructor, when neither the hooks nor the child windows are set. The
// handlers therefore look at m_hooks, m_roster and m_document when they are triggered, not when
// they are made.
void TForm1::buildCommands()
{
    // Owned by the frame and taken anywhere in it, whichever child has the focus.
    const auto command = [this](const QString& text, const QString& hint, const QKeySequence& key,
                                auto handler) {
        auto* a = new QAction(text, this);
        if (!hint.isEmpty())
            setHint(a, hint);
        // A shortcut works through the widgets its action belongs to. Adding the action to the
        // frame keeps the key alive even when the menu holding it is not in the menu bar.
        if (!key.isEmpty()) {
            a->setShortcut(key);
            addAction(a);
        }
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    Commands& c = m_commands;
    c.fileNew = command(QStringLiteral("新規作成"), QStringLiteral("新規|新規ファイルの作成"),
                        QKeySequence(Qt::CTRL | Qt::Key_N), [this] { FileNewClick(); });
    c.open = command(QStringLiteral("開く"), QStringLiteral("開く|ファイルを開く"),
                     QKeySequence(Qt::CTRL | Qt::Key_O), [this] { m_data.FileLoadStart(); });
    c.save = command(QStringLiteral("保存"), QStringLiteral("保存 (Ctrl+S)|ファイルを上書き保存"),
                     QKeySequence(Qt::CTRL | Qt::Key_S), [this] { m_data.FileSave(); });
    c.save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    c.save->setObjectName(QStringLiteral("ToolButtonSave"));
    c.saveAs =
        command(QStringLiteral("名前を付けて保存"),
                QStringLiteral("名前を付けて保存|現在のファイルをほかの名前で保存"),
                QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), [this] { m_data.FileSaveStart(); });
    c.exit = command(QStringLiteral("終了"), QStringLiteral("終了|アプリケーションの終了"),
                     QKeySequence(Qt::CTRL | Qt::Key_Q), [this] { EndProgram(); });
    // The pointer is null until setRosterWindow is called, and again if the window is destroyed;
    // the command then does nothing.
    c.showRoster = command(QStringLiteral("名簿を表示"), {}, {}, [this] {
        if (m_roster)
            m_roster->showMaximized();
    });
    c.showDocument = command(QStringLiteral("書類を表示"), {}, {}, [this] {
        if (m_document)
            m_document->showMaximized();
    });
    c.tileSideBySide =
        command(QStringLiteral("左右に並べて表示"), QStringLiteral("左右に並べて表示"), {},
                [this] { TileSideBySide(); });
    c.tileStacked = command(QStringLiteral("上下に並べて表示"), QStringLiteral("上下に並べて表示"),
                            {}, [this] { TileStacked(); });
    c.guide = command(QStringLiteral("使い方"), QStringLiteral("使い方 (F1)|使い方の説明を開く"),
                      QKeySequence(Qt::Key_F1), [this] { showGuide(); });
    c.about = command(QStringLiteral("バージョン情報"),
                      QStringLiteral("バージョン情報|プログラム情報，バージョン番号，著作権の表示"),
                      {}, [this] {
                          if (m_hooks.showAbout)
                              m_hooks.showAbout();
                      });
    c.navi = command(QStringLiteral("ナビ"), {}, {}, [this] { NaviClick(); });
    c.navi->setIcon(style()->standardIcon(QStyle::SP_DirHomeIcon));
    c.navi->setObjectName(QStringLiteral("ToolButtonNavi"));

    m_windowMenu = new QMenu(QStringLiteral("ウィンドウ"), this);
    setHint(m_windowMenu->menuAction(), QStringLiteral("Window 関連コマンド"));
    m_windowMenu->addActions({c.showRoster, c.showDocument});
    m_windowMenu->addSeparator();
    m_windowMenu->addActions({c.tileSideBySide, c.tileStacked});
    m_helpMenu = new QMenu(QStringLiteral("ヘルプ"), this);
    setHint(m_helpMenu->menuAction(), QStringLiteral("ヘルプトピック"));
    m_helpMenu->addAction(c.guide);
    m_helpMenu->addSeparator();
    m_helpMenu->addAction(c.about);
    // With no hooks yet, this hides the new file, about and navigator commands until setHooks is
    // called with real ones.
    setHooks({});
}

void TForm1::setHooks(Hooks hooks)
{
    // The whole set is replaced, so a hook left empty in the new set is dropped and its command
    // hidden again.
    m_hooks = std::move(hooks);
    // A command whose window is not wired in is not offered.
    m_commands.fileNew->setVisible(bool(m_hooks.fileNew));
    m_commands.about->setVisible(bool(m_hooks.showAbout));
    m_commands.navi->setVisible(bool(m_hooks.showNavigator));
}

void TForm1::updateCaption()
{
    // The folder part is cut off. With no path there is no separator either: unsaved edits then
    // show as the program name followed directly by "*".
    const QString name = QFileInfo(m_data.shownPath()).fileName();
    const QString mark = m_data.model().FileData.HensyuB ? QStringLiteral("*") : QString();
    setWindowTitle(name.isEmpty() ? SoftWareName + mark
                                  : name + mark + QStringLiteral(" - ") + SoftWareName);
}

void TForm1::NaviClick()
{
    // A false answer means the user's work must stay as it is, so the navigator is not opened.
    if (!m_data.AskSaveChanges())
        return;
    if (m_hooks.showNavigator)
        m_hooks.showNavigator();
}

void TForm1::FileNewClick()
{
    // Unlike NaviClick, no save question is asked here; it belongs to the hook.
    if (m_hooks.fileNew)
        m_hooks.fileNew();
}

void TForm1::showGuide(const QString& page)
{
    // The pointer goes back to null if the window is destroyed, so a later call makes a new one
    // instead of using a dead one.
    if (!m_guide)
        m_guide = new widgets::GuideWindow(widgets::guideFolder(), this);
    m_guide->showPage(page);
}

QMdiSubWindow* TForm1::addChild(QWidget* widget, const QString& caption, const QList<QMenu*>& menus)
{
    auto* child = new KeptSubWindow;
    child->setWidget(widget);
    child->setAttribute(Qt::WA_DeleteOnClose, false);
    child->setWindowTitle(caption);
    child->setWindowIcon(programIcon());
    // The child's file menu carries the program's file commands around its own items.
    QList<QMenu*> shown = menus;
    // A child without menus still needs a place for the file commands, so it gets a file menu
    // owned by its widget.
    if (shown.isEmpty())
        shown.append(new QMenu(QStringLiteral("ファイル"), widget));
    QMenu* file = shown.first();
    const Commands& c = m_commands;
    // Null when the menu is empty; the four commands are then appended and the separator after
    // them is skipped. A menu with items A and B becomes new, open, save, save as, separator, A,
    // B, separator, exit.
    QAction* first = file->actions().value(0);
    file->insertActions(first, {c.fileNew, c.open, c.save, c.saveAs});
    if (first)
        file->insertSeparator(first);
    file->addSeparator();
    file->addAction(c.exit);
    shown << m_windowMenu << m_helpMenu;
    // Stored before the child joins the area and is shown, because its activation can call
    // showMenusOf, which reads this property under the same name.
    child->setProperty("tavelinMenus", QVariant::fromValue(shown));
    m_mdi->addSubWindow(child);
    // The two windows live as long as the program: their title bars offer no close box, which
    // could only minimise them (the frame's own close box ends the program).
    child->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    // Changing the window flags hides a widget, so the show has to come after them.
    child->show();
    return child;
}

void TForm1::showMenusOf(QMdiSubWindow* child)
{
    // Returning to the child whose menus are already up, for instance after a dialog, leaves the
    // menu bar alone.
    if (child == m_menuOwner)
        return;
    m_menuOwner = child;
    // Clearing takes the menus off the bar without deleting them; they belong to their parents and
    // are added again at the next switch.
    menuBar()->clear();
    const auto menus = child->property("tavelinMenus").value<QList<QMenu*>>();
    for (QMenu* menu : menus)
        menuBar()->addMenu(menu);
}

QSize initialFrameSize(QSize available, QSize decorations, int menuBarHeight)
{
    // With 1024 x 768 available, decorations of 16 x 64 and a menu bar of 22, the limit is 1008 x
    // 682, so the client is 1000 x 682 and the result 1000 x 704. Adding the 64 back fills the 768
    // exactly.
    const QSize client =
        QSize(1000, 800).boundedTo(available - decorations - QSize(0, menuBarHeight));
    return {client.width(), client.height() + menuBarHeight};
}

void TForm1::SyokiForm()
{
    updateCaption();
    m_toolBar->setFixedHeight(25);
    // Used when there is no primary screen to ask.
    QRect available(0, 0, 1280, 1024);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        available = screen->availableGeometry();
    resize(initialFrameSize(available.size(), QSize(16, 64), menuBar()->sizeHint().height()));
    // Comes after the resize, since rect() must already have the new size. On a 1920 x 1040 area
    // at the origin, a frame of 1000 x 822 goes to (959 - 499, 519 - 410) = (460, 109).
    move(available.center() - rect().center());
}

QString TForm1::FCommand(const QStringList& arguments)
{
    // Entry 0 is the program itself, so a file needs a second entry; later ones are ignored.
    return arguments.size() > 1 ? arguments.at(1) : QString();
}

bool TForm1::CloseQuery()
{
    return m_data.AskSaveChanges();
}

void TForm1::closeEvent(QCloseEvent* event)
{
    // Ignoring the event keeps the frame open when the save question is not settled.
    if (CloseQuery())
        event->accept();
    else
        event->ignore();
}

void TForm1::EndProgram()
{
    // The close query asks about saving exactly when something is unsaved; a question of its
    // own here would ask on an unchanged file, and twice on a changed one.
    close();
}

void TForm1::tile(bool sideBySide)
{
    // The standard tiling lays the children out in activation order, active one first.
    QList<QMdiSubWindow*> children = m_mdi->subWindowList(QMdiArea::ActivationHistoryOrder);
    // The history order puts the latest activated child last; reversing brings the active one to
    // the front.
    std::reverse(children.begin(), children.end());
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* c : children) {
        // Restored first, so that the geometry set below applies to a normal window.
        if (c->isMinimized() || c->isMaximized())
            c->showNormal();
        // A hidden child gets no share of the area. Children also count as hidden while the frame
        // itself is not shown, so tiling before then changes nothing.
        if (c->isVisible())
            shown << c;
    }
    if (shown.isEmpty())
        return;
    const QRect area = m_mdi->viewport()->rect();
    const int n = int(shown.size());
    // The last child takes what the integer division leaves over: an area 1001 wide with two
    // children gives 500 at x 0 and 501 at x 500.
    for (int i = 0; i < n; ++i) {
        QRect r;
        if (sideBySide) {
            const int w = area.width() / n;
            r = QRect(i * w, 0, i == n - 1 ? area.width() - i * w : w, area.height());
        } else {
            const int h = area.height() / n;
            r = QRect(0, i * h, area.width(), i == n - 1 ? area.height() - i * h : h);
        }
        shown[i]->setGeometry(r);
    }
}

void TForm1::maximize()
{
    // A frame that is already maximised may get no resize, and the flag would then wait for an
    // unrelated one. It is set before showMaximized because the resize can arrive during that
    // call.
    if (!isMaximized())
        m_maximizing = true;
    showMaximized();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Reading and clearing in one step makes a single resize use up the request; other resizes
    // stop here.
    if (!std::exchange(m_maximizing, false))
        return;
    // The workspace has taken the frame's new size in this same event.
    switch (std::exchange(m_arrangeWhenResized, Arrangement::None)) {
    // m_maximizing is already false, so tiling again from here does not book another repeat.
    case Arrangement::SideBySide:
        TileSideBySide();
        break;
    case Arrangement::Stacked:
        TileStacked();
        break;
    case Arrangement::None:
        break;
    }
}

void TForm1::TileSideBySide()
{
    // tile() orders by activation, so the document may come out on the left; WindowListPaper then
    // puts the roster there.
    tile(true);
    WindowListPaper();
    // The tiling just done used the old frame size, so it is noted for resizeEvent to repeat. A
    // later request replaces an earlier one.
    if (m_maximizing)
        m_arrangeWhenResized = Arrangement::SideBySide;
}

void TForm1::TileStacked()
{
    tile(false);
    WindowListPaperV();
    if (m_maximizing)
        m_arrangeWhenResized = Arrangement::Stacked;
}

void TForm1::WindowListPaper()
{
    // A roster at x 0 is already on the left, and swapping would move it away.
    if (!m_roster || !m_document || m_roster->x() == 0)
        return;
    // Saved before the roster moves, as the document needs the old value. With the document at 0
    // and the roster at 500, they end at 500 and 0.
    const int rosterLeft = m_roster->x();
    m_roster->move(m_document->x(), m_roster->y());
    m_document->move(rosterLeft, m_document->y());
}

void TForm1::WindowListPaperV()
{
    // The same rule for the vertical layout: a roster at y 0 is already on top.
    if (!m_roster || !m_document || m_roster->y() == 0)
        return;
    const int rosterTop = m_roster->y();
    m_roster->move(m_roster->x(), m_document->y());
    m_document->move(m_document->x(), rosterTop);
}
