/*
 * Runs the commands that output the document once per roster row, as a print job, one PDF or a PDF
 * per row, and checks the jobs, files and messages that result. A test first scripts the save,
 * folder and message answers, then queues a handler for the next modal window, and then starts the
 * command from the file menu or on a FillRows object. The handler sets and closes the row dialog
 * while the command is running, so the answers must be queued before the command starts. An empty
 * dialogs.verify() shows that the scripted exchange took place as expected.
 */
#include "designer/fillrows.h"
#include "designer/fillrowsdialog.h"
#include "designer/layouteditor.h"
#include "designer/tformpaper.h"
#include "modalwaits.h"
#include "model/barcodeelement.h"
#include "model/outputfile.h"
#include "model/tformdata.h"
#include "model/tvdformat.h"
#include "outputtargets.h"
#include "pagefixtures.h"
#include "platform/fakeprinter.h"
#include "platform/scripteddialogs.h"
#include "platform/widgets/modalguard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUndoStack>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Presses the dialog's button through its window. A dialog the modal guard disabled along with
// the document window ignores the click: that fails the test, and the dialog is closed so that
// the run does not wait for ever.
void pressButton(QDialog* dialog, const QString& text)
{
    QPushButton* button = nullptr;
    for (QPushButton* b : dialog->findChildren<QPushButton*>())
        if (b->text() == text)
            button = b;
    // A failed ASSERT leaves only this function; the handler that called it goes on.
    ASSERT_NE(button, nullptr) << text.toStdString();
    clickThroughWindow(button);
    if (dialog->isVisible()) {
        ADD_FAILURE() << "\"" << text.toStdString() << "\" did not close the dialog";
        dialog->reject();
    }
}

void pressOk(designer::FillRowsDialog* dialog)
{
    pressButton(dialog, QStringLiteral("OK"));
}

// Counts the page objects in the raw bytes of the file, without a PDF parser. A file that cannot
// be opened gives -1, which no page count can equal.
int pdfPageCount(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // The lookahead keeps the page tree's own node out of the count: "/Type /Page" matches, "/Type
    // /Pages" does not, because a letter follows.
    static const QRegularExpression pageObject(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    // Latin-1 turns each byte into one character, so binary streams in the file cannot upset the
    // search.
    return int(QString::fromLatin1(f.readAll()).count(pageObject));
}

// Adds a copy of "A4 12面 86.4×42.3mm" named 会の名札 in the layout editor once it is the
// modal window (it opens over the fill-rows dialog, which is modal already).
void answerLayoutEditor(int triesLeft)
{
    // Looks every 5 ms until the active modal window is a LayoutEditor. Waiting for just any modal
    // window would find the fill-rows dialog below it. With triesLeft = 200 it looks at most 201
    // times, about a second, before the assertion fails.
    QTimer::singleShot(5, [triesLeft] {
        auto* editor = qobject_cast<designer::LayoutEditor*>(QApplication::activeModalWidget());
        if (!editor && triesLeft > 0) {
            answerLayoutEditor(triesLeft - 1);
            return;
        }
        ASSERT_NE(editor, nullptr);
        // The base is chosen before Add is clicked, since the new layout is a copy of it.
        editor->ComboBase->setCurrentIndex(
            editor->ComboBase->findText(QStringLiteral("A4 12面 86.4×42.3mm")));
        editor->ButtonAdd->click();
        editor->MemoName->setText(QStringLiteral("会の名札"));
        // setText does not emit textEdited, which Qt sends only for typing by the user, so the
        // signal is sent by hand.
        emit editor->MemoName->textEdited(editor->MemoName->text());
        pressButton(editor, QStringLiteral("OK"));
    });
}

class FillRowsCommands : public ::testing::Test
{
protected:
    FillRowsCommands() : data(model, dialogs), form(model, data, dialogs, printer)
    {
        form.resize(1000, 800);
        form.hooks.rosterFileNew = [this] {
            fillRoster(model, 3, 5);
            // Blanking columns 1 and 2 of rows 2 and 4 leaves rows 1, 3 and 5 filled, the three
            // non-empty rows that the page counts below rest on.
            for (int c = 1; c < 3; ++c) {
                model.roster.setText(2, c, {});
                model.roster.setText(4, c, {});
            }
            form.NewPaper();
        };
        form.SyokiForm();
        model.document.setElements({listField(10, 50, 200, 30, 1)});
        form.show();
        // As in the program: every modal window disables the document window while it is up.
        platform::ModalGuard::setGuardedWidget(&form);
    }
    // The guard's pointer is static and would otherwise still name form after the fixture is gone.
    ~FillRowsCommands() override { platform::ModalGuard::setGuardedWidget(nullptr); }

    // Opens the designer's file menu and clicks the entry through the menu's window.
    void chooseFromFileMenu(const QString& text)
    {
        QMenu* file = form.menus().value(0);
        ASSERT_NE(file, nullptr);
        QAction* entry = nullptr;
        for (QAction* a : file->actions())
            if (a->text() == text)
                entry = a;
        ASSERT_NE(entry, nullptr) << text.toStdString();
        file->popup(QPoint(0, 0));
        // The menu needs a window on screen before it can be clicked and its entries have a place
        // in it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
        QTest::mouseClick(file->windowHandle(), Qt::LeftButton, {},
                          file->actionGeometry(entry).center());
    }

    // Model, dialogs and printer stand before data and form because the constructor hands them on:
    // members are built in this order and destroyed in reverse.
    Model model;
    platform::ScriptedDialogs dialogs;
    platform::FakePrinter printer;
    TFormData data;
    TFormPaper form;
    // Deletes itself with everything a test wrote into it, so each test starts with an empty
    // folder.
    QTemporaryDir dir;
};

} // namespace

TEST_F(FillRowsCommands, PrintsEveryNonEmptyRowInOneJobFromTheMenu)
{
    // Accepts the offered range unchanged, so the job holds just what the command proposed.
    printer.onPrintDialog = [](platform::FakePrinter&, const platform::PrintRange& offer) {
        return std::optional<platform::PrintRange>(offer);
    };
    onNextModal([](QWidget* w) {
        auto* dialog = qobject_cast<designer::FillRowsDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), "すべての行を印刷");
        EXPECT_TRUE(dialog->RadioAll->isChecked());
        EXPECT_TRUE(dialog->CheckSkipEmpty->isChecked());
        EXPECT_EQ(dialog->CheckSkipEmpty->text(), "空の行は出力しない");
        // The range counts all five roster rows, the empty ones too; they are left out only when
        // the run is put together.
        EXPECT_EQ(dialog->SpinTo->maximum(), 5);
        EXPECT_FALSE(dialog->SpinFrom->isEnabled());
        pressOk(dialog);
    });
    chooseFromFileMenu(QStringLiteral("すべての行を印刷..."));

    EXPECT_EQ(printer.printDialogCount, 1);
    // The empty rows are gone before the print dialog opens: 5 rows less 2 offer 3 pages.
    EXPECT_EQ(printer.lastOffer.maxPage, 3);
    ASSERT_EQ(printer.jobs.size(), 1u);
    EXPECT_EQ(printer.jobs[0].sheets.size(), 3u);
    EXPECT_TRUE(printer.jobs[0].ended);
    EXPECT_TRUE(dialogs.verify().isEmpty()) << dialogs.verify().toStdString();
}

TEST_F(FillRowsCommands, WritesTheChosenRangeToAPdfFromTheMenu)
{
    // Named without an extension, to see the command add it.
    const QString pdf = dir.filePath(QStringLiteral("members"));
    dialogs.expectSaveFile(pdf);
    onNextModal([](QWidget* w) {
        auto* dialog = qobject_cast<designer::FillRowsDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        clickThroughWindow(dialog->RadioRange);
        EXPECT_TRUE(dialog->SpinFrom->isEnabled());
        dialog->SpinFrom->setValue(2);
        dialog->SpinTo->setValue(4);
        // The box starts ticked, so this click clears it. Rows 2 to 4 then give three pages; with
        // empty rows skipped, only row 3 would be left.
        clickThroughWindow(dialog->CheckSkipEmpty);
        pressOk(dialog);
    });
    chooseFromFileMenu(QStringLiteral("PDFに出力..."));

    ASSERT_TRUE(dialogs.verify().isEmpty()) << dialogs.verify().toStdString();
    EXPECT_EQ(dialogs.fileRequests.at(0).filter, "PDF (*.pdf)|*.pdf");
    // The extension is added; empty rows are in since the box was cleared.
    EXPECT_EQ(pdfPageCount(pdf + ".pdf"), 3);
    EXPECT_TRUE(printer.jobs.empty());
}

TEST_F(FillRowsCommands, APdfOntoAFullDiskSaysWhyAndKeepsTheEarlierFile)
{
    designer::FillRows commands(data, printer, &form);
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    dialogs.expectSaveFile(pdf);
    dialogs.expectMessage(QStringLiteral("out.pdfは、すでに存在します。\r\n上書きしますか？"),
                          platform::Answer::Yes);
    // EFBIG is the error a write gets when it passes the file size limit set below, so the message
    // must carry that reason.
    dialogs.expectMessage(QStringLiteral("ファイル \"%1\" に書き込めません（%2）。")
                              .arg(pdf, writeFailureReason(EFBIG)),
                          platform::Answer::Ok);
    onNextModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    {
        // The limit object lives for the export only, so that reading the file back is not
        // affected. A PDF with a page in it is larger than 100 bytes, so the write has to fail.
        FileSizeLimit full(100);
        ASSERT_TRUE(full.active());
        commands.exportPdf(1);
    }
    EXPECT_TRUE(dialogs.verify().isEmpty()) << dialogs.verify().toStdString();
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "earlier");
    // The trailing star also finds names such as out.pdf with a suffix, so a half-written file
    // left beside the real one would show up here.
    EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.pdf*")}, QDir::Files),
              QStringList{"out.pdf"});
}

TEST_F(FillRowsCommands, ThePdfIsProposedBesideTheOpenFileUnderItsName)
{
    QDir(dir.path()).mkdir(QStringLiteral("会員"));
    const QString tvd = dir.filePath(QStringLiteral("会員/会員証.tvd"));
    {
        QFile f(tvd);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(WriteTvd(model));
    }
    // Loading makes this the open file, from whose path the proposed folder and name are taken.
    ASSERT_TRUE(data.FileLoadAll(tvd));
    // No path is given back, so nothing is written and only the request itself is examined.
    dialogs.expectSaveFile(std::nullopt);
    onNextModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    designer::FillRows(data, printer, &form).exportPdf(1);
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].folder, dir.filePath(QStringLiteral("会員")));
    EXPECT_EQ(dialogs.fileRequests[0].fileName, QStringLiteral("会員証.pdf"));
    EXPECT_TRUE(dialogs.verify().isEmpty()) << dialogs.verify().toStdString();
}

TEST_F(FillRowsCommands, CancelsAndRefusalsWriteNothing)
{
    designer::FillRows commands(data, printer, &form);
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));

    // The row dialog cancelled: no file asked for.
    onNextModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    // No save-file answer is queued at this point, because the command has to stop before asking
    // for one.
    commands.exportPdf(1);

    // Only empty rows chosen: the reason, and no file asked for.
    dialogs.expectMessage(QStringLiteral("出力する行がありません（選んだ行はすべて空です）。"),
                          platform::Answer::Ok);
    onNextModal([](QWidget* w) {
        auto* dialog = static_cast<designer::FillRowsDialog*>(w);
        dialog->RadioShown->setChecked(true);
        dialog->accept();
    });
    // The argument is the row shown. Row 4 is blank, so choosing the shown row while empty rows
    // are skipped leaves nothing to output.
    commands.exportPdf(4);

    // An existing file kept when the overwrite question is answered No.
    {
        QFile f(pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    dialogs.expectSaveFile(pdf);
    dialogs.expectMessage(QStringLiteral("out.pdfは、すでに存在します。\r\n上書きしますか？"),
                          platform::Answer::No);
    onNextModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    commands.exportPdf(1);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "earlier");

    // The print dialog cancelled: no job.
    onNextModal([](QWidget* w) { static_cast<QDialog*>(w)->accept(); });
    commands.printRows(1);
    // One print dialog in the whole test: the PDF exports above opened none.
    EXPECT_EQ(printer.printDialogCount, 1);
    EXPECT_TRUE(printer.jobs.empty());
    EXPECT_TRUE(dialogs.verify().isEmpty()) << dialogs.verify().toStdString();
}

TEST_F(FillRowsCommands, ALongRunShowsItsProgressAndCancellingLeavesNoFile)
{
    // Goes past the row count from which the progress dialog is shown, and replaces the fixture's
    // roster with its blank rows.
    fillRoster(model, 3, designer::FillRows::ProgressAtOnce + 50);
    designer::FillRows commands(data, printer, &form);
    const QString pdf = dir.filePath(QStringLiteral("long.pdf"));
    dialogs.expectSaveFile(pdf);
    bool progressShown = false;
    onNextModal([&progressShown](QWidget* w) {
        static_cast<QDialog*>(w)->accept();
        // Queued from inside the first handler, after the row dialog is accepted, so that the next
        // modal window it meets is the progress dialog.
        onNextModal([&progressShown](QWidget* p) {
            auto* progress = qobject_cast<QProgressDialog*>(p);
            ASSERT_NE(progress, nullptr);
            progressShown = true;
            for (QPushButton* b : progress->findChildren<QPushButton*>())
                clickThroughWindow(b);
            if (!progress->wasCanceled()) {
                ADD_FAILURE() << "the progress dialog's cancel button did not react";
                // Cancelled by hand after the failure, so that the run does not go on to write the
                // file.
                progress->cancel();
            }
        });
    });
    commands.exportPdf(1);
    EXPECT_TRUE(progressShown);
    EXPECT_FALSE(QFile::exists(pdf));
    // The folder is checked as a whole, so a partial file under another name would be noticed too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(dialogs.verify().isEmpty()) << dialogs.verify().toStdString();
}

TEST_F(FillRowsCommands, CardsFillASheetOfStockAndTheDocumentKeepsTheLayout)
{
    data.startHistory();
    // The document is made 91 by 55 mm, the cell size of the stock the dialog should then propose.
    setPaperText(model, &RPaperSettingTexts::MemoWmm, QStringLiteral("91"));
    setPaperText(model, &RPaperSettingTexts::MemoHmm, QStringLiteral("55"));
    const QString pdf = dir.filePath(QStringLiteral("cards.pdf"));
    dialogs.expectSaveFile(pdf);
    onNextModal([](QWidget* w) {
        auto* dialog = qobject_cast<designer::FillRowsDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        // A card-sized document starts on the stock of its size.
        EXPECT_EQ(dialog->ComboLayout->currentText(), "A4 10面 91×55mm");
        // The document is exactly as large as the cell, so there is nothing to warn about.
        EXPECT_FALSE(dialog->LabelFit->isVisible());
        // Three non-empty rows, twice each, from the ninth cell: the sheet shows where they go.
        dialog->SpinStart->setValue(9);
        dialog->SpinCopies->setValue(2);
        // One entry per cell of the first sheet: the eight cells before the start are -1, and
        // cells 9 and 10 take both copies of row 1.
        EXPECT_EQ(designer::SheetPreview::firstSheet(dialog->sheetSetup().layout,
                                                     dialog->sheetSetup().run, 5),
                  (std::vector<int>{-1, -1, -1, -1, -1, -1, -1, -1, 1, 1}));
        pressOk(dialog);
    });
    chooseFromFileMenu(QStringLiteral("PDFに出力..."));
    ASSERT_TRUE(dialogs.verify().isEmpty()) << dialogs.verify().toStdString();
    // Six cards from the ninth cell: two on the first sheet, four on the second.
    EXPECT_EQ(pdfPageCount(pdf), 2);
    // The setup is read from the document, not the dialog, since it has to outlast the run.
    const sheet::SheetSetup kept = model.document.sheetSetup();
    EXPECT_TRUE(kept.imposed);
    EXPECT_EQ(kept.layout.name, "A4 10面 91×55mm");
    EXPECT_EQ(kept.run.copies, 2);
    EXPECT_EQ(data.history().undoText(), "面付けの変更");

    // The next run starts from what the document keeps; a document larger than a cell is told.
    onNextModal([](QWidget* w) {
        auto* dialog = static_cast<designer::FillRowsDialog*>(w);
        EXPECT_EQ(dialog->SpinStart->value(), 9);
        EXPECT_EQ(dialog->SpinCopies->value(), 2);
        dialog->ComboLayout->setCurrentIndex(dialog->ComboLayout->findText("A4 12面 86.4×42.3mm"));
        // 91 by 55 mm does not fit a cell of 86.4 by 42.3 mm. isVisibleTo asks for the label's
        // state within the dialog, whether or not the dialog is on screen.
        EXPECT_TRUE(dialog->LabelFit->isVisibleTo(dialog));
        dialog->reject();
    });
    designer::FillRows(data, printer, &form).exportPdf(1);
}

TEST_F(FillRowsCommands, OnePdfPerRowIsNamedFromItsCellsAndAsksBeforeOverwriting)
{
    model.roster.setText(3, 1, QStringLiteral("山田/太郎"));
    {
        // Takes the name that row 1 will get from its cell "1-1", so that exactly one file is in
        // the way.
        QFile f(dir.filePath(QStringLiteral("1-1.pdf")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("earlier");
    }
    // Can run twice with the same expected count: answering No writes nothing, so 1-1.pdf is still
    // the only existing file the second time.
    const auto run = [&](platform::Answer overwrite) {
        onNextModal([](QWidget* w) {
            auto* dialog = qobject_cast<designer::FillRowsDialog*>(w);
            ASSERT_NE(dialog, nullptr);
            // With a file for each row there are no sheets to fill, so the layout group is hidden.
            EXPECT_FALSE(dialog->GroupSheets->isVisible());
            // The proposed name is a pattern; the braces are replaced by the row's cell in that
            // column.
            EXPECT_EQ(dialog->MemoName->text(), "{項目1}");
            pressOk(dialog);
        });
        dialogs.expectFolder(dir.path());
        dialogs.expectMessage(
            QStringLiteral("1 個のファイルがすでにあります。\r\n上書きしますか？"), overwrite);
        chooseFromFileMenu(QStringLiteral("行ごとに別のPDF..."));
        ASSERT_TRUE(dialogs.verify().isEmpty()) << dialogs.verify().toStdString();
    };
    run(platform::Answer::No);
    // No stops the whole run, including the rows whose names were free.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"1-1.pdf"});
    run(platform::Answer::Yes);
    // The slash in a cell is no folder: the file stays in the chosen one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files, QDir::Name),
              QStringList({"1-1.pdf", "5-1.pdf", "山田_太郎.pdf"}));
    EXPECT_EQ(pdfPageCount(dir.filePath(QStringLiteral("山田_太郎.pdf"))), 1);
    // The earlier content holds no page object and would count 0, so a count of 1 shows that the
    // file was replaced.
    EXPECT_EQ(pdfPageCount(dir.filePath(QStringLiteral("1-1.pdf"))), 1);
}

TEST_F(FillRowsCommands, OwnLayoutsEditedFromTheDialogAreKeptInTheDataFolderAndOffered)
{
    // The layouts file goes to the temporary folder and disappears with it.
    data.DataDir = dir.path();
    designer::FillRows commands(data, printer, &form);
    onNextModal([](QWidget* w) {
        auto* dialog = qobject_cast<designer::FillRowsDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->ButtonEditLayouts->isVisible());
        // The editor, once it is up over this dialog: a copy of a built-in, renamed.
        answerLayoutEditor(200);
        // The editor opens and closes within this click, answered by the timer started above, so
        // the next line already sees the updated list.
        clickThroughWindow(dialog->ButtonEditLayouts);
        EXPECT_GE(dialog->ComboLayout->findText(QStringLiteral("会の名札")), 0);
        // The row dialog is cancelled, yet the layouts must stay: they are saved apart from the
        // run.
        dialog->reject();
    });
    commands.exportPdf(1);
    const std::vector<sheet::Layout> kept = sheet::readOwnLayouts(commands.ownLayoutsPath());
    ASSERT_EQ(kept.size(), 1u);
    EXPECT_EQ(kept[0].name, "会の名札");
    // Cell sizes are held in tenths of a millimetre: 86.4 mm is 864.
    EXPECT_EQ(kept[0].cellWidth, 864);
}

TEST_F(FillRowsCommands, RowsWhoseBarcodesCannotBeEncodedAreListedAfterTheRun)
{
    // A JAN code of the first column: only row 3 holds a number it can take.
    model.roster.setText(3, 1, QStringLiteral("490123456789"));
    // The barcode takes its value from column 1, so rows 1 and 5 offer "1-1" and "5-1", which are
    // not numbers of 12 or 13 digits.
    model.document.addElement(columnBarcode(10, 100, 250, 180, 1, barcode::Symbology::Ean13));

    const QString pdf = dir.filePath(QStringLiteral("members.pdf"));
    dialogs.expectSaveFile(pdf);
    // Rows are named by their place in the roster, not in the output: the last one is row 5,
    // although it is the third page. Rows 2 and 4 are skipped as empty and so not listed.
    dialogs.expectMessage(QStringLiteral("次の行はバーコードにできなかったため、代わりの枠を出力"
                                         "しました。\r\n\r\n"
                                         "1行目: JAN/EAN-13 には数字12桁か13桁が必要です（値: "
                                         "1-1）\r\n"
                                         "5行目: JAN/EAN-13 には数字12桁か13桁が必要です（値: "
                                         "5-1）"),
                          platform::Answer::Ok);
    onNextModal([](QWidget* w) {
        auto* dialog = qobject_cast<designer::FillRowsDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        pressOk(dialog);
    });
    chooseFromFileMenu(QStringLiteral("PDFに出力..."));

    EXPECT_TRUE(dialogs.verify().isEmpty()) << dialogs.verify().toStdString();
    // A row whose code fails still gets its page, with a frame in place of the barcode, so all
    // three non-empty rows are there.
    EXPECT_EQ(pdfPageCount(pdf), 3);
}
