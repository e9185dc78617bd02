/*
 * Drives the print preview window against a fake printer and scripted message boxes. The fixture's
 * build fills a roster and makes the preview; a test then calls OpenPreView, which takes the paper
 * from the printer and lays out the pages, before using the commands. Printing goes from the print
 * dialog to a job with one sheet a page, and paper setup writes back to the roster as an undoable
 * step. Hooks on the fake printer play the user's part in its dialogs, so they are set before the
 * command that opens them.
 */
#include "printing/tformpreview.h"

#include "model/tformdata.h"
#include "pagefixtures.h"
#include "platform/fakeprinter.h"
#include "platform/scripteddialogs.h"
#include "platform/widgets/vclscrollbar.h"
#include "widgets/runprogress.h"

#include <QAction>
#include <QApplication>
#include <QProgressDialog>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A preview over a roster of `rows` data rows, 5 columns of 80 pixels, rows 20 high, on the
// test printer: A4 portrait at 600 dpi.
struct PreviewFixture : ::testing::Test
{
    Model model;
    platform::ScriptedDialogs dialogs;
    platform::FakePrinter printer;
    TFormData data{model, dialogs};
    // Declared last so that it is destroyed first, before the model, data, dialogs and printer it
    // was given.
    std::unique_ptr<TFormPreView> preview;

    void build(int rows)
    {
        fillRoster(model, 5, rows);
        for (int r = 0; r < model.roster.rowCount(); ++r)
            model.roster.setRowHeight(r, 20);
        // Sets the width to 80 and passes the alignment and TCB back unchanged, since setColumn
        // takes the three together.
        for (int c = 0; c < model.roster.colCount(); ++c)
            model.roster.setColumn(c,
                                   {80, model.roster.column(c).Align, model.roster.column(c).TCB});
        model.roster.setTitle(QStringLiteral("会員名簿"));
        // Comes after the filling and titling, so the state built here is the one undo comes back
        // to, with HensyuB false.
        data.startHistory(); // as a file opened
        data.hooks.headerRowHeight = [] { return 20; };
        preview = std::make_unique<TFormPreView>(model, data, dialogs, printer);
        preview->SyokiForm();
    }

    // The print dialog answers with the range given.
    void answerPrintDialog(std::optional<platform::PrintRange> range)
    {
        // The range is captured by value because the hook is called after this method has
        // returned. An empty optional answers as a cancelled dialog.
        printer.onPrintDialog = [range](platform::FakePrinter&, const platform::PrintRange&) {
            return range;
        };
    }

    QWindow* shown()
    {
        // The native window exists once the widget is shown, and mouse events need it exposed, so
        // both happen before the handle is returned.
        preview->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(preview->windowHandle()));
        return preview->windowHandle();
    }

    void click(QAction* action)
    {
        QWidget* button = nullptr;
        // widgetForAction gives null for a tool bar without the action, so the search runs on
        // until one has a button for it.
        for (QToolBar* bar : preview->findChildren<QToolBar*>())
            if ((button = bar->widgetForAction(action)))
                break;
        ASSERT_NE(button, nullptr);
        // Sent to the window at the button's position, so the click takes the user's route.
        // shown() also brings the preview back if it was hidden.
        QTest::mouseClick(shown(), Qt::LeftButton, {},
                          button->mapTo(preview.get(), button->rect().center()));
    }
};

} // namespace

TEST_F(PreviewFixture, TheRosterPaperFollowsThePrintersWholeSheet)
{
    build(3);
    // Replaces the fake's default of 4960 by 7015 before OpenPreView reads it.
    printer.sheet = QSize(4961, 7016);
    preview->OpenPreView();
    EXPECT_EQ(model.ListSize.WidthMM, Decimal::fromInt(210));
    EXPECT_EQ(model.ListSize.HeightMM, Decimal::fromInt(297));
    EXPECT_EQ(preview->LOGX, 600);
    EXPECT_EQ(preview->ppsize, QPoint(4961, 7016));
    EXPECT_EQ(preview->poffset, printer.offset);
    // At the offscreen platform's resolution, whatever it is, the sides follow the millimetres.
    EXPECT_GT(model.ListSize.HeightSrc, model.ListSize.WidthSrc);
    EXPECT_EQ(preview->pageCount(), 1);
}

TEST_F(PreviewFixture, PrintingSendsEveryPageWhateverRangeTheDialogAsksFor)
{
    build(150); // 20-pixel rows: more than one A4 page
    preview->OpenPreView();
    const int pages = preview->pageCount();
    ASSERT_GT(pages, 2);

    // Asks for page 2 alone; the sheet count below must still equal the full page count.
    answerPrintDialog(platform::PrintRange{1, pages, 2, 2});
    preview->ToolButton1Click();
    // lastOffer keeps the range the preview put to the dialog, as opposed to the one the dialog
    // answered with.
    EXPECT_EQ(printer.lastOffer.maxPage, pages);
    ASSERT_EQ(printer.jobs.size(), 1u);
    const platform::FakePrinter::Job& job = printer.jobs[0];
    EXPECT_EQ(job.title, QStringLiteral("Vantory Tavelin"));
    EXPECT_TRUE(job.ended);
    ASSERT_EQ(int(job.sheets.size()), pages);
    // Each page is stretched over the whole sheet: the table's right margin lands where the
    // paper's does, scaled from screen to device pixels, with the sheet's corner at -poffset.
    for (const QPicture& sheet : job.sheets) {
        const QRect drawn = sheet.boundingRect();
        // The device origin is the corner of the printable area, so drawing starts at minus the
        // offset to reach the corner of the sheet.
        EXPECT_EQ(drawn.topLeft(), -printer.offset);
        EXPECT_NEAR(drawn.width(), printer.sheet.width(), 2);
        EXPECT_NEAR(drawn.height(), printer.sheet.height(), 2);
    }
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(PreviewFixture, AClickWhilePagesGoOutStartsNoSecondJob)
{
    build(150);
    preview->OpenPreView();
    answerPrintDialog(platform::PrintRange{});
    // The window must be up before the run starts, so that the queued click has a target.
    QWindow* w = shown();
    QWidget* button = nullptr;
    for (QToolBar* bar : preview->findChildren<QToolBar*>())
        if ((button = bar->widgetForAction(preview->ToolButton1)))
            break;
    ASSERT_NE(button, nullptr);
    // The click waits in the queue until the run takes the user's events.
    bool clicked = false;
    QTimer::singleShot(0, [&] {
        QTest::mouseClick(w, Qt::LeftButton, {},
                          button->mapTo(preview.get(), button->rect().center()));
        clicked = true;
    });
    preview->ToolButton1Click();
    // Handles whatever is still queued, so a click delivered late would show up in the counts
    // below.
    QCoreApplication::processEvents();
    EXPECT_TRUE(clicked) << "the run took no events";
    // A second run would first have asked again through the print dialog.
    EXPECT_EQ(printer.printDialogCount, 1);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(int(printer.jobs[0].sheets.size()), preview->pageCount());
    // The button has to be usable again once the run is over.
    EXPECT_TRUE(preview->ToolButton1->isEnabled());
}

TEST_F(PreviewFixture, ALongPrintShowsItsProgressAndCancellingEndsTheJob)
{
    build(widgets::RunProgress::AtOnce + 20);
    // Two rows of 600 pixels do not fit on an A4 page at 96 dpi, about 1122 pixels high, so the
    // page count follows the row count.
    for (int r = 0; r < model.roster.rowCount(); ++r)
        model.roster.setRowHeight(r, 600); // a row a page
    preview->OpenPreView();
    ASSERT_GE(preview->pageCount(), widgets::RunProgress::AtOnce);
    answerPrintDialog(platform::PrintRange{});
    bool progressShown = false;
    // Fires when the print run first processes events; by then the progress dialog must be the
    // active modal widget.
    QTimer::singleShot(0, [&] {
        auto* progress = qobject_cast<QProgressDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(progress, nullptr);
        progressShown = progress->isVisible();
        progress->cancel();
    });
    preview->ToolButton1Click();
    EXPECT_TRUE(progressShown);
    ASSERT_EQ(printer.jobs.size(), 1u);
    // Cancelling still closes the job: it is marked as ended, with fewer sheets than the preview
    // has pages.
    EXPECT_TRUE(printer.jobs[0].ended);
    EXPECT_LT(int(printer.jobs[0].sheets.size()), preview->pageCount());
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(PreviewFixture, CancellingThePrintDialogPrintsNothing)
{
    build(3);
    preview->OpenPreView();
    answerPrintDialog(std::nullopt);
    preview->ToolButton1Click();
    EXPECT_EQ(printer.printDialogCount, 1);
    // The dialog was asked once, but the cancelled answer returns before a job is begun.
    EXPECT_TRUE(printer.jobs.empty());
}

TEST_F(PreviewFixture, APrinterThatRefusesTheJobGivesAMessage)
{
    build(3);
    preview->OpenPreView();
    answerPrintDialog(platform::PrintRange{});
    printer.refuseJobs = true;
    // The expected message and its answer are given before the command, which shows the message
    // while it runs.
    dialogs.expectMessage(QStringLiteral("印刷を開始できませんでした。"), platform::Answer::Ok);
    preview->ToolButton1Click();
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(PreviewFixture, PaperSetupConfirmedIsAStepOfTheFileAndCancelledKeepsTheRostersPaper)
{
    build(80); // two pages upright, three across
    preview->OpenPreView();
    const int portraitPages = preview->pageCount();

    // Cancelled after turning the paper: the roster keeps its paper, and so does the printer.
    printer.onPageSetup = [](platform::FakePrinter& p) {
        // The hook changes the printer and then reports a cancel, so the preview has to put the
        // old orientation back itself.
        p.setPaper(9, 2);
        return false;
    };
    preview->ToolButton3Click();
    EXPECT_EQ(printer.pageSetupCount, 1);
    EXPECT_EQ(printer.orientationCode(), 1);
    EXPECT_EQ(preview->pageCount(), portraitPages);
    EXPECT_EQ(model.roster.printPaper().MemoPaperOri, QStringLiteral("1"));
    // HensyuB is what the tests read as the mark of a changed file; a cancelled setup must not set
    // it.
    EXPECT_FALSE(model.FileData.HensyuB);

    // Confirmed as it was: nothing to mark.
    printer.onPageSetup = [](platform::FakePrinter&) { return true; };
    preview->ToolButton3Click();
    // Confirming the same paper must not mark the file either, so a confirmed dialog alone is not
    // counted as a change.
    EXPECT_FALSE(model.FileData.HensyuB);

    // Confirmed landscape: the roster's paper, marked, and undone like any command.
    printer.onPageSetup = [](platform::FakePrinter& p) {
        p.setPaper(9, 2);
        return true;
    };
    preview->ToolButton3Click();
    EXPECT_EQ(model.roster.printPaper().MemoPaperSize, QStringLiteral("9"));
    EXPECT_EQ(model.roster.printPaper().MemoPaperOri, QStringLiteral("2"));
    // The sides are kept as texts in millimetres and swap with the turn: 210 by 297 becomes 297 by
    // 210.
    EXPECT_EQ(model.roster.printPaper().MemoWmm, QStringLiteral("297"));
    EXPECT_EQ(model.roster.printPaper().MemoHmm, QStringLiteral("210"));
    // A landscape sheet is lower, so fewer rows fit on it and the 80 rows take more pages.
    EXPECT_GT(preview->pageCount(), portraitPages);
    EXPECT_TRUE(model.FileData.HensyuB);
    // One undo must bring back the orientation, the width and the unmarked state together.
    data.history().undo();
    EXPECT_EQ(model.roster.printPaper().MemoPaperOri, QStringLiteral("1"));
    EXPECT_EQ(model.roster.printPaper().MemoWmm, QStringLiteral("210"));
    EXPECT_FALSE(model.FileData.HensyuB);
    // The undo changed the roster's paper; opening the preview again lays the pages out on it.
    preview->OpenPreView();
    EXPECT_EQ(preview->pageCount(), portraitPages);
}

TEST_F(PreviewFixture, APaperPickedInThePrintDialogBecomesTheRostersAndIsPrintedOn)
{
    build(80);
    preview->OpenPreView();
    printer.onPrintDialog = [](platform::FakePrinter& p, const platform::PrintRange& offer) {
        // Turns the paper as a user could inside the print dialog, then accepts the range offered.
        p.setPaper(9, 2);
        return std::optional<platform::PrintRange>(offer);
    };
    preview->ToolButton1Click();
    ASSERT_EQ(printer.jobs.size(), 1u);
    // The page count is that of the landscape layout by now, so the sheets must have been laid out
    // after the dialog closed.
    EXPECT_EQ(int(printer.jobs[0].sheets.size()), preview->pageCount());
    EXPECT_EQ(model.roster.printPaper().MemoPaperOri, QStringLiteral("2"));
    EXPECT_TRUE(model.FileData.HensyuB);
}

TEST_F(PreviewFixture, ThePreviewPutsTheRostersPaperOnThePrinterTheDocumentLeftItsOwnOn)
{
    build(3);
    // The paper is a group of texts: it is copied, changed and set back whole, leaving the other
    // texts alone.
    RPaperSettingTexts paper = model.roster.printPaper();
    paper.MemoPaperSize = QStringLiteral("9");
    paper.MemoPaperOri = QStringLiteral("2");
    model.roster.setPrintPaper(paper);
    data.startHistory();    // as a file opened with that paper
    printer.setPaper(9, 1); // the document's paper, left by its print
    bool openedLandscape = false;
    printer.onPageSetup = [&openedLandscape](platform::FakePrinter& p) {
        // Notes the orientation the printer has at the moment the dialog opens, then cancels so
        // that nothing else changes.
        openedLandscape = p.orientationCode() == 2;
        return false;
    };
    preview->OpenPreView();
    EXPECT_GT(model.ListSize.WidthSrc, model.ListSize.HeightSrc);
    // Portrait again, so the setup command has to put the roster's landscape on the printer before
    // its dialog opens.
    printer.setPaper(9, 1);
    preview->ToolButton3Click();
    EXPECT_TRUE(openedLandscape);

    // After reading a file the roster's paper goes to the printer at once.
    printer.setPaper(9, 1);
    preview->SetPageSize();
    EXPECT_EQ(printer.orientationCode(), 2);
    // Giving the printer the paper the roster already has is no edit, so the file stays unmarked.
    EXPECT_FALSE(model.FileData.HensyuB);
}

TEST_F(PreviewFixture, PagesStackInTheWindowAndTheWheelScrollsThem)
{
    build(150);
    preview->OpenPreView();
    QWindow* w = shown();
    ASSERT_GT(preview->pageCount(), 2);
    const printing::PreviewPlacement& p = preview->placement();
    EXPECT_TRUE(preview->ScrollBarV->isEnabled());
    EXPECT_EQ(p.pageTop(0), 5);
    // One page height and the 5-pixel gap below the top of page 0.
    EXPECT_EQ(p.pageTop(1), 5 + model.ListSize.HeightSrc + 5);

    const QPoint inside = preview->PanelB->geometry().center();
    QTest::mouseMove(w, inside);
    // 120 is one notch of an ordinary wheel; the negative sign scrolls down. The test expects 10
    // pixels for it.
    QWheelEvent down(inside, w->mapToGlobal(inside), {}, {0, -120}, Qt::NoButton, {},
                     Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w, &down);
    EXPECT_EQ(preview->ScrollBarV->Position(), 10);
    EXPECT_EQ(preview->placement().pageTop(0), 5 - 10);

    // The first page is painted where it stands: white paper at its top-left corner.
    const QImage grab = preview->PanelB->grab().toImage();
    const int left = preview->placement().horizontal.start;
    // The page top is at 5 - 10 = -5, so row 2 of the panel lies 7 pixels inside the page, and the
    // column 2 pixels inside.
    EXPECT_EQ(grab.pixelColor(left + 2, 2), QColor(Qt::white));
}

TEST_F(PreviewFixture, TheToolBarButtonsReachTheirCommands)
{
    build(3);
    preview->OpenPreView();
    // The cancelled answer keeps the first click from starting a job; the count alone shows that
    // the button reached its command.
    answerPrintDialog(std::nullopt);
    click(preview->ToolButton1);
    EXPECT_EQ(printer.printDialogCount, 1);
    click(preview->ToolButton3);
    EXPECT_EQ(printer.pageSetupCount, 1);
    // The button that closes the preview comes last, so the check after it finds the window
    // hidden.
    click(preview->ToolButton2);
    EXPECT_FALSE(preview->isVisible());
}

TEST_F(PreviewFixture, ASheetTooLargeForTheFileGivesTheMessageAndKeepsThePages)
{
    build(3);
    preview->OpenPreView();
    // A copy, so it keeps the old size to compare with after the failed layout.
    const RPaperSize before = model.ListSize;
    printer.sheet = QSize(409600, 7016); // 17,340 mm: 65,545 screen pixels at 96 dpi
    dialogs.expectMessage(QStringLiteral("用紙が大きすぎるため、印刷プレビューを作成できません。"),
                          platform::Answer::Ok);
    // Reads the printer's sheet again; when it is refused, both the paper in the model and the
    // page laid out before must stay.
    preview->SrcPreViewStart();
    EXPECT_EQ(model.ListSize.WidthSrc, before.WidthSrc);
    EXPECT_EQ(preview->pageCount(), 1);
    EXPECT_EQ(dialogs.verify(), QString());
}
