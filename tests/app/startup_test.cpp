/*
 * Runs the whole program in-process through its start-up and everyday commands, then checks its
 * model, windows and saved bytes. A test builds a TForm99 on scripted dialogs and a fake printer
 * and calls start() with the argument list a command line would give. The fixture must have
 * redirected the data folder and written the navigator option before that, because start-up reads
 * both. A modal window keeps the call that opened it from returning, so whatever inspects and
 * closes the window has to be armed before the call. Input goes either straight to a form's
 * handler or as mouse and key events sent to a top-level window.
 */
#include "app/tform1.h"
#include "app/tform99.h"
#include "designer/tformkomoku.h"
#include "designer/tformpaper.h"
#include "designer/tmypanel.h"
#include "modalwaits.h"
#include "model/tvdformat.h"
#include "navigator/listpane.h"
#include "navigator/tformnavi.h"
#include "platform/clipboard.h"
#include "platform/fakeprinter.h"
#include "platform/scripteddialogs.h"
#include "platform/widgets/modalguard.h"
#include "printing/tformpreview.h"
#include "roster/gridgeometry.h"
#include "roster/tformlist.h"
#include "roster/tformnew.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

class StartUpTest : public ::testing::Test
{
protected:
    // The old values of both variables are kept before they are overwritten, so TearDown can put
    // them back. The option file comes last because its path lies inside the temporary folder that
    // has just been checked.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        home = qgetenv("HOME");
        xdg = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", dir.path().toUtf8());
        // The "data" folder named here must match the start of the path in optionFile(); otherwise
        // the option written by the fixture is not the one the program reads.
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
        // The navigator stays closed at start-up unless a test says otherwise: it is modal.
        setNavigatorOption("0");
    }
    // Once a modal window is up, hands it to `seen` and closes it; start-up runs events itself
    // before it shows the navigator, so a single-shot timer would fire too early.
    static void closeModalWhenShown(std::function<void(QWidget*)> seen)
    {
        // Has no parent and outlives this function, which returns before any modal window exists.
        // The timer disposes of itself once it has found one.
        auto* poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [poll, seen] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                // Stopped before `seen` runs: a callback that runs events itself, such as one
                // waiting for a window to be exposed, would otherwise let the next tick call it a
                // second time.
                poll->stop();
                // The timer is still emitting the signal that runs this lambda, so it is deleted
                // later instead of here.
                poll->deleteLater();
                seen(modal);
                // Ends the modal window's event loop, which lets the call that opened it return to
                // the test.
                modal->close();
            }
        });
        poll->start();
    }
    QString optionFile() const
    {
        return dir.filePath(QStringLiteral("data/Vantory/Tavelin/Navi.csv"));
    }
    // Replaces the whole option file with three CRLF lines, of which only the third varies: "1"
    // gives "Vantory,Pagora", "3,0" and "1". A later call in the same test overwrites the earlier
    // choice, because WriteOnly truncates.
    void setNavigatorOption(const char* third)
    {
        // Opening a file for writing does not create its folders, so they are made first.
        QDir().mkpath(QFileInfo(optionFile()).path());
        QFile f(optionFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("Vantory,Pagora\r\n3,0\r\n") + third + "\r\n");
    }
    // An XDG_DATA_HOME that was not set before is removed again instead of being left as an empty
    // string, so later tests in the same process see the environment they would have seen without
    // this one.
    void TearDown() override
    {
        qputenv("HOME", home);
        if (xdg.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", xdg);
    }

    // A list field in the face the samples use, showing roster column 1.
    static RPaperData listField(QRect at, int fontHeight)
    {
        RPaperData field;
        field.Syu = ElementKind::List;
        field.X1 = at.x();
        field.Y1 = at.y();
        field.W = at.width();
        field.H = at.height();
        // Counted from 0, with column 0 the roster's narrow leading column, so 1 is the first
        // column holding names in these tests.
        field.ListCol = 1;
        field.FontHeight = fontHeight;
        field.FontName = QStringLiteral("ＭＳ Ｐゴシック");
        return field;
    }
    // Writes a file as the program saves it and returns its path.
    QString saveAs(const Model& saved, const QString& name)
    {
        // Goes through WriteTvd, so what the program later opens has its own format. The file is
        // closed when `f` leaves scope, which means the bytes are on disk by the time the caller
        // has the path.
        const QString path = dir.filePath(name);
        QFile f(path);
        // EXPECT and not ASSERT: a fatal assertion returns without a value, which a function
        // returning a QString cannot do.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(WriteTvd(saved));
        return path;
    }

    // Deletes the folder and everything the tests saved in it when the fixture is destroyed, after
    // TearDown.
    QTemporaryDir dir;
    QByteArray home, xdg;
    // The program under test is given pointers to these two, so they belong to the fixture and
    // outlive any TForm99 made in a test body. Expectations are queued before the step that raises
    // the dialog; verify() is compared with an empty string afterwards.
    platform::ScriptedDialogs dialogs;
    platform::FakePrinter printer;
};

} // namespace

TEST_F(StartUpTest, WithoutArgumentsShowsANewRosterAndDocument)
{
    TForm99 app(&dialogs, &printer);
    app.start({QStringLiteral("tavelin")});
    EXPECT_TRUE(app.Form1->isVisible());
    EXPECT_EQ(app.Form1->windowTitle(), QStringLiteral("Vantory Tavelin"));
    // Both counts include the header: 30 rows and 10 items give 31 and 11.
    EXPECT_EQ(app.model.roster.rowCount(), 31);
    EXPECT_EQ(app.model.roster.colCount(), 11);
    EXPECT_TRUE(app.model.document.elements().empty());
    // HensyuB is the flag for unsaved changes. A fresh start must leave it off, or the first
    // command that replaces the roster would ask about saving.
    EXPECT_FALSE(app.model.FileData.HensyuB);
    EXPECT_EQ(app.listWindow->windowTitle(), QStringLiteral("名簿"));
    EXPECT_EQ(app.paperWindow->windowTitle(), QStringLiteral("書類"));
    EXPECT_TRUE(app.listWindow->isVisible());
    EXPECT_TRUE(app.paperWindow->isVisible());
    // The roster sits on the left of the first arrangement.
    EXPECT_EQ(app.listWindow->x(), 0);
    EXPECT_GT(app.paperWindow->x(), 0);
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(StartUpTest, OpensTheFileNamedFirstOnTheCommandLine)
{
    Model saved;
    // Row 0 holds the column names and row 1 the first member, so three rows make a header and two
    // members.
    saved.roster.resize(3, 3);
    saved.roster.setRowHeight(0, 20);
    saved.roster.setRowHeight(1, 25);
    saved.roster.setRowHeight(2, 25);
    saved.roster.setColumn(0, {36, 0, 0});
    saved.roster.setColumn(1, {90, 0, 0});
    saved.roster.setColumn(2, {120, 1, 0});
    saved.roster.setText(0, 1, QStringLiteral("氏名"));
    saved.roster.setText(1, 1, QStringLiteral("山田太郎"));
    saved.roster.setTitle(QStringLiteral("会員名簿"));
    saved.document.setElements({listField(QRect(40, 60, 200, 30), 20)});
    const QString path = saveAs(saved, QStringLiteral("kaiin.tvd"));

    TForm99 app(&dialogs, &printer);
    // Element 0 is the program's own name, as on a real command line. The last name has no file
    // behind it: it must be passed over, and no message is scripted for it.
    app.start({QStringLiteral("tavelin"), path, QStringLiteral("second.tvd")});
    EXPECT_EQ(app.model.roster.rowCount(), 3);
    EXPECT_EQ(app.model.roster.text(1, 1), QStringLiteral("山田太郎"));
    EXPECT_EQ(app.model.roster.title(), QStringLiteral("会員名簿"));
    EXPECT_EQ(app.data().OpenFileName, path);
    ASSERT_EQ(app.model.document.elements().size(), 1u);
    EXPECT_FALSE(app.model.FileData.HensyuB);
    // A document that comes with a file opens for viewing, not editing, and shows row 1, the first
    // one below the header.
    EXPECT_FALSE(app.FormPaper->editMode());
    EXPECT_EQ(app.FormPaper->currentRow(), 1);
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(StartUpTest, ADamagedCommandLineFileLeavesTheNewRoster)
{
    const QString path = dir.filePath(QStringLiteral("bad.tvd"));
    {
        // The inner block closes the file, so its text is written out before start() reads it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a roster at all");
    }
    // Queued before start(), since the message comes up while start() is running.
    dialogs.expectMessage(DamagedFileMessage, platform::Answer::Ok);
    TForm99 app(&dialogs, &printer);
    app.start({QStringLiteral("tavelin"), path});
    // The same 31 rows as a start without a file: the failed load leaves nothing half read behind.
    EXPECT_EQ(app.model.roster.rowCount(), 31);
    EXPECT_TRUE(app.Form1->isVisible());
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(StartUpTest, TheDocumentWindowIsDisabledWhileAModalWindowIsShown)
{
    TForm99 app(&dialogs, &printer);
    app.start({QStringLiteral("tavelin")});
    EXPECT_TRUE(app.FormPaper->isEnabled());
    {
        // Two scopes check that nesting is handled: a guard that merely flipped the state would
        // have the document enabled again at the second one. It may come back only when both are
        // gone.
        platform::ModalScope outer;
        platform::ModalScope inner;
        EXPECT_FALSE(app.FormPaper->isEnabled());
    }
    EXPECT_TRUE(app.FormPaper->isEnabled());
}

TEST_F(StartUpTest, TheDesignersBrowseBoxesFollowTheRostersNamesAndRows)
{
    TForm99 app(&dialogs, &printer);
    app.start({QStringLiteral("tavelin")});
    TFormList* list = app.FormList;
    QWindow* window = app.Form1->windowHandle();
    // Type onto the first item's name in its header cell, as a user would.
    const QPoint header(roster::cellLeft(app.model.roster, 0, 1) + 10, 10);
    // The event goes to the frame's window, so the point inside the grid's picture is first mapped
    // to frame coordinates. Going through the window also exercises focus and hit testing, which a
    // direct call to the handler would skip.
    QTest::mouseClick(window, Qt::LeftButton, {},
                      list->grid()->picture()->mapTo(app.Form1, header));
    for (const char c : {'N', 'a', 'm', 'e'})
        QTest::keyClick(window, c);
    // Return finishes the header edit. The typed letters were added to the default name, so 項目1
    // becomes 項目1Name, and the browse box has to show that without being reopened.
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(app.FormPaper->Browse->ComboBoxKensaku1->itemText(1), QStringLiteral("項目1Name"));

    // Paste 1,000 rows under it: the value box reaches the last of them.
    QStringList rows;
    for (int r = 1; r <= 1000; ++r)
        rows << QStringLiteral("member %1").arg(r);
    QGuiApplication::clipboard()->setText(rows.join(QLatin1Char('\n')));
    const QPoint first(roster::cellLeft(app.model.roster, 0, 1) + 10,
                       roster::cellTop(app.model.roster, 0, 1, list->headerRowHeight()) + 10);
    // Makes row 1, column 1 the place where the paste begins.
    QTest::mouseClick(window, Qt::LeftButton, {}, list->grid()->picture()->mapTo(app.Form1, first));
    QTest::keyClick(window, Qt::Key_Escape);
    list->commands()->PasteItemClick();
    // The new roster has 31 rows. A thousand lines starting at row 1 fill rows 1 to 1000, and with
    // the header that makes 1001.
    ASSERT_EQ(app.model.roster.rowCount(), 1001);
    QComboBox* values = app.FormPaper->Browse->ComboBoxKensaku2;
    // One entry for each member row; the header row is not offered as a value.
    EXPECT_EQ(values->count(), 1000);
    EXPECT_EQ(app.FormPaper->Browse->ComboBoxKensaku1->itemText(1), QStringLiteral("項目1Name"));
}

TEST_F(StartUpTest, TypingIntoARosterCellRedrawsTheDocumentShowingIt)
{
    // A list field shows column 1 of the document's row 1; the page is in display mode.
    Model saved;
    saved.roster.resize(2, 2);
    saved.roster.setRowHeight(0, 20);
    saved.roster.setRowHeight(1, 25);
    saved.roster.setColumn(0, {36, 0, 0});
    saved.roster.setColumn(1, {120, 0, 0});
    saved.roster.setText(0, 1, QStringLiteral("氏名"));
    const RPaperData field = listField(QRect(40, 60, 300, 40), 30);
    saved.document.setElements({field});
    const QString path = saveAs(saved, QStringLiteral("one.tvd"));
    TForm99 app(&dialogs, &printer);
    app.start({QStringLiteral("tavelin"), path});
    ASSERT_FALSE(app.FormPaper->editMode());
    ASSERT_EQ(app.FormPaper->currentRow(), 1);
    ASSERT_NE(app.FormPaper->page(), nullptr);
    // A deep copy, so the redraw caused by the typing below cannot alter the picture it is
    // compared with.
    const QImage before = app.FormPaper->page()->Image->bitmap.copy();
    const QRect fieldArea(field.X1, field.Y1, field.W, field.H);

    QWindow* window = app.Form1->windowHandle();
    const QPoint cell(roster::cellLeft(app.model.roster, 0, 1) + 10,
                      roster::cellTop(app.model.roster, 0, 1, app.FormList->headerRowHeight()) +
                          10);
    QTest::mouseClick(window, Qt::LeftButton, {},
                      app.FormList->grid()->picture()->mapTo(app.Form1, cell));
    // No Return follows: the document has to follow the text while it is still being typed. The
    // cell started empty, so it holds exactly WM.
    for (const char c : {'W', 'M'})
        QTest::keyClick(window, c);
    ASSERT_EQ(app.model.roster.text(1, 1), QStringLiteral("WM"));

    // The typed text reaches the page's field, and only that part of the page changes.
    const QImage after = app.FormPaper->page()->Image->bitmap;
    EXPECT_NE(after.copy(fieldArea), before.copy(fieldArea));
    // The field starts at y 60, so this compares the strip from y 0 to 59, which must stay
    // identical pixel for pixel.
    EXPECT_EQ(after.copy(0, 0, after.width(), field.Y1),
              before.copy(0, 0, before.width(), field.Y1));
}

TEST_F(StartUpTest, TheRostersPrintPaperIsSavedWhateverTheDocumentLeftOnThePrinter)
{
    TForm99 app(&dialogs, &printer);
    app.start({QStringLiteral("tavelin")});
    // The roster's paper turned in its preview.
    app.FormPreView->OpenPreView();
    // Takes the place of the user in the page setup dialog: it sets the paper on the printer and
    // returns true for a confirmed dialog. Size 8 and orientation 2 are the values looked for in
    // the saved file further down.
    printer.onPageSetup = [](platform::FakePrinter& p) {
        p.setPaper(8, 2);
        return true;
    };
    app.FormPreView->ToolButton3Click();
    // The document's print dialog puts A4 portrait on the printer and is cancelled; its paper
    // setup opens on the document's own paper and is confirmed as it was.
    app.FormPaper->PrinterOut();
    int setupOpenedOn = 0;
    // Changes nothing and only notes the orientation the printer has when the setup opens. A 2
    // here would mean that the roster's turned paper had leaked into the document's setup.
    printer.onPageSetup = [&setupOpenedOn](platform::FakePrinter& p) {
        setupOpenedOn = p.orientationCode();
        return true;
    };
    app.FormPaper->N12Click();
    EXPECT_EQ(setupOpenedOn, 1);
    EXPECT_EQ(app.model.document.paperSetting().MemoPaperOri, QStringLiteral("1"));

    const QString path = dir.filePath(QStringLiteral("landscape.tvd"));
    // By now the printer carries the document's paper. The roster's must therefore come from what
    // was remembered at its own setup, not from the printer's state at the time of saving.
    ASSERT_TRUE(app.data().FileSaveAll(path));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const TvdResult read = ReadTvd(f.readAll(), 20);
    // Null if reading gave the other kind of result, which is why it is checked before use.
    const auto* content = std::get_if<TvdContent>(&read);
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->roster.printPaper().MemoPaperSize, QStringLiteral("8"));
    EXPECT_EQ(content->roster.printPaper().MemoPaperOri, QStringLiteral("2"));
    EXPECT_EQ(content->PaperSetting.MemoPaperOri, QStringLiteral("1"));

    // Puts a different paper on the printer first, so an orientation of 2 after loading can only
    // have come from the file.
    printer.setPaper(9, 1);
    ASSERT_TRUE(app.data().FileLoadAll(path));
    EXPECT_EQ(printer.orientationCode(), 2);
    // The roster's page measurements must follow as well: wider than high once the turned paper is
    // back.
    EXPECT_GT(app.model.ListSize.WidthSrc, app.model.ListSize.HeightSrc);
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(StartUpTest, TheRostersPreviewCommandOpensThePreviewModally)
{
    TForm99 app(&dialogs, &printer);
    app.start({QStringLiteral("tavelin")});
    bool seen = false;
    // A zero timer is enough here because trigger() goes straight to the preview, and the timer
    // first fires inside the preview's own event loop. It has to be set before trigger(), which
    // returns only after the preview is closed.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Checked while the preview is up: it is the modal window, it has one page, and the
        // document behind it is disabled. The last check below sees the document enabled again.
        seen = modal == app.FormPreView && app.FormPreView->pageCount() == 1 &&
               !app.FormPaper->isEnabled();
        if (modal)
            modal->close();
    });
    app.FormList->previewButton()->trigger();
    EXPECT_TRUE(seen);
    EXPECT_EQ(app.FormPreView->windowTitle(), QStringLiteral("Vantory Tavelin - 印刷プレビュー"));
    EXPECT_TRUE(app.FormPaper->isEnabled());
}

TEST_F(StartUpTest, AFirstStartShowsTheNavigatorAndWritesTheOptionOn)
{
    // Undoes the fixture's "0": a missing option file is what marks a first start.
    QFile::remove(optionFile());
    bool shown = false;
    TForm99 app(&dialogs, &printer);
    // Must come before start(), which does not return until the navigator has been closed.
    closeModalWhenShown(
        [&](QWidget* modal) { shown = modal == app.FormNavi && !app.FormPaper->isEnabled(); });
    app.start({QStringLiteral("tavelin")});
    EXPECT_TRUE(shown);
    QFile f(optionFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file is created with the option on, byte for byte what setNavigatorOption("1") would
    // write.
    EXPECT_EQ(f.readAll(), QByteArray("Vantory,Pagora\r\n3,0\r\n1\r\n"));
    EXPECT_TRUE(app.FormPaper->isEnabled());
}

TEST_F(StartUpTest, WithTheOptionOffOrAFileNamedTheNavigatorStaysClosed)
{
    // The fixture's option file says "0"; it is not written again.
    const QDateTime written = QFileInfo(optionFile()).lastModified();
    TForm99 app(&dialogs, &printer);
    app.start({QStringLiteral("tavelin")});
    EXPECT_FALSE(app.FormNavi->isVisible());
    EXPECT_FALSE(app.FormNavi->CheckBoxNavi->isChecked());
    EXPECT_EQ(QFileInfo(optionFile()).lastModified(), written);

    Model saved;
    saved.roster.resize(2, 2);
    const QString path = saveAs(saved, QStringLiteral("named.tvd"));
    // With the option on, the named file is the only thing left that can keep the navigator
    // closed.
    setNavigatorOption("1");
    TForm99 second(&dialogs, &printer);
    second.start({QStringLiteral("tavelin"), path});
    EXPECT_FALSE(second.FormNavi->isVisible());
    EXPECT_EQ(second.data().OpenFileName, path);
}

TEST_F(StartUpTest, TheNaviButtonAsksAboutChangesAndCancelKeepsTheNavigatorClosed)
{
    TForm99 app(&dialogs, &printer);
    app.start({QStringLiteral("tavelin")});
    // Set directly in the model, which is enough to make the next command that could drop the
    // roster ask about saving.
    app.model.FileData.HensyuB = true;
    dialogs.expectMessage(QStringLiteral("変更内容を保存しますか？"), platform::Answer::Cancel);
    app.Form1->NaviClick();
    EXPECT_FALSE(app.FormNavi->isVisible());

    // Cancel left the change flag on, so the question comes again. This time No gives up the
    // changes and the navigator opens, on its home panel and not on the file browser.
    dialogs.expectMessage(QStringLiteral("変更内容を保存しますか？"), platform::Answer::No);
    bool home = false;
    closeModalWhenShown([&](QWidget* modal) {
        home = modal == app.FormNavi && app.FormNavi->PanelHome->isVisible() &&
               !app.FormNavi->PanelBrowser->isVisible();
    });
    app.Form1->NaviClick();
    EXPECT_TRUE(home);
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(StartUpTest, TheNavigatorsFirstStepsOpenTheGuideWhichTakesClicksWhileTheNavigatorIsUp)
{
    TForm99 app(&dialogs, &printer);
    app.start({QStringLiteral("tavelin")});
    QString opened;
    QString after;
    // An ASSERT that fails in this lambda leaves only the lambda. The navigator is still closed
    // afterwards, and the comparisons at the end of the test fail because `opened` or `after`
    // stayed empty.
    closeModalWhenShown([&](QWidget* modal) {
        TFormNavi* navi = app.FormNavi;
        ASSERT_EQ(modal, navi);
        ASSERT_TRUE(navi->ButtonGuide->isVisible());
        QTest::mouseClick(navi->windowHandle(), Qt::LeftButton, {},
                          navi->ButtonGuide->mapTo(navi, navi->ButtonGuide->rect().center()));
        widgets::GuideWindow* guide = app.Form1->guideWindow();
        ASSERT_NE(guide, nullptr);
        // The guide has to be on screen and laid out before a click can be aimed at one of its
        // rows.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(guide));
        opened = guide->shownPage();
        // The navigator is still up and modal: a click into the guide must reach it.
        QListWidget* list = guide->contents();
        int row = 0;
        // The guide's entries and the rows of its list run in parallel, so the index of an entry
        // is also its row. If no entry leads to file.html the loop ends at the size, and the
        // assertion below stops the handler before it uses a row that does not exist.
        while (row < guide->entries().size() &&
               guide->entries()[row].target != QStringLiteral("file.html"))
            ++row;
        ASSERT_LT(row, list->count());
        // A row outside the visible part has no clickable place, so it is brought into view before
        // its rectangle is taken.
        list->scrollToItem(list->item(row));
        QTest::mouseClick(
            guide->windowHandle(), Qt::LeftButton, {},
            list->viewport()->mapTo(guide, list->visualItemRect(list->item(row)).center()));
        after = guide->shownPage();
    });
    app.Form1->NaviClick();
    EXPECT_EQ(opened, QStringLiteral("index.html#first-steps"));
    EXPECT_EQ(after, QStringLiteral("file.html"))
        << "the click into the guide was held back by the navigator";
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(StartUpTest, OpeningAFileFromTheNavigatorStepsTheDocumentsRows)
{
    Model saved;
    // Columns come first: 2 columns and 4 rows, that is the header and three members.
    saved.roster.resize(2, 4);
    saved.roster.setText(0, 1, QStringLiteral("氏名"));
    for (int r = 1; r < 4; ++r)
        saved.roster.setText(r, 1, QStringLiteral("名前%1").arg(r));
    saved.roster.setTitle(QStringLiteral("三人の名簿"));
    // A folder of its own, so that the list made from it holds this one file and nothing else from
    // the temporary folder.
    const QString folder = dir.filePath(QStringLiteral("files"));
    QDir().mkpath(folder);
    {
        QFile f(folder + QStringLiteral("/three.tvd"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(WriteTvd(saved));
    }
    TForm99 app(&dialogs, &printer);
    app.start({QStringLiteral("tavelin")});
    TFormNavi* navi = app.FormNavi;
    navi->StartForm();
    // Shown without being modal, so the test goes on running and can work the buttons itself.
    navi->show();
    navi->MakeList(folder);
    ASSERT_EQ(navi->found.size(), 1u);
    // There is nothing to step through until a file has been opened from the list.
    EXPECT_FALSE(navi->SpeedButtonNext->isEnabled());
    navi->ImageListMouseDown(navigator::HeiL + 5);
    EXPECT_EQ(app.model.roster.title(), QStringLiteral("三人の名簿"));
    EXPECT_EQ(app.data().SaveDialogPath, folder + QStringLiteral("/three.tvd"));
    EXPECT_TRUE(navi->isVisible());
    ASSERT_TRUE(navi->SpeedButtonNext->isEnabled());

    EXPECT_EQ(app.FormPaper->currentRow(), 1);
    navi->SpeedButtonBack->click();
    EXPECT_EQ(app.FormPaper->currentRow(), 1) << "held at the first row";
    // Goes from 1 to 2 to 3 and then stays: the last three clicks must neither pass the end nor
    // wrap round. Going back stops at 1 because row 0 is the header.
    for (int i = 0; i < 5; ++i)
        navi->SpeedButtonNext->click();
    EXPECT_EQ(app.FormPaper->currentRow(), 3) << "held at the last row";
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(StartUpTest, MixedEditsUndoneToTheStartGiveTheOpenedFileAndTheCaptionFollows)
{
    Model saved;
    saved.roster.resize(3, 3);
    saved.roster.setRowHeight(0, 20);
    saved.roster.setRowHeight(1, 25);
    saved.roster.setRowHeight(2, 25);
    saved.roster.setColumn(0, {36, 0, 0});
    saved.roster.setColumn(1, {90, 0, 0});
    saved.roster.setColumn(2, {120, 1, 0});
    saved.roster.setText(0, 1, QStringLiteral("氏名"));
    saved.roster.setText(1, 1, QStringLiteral("山田太郎"));
    saved.document.setElements({listField(QRect(40, 60, 200, 30), 20)});
    const QString path = saveAs(saved, QStringLiteral("会員証.tvd"));
    TForm99 app(&dialogs, &printer);
    app.start({QStringLiteral("tavelin"), path});
    // Written from the loaded model, not read from the file, so the comparisons below test the
    // undo alone and not whether loading and saving give identical bytes.
    const QByteArray opened = WriteTvd(app.model);
    EXPECT_EQ(app.Form1->windowTitle(), QStringLiteral("会員証.tvd - Vantory Tavelin"));

    // A paste in the roster, a move in the document, a paste that grows the roster.
    TFormList* list = app.FormList;
    list->grid()->ImageListMouseDown(Qt::LeftButton, 50, 30);
    list->grid()->ImageListMouseUp(Qt::LeftButton, 50, 30);
    platform::setClipboardText(QStringLiteral("x\ty\nz\tw\nv\tu\n"));
    list->commands()->PasteItemClick();
    // Three pasted lines starting at row 1 need rows 1 to 3, one more than the roster has, so
    // undoing the paste must also take rows away again.
    ASSERT_GT(app.model.roster.rowCount(), 3);
    EXPECT_EQ(app.Form1->windowTitle(), QStringLiteral("会員証.tvd* - Vantory Tavelin"));
    // An arrow key moves only marked elements, so the field is marked directly. This is no undo
    // step of its own: the three undos below cover the first paste, the move and the font.
    app.model.document.change(0, [&](RPaperData& e) { e.Select = 1; });
    app.FormPaper->FormKeyDown(Qt::Key_Right, {});
    list->commands()->SetFontName(QStringLiteral("IPAMincho"));
    ASSERT_NE(WriteTvd(app.model), opened);

    // The last edit was the roster's; an undo in the document window takes it back and shows
    // the roster.
    app.paperWindow->setFocus();
    // Both windows share one history, taken back in reverse order: the font, then the move, then
    // the paste. Each undo brings forward the window whose content it changes, whichever window it
    // was called from.
    app.FormPaper->Menus.UndoItem->trigger();
    EXPECT_EQ(app.model.roster.fontName(), saved.roster.fontName());
    EXPECT_EQ(app.Form1->mdiArea()->activeSubWindow(), app.listWindow);
    app.FormPaper->Menus.UndoItem->trigger();
    EXPECT_EQ(app.Form1->mdiArea()->activeSubWindow(), app.paperWindow);
    app.FormPaper->Menus.UndoItem->trigger();
    EXPECT_EQ(WriteTvd(app.model), opened);
    EXPECT_EQ(app.model.roster.rowCount(), 3);
    EXPECT_EQ(app.Form1->windowTitle(), QStringLiteral("会員証.tvd - Vantory Tavelin"));
    // Closing asks nothing.
    EXPECT_TRUE(app.Form1->CloseQuery());

    // Saved under another name: the caption follows it, and that is the new unchanged state.
    list->commands()->SetFontName(QStringLiteral("IPAMincho"));
    const QString other = dir.filePath(QStringLiteral("名簿2.tvd"));
    dialogs.expectSaveFile(other);
    app.Form1->commands().saveAs->trigger();
    EXPECT_EQ(app.Form1->windowTitle(), QStringLiteral("名簿2.tvd - Vantory Tavelin"));
    // The saved state now lies after the font change. One undo steps in front of it and brings the
    // star back, and the redo returns to it and clears the change flag.
    app.FormPaper->Menus.UndoItem->trigger();
    EXPECT_EQ(app.Form1->windowTitle(), QStringLiteral("名簿2.tvd* - Vantory Tavelin"));
    app.FormPaper->Menus.RedoItem->trigger();
    EXPECT_FALSE(app.model.FileData.HensyuB);

    // Opening a file starts an empty history.
    dialogs.expectOpenFile(path);
    // The change flag is off at this point, so only the open dialog is scripted and no question
    // about saving.
    app.data().FileLoadStart();
    EXPECT_FALSE(app.data().history().canUndo());
    EXPECT_FALSE(app.data().history().canRedo());
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(StartUpTest, TheUsualShortcutsReachTheActiveWindowsCommands)
{
    TForm99 app(&dialogs, &printer);
    app.start({QStringLiteral("tavelin")});
    QWindow* window = app.Form1->windowHandle();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    // Each shortcut is shown in the menus of the window it acts in.
    const auto shortcutOf = [&app](QMdiSubWindow* child, const QString& text) {
        app.Form1->mdiArea()->setActiveSubWindow(child);
        for (QAction* bar : app.Form1->menuBar()->actions())
            for (QAction* a : bar->menu()->actions())
                if (a->text() == text)
                    return a->shortcut().toString();
        return QString();
    };
    struct Item
    {
        const char* text;
        const char* roster;
        const char* document;
    };
    // Ctrl+P means the preview in the roster and printing in the document. The empty entries check
    // that neither window also shows the other's command.
    const Item items[] = {
        {"新規作成", "Ctrl+N", "Ctrl+N"}, {"開く", "Ctrl+O", "Ctrl+O"},
        {"保存", "Ctrl+S", "Ctrl+S"},     {"名前を付けて保存", "Ctrl+Shift+S", "Ctrl+Shift+S"},
        {"印刷プレビュー", "Ctrl+P", ""}, {"印刷", "", "Ctrl+P"},
        {"終了", "Ctrl+Q", "Ctrl+Q"},
    };
    for (const Item& item : items) {
        SCOPED_TRACE(item.text);
        EXPECT_EQ(shortcutOf(app.listWindow, QString::fromUtf8(item.text)),
                  QString::fromUtf8(item.roster));
        EXPECT_EQ(shortcutOf(app.paperWindow, QString::fromUtf8(item.text)),
                  QString::fromUtf8(item.document));
    }

    // Ctrl+O in the roster runs the open dialog; cancelled, nothing changes.
    app.Form1->mdiArea()->setActiveSubWindow(app.listWindow);
    app.FormList->grid()->picture()->setFocus();
    dialogs.expectOpenFile(std::nullopt);
    QTest::keyClick(window, Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(dialogs.verify(), QString());
}

// The program's designer in edit mode with one text marked by a click through the frame.
class MarkedText : public StartUpTest
{
protected:
    // Order matters: the base class redirects the data folder before the program is built, edit
    // mode is switched on before the page is clicked, and the text is in the model and SrcImageP
    // has run before the click looks for it. The click at 45, 50 lies inside the text, which
    // starts at 40, 40 and is 20 high.
    void SetUp() override
    {
        StartUpTest::SetUp();
        app = std::make_unique<TForm99>(&dialogs, &printer);
        app->start({QStringLiteral("tavelin")});
        window = app->Form1->windowHandle();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        TFormPaper* paper = app->FormPaper;
        click(paper->SpeedButtonKirikae); // edit mode
        RPaperData text;
        text.Syu = ElementKind::Text;
        text.X1 = 40;
        text.Y1 = 40;
        text.Text = QStringLiteral("見出し");
        text.FontHeight = 20;
        text.FontName = QStringLiteral("ＭＳ Ｐゴシック");
        app->model.document.setElements({text});
        paper->SrcImageP(false);
        click(paper->page()->Image, QPoint(45, 50));
        ASSERT_EQ(app->model.document.element(0).Select, 1);
    }
    // The program goes first, while the environment still points at the temporary folder.
    void TearDown() override
    {
        app.reset();
        StartUpTest::TearDown();
    }
    // The default point lies just inside the corner of a button; a page needs the point given.
    void click(QWidget* w, QPoint at = QPoint(5, 5))
    {
        QTest::mouseClick(window, Qt::LeftButton, {}, w->mapTo(app->Form1, at));
    }
    // Presses "決定" of the text dialog through its window once it is up.
    static void confirmTextDialogWhenShown()
    {
        auto* poll = new QTimer;
        poll->setInterval(5);
        QObject::connect(poll, &QTimer::timeout, [poll] {
            // Unlike closeModalWhenShown, this passes over other modal windows and keeps polling
            // until the text dialog is the active one.
            auto* dialog = qobject_cast<TFormMoji*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            poll->stop();
            poll->deleteLater();
            QPushButton* ok = dialog->Button1;
            QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {},
                              ok->mapTo(dialog, ok->rect().center()));
            // If the click missed, the dialog would keep its event loop running and the test would
            // hang. Recording the failure and rejecting the dialog lets the test finish and report
            // it.
            if (dialog->isVisible()) {
                ADD_FAILURE() << "決定 took no click";
                dialog->reject();
            }
        });
        poll->start();
    }

    // A pointer, because the program may be built only after the base SetUp has prepared the
    // environment, which is later than the fixture's own construction.
    std::unique_ptr<TForm99> app;
    // Belongs to the frame, so it is valid only until `app` is reset.
    QWindow* window = nullptr;
};

TEST_F(MarkedText, AfterTheTextDialogTheKeysReachTheDesignerAgain)
{
    TFormPaper* paper = app->FormPaper;
    const QString title = app->FormList->titleField()->text();
    confirmTextDialogWhenShown();
    // Returns only once the dialog has been closed, so the helper that confirms it is started
    // first.
    click(paper->PanelFont->SpeedButton1); // 修正
    ASSERT_TRUE(paper->isEnabled());

    // Each arrow key moves the marked text by one: down and right take it from 40, 40 to 41, 41.
    // That works only if the focus is back on the designer.
    QTest::keyClick(window, Qt::Key_Down);
    QTest::keyClick(window, Qt::Key_Right);
    EXPECT_EQ(QPoint(app->model.document.element(0).X1, app->model.document.element(0).Y1),
              QPoint(41, 41));
    // A letter does nothing in the designer. Had the focus moved to the roster's title field when
    // the dialog closed, the letter would turn up there.
    QTest::keyClick(window, Qt::Key_X);
    EXPECT_EQ(app->FormList->titleField()->text(), title);
    EXPECT_EQ(app->Form1->mdiArea()->activeSubWindow(), app->paperWindow);
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(MarkedText, TheListFieldDialogBelongsToTheFrame)
{
    TFormPaper* paper = app->FormPaper;
    click(paper->ToolButtonList);
    // An empty spot, away from the text at 40, 40: with the list tool chosen, the click places a
    // new field and opens its dialog. The dialog does not hold up the call, so it can be examined
    // here directly.
    click(paper->page()->Image, QPoint(300, 300));
    TFormKomoku* dialog = paper->formKomoku();
    ASSERT_TRUE(dialog->isVisible());
    // The desktop keeps a window above the one it is transient for: the frame.
    ASSERT_NE(dialog->windowHandle(), nullptr);
    EXPECT_EQ(dialog->windowHandle()->transientParent(), window);
    EXPECT_TRUE(dialog->isEnabled());
    dialog->close();
}

TEST_F(StartUpTest, NewFromEitherWindowIsOneCommandThatStartsOnThirtyRowsAndTenItems)
{
    TForm99 app(&dialogs, &printer);
    app.start({QStringLiteral("tavelin")});
    QWindow* window = app.Form1->windowHandle();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    for (QMdiSubWindow* child : {app.listWindow, app.paperWindow}) {
        SCOPED_TRACE(child == app.listWindow ? "roster" : "document");
        app.Form1->mdiArea()->setActiveSubWindow(child);
        // The roster's counts typed last time are not offered again.
        app.FormList->formNew()->MemoRows->setText(QStringLiteral("7"));
        // Set up before the key press, because the command does not return until the dialog has
        // been accepted. The 30 expected here shows that the 7 put in above was overwritten when
        // the dialog opened.
        onNextModal([](QWidget* w) {
            auto* dlg = static_cast<TFormNew*>(w);
            EXPECT_EQ(dlg->MemoRows->text(), "30");
            EXPECT_EQ(dlg->MemoCols->text(), "10");
            dlg->MemoRows->setText(QStringLiteral("4"));
            dlg->accept();
        });
        QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
        // The 4 rows typed and the header make 5; the 10 items left as offered make 11 columns.
        EXPECT_EQ(app.model.roster.rowCount(), 5);
        EXPECT_EQ(app.model.roster.colCount(), 11);
        // A new roster counts as unchanged, so the second pass of the loop meets the dialog at
        // once and no question about saving.
        EXPECT_FALSE(app.model.FileData.HensyuB);
    }
}
