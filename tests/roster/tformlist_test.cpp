/*
 * Drives a real roster window, with its grid, text fields, menus, font picker and undo history,
 * and checks the results in the model, in the pixels and in the bytes that would be saved. Input
 * goes in by three routes: straight to the grid's mouse handlers, through the command object, or
 * as events on the native window, where Qt picks the receiver and moves the focus. Dialogs are
 * answered in advance: scripted replies and modal handlers have to be queued before the command
 * that opens them. The model's HensyuB flag and the history in the file service are the state that
 * ties the tests together.
 */
#include "modalwaits.h"
#include "model/tformdata.h"
#include "model/tvdformat.h"
#include "platform/clipboard.h"
#include "platform/colors.h"
#include "platform/imagecodec.h"
#include "platform/scripteddialogs.h"
#include "platform/widgets/vclscrollbar.h"
#include "roster/tformcellset.h"
#include "roster/tformlist.h"
#include "roster/tformlistpic.h"
#include "roster/tformnew.h"
#include "widgets/picturefile.h"
#include "widgets/tformfontname.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QWindow>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// DroppedPictureFiles passes these two texts to expectMessage, so their wording has to agree with
// what the drop command shows.
const QString TwoFiles =
    QStringLiteral("２つ以上のファイルを、ドラッグドロップすることは、できません。");
const QString NoCell = QStringLiteral("画像を入力するセルが、選択されていません。");

// googletest builds a new fixture object for each test, so no roster, queued dialog or history
// passes from one test to the next.
class RosterWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The fixed size matters to the tests that click through the window: a cell has to be in
        // view to be hit. The two repaint counters are attached after SyokiForm, so that whatever
        // it triggers while starting is not counted.
        list = std::make_unique<TFormList>(model, data, dialogs);
        list->resize(800, 600);
        list->show();
        list->SyokiForm();
        setHook(&TFormList::Hooks::repaintPaper, [this] { ++paperRepaints; });
        // A change reaches the document's page through the file service, not the roster.
        redraws =
            data.follow([this](TFormData::Change) { ++paperRepaints; }, TFormData::Order::Redraw);
    }
    // An empty string from verify means the scripted dialogs have nothing to report; otherwise the
    // text it returns is printed as the failure. Being in TearDown, the check covers the tests
    // that never call verify themselves.
    void TearDown() override { EXPECT_EQ(dialogs.verify(), QString()); }

    Roster& table() { return model.roster; }
    // "新規作成" as the frame runs it for the roster: the save question, then a new roster of
    // the counts the dialog asks for.
    void newFile()
    {
        // A false answer stands for Cancel and ends the command here. The argument 1 opens the
        // dialog for the counts, so a modal handler must already be waiting; FileNew(0) takes the
        // counts from the dialog's fields without showing it.
        if (data.AskSaveChanges())
            list->commands()->FileNew(1);
    }
    roster::RosterGrid* grid() { return list->grid(); }
    // One of the window's hooks set, the others kept.
    void setHook(std::function<void()> TFormList::Hooks::*hook, std::function<void()> f)
    {
        // The window hands out and takes back the whole set of hooks, so the current set is read
        // first and written back with one member replaced. Passing nullptr as f empties that hook,
        // as the print preview test does.
        TFormList::Hooks hooks = list->hooks();
        hooks.*hook = std::move(f);
        list->setHooks(std::move(hooks));
    }
    // Takes the column first, while the roster's own calls take the row first: text(2, 3) reads
    // the cell written by table().setText(3, 2, ...). Keep the two orders apart when adding
    // checks.
    QString text(int x, int y) { return table().text(y, x).toString(); }
    // A click on a cell as a user makes it: press and release at the cell's middle.
    void clickCell(int x, int y)
    {
        // The scroll position given is 0, so the click lands on the wanted cell only while the
        // grid is unscrolled. For cell (2, 3) of a new roster the corner is at 126, 60 and the
        // press at 136, 70. The handlers are called directly, so even a cell below the visible
        // panel can be clicked.
        const int px = roster::cellLeft(table(), 0, x) + 10;
        const int py = roster::cellTop(table(), 0, y, grid()->headerRowHeight()) + 10;
        grid()->ImageListMouseDown(Qt::LeftButton, px, py);
        grid()->ImageListMouseUp(Qt::LeftButton, px, py);
    }
    // Where a cell's middle lies in the window, for events sent as the desktop sends them.
    QPoint inWindow(int x, int y)
    {
        // Uses the scroll positions of the moment, so ask for the point after scrolling, not
        // before. The result is in the roster window's coordinates, mapped from the widget that
        // shows the grid.
        const int px = roster::cellLeft(table(), grid()->scrollBarH()->Position(), x) + 10;
        const int py = roster::cellTop(table(), grid()->scrollBarV()->Position(), y,
                                       grid()->headerRowHeight()) +
                       10;
        return grid()->picture()->mapTo(list.get(), QPoint(px, py));
    }
    QWindow* window()
    {
        // ASSERT macros need a function returning void, so a window that never appears is recorded
        // as a failure and the handle is still returned.
        if (!QTest::qWaitForWindowExposed(list->windowHandle()))
            ADD_FAILURE() << "the roster window was never shown";
        return list->windowHandle();
    }
    // A press on one cell, moves to another and a release there, through the window.
    void dragThroughWindow(QPoint fromCell, QPoint toCell)
    {
        // Waiting for the window comes first, so both points are worked out on a window that is on
        // screen. The second move falls between press and release and so arrives as a drag; when
        // both cells are the same the whole is a plain click.
        QWindow* w = window();
        const QPoint from = inWindow(fromCell.x(), fromCell.y());
        const QPoint to = inWindow(toCell.x(), toCell.y());
        QTest::mouseMove(w, from);
        QTest::mousePress(w, Qt::LeftButton, {}, from);
        QTest::mouseMove(w, to);
        QTest::mouseRelease(w, Qt::LeftButton, {}, to);
    }
    void clickThroughWindow(int x, int y) { dragThroughWindow({x, y}, {x, y}); }
    void clickWidget(QWidget* w)
    {
        // The click goes to the window at the widget's centre and not to the widget itself, so
        // focus changes happen as they do for a user, and a widget covered by another would not
        // receive it.
        QTest::mouseClick(window(), Qt::LeftButton, {}, w->mapTo(list.get(), w->rect().center()));
    }
    void keyThroughWindow(Qt::Key key, Qt::KeyboardModifiers mods = {})
    {
        // The key goes to whatever holds the focus, with shortcuts considered on the way. Tests
        // use it to prove that the right part of the window reacts, which a key sent straight to
        // the cell editor would not show.
        QTest::keyClick(window(), key, mods);
    }

    QString writeJpeg(const QString& name)
    {
        // The width of 40 serves as a mark: tests that find a picture 40 wide in a cell know it
        // came from this file and not from an image made in memory. The content is JPEG whatever
        // the name says, so names such as PHOTO.JPG can be tried.
        QImage img(40, 20, QImage::Format_RGB32);
        img.fill(Qt::red);
        const QString path = dir.filePath(name);
        img.save(path, "JPEG");
        return path;
    }

    // The order of these members counts. data refers to model and dialogs, and list to all three,
    // so they are built first; destruction runs backwards, which drops the redraws subscription
    // and the window before the objects they use.
    Model model;
    platform::ScriptedDialogs dialogs;
    TFormData data{model, dialogs};
    std::unique_ptr<TFormList> list;
    QTemporaryDir dir;
    // Raised from two sources, the window's repaintPaper hook and the changes reported by data, so
    // one edit may count more than once. Compare it with a lower bound, not with an exact number.
    int paperRepaints = 0;
    TFormData::Following redraws;
};

} // namespace

TEST_F(RosterWindow, StartsWithANewRosterAndNoSelection)
{
    EXPECT_EQ(list->windowTitle(), "名簿");
    // Row 0 is the header and column 0 the numbers, so these counts mean 30 data rows and 10 data
    // columns.
    EXPECT_EQ(table().rowCount(), 31);
    EXPECT_EQ(table().colCount(), 11);
    EXPECT_EQ(grid()->selection().SX1, -1);
    EXPECT_EQ(list->fontNameField()->text(), "ＭＳ Ｐゴシック");
    EXPECT_EQ(list->fontSizeField()->text(), "14");
    EXPECT_EQ(list->titleField()->text(), "");
    // One more edge than there are columns: columnEdges()[c + 1] is the right edge of column c.
    EXPECT_EQ(grid()->columnEdges().size(), 12u);
    // The number column is 36 wide and the ten data columns 90 each; the last pixel is the closing
    // grid line. Likewise the 31 rows of 20 give 620 and one line more.
    EXPECT_EQ(grid()->pictureWidth(), 36 + 900 + 1);
    EXPECT_EQ(grid()->pictureHeight(), 31 * 20 + 1);
    // Only what the panel shows is painted.
    EXPECT_EQ(grid()->gridImage().size(), QSize(std::min(937, grid()->panel()->width()),
                                                std::min(621, grid()->panel()->height())));
    QStringList titles;
    for (QMenu* m : list->menus())
        titles << m->title();
    EXPECT_EQ(titles, QStringList({"ファイル", "編集"}));
}

TEST_F(RosterWindow, PaintedPixelsOfASmallGrid)
{
    // Two by two cells fit inside the panel, so the painted image is the whole grid, 217 by 61,
    // and not a part cut to the panel. The counts are put into the dialog's fields because
    // FileNew(0) reads them there.
    list->formNew()->MemoRows->setText("2");
    list->formNew()->MemoCols->setText("2");
    list->commands()->FileNew(0);
    const QImage& img = grid()->gridImage();
    ASSERT_EQ(img.size(), QSize(36 + 180 + 1, 3 * 20 + 1));
    const QColor fix(192, 220, 192);
    const QColor line(218, 220, 221);
    // The sample points follow from the sizes: column 1 runs from x = 36 to the line at 126, the
    // header from y = 0 to 20, data row 1 from there to the line at 40. So (100, 45) lies in
    // column 1 of data row 2, away from any line.
    EXPECT_EQ(img.pixelColor(40, 1), fix);                    // header row
    EXPECT_EQ(img.pixelColor(2, 30), fix);                    // number column
    EXPECT_EQ(img.pixelColor(126, 30), line);                 // grid line between data columns
    EXPECT_EQ(img.pixelColor(60, 40), line);                  // grid line under data row 1
    EXPECT_EQ(img.pixelColor(36, 30), QColor(160, 160, 160)); // number column edge
    EXPECT_EQ(img.pixelColor(100, 45), Qt::white);            // empty data cell
    // Beyond the last column and below the last row the workspace colour shows.
    const QImage panel = grid()->panel()->grab().toImage();
    const QColor workspace(171, 171, 171);
    // The grid ends at x = 216 and y = 60, so one point lies to its right and the other below it.
    // The panel is grabbed here since the grid's own image stops at the grid.
    EXPECT_EQ(panel.pixelColor(300, 30), workspace);
    EXPECT_EQ(panel.pixelColor(50, 100), workspace);
}

TEST_F(RosterWindow, SelectionFillAndHeaderOnlySelection)
{
    const QColor fill(215, 228, 242);
    // The press at (50, 30) is in cell (1, 1); the move to (140, 50) is past x = 126 and y = 40
    // and so reaches cell (2, 2). A selection of more than one cell opens no editor.
    grid()->ImageListMouseDown(Qt::LeftButton, 50, 30);
    grid()->ImageListMouseMove(140, 50);
    grid()->ImageListMouseUp(Qt::LeftButton, 140, 50);
    EXPECT_EQ(grid()->selection().SX1, 1);
    EXPECT_EQ(grid()->selection().SY1, 1);
    EXPECT_EQ(grid()->selection().SX2, 2);
    EXPECT_EQ(grid()->selection().SY2, 2);
    EXPECT_FALSE(grid()->cellEditor()->isVisible());
    EXPECT_EQ(grid()->gridImage().pixelColor(100, 45), fill);

    // Header cells only: a frame but no fill.
    grid()->ImageListMouseDown(Qt::LeftButton, 50, 10);
    // No move is sent before this release, so the release itself has to carry the selection on to
    // column 2. Both points have y = 10, inside the header, which gives the row range 0 to 0.
    grid()->ImageListMouseUp(Qt::LeftButton, 140, 10);
    EXPECT_EQ(grid()->selection().SY1, 0);
    EXPECT_EQ(grid()->selection().SY2, 0);
    // The same pixel showed the fill a moment ago, so white here also proves that the earlier
    // selection was painted over.
    EXPECT_EQ(grid()->gridImage().pixelColor(100, 45), Qt::white);
    EXPECT_NE(grid()->gridImage().pixelColor(100, 10), fill);
}

TEST_F(RosterWindow, EditorSitsOverTheCellAndStoresEveryKeystroke)
{
    // The model keeps line ends as CR LF, while the editor's plain text holds a bare LF. The check
    // on toPlainText below fixes that difference.
    table().setText(3, 2, u"x\r\ny");
    clickCell(2, 3);
    ASSERT_TRUE(grid()->cellEditor()->isVisible());
    // The cell starts at 36 + 90 = 126 across and 20 + 2 * 20 = 60 down. The editor is one pixel
    // larger than the 90 by 20 cell each way, so it covers the grid lines on both sides.
    EXPECT_EQ(grid()->cellEditor()->geometry(), QRect(126, 60, 91, 21));
    EXPECT_EQ(grid()->cellEditor()->toPlainText(), "x\ny");
    grid()->cellEditor()->clear();
    EXPECT_EQ(text(2, 3), "");
    const int before = paperRepaints;
    QTest::keyClicks(grid()->cellEditor(), "ab");
    EXPECT_EQ(text(2, 3), "ab");
    // Two keys must give at least two repaints, which shows that storing happens at each key and
    // does not wait for the editor to close.
    EXPECT_GE(paperRepaints, before + 2);
    EXPECT_TRUE(model.FileData.HensyuB);

    // Tab never puts a TAB into a cell, where it would split the cell on the clipboard.
    QTest::keyClick(grid()->cellEditor(), Qt::Key_Tab);
    EXPECT_EQ(text(2, 3), "ab");

    // Enter in the last cell of the last row goes back to (1, 1).
    model.FileData.HensyuB = false;
    // Row 30 starts at y = 20 + 29 * 20 = 600, below what a window 600 high can show. The click
    // still works because clickCell calls the grid's handlers without going through the window.
    clickCell(10, 30);
    QTest::keyClick(grid()->cellEditor(), Qt::Key_Return);
    EXPECT_EQ(grid()->selection().SX1, 1);
    EXPECT_EQ(grid()->selection().SY1, 1);
    EXPECT_EQ(grid()->selection().SX2, 1);
    EXPECT_TRUE(grid()->cellEditor()->isVisible());
    EXPECT_EQ(grid()->cellEditor()->geometry().topLeft(), QPoint(36, 20));
}

TEST_F(RosterWindow, EnterBringsTheEditorsCellIntoView)
{
    // The editor stands over its own cell, wholly inside the part of the grid that is seen.
    auto expectEditorOnItsCellInView = [this] {
        // The positions count columns and rows scrolled away, so the first ones shown are posH + 1
        // and posV + 1; a selected cell at or before the position would be hidden. A failing
        // ASSERT in here leaves only the lambda, and the test runs on.
        const int posH = grid()->scrollBarH()->Position();
        const int posV = grid()->scrollBarV()->Position();
        ASSERT_TRUE(grid()->cellEditor()->isVisible());
        EXPECT_GT(grid()->selection().SX1, posH);
        EXPECT_GT(grid()->selection().SY1, posV);
        const QRect editor = grid()->cellEditor()->geometry();
        EXPECT_EQ(editor.topLeft(), QPoint(roster::cellLeft(table(), posH, grid()->selection().SX1),
                                           roster::cellTop(table(), posV, grid()->selection().SY1,
                                                           grid()->headerRowHeight())));
        EXPECT_TRUE(QRect(QPoint(0, 0), grid()->panel()->size()).contains(editor))
            << editor.x() << "," << editor.y() << " " << editor.width() << "x" << editor.height();
    };

    // Along the last row seen whole: the columns beyond the right edge, then the next row,
    // below the bottom edge, back at column 1.
    const int lastSeen = (grid()->panel()->height() - grid()->headerRowHeight() - 1) / 20;
    clickThroughWindow(1, lastSeen);
    for (int step = 1; step <= 10; ++step) {
        SCOPED_TRACE(step);
        keyThroughWindow(Qt::Key_Return);
        // Starting in column 1, steps 1 to 9 reach columns 2 to 10; step 10 wraps to column 1 of
        // the next row, the first one not seen whole.
        EXPECT_EQ(grid()->selection().SY1, step < 10 ? lastSeen : lastSeen + 1);
        expectEditorOnItsCellInView();
    }

    // A long roster scrolled to its end: Enter in its last cell goes back to (1, 1).
    list->formNew()->MemoRows->setText("2000");
    list->commands()->FileNew(0);
    // Both bars go to their ends so that cell (10, 2000) is on screen, as a click through the
    // window needs. Enter then has to undo the scrolling in both directions to show (1, 1).
    grid()->scrollBarV()->setPosition(grid()->scrollBarV()->Max());
    grid()->scrollBarH()->setPosition(grid()->scrollBarH()->Max());
    clickThroughWindow(10, 2000);
    ASSERT_EQ(grid()->selection().SY1, 2000);
    ASSERT_EQ(grid()->selection().SX1, 10);
    keyThroughWindow(Qt::Key_Return);
    EXPECT_EQ(grid()->selection().SX1, 1);
    EXPECT_EQ(grid()->selection().SY1, 1);
    expectEditorOnItsCellInView();
    EXPECT_EQ(grid()->scrollBarV()->Position(), 0);
}

TEST_F(RosterWindow, ShortcutsActOnCellsWhileTheEditorHasTheFocus)
{
    clickCell(1, 1);
    ASSERT_TRUE(grid()->cellEditor()->isVisible());
    // Tabs part columns and line breaks part rows, so this fills (1, 1), (2, 1) and (1, 2). The
    // rows differ in length on purpose. The key is sent to the editor, yet the text must spread
    // over cells and not land in the editor.
    platform::setClipboardText("p\tq\nr");
    QTest::keyClick(grid()->cellEditor(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(text(1, 1), "p");
    EXPECT_EQ(text(2, 1), "q");
    EXPECT_EQ(text(1, 2), "r");
    EXPECT_FALSE(grid()->cellEditor()->isVisible());

    // Copy from the editor copies the selected cell, with Linux line ends, and leaves it open.
    clickCell(1, 1);
    QTest::keyClick(grid()->cellEditor(), Qt::Key_C, Qt::ControlModifier);
    // One copied cell is still a row of its own, hence the line end after the text.
    EXPECT_EQ(QApplication::clipboard()->text(), "p\n");
    EXPECT_TRUE(grid()->cellEditor()->isVisible());

    // Cut closes the editor; the cell keeps its text until the next paste.
    QTest::keyClick(grid()->cellEditor(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_FALSE(grid()->cellEditor()->isVisible());
    EXPECT_EQ(text(1, 1), "p");
}

TEST_F(RosterWindow, AwkwardCellsSurviveCtrlCAndCtrlVThroughTheWindow)
{
    // Each text holds something that clipboard text uses for its own structure: quotes, a TAB, a
    // line break, or nothing. The first two stand side by side because an opening quote in one
    // cell and a closing one in the next could be read as a single quoted cell.
    const QStringList cells = {"\"abc", "x\"", "tail", "a\tb", "l1\r\nl2", "", "\"\""};
    for (int x = 0; x < cells.size(); ++x)
        table().setText(1, x + 1, cells[x]);
    dragThroughWindow({1, 1}, {int(cells.size()), 1});
    ASSERT_EQ(grid()->selection().SX2, cells.size());
    keyThroughWindow(Qt::Key_C, Qt::ControlModifier);
    clickThroughWindow(1, 4);
    ASSERT_TRUE(grid()->cellEditor()->isVisible());
    keyThroughWindow(Qt::Key_V, Qt::ControlModifier);
    for (int x = 0; x < cells.size(); ++x)
        EXPECT_EQ(text(x + 1, 4), cells[x]) << x;
    // Had the line break inside "l1\r\nl2" been taken for the end of a row, the rest would have
    // spilled into row 5.
    EXPECT_EQ(text(1, 5), "");
}

TEST_F(RosterWindow, TypingAfterASaveAsksAgainOnClose)
{
    clickThroughWindow(1, 1);
    for (const char c : {'a', 'b', 'c'})
        QTest::keyClick(window(), c);
    // The path answers the save dialog that FileSaveStart opens, as this roster has no file yet.
    // The save must leave the editor open and typing able to go on, since no cell is clicked again
    // before "def".
    dialogs.expectSaveFile(dir.filePath("roster.tvd"));
    ASSERT_TRUE(data.FileSaveStart());
    ASSERT_FALSE(model.FileData.HensyuB);
    for (const char c : {'d', 'e', 'f'})
        QTest::keyClick(window(), c);
    EXPECT_EQ(text(1, 1), "abcdef");
    // Answering No still yields true, meaning the caller may go on; Cancel is the answer that
    // yields false.
    dialogs.expectMessage(QStringLiteral("変更内容を保存しますか？"), platform::Answer::No);
    EXPECT_TRUE(data.AskSaveChanges());
}

// Runs a list of commands against one window and checks after each that it set HensyuB and
// reported the expected kind of change. Preparation and command are kept apart so that the flag
// can be cleared between them; otherwise a click that only selects a cell could hide a command
// that forgets to mark the file.
TEST_F(RosterWindow, EveryCommandThatChangesTheFileMarksIt)
{
    using Change = TFormData::Change;
    std::vector<Change> reported;
    const auto following = data.follow([&](Change what) { reported.push_back(what); });
    const QString jpeg = writeJpeg("cell.jpg");
    QImage blue(6, 6, QImage::Format_RGB32);
    blue.fill(Qt::blue);
    auto typeThroughWindow = [this](const char* keys) {
        for (const char* c = keys; *c; ++c)
            QTest::keyClick(window(), *c);
    };
    // Puts a blue picture 6 pixels wide into row 3, column 3. Both steps on the picture window
    // call it, as the first of them deletes the picture that the second needs.
    auto pictureCell = [&] {
        table().setPicture(3, 3, Picture::fromImage(blue));
        grid()->SrcImageP();
    };
    // Right edge of column 2 in the header row, and the bottom edge of data row 4 in the number
    // column, where a press grabs the border.
    const QPoint columnBorder = grid()->picture()->mapTo(list.get(), QPoint(217, 5));
    const QPoint rowBorder = grid()->picture()->mapTo(list.get(), QPoint(10, 100));
    auto dragBy = [this](QPoint from, QPoint by) {
        QTest::mouseMove(window(), from);
        QTest::mousePress(window(), Qt::LeftButton, {}, from);
        QTest::mouseMove(window(), from + by);
        QTest::mouseRelease(window(), Qt::LeftButton, {}, from + by);
    };

    struct Step
    {
        const char* name;
        std::function<void()> prepare; // may set the flag, as presses on the grid do
        std::function<void()> command;
        Change kind;
    };
    // The steps share one roster and run in this order, and later ones build on earlier ones: the
    // cut takes the "p" that the paste left in (1, 3), and the delete empties (5, 5), where the
    // cut text went. A new step should leave the cells read at the end alone, or those checks
    // change with it.
    const Step steps[] = {
        {"typing in a cell", [&] { clickThroughWindow(2, 2); }, [&] { typeThroughWindow("abc"); },
         Change::Cells},
        {"typing an item name", [&] { clickThroughWindow(2, 0); }, [&] { typeThroughWindow("x"); },
         Change::RosterShape},
        {"typing the title",
         [&] {
             QTest::mouseClick(window(), Qt::LeftButton, {},
                               list->titleField()->mapTo(list.get(), QPoint(5, 5)));
         },
         [&] { typeThroughWindow("t"); }, Change::Cells},
        {"paste",
         [&] {
             platform::setClipboardText("p\tq");
             clickThroughWindow(1, 3);
         },
         [&] { keyThroughWindow(Qt::Key_V, Qt::ControlModifier); }, Change::Cells},
        {"paste that grows the table",
         [&] {
             // Pasted at row 30, the last one, three lines need rows 30 to 32. The table therefore
             // grows, and the change is reported as RosterShape where an ordinary paste reports
             // Cells.
             platform::setClipboardText("r1\nr2\nr3");
             grid()->scrollBarV()->setPosition(grid()->scrollBarV()->Max());
             clickThroughWindow(1, 30);
         },
         [&] { keyThroughWindow(Qt::Key_V, Qt::ControlModifier); }, Change::RosterShape},
        {"cut and paste",
         [&] {
             // The step before left the grid scrolled to its end; row 3 must be in view to be
             // clicked, and the border points above were worked out for an unscrolled grid.
             grid()->scrollBarV()->setPosition(0);
             clickThroughWindow(1, 3);
             // Cutting is only preparation: the cell keeps its text until the paste, so the paste
             // is the command that changes the file.
             keyThroughWindow(Qt::Key_X, Qt::ControlModifier);
             clickThroughWindow(5, 5);
         },
         [&] { keyThroughWindow(Qt::Key_V, Qt::ControlModifier); }, Change::Cells},
        {"delete", [&] { clickThroughWindow(5, 5); },
         [&] { keyThroughWindow(Qt::Key_Delete, Qt::ControlModifier); }, Change::Cells},
        {"font size step", [] {}, [&] { clickWidget(list->fontSizeUpButton()); }, Change::Cells},
        {"font size typed",
         [&] {
             list->fontSizeField()->setFocus();
             // Moves the cursor behind the text without selecting it, so the typed digit is added.
             // The step before raised 14 to 15, and the 2 makes it 152.
             list->fontSizeField()->end(false);
         },
         [&] { typeThroughWindow("2"); }, Change::Cells},
        {"font name",
         [&] {
             list->commands()->SpeedButtonFontNameMouseDown({5, 5});
         },
         [&] { list->fontPicker()->Image1MouseUp(25); }, Change::Cells},
        {"font name typed",
         [&] {
             QTest::mouseClick(window(), Qt::LeftButton, {},
                               list->fontNameField()->mapTo(list.get(), QPoint(5, 5)));
             list->fontNameField()->end(false);
         },
         [&] { typeThroughWindow("ABC"); }, Change::Cells},
        {"picture loaded",
         [&] {
             clickThroughWindow(4, 4);
             dialogs.expectOpenFile(jpeg);
         },
         [&] { clickWidget(list->pictureButton()); }, Change::Cells},
        {"picture dropped", [&] { clickThroughWindow(4, 6); },
         [&] { list->commands()->ReceiveDropFiles({jpeg}); }, Change::Cells},
        {"picture deleted in the picture window",
         [&] {
             pictureCell();
             // The handler is queued during preparation because the click that follows opens the
             // window modally and does not return until it closes. The cast relies on the next
             // modal window being the picture window, so nothing else modal may open in between.
             onNextModal([](QWidget* w) { static_cast<TFormListPic*>(w)->DeleteClick(); });
         },
         [&] { clickThroughWindow(3, 3); }, Change::Cells},
        {"picture replaced in the picture window",
         [&] {
             pictureCell();
             dialogs.expectOpenFile(jpeg);
             onNextModal([](QWidget* w) { static_cast<TFormListPic*>(w)->OpenPictureClick(); });
         },
         [&] { clickThroughWindow(3, 3); }, Change::Cells},
        {"column format",
         [&] {
             onNextModal([](QWidget* w) {
                 auto* dlg = static_cast<TFormCellSet*>(w);
                 dlg->ComboBoxAlign->setCurrentIndex(1);
                 dlg->accept();
             });
         },
         [&] { QTest::mouseClick(window(), Qt::RightButton, {}, inWindow(4, 2)); }, Change::Cells},
        {"column resize", [] {},
         [&] {
             dragBy(columnBorder, {25, 0});
         },
         Change::Cells},
        {"row resize", [] {},
         [&] {
             dragBy(rowBorder, {0, 9});
         },
         Change::Cells},
        {"picture pasted",
         [&] {
             QApplication::clipboard()->setImage(blue);
             clickThroughWindow(6, 6);
         },
         [&] { keyThroughWindow(Qt::Key_V, Qt::ControlModifier); }, Change::Cells},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.prepare();
        // Cleared after the preparation and right before the command, so that what is found
        // afterwards is the command's own work.
        model.FileData.HensyuB = false;
        reported.clear();
        step.command();
        EXPECT_TRUE(model.FileData.HensyuB);
        EXPECT_FALSE(reported.empty());
        if (!reported.empty()) {
            // Only the last report is compared, since a command may send several. The casts to int
            // let a failure print plain numbers.
            EXPECT_EQ(int(reported.back()), int(step.kind));
        }
    }
    // What the steps did, so that a command that only set the flag is caught too.
    EXPECT_EQ(text(2, 2), "abc");
    // The column's default item name with the typed letter behind it: clicking a header cell opens
    // the editor on the name and typing adds to it.
    EXPECT_EQ(text(2, 0), "項目2x");
    EXPECT_EQ(list->titleField()->text(), "t");
    EXPECT_EQ(text(1, 32), "r3");
    EXPECT_EQ(text(1, 3), "");
    EXPECT_EQ(text(5, 5), "");
    EXPECT_EQ(model.roster.fontSize(), "152");
    EXPECT_TRUE(model.roster.fontName().endsWith("ABC")) << model.roster.fontName().toStdString();
    EXPECT_EQ(table().kind(4, 4), 1);
    EXPECT_EQ(table().kind(6, 4), 1);
    // 40 is the width of the JPEG; the blue picture it replaced was 6 wide.
    EXPECT_EQ(table().picture(3, 3)->width(), 40);
    EXPECT_EQ(table().column(4).Align, 1);
    // The width follows the distance dragged and not the pointer's place: 90 + 25 = 115, although
    // the press was a pixel beside the edge.
    EXPECT_EQ(table().column(2).Width, 115);
    EXPECT_EQ(table().kind(6, 6), 1);
}

TEST_F(RosterWindow, TheTitleTakesNoMoreThanTheFileSaves)
{
    // 970 bytes in code page 932; the header's other lines leave room for 972.
    const QString nearlyFull = QString(485, QChar(0x3042));
    list->titleField()->setText(nearlyFull);
    clickWidget(list->titleField());
    list->titleField()->end(false);
    // A comma is saved escaped, seven bytes long: it no longer fits after "a"; "b" does.
    for (const char c : {'a', ',', 'b', 'c'})
        QTest::keyClick(window(), c);
    EXPECT_EQ(list->titleField()->text(), nearlyFull + "ab");
    EXPECT_EQ(model.roster.title(), nearlyFull + "ab");
    // A paste appends only what still fits.
    list->titleField()->setText(nearlyFull);
    platform::setClipboardText("xyz");
    keyThroughWindow(Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(list->titleField()->text(), nearlyFull + "xy");
    // A title too long already (set by code) can still be shortened.
    list->titleField()->setText(nearlyFull + "xyzw");
    list->titleField()->end(false);
    keyThroughWindow(Qt::Key_Backspace);
    EXPECT_EQ(list->titleField()->text(), nearlyFull + "xyz");
    keyThroughWindow(Qt::Key_Backspace);
    EXPECT_EQ(list->titleField()->text(), nearlyFull + "xy");

    // What is shown is what the file holds.
    const TvdResult read = ReadTvd(WriteTvd(model), grid()->headerRowHeight());
    ASSERT_TRUE(std::holds_alternative<TvdContent>(read));
    EXPECT_EQ(std::get<TvdContent>(read).Title.value_or(QString()), list->titleField()->text());
}

TEST_F(RosterWindow, PasteIntoTheTitleAppends)
{
    // The cell editor may still be open over its cell when the user goes on to the title.
    for (const bool editorOpen : {false, true}) {
        SCOPED_TRACE(editorOpen);
        table().setText(1, 1, u"cell");
        if (editorOpen) {
            clickCell(1, 1);
            ASSERT_TRUE(grid()->cellEditor()->isVisible());
        }
        list->titleField()->setText("名簿");
        list->titleField()->setFocus();
        // The cursor is put at the start to show that the paste goes to the end regardless: two
        // characters and four pasted ones leave it at 6.
        list->titleField()->setCursorPosition(0);
        platform::setClipboardText("2024");
        QTest::keyClick(list->titleField(), Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(list->titleField()->text(), "名簿2024");
        EXPECT_EQ(model.roster.title(), "名簿2024");
        EXPECT_EQ(list->titleField()->cursorPosition(), 6);
        // While the cell editor is open Ctrl+V normally pastes into cells, so this makes sure that
        // the title's focus decides where the text goes.
        EXPECT_EQ(text(1, 1), "cell");
    }
}

TEST_F(RosterWindow, APendingCutDoesNotReachANewRoster)
{
    table().setText(1, 1, u"keep?");
    grid()->setSelection({1, 1, 1, 1});
    list->commands()->CutItemClick();
    list->commands()->FileNew(0);
    // A paste after a cut also empties the cells that were cut. Here those cells belong to a
    // roster that is gone, so the paste must still deliver the text but leave the new cell at the
    // same place alone.
    table().setText(1, 1, u"new file");
    grid()->setSelection({5, 5, 5, 5});
    list->commands()->PasteItemClick();
    EXPECT_EQ(text(1, 1), "new file");
    EXPECT_EQ(text(5, 5), "keep?");
}

TEST_F(RosterWindow, FontSizeSteppingLimits)
{
    struct Case
    {
        const char* start;
        bool up;
        const char* shown;
        int header;
    };
    // The size stays within 1 to 999, and text that is no number steps up to 1. The header row is
    // the size plus 6 but at least 20: 999 gives 1005, 15 gives 21, while 12 would give 18 and is
    // raised to 20.
    const Case cases[] = {
        {"999", true, "999", 1005}, {"1", false, "1", 20},  {"14", true, "15", 21},
        {"13", false, "12", 20},    {"abc", true, "1", 20},
    };
    for (const Case& c : cases) {
        list->fontSizeField()->setText(c.start);
        list->commands()->UpDownFSMoClick(c.up);
        EXPECT_EQ(list->fontSizeField()->text(), c.shown) << c.start;
        EXPECT_EQ(model.roster.fontSize(), c.shown) << c.start;
        EXPECT_EQ(grid()->headerRowHeight(), c.header) << c.start;
        EXPECT_EQ(table().rowHeight(0), c.header) << c.start;
    }
}

TEST_F(RosterWindow, DroppedPictureFiles)
{
    const QString a = writeJpeg("a.jpg");
    const QString b = writeJpeg("PHOTO.JPG");
    // Nothing selected.
    dialogs.expectMessage(NoCell, platform::Answer::Ok);
    list->commands()->ReceiveDropFiles({a});
    // Two at once.
    clickCell(2, 5);
    dialogs.expectMessage(TwoFiles, platform::Answer::Ok);
    list->commands()->ReceiveDropFiles({a, b});
    // Kind 0 is a text cell and kind 1 a picture. Two files at once are refused as a whole, so not
    // even the first one is loaded.
    EXPECT_EQ(table().kind(5, 2), 0);

    // One after the other: they fill the following cells; a refused one leaves an empty cell.
    QFile tiff(dir.filePath("photo.tiff"));
    ASSERT_TRUE(tiff.open(QIODevice::WriteOnly));
    // The length is passed because the data ends in a zero byte, which would otherwise be taken as
    // the end of the string. The file has a TIFF signature and nothing behind it, so it is known
    // by format but reported as damaged.
    tiff.write("II*\0", 4);
    tiff.close();
    table().setText(5, 4, u"old");
    // The selection starts at (2, 5) and moves one cell on after each picture taken: the first
    // fills column 2, the second column 3, and the TIFF meets column 4 with its old text.
    list->commands()->ReceiveDropFiles({a});
    list->commands()->ReceiveDropFiles({b});
    dialogs.expectMessage(widgets::pictureLoadFailedText(
                              platform::imageFailureMessage(platform::ImageFailure::Damaged)),
                          platform::Answer::Ok);
    list->commands()->ReceiveDropFiles({tiff.fileName()});
    EXPECT_EQ(table().kind(5, 2), 1);
    EXPECT_EQ(table().kind(5, 3), 1);
    EXPECT_EQ(table().picture(5, 3)->width(), 40);
    // The refused one changed nothing: the cell keeps its text and stays selected.
    EXPECT_EQ(table().kind(5, 4), 0);
    EXPECT_EQ(text(4, 5), "old");
    EXPECT_EQ(grid()->selection().SX1, 4);
}

TEST_F(RosterWindow, AFailedPictureLoadOrDropChangesNothing)
{
    // The name promises a JPEG and the content is plain text. The expected message is the one for
    // an unknown format, so the content decides and not the name alone.
    QFile notAPicture(dir.filePath("letter.jpg"));
    ASSERT_TRUE(notAPicture.open(QIODevice::WriteOnly));
    notAPicture.write("Dear member,\n");
    notAPicture.close();
    // Sends the enter and the drop as the desktop would, and requires the enter to be accepted,
    // without which no drop would follow. The mime data can live on the stack because sendEvent
    // returns only after the event has been handled.
    auto dropThroughWindow = [this](const QUrl& url) {
        QMimeData mime;
        mime.setUrls({url});
        const QPoint at = grid()->panel()->mapTo(list.get(), QPoint(100, 100));
        QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(list.get(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, {});
        QApplication::sendEvent(list.get(), &drop);
    };
    // A file says why it was refused; pasted bytes have no file to speak of.
    const QString notAPictureMessage = widgets::pictureLoadFailedText(
        platform::imageFailureMessage(platform::ImageFailure::UnknownFormat));
    const QString cannotOpenMessage = widgets::pictureLoadFailedText(
        platform::imageFailureMessage(platform::ImageFailure::CannotOpen));
    const struct
    {
        const char* name;
        QString message;
        std::function<void()> attempt;
        // Left empty for attempts that open no file dialog; the loop queues a file answer only
        // when a name is given here, since an answer nobody asks for would stay behind.
        QString chosenInOpenDialog = {};
    } attempts[] = {
        {"a text file named .jpg dropped", notAPictureMessage,
         [&] { dropThroughWindow(QUrl::fromLocalFile(notAPicture.fileName())); }},
        {"a web address dragged from a browser", cannotOpenMessage,
         [&] { dropThroughWindow(QUrl("https://example.com/photo.jpg")); }},
        {"a text file named .jpg through the picture button", notAPictureMessage,
         [&] { clickWidget(list->pictureButton()); }, notAPicture.fileName()},
        {"damaged picture bytes pasted", widgets::PictureLoadFailedMessage,
         [&] {
             auto* mime = new QMimeData; // the clipboard takes it over
             const QByteArray cut("\xFF\xD8 cut short");
             mime->setData(QStringLiteral("image/jpeg"), cut);
             // As the desktop's clipboard offers picture bytes: also as a picture.
             mime->setData(QStringLiteral("application/x-qt-image"), cut);
             QApplication::clipboard()->setMimeData(mime);
             keyThroughWindow(Qt::Key_V, Qt::ControlModifier);
         }},
    };
    int changes = 0;
    // Counts each reported change. A failed attempt must leave no trace at all: text, kind,
    // selection and flag stay as they were, and no follower is told of anything.
    const auto following = data.follow([&](TFormData::Change) { ++changes; });
    for (const auto& attempt : attempts) {
        SCOPED_TRACE(attempt.name);
        table().setText(5, 2, u"keep");
        // Putting the text back is the test's own doing, not the attempt's.
        changes = 0;
        clickThroughWindow(2, 5);
        model.FileData.HensyuB = false;
        if (!attempt.chosenInOpenDialog.isEmpty())
            dialogs.expectOpenFile(attempt.chosenInOpenDialog);
        dialogs.expectMessage(attempt.message, platform::Answer::Ok);
        attempt.attempt();
        // Checked inside the loop as well as in TearDown, so that a missing or unexpected message
        // is reported under the name of the attempt that caused it.
        EXPECT_EQ(dialogs.verify(), QString());
        EXPECT_EQ(text(2, 5), "keep");
        EXPECT_EQ(table().kind(5, 2), 0);
        EXPECT_EQ(grid()->selection().SX1, 2);
        EXPECT_EQ(grid()->selection().SY1, 5);
        EXPECT_FALSE(model.FileData.HensyuB);
        EXPECT_EQ(changes, 0);
    }
}

TEST_F(RosterWindow, PictureLoadingFailures)
{
    QFile broken(dir.filePath("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The PNG signature followed by nonsense: the format is recognised and the decoding fails,
    // which is reported as damage and not as an unknown format.
    broken.write("\x89PNG\r\n\x1a\n garbage");
    broken.close();
    // The first line as before, then why.
    const auto failed = [](platform::ImageFailure why) {
        return widgets::PictureLoadFailedMessage + QLatin1Char('\n') +
               platform::imageFailureMessage(why);
    };
    dialogs.expectMessage(failed(platform::ImageFailure::Damaged), platform::Answer::Ok);
    EXPECT_FALSE(widgets::GetBMP(broken.fileName(), dialogs));
    dialogs.expectMessage(failed(platform::ImageFailure::CannotOpen), platform::Answer::Ok);
    EXPECT_FALSE(widgets::GetBMP(dir.filePath("missing.gif"), dialogs));
    dialogs.expectMessage(failed(platform::ImageFailure::UnknownFormat), platform::Answer::Ok);
    // Neither missing.gif nor drawing.svg exists, yet they fail for different reasons. So the
    // suffix is judged before the file is opened, and an unsupported one is refused without
    // touching the disk.
    EXPECT_FALSE(widgets::GetBMP(dir.filePath("drawing.svg"), dialogs));
    EXPECT_TRUE(widgets::GetBMP(writeJpeg("ok.jpeg"), dialogs));
}

TEST_F(RosterWindow, PictureButtonFillsTheCellAndMovesOn)
{
    // Without a data cell selected nothing is asked.
    list->commands()->SpeedButton1Click();
    clickCell(10, 3);
    dialogs.expectOpenFile(writeJpeg("p.jpg"));
    list->commands()->SpeedButton1Click();
    EXPECT_EQ(table().kind(3, 10), 1);
    // Column 10 is the last, so the selection wraps from (10, 3) to the first column of row 4.
    EXPECT_EQ(grid()->selection().SX1, 1);
    EXPECT_EQ(grid()->selection().SY1, 4);
    EXPECT_TRUE(grid()->cancelsNextRelease());
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].filter, widgets::RosterPictureFilter);
}

TEST_F(RosterWindow, PictureWindowDeleteMakesAnEmptyTextCell)
{
    QImage img(10, 10, QImage::Format_RGB32);
    img.fill(Qt::blue);
    table().setPicture(2, 1, Picture::fromImage(img));
    // Clicking a picture cell opens the picture window modally, so its handler is set before the
    // click. Note the orders: setPicture takes row 2, column 1, and clickCell the column first.
    onNextModal([](QWidget* w) { static_cast<TFormListPic*>(w)->DeleteClick(); });
    clickCell(1, 2);
    EXPECT_EQ(table().kind(2, 1), 0);
    EXPECT_FALSE(table().picture(2, 1));
    EXPECT_TRUE(grid()->cancelsNextRelease());
}

TEST_F(RosterWindow, RowDragMakesAllDataRowsEqual)
{
    // Bottom border of data row 4 at y = 100, dragged to 115.
    grid()->ImageListMouseDown(Qt::LeftButton, 10, 100);
    EXPECT_TRUE(grid()->sizingRow());
    grid()->ImageListMouseMove(10, 115);
    // 20 plus the 15 pixels dragged. During the drag this is checked for row 4 alone; after the
    // release all 30 data rows have to share the height, while the header keeps its own.
    EXPECT_EQ(table().rowHeight(4), 35);
    EXPECT_EQ(grid()->pointerShape(), roster::RosterGrid::PointerShape::SizeRow);
    grid()->ImageListMouseUp(Qt::LeftButton, 10, 115);
    for (int r = 1; r <= 30; ++r)
        ASSERT_EQ(table().rowHeight(r), 35) << r;
    EXPECT_EQ(table().rowHeight(0), 20);
    // The header's 20, thirty rows of 35 and the closing line make 1071, so the picture's size was
    // worked out anew after the drag.
    EXPECT_EQ(grid()->pictureHeight(), 20 + 30 * 35 + 1);
}

TEST_F(RosterWindow, ColumnDragStopsAtTheMinimum)
{
    // Right edge of column 2 at x = 216, in the header row.
    grid()->ImageListMouseDown(Qt::LeftButton, 219, 5);
    EXPECT_TRUE(grid()->sizingColumn());
    grid()->ImageListMouseMove(250, 5);
    EXPECT_EQ(table().column(2).Width, 121);
    grid()->ImageListMouseMove(100, 5);
    EXPECT_EQ(table().column(2).Width, 16);
    grid()->ImageListMouseUp(Qt::LeftButton, 100, 5);
    EXPECT_EQ(grid()->columnEdges()[3], 36 + 90 + 16);
    EXPECT_FALSE(grid()->sizingColumn());
}

TEST_F(RosterWindow, RightPressSetsTheColumnFormat)
{
    onNextModal([](QWidget* w) {
        auto* dlg = static_cast<TFormCellSet*>(w);
        EXPECT_EQ(dlg->ComboBoxAlign->currentIndex(), 0);
        dlg->ComboBoxAlign->setCurrentIndex(2);
        dlg->ComboBoxTCB->setCurrentIndex(1);
        dlg->accept();
    });
    // The point (140, 50) lies in column 2 and data row 2. The format belongs to the column, so
    // the row under the pointer does not matter.
    grid()->ImageListMouseDown(Qt::RightButton, 140, 50);
    EXPECT_EQ(table().column(2).Align, 2);
    EXPECT_EQ(table().column(2).TCB, 1);
    // The number column opens nothing.
    grid()->ImageListMouseDown(Qt::RightButton, 10, 50);
}

TEST_F(RosterWindow, NewCommandCancelledChangesNothing)
{
    // The flag is set by hand so that the save question is certain to come, whether or not a
    // direct write to the model sets it.
    model.FileData.HensyuB = true;
    table().setText(1, 1, u"data");
    dialogs.expectMessage(QStringLiteral("変更内容を保存しますか？"), platform::Answer::Cancel);
    // Cancel ends newFile before FileNew, which is why no modal handler is queued here.
    newFile();
    EXPECT_EQ(text(1, 1), "data");

    // No, then the dialog with other counts.
    int newPapers = 0;
    setHook(&TFormList::Hooks::newPaper, [&] { ++newPapers; });
    dialogs.expectMessage(QStringLiteral("変更内容を保存しますか？"), platform::Answer::No);
    onNextModal([](QWidget* w) {
        auto* dlg = static_cast<TFormNew*>(w);
        // The dialog proposes the current number of data rows, without the header. The counts
        // entered below are meant the same way, so 5 and 3 give a table of 6 rows and 4 columns.
        EXPECT_EQ(dlg->MemoRows->text(), "30");
        dlg->MemoRows->setText("5");
        dlg->MemoCols->setText("3");
        dlg->accept();
    });
    newFile();
    EXPECT_EQ(table().rowCount(), 6);
    EXPECT_EQ(table().colCount(), 4);
    EXPECT_EQ(newPapers, 1);
    EXPECT_FALSE(model.FileData.HensyuB);
}

TEST_F(RosterWindow, TheNewRosterDialogsCancelKeepsTheRoster)
{
    table().setText(1, 1, u"data");
    // As a file opened in this state: no save question comes before the dialog.
    data.startHistory();
    const int rows = table().rowCount();
    bool offered = false;
    onNextModal([&offered](QWidget* w) {
        auto* dlg = static_cast<TFormNew*>(w);
        // A changed count makes the check meaningful: if Cancel still applied the fields, the
        // table would come out with 6 rows.
        dlg->MemoRows->setText("5");
        for (QPushButton* b : dlg->findChildren<QPushButton*>())
            if (b->text() == QStringLiteral("キャンセル")) {
                offered = true;
                QTest::mouseClick(dlg->windowHandle(), Qt::LeftButton, {},
                                  b->mapTo(dlg, b->rect().center()));
            }
        // A dialog left open would block the test for good, since newFile waits for it. The
        // failure is recorded and the dialog closed by code.
        if (dlg->isVisible()) {
            ADD_FAILURE() << "no キャンセル closed the dialog";
            dlg->reject();
        }
    });
    newFile();
    // Proves that the dialog did open and its button was found; without it, a dialog that never
    // appeared would pass the checks below.
    EXPECT_TRUE(offered);
    EXPECT_EQ(table().rowCount(), rows);
    EXPECT_EQ(text(1, 1), "data");
}

TEST_F(RosterWindow, RefreshAfterReadingShowsTheModel)
{
    // Values go straight into the model, as they do when a file is read, and the window learns of
    // them only through the refreshRoster hook.
    model.roster.setTitle("読んだ名簿");
    model.roster.setFontName("IPAGothic");
    model.roster.setFontSize("18");
    RColSet narrow = table().column(3);
    narrow.Width = 0; // possible in files: never divides
    table().setColumn(3, narrow);
    table().setRowHeight(1, 0);
    // Calling an empty std::function throws, so the hook is checked to be set first.
    ASSERT_TRUE(data.hooks.refreshRoster);
    data.hooks.refreshRoster();
    EXPECT_EQ(list->titleField()->text(), "読んだ名簿");
    EXPECT_EQ(list->fontNameField()->text(), "IPAGothic");
    EXPECT_EQ(list->fontSizeField()->text(), "18");
    grid()->scrollBarV()->setPosition(3);
    // Entry 4 is the right edge of column 3. With that column at width 0 it coincides with the
    // edge of column 2, at 36 + 2 * 90. The scroll just before runs the grid's arithmetic past a
    // row of height 0.
    EXPECT_EQ(grid()->columnEdges()[4], 36 + 180);
}

TEST_F(RosterWindow, FontPickerTogglesAndReportsTheChoice)
{
    TFormFontName* picker = list->fontPicker();
    // The choice further down takes the second name, so the machine running the tests needs at
    // least two fonts installed.
    ASSERT_FALSE(picker->FontNameList.isEmpty());
    // Windows lists an extra face with a leading @ for vertical writing; such names must not be
    // offered.
    for (const QString& name : picker->FontNameList)
        EXPECT_FALSE(name.startsWith('@'));
    list->commands()->SpeedButtonFontNameMouseDown({5, 5});
    EXPECT_TRUE(picker->isVisible());
    // Losing the focus closes it; the press that took the focus then does not reopen it.
    picker->FormDeactivate();
    EXPECT_FALSE(picker->isVisible());
    list->commands()->SpeedButtonFontNameMouseDown({5, 5});
    EXPECT_FALSE(picker->isVisible());
    list->commands()->SpeedButtonFontNameMouseDown({5, 5});
    EXPECT_TRUE(picker->isVisible());

    // A name not installed highlights the first row at the top.
    picker->StartForm("no such face", 1, nullptr);
    EXPECT_EQ(picker->MY, 0);
    EXPECT_EQ(picker->SB1->Position(), 0);
    // The picker is open at this point, so the first press closes it and the second opens it again
    // from the field's current font.
    list->commands()->SpeedButtonFontNameMouseDown({5, 5});

    list->commands()->SpeedButtonFontNameMouseDown({5, 5});
    const QString second = picker->FontNameList.value(1);
    // List rows are 20 pixels high, so y = 25 falls in the second row, index 1.
    picker->Image1MouseUp(25);
    EXPECT_FALSE(picker->isVisible());
    EXPECT_EQ(list->fontNameField()->text(), second);
    EXPECT_EQ(model.roster.fontName(), second);
}

TEST_F(RosterWindow, PrintPreviewIsOfferedOnceWiredIn)
{
    QMenu* file = list->menus().value(0);
    ASSERT_NE(file, nullptr);
    auto visibleItems = [file] {
        // Opening the menu would block the test, so its signal is sent by hand; whatever the
        // window adjusts just before showing the menu is then up to date when the items are read.
        emit file->aboutToShow();
        QStringList items;
        for (QAction* a : file->actions())
            if (a->isVisible())
                items << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return items;
    };
    // Not wired: neither the menu item nor the tool button is there.
    setHook(&TFormList::Hooks::startPreView, nullptr);
    // SyokiForm is run again after each change of the hook so that the window takes the new state
    // into account.
    list->SyokiForm();
    EXPECT_FALSE(visibleItems().contains("印刷プレビュー"));
    EXPECT_FALSE(list->previewButton()->isVisible());

    int previews = 0;
    setHook(&TFormList::Hooks::startPreView, [&] { ++previews; });
    list->SyokiForm();
    EXPECT_EQ(visibleItems(),
              QStringList({"データを読み込む...", "CSVに書き出す...", "-", "印刷プレビュー"}));
    EXPECT_TRUE(list->previewButton()->isVisible());
    list->previewButton()->trigger();
    for (QAction* a : file->actions())
        if (a->text() == "印刷プレビュー")
            a->trigger();
    // One call from the tool button and one from the menu item; a higher number would mean that
    // one action was connected twice.
    EXPECT_EQ(previews, 2);
}

TEST_F(RosterWindow, FontPickerScrollsByRowsAndByThreeRowsAPage)
{
    TFormFontName* picker = list->fontPicker();
    // A made-up list of 60 names keeps the scroll range the same on any machine, whatever fonts
    // are installed.
    picker->FontNameList.clear();
    for (int i = 0; i < 60; ++i)
        picker->FontNameList << QStringLiteral("face %1").arg(i);
    picker->StartForm("face 0", 1, nullptr);
    ASSERT_EQ(picker->SB1->Position(), 0);
    QScrollBar* bar = picker->SB1->widget();
    const struct
    {
        QAbstractSlider::SliderAction action;
        int position;
    } steps[] = {
        {QAbstractSlider::SliderPageStepAdd, 60},  {QAbstractSlider::SliderSingleStepAdd, 80},
        {QAbstractSlider::SliderPageStepAdd, 140}, {QAbstractSlider::SliderPageStepSub, 80},
        {QAbstractSlider::SliderPageStepSub, 20},  {QAbstractSlider::SliderPageStepSub, 0}};
    for (const auto& step : steps) {
        bar->triggerAction(step.action);
        EXPECT_EQ(picker->SB1->Position(), step.position);
    }
}

// ---------------------------------------------------------------- undo and redo

namespace {

// Everything the file would hold, as the file would hold it.
QByteArray fileState(const Model& model)
{
    QString error;
    const QByteArray bytes = WriteTvd(model, &error);
    EXPECT_EQ(error, QString());
    return bytes;
}

} // namespace

// Takes each command through the same round: save the state, run, undo, redo, comparing the file
// bytes at each stop. The cases follow one another on one roster, and each is left redone, so the
// whole chain can be undone at the end.
TEST_F(RosterWindow, EachKindOfCommandIsUndoneAndRedoneExactly)
{
    const QString jpeg = writeJpeg("p.jpg");
    table().setText(2, 2, u"old");
    table().setText(3, 3, u"cut me");
    // Called after the cells are filled, so their contents belong to the starting state and the
    // undoing at the end stops there.
    data.startHistory();
    struct Case
    {
        const char* name;
        std::function<void()> command;
    };
    const std::vector<Case> cases = {
        {"typing into a cell",
         [&] {
             clickCell(2, 2);
             QTest::keyClicks(grid()->cellEditor(), "xy");
         }},
        {"paste growing the table",
         [&] {
             // A block of three by three from (9, 29) reaches past column 10 and row 30, so undo
             // has to restore the table's size as well as its texts.
             clickCell(9, 29);
             platform::setClipboardText("a\tb\tc\nd\te\tf\ng\th\ti\n");
             list->commands()->PasteItemClick();
         }},
        {"cut and paste",
         [&] {
             clickCell(3, 3);
             list->commands()->CutItemClick();
             clickCell(1, 1);
             list->commands()->PasteItemClick();
         }},
        {"delete",
         [&] {
             // Selects columns 2 to 3 and rows 2 to 4: x = 240 lies between 216 and 306, and y =
             // 90 between 80 and 100. The text typed by the first case lies inside, so there is
             // something to delete.
             grid()->ImageListMouseDown(Qt::LeftButton, 140, 50);
             grid()->ImageListMouseUp(Qt::LeftButton, 240, 90);
             list->commands()->N13Click();
         }},
        {"picture dropped into a cell",
         [&] {
             clickCell(4, 4);
             list->commands()->ReceiveDropFiles({jpeg});
         }},
        {"font size", [&] { list->commands()->UpDownFSMoClick(true); }},
        {"font name", [&] { list->commands()->SetFontName("IPAMincho"); }},
        {"font name typed",
         [&] {
             list->fontNameField()->setFocus();
             list->fontNameField()->end(false);
             QTest::keyClicks(list->fontNameField(), "ABC");
         }},
        {"title", [&] { QTest::keyClicks(list->titleField(), "ab"); }},
        {"row drag",
         [&] {
             grid()->ImageListMouseDown(Qt::LeftButton, 10, 100);
             // Two moves within one drag: each changes the height on screen, but together with the
             // release they must end up as a single step.
             grid()->ImageListMouseMove(10, 110);
             grid()->ImageListMouseMove(10, 115);
             grid()->ImageListMouseUp(Qt::LeftButton, 10, 115);
         }},
        {"column drag",
         [&] {
             grid()->ImageListMouseDown(Qt::LeftButton, 219, 5);
             grid()->ImageListMouseMove(240, 5);
             grid()->ImageListMouseMove(250, 5);
             grid()->ImageListMouseUp(Qt::LeftButton, 250, 5);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases click cells where they stand with the grid unscrolled.
        grid()->scrollBarV()->setPosition(0);
        grid()->scrollBarH()->setPosition(0);
        const QByteArray before = fileState(model);
        const int steps = data.history().count();
        c.command();
        const QByteArray after = fileState(model);
        // A command that changed nothing would make the undo and redo checks pass without testing
        // anything, so the test stops here.
        ASSERT_NE(after, before);
        // One command, one step, whatever number of moves or keys it took.
        EXPECT_EQ(data.history().count(), steps + 1);
        data.history().undo();
        EXPECT_EQ(fileState(model), before);
        data.history().redo();
        EXPECT_EQ(fileState(model), after);
    }
    // All of them undone, in turn, give back the roster as it started.
    const QByteArray last = fileState(model);
    while (data.history().canUndo())
        data.history().undo();
    // Undoing back to the state at startHistory also clears the flag, so the file counts as
    // unchanged again.
    EXPECT_FALSE(model.FileData.HensyuB);
    data.startHistory();
    EXPECT_FALSE(data.history().canRedo());
    EXPECT_NE(fileState(model), last);
}

TEST_F(RosterWindow, CtrlZThroughTheWindowBringsPastedOverCellsBack)
{
    table().setText(2, 1, u"keep1");
    table().setText(3, 2, u"keep2");
    data.startHistory();
    clickThroughWindow(1, 2);
    platform::setClipboardText("new1\tnew2\nnew3\tnew4\n");
    keyThroughWindow(Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(text(2, 3), "new4");
    EXPECT_TRUE(model.FileData.HensyuB);
    EXPECT_EQ(list->undoItem()->text(), "元に戻す 貼り付け");

    // Selects a cell far from the paste, so that the selection checked after the undo can only
    // have been set by the undo itself.
    clickThroughWindow(5, 9);
    keyThroughWindow(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(1, 2), "keep1");
    EXPECT_EQ(text(2, 3), "keep2");
    EXPECT_EQ(text(2, 2), "");
    // The undone cells are shown selected.
    EXPECT_EQ(grid()->selection().SX1, 1);
    EXPECT_EQ(grid()->selection().SY1, 2);
    EXPECT_EQ(grid()->selection().SX2, 2);
    EXPECT_EQ(grid()->selection().SY2, 3);
    // Back at the state the roster started in: closing asks nothing.
    EXPECT_FALSE(model.FileData.HensyuB);
    EXPECT_TRUE(data.AskSaveChanges());
    EXPECT_FALSE(list->undoItem()->isEnabled());

    keyThroughWindow(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(text(1, 2), "new1");
    keyThroughWindow(Qt::Key_Z, Qt::ControlModifier);
    // Ctrl+Shift+Z is accepted as a second key for redo beside Ctrl+Y. The undo just before gives
    // it something to redo.
    keyThroughWindow(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(text(2, 3), "new4");
    EXPECT_TRUE(model.FileData.HensyuB);
}

TEST_F(RosterWindow, TheTitlesUndoIsTheFilesAndEachVisitToItIsOneStep)
{
    // The title is written to the model directly, and later typing is expected to land behind it,
    // so the field must show it before the history starts.
    model.roster.setTitle("会員");
    grid()->SetXY();
    data.startHistory();
    auto type = [&](const char* keys) {
        for (const char* k = keys; *k; ++k)
            QTest::keyClick(window(), *k);
    };
    clickWidget(list->titleField());
    list->titleField()->end(false);
    type("ab");
    // A click on a cell takes the focus away and so ends the first visit. Without it "ab" and "cd"
    // would be one stretch of typing and not two steps.
    clickThroughWindow(2, 2);
    clickWidget(list->titleField());
    list->titleField()->end(false);
    type("cd");
    ASSERT_EQ(model.roster.title(), "会員abcd");
    EXPECT_EQ(data.history().count(), 2);

    // Each Ctrl+Z in the field takes back one visit, and back at the saved title the file is
    // unchanged again.
    keyThroughWindow(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(list->titleField()->text(), "会員ab");
    EXPECT_EQ(model.roster.title(), "会員ab");
    // The undo must leave the focus in the field, or the next Ctrl+Z would be testing some other
    // part of the window.
    ASSERT_TRUE(list->titleField()->hasFocus());
    keyThroughWindow(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(model.roster.title(), "会員");
    EXPECT_EQ(list->titleField()->text(), "会員");
    EXPECT_FALSE(model.FileData.HensyuB);

    // Ctrl+Y in the field, and the file's redo from its menu, give the typing back.
    keyThroughWindow(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(list->titleField()->text(), "会員ab");
    EXPECT_TRUE(model.FileData.HensyuB);
    list->redoItem()->trigger();
    EXPECT_EQ(list->titleField()->text(), "会員abcd");
    EXPECT_EQ(model.roster.title(), "会員abcd");

    // Typed and erased again: no step is left, and the file is unchanged.
    data.startHistory();
    type("x");
    EXPECT_TRUE(model.FileData.HensyuB);
    keyThroughWindow(Qt::Key_Backspace);
    EXPECT_EQ(model.roster.title(), "会員abcd");
    EXPECT_FALSE(model.FileData.HensyuB);
    EXPECT_FALSE(data.history().canUndo());
}

TEST_F(RosterWindow, CtrlZAndCtrlYInTheCellEditorTakeBackAndGiveAgainTheTyping)
{
    table().setText(2, 2, u"old");
    data.startHistory();
    clickThroughWindow(2, 2);
    ASSERT_TRUE(grid()->cellEditor()->isVisible());
    QTest::keyClick(window(), 'x');
    QTest::keyClick(window(), 'y');
    ASSERT_EQ(text(2, 2), "oldxy");
    // The focus has to be in the editor for this test: a text widget has an undo of its own, and
    // Ctrl+Z here must reach the file's history in its place.
    ASSERT_TRUE(grid()->cellEditor()->hasFocus());
    keyThroughWindow(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text(2, 2), "old");
    EXPECT_FALSE(model.FileData.HensyuB);
    // The undo closes the editor, so it cannot go on showing text that the cell no longer holds;
    // the Ctrl+Y after it therefore arrives with no editor open.
    EXPECT_FALSE(grid()->cellEditor()->isVisible());
    keyThroughWindow(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(text(2, 2), "oldxy");
    EXPECT_TRUE(model.FileData.HensyuB);
}

TEST_F(RosterWindow, UndoingAGrownPasteShrinksTheTableAndItsScrollRange)
{
    data.startHistory();
    const int rows = table().rowCount();
    clickCell(1, rows - 1);
    QString many;
    for (int i = 0; i < 50; ++i)
        many += QStringLiteral("r%1\n").arg(i);
    platform::setClipboardText(many);
    list->commands()->PasteItemClick();
    // Fifty lines starting in the last row reuse that row and add 49. The line end after the last
    // line adds no empty row of its own.
    ASSERT_EQ(table().rowCount(), rows + 49);
    const int grownHeight = grid()->pictureHeight();
    data.history().undo();
    EXPECT_EQ(table().rowCount(), rows);
    // The heights are held in a list beside the cells, and it has to shrink along with them.
    EXPECT_EQ(int(table().rowHeights().size()), rows);
    EXPECT_LT(grid()->pictureHeight(), grownHeight);
    data.history().redo();
    EXPECT_EQ(table().rowCount(), rows + 49);
    EXPECT_EQ(text(1, rows + 48), "r49");
    EXPECT_EQ(grid()->pictureHeight(), grownHeight);
}

TEST_F(RosterWindow, ANewRosterStartsAnEmptyHistory)
{
    QTest::keyClicks(list->titleField(), "t");
    ASSERT_TRUE(data.history().canUndo());
    dialogs.expectMessage(QStringLiteral("変更内容を保存しますか？"), platform::Answer::No);
    // Accepts the dialog with the counts it proposes; the new roster has the old size, and only
    // its history and flag tell it apart.
    onNextModal([](QWidget* w) { static_cast<TFormNew*>(w)->accept(); });
    newFile();
    EXPECT_FALSE(data.history().canUndo());
    EXPECT_FALSE(model.FileData.HensyuB);
}

TEST_F(RosterWindow, EachVisitToATextFieldIsAStepOfItsOwn)
{
    data.startHistory();
    auto typeThroughWindow = [this](const char* keys) {
        for (const char* c = keys; *c; ++c)
            QTest::keyClick(window(), *c);
    };
    const std::pair<const char*, QLineEdit*> fields[] = {{"title", list->titleField()},
                                                         {"font size", list->fontSizeField()},
                                                         {"font", list->fontNameField()}};
    for (const auto& [name, field] : fields) {
        SCOPED_TRACE(name);
        // Uses index() and not count(), because each field ends with one step undone but still
        // redoable. After the title the index is 1 and the count 2; the next field's first step
        // discards the redoable one, so its two steps end at index 3.
        const int steps = data.history().index();
        for (const char* keys : {"12", "3"}) {
            // The click on a cell before each visit ends the previous one. The cell itself is not
            // typed into, so it adds no step.
            clickThroughWindow(2, 2);
            QTest::mouseClick(window(), Qt::LeftButton, {}, field->mapTo(list.get(), QPoint(5, 5)));
            field->end(false);
            typeThroughWindow(keys);
        }
        // Typing after a visit elsewhere is not folded into the typing before it.
        EXPECT_EQ(data.history().index(), steps + 2);
        data.history().undo();
        // One undo removes the "3" of the second visit and leaves the "12" of the first. Had the
        // visits been folded together, both would be gone.
        EXPECT_TRUE(field->text().endsWith("12")) << field->text().toStdString();
    }
}
