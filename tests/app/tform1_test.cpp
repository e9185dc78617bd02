#include "app/tform1.h"

#include "model/tformdata.h"
#include "model/tvdformat.h"
#include "platform/scripteddialogs.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QWindow>
#include <gtest/gtest.h>

using platform::Answer;

namespace {

const QString ChangesQuestion = QStringLiteral("変更内容を保存しますか？");

// Builds a frame with two child windows, each bringing one menu of its own. Both children are
// added and registered as roster and document window before SyokiForm() and show(), so every test
// starts from a visible, fully wired frame.
class FrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model.MyDir = dir.path();
        model.roster.resize(2, 2);
        model.roster.setRowHeight(0, 20);
        model.roster.setRowHeight(1, 20);
        data.startHistory(); // as a file opened
        // The menus are children of frame, so Qt deletes them with it and the fixture never does.
        rosterMenu = new QMenu(QStringLiteral("名簿メニュー"), &frame);
        paperMenu = new QMenu(QStringLiteral("書類メニュー"), &frame);
        roster = frame.addChild(new QWidget, QStringLiteral("名簿"), {rosterMenu});
        paper = frame.addChild(new QWidget, QStringLiteral("書類"), {paperMenu});
        frame.setRosterWindow(roster);
        frame.setDocumentWindow(paper);
        frame.SyokiForm();
        frame.show();
    }

    // Reads the menu bar in its present order and without filtering hidden entries, so the result
    // changes as soon as another child's menu is swapped in.
    QStringList menuTitles() const
    {
        QStringList titles;
        for (QAction* a : frame.menuBar()->actions())
            titles << a->text();
        return titles;
    }

    // Declaration order matters: data is built from model and dialogs, and frame from data and
    // dialogs. Members are destroyed in reverse, so frame goes before the objects it was given.
    QTemporaryDir dir;
    Model model;
    platform::ScriptedDialogs dialogs;
    TFormData data{model, dialogs};
    TForm1 frame{data, dialogs};
    QMenu* rosterMenu = nullptr;
    QMenu* paperMenu = nullptr;
    QMdiSubWindow* roster = nullptr;
    QMdiSubWindow* paper = nullptr;
};

} // namespace

TEST_F(FrameTest, EndProgramAsksOnlyWhenSomethingIsUnsaved)
{
    // Unchanged: no question at all.
    frame.EndProgram();
    EXPECT_FALSE(frame.isVisible());
    // A null and an empty QString compare equal, so either one passes here.
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(FrameTest, EndProgramOnAChangedFileAsksOnce)
{
    // The flag is set directly, so no real edit is needed. The steps below share one frame and go
    // through the outcomes in turn: Cancel, Yes with the file dialog cancelled, Yes with a name,
    // and No.
    model.FileData.HensyuB = true;
    dialogs.expectMessage(ChangesQuestion, Answer::Cancel);
    frame.EndProgram();
    EXPECT_TRUE(frame.isVisible());

    dialogs.expectMessage(ChangesQuestion, Answer::Yes);
    dialogs.expectSaveFile(std::nullopt); // cancelled: nothing closes
    frame.EndProgram();
    EXPECT_TRUE(frame.isVisible());

    dialogs.expectMessage(ChangesQuestion, Answer::Yes);
    // The name is given without an extension, yet end.tvd is looked for below, so this also covers
    // the extension being added.
    dialogs.expectSaveFile(dir.filePath(QStringLiteral("end")));
    frame.EndProgram();
    EXPECT_FALSE(frame.isVisible());
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("end.tvd"))));

    // The previous step closed the frame. It is shown again and the flag set again, so the last
    // case does not depend on what the save left behind.
    frame.show();
    model.FileData.HensyuB = true;
    dialogs.expectMessage(ChangesQuestion, Answer::No);
    frame.EndProgram();
    EXPECT_FALSE(frame.isVisible());
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(FrameTest, CtrlSWritesTheOpenFileWithoutADialog)
{
    const QString path = dir.filePath(QStringLiteral("会員証.tvd"));
    {
        // The inner block destroys the QFile, which flushes and closes it before FileLoadAll reads
        // the same path.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(WriteTvd(model));
    }
    ASSERT_TRUE(data.FileLoadAll(path));
    // Changed after loading, so that the comparison at the end is made against the new state and
    // not the bytes written above.
    model.roster.setTitle(QStringLiteral("変えた題名"));
    // The key is sent to the native window, the route on which Qt matches shortcuts, so the window
    // has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    frame.activateWindow();
    QTest::keyClick(frame.windowHandle(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(model.FileData.HensyuB);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), WriteTvd(model));
    EXPECT_TRUE(dialogs.fileRequests.empty());
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(FrameTest, CloseQueryAsksOnlyWhenChanged)
{
    EXPECT_TRUE(frame.CloseQuery());
    model.FileData.HensyuB = true;
    dialogs.expectMessage(ChangesQuestion, Answer::Yes);
    dialogs.expectSaveFile(std::nullopt);
    // QWidget::close() returns false when the close is refused. Yes followed by a cancelled file
    // dialog must refuse it, and the flag stays set, so the next close asks again.
    EXPECT_FALSE(frame.close());
    dialogs.expectMessage(ChangesQuestion, Answer::No);
    EXPECT_TRUE(frame.close());
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(FrameTest, ArrangementsPutTheRosterFirst)
{
    // The document is active for this tiling and the roster for the next one. The roster must come
    // first both times, so the order cannot simply follow activation.
    frame.mdiArea()->setActiveSubWindow(paper);
    frame.TileSideBySide();
    EXPECT_EQ(roster->x(), 0);
    EXPECT_GT(paper->x(), 0);
    EXPECT_EQ(roster->y(), paper->y());

    frame.mdiArea()->setActiveSubWindow(roster);
    frame.TileStacked();
    EXPECT_EQ(roster->y(), 0);
    EXPECT_GT(paper->y(), 0);

    // Already in place: left as they are.
    const QRect r = roster->geometry(), p = paper->geometry();
    frame.WindowListPaperV();
    EXPECT_EQ(roster->geometry(), r);
    EXPECT_EQ(paper->geometry(), p);
}

TEST_F(FrameTest, TilingAskedWhileMaximisingFillsTheMaximisedFrame)
{
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&frame));
    // A known small size is settled first, so that a width above 500 later proves the maximised
    // size has arrived.
    frame.resize(500, 400);
    QTRY_COMPARE(frame.size(), QSize(500, 400));
    // What opening a file from the navigator with its maximise box ticked does.
    frame.maximize();
    // Called straight after maximize(), before the event loop has run here. The tiling must
    // therefore still fit once the larger size is delivered, which the next line waits for.
    frame.TileSideBySide();
    QTRY_VERIFY(frame.width() > 500);
    const QRect area = frame.mdiArea()->viewport()->rect();
    // Integer halves: in an area 1001 wide the roster gets 500, and the document must still end at
    // the last column, 1000.
    EXPECT_EQ(roster->geometry(), QRect(0, 0, area.width() / 2, area.height()));
    EXPECT_EQ(paper->geometry().right(), area.right());
    EXPECT_EQ(paper->height(), area.height());
}

TEST_F(FrameTest, WindowListPaperSwapsLeftEdges)
{
    roster->setGeometry(300, 10, 200, 100);
    paper->setGeometry(0, 40, 250, 120);
    frame.WindowListPaper();
    // Only the left edges 300 and 0 change places; the tops stay at 10 and 40.
    EXPECT_EQ(roster->pos(), QPoint(0, 10));
    EXPECT_EQ(paper->pos(), QPoint(300, 40));
}

TEST_F(FrameTest, ChildrenAreNeverDestroyedAndShowTheirMenus)
{
    frame.mdiArea()->setActiveSubWindow(roster);
    EXPECT_EQ(menuTitles(), QStringList({"名簿メニュー", "ウィンドウ", "ヘルプ"}));
    frame.mdiArea()->setActiveSubWindow(paper);
    EXPECT_EQ(menuTitles(), QStringList({"書類メニュー", "ウィンドウ", "ヘルプ"}));

    // A QPointer turns null when its object is deleted, so the assertion below stops the test
    // before paper is used again.
    QPointer<QMdiSubWindow> watched = paper;
    paper->close();
    QCoreApplication::processEvents();
    ASSERT_TRUE(watched);
    EXPECT_TRUE(paper->isMinimized());
    EXPECT_EQ(frame.mdiArea()->subWindowList().size(), 2);
}

TEST_F(FrameTest, TheChildrenOfferNoCloseBox)
{
    // Where the style puts each child's close box, normal and minimised: nowhere.
    for (QMdiSubWindow* child : {roster, paper}) {
        for (bool minimised : {false, true}) {
            SCOPED_TRACE(child->windowTitle().toStdString() + (minimised ? " minimised" : ""));
            if (minimised)
                child->showMinimized();
            QStyleOptionTitleBar title;
            // Asks the style the question a title bar would, using the child's own flags and
            // state. All sub-controls are requested, so an empty rectangle comes from the flags
            // and not from the request.
            title.initFrom(child);
            title.rect = QRect(0, 0, child->width(), 30);
            title.subControls = QStyle::SC_All;
            title.titleBarFlags = child->windowFlags();
            title.titleBarState = uint(child->windowState());
            const QRect close = child->style()->subControlRect(
                QStyle::CC_TitleBar, &title, QStyle::SC_TitleBarCloseButton, child);
            EXPECT_TRUE(close.isEmpty());
            // The other buttons stay.
            EXPECT_FALSE(child->style()
                             ->subControlRect(QStyle::CC_TitleBar, &title,
                                              QStyle::SC_TitleBarMaxButton, child)
                             .isEmpty());
        }
        child->showNormal();
    }
}

TEST(FrameCommand, OnlyTheFirstArgumentIsAFile)
{
    // The first entry is the program name. Without a second one the result is empty.
    EXPECT_EQ(TForm1::FCommand({"tavelin"}), QString());
    EXPECT_EQ(TForm1::FCommand({"tavelin", "a b.tvd", "second.tvd"}), QStringLiteral("a b.tvd"));
}

TEST(InitialFrameSize, TheClientAreaUnderTheMenuBarIs1000By800WhereTheScreenHoldsIt)
{
    struct Case
    {
        QSize available;
        QSize expected;
    };
    // Decorations take 16 by 64 and the menu bar 22. The wanted height is 800 + 22 = 822; 1016 -
    // 16 = 1000 and 886 - 64 = 822 just reach the full size, while 800 - 16 = 784 and 600 - 64 =
    // 536 limit it.
    const Case cases[] = {
        {{1920, 1040}, {1000, 822}}, // tool bar and status bar are inside the 800
        {{1016, 886}, {1000, 822}},  // just room enough
        {{800, 600}, {784, 536}},    // a small screen: the window fits it, decorations included
    };
    for (const Case& c : cases)
        EXPECT_EQ(initialFrameSize(c.available, QSize(16, 64), 22), c.expected)
            << c.available.width() << "x" << c.available.height();
}

TEST_F(FrameTest, TheToolBarAndStatusBarShareTheClientAreaWithTheWorkspace)
{
    // Whatever the screen, the frame is its client area plus the menu bar only.
    const QSize expected = initialFrameSize(frame.screen()->availableGeometry().size(),
                                            QSize(16, 64), frame.menuBar()->sizeHint().height());
    // size() leaves out the window decorations, as does the expected value.
    EXPECT_EQ(frame.size(), expected);
}

TEST_F(FrameTest, EachChildsFileMenuCarriesTheProgramsCommandsOnce)
{
    // Hidden actions are skipped and separators become "-", so a command that exists but is not
    // offered counts as absent.
    const auto items = [](QMenu* menu) {
        QStringList texts;
        for (QAction* a : menu->actions())
            if (a->isVisible())
                texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return texts;
    };
    // A command whose window is not wired in is not offered.
    EXPECT_EQ(items(rosterMenu), QStringList({"開く", "保存", "名前を付けて保存", "-", "終了"}));
    int news = 0;
    int abouts = 0;
    // The middle hook stays empty. Once the first is set, 新規作成 joins the visible entries.
    frame.setHooks({[&] { ++news; }, {}, [&] { ++abouts; }});
    EXPECT_EQ(items(rosterMenu),
              QStringList({"新規作成", "開く", "保存", "名前を付けて保存", "-", "終了"}));
    // One action for both windows: the same command whichever child is active.
    EXPECT_EQ(rosterMenu->actions().value(0), paperMenu->actions().value(0));
    frame.commands().fileNew->trigger();
    frame.commands().about->trigger();
    EXPECT_EQ(news, 1);
    EXPECT_EQ(abouts, 1);

    frame.commands().showRoster->trigger();
    EXPECT_TRUE(roster->isMaximized());
    frame.commands().showDocument->trigger();
    EXPECT_TRUE(paper->isMaximized());

    // The keys reach the frame's commands from inside a child.
    QWindow* window = frame.windowHandle();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    roster->widget()->setFocus();
    // Ctrl+O is answered with a cancelled dialog, so nothing is loaded before Ctrl+N is tried.
    dialogs.expectOpenFile(std::nullopt);
    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    // One run from trigger() above and one from Ctrl+N.
    EXPECT_EQ(news, 2);
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(FrameTest, TheGuideOpensAtItsContentsFromTheHelpMenuAndFromF1)
{
    QMenu* help = nullptr;
    for (QAction* a : frame.menuBar()->actions())
        if (a->text() == QStringLiteral("ヘルプ"))
            help = a->menu();
    ASSERT_NE(help, nullptr);
    QAction* guide = nullptr;
    for (QAction* a : help->actions())
        if (a->text() == QStringLiteral("使い方"))
            guide = a;
    ASSERT_NE(guide, nullptr);
    EXPECT_TRUE(guide->isVisible());
    guide->trigger();
    widgets::GuideWindow* window = frame.guideWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->shownPage(), QStringLiteral("index.html"));
    EXPECT_TRUE(window->browser()->toPlainText().contains(QStringLiteral("はじめの一歩")));

    // Read on and closed: F1 in the frame brings the same window back at the contents.
    window->showPage(QStringLiteral("print.html"));
    window->close();
    frame.activateWindow();
    // A window shortcut is matched only while its window is active, and the guide was in use just
    // before.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    QTest::keyClick(frame.windowHandle(), Qt::Key_F1);
    EXPECT_EQ(frame.guideWindow(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->shownPage(), QStringLiteral("index.html"));
    EXPECT_EQ(dialogs.verify(), QString());
}
