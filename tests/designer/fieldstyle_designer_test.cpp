/*
 * Sets field styles through the real style dialog, by clicking in a shown designer window, and
 * checks the element in the model afterwards. Each test puts one element in the document, redraws
 * the page, starts the history and clicks the element to select it. The dialog's answer is queued
 * before the style button is clicked, because the checks after that click expect the dialog to be
 * closed again. The result is read back with field::styleOf, not from the dialog's widgets.
 */
#include "designer/fieldstyledialog.h"
#include "designer/propertypanels.h"
#include "designer/tformpaper.h"
#include "designer/tmypanelps.h"
#include "modalwaits.h"
#include "model/fieldstyle.h"
#include "model/tformdata.h"
#include "pagefixtures.h"
#include "platform/fakeprinter.h"
#include "platform/scripteddialogs.h"
#include "platform/widgets/modalguard.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

using designer::FieldStyleDialog;

// A check box takes clicks on its box and its label only, not on the rest of its row.
void tickThroughWindow(QCheckBox* box)
{
    QWidget* top = box->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top->windowHandle()));
    // Mouse positions are relative to the top-level window, so the point is mapped there: 8 pixels
    // in from the left and half way down, on the box itself.
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {},
                      box->mapTo(top, QPoint(8, box->height() / 2)));
}

// Answers the next style dialog: `fill` sets its fields, then OK through its window.
void answerStyleDialog(std::function<void(FieldStyleDialog*)> fill)
{
    // The handler runs after this function has returned, so it holds its own copy of fill.
    onNextModal([fill](QWidget* modal) {
        auto* dialog = qobject_cast<FieldStyleDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        fill(dialog);
        clickThroughWindow(dialog->ButtonOk);
        // A dialog left open would keep its modal loop running and the test waiting, so the
        // failure is recorded and the dialog closed here.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "OK took no click";
            dialog->reject();
        }
    });
}

class FieldStyleEditing : public ::testing::Test
{
protected:
    FieldStyleEditing() : data(model, dialogs), form(model, data, dialogs, printer)
    {
        form.resize(1000, 800);
        form.hooks.rosterFileNew = [this] {
            fillRoster(model, 4, 3);
            form.NewPaper();
        };
        form.SyokiForm();
        form.SpeedButtonKirikae->click(); // edit mode
        platform::ModalGuard::setGuardedWidget(&form);
        form.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    // The guarded widget is static state that outlives the fixture, so the pointer is cleared
    // before form is destroyed.
    ~FieldStyleEditing() override { platform::ModalGuard::setGuardedWidget(nullptr); }

    void clickOnPage(QPoint p)
    {
        QTest::mouseClick(form.windowHandle(), Qt::LeftButton, {},
                          form.page()->Image->mapTo(&form, p));
    }

    Model model;
    platform::ScriptedDialogs dialogs;
    platform::FakePrinter printer;
    TFormData data;
    TFormPaper form;
};

} // namespace

TEST_F(FieldStyleEditing, AListFieldsFormatAndSourceAreSetFromTheBarAsOneStep)
{
    model.document.setElements({listField(100, 100, 200, 30, 1)});
    form.SrcImageP(false);
    // Started after the element is in place, so the count of 1 below covers the style change
    // alone.
    data.startHistory();
    clickOnPage({150, 110});
    ASSERT_EQ(form.Session.SelectData.No, 0);
    ASSERT_TRUE(form.PanelFont->SpeedButtonStyle->isVisible());

    answerStyleDialog([](FieldStyleDialog* d) {
        EXPECT_TRUE(d->ComboSource->isVisible());
        EXPECT_FALSE(d->SpinWidth->isVisible()); // a list field's box is its own dialog's
        d->ComboSource->setCurrentIndex(d->ComboSource->findText(QStringLiteral("今日の日付")));
        // Today's date takes a date format but no serial number, so the choice enables one field
        // and leaves the other disabled.
        EXPECT_TRUE(d->ComboDate->isEnabled());
        EXPECT_FALSE(d->SpinSerialStart->isEnabled());
        d->ComboDate->setCurrentIndex(1); // 和暦（漢数字）
        tickThroughWindow(d->CheckFit);
        d->SpinMinHeight->setValue(9);
    });
    clickThroughWindow(form.PanelFont->SpeedButtonStyle);

    const field::Style s = field::styleOf(model.document.element(0));
    EXPECT_EQ(s.source, field::Source::Today);
    EXPECT_EQ(s.format.date, field::DateStyle::WarekiKanji);
    EXPECT_TRUE(s.fit);
    EXPECT_EQ(s.minFontHeight, 9);
    EXPECT_EQ(data.history().count(), 1);
    EXPECT_EQ(data.history().undoText(), QStringLiteral("書式の変更"));
    // One undo takes back source, date format, fit and minimum height together.
    data.history().undo();
    EXPECT_EQ(field::styleOf(model.document.element(0)), field::Style{});
}

TEST_F(FieldStyleEditing, AFixedTextGoesVerticalInABoxItIsThenPickedBy)
{
    RPaperData text;
    text.Syu = ElementKind::Text;
    text.X1 = 100;
    text.Y1 = 100;
    text.Text = QStringLiteral("修了証");
    text.FontHeight = 20;
    text.FontName = QStringLiteral("ＭＳ Ｐ明朝");
    model.document.setElements({text});
    form.SrcImageP(false);
    data.startHistory();
    clickOnPage({105, 105});
    ASSERT_EQ(form.Session.SelectData.No, 0);

    answerStyleDialog([](FieldStyleDialog* d) {
        EXPECT_FALSE(d->ComboSource->isVisible()); // a fixed text has its own text
        tickThroughWindow(d->CheckVertical);
        d->SpinWidth->setValue(40);
        d->SpinHeight->setValue(300);
    });
    clickThroughWindow(form.PanelFont->SpeedButtonStyle);
    const RPaperData& e = model.document.element(0);
    EXPECT_TRUE(field::styleOf(e).vertical);
    EXPECT_EQ(e.Text, QStringLiteral("修了証"));
    EXPECT_EQ(QSize(e.W, e.H), QSize(40, 300));

    // The box, not the horizontal text's size, is where the text is picked.
    clickOnPage({600, 600});
    EXPECT_EQ(form.Session.SelectData.No, -1);
    // The box runs from (100, 100) to (140, 400), so y = 380 is inside it but far below a
    // horizontal line of text 20 pixels high.
    clickOnPage({120, 380});
    EXPECT_EQ(form.Session.SelectData.No, 0);
}
