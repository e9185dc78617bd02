/*
 * Drives the document designer window through its handlers and checks the page image, the widgets
 * and the model behind them. The fixture joins one model to the file data, the form, scripted
 * message answers and a fake printer, so no real printer or message box takes part. A test that
 * changes the model directly has to call SrcImageP or StartForm itself before the page or the
 * browse boxes show it. Roster row 0 holds the column names, so the first entry of the row box is
 * row 1.
 */
#include "designer/documentsizedialog.h"
#include "designer/overlayshape.h"
#include "designer/tformpaper.h"
#include "modalwaits.h"
#include "model/tformdata.h"
#include "pagefixtures.h"
#include "platform/fakeprinter.h"
#include "platform/scripteddialogs.h"
#include "platform/widgets/modalguard.h"
#include "platform/widgets/vclscrollbar.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

class Designer : public ::testing::Test
{
protected:
    Designer() : data(model, dialogs), form(model, data, dialogs, printer)
    {
        form.resize(1000, 800);
        // Has to be set before SyokiForm, whose start-up asks for a new roster: the tests find
        // these five rows right after construction.
        form.hooks.rosterFileNew = [this] {
            fillRoster(model, 3, 5);
            form.NewPaper();
        };
        form.SyokiForm();
        // As in the program: every modal window disables the document window while it is up.
        platform::ModalGuard::setGuardedWidget(&form);
    }
    // Takes the pointer to form back while form still exists; the members are destroyed after this
    // body.
    ~Designer() override { platform::ModalGuard::setGuardedWidget(nullptr); }

    // Returns the image by value, so a copy kept by a test does not change when the page is
    // painted again.
    QImage pageImage() { return form.page()->Image->bitmap; }

    // The order matters: data and form are built from the members above them and are destroyed
    // before them.
    Model model;
    platform::ScriptedDialogs dialogs;
    platform::FakePrinter printer;
    TFormData data;
    TFormPaper form;
};

} // namespace

TEST_F(Designer, StartsWithOneEmptyA4PageInDataDisplayMode)
{
    ASSERT_NE(form.page(), nullptr);
    // 210 x 3.78 = 793.8 and 297 x 3.78 = 1122.66; the page drops the fractions, while the paper
    // texts keep them.
    EXPECT_EQ(form.page()->size(), QSize(793, 1122));
    EXPECT_EQ(pageImage().size(), QSize(793, 1122));
    EXPECT_EQ(model.document.paperSetting().MemoPaperSize, "9");
    EXPECT_EQ(model.document.paperSetting().MemoPaperOri, "1");
    EXPECT_EQ(model.document.paperSetting().MemoWmm, "210");
    EXPECT_EQ(model.document.paperSetting().MemoHmm, "297");
    EXPECT_EQ(model.document.paperSetting().MemoWidthP, "793.8");
    EXPECT_EQ(model.document.paperSetting().MemoHeightP, "1122.66");
    EXPECT_EQ(model.document.paperSize().WidthP.toString(), "4960");
    EXPECT_EQ(model.document.paperSize().HeightMM.toString(), "297");
    EXPECT_EQ(form.ComboBoxPrinterName, "Fake Printer");
    EXPECT_EQ(form.windowTitle(), "書類");
    EXPECT_EQ(form.LabelKirikae->text(), "データ表示");
    EXPECT_FALSE(form.PanelToolHen->isVisibleTo(&form));
    EXPECT_TRUE(form.Browse->PanelListData->isVisibleTo(&form));
    EXPECT_TRUE(model.document.elements().empty());
    EXPECT_EQ(form.PanelFont->MemoFontHeight->text(), "20");
    EXPECT_EQ(form.Browse->ComboBoxKensaku2->count(), 5);
    EXPECT_EQ(form.currentRow(), 1);
    EXPECT_TRUE(dialogs.verify().isEmpty()) << dialogs.verify().toStdString();
}

TEST_F(Designer, LaysTheWindowOutAndPlacesThePage)
{
    // Viewport: 983 x (800 - 56 - 17) = 727; the page is centred horizontally.
    EXPECT_EQ(form.View->PanelB->geometry(), QRect(0, 56, 983, 727));
    EXPECT_EQ(form.page()->pos(), QPoint((983 - 793) / 2, 5));
    EXPECT_EQ(form.View->ScrollBarV->widget()->geometry(), QRect(983, 57, 17, 725));
    EXPECT_EQ(form.View->ScrollBarH->widget()->geometry(), QRect(1, 783, 981, 17));
    EXPECT_EQ(form.View->ScrollBarV->Max(), 1122 + 15);
    EXPECT_EQ(form.View->ScrollBarV->PageSize(), 727);

    // The page starts at y = 5, so scrolling by 100 puts it at 5 - 100.
    form.View->ScrollBarV->setPosition(100);
    EXPECT_EQ(form.page()->y(), -95);
    // Beyond page - viewport + 15 the position comes back.
    form.View->ScrollBarV->setPosition(411);
    // The limit is 1122 - 727 + 15 = 410. There the page's top is at 5 - 410 = -405 and its bottom
    // at 717, ten pixels above the viewport's end.
    EXPECT_EQ(form.View->ScrollBarV->Position(), 1122 - 727 + 15);
    EXPECT_EQ(form.page()->y() + 1122, 727 - 10);

    form.resize(1000, 2000 + 56 + 17);
    form.MoveForm(); // a hidden widget gets its resize event only when shown
    // Shorter than the viewport, the page stays at its top.
    EXPECT_EQ(form.page()->y(), 5);
}

TEST_F(Designer, WheelScrollsUnlessABrowseBoxHasTheFocus)
{
    form.show();
    // One wheel notch down is -120, which moves the page by 30.
    QWheelEvent down(QPointF(400, 400), form.mapToGlobal(QPointF(400, 400)), QPoint(),
                     QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(form.page()->Image, &down);
    EXPECT_EQ(form.View->ScrollBarV->Position(), 30);

    // Over the unfocused row box the page scrolls and the row stays.
    QApplication::sendEvent(form.Browse->ComboBoxKensaku2, &down);
    EXPECT_EQ(form.View->ScrollBarV->Position(), 60);
    EXPECT_EQ(form.currentRow(), 1);

    form.activateWindow();
    form.Browse->ComboBoxKensaku2->setFocus();
    QApplication::processEvents();
    // An editable combo box may pass the focus on to its line edit, so either counts.
    if (!form.Browse->ComboBoxKensaku2->hasFocus() &&
        !form.Browse->ComboBoxKensaku2->lineEdit()->hasFocus())
        GTEST_SKIP() << "no focus on this platform";
    // The position stays at 60: with a browse box focused the wheel is not for the page.
    QApplication::sendEvent(form.page()->Image, &down);
    EXPECT_EQ(form.View->ScrollBarV->Position(), 60);
}

TEST_F(Designer, ScrollBarsStepThirtyByArrowOrWheelAndNinetyBesideTheThumb)
{
    // 500 wide: the page (793) scrolls horizontally as well; limits 410 (V) and 325 (H).
    form.resize(500, 800);
    form.MoveForm();
    // Steps that would leave the range stop at its ends: 50 - 90 gives 0 and 380 + 90 gives 410.
    struct Case
    {
        bool vertical;
        QAbstractSlider::SliderAction action;
        int from;
        int to;
    } cases[] = {
        {true, QAbstractSlider::SliderPageStepAdd, 100, 190},
        {true, QAbstractSlider::SliderPageStepSub, 100, 10},
        {true, QAbstractSlider::SliderPageStepSub, 50, 0},
        {true, QAbstractSlider::SliderPageStepAdd, 380, 410},
        {true, QAbstractSlider::SliderSingleStepAdd, 100, 130},
        {true, QAbstractSlider::SliderSingleStepSub, 100, 70},
        {false, QAbstractSlider::SliderPageStepAdd, 100, 190},
        {false, QAbstractSlider::SliderPageStepAdd, 300, 325},
        {false, QAbstractSlider::SliderSingleStepAdd, 100, 130},
    };
    for (const Case& c : cases) {
        platform::VclScrollBar* bar = c.vertical ? form.View->ScrollBarV : form.View->ScrollBarH;
        bar->setPosition(c.from);
        // triggerAction has the effect of a click on the arrow or beside the thumb, without mouse
        // positions that depend on the widget style.
        bar->widget()->triggerAction(c.action);
        EXPECT_EQ(bar->Position(), c.to)
            << (c.vertical ? "V " : "H ") << c.action << " from " << c.from;
    }
    EXPECT_EQ(form.page()->x(), -(130 - 5)); // the last case leaves the page scrolled by 130

    // A wheel notch over either bar scrolls the page down by the small step, nothing more.
    form.View->ScrollBarV->setPosition(0);
    form.View->ScrollBarH->setPosition(0);
    for (platform::VclScrollBar* bar : {form.View->ScrollBarV, form.View->ScrollBarH}) {
        QWheelEvent down(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(bar->widget(), &down);
    }
    // Both notches land here, 2 x 30, even the one over the horizontal bar.
    EXPECT_EQ(form.View->ScrollBarV->Position(), 60);
    EXPECT_EQ(form.View->ScrollBarH->Position(), 0);
}

TEST_F(Designer, SwitchingModesNeverLeavesTheFocusInAFieldThatGoesAway)
{
    form.show();
    form.activateWindow();
    QApplication::processEvents();
    struct Case
    {
        bool toEdit; // the mode switched to
        QWidget* focused;
    } cases[] = {
        {true, form.Browse->ComboBoxKensaku2->lineEdit()},
        {false, form.PanelFont->MemoFontHeight},
    };
    for (const Case& c : cases) {
        // Starts from the opposite mode, where the field is visible and can take the focus.
        // setChecked emits no clicked signal, so the handler is called by hand.
        form.SpeedButtonKirikae->setChecked(!c.toEdit);
        form.SpeedButtonKirikaeClick();
        c.focused->setFocus();
        QApplication::processEvents();
        if (!c.focused->hasFocus())
            GTEST_SKIP() << "no focus on this platform";
        form.SpeedButtonKirikae->setChecked(c.toEdit);
        form.SpeedButtonKirikaeClick();
        QApplication::processEvents();
        // The field has gone, and the focus has to be on MemoB whichever way the mode changed.
        EXPECT_TRUE(form.MemoB->hasFocus()) << "to edit mode: " << c.toEdit;
    }
    // The browse boxes are no tab stops.
    EXPECT_FALSE(form.Browse->ComboBoxKensaku1->focusPolicy() & Qt::TabFocus);
    EXPECT_FALSE(form.Browse->ComboBoxKensaku2->focusPolicy() & Qt::TabFocus);
}

TEST_F(Designer, ChoosingARowRepaintsChoosingAColumnDoesNot)
{
    model.document.setElements({listField(100, 100, 200, 40, 1)});
    form.SrcImageP(false);
    const QImage row1 = pageImage();

    form.Browse->ComboBoxKensaku1->setCurrentIndex(2);
    // setCurrentIndex alone does not emit activated, the signal for a choice by the user, so the
    // tests send it themselves.
    emit form.Browse->ComboBoxKensaku1->activated(2);
    // The row box now lists the values of column 2, while the row itself stays chosen.
    EXPECT_EQ(form.Browse->ComboBoxKensaku2->itemText(0), "1-2");
    EXPECT_EQ(form.currentRow(), 1);
    EXPECT_EQ(pageImage(), row1);

    form.Browse->ComboBoxKensaku2->setCurrentIndex(3);
    emit form.Browse->ComboBoxKensaku2->activated(3);
    // Index 3 is row 4, since the list has no entry for the names in row 0.
    EXPECT_EQ(form.currentRow(), 4);
    EXPECT_NE(pageImage(), row1);
}

TEST_F(Designer, TypingInTheRowBoxCompletesAndNeverAddsItems)
{
    model.roster.setText(4, 0, QStringLiteral("佐藤花子"));
    form.StartForm();
    QLineEdit* edit = form.Browse->ComboBoxKensaku2->lineEdit();
    edit->selectAll();
    // The character has no key code of its own here, so the event carries it as text alone.
    QKeyEvent typed(QEvent::KeyPress, 0, Qt::NoModifier, QStringLiteral("佐"));
    QApplication::sendEvent(edit, &typed);
    EXPECT_EQ(form.currentRow(), 4);
    EXPECT_EQ(edit->text(), "佐藤花子");
    // An editable combo box adds typed text to its list on Return by default; here the count has
    // to stay 5 and row 4 chosen.
    QTest::keyClicks(edit, QStringLiteral("x"));
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_EQ(form.Browse->ComboBoxKensaku2->count(), 5);
    EXPECT_EQ(form.currentRow(), 4);
}

TEST_F(Designer, ModeButtonShowsNameTags)
{
    model.document.setElements({listField(100, 100, 200, 40, 1)});
    form.SrcImageP(false);
    const QImage display = pageImage();
    form.SpeedButtonKirikae->click();
    EXPECT_EQ(form.LabelKirikae->text(), "編集");
    EXPECT_TRUE(form.PanelToolHen->isVisibleTo(&form));
    EXPECT_FALSE(form.Browse->PanelListData->isVisibleTo(&form));
    // The point lies in the lower right of the field, which spans 100 to 300 by 100 to 140, and
    // has the colour of the name tag.
    EXPECT_EQ(pageImage().pixelColor(290, 135), QColor(153, 180, 209));
    EXPECT_NE(pageImage(), display);
    form.SpeedButtonKirikae->click();
    EXPECT_EQ(form.LabelKirikae->text(), "データ表示");
    EXPECT_EQ(pageImage(), display);
}

TEST_F(Designer, StartFormReturnsToRowOneInDisplayModeAndRewritesOldListFields)
{
    form.SpeedButtonKirikae->click();
    RPaperData old = listField(10, 10, 100, 30, 1);
    // StartForm turns this kind into List and has to leave the box next to it as it is.
    old.Syu = ElementKind::OldList;
    model.document.setElements({old, box(0, 0, 5, 5, Red)});
    form.Browse->ComboBoxKensaku2->setCurrentIndex(3);
    form.StartForm();
    EXPECT_FALSE(form.editMode());
    EXPECT_EQ(form.LabelKirikae->text(), "データ表示");
    EXPECT_EQ(form.currentRow(), 1);
    EXPECT_EQ(model.document.element(0).Syu, ElementKind::List);
    EXPECT_EQ(model.document.element(1).Syu, ElementKind::Box);
}

TEST_F(Designer, OpenedFileRebuildsThePageAtItsPaper)
{
    setPaperText(model, &RPaperSettingTexts::MemoWmm, QStringLiteral("297"));
    setPaperText(model, &RPaperSettingTexts::MemoHmm, QStringLiteral("210"));
    model.document.setElements({box(10, 10, 60, 60, Red, Red)});
    // These steps show a document whose paper has changed. The paper fields and the page size come
    // before the drawing, since the image has to have its new size when it is painted.
    form.StartForm();
    form.ClearPanelPaper();
    form.SetPanelPaper();
    form.SetPageSize();
    form.SrcImageP(false);
    form.MoveForm();
    EXPECT_EQ(form.page()->size(), QSize(1122, 793));
    EXPECT_EQ(model.document.paperSetting().MemoWidthP, "1122.66");
    EXPECT_EQ(pageImage().pixelColor(30, 30), QColor(255, 0, 0));
    // The overlays survived the rebuild.
    form.Session.MCXY.B = true;
    form.Session.MCXY.Syu = designer::CaretKind::Cross;
    form.SrcCXY();
    // The caret shape is a child widget of the page, so it has to sit on the page that now exists.
    EXPECT_EQ(form.Caret.ShapeR->parentWidget(), form.page());
}

TEST_F(Designer, PaperSetupTakesTheNewPaperOnlyWhenConfirmed)
{
    // The dialog has already turned the printer to landscape when it is declined, so the page must
    // not follow the printer in that case.
    printer.onPageSetup = [](platform::FakePrinter& p) {
        p.setPaper(9, 2);
        return false;
    };
    form.N12Click();
    EXPECT_EQ(form.page()->size(), QSize(793, 1122));
    printer.onPageSetup = [](platform::FakePrinter& p) {
        p.setPaper(9, 2);
        return true;
    };
    form.N12Click();
    EXPECT_EQ(printer.pageSetupCount, 2);
    EXPECT_EQ(form.page()->size(), QSize(1122, 793));
    EXPECT_EQ(model.document.paperSetting().MemoPaperOri, "2");
    EXPECT_EQ(model.document.paperSetting().MemoWmm, "297");
}

TEST_F(Designer, PaperSetupOpensOnTheDocumentsPaperAndLeavesTheRostersAlone)
{
    {
        // Gives the roster a paper of its own, unlike the document's, so that a mix-up of the two
        // would show.
        RPaperSettingTexts paper = model.roster.printPaper();
        paper.MemoPaperSize = QStringLiteral("8");
        model.roster.setPrintPaper(paper);
    }
    {
        RPaperSettingTexts paper = model.roster.printPaper();
        paper.MemoPaperOri = QStringLiteral("2");
        model.roster.setPrintPaper(paper);
    }
    data.startHistory(); // as a file opened with these papers
    const RPaperSettingTexts roster = model.roster.printPaper();
    printer.setPaper(8, 2); // left on the printer by the roster's preview
    int openedOn = 0;
    // Notes the orientation the printer has when the dialog opens; a 1 shows that the document's
    // paper replaced the 2 set above.
    printer.onPageSetup = [&openedOn](platform::FakePrinter& p) {
        openedOn = p.orientationCode();
        return true;
    };
    form.N12Click();
    EXPECT_EQ(openedOn, 1);
    EXPECT_EQ(form.page()->size(), QSize(793, 1122));
    EXPECT_EQ(model.document.paperSetting().MemoPaperOri, "1");
    EXPECT_FALSE(model.FileData.HensyuB) << "confirmed as it was";

    // Turned and undone: the document's paper comes back, the roster's was never touched.
    printer.onPageSetup = [](platform::FakePrinter& p) {
        p.setPaper(9, 2);
        return true;
    };
    form.N12Click();
    EXPECT_EQ(form.page()->size(), QSize(1122, 793));
    EXPECT_TRUE(model.FileData.HensyuB);
    data.history().undo();
    EXPECT_EQ(model.document.paperSetting().MemoPaperOri, "1");
    EXPECT_EQ(model.document.paperSetting().MemoWmm, "210");
    EXPECT_EQ(form.page()->size(), QSize(793, 1122));
    // Undo has come back to the state startHistory began with, so the document counts as
    // unchanged.
    EXPECT_FALSE(model.FileData.HensyuB);
    EXPECT_EQ(model.roster.printPaper().MemoPaperSize, roster.MemoPaperSize);
    EXPECT_EQ(model.roster.printPaper().MemoPaperOri, roster.MemoPaperOri);
    EXPECT_EQ(model.roster.printPaper().MemoWmm, roster.MemoWmm);
}

TEST_F(Designer, ADocumentTheSizeOfACardIsKeptInThePaperFieldsAndIsOneStep)
{
    data.startHistory();
    const QSize a4 = form.page()->size();
    // A business card, drawn wider than tall.
    onNextModal([](QWidget* w) {
        // The cast relies on DocumentSizeClick opening this type of dialog and no other modal
        // window before it.
        auto* dlg = static_cast<designer::DocumentSizeDialog*>(w);
        EXPECT_EQ(dlg->chosenSize(), QSize(210, 297));
        EXPECT_EQ(dlg->ComboSize->currentText(), "A4 210×297mm");
        // Entry 0 is the 91 x 55 card.
        dlg->ComboSize->setCurrentIndex(0);
        emit dlg->ComboSize->activated(0);
        dlg->accept();
    });
    form.DocumentSizeClick();
    const RPaperSettingTexts& set = model.document.paperSetting();
    EXPECT_EQ(set.MemoWmm, "91");
    EXPECT_EQ(set.MemoHmm, "55");
    // 256 stands for a size with no paper code of its own, and the orientation 2 for wider than
    // tall.
    EXPECT_EQ(set.MemoPaperSize, "256");
    EXPECT_EQ(set.MemoPaperOri, "2");
    const QSize card = form.page()->size();
    // Whole pixels make the ratio inexact: at the A4 page's scale the card is 343 x 207, or 1.657
    // against 1.655.
    EXPECT_NEAR(double(card.width()) / card.height(), 91.0 / 55.0, 0.01);
    EXPECT_NEAR(double(card.width()) / a4.width(), 91.0 / 210.0, 0.01);
    EXPECT_EQ(data.history().count(), 1);
    EXPECT_EQ(data.history().undoText(), "書類の大きさ");

    data.history().undo();
    EXPECT_EQ(model.document.paperSetting().MemoWmm, "210");
    EXPECT_EQ(form.page()->size(), a4);
    EXPECT_FALSE(model.FileData.HensyuB);
}

TEST(DocumentSize, NamedPapersKeepTheirCodeEitherWayRound)
{
    // The code is found whichever side is the longer; the orientation then tells tall, 1, from
    // wide, 2. The sizes here without a code of their own get 256.
    const struct
    {
        QSize mm;
        int code;
        int orientation;
    } cases[] = {
        {{210, 297}, 9, 1}, {{297, 210}, 9, 2}, {{100, 148}, 43, 1},
        {{91, 55}, 256, 2}, {{55, 91}, 256, 1}, {{123, 77}, 256, 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(designer::paperCodeFor(c.mm), std::make_pair(c.code, c.orientation))
            << c.mm.width() << "x" << c.mm.height();
}

TEST_F(Designer, PaperSetupDialogIsOwnedOutsideTheDisabledDocumentWindow)
{
    // In the program the document window sits in the frame and is disabled while a modal
    // window is up; a dialog owned by it could not be used.
    QWidget frame;
    form.setParent(&frame);
    form.N12Click();
    // frame would delete form as its child when it goes out of scope, although form is a member of
    // the fixture, so form is taken out first.
    form.setParent(nullptr);
    EXPECT_EQ(printer.pageSetupParent, &frame);
}

TEST_F(Designer, PressInDisplayModeHidesTheCaretAndChangesNothing)
{
    form.show();
    model.FileData.HensyuB = false;
    // Brings the caret up through the session state, so that the press has something to hide.
    form.Session.MCXY.B = true;
    form.Session.MCXY.Syu = designer::CaretKind::Cross;
    form.SrcCXY();
    QTest::mouseClick(form.page()->Image, Qt::LeftButton, {}, QPoint(50, 50));
    // A press is no edit: the changed mark follows the undo history.
    EXPECT_FALSE(model.FileData.HensyuB);
    EXPECT_FALSE(form.Session.MCXY.B);
    EXPECT_FALSE(form.Caret.ShapeR->isVisible());
    EXPECT_FALSE(form.Timer1.isActive());
}

TEST_F(Designer, NewDocumentAsksAboutUnsavedChanges)
{
    model.document.setElements({box(0, 0, 5, 5, Red)});
    model.FileData.HensyuB = true;
    // Answers are scripted in advance, one for each FileNewItemClick; Cancel stops the command
    // before the document is cleared.
    dialogs.expectMessage(QStringLiteral("変更内容を保存しますか？"), platform::Answer::Cancel);
    form.FileNewItemClick();
    EXPECT_EQ(model.document.elements().size(), 1u);

    // No, then the new-roster dialog declined: the document stays.
    bool asked = false;
    form.hooks.newRosterDialog = [&] {
        asked = true;
        return false;
    };
    dialogs.expectMessage(QStringLiteral("変更内容を保存しますか？"), platform::Answer::No);
    form.FileNewItemClick();
    EXPECT_TRUE(asked);
    EXPECT_EQ(model.document.elements().size(), 1u);

    form.hooks.newRosterDialog = [] { return true; };
    dialogs.expectMessage(QStringLiteral("変更内容を保存しますか？"), platform::Answer::No);
    form.FileNewItemClick();
    EXPECT_TRUE(model.document.elements().empty());
    EXPECT_TRUE(dialogs.verify().isEmpty()) << dialogs.verify().toStdString();
}

TEST_F(Designer, MenusCarryTheirItemsInOrder)
{
    const QList<QMenu*> menus = form.menus();
    ASSERT_EQ(menus.size(), 2);
    QStringList file;
    // Separators are written as a dash, so one turning up in the menu would break the comparison
    // too.
    for (QAction* a : menus[0]->actions())
        file.append(a->isSeparator() ? QStringLiteral("-") : a->text());
    EXPECT_EQ(file.join(","), "用紙設定,書類の大きさ...,印刷,すべての行を印刷...,PDFに出力...,"
                              "行ごとに別のPDF...");
    EXPECT_EQ(menus[1]->title(), "編集");
}

TEST_F(Designer, NestedRedrawIsDroppedAndTheGuardIsReleased)
{
    // Src marks a drawing in progress. While it is set, a call to SrcImageP returns without
    // painting and the page stays white.
    form.Src = true;
    model.document.setElements({box(10, 10, 60, 60, Red, Red)});
    form.SrcImageP(false);
    EXPECT_EQ(pageImage().pixelColor(30, 30), QColor(Qt::white));
    form.Src = false;
    form.SrcImageP(false);
    // The call that does paint has to clear the flag again, or later redraws would be dropped.
    EXPECT_FALSE(form.Src);
    EXPECT_EQ(pageImage().pixelColor(30, 30), QColor(255, 0, 0));
}

TEST_F(Designer, OpenedFileShowsItsDocumentOnRowOneInDisplayMode)
{
    // Connects the file data to the form, so that FileLoadAll can start, rebuild and show the
    // designer.
    data.hooks.startDesigner = [this] { form.StartForm(); };
    data.hooks.rebuildDesignerPage = [this] { form.RebuildPage(); };
    data.hooks.showDesigner = [this] { form.ShowAfterRead(); };

    RPaperData old = listField(100, 100, 200, 40, 1);
    old.BackColor = Blue;
    old.BackColorB = 1;
    model.document.setElements({box(10, 10, 60, 60, Red, Red), old});
    setPaperText(model, &RPaperSettingTexts::MemoWmm, QStringLiteral("297"));
    setPaperText(model, &RPaperSettingTexts::MemoHmm, QStringLiteral("210"));
    const QString path = QDir::temp().filePath(QStringLiteral("designer_open_test.tvd"));
    ASSERT_TRUE(data.FileSaveAll(path));

    // Another document in edit mode on row 3 at A4 portrait.
    model.document.setElements({});
    setPaperText(model, &RPaperSettingTexts::MemoWmm, QStringLiteral("210"));
    setPaperText(model, &RPaperSettingTexts::MemoHmm, QStringLiteral("297"));
    // Elements, paper, mode and row now all differ from what the file should bring up, so the
    // checks below can pass through loading alone.
    form.SpeedButtonKirikae->click();
    form.Browse->ComboBoxKensaku2->setCurrentIndex(2);

    ASSERT_TRUE(data.FileLoadAll(path));
    QFile::remove(path);
    EXPECT_FALSE(form.editMode());
    EXPECT_EQ(form.LabelKirikae->text(), "データ表示");
    EXPECT_EQ(form.currentRow(), 1);
    EXPECT_EQ(form.page()->size(), QSize(1122, 793));
    const QImage image = pageImage();
    EXPECT_EQ(image.pixelColor(30, 30), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(101, 102), QColor(0, 0, 255)); // the value's background
}

TEST_F(Designer, NewDocumentHasNoDocumentPictures)
{
    // These belong to the document being replaced; the roster keeps its own pictures in its cells.
    model.document.setPictures({Picture::fromImage(QImage(40, 30, QImage::Format_RGB32))});
    model.document.setElements({pictureElement(10, 10, 40, 30, 40, 30, 0)});
    data.startHistory(); // as a file opened with them
    const PictureRef face = Picture::fromImage(QImage(16, 16, QImage::Format_RGB32));
    form.hooks.newRosterDialog = [] { return true; };
    // The roster's new command gives its cells their pictures; the designer leaves them be.
    form.hooks.rosterFileNew = [this, face] {
        fillRoster(model, 3, 2);
        // Kind 1 marks a cell that holds a picture.
        model.roster.setKind(1, 1, 1);
        model.roster.setPicture(1, 1, face);
        form.NewPaper();
    };
    form.FileNewItemClick();
    EXPECT_TRUE(model.document.elements().empty());
    EXPECT_TRUE(model.document.pictures().empty());
    EXPECT_EQ(model.roster.picture(1, 1), face);
}

TEST_F(Designer, PaperSetupThenCloseAsksAboutSaving)
{
    printer.onPageSetup = [](platform::FakePrinter& p) {
        p.setPaper(9, 2);
        return true;
    };
    model.FileData.HensyuB = false;
    // Goes through the menu action, so its connection to the handler is tested as well.
    form.Menus.N12->trigger();
    dialogs.expectMessage(QStringLiteral("変更内容を保存しますか？"), platform::Answer::Cancel);
    // Cancel gives false. That the question comes up at all shows that the new paper counted as a
    // change.
    EXPECT_FALSE(data.AskSaveChanges());
    EXPECT_TRUE(dialogs.verify().isEmpty()) << dialogs.verify().toStdString();
}

TEST_F(Designer, BrowseBoxesFollowTheRosterShape)
{
    // column and row are what has to be chosen after the change. Starting from column 2 and row 4,
    // a row that is gone becomes 1, a column that is gone becomes 0, and without data rows the row
    // is 0.
    struct Case
    {
        const char* what;
        int cols;
        int rows;
        int column; // chosen afterwards
        int row;
    };
    const Case cases[] = {
        {"renamed and grown", 4, 1000, 2, 4},
        {"chosen row gone", 3, 3, 2, 1},
        {"chosen column gone", 2, 5, 0, 4},
        {"no data rows", 3, 0, 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share this start: a roster of 3 columns and 5 rows, with column 2 and row 4
        // chosen.
        fillRoster(model, 3, 5);
        form.StartForm();
        form.Browse->ComboBoxKensaku1->setCurrentIndex(2);
        emit form.Browse->ComboBoxKensaku1->activated(2);
        form.Browse->ComboBoxKensaku2->setCurrentIndex(3);
        emit form.Browse->ComboBoxKensaku2->activated(3);
        ASSERT_EQ(form.currentRow(), 4);

        fillRoster(model, c.cols, c.rows);
        // Renames the columns after filling, so that names left over in the box would be noticed.
        for (int col = 0; col < c.cols; ++col)
            model.roster.setText(0, col, QStringLiteral("列%1").arg(col));
        form.rosterShapeChanged();

        QStringList names;
        for (int i = 0; i < form.Browse->ComboBoxKensaku1->count(); ++i)
            names.append(form.Browse->ComboBoxKensaku1->itemText(i));
        QStringList expectedNames;
        for (int col = 0; col < c.cols; ++col)
            expectedNames.append(QStringLiteral("列%1").arg(col));
        EXPECT_EQ(names, expectedNames);
        EXPECT_EQ(form.Browse->ComboBoxKensaku1->currentIndex(), c.column);
        ASSERT_EQ(form.Browse->ComboBoxKensaku2->count(), c.rows);
        EXPECT_EQ(form.currentRow(), c.row);
        if (c.rows > 0) {
            // Filled cells read as row and column, 1000-2 for the last of 1000 rows; column 0
            // holds the bare row number.
            EXPECT_EQ(form.Browse->ComboBoxKensaku2->itemText(c.rows - 1),
                      c.column == 0 ? QString::number(c.rows)
                                    : QStringLiteral("%1-%2").arg(c.rows).arg(c.column));
            EXPECT_EQ(form.Browse->ComboBoxKensaku2->currentText(),
                      form.Browse->ComboBoxKensaku2->itemText(c.row - 1));
        }
    }
}

namespace {

// True when the whole of w can be seen: inside every widget it sits in, up to top.
bool wholeInside(const QWidget* w, const QWidget* top)
{
    QRect r = w->rect();
    // Carries the rectangle outwards one parent at a time, since being inside the direct parent
    // does not help if that parent is itself cut off. A widget 30 wide at x = 470 fails in a
    // parent 480 wide. Running out of parents before top gives false.
    for (const QWidget* p = w; p != top; p = p->parentWidget()) {
        r.translate(p->pos());
        if (!p->parentWidget() || !p->parentWidget()->rect().contains(r))
            return false;
    }
    return true;
}

} // namespace

TEST_F(Designer, EveryBarControlCanBeReachedInANarrowWindow)
{
    form.resize(480, 800);
    form.show();
    for (const bool edit : {true, false}) {
        form.SpeedButtonKirikae->setChecked(edit);
        form.SpeedButtonKirikaeClick();
        // In edit mode the second bar shows the text or the line and picture properties.
        const QList<QWidget*> panels =
            edit ? QList<QWidget*>{form.PanelToolHen, form.PanelFont, form.PanelLinePic}
                 : QList<QWidget*>{form.PanelKirikae, form.Browse->PanelListData};
        for (QWidget* panel : panels) {
            // The two panels share the second bar, so the font panel is hidden before the other
            // one is shown in its place.
            if (panel == form.PanelLinePic) {
                form.PanelFont->hide();
                form.PanelLinePic->show();
            }
            // Direct children are enough: the parts inside a control, such as a combo box's line
            // edit, are not checked by themselves.
            const QList<QWidget*> controls =
                panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
            ASSERT_FALSE(controls.isEmpty());
            for (const QWidget* control : controls) {
                const QRect at(control->mapTo(&form, QPoint(0, 0)), control->size());
                EXPECT_TRUE(wholeInside(control, &form))
                    << panel->objectName().toStdString() << " control at " << at.x() << ","
                    << at.y() << " " << at.width() << "x" << at.height() << " edit " << edit;
                // Above the page's viewport, not under it.
                EXPECT_LE(at.bottom(), form.View->PanelB->y()) << at.x() << "," << at.y();
            }
        }
    }
}
