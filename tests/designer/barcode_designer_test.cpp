/*
 * Drives the designer's barcode handling with mouse and key events, from placing and editing to
 * moving, resizing, locking, deleting and the panel's commands, then checks the dialog's own rules
 * without a designer. The fixture BarcodeEditing joins one Model, its TFormData and the TFormPaper
 * window with scripted dialogs and a fake printer. A typical test puts one barcode on the page
 * with start(), acts on it in page coordinates, and compares the element, the undo history and the
 * bytes of fileState(). The answer to a modal dialog has to be set up before the click that opens
 * it, because that click returns only after the dialog has closed.
 */
#include "designer/barcodedialog.h"
#include "designer/colorswatch.h"
#include "designer/handlegeometry.h"
#include "designer/overlayshape.h"
#include "designer/propertypanels.h"
#include "designer/tformpaper.h"
#include "designer/tmypanelps.h"
#include "modalwaits.h"
#include "model/barcodeelement.h"
#include "model/tformdata.h"
#include "model/tvdformat.h"
#include "pagefixtures.h"
#include "platform/fakeprinter.h"
#include "platform/scripteddialogs.h"
#include "platform/widgets/modalguard.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <QUndoStack>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace barcode {
// Stands in the namespace of Settings because GoogleTest looks it up by argument type. It makes a
// failed comparison of two Settings readable.
void PrintTo(const Settings& s, std::ostream* os)
{
    *os << "{" << int(s.symbology) << " L" << s.qrLevel << (s.showText ? " digits" : "")
        << (s.fromColumn ? " column " + std::to_string(s.column) : std::string(" fixed")) << " '"
        << s.fixedData.toStdString() << "' '" << s.prefix.toStdString() << "' '"
        << s.suffix.toStdString() << "'}";
}
} // namespace barcode

namespace {

using barcode::Settings;
using barcode::Symbology;
using designer::BarcodeDialog;

// The far corner is computed as left plus width, not taken from QRect::right(), which is one less:
// a box at 100 with width 120 needs X2 = 220, where right() gives 219.
RPaperData barcodeElement(QRect box, const Settings& s)
{
    RPaperData e;
    e.Syu = ElementKind::Barcode;
    e.X1 = box.left();
    e.Y1 = box.top();
    e.W = box.width();
    e.H = box.height();
    e.X2 = e.X1 + e.W;
    e.Y2 = e.Y1 + e.H;
    barcode::applySettings(e, s);
    return e;
}

// Whatever is not set here keeps the default of Settings, so two calls with the same arguments
// compare equal.
Settings fixed(const QString& data, Symbology symbology = Symbology::QrCode)
{
    Settings s;
    s.symbology = symbology;
    s.fixedData = data;
    return s;
}

// The settings as an element keeps them: fixed data keeps no column.
Settings stored(const Settings& s)
{
    // The trip through an element drops what applySettings() does not keep, so the result can be
    // compared with settingsOf() on an element written by the designer.
    RPaperData e;
    barcode::applySettings(e, s);
    return barcode::settingsOf(e);
}

// Elements hold their far corner and their size side by side. Comparing all six numbers catches a
// change that updates one and forgets the other.
QList<int> corners(const RPaperData& e)
{
    return {e.X1, e.Y1, e.X2, e.Y2, e.W, e.H};
}

// Everything the file would hold, but which elements are selected.
QByteArray fileState(Model model)
{
    // The model is passed by value, so the selection is cleared on the copy and the test's own
    // model keeps its marks. Otherwise a state before and after an undo could differ by the
    // selection alone.
    model.document.selectNone();
    QString error;
    const QByteArray bytes = WriteTvd(model, &error);
    EXPECT_EQ(error, QString());
    return bytes;
}

// Opens the combo's list with a click and clicks the entry in the list's own window.
void chooseThroughWindow(QComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    // Keeps an index of -1 from being used below. A failed ASSERT leaves only this helper; the
    // calling test runs on.
    ASSERT_GE(index, 0) << text.toStdString();
    clickThroughWindow(box);
    QAbstractItemView* view = box->view();
    // The list opens as a window of its own, and a click sent before that window is exposed could
    // be lost.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()->windowHandle()));
    const QRect item = view->visualRect(box->model()->index(index, 0));
    // visualRect() answers in viewport coordinates, while the click goes to the window, hence the
    // mapping.
    QTest::mouseClick(view->window()->windowHandle(), Qt::LeftButton, {},
                      view->viewport()->mapTo(view->window(), item.center()));
    EXPECT_EQ(box->currentIndex(), index);
}

// Answers the next barcode dialog: `fill` sets its fields, then OK (or the dialog is closed).
void answerBarcodeDialog(std::function<void(BarcodeDialog*)> fill, bool ok,
                         Settings* shown = nullptr)
{
    // The handler runs after this function has returned, so it captures by value. What `shown`
    // points to must still exist when the dialog opens; a local of the calling test does, as the
    // test is then waiting inside its click.
    onNextModal([fill, ok, shown](QWidget* modal) {
        auto* dialog = qobject_cast<BarcodeDialog*>(modal);
        ASSERT_NE(dialog, nullptr);
        // Read before `fill` runs, so the caller gets the settings the dialog opened with and not
        // the ones the test enters.
        if (shown)
            *shown = dialog->settings();
        fill(dialog);
        if (!ok) {
            dialog->reject();
            return;
        }
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        clickThroughWindow(dialog->ButtonOk);
        // A click that did not close the dialog, for example on a disabled button, would leave the
        // test waiting in the modal loop for good. Rejecting it turns that into an ordinary
        // failure.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "OK took no click";
            dialog->reject();
        }
    });
}

class BarcodeEditing : public ::testing::Test
{
protected:
    BarcodeEditing() : data(model, dialogs), form(model, data, dialogs, printer)
    {
        form.resize(1000, 800);
        form.hooks.rosterFileNew = [this] {
            fillRoster(model, 4, 3);
            form.NewPaper();
        };
        form.SyokiForm();
        // TFormData is built before the form and is not given it, so it reaches the form through
        // these hooks. They capture `this` and are usable only as long as the fixture exists.
        data.hooks.startDesigner = [this] { form.StartForm(); };
        data.hooks.rebuildDesignerPage = [this] { form.RebuildPage(); };
        data.hooks.showDesigner = [this] { form.ShowAfterRead(); };
        // This button toggles between showing the data and editing, so the single click relies on
        // the form starting in the data view.
        form.SpeedButtonKirikae->click(); // edit mode
        platform::ModalGuard::setGuardedWidget(&form);
    }
    // The guard is set through a static function and outlives the fixture. The destructor's body
    // runs before the members are destroyed, so the guard lets go of the form while the form still
    // exists.
    ~BarcodeEditing() override { platform::ModalGuard::setGuardedWidget(nullptr); }

    // Shows the form on first use, because a widget may have no native window before that. Tests
    // that never send an event to the window can thus leave it hidden.
    QWindow* window()
    {
        if (!form.isVisible()) {
            form.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        }
        return form.windowHandle();
    }
    // Tests give points in page coordinates, but events go to the form's window, so they are
    // mapped from the page image to the form.
    QPoint onPage(QPoint p) { return form.page()->Image->mapTo(&form, p); }
    // Handles are numbered from 1 here and from 0 in PanelPS. The point (5, 5) lies inside the
    // handle, not on its corner.
    QPoint onHandle(int n) { return form.Handles.PanelPS[n - 1]->mapTo(&form, QPoint(5, 5)); }
    void press(QPoint p) { QTest::mousePress(window(), Qt::LeftButton, {}, onPage(p)); }
    void moveTo(QPoint p) { QTest::mouseMove(window(), onPage(p)); }
    void release(QPoint p) { QTest::mouseRelease(window(), Qt::LeftButton, {}, onPage(p)); }
    void click(QPoint p) { QTest::mouseClick(window(), Qt::LeftButton, {}, onPage(p)); }
    // Moves in five steps, as a hand would, instead of jumping. From (160, 160) to (190, 140) the
    // first stop is (166, 156), and the fifth is exactly the end point.
    void drag(QPoint from, QPoint to)
    {
        press(from);
        for (int i = 1; i <= 5; ++i)
            moveTo(from + (to - from) * i / 5);
        release(to);
    }
    void clickButton(QWidget* button)
    {
        window(); // shown, so that it has a window to click in
        clickThroughWindow(button);
    }
    // One barcode on the page, from a clean history.
    void start(const RPaperData& e)
    {
        model.document.setElements({e});
        form.SrcImageP(false);
        // Started after the element is in place, so a later count() of 1 means the tested action
        // alone, and undoing it leads back to this barcode.
        data.startHistory();
    }
    const RPaperData& element() { return model.document.element(0); }
    QString undoText() { return form.Menus.UndoItem->text(); }

    // Members are built in this order and destroyed in reverse. The form is made from the other
    // four, so it must come last to be gone before them.
    Model model;
    platform::ScriptedDialogs dialogs;
    platform::FakePrinter printer;
    TFormData data;
    TFormPaper form;
};

} // namespace

// ---------------------------------------------------------------- placing

TEST_F(BarcodeEditing, TheToolPlacesABarcodeAsOneStepWithoutARoster)
{
    data.takeRoster(Roster()); // fixed data needs no rows
    struct Case
    {
        const char* what;
        QPoint first, second;
        Symbology chosen;
        QList<int> box; // X1, Y1, X2, Y2, W, H
    };
    // The last two cases press twice on nearly the same spot, which gives a default size from the
    // first point. It depends on the symbology chosen in the dialog: 120 x 120 for the Data
    // Matrix, 240 x 90 for EAN-13, so that box ends at 100 + 240 = 340 and 120 + 90 = 210.
    const Case cases[] = {
        {"two corners", {100, 120}, {300, 200}, Symbology::QrCode, {100, 120, 300, 200, 200, 80}},
        {"corners the other way",
         {300, 200},
         {100, 120},
         Symbology::Code128,
         {100, 120, 300, 200, 200, 80}},
        {"one point, 2-D",
         {100, 120},
         {100, 120},
         Symbology::DataMatrix,
         {100, 120, 220, 240, 120, 120}},
        {"one point, linear chosen",
         {100, 120},
         {102, 121},
         Symbology::Ean13,
         {100, 120, 340, 210, 240, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one fixture, so each begins with an empty page and a new history;
        // otherwise the counts below would add up.
        model.document.setElements({});
        data.startHistory();
        const QByteArray before = fileState(model);
        form.ToolButtonBarcode->click();
        ASSERT_EQ(form.Session.MenuNo, designer::Tool::Barcode);
        click(c.first);
        // The first press only fixes a corner. Nothing enters the document until the dialog is
        // accepted.
        EXPECT_TRUE(model.document.elements().empty());
        // Capturing the case by reference is enough, because the dialog opens and closes during
        // the second click, within this turn of the loop.
        answerBarcodeDialog(
            [&c](BarcodeDialog* d) {
                d->ComboSymbology->setCurrentIndex(d->ComboSymbology->findData(int(c.chosen)));
                QTest::keyClicks(d->EditFixed, QStringLiteral("4901234567894"));
            },
            true);
        click(c.second);
        // An ASSERT, since the lines below read element 0 and need it to exist.
        ASSERT_EQ(model.document.elements().size(), 1u);
        EXPECT_EQ(element().Syu, ElementKind::Barcode);
        EXPECT_EQ(corners(element()), c.box);
        EXPECT_EQ(barcode::settingsOf(element()),
                  stored(fixed(QStringLiteral("4901234567894"), c.chosen)));
        EXPECT_EQ(form.Session.MenuNo, designer::Tool::Select);
        // The new barcode is selected, with its handles and its panel.
        EXPECT_EQ(form.Session.SelectData.No, 0);
        EXPECT_FALSE(form.Session.draggingElement());
        EXPECT_TRUE(form.Handles.PanelPS[2]->isVisible());
        EXPECT_TRUE(form.PanelBarcode->isVisible());
        EXPECT_FALSE(form.Caret.PaintBoxLine->isVisible());

        EXPECT_EQ(data.history().count(), 1);
        EXPECT_EQ(undoText(), "元に戻す バーコードの配置");
        QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(fileState(model), before);
        // Undo takes the element away, so the selection must not go on naming its index.
        EXPECT_EQ(form.Session.SelectData.No, -1);
    }
}

TEST_F(BarcodeEditing, ACancelledDialogWritesNothing)
{
    data.startHistory();
    const QByteArray before = fileState(model);
    form.ToolButtonBarcode->click();
    click({100, 100});
    Settings shown;
    answerBarcodeDialog(
        [](BarcodeDialog* d) { QTest::keyClicks(d->EditFixed, QStringLiteral("ABC")); }, false,
        &shown);
    click({200, 200});
    // The default settings, although ABC was typed: the dialog was read before the typing.
    EXPECT_EQ(shown, Settings{});
    EXPECT_EQ(fileState(model), before);
    EXPECT_EQ(data.history().count(), 0);
    EXPECT_FALSE(model.FileData.HensyuB);
    // The next press starts another barcode.
    EXPECT_EQ(form.Session.MenuNo, designer::Tool::Barcode);
    // Back to waiting for a first corner with the tool still chosen, whereas an accepted dialog
    // returns to the Select tool.
    EXPECT_EQ(form.Session.LineMode, 0);
}

TEST_F(BarcodeEditing, TheBandFollowsThePointerBetweenTheTwoPresses)
{
    // There is no second press in this test, so no dialog opens and no answer is set up.
    form.ToolButtonBarcode->click();
    click({100, 100});
    moveTo({180, 150});
    EXPECT_EQ(form.Session.MCXY.Syu, designer::CaretKind::Box);
    EXPECT_TRUE(form.Caret.PaintBoxLine->isVisible());
    EXPECT_EQ(QPoint(form.Session.MCXY.X2, form.Session.MCXY.Y2), QPoint(180, 150));
    form.HensyuSentaku();
}

// ---------------------------------------------------------------- modifying

TEST_F(BarcodeEditing, DoubleClickOpensTheDialogOnTheBarcodeAndOKIsOneStep)
{
    Settings column;
    column.symbology = Symbology::Code128;
    column.fromColumn = true;
    column.column = 2;
    column.prefix = QStringLiteral("ID-");
    start(barcodeElement({100, 100, 240, 90}, column));
    const QByteArray before = fileState(model);
    Settings shown;
    answerBarcodeDialog(
        [](BarcodeDialog* d) {
            QTest::keyClicks(d->EditSuffix, QStringLiteral("-X"));
            d->SpinHeight->setValue(60);
        },
        true, &shown);
    QTest::mouseDClick(window(), Qt::LeftButton, {}, onPage({150, 150}));
    EXPECT_EQ(shown, column);
    Settings changed = column;
    changed.suffix = QStringLiteral("-X");
    EXPECT_EQ(barcode::settingsOf(element()), changed);
    // The new height moves only the lower edge: Y2 goes from 190 to 160 while the upper left
    // corner and the width stay.
    EXPECT_EQ(corners(element()), QList<int>({100, 100, 340, 160, 240, 60}));
    // The suffix and the height were changed in one visit to the dialog, so a single undo has to
    // bring both back.
    EXPECT_EQ(data.history().count(), 1);
    EXPECT_EQ(undoText(), "元に戻す バーコードの変更");
    QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(fileState(model), before);
}

// ---------------------------------------------------------------- like a picture

TEST_F(BarcodeEditing, ABarcodeIsPickedAnywhereInsideItsBoxAndMovesWhole)
{
    start(barcodeElement({100, 100, 120, 120}, fixed(QStringLiteral("A"))));
    click({100, 160}); // the edge is outside
    EXPECT_EQ(form.Session.SelectData.No, -1);
    click({160, 160}); // the middle, far from any outline
    ASSERT_EQ(form.Session.SelectData.No, 0);
    EXPECT_EQ(form.Session.MCXY.Syu, designer::CaretKind::Barcode);
    for (int n = 1; n <= 4; ++n)
        EXPECT_TRUE(form.Handles.PanelPS[n - 1]->isVisible()) << "handle " << n;
    EXPECT_TRUE(form.PanelBarcode->isVisible());
    EXPECT_FALSE(form.PanelLinePic->isVisible());
    EXPECT_FALSE(form.PanelFont->isVisible());

    drag({160, 160}, {190, 140});
    // The drag is 30 to the right and 20 up, so both corners shift by (30, -20) and the size stays
    // 120 x 120.
    EXPECT_EQ(corners(element()), QList<int>({130, 80, 250, 200, 120, 120}));
    EXPECT_EQ(form.Handles.PanelPS[0]->geometry().topLeft(), designer::handleTopLeft(130, 80));
    EXPECT_EQ(data.history().count(), 1);

    // Showing the data, no handle is left on the page; back in edit mode it is still picked.
    clickThroughWindow(form.SpeedButtonKirikae);
    EXPECT_EQ(form.LabelKirikae->text(), "データ表示");
    for (int n = 1; n <= 4; ++n)
        EXPECT_FALSE(form.Handles.PanelPS[n - 1]->isVisible()) << "handle " << n;
    clickThroughWindow(form.SpeedButtonKirikae);
    // This point still lies inside the moved box, which now spans 130 to 250 across and 80 to 200
    // down.
    click({160, 160});

    // A click on empty paper ends the selection; the barcode panel gives way.
    click({600, 600});
    EXPECT_FALSE(form.PanelBarcode->isVisible());
    EXPECT_TRUE(form.PanelFont->isVisible());
}

TEST_F(BarcodeEditing, HandlesResizeTheBoxWhateverItsShape)
{
    struct Case
    {
        int handle;
        QPoint by;
        QList<int> box; // X1, Y1, X2, Y2, W, H
    };
    // Handle 3 pulls the lower right corner and handle 1 the upper left, while the opposite corner
    // stays. Width and height change independently, so a square may become 220 x 80. In the last
    // case X1 and Y1 would reach 300, but they stop at 210, ten short of the fixed corner at 220.
    const Case cases[] = {
        {3, {100, -40}, {100, 100, 320, 180, 220, 80}},
        {1, {-30, 50}, {70, 150, 220, 220, 150, 70}},
        {1, {200, 200}, {210, 210, 220, 220, 10, 10}}, // past the other corner: 10 x 10 stays
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        start(barcodeElement({100, 100, 120, 120}, fixed(QStringLiteral("A"))));
        click({160, 160});
        // Taken after the click that selects the barcode, since that is what puts the handles in
        // place. The position is kept for the whole drag because the handle itself may move with
        // the pointer.
        const QPoint from = onHandle(c.handle);
        QTest::mousePress(window(), Qt::LeftButton, {}, from);
        for (int i = 1; i <= 4; ++i)
            QTest::mouseMove(window(), from + c.by * i / 4);
        QTest::mouseRelease(window(), Qt::LeftButton, {}, from + c.by);
        EXPECT_EQ(corners(element()), c.box);
        EXPECT_EQ(data.history().count(), 1);
        EXPECT_EQ(undoText(), "元に戻す サイズの変更");
    }
}

TEST_F(BarcodeEditing, ALockedBarcodeStaysWhereItIs)
{
    start(barcodeElement({100, 100, 120, 120}, fixed(QStringLiteral("A"))));
    click({160, 160});
    clickButton(form.PanelBarcode->SpeedButtonLock);
    EXPECT_EQ(element().Lock, 1);
    // Picks the barcode again, so that the button's state is checked after a new selection and not
    // just after its own click.
    click({160, 160});
    EXPECT_TRUE(form.PanelBarcode->SpeedButtonLock->isChecked());
    drag({160, 160}, {300, 300});
    EXPECT_EQ(corners(element()), QList<int>({100, 100, 220, 220, 120, 120}));
}

TEST_F(BarcodeEditing, DeleteTakesTheBarcodeAndItsPanelAway)
{
    start(barcodeElement({100, 100, 120, 120}, fixed(QStringLiteral("A"))));
    click({160, 160});
    clickButton(form.PanelBarcode->SpeedButtonDelete);
    // Deleting keeps the element in its slot and changes only its kind, so element 0 can still be
    // read here and undo can give the kind back.
    EXPECT_EQ(element().Syu, ElementKind::Deleted);
    EXPECT_FALSE(form.Handles.PanelPS[0]->isVisible());
    EXPECT_FALSE(form.PanelBarcode->isVisible());
    click({160, 160});
    EXPECT_EQ(form.Session.SelectData.No, -1);
    QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(element().Syu, ElementKind::Barcode);
}

TEST_F(BarcodeEditing, TheAlignmentButtonsLeaveAMarkedBarcodesLevelAlone)
{
    // Marks come with the file; ListLCR is the alignment of a text and the level of a QR code.
    Settings qr = fixed(QStringLiteral("A"));
    // Has to differ from the 2 that the alignment button writes; with equal numbers an overwritten
    // level would go unnoticed.
    qr.qrLevel = 3;
    RPaperData code = barcodeElement({100, 100, 120, 120}, qr);
    // Both elements are marked, so the button's command meets the barcode as well as the text.
    // Nothing is picked with the mouse, and the click therefore goes to the font panel.
    code.Select = 1;
    RPaperData label;
    label.Syu = ElementKind::Text;
    label.X1 = 300;
    label.Y1 = 300;
    label.Text = QStringLiteral("文字");
    label.Select = 1;
    model.document.setElements({code, label});
    form.SrcImageP(false);
    clickButton(form.PanelFont->SpeedButtonLCR2);
    EXPECT_EQ(model.document.element(1).ListLCR, 2);
    EXPECT_EQ(barcode::settingsOf(model.document.element(0)).qrLevel, 3);
}

// ---------------------------------------------------------------- the barcode panel

TEST_F(BarcodeEditing, EachPanelCommandIsOneStepOnTheSelectedBarcode)
{
    // Begins as a linear code with its digits shown, so that switching to a QR code and turning
    // the digits off are both real changes.
    Settings linear = fixed(QStringLiteral("12345"), Symbology::Code128);
    linear.showText = true;
    struct Case
    {
        const char* what;
        // Only stored when the table is built. It runs in the loop, once the barcode is on the
        // page and selected.
        std::function<void()> command;
        std::function<void(const RPaperData&)> check;
        const char* step;
    };
    const Case cases[] = {
        {"symbology",
         [this] {
             chooseThroughWindow(form.PanelBarcode->ComboSymbology,
                                 barcode::symbologyName(Symbology::QrCode));
         },
         [](const RPaperData& e) {
             EXPECT_EQ(barcode::settingsOf(e).symbology, Symbology::QrCode);
             EXPECT_EQ(barcode::settingsOf(e).fixedData, "12345");
         },
         "バーコードの種類"},
        {"digits", [this] { clickButton(form.PanelBarcode->CheckDigits); },
         [](const RPaperData& e) { EXPECT_FALSE(barcode::settingsOf(e).showText); }, "数字の表示"},
        {"bars' colour",
         [this] {
             // The answer must be waiting before the command asks for a colour. Elements keep blue
             // in the high byte and red in the low one, so this blue is stored as 0xFF0000 and the
             // yellow of the next case as 0x00FFFF.
             dialogs.expectColor(QColor(0, 0, 255));
             form.Colours.MenuItemBarcodeFore1Click();
         },
         [](const RPaperData& e) { EXPECT_EQ(e.ForeColor, 0xFF0000); }, "色の変更"},
        {"background",
         [this] {
             dialogs.expectColor(QColor(255, 255, 0));
             form.Colours.MenuItemBarcodeBack1Click();
         },
         [this](const RPaperData& e) {
             EXPECT_EQ(e.BackColor, 0x00FFFF);
             // Choosing a background must also set this flag; the colour value alone does not show
             // that the barcode has one. The panel's swatch then stops showing itself as
             // transparent.
             EXPECT_EQ(e.BackColorB, 1);
             EXPECT_FALSE(form.PanelBarcode->ImageBack->touka());
         },
         "色の変更"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Puts back the original barcode and a new history, so the cases do not build on each
        // other.
        start(barcodeElement({100, 100, 240, 90}, linear));
        click({200, 150});
        ASSERT_EQ(form.Session.SelectData.No, 0);
        // Taken after the pick, just before the command, so the comparison after undo covers the
        // command alone.
        const QByteArray before = fileState(model);
        c.command();
        c.check(element());
        EXPECT_EQ(data.history().count(), 1);
        EXPECT_EQ(undoText(), QStringLiteral("元に戻す ") + QString::fromUtf8(c.step));
        data.history().undo();
        EXPECT_EQ(fileState(model), before);
    }
    // An empty text means the script was met. It is checked once after the loop, because only the
    // two colour cases use it.
    EXPECT_TRUE(dialogs.verify().isEmpty()) << dialogs.verify().toStdString();
}

TEST_F(BarcodeEditing, ThePanelShowsThePickedBarcode)
{
    Settings qr = fixed(QStringLiteral("A"), Symbology::QrCode);
    RPaperData e = barcodeElement({100, 100, 120, 120}, qr);
    e.ForeColor = 0x0000FF;
    start(e);
    click({160, 160});
    EXPECT_EQ(form.PanelBarcode->ComboSymbology->currentData().toInt(), int(Symbology::QrCode));
    // A QR code prints no digits, so the box is disabled for it.
    EXPECT_FALSE(form.PanelBarcode->CheckDigits->isEnabled());
    EXPECT_EQ(form.PanelBarcode->ImageFore->color(), 0x0000FF);
    // The element was never given a background colour, and the swatch shows that as transparent.
    EXPECT_TRUE(form.PanelBarcode->ImageBack->touka());
}

// ---------------------------------------------------------------- the dialog's rules

TEST(BarcodeDialogRules, SettingsComeOutAsTheyWentIn)
{
    const QStringList columns = {QStringLiteral("氏名"), QStringLiteral("会員番号")};
    Settings withColumn;
    withColumn.symbology = Symbology::Code39;
    withColumn.fromColumn = true;
    // Columns are counted from 1 here, so 2 is the second name in the list above.
    withColumn.column = 2;
    withColumn.prefix = QStringLiteral("*");
    withColumn.suffix = QStringLiteral("*");
    withColumn.showText = false;
    Settings qr = fixed(QStringLiteral("https://例.jp/?a=1"));
    qr.qrLevel = 3;
    const Settings cases[] = {fixed(QStringLiteral("4901234567894"), Symbology::Ean13), qr,
                              withColumn};
    for (const Settings& s : cases) {
        SCOPED_TRACE(barcode::symbologyName(s.symbology).toStdString());
        BarcodeDialog dialog(columns);
        // The size is not square, yet it must come back unchanged for the QR code too: the dialog
        // does not force a shape on a matrix code.
        dialog.setSettings(s, QSize(200, 80));
        EXPECT_EQ(dialog.settings(), s);
        EXPECT_EQ(dialog.boxSize(), QSize(200, 80));
        EXPECT_TRUE(dialog.ButtonOk->isEnabled());
        // The level belongs to QR codes and the digits to linear ones. The column list and the
        // fixed text exclude each other, so one of the two is enabled at a time.
        EXPECT_EQ(dialog.ComboLevel->isEnabled(), s.symbology == Symbology::QrCode);
        EXPECT_EQ(dialog.CheckDigits->isEnabled(), !barcode::isMatrix(s.symbology));
        EXPECT_EQ(dialog.ComboColumn->isEnabled(), s.fromColumn);
        EXPECT_EQ(dialog.EditFixed->isEnabled(), !s.fromColumn);
    }
}

TEST(BarcodeDialogRules, TheChoicesTheUserMakesComeOut)
{
    BarcodeDialog dialog({QStringLiteral("氏名"), QStringLiteral("会員番号")});
    dialog.setSettings(fixed(QStringLiteral("A")), QSize(120, 120));
    dialog.RadioColumn->setChecked(true);
    dialog.ComboColumn->setCurrentIndex(1);
    dialog.EditPrefix->setText(QStringLiteral("No."));
    // Looked up by the stored symbology and not by position, so the order of the list may change
    // without touching the test.
    dialog.ComboSymbology->setCurrentIndex(dialog.ComboSymbology->findData(int(Symbology::Ean8)));
    const Settings s = dialog.settings();
    EXPECT_TRUE(s.fromColumn);
    EXPECT_EQ(s.column, 2); // column 0 numbers the rows and is not offered
    EXPECT_EQ(s.prefix, "No.");
    EXPECT_EQ(s.symbology, Symbology::Ean8);
    EXPECT_FALSE(dialog.ComboLevel->isEnabled());
    // A size the user did not choose is not changed behind their back.
    EXPECT_EQ(dialog.boxSize(), QSize(120, 120));
}

TEST(BarcodeDialogRules, OKWaitsForSomethingToEncode)
{
    struct Case
    {
        const char* what;
        QStringList columns;
        Settings settings;
        bool ok;
    };
    Settings column;
    column.fromColumn = true;
    // The same settings are used twice below: with two columns on offer, column 3 cannot be chosen
    // and OK stays disabled; with three it is enabled.
    column.column = 3; // the roster has fewer columns now
    const Case cases[] = {
        {"empty fixed data", {QStringLiteral("氏名")}, fixed(QString()), false},
        {"fixed data", {}, fixed(QStringLiteral("1")), true},
        {"a column that went", {QStringLiteral("氏名"), QStringLiteral("住所")}, column, false},
        {"a column offered",
         {QStringLiteral("氏名"), QStringLiteral("住所"), QStringLiteral("番号")},
         column,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BarcodeDialog dialog(c.columns);
        dialog.setSettings(c.settings, QSize(120, 120));
        EXPECT_EQ(dialog.ButtonOk->isEnabled(), c.ok);
    }
    // Without columns there is nothing to take data from.
    BarcodeDialog none({});
    EXPECT_FALSE(none.RadioColumn->isEnabled());
}

TEST(BarcodeDialogRules, ThePlacedBox)
{
    struct Case
    {
        QPoint first, second;
        Symbology s;
        // Given as x, y, width and height, unlike the six numbers of corners() in the placing
        // test.
        QRect box;
    };
    // Less than 10 in both directions counts as one point: (10, 20) to (19, 29) is 9 by 9 and gets
    // the default 240 x 90. If only one side is short, just that side is raised: (10, 20) to (200,
    // 22) keeps its width of 190, and its height of 2 becomes 10.
    const Case cases[] = {
        {{10, 20}, {110, 70}, Symbology::QrCode, {10, 20, 100, 50}},
        {{110, 70}, {10, 20}, Symbology::QrCode, {10, 20, 100, 50}},
        {{10, 20}, {10, 20}, Symbology::QrCode, {10, 20, 120, 120}},
        {{10, 20}, {19, 29}, Symbology::Code128, {10, 20, 240, 90}},
        {{10, 20}, {200, 22}, Symbology::Code128, {10, 20, 190, 10}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(designer::placedBarcodeBox(c.first, c.second, c.s), c.box)
            << c.first.x() << "," << c.first.y() << " " << c.second.x() << "," << c.second.y();
}
