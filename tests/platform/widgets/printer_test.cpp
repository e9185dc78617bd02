/*
 * Exercises a printer built on Qt and a fake one through the same calls: paper codes, page size,
 * and the job sequence beginJob, newSheet, endJob. A table checks how the paper is chosen after a
 * dialog closes. Tests that open a dialog queue their answer first, because the opening call
 * returns only once the dialog is closed. Where a real job or paper setup is needed, PDF output
 * stands in for an installed printer.
 */
#include "modalwaits.h"
#include "platform/fakeprinter.h"
#include "platform/widgets/modalguard.h"
#include "platform/widgets/qtprinter.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

using namespace platform;

TEST(FakePrinter, IsA4PortraitAt600DpiAndTurnsWithItsOrientation)
{
    FakePrinter p;
    EXPECT_EQ(p.paperCode(), 9);
    EXPECT_EQ(p.orientationCode(), 1);
    // 210 mm at 600 dpi is 4960.6 pixels and 297 mm is 7015.7; both are cut to whole pixels.
    EXPECT_EQ(p.physicalPageSize(), QSize(4960, 7015));
    p.setPaper(9, 2);
    // The paper code is still 9; orientation 2 swaps the two sides.
    EXPECT_EQ(p.physicalPageSize(), QSize(7015, 4960));
    p.setPaper(9, 0); // not an orientation: kept
    EXPECT_EQ(p.orientationCode(), 2);
    EXPECT_FALSE(p.pageSetupDialog(nullptr));
}

TEST(QtPrinter, PaperCodesAreWindowsPaperNumbers)
{
    QtPrinter p;
    p.setPaper(9, 1);
    EXPECT_EQ(p.paperCode(), 9);
    EXPECT_EQ(p.orientationCode(), 1);
    const QSize portrait = p.physicalPageSize();
    const QPoint dpi = p.resolution();
    // The width check divides by this, so a zero resolution has to stop the test here.
    ASSERT_GT(dpi.x(), 0);
    // A4 is 210 mm wide, whatever the resolution.
    EXPECT_NEAR(portrait.width() * 25.4 / dpi.x(), 210.0, 0.6);
    EXPECT_GT(portrait.height(), portrait.width());

    p.setPaper(9, 2);
    EXPECT_EQ(p.orientationCode(), 2);
    EXPECT_GT(p.physicalPageSize().width(), p.physicalPageSize().height());

    // A code the platform does not know keeps the paper.
    p.setPaper(8, 1);
    EXPECT_EQ(p.paperCode(), QPageSize(QPageSize::A3).windowsId());
    p.setPaper(123456, 1);
    // Still A3 from the call before, since the unknown code changed nothing.
    EXPECT_EQ(p.paperCode(), QPageSize(QPageSize::A3).windowsId());
    const QPoint offset = p.printableOffset();
    EXPECT_GE(offset.x(), 0);
    EXPECT_GE(offset.y(), 0);
}

TEST(PaperAfterDialog, KeepsThePaperTheDialogOpenedWithUnlessTheUserPickedAnother)
{
    // The dialogs of a CUPS queue confirm the queue's default (A4 portrait here) over an A3
    // landscape file unless the user picked something.
    const PaperChoice a3Landscape{8, 2};
    const PaperChoice a4Portrait{9, 1};
    struct Case
    {
        const char* what;
        // The flags stand in the order size, turn, printer, as the cases show.
        DialogChoices picked;
        PaperChoice kept;
    };
    // With a size picked, paper 9 comes from the dialog and orientation 2 stays from the file,
    // giving {9, 2}. Another printer takes both values from the dialog even though neither was
    // picked.
    const Case cases[] = {
        {"nothing picked", {}, a3Landscape},
        {"a size picked", {true, false, false}, PaperChoice{9, 2}},
        {"a turn picked", {false, true, false}, PaperChoice{8, 1}},
        {"size and turn picked", {true, true, false}, a4Portrait},
        {"another printer picked", {false, false, true}, a4Portrait},
    };
    for (const Case& c : cases) {
        const PaperChoice kept = paperAfterDialog(a3Landscape, a4Portrait, c.picked);
        EXPECT_EQ(kept.paperCode, c.kept.paperCode) << c.what;
        EXPECT_EQ(kept.orientationCode, c.kept.orientationCode) << c.what;
    }
}

namespace {

// Runs action on Qt's paper setup dialog once it is up.
void onDialog(std::function<void(QDialog&)> action, int triesLeft = 200)
{
    // Polls every 5 ms, up to 200 more times, so a dialog that never appears fails after about a
    // second. The action is captured by value because onDialog has returned by the time the timer
    // fires.
    QTimer::singleShot(5, [action, triesLeft] {
        // The cast gives null both when nothing is modal yet and when the modal widget is not a
        // QDialog; either way the wait goes on.
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog && triesLeft > 0) {
            onDialog(action, triesLeft - 1);
            return;
        }
        ASSERT_NE(dialog, nullptr);
        action(*dialog);
    });
}

} // namespace

TEST(QtPrinter, ThePaperSetupDialogShowsThePrintersPaperAndKeepsWhatTheUserPicks)
{
    QtPrinter p;
    // Set before the paper, so the test does not depend on what an installed printer supports.
    p.qprinter().setOutputFormat(QPrinter::PdfFormat);
    p.setPaper(8, 2);

    // Confirmed untouched: the paper shown is the printer's, and stays.
    QString shown;
    // Queued before pageSetupDialog, which blocks. Capturing shown by reference works because the
    // action runs inside that call, while shown is in scope.
    onDialog([&shown](QDialog& d) {
        const auto boxes = d.findChildren<QComboBox*>(QStringLiteral("pageSizeCombo"));
        // If Qt's box is not found, shown stays empty and the comparison below fails instead of
        // the test crashing.
        if (!boxes.isEmpty())
            shown = boxes.front()->currentText();
        d.accept();
    });
    ASSERT_TRUE(p.pageSetupDialog(nullptr));
    EXPECT_EQ(shown, QPageSize(QPageSize::A3).name());
    EXPECT_EQ(p.paperCode(), 8);
    EXPECT_EQ(p.orientationCode(), 2);

    // The next size and portrait picked through the window, as the user does: both kept. Were
    // the picks not noticed, the dialog's paper would be taken back to A3 landscape.
    int picked = 0;
    onDialog([&picked](QDialog& d) {
        QComboBox* box = d.findChild<QComboBox*>(QStringLiteral("pageSizeCombo"));
        QRadioButton* portrait = d.findChild<QRadioButton*>(QStringLiteral("portrait"));
        // Rejecting makes pageSetupDialog return false, so the assertion below fails with its
        // message instead of the dialog waiting for ever.
        if (!box || !portrait) {
            d.reject();
            return;
        }
        d.activateWindow();
        // The key is sent to the window, which passes it to the focused widget, so the box needs
        // the focus first.
        box->setFocus();
        QTest::keyClick(d.windowHandle(), Qt::Key_Down);
        // Read after the key press, so it holds the code of the entry the box moved to, whichever
        // follows A3 in the list.
        picked = box->currentData().value<QPageSize>().windowsId();
        // Aims 4 pixels from the button's left edge at half height, on the round mark, in the
        // dialog's coordinates.
        QTest::mouseClick(d.windowHandle(), Qt::LeftButton, {},
                          portrait->mapTo(&d, QPoint(4, portrait->height() / 2)));
        d.accept();
    });
    ASSERT_TRUE(p.pageSetupDialog(nullptr)) << "the dialog has no paper box or no portrait button";
    // Shows that the key really moved the selection; otherwise the next check could pass with the
    // paper unchanged.
    EXPECT_NE(picked, 8);
    EXPECT_EQ(p.paperCode(), picked);
    EXPECT_EQ(p.orientationCode(), 1);
}

TEST(QtPrinter, WithoutInstalledPrintersStartsWithA4Portrait)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    QtPrinter p;
    EXPECT_EQ(p.paperCode(), 9);
    EXPECT_EQ(p.orientationCode(), 1);
}

TEST(QtPrinter, AJobToAPdfFileHasOneSheetPerNewSheetPlusOne)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("job.pdf");
    QtPrinter p;
    p.qprinter().setOutputFormat(QPrinter::PdfFormat);
    p.qprinter().setOutputFileName(path);
    QPainter* painter = p.beginJob(QStringLiteral("Vantory Tavelin"));
    ASSERT_NE(painter, nullptr);
    // The refused second job must leave the first untouched: the same painter goes on drawing
    // below.
    EXPECT_EQ(p.beginJob(QStringLiteral("second")), nullptr); // one job at a time
    painter->drawLine(0, 0, 100, 100);
    // The painter from beginJob stays valid across sheets; what follows lands on the second page.
    ASSERT_TRUE(p.newSheet());
    painter->drawLine(0, 100, 100, 0);
    ASSERT_TRUE(p.endJob());
    // The job is already closed, so a second end reports failure.
    EXPECT_FALSE(p.endJob());

    // Opened after endJob, because the page tree is written when the document is finished.
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    EXPECT_TRUE(bytes.contains("/Count 2")) << "two pages in the page tree";
}

TEST(FakePrinter, RecordsEachSheetOfEachJobWithItsTitle)
{
    FakePrinter p;
    QPainter* painter = p.beginJob(QStringLiteral("Vantory Tavelin"));
    ASSERT_NE(painter, nullptr);
    painter->fillRect(QRect(0, 0, 10, 10), Qt::black);
    ASSERT_TRUE(p.newSheet());
    painter->fillRect(QRect(0, 0, 20, 30), Qt::black);
    ASSERT_TRUE(p.endJob());
    ASSERT_EQ(p.jobs.size(), 1u);
    EXPECT_EQ(p.jobs[0].title, QStringLiteral("Vantory Tavelin"));
    EXPECT_TRUE(p.jobs[0].ended);
    ASSERT_EQ(p.jobs[0].sheets.size(), 2u);
    // Each sheet has its own recording: the bounds of the first do not grow with the larger
    // rectangle of the second.
    EXPECT_EQ(p.jobs[0].sheets[0].boundingRect(), QRect(0, 0, 10, 10));
    EXPECT_EQ(p.jobs[0].sheets[1].boundingRect(), QRect(0, 0, 20, 30));

    p.refuseJobs = true;
    EXPECT_EQ(p.beginJob(QStringLiteral("x")), nullptr);
}

TEST(QtPrinter, ThePrintDialogOpenedFromTheGuardedDocumentWindowCanBeAnswered)
{
    // The frame and, inside it, the document window the modal guard disables.
    QWidget frame;
    auto* layout = new QVBoxLayout(&frame);
    auto* document = new QWidget(&frame);
    layout->addWidget(document);
    frame.resize(400, 300);
    frame.show();
    ModalGuard::setGuardedWidget(document);

    QtPrinter printer;
    // Registered before printDialog, which does not return until the dialog is answered.
    onNextModal([](QWidget* w) {
        auto* dialog = qobject_cast<QDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        QPushButton* cancel = buttons->button(QDialogButtonBox::Cancel);
        ASSERT_NE(cancel, nullptr);
        // Clicked through the dialog's window, as the user's click arrives.
        QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {},
                          cancel->mapTo(dialog, cancel->rect().center()));
        // A disabled dialog ignores the click and stays open; rejecting it by hand lets
        // printDialog return, so the test fails instead of hanging.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "the print dialog took no click: it is disabled with the document";
            dialog->reject();
        }
    });
    EXPECT_FALSE(printer.printDialog(document, PrintRange{1, 3, 0, 0}).has_value());
    EXPECT_TRUE(document->isEnabled());
    // No fixture clears the guard here, so it is done before frame and its child go out of scope.
    ModalGuard::setGuardedWidget(nullptr);
}
