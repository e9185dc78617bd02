#include "app/tform1.h"

#include "app/appicon.h"
#include "model/tformdata.h"
#include "platform/colors.h"
#include "platform/dialogs.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>

#include <utility>

Q_DECLARE_METATYPE(QList<QMenu*>)

void KeptSubWindow::closeEvent(QCloseEvent* event)
{
    event->ignore();
    showMinimized();
}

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

    QAction* navi =
        m_toolBar->addAction(style()->standardIcon(QStyle::SP_DirHomeIcon), QStringLiteral("ナビ"));
    navi->setObjectName(QStringLiteral("ToolButtonNavi"));
    if (auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(navi)))
        button->setFixedWidth(51);
    connect(navi, &QAction::triggered, this, &TForm1::NaviClick);

    QAction* save = m_toolBar->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton),
                                         QStringLiteral("保存"));
    save->setObjectName(QStringLiteral("ToolButtonSave"));
    if (auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(save)))
        button->setFixedWidth(51);
    connect(save, &QAction::triggered, this, [this] { m_data.FileSave(); });
    // Anywhere in the frame, whichever child window has the focus.
    save->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    save->setToolTip(QStringLiteral("保存 (Ctrl+S)"));

    // A dialog makes the area report no active child: the last child's menus stay.
    connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* child) {
        if (child)
            showMenusOf(child);
    });
}

void TForm1::updateCaption()
{
    const QString name = QFileInfo(m_data.shownPath()).fileName();
    const QString mark = m_data.model().FileData.HensyuB ? QStringLiteral("*") : QString();
    setWindowTitle(name.isEmpty() ? SoftWareName + mark
                                  : name + mark + QStringLiteral(" - ") + SoftWareName);
}

void TForm1::NaviClick()
{
    if (!m_data.AskSaveChanges())
        return;
    if (showNavigator)
        showNavigator();
}

QMdiSubWindow* TForm1::addChild(QWidget* widget, const QString& caption, const QList<QMenu*>& menus)
{
    auto* child = new KeptSubWindow;
    child->setWidget(widget);
    child->setAttribute(Qt::WA_DeleteOnClose, false);
    child->setWindowTitle(caption);
    child->setWindowIcon(programIcon());
    child->setProperty("tavelinMenus", QVariant::fromValue(menus));
    m_mdi->addSubWindow(child);
    // The two windows live as long as the program: their title bars offer no close box, which
    // could only minimise them (the frame's own close box ends the program).
    child->setWindowFlags(Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowMinMaxButtonsHint);
    child->show();
    return child;
}

void TForm1::showMenusOf(QMdiSubWindow* child)
{
    if (child == m_menuOwner)
        return;
    m_menuOwner = child;
    menuBar()->clear();
    const auto menus = child->property("tavelinMenus").value<QList<QMenu*>>();
    for (QMenu* menu : menus)
        menuBar()->addMenu(menu);
}

QSize initialFrameSize(QSize available, QSize decorations, int menuBarHeight)
{
    const QSize client =
        QSize(1000, 800).boundedTo(available - decorations - QSize(0, menuBarHeight));
    return {client.width(), client.height() + menuBarHeight};
}

void TForm1::SyokiForm()
{
    updateCaption();
    m_toolBar->setFixedHeight(25);
    QRect available(0, 0, 1280, 1024);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        available = screen->availableGeometry();
    resize(initialFrameSize(available.size(), QSize(16, 64), menuBar()->sizeHint().height()));
    move(available.center() - rect().center());
}

QString TForm1::FCommand(const QStringList& arguments)
{
    return arguments.size() > 1 ? arguments.at(1) : QString();
}

bool TForm1::CloseQuery()
{
    return m_data.AskSaveChanges();
}

void TForm1::closeEvent(QCloseEvent* event)
{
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
    std::reverse(children.begin(), children.end());
    QList<QMdiSubWindow*> shown;
    for (QMdiSubWindow* c : children) {
        if (c->isMinimized() || c->isMaximized())
            c->showNormal();
        if (c->isVisible())
            shown << c;
    }
    if (shown.isEmpty())
        return;
    const QRect area = m_mdi->viewport()->rect();
    const int n = int(shown.size());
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
    if (!isMaximized())
        m_maximizing = true;
    showMaximized();
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    if (!std::exchange(m_maximizing, false))
        return;
    // The workspace has taken the frame's new size in this same event.
    switch (std::exchange(m_arrangeWhenResized, Arrangement::None)) {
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
    tile(true);
    WindowListPaper();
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
    if (!m_roster || !m_document || m_roster->x() == 0)
        return;
    const int rosterLeft = m_roster->x();
    m_roster->move(m_document->x(), m_roster->y());
    m_document->move(rosterLeft, m_document->y());
}

void TForm1::WindowListPaperV()
{
    if (!m_roster || !m_document || m_roster->y() == 0)
        return;
    const int rosterTop = m_roster->y();
    m_roster->move(m_roster->x(), m_document->y());
    m_document->move(m_document->x(), rosterTop);
}
