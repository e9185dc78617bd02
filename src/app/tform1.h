#pragma once

#include "widgets/guidewindow.h"

#include <QList>
#include <QMainWindow>
#include <QMdiSubWindow>
#include <QPointer>
#include <functional>

class QMdiArea;
class QMenu;
class QToolBar;
class TFormData;

namespace platform {
class Dialogs;
}

// A child of the frame that is never destroyed: closing it only minimises it, because the
// roster and the document windows live for the whole run.
// The frame's size for a client area of 1000 x 800 where the screen can hold it. The client
// area is everything under the menu bar (tool bar, workspace and status bar), so only the menu
// bar is added; `decorations` is what the window manager's frame takes from the screen.
QSize initialFrameSize(QSize available, QSize decorations, int menuBarHeight);

class KeptSubWindow : public QMdiSubWindow
{
    Q_OBJECT
public:
    using QMdiSubWindow::QMdiSubWindow;

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The main frame: a multiple-document frame holding the roster and the document windows,
// with the toolbar, the save question on closing and the two window arrangements. It owns the
// commands of the whole program, so that each exists once whichever child is active.
class TForm1 : public QMainWindow
{
    Q_OBJECT
public:
    TForm1(TFormData& data, platform::Dialogs& dialogs, QWidget* parent = nullptr);

    // What the start-up sequence wires in; an empty one leaves its command out of the menus.
    struct Hooks
    {
        std::function<void()> fileNew;       // "新規作成": the save question, then a new file
        std::function<void()> showNavigator; // "ナビ", after the save question
        std::function<void()> showAbout;     // "バージョン情報"
    };
    void setHooks(Hooks hooks);

    // The program's commands, shown in the menus of every child.
    struct Commands
    {
        QAction* fileNew = nullptr;
        QAction* open = nullptr;
        QAction* save = nullptr;
        QAction* saveAs = nullptr;
        QAction* exit = nullptr;
        QAction* showRoster = nullptr;
        QAction* showDocument = nullptr;
        QAction* tileSideBySide = nullptr;
        QAction* tileStacked = nullptr;
        QAction* guide = nullptr; // "使い方" (F1)
        QAction* about = nullptr;
        QAction* navi = nullptr;
    };
    const Commands& commands() const { return m_commands; }

    // Adds one of the two child windows; its menus are shown while it is the active child.
    // The first of them is its file menu: the program's file commands go around the child's
    // own items. The window and help menus are the frame's.
    QMdiSubWindow* addChild(QWidget* widget, const QString& caption, const QList<QMenu*>& menus);
    void setRosterWindow(QMdiSubWindow* roster) { m_roster = roster; }
    void setDocumentWindow(QMdiSubWindow* document) { m_document = document; }
    QMdiSubWindow* rosterWindow() const { return m_roster; }
    QMdiSubWindow* documentWindow() const { return m_document; }
    QMdiArea* mdiArea() const { return m_mdi; }
    QToolBar* toolBar() const { return m_toolBar; }

    void SyokiForm();
    // The caption names the open file and marks unsaved changes: "会員証.tvd* - Vantory
    // Tavelin", the program name alone for a file never saved.
    void updateCaption();
    // The first command-line argument, or the empty text.
    static QString FCommand(const QStringList& arguments);
    // "終了": closes through the close query, which asks only when something is unsaved.
    void EndProgram();
    // The close query: asks about unsaved changes; true when the frame may close.
    bool CloseQuery();
    // Maximises the frame. The window manager gives it its new size later; an arrangement
    // asked for before then is made again once the size has come.
    void maximize();
    // Side by side and one above the other, with the roster moved first.
    void TileSideBySide();
    void TileStacked();
    void WindowListPaper();
    void WindowListPaperV();
    // "ナビ": the save question, then the navigator from its home page.
    void NaviClick();
    // "新規作成".
    void FileNewClick();
    // "使い方": the guide's window at `page` of the guide ("index.html#first-steps"), made the
    // first time and shown again after.
    void showGuide(const QString& page = QStringLiteral("index.html"));
    widgets::GuideWindow* guideWindow() const { return m_guide; }

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildCommands();
    void showMenusOf(QMdiSubWindow* child);
    void tile(bool sideBySide);

    enum class Arrangement { None, SideBySide, Stacked };
    // Between maximize() and the frame's next resize: the arrangement to make again then.
    bool m_maximizing = false;
    Arrangement m_arrangeWhenResized = Arrangement::None;

    TFormData& m_data;
    platform::Dialogs& m_dialogs;
    QMdiArea* m_mdi = nullptr;
    QToolBar* m_toolBar = nullptr;
    QPointer<QMdiSubWindow> m_roster;
    QPointer<QMdiSubWindow> m_document;
    QPointer<QMdiSubWindow> m_menuOwner;
    Hooks m_hooks;
    Commands m_commands;
    QMenu* m_windowMenu = nullptr;
    QMenu* m_helpMenu = nullptr;
    QPointer<widgets::GuideWindow> m_guide;
};
