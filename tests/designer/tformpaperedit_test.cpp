/*
 * Drives the page designer's edit mode with simulated mouse and keyboard input and checks the
 * outcome in the model, the panels, the handles, the saved file and the undo history. One fixture
 * owns the model, the scripted dialogs, the fake printer, the data form and the paper form, wired
 * together by reference, so an edit made on the page can be read straight from `model.document`. A
 * typical test puts elements into the document, redraws with SrcImageP, picks one with a click and
 * runs a command on it. Answers to dialogs that block are queued before the input that opens them.
 * Mouse input goes either straight to the page image or through the top-level window, where Qt
 * picks the receiving widget.
 */
#include "designer/colorswatch.h"
#include "designer/handlegeometry.h"
#include "designer/overlayshape.h"
#include "designer/tformkomoku.h"
#include "designer/tformmoji.h"
#include "designer/tformpaper.h"
#include "designer/tmypanelps.h"
#include "designer/updownbuttons.h"
#include "model/tformdata.h"
#include "model/tvdformat.h"
#include "pagefixtures.h"
#include "platform/fakeprinter.h"
#include "platform/scripteddialogs.h"
#include "platform/widgets/modalguard.h"
#include "widgets/tformfontname.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUndoStack>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>

namespace {

// X2 and Y2 stay at their default of 0, which the arrow-key test relies on when it expects (2, 1)
// after two steps right and one down. Size 20 and this font name are also what the font panel
// shows at the start.
RPaperData text(int x1, int y1, const QString& t)
{
    RPaperData e;
    e.Syu = ElementKind::Text;
    e.X1 = x1;
    e.Y1 = y1;
    e.Text = t;
    e.FontHeight = 20;
    e.FontName = QStringLiteral("ＭＳ Ｐゴシック");
    return e;
}

// The end points are stored in the order given, so (X1, Y1) is the end that carries handle 1 and
// (X2, Y2) the one that carries handle 3.
RPaperData line(int x1, int y1, int x2, int y2)
{
    RPaperData e;
    e.Syu = ElementKind::Line;
    e.X1 = x1;
    e.Y1 = y1;
    e.X2 = x2;
    e.Y2 = y2;
    return e;
}

// Answers the text dialog once it is up: types `typed` and presses "決定", or closes it.
void answerTextDialog(TFormMoji* dialog, const QString& typed, bool ok)
{
    // Must be called before the click that opens the dialog, since that click does not return
    // until the dialog closes. The zero timer fires from the dialog's own event loop; with the
    // dialog as context object it is dropped if the dialog is destroyed first.
    QTimer::singleShot(0, dialog, [dialog, typed, ok] {
        if (!dialog->isVisible())
            return;
        // The keys go in at the caret, in front of text that is already there: typing "xy" into a
        // dialog holding "文字" gives "xy文字".
        QTest::keyClicks(dialog->Memo1, typed);
        if (!ok) {
            dialog->reject();
            return;
        }
        // Through the dialog's window, as the user's click arrives.
        QPushButton* button = dialog->Button1;
        QTest::mouseClick(dialog->windowHandle(), Qt::LeftButton, {},
                          button->mapTo(dialog, button->rect().center()));
        // A dialog still up would keep its event loop, and with it the whole test run, waiting for
        // ever. The failure is recorded and the dialog closed so that the test can go on.
        if (dialog->isVisible()) {
            ADD_FAILURE() << "決定 took no click";
            dialog->reject();
        }
    });
}

// Everything the file would hold, as the file would hold it, but which elements are selected:
// an undo selects what it changed, by design.
QByteArray fileState(Model model)
{
    // The model was passed by value, so this clears the marks in the copy and leaves the selection
    // of the test's own model alone.
    model.document.selectNone();
    QString error;
    const QByteArray bytes = WriteTvd(model, &error);
    EXPECT_EQ(error, QString());
    return bytes;
}

class Editing : public ::testing::Test
{
protected:
    // `data` and `form` are built from references to the members declared above them, so the order
    // of the declarations at the end of the class matters both for building and, in reverse, for
    // tearing down.
    Editing() : data(model, dialogs), form(model, data, dialogs, printer)
    {
        form.resize(1000, 800);
        // Roster first, paper second: when this hook runs, NewPaper already finds the filled
        // roster.
        form.hooks.rosterFileNew = [this] {
            fillRoster(model, 3, 5);
            form.NewPaper();
        };
        form.SyokiForm();
        data.hooks.startDesigner = [this] { form.StartForm(); };
        data.hooks.rebuildDesignerPage = [this] { form.RebuildPage(); };
        data.hooks.showDesigner = [this] { form.ShowAfterRead(); };
        // The button is a toggle, so the form starts in display mode and one click brings edit
        // mode. A test that clicks it again is back in display mode.
        form.SpeedButtonKirikae->click(); // edit mode
        // As in the program: every modal window disables the document window while it is up.
        platform::ModalGuard::setGuardedWidget(&form);
    }
    // The guarded widget is static state that outlives the fixture. It is reset here while `form`
    // still exists, because members are destroyed after this body has run; otherwise the guard
    // would keep a dangling pointer into the next test.
    ~Editing() override { platform::ModalGuard::setGuardedWidget(nullptr); }

    QWidget* image() { return form.page()->Image; }
    // Coordinates are those of the page image, and the event goes to that widget directly. This
    // works with the form not shown, but it bypasses Qt's choice of widget, so handles lying over
    // the page do not get in the way.
    void press(int x, int y) { QTest::mousePress(image(), Qt::LeftButton, {}, QPoint(x, y)); }
    void release(int x, int y) { QTest::mouseRelease(image(), Qt::LeftButton, {}, QPoint(x, y)); }
    void click(int x, int y) { QTest::mouseClick(image(), Qt::LeftButton, {}, QPoint(x, y)); }
    // A move with a button held (a drag); QTest sends it as an event.
    void moveTo(int x, int y) { QTest::mouseMove(image(), QPoint(x, y)); }
    // A move with no button: QTest would only move the desktop's pointer, so send the event.
    void hover(int x, int y)
    {
        // Sent with no button held, this is what the rubber band, the cursor shape and the sizing
        // of list fields react to between clicks.
        QMouseEvent move(QEvent::MouseMove, QPointF(x, y), image()->mapToGlobal(QPointF(x, y)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(image(), &move);
    }
    // Keys go to the widget that has the focus inside the form, or to the form itself when none
    // has it.
    void key(Qt::Key k) { QTest::keyClick(form.focusWidget() ? form.focusWidget() : &form, k); }

    // Events sent to the top-level window, as the desktop sends them: Qt picks the widget under
    // the pointer and keeps the pressed one's grab until the release.
    QWindow* window()
    {
        // The form is shown on first use. Tests that stay with the page image keep it hidden,
        // which is why they ask isVisibleTo() instead of isVisible(): the latter is false for a
        // child of a hidden window.
        if (!form.isVisible()) {
            form.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        }
        return form.windowHandle();
    }
    // A page point, or a point inside a handle, in the window's coordinates.
    QPoint onPage(QPoint p) { return form.page()->Image->mapTo(&form, p); }
    // Handles are numbered from 1 but stored from index 0. A handle is 11 by 11 pixels, so (5, 5)
    // is its middle pixel and lies exactly on the element's point.
    QPoint onHandle(int n) { return form.Handles.PanelPS[n - 1]->mapTo(&form, QPoint(5, 5)); }
    void windowPress(QPoint at) { QTest::mousePress(window(), Qt::LeftButton, {}, at); }
    void windowMove(QPoint at) { QTest::mouseMove(window(), at); }
    void windowRelease(QPoint at) { QTest::mouseRelease(window(), Qt::LeftButton, {}, at); }
    void windowClick(QPoint at) { QTest::mouseClick(window(), Qt::LeftButton, {}, at); }
    // Drags handle n by `by` in `steps` equal moves, then releases it.
    void dragHandle(int n, QPoint by, int steps = 20)
    {
        // Taken once before the press, because the handle itself moves or gives way to an outline
        // during the drag and can no longer serve as the origin.
        const QPoint from = onHandle(n);
        windowPress(from);
        // Each target is computed from the start and not from the previous move, so rounding does
        // not add up. A drag by (40, 40) in 20 steps moves 2 pixels a step, and the last step
        // lands exactly on the release point.
        for (int i = 1; i <= steps; ++i)
            windowMove(from + by * i / steps);
        windowRelease(from + by);
    }
    bool anyOutlineShown() const
    {
        // Uses isVisible(), so the answer means something only once the form has been shown, as it
        // is after a call to window().
        for (const OverlayShape* shape : form.Handles.ShapePS)
            if (shape->isVisible())
                return true;
        return false;
    }
    QString path(const QString& name) { return dir.filePath(name); }
    void expectNoStrayDialogs()
    {
        // An empty text from verify() is the pass; anything else is printed with the failure.
        EXPECT_TRUE(dialogs.verify().isEmpty()) << dialogs.verify().toStdString();
    }

    // Saved files and pictures go in here and are removed with the fixture, so tests cannot see
    // each other's files.
    QTemporaryDir dir;
    Model model;
    platform::ScriptedDialogs dialogs;
    platform::FakePrinter printer;
    TFormData data;
    TFormPaper form;
};

} // namespace

TEST_F(Editing, ToolbarCarriesItsCaptionsAndHints)
{
    EXPECT_EQ(form.ToolButtonMoji->text(), "文字");
    EXPECT_EQ(form.ToolButtonMoji->toolTip(), "文字を配置");
    EXPECT_EQ(form.ToolButtonMoji->statusTip(), "文字を配置したい場所でクリックしてください");
    EXPECT_EQ(form.ToolButtonList->text(), "リスト");
    EXPECT_EQ(form.ToolButtonPicture->text(), "画像");
    EXPECT_EQ(form.ToolButtonLine->text(), "直線");
    EXPECT_EQ(form.ToolButton3->text(), "四角");
    EXPECT_EQ(form.ToolButton3->toolTip(), "四角を配置");
    EXPECT_EQ(form.SpeedButton2->text(), "選択");
    EXPECT_EQ(form.PanelFont->SpeedButton1->text(), "修正");
    EXPECT_EQ(form.PanelFont->MemoFontHeight->toolTip(), "フォントサイズ");
    EXPECT_EQ(form.PanelFont->MemoFontName->text(), "ＭＳ Ｐゴシック");
    EXPECT_EQ(form.PanelLinePic->MemoLineWidth->text(), "1");
    // touka() is the swatch's counterpart of BackColorB: true while the element has no background,
    // false once a background colour is chosen.
    EXPECT_TRUE(form.PanelFont->ImageBCMo->touka());
    EXPECT_EQ(form.PanelFont->ImageFCMo->color(), 0);
    EXPECT_EQ(form.PanelFont->ImageFCMo->geometry(), QRect(0, 0, 20, 20));
    EXPECT_FALSE(form.PanelFont->SpeedButtonFontBold->isChecked());
    // The button overlaps the field by one pixel: x + width - 1 is the field's last pixel column,
    // so the two borders fall on one line.
    EXPECT_EQ(form.PanelFont->SpeedButtonFontName->x(),
              form.PanelFont->MemoFontName->x() + form.PanelFont->MemoFontName->width() - 1);
}

TEST_F(Editing, ListLineAndBoxToolsNeedRosterRows)
{
    // Replaces the roster with an empty one, the state in which three of the tools have to refuse.
    data.takeRoster(Roster());
    for (QToolButton* tool : {form.ToolButtonList, form.ToolButtonLine, form.ToolButton3}) {
        // Another tool is armed first, so that finding Select afterwards proves the click fell
        // back to it and did not merely leave the tool unchanged.
        form.Session.MenuNo = designer::Tool::Text;
        tool->click();
        EXPECT_EQ(form.Session.MenuNo, designer::Tool::Select);
    }
    // A picture does not depend on the roster, so this tool arms even while it is empty.
    form.ToolButtonPicture->click();
    EXPECT_EQ(form.Session.MenuNo, designer::Tool::Picture);
    fillRoster(model, 3, 1);
    form.ToolButtonLine->click();
    EXPECT_EQ(form.Session.MenuNo, designer::Tool::Line);
    EXPECT_EQ(image()->cursor().shape(), Qt::CrossCursor);
}

TEST_F(Editing, LineAndBoxArePickedOnTheirOutlines)
{
    model.document.setElements({line(10, 10, 100, 10), box(10, 100, 100, 150, Red)});
    form.SrcImageP(false);
    struct Case
    {
        int x, y, selected;
    };
    // The line at y = 10 is still hit at 9 but not at 8. The box answers on its top edge (y = 100)
    // and its right edge (x = 100), while its middle (50, 125) is a miss. A miss also clears the
    // selection left by the case before, hence -1.
    for (const Case c : {Case{50, 9, 0}, {50, 8, -1}, {50, 100, 1}, {100, 125, 1}, {50, 125, -1}}) {
        click(c.x, c.y);
        EXPECT_EQ(form.Session.SelectData.No, c.selected) << c.x << "," << c.y;
    }
}

TEST_F(Editing, TextEdgesAreStrict)
{
    model.document.setElements({text(100, 100, QStringLiteral("あいう"))});
    form.SrcImageP(false);
    // The left and top edges lie outside the text: x = 100 misses and 101 hits, and y = 100 misses
    // even at x = 101.
    click(100, 105);
    EXPECT_EQ(form.Session.SelectData.No, -1);
    click(101, 105);
    EXPECT_EQ(form.Session.SelectData.No, 0);
    EXPECT_EQ(form.Session.SelectData.Syu, ElementKind::Text);
    // Picking a text puts a frame caret around it, with a size measured from the text, since the
    // element itself was given none.
    EXPECT_EQ(form.Session.MCXY.Syu, designer::CaretKind::Frame);
    EXPECT_EQ(form.Session.MCXY.W > 0 && form.Session.MCXY.H > 0, true);
    click(101, 100);
    EXPECT_EQ(form.Session.SelectData.No, -1);
}

TEST_F(Editing, LastHitWinsWhileEarlierHitsKeepTheirEffects)
{
    RPaperData under = text(100, 100, QStringLiteral("下の文字"));
    under.FontHeight = 30;
    model.document.setElements(
        {under, text(100, 100, QStringLiteral("上の文字")), line(90, 110, 300, 110)});
    // The two texts get different sizes, 30 and 24, so that the number in the font panel tells
    // which of them loaded it last.
    model.document.change(1, [&](RPaperData& e) { e.FontHeight = 24; });
    // The upper text is marked before the click, and the hit on the lower one must not leave a
    // mark there instead.
    model.document.change(1, [&](RPaperData& e) { e.Select = 1; });
    form.SrcImageP(false);
    click(120, 110);
    // The line, drawn last, is selected; the texts were hit before it: the second one loaded
    // the panel and is the one marked.
    EXPECT_EQ(form.Session.SelectData.No, 2);
    EXPECT_EQ(form.Session.SelectData.Syu, ElementKind::Line);
    EXPECT_EQ(form.PanelFont->MemoFontHeight->text(), "24");
    EXPECT_EQ(model.document.element(0).Select, 0);
    EXPECT_EQ(model.document.element(1).Select, 1);
    // The visible panel follows the final selection, a line, although the hidden font panel was
    // loaded by a text on the way.
    EXPECT_TRUE(form.PanelLinePic->isVisibleTo(&form));
    EXPECT_FALSE(form.PanelFont->isVisibleTo(&form));
}

TEST_F(Editing, DragMovesWithoutClampingButNotALockedElement)
{
    model.document.setElements({text(100, 100, QStringLiteral("文字")), line(10, 300, 100, 300)});
    form.SrcImageP(false);
    // The element moves by the pointer's distance from the press: from (110, 110) to (10, 20) is
    // (-100, -90), which takes (100, 100) to (0, 10).
    press(110, 110);
    moveTo(10, 20);
    release(10, 20);
    EXPECT_EQ(QPoint(model.document.element(0).X1, model.document.element(0).Y1), QPoint(0, 10));
    // The next drag is (-11, -17), so (0, 10) becomes (-11, -7). Negative positions are kept;
    // nothing holds the element on the paper.
    press(12, 18);
    moveTo(1, 1);
    release(1, 1);
    EXPECT_EQ(QPoint(model.document.element(0).X1, model.document.element(0).Y1), QPoint(-11, -7));

    // A line moves with both ends: the drag by (10, 20) takes X1 from 10 to 20 and both Y values
    // from 300 to 320.
    press(50, 300);
    moveTo(60, 320);
    release(60, 320);
    EXPECT_EQ(model.document.element(1).X1, 20);
    EXPECT_EQ(model.document.element(1).Y2, 320);

    // The lock stops pointer drags but not picking, so the line is still selected afterwards. It
    // does not stop the arrow keys or the picture handles, as other tests here show.
    model.document.change(1, [&](RPaperData& e) { e.Lock = 1; });
    press(50, 320);
    moveTo(80, 400);
    release(80, 400);
    EXPECT_EQ(model.document.element(1).X1, 20);
    EXPECT_EQ(model.document.element(1).Y1, 320);
    EXPECT_EQ(form.Session.SelectData.No, 1);
}

TEST_F(Editing, MarksSurviveAClickOnEmptyPaperAndArrowsMoveThem)
{
    model.document.setElements(
        {text(100, 100, QStringLiteral("文字")), text(300, 300, QStringLiteral("他"))});
    // The text is locked on purpose: the arrow keys move it all the same.
    model.document.change(0, [&](RPaperData& e) { e.Lock = 1; });
    form.SrcImageP(false);
    click(110, 110);
    click(600, 600);
    // Selection and mark are two things. SelectData.No drops to -1 on empty paper while the
    // element's own Select stays 1, and the keys go by the mark.
    EXPECT_EQ(form.Session.SelectData.No, -1);
    EXPECT_EQ(model.document.element(0).Select, 1);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Down);
    EXPECT_EQ(QPoint(model.document.element(0).X1, model.document.element(0).Y1), QPoint(102, 101));
    // The keys shift all four coordinates. X2 and Y2 of this text were 0, so two steps right and
    // one down leave (2, 1) there.
    EXPECT_EQ(QPoint(model.document.element(0).X2, model.document.element(0).Y2), QPoint(2, 1));
    EXPECT_EQ(model.document.element(1).X1, 300);
    // The alignment buttons act on the mark too.
    form.PanelFont->SpeedButtonLCR2->click();
    // A text keeps its alignment in ListLCR, the same field a list field uses. The unmarked text
    // stays at 0.
    EXPECT_EQ(model.document.element(0).ListLCR, 2);
    EXPECT_EQ(model.document.element(1).ListLCR, 0);
}

TEST_F(Editing, ListFieldSizeIsFilledOnFirstHoverAndSaved)
{
    model.document.setElements({listField(100, 100, 0, 0, 1)});
    // The pointer is nowhere near the field, yet moving over the page is enough to fill in a width
    // and height of 0.
    hover(500, 500);
    const int w = model.document.element(0).W;
    const int h = model.document.element(0).H;
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    EXPECT_EQ(image()->cursor().shape(), Qt::ArrowCursor);
    hover(101, 101);
    EXPECT_EQ(image()->cursor().shape(), Qt::SizeAllCursor);

    ASSERT_TRUE(data.FileSaveAll(path("hover.tvd")));
    // Emptied before loading, so that the size checked below can have come from the file alone.
    model.document.setElements({});
    ASSERT_TRUE(data.FileLoadAll(path("hover.tvd")));
    ASSERT_EQ(model.document.elements().size(), 1u);
    EXPECT_EQ(model.document.element(0).W, w);
    EXPECT_EQ(model.document.element(0).H, h);
}

TEST_F(Editing, ListFieldSizeFilledByAClickIsTheSizeThePageDraws)
{
    RPaperData field = listField(100, 100, 0, 0, 1);
    // Bold and an unusual height make the measured size differ from that of a plain field, so a
    // size taken with the wrong font would show.
    field.FontHeight = 19;
    field.FontBold = 1;
    model.document.setElements({field});
    click(500, 500); // every element is hit-tested, the unsized field sized
    // The expected width comes from the measuring function in the render code, asked about element
    // 0, and the height is simply the font height, 19.
    EXPECT_EQ(model.document.element(0).W, render::GetTextWidthHeight(model, 0, true, 0).W);
    EXPECT_EQ(model.document.element(0).H, 19);
}

TEST_F(Editing, ThePageDrawnSizesANewListFieldAsItIsSaved)
{
    model.document.setElements({listField(100, 100, 0, 0, 1)});
    // Drawing alone, with no pointer event, writes the measured size into the model. It sets the
    // far corner as well, so X2 = X1 + W and Y2 = Y1 + H hold from then on.
    form.SrcImageP(false);
    const render::TextMetrics name = render::GetTextWidthHeight(model, 0, true, 0);
    ASSERT_GT(name.W, 0);
    const RPaperData& e = model.document.element(0);
    EXPECT_EQ(e.W, name.W);
    EXPECT_EQ(e.H, name.H);
    EXPECT_EQ(e.X2, 100 + name.W);
    EXPECT_EQ(e.Y2, 100 + name.H);
}

TEST_F(Editing, LineModeCarriesOverACancelledText)
{
    form.ToolButtonLine->click();
    // A line takes two clicks. The first one stores the start and sets LineMode to 1, and that
    // state outlives a change of tool.
    click(10, 10);
    EXPECT_EQ(form.Session.LineMode, 1);
    form.ToolButtonMoji->click();
    // The answer is queued before the click at (50, 50), which opens the dialog and blocks until
    // it is closed.
    answerTextDialog(form.formMoji(), QString(), false);
    click(50, 50);
    EXPECT_EQ(form.Session.MenuNo, designer::Tool::Text); // still armed
    EXPECT_TRUE(model.document.elements().empty());
    form.ToolButtonLine->click();
    // LineMode was still 1, so this single click finishes a line. It starts at (50, 50), where the
    // cancelled text was clicked, and not at (10, 10): that click moved the stored start point.
    click(200, 50);
    ASSERT_EQ(model.document.elements().size(), 1u);
    EXPECT_EQ(model.document.element(0).Syu, ElementKind::Line);
    EXPECT_EQ(QRect(QPoint(model.document.element(0).X1, model.document.element(0).Y1),
                    QPoint(model.document.element(0).X2, model.document.element(0).Y2)),
              QRect(QPoint(50, 50), QPoint(200, 50)));
    EXPECT_EQ(form.Session.LineMode, 0);
    EXPECT_EQ(form.Session.MenuNo, designer::Tool::Select);
}

TEST_F(Editing, BoxPlacementShowsTheRubberBandAndSelectsTheBox)
{
    // The colour is set in both places, the value that new elements take and the swatch that shows
    // it, as no colour dialog does it here.
    form.Colours.LineColorValue = Blue;
    form.PanelLinePic->ImageColorLine->setColor(Blue);
    form.ToolButton3->click();
    click(100, 120);
    // A box is placed with two clicks, not a drag, so the rubber band follows a pointer with no
    // button held.
    hover(200, 220);
    EXPECT_TRUE(form.Caret.PaintBoxLine->isVisibleTo(form.page()));
    EXPECT_EQ(QPoint(form.Session.MCXY.X2, form.Session.MCXY.Y2), QPoint(200, 220));
    // The second corner lies above and to the left of the first. The corners are stored as
    // clicked, so X2 = 90 is less than X1 = 100 and code reading a box must not assume they are
    // ordered.
    click(90, 80);
    ASSERT_EQ(model.document.elements().size(), 1u);
    const RPaperData& b = model.document.element(0);
    EXPECT_EQ(b.Syu, ElementKind::Box);
    EXPECT_EQ(QList<int>({b.X1, b.Y1, b.X2, b.Y2}), QList<int>({100, 120, 90, 80}));
    EXPECT_EQ(b.ForeColor, Blue);
    // The width field starts at 1, but a newly placed box has 0 here.
    EXPECT_EQ(b.LineSize, 0);
    EXPECT_EQ(form.Session.SelectData.No, 0);
    EXPECT_FALSE(form.Caret.PaintBoxLine->isVisibleTo(form.page()));
}

TEST_F(Editing, LineHandlesSitOnTheEndPoints)
{
    model.document.setElements({line(20, 30, 120, 80)});
    form.SrcImageP(false);
    // (70, 55) is the middle of the line, clear of both ends.
    click(70, 55);
    ASSERT_EQ(form.Session.SelectData.No, 0);
    // A handle is centred on its point: 20 - 5 = 15 and 30 - 5 = 25. Lines use handles 1 and 3,
    // and 2 stays hidden.
    EXPECT_EQ(form.Handles.PanelPS[0]->geometry(), QRect(15, 25, 11, 11));
    EXPECT_EQ(form.Handles.PanelPS[2]->geometry(), QRect(115, 75, 11, 11));
    EXPECT_TRUE(form.Handles.PanelPS[0]->isVisibleTo(form.page()));
    EXPECT_FALSE(form.Handles.PanelPS[1]->isVisibleTo(form.page()));
    // Horizontal takes the upper end.
    form.PanelLinePic->SpeedButtonLineYoko->click();
    // Y2 drops from 80 to 30 to match Y1, and the handle at that end moves along to 30 - 5 = 25.
    EXPECT_EQ(model.document.element(0).Y2, 30);
    EXPECT_EQ(form.Handles.PanelPS[2]->geometry().topLeft(), QPoint(115, 25));
}

TEST_F(Editing, HandleDragFollowsThePointerToTheRelease)
{
    model.document.addPicture(Picture::fromImage(QImage(100, 50, QImage::Format_RGB32)));
    struct Case
    {
        const char* what;
        RPaperData element;
        QPoint pick;
        // Handles run clockwise from the top left: 1 top-left, 2 top-right, 3 bottom-right, 4
        // bottom-left. A line has 1 at its start and 3 at its end.
        int handle;
        QList<int> corners; // X1, Y1, X2, Y2 after a drag of (40, 40)
    };
    // The picture spans (100, 100) to (200, 150). Dragging by (40, 40) changes just the sides that
    // meet at the handle, and proportions are not kept. Both top handles leave it 150 - 140 = 10
    // pixels high, the least a handle drag allows, so no limit distorts these numbers.
    const RPaperData picture = pictureElement(100, 100, 100, 50, 100, 50, 0);
    const RPaperData wire = line(100, 300, 250, 300);
    const Case cases[] = {
        {"picture bottom-right", picture, {150, 125}, 3, {100, 100, 240, 190}},
        {"picture top-left", picture, {150, 125}, 1, {140, 140, 200, 150}},
        {"picture top-right", picture, {150, 125}, 2, {100, 140, 240, 150}},
        {"picture bottom-left", picture, {150, 125}, 4, {140, 100, 200, 190}},
        {"line end", wire, {175, 300}, 3, {100, 300, 290, 340}},
        {"line start", wire, {175, 300}, 1, {140, 340, 250, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.document.setElements({c.element});
        form.SrcImageP(false);
        windowClick(onPage(c.pick));
        ASSERT_EQ(form.Session.SelectData.No, 0);
        // Stops here if the handle is missing; otherwise the drag would press whatever lies under
        // that spot and fail in a confusing way.
        ASSERT_TRUE(form.Handles.PanelPS[c.handle - 1]->isVisible());
        dragHandle(c.handle, QPoint(40, 40));
        const RPaperData& e = model.document.element(0);
        EXPECT_EQ(QList<int>({e.X1, e.Y1, e.X2, e.Y2}), c.corners);
        if (e.Syu == ElementKind::Picture) {
            // W and H duplicate the distance between the corners for a picture, and a resize has
            // to keep the two in step.
            EXPECT_EQ(QSize(e.W, e.H), QSize(e.X2 - e.X1, e.Y2 - e.Y1));
        }
        EXPECT_FALSE(form.Session.draggingHandle());
        EXPECT_FALSE(anyOutlineShown());
        // The handles come back at the element's new points.
        for (int n = 1; n <= 4; ++n) {
            // A picture shows all four handles, a line just the two at its ends.
            const bool shown = e.Syu == ElementKind::Picture || n == 1 || n == 3;
            EXPECT_EQ(form.Handles.PanelPS[n - 1]->isVisible(), shown) << "handle " << n;
            const QPoint point = designer::handlePoint(e, n);
            if (shown) {
                EXPECT_EQ(form.Handles.PanelPS[n - 1]->geometry().topLeft(),
                          designer::handleTopLeft(point.x(), point.y()))
                    << "handle " << n;
            }
        }
    }
}

TEST_F(Editing, DraggingAPictureHandleKeepsTenPixels)
{
    model.document.addPicture(Picture::fromImage(QImage(100, 50, QImage::Format_RGB32)));
    struct Case
    {
        int handle;
        QPoint by;
        QList<int> corners; // X1, Y1, X2, Y2
    };
    // The picture spans (20, 20) to (120, 70). Handle 1 dragged by (95, 45) would reach (115, 65)
    // and is held at (110, 60), ten pixels short of the opposite corner. By (200, 0) it would pass
    // that corner and is held at X1 = 110. Handle 3 dragged by -150 would put X2 at -30; it stops
    // at 20 + 10 = 30.
    const Case cases[] = {
        {1, {95, 45}, {110, 60, 120, 70}},
        {1, {200, 0}, {110, 20, 120, 70}},
        {3, {-150, 0}, {20, 20, 30, 70}}, // past the left edge: the moved side gives way
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.handle);
        model.document.setElements({pictureElement(20, 20, 100, 50, 100, 50, 0)});
        model.document.change(0, [&](RPaperData& e) { e.Lock = 1; }); // handles ignore the lock
        form.SrcImageP(false);
        windowClick(onPage({70, 45}));
        ASSERT_EQ(form.Session.MCXY.Syu, designer::CaretKind::Picture);
        // While dragging, outlines stand for the handles.
        const QPoint from = onHandle(c.handle);
        // Written out instead of calling dragHandle, because the outline has to be checked between
        // the move and the release.
        windowPress(from);
        windowMove(from + c.by);
        EXPECT_TRUE(form.Handles.ShapePS[c.handle - 1]->isVisible());
        windowRelease(from + c.by);
        const RPaperData& p = model.document.element(0);
        EXPECT_EQ(QList<int>({p.X1, p.Y1, p.X2, p.Y2}), c.corners);
        EXPECT_EQ(QSize(p.W, p.H), QSize(p.X2 - p.X1, p.Y2 - p.Y1));
        EXPECT_EQ(form.Handles.PanelPS[0]->geometry().topLeft(), QPoint(p.X1 - 5, p.Y1 - 5));
        EXPECT_FALSE(anyOutlineShown());
    }
}

TEST_F(Editing, AspectButtonRestoresTheNaturalProportions)
{
    model.document.addPicture(Picture::fromImage(QImage(400, 300, QImage::Format_RGB32)));
    model.document.setElements({pictureElement(10, 10, 200, 200, 400, 300, 0)});
    form.SrcImageP(false);
    click(50, 50);
    // The width is kept and the height follows from the natural size: 200 * 300 / 400 = 150, so Y2
    // becomes 10 + 150 = 160.
    form.PanelLinePic->SpeedButtonPicTateYoko->click();
    EXPECT_EQ(QSize(model.document.element(0).W, model.document.element(0).H), QSize(200, 150));
    EXPECT_EQ(model.document.element(0).Y2, 160);
}

TEST_F(Editing, DeleteLeavesASlotAndTheSaveWritesOneFewer)
{
    model.document.setElements({line(10, 10, 100, 10), line(10, 30, 100, 30), line(10, 50, 100, 50),
                                line(10, 70, 100, 70), line(10, 90, 100, 90)});
    form.SrcImageP(false);
    click(50, 50);
    ASSERT_EQ(form.Session.SelectData.No, 2);
    form.PanelLinePic->SpeedButtonSakujiLine->click();
    // The count stays at 5: the element becomes a Deleted slot, so the numbers of those behind it,
    // such as 3 for the line at y = 70, stay valid.
    ASSERT_EQ(model.document.elements().size(), 5u);
    EXPECT_TRUE(model.document.element(2).Syu == ElementKind::Deleted);
    EXPECT_EQ(form.Session.SelectData.No, -1);
    EXPECT_FALSE(form.Handles.PanelPS[0]->isVisibleTo(form.page()));
    click(50, 50);
    EXPECT_EQ(form.Session.SelectData.No, -1); // a deleted slot is never hit
    EXPECT_EQ(model.document.element(3).Y1, 70);

    ASSERT_TRUE(data.FileSaveAll(path("deleted.tvd")));
    ASSERT_TRUE(data.FileLoadAll(path("deleted.tvd")));
    // The slot is not written, so after loading there are four elements and the numbers behind the
    // gap have moved down by one. A number kept from before the save would no longer fit.
    EXPECT_EQ(model.document.elements().size(), 4u);
}

TEST_F(Editing, NothingOfADeletedTextStaysOnThePage)
{
    model.document.setElements({text(100, 100, QStringLiteral("文字"))});
    form.SrcImageP(false);
    click(110, 110);
    ASSERT_EQ(form.Session.MCXY.Syu, designer::CaretKind::Frame);
    // The blink is stepped by hand instead of waiting for real time; after two ticks the frame is
    // in its shown phase.
    form.Timer1Timer();
    form.Timer1Timer();
    ASSERT_TRUE(form.Caret.ShapeMoji->isVisibleTo(form.page()));
    form.PanelFont->SpeedButtonSakujoMoji->click();
    EXPECT_FALSE(form.Caret.ShapeMoji->isVisibleTo(form.page()));
    // The blink goes on for nothing: no tick brings the frame back.
    for (int tick = 0; tick < 3; ++tick) {
        // A tick is simulated only while the timer runs, as a stopped timer would not fire.
        // Whether it was stopped or keeps running, the frame has to stay hidden.
        if (form.Timer1.isActive())
            form.Timer1Timer();
        EXPECT_FALSE(form.Caret.ShapeMoji->isVisibleTo(form.page())) << "tick " << tick;
    }
}

TEST_F(Editing, LockClearsTheSelectionSoDeleteDeletesNothing)
{
    model.document.setElements({text(100, 100, QStringLiteral("文字"))});
    form.SrcImageP(false);
    click(110, 110);
    form.PanelFont->SpeedButtonLockMoji->click();
    EXPECT_EQ(model.document.element(0).Lock, 1);
    // Kind Deleted in SelectData stands for "nothing selected", and the delete button then finds
    // no target even though the text is still there.
    EXPECT_EQ(form.Session.SelectData.Syu, ElementKind::Deleted);
    form.PanelFont->SpeedButtonSakujoMoji->click();
    EXPECT_EQ(model.document.element(0).Syu, ElementKind::Text);
    // Picking it again loads the lock button.
    form.PanelFont->SpeedButtonLockMoji->setChecked(false);
    click(110, 110);
    EXPECT_TRUE(form.PanelFont->SpeedButtonLockMoji->isChecked());
}

TEST_F(Editing, ModifyAfterNudgeKeepsTheNudgedPosition)
{
    // The modification writes the text back at the caret's corner: the caret follows the keys,
    // or the text would jump back to where it was picked.
    model.document.setElements({text(100, 100, QStringLiteral("文字"))});
    form.SrcImageP(false);
    click(110, 110);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    key(Qt::Key_Right);
    EXPECT_EQ(model.document.element(0).X1, 103);
    // Picking and nudging have already marked the file changed. It is cleared so that the mark
    // found below comes from the modification.
    model.FileData.HensyuB = false;
    answerTextDialog(form.formMoji(), QStringLiteral("xy"), true);
    form.PanelFont->SpeedButton1->click();
    EXPECT_EQ(model.document.element(0).X1, 103);
    EXPECT_EQ(form.Session.MCXY.X1, 103);
    EXPECT_EQ(model.document.element(0).Text, "xy文字");
    EXPECT_TRUE(model.FileData.HensyuB);
    ASSERT_EQ(model.document.elements().size(), 1u);
    // The next press on the page is swallowed.
    click(400, 400);
    // ImagePDBL is the flag that makes the page ignore one press. The click uses it up, and
    // element 0 stays selected although (400, 400) is empty paper, where a press otherwise clears
    // the selection.
    EXPECT_FALSE(form.Session.ImagePDBL);
    EXPECT_EQ(form.Session.SelectData.No, 0);
}

TEST_F(Editing, ModifyDoesNothingForALine)
{
    model.document.setElements({line(10, 10, 100, 10)});
    form.SrcImageP(false);
    click(50, 10);
    // The font panel's button can be reached by code while a line is selected. It has to open no
    // dialog and also leave ImagePDBL alone, or the next press on the page would be lost.
    form.PanelFont->SpeedButton1->click();
    EXPECT_FALSE(form.formKomoku()->isVisible());
    EXPECT_FALSE(form.Session.ImagePDBL);
}

TEST_F(Editing, BoldWidensTheFrameItalicDoesNot)
{
    // A face with a real bold cut, so that bold is measurably wider.
    model.document.setElements({text(100, 100, QStringLiteral("Wide and bolder text"))});
    model.document.change(0, [&](RPaperData& e) { e.FontName = QStringLiteral("DejaVu Sans"); });
    form.SrcImageP(false);
    click(110, 110);
    // The frame is measured again as soon as a style changes, with no new pick. Italic leaves the
    // width as it was, so the same value serves as the base for the bold check.
    const int before = form.Session.MCXY.W;
    form.PanelFont->SpeedButtonFontItalic->click();
    EXPECT_EQ(model.document.element(0).FontItalic, 1);
    EXPECT_EQ(form.Session.MCXY.W, before);
    form.PanelFont->SpeedButtonFontBold->click();
    EXPECT_EQ(model.document.element(0).FontBold, 1);
    EXPECT_GT(form.Session.MCXY.W, before);
}

TEST_F(Editing, ColourCommandsUseOneDialogAndACancelChangesNothing)
{
    model.document.setElements({text(100, 100, QStringLiteral("文字"))});
    form.SrcImageP(false);
    click(110, 110);
    EXPECT_TRUE(form.PanelFont->ImageBCMo->touka());
    // Queues one answer for the next colour dialog; std::nullopt is a cancel. The answer must be
    // in place before the menu command runs.
    dialogs.expectColor(std::nullopt);
    form.Colours.MenuItemBCMo1Click();
    EXPECT_TRUE(form.PanelFont->ImageBCMo->touka());
    EXPECT_EQ(model.document.element(0).BackColorB, 0);

    dialogs.expectColor(QColor(0, 0, 255));
    form.Colours.MenuItemBCMo1Click();
    EXPECT_EQ(model.document.element(0).BackColor, Blue);
    EXPECT_EQ(model.document.element(0).BackColorB, 1);
    EXPECT_FALSE(form.PanelFont->ImageBCMo->touka());
    // Taking the background away clears BackColorB and keeps the colour in BackColor, so code must
    // look at the flag before using the colour.
    form.Colours.MenuItemBCMo2Click();
    EXPECT_EQ(model.document.element(0).BackColorB, 0);
    EXPECT_EQ(model.document.element(0).BackColor, Blue);
    EXPECT_TRUE(form.PanelFont->ImageBCMo->touka());

    dialogs.expectColor(QColor(255, 0, 0));
    form.Colours.MenuItemFCMo1Click();
    EXPECT_EQ(model.document.element(0).ForeColor, Red);
    form.Colours.MenuItemFCMo2Click();
    // Black is the value 0, and this command sets it without asking a dialog; none was queued for
    // it.
    EXPECT_EQ(model.document.element(0).ForeColor, 0);
    expectNoStrayDialogs();
}

TEST_F(Editing, FontSizeAndLineWidthStepWithinTheirRanges)
{
    model.document.setElements({line(10, 10, 100, 10)});
    form.SrcImageP(false);
    click(50, 10);
    form.PanelLinePic->MemoLineWidth->setText(QStringLiteral("100"));
    // 100 is the upper limit: the step leaves the number there and the element holds 100. One step
    // down then gives 99.
    form.PanelLinePic->UpDownLineWidth->up->click();
    EXPECT_EQ(form.PanelLinePic->MemoLineWidth->text(), "100");
    EXPECT_EQ(model.document.element(0).LineSize, 100);
    form.PanelLinePic->UpDownLineWidth->down->click();
    EXPECT_EQ(model.document.element(0).LineSize, 99);
    form.PanelFont->MemoFontHeight->setText(QStringLiteral("6"));
    form.PanelFont->UpDownFSMo->down->click();
    // 6 is the lower limit of the font size, so stepping down keeps it.
    EXPECT_EQ(form.PanelFont->MemoFontHeight->text(), "6");
    // No kind check: the line takes the font size too.
    EXPECT_EQ(model.document.element(0).FontHeight, 6);
}

TEST_F(Editing, UnreadablePictureFileIsReported)
{
    const QString bad = path("broken.png");
    {
        QFile f(bad);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The extension says PNG but the content is plain text, so the loader has to fail on what
        // it reads.
        f.write("not a picture at all");
    }
    form.ToolButtonPicture->click();
    // Both answers are queued in the order they are asked for: the file choice first, then the
    // message.
    dialogs.expectOpenFile(bad);
    // Why, under the first line: the designer reads by content, which is no picture here.
    dialogs.expectMessage(QStringLiteral("この画像ファイルをよみこむことができませんでした。\n"
                                         "対応していない形式のファイルです。読み込める画像は "
                                         "BMP, JPEG, PNG, GIF, WebP, TIFF, HEIC です。"),
                          platform::Answer::Ok);
    click(30, 30);
    EXPECT_TRUE(model.document.elements().empty());
    EXPECT_TRUE(model.document.pictures().empty());
    // A failed picture puts the tool back to Select, unlike a cancelled text, which leaves its
    // tool armed.
    EXPECT_EQ(form.Session.MenuNo, designer::Tool::Select);
    expectNoStrayDialogs();
}

TEST_F(Editing, PlacedPictureShowsFourHandlesAtItsCorners)
{
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // PNG stores pixels without loss, so the colour read back from the page further down can be
    // compared exactly.
    ASSERT_TRUE(picture.save(path("p.png")));
    form.ToolButtonPicture->click();
    dialogs.expectOpenFile(path("p.png"));
    click(30, 30);
    ASSERT_EQ(model.document.elements().size(), 1u);
    ASSERT_EQ(model.document.pictures().size(), 1u);
    const RPaperData& p = model.document.element(0);
    // The picture goes in at its natural size of 60 by 40 with its top-left corner at the click:
    // X2 = 30 + 60 and Y2 = 30 + 40. W0 and H0 keep the natural size, W and H the shown one, and
    // PicNo 0 is its place in the picture list.
    EXPECT_EQ(QList<int>({p.X1, p.Y1, p.X2, p.Y2, p.W0, p.H0, p.W, p.H, p.PicNo}),
              QList<int>({30, 30, 90, 70, 60, 40, 60, 40, 0}));
    click(50, 50);
    // Handle 2 belongs to the top-right corner (90, 30) and handle 4 to the bottom-left one (30,
    // 70); each starts 5 pixels up and to the left of its point.
    EXPECT_EQ(form.Handles.PanelPS[1]->geometry().topLeft(), QPoint(85, 25));
    EXPECT_EQ(form.Handles.PanelPS[3]->geometry().topLeft(), QPoint(25, 65));
    EXPECT_EQ(form.page()->Image->bitmap.pixelColor(40, 40), QColor(255, 0, 0));
    expectNoStrayDialogs();
}

TEST_F(Editing, ListFieldDialogSizesFromTheColumn)
{
    TFormKomoku* k = form.formKomoku();
    // Column 2 is emptied in row 0 and in the rows below, so the dialog finds no text to measure
    // and falls back to 10 by 10.
    model.roster.setText(0, 2, {});
    for (int r = 1; r < model.roster.rowCount(); ++r)
        model.roster.setText(r, 2, {});
    // The column chosen in the data display is the one the dialog offers for a new field.
    form.Browse->ComboBoxKensaku1->setCurrentIndex(2);
    k->StartForm(TFormKomoku::NewElement);
    EXPECT_EQ(k->ComboBoxKensaku->currentIndex(), 2);
    EXPECT_EQ(k->MemoListPicW->text(), "10");
    EXPECT_EQ(k->MemoListPicH->text(), "10");

    // One cell of kind 1 in the column is enough to raise the suggested size to 160 by 160.
    model.roster.setKind(3, 2, 1);
    k->ComboBoxKensakuChange();
    EXPECT_EQ(k->MemoListPicW->text(), "160");
    EXPECT_EQ(k->MemoListPicH->text(), "160");
    // With automatic sizing off, a change of column leaves the typed width alone.
    k->CheckBoxAutoWH->setChecked(false);
    k->MemoListPicW->setText(QStringLiteral("33"));
    k->ComboBoxKensakuChange();
    EXPECT_EQ(k->MemoListPicW->text(), "33");
}

TEST_F(Editing, ListFieldIsPlacedAndModifiedThroughItsDialog)
{
    form.ToolButtonList->click();
    click(40, 50);
    TFormKomoku* k = form.formKomoku();
    // Unlike the text dialog this one does not block: the click returns with the dialog open, and
    // the test fills it in directly.
    ASSERT_TRUE(k->isVisible());
    k->ComboBoxKensaku->setCurrentIndex(1);
    k->MemoListPicW->setText(QStringLiteral("120"));
    k->MemoListPicH->setText(QStringLiteral("30"));
    k->ComboBoxLCR->setCurrentIndex(1);
    k->ComboBoxTCB->setCurrentIndex(2);
    QTest::mouseClick(k->Button1, Qt::LeftButton);
    EXPECT_FALSE(k->isVisible());
    ASSERT_EQ(model.document.elements().size(), 1u);
    const RPaperData& f = model.document.element(0);
    EXPECT_EQ(QList<int>({f.X1, f.Y1, f.W, f.H, f.ListCol, f.ListLCR, f.ListTCB}),
              QList<int>({40, 50, 120, 30, 1, 1, 2}));
    EXPECT_EQ(form.Session.MenuNo, designer::Tool::Select);

    // Modifying the element with index 0 rewrites it; it does not append.
    click(60, 60);
    form.PanelFont->SpeedButton1->click();
    ASSERT_TRUE(k->isVisible());
    // The dialog was loaded from the element and not left with what a new field would get.
    EXPECT_EQ(k->MemoListPicW->text(), "120");
    EXPECT_EQ(k->ComboBoxTCB->currentIndex(), 2);
    k->MemoListPicW->setText(QStringLiteral("80"));
    k->Button1->click();
    ASSERT_EQ(model.document.elements().size(), 1u);
    EXPECT_EQ(model.document.element(0).W, 80);
}

TEST_F(Editing, ModifyingAListFieldKeepsItsPositionUnlessItWasMoved)
{
    struct Case
    {
        const char* what;
        // The steps run on the page while the dialog stays open, which is possible because it does
        // not block the form.
        std::function<void()> between; // done while the dialog is open
        QPoint expected;
    };
    const Case cases[] = {
        {"click on empty paper", [this] { click(500, 600); }, {100, 100}},
        {"field dragged",
         [this] {
             // The drag by (50, 30) takes the field from (100, 100) to (150, 130). This press is
             // not ignored, unlike the one that follows modifying a text, or the field would not
             // have moved.
             press(110, 110);
             moveTo(160, 140);
             release(160, 140);
         },
         {150, 130}},
        {"field nudged", [this] { key(Qt::Key_Down); }, {100, 101}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.document.setElements({listField(100, 100, 80, 30, 1)});
        form.SrcImageP(false);
        click(110, 110);
        form.PanelFont->SpeedButton1->click();
        TFormKomoku* k = form.formKomoku();
        ASSERT_TRUE(k->isVisible());
        c.between();
        k->MemoListPicW->setText(QStringLiteral("90"));
        k->Button1->click();
        ASSERT_EQ(model.document.elements().size(), 1u);
        const RPaperData& f = model.document.element(0);
        // The commit takes the position from the element as it stands now. It uses neither the
        // position from when the dialog opened nor the last point pressed, such as (500, 600).
        EXPECT_EQ(QPoint(f.X1, f.Y1), c.expected);
        EXPECT_EQ(f.W, 90);
    }
}

TEST_F(Editing, DeletingOrReplacingTheListFieldClosesItsDialog)
{
    model.document.setElements({listField(100, 100, 80, 30, 1), line(10, 10, 100, 10)});
    form.SrcImageP(false);
    click(110, 110);
    form.PanelFont->SpeedButton1->click();
    TFormKomoku* k = form.formKomoku();
    ASSERT_TRUE(k->isVisible());
    form.PanelFont->SpeedButtonSakujoMoji->click();
    EXPECT_FALSE(k->isVisible());
    // Even when forced, the commit never writes into the deleted slot.
    k->HensyuKomoku();
    EXPECT_TRUE(model.document.element(0).Syu == ElementKind::Deleted);
    EXPECT_EQ(model.document.elements().size(), 2u);

    // Selection and dialog do not outlive the document they point into.
    model.document.setElements({listField(100, 100, 80, 30, 1), line(10, 10, 100, 10)});
    click(110, 110);
    form.PanelFont->SpeedButton1->click();
    ASSERT_TRUE(data.FileSaveAll(path("replace.tvd")));
    // The document in memory now differs from the saved one, so the load really replaces it.
    model.document.addElement(line(0, 0, 5, 5));
    click(50, 10);
    ASSERT_EQ(form.Session.SelectData.No, 1);
    form.PanelFont->SpeedButton1->click();
    ASSERT_TRUE(data.FileLoadAll(path("replace.tvd")));
    EXPECT_EQ(form.Session.SelectData.No, -1);
    EXPECT_EQ(form.Session.SelectData.Syu, ElementKind::Deleted);
    EXPECT_FALSE(form.Handles.PanelPS[0]->isVisibleTo(form.page()));
    // The selection before the load was number 1, and the loaded document has a line at that
    // number too. A selection left over would delete it here.
    form.PanelLinePic->SpeedButtonSakujiLine->click();
    EXPECT_EQ(model.document.element(1).Syu, ElementKind::Line);
}

// A whole document made with the pointer and the keyboard only, saved and opened again.
TEST_F(Editing, DocumentMadeByHandSurvivesSaveAndOpen)
{
    QImage photo(80, 60, QImage::Format_RGB32);
    photo.fill(QColor(0, 128, 0));
    ASSERT_TRUE(photo.save(path("photo.png")));
    auto clickButton = [](QWidget* b) { QTest::mouseClick(b, Qt::LeftButton); };

    // A text.
    clickButton(form.ToolButtonMoji);
    answerTextDialog(form.formMoji(), QStringLiteral("Hello"), true);
    click(100, 100);
    // A list field on the second column.
    clickButton(form.ToolButtonList);
    click(100, 200);
    TFormKomoku* k = form.formKomoku();
    ASSERT_TRUE(k->isVisible());
    // One step down in a combo box goes from index 0 to 1, giving ListCol 1 and, below, ListLCR 1.
    QTest::keyClick(k->ComboBoxKensaku, Qt::Key_Down);
    QTest::keyClick(k->ComboBoxLCR, Qt::Key_Down);
    clickButton(k->Button1);
    // A box, a line and a picture.
    clickButton(form.ToolButton3);
    click(300, 300);
    click(400, 380);
    clickButton(form.ToolButtonLine);
    click(50, 500);
    click(250, 520);
    clickButton(form.ToolButtonPicture);
    dialogs.expectOpenFile(path("photo.png"));
    click(400, 100);
    // One more line, to be deleted.
    clickButton(form.ToolButtonLine);
    click(50, 600);
    click(250, 600);
    // The numbers follow the order of placing: 0 text, 1 list field, 2 box, 3 line, 4 picture, 5
    // the line to be deleted. The picks below check them.
    ASSERT_EQ(model.document.elements().size(), 6u);

    // Move the text by dragging and nudge it with the arrow keys.
    press(105, 105);
    // A move by (20, 10) gives (120, 110), and the left arrow then takes X1 to 119.
    moveTo(125, 115);
    release(125, 115);
    key(Qt::Key_Left);
    // Resize the picture by its bottom-right handle.
    click(420, 120);
    ASSERT_EQ(form.Session.SelectData.No, 4);
    // Handle 3 grows the picture from 80 by 60 to 120 by 80.
    dragHandle(3, QPoint(40, 20));
    // Recolour and widen the line.
    click(150, 510);
    ASSERT_EQ(form.Session.SelectData.No, 3);
    // Queued before the menu is used; the first entry, reached with one key down and Return, is
    // the one that asks for a colour.
    dialogs.expectColor(QColor(255, 0, 0));
    QTest::mouseClick(form.PanelLinePic->ImageColorLine, Qt::LeftButton);
    ASSERT_TRUE(form.Colours.PopupMenuLineColor->isVisible());
    QTest::keyClick(form.Colours.PopupMenuLineColor, Qt::Key_Down);
    QTest::keyClick(form.Colours.PopupMenuLineColor, Qt::Key_Return);
    // The line was placed with width 1, so one step up gives 2.
    clickButton(form.PanelLinePic->UpDownLineWidth->up);
    // Lock the box.
    click(300, 340);
    ASSERT_EQ(form.Session.SelectData.No, 2);
    clickButton(form.PanelLinePic->SpeedButtonLockLine);
    // Delete the last line.
    click(150, 600);
    ASSERT_EQ(form.Session.SelectData.No, 5);
    clickButton(form.PanelLinePic->SpeedButtonSakujiLine);
    expectNoStrayDialogs();

    // A copy, because the document is emptied below before the file is read back.
    const std::vector<RPaperData> made = model.document.elements();
    ASSERT_EQ(made[0].Text, "Hello");
    EXPECT_EQ(QPoint(made[0].X1, made[0].Y1), QPoint(119, 110));
    EXPECT_EQ(made[1].Syu, ElementKind::List);
    EXPECT_EQ(made[1].ListCol, 1);
    EXPECT_EQ(made[1].ListLCR, 1);
    EXPECT_EQ(made[2].Lock, 1);
    EXPECT_EQ(made[3].ForeColor, Red);
    EXPECT_EQ(made[3].LineSize, 2);
    EXPECT_EQ(QSize(made[4].W, made[4].H), QSize(120, 80));
    EXPECT_TRUE(made[5].Syu == ElementKind::Deleted);

    ASSERT_TRUE(data.FileSaveAll(path("byhand.tvd")));
    model.document.setElements({});
    model.document.setPictures({});
    ASSERT_TRUE(data.FileLoadAll(path("byhand.tvd")));
    // The deleted slot is last and is not written. Leaving it out gives exactly the elements the
    // file holds, with the same numbers.
    const std::vector<RPaperData> expected(made.begin(), made.begin() + 5);
    EXPECT_EQ(model.document.elements(), expected);
    ASSERT_EQ(model.document.pictures().size(), 1u);
    EXPECT_EQ(model.document.pictures()[0]->image().size(), QSize(80, 60));
    expectNoStrayDialogs();
}

TEST_F(Editing, FontPickerChoiceGoesToTheSelectedText)
{
    TFormFontName picker;
    picker.SyokiForm();
    // The hook hands out a pointer to the local picker, which lives to the end of the test and so
    // outlasts the uses below.
    form.hooks.fontPicker = [&picker] { return &picker; };
    model.document.setElements({text(100, 100, QStringLiteral("文字"))});
    form.SrcImageP(false);
    click(110, 110);
    QTest::mouseClick(form.PanelFont->SpeedButtonFontName, Qt::LeftButton);
    ASSERT_TRUE(picker.isVisible());
    EXPECT_EQ(picker.Ret, 2);
    // Under the font-name field's left edge, just below the button.
    const QPoint button = form.PanelFont->SpeedButtonFontName->mapToGlobal(QPoint(0, 0));
    // The button starts at the field's last pixel column, so subtracting the field's width lands
    // one pixel to the left of the field.
    EXPECT_EQ(picker.pos(), QPoint(button.x() - form.PanelFont->MemoFontName->width(),
                                   button.y() + form.PanelFont->SpeedButtonFontName->height()));
    ASSERT_GT(picker.FontNameList.size(), 1);
    // Rows are found by height alone: 5 pixels into the second row gives index 1.
    picker.Image1MouseUp(TFormFontName::RowHeight + 5);
    EXPECT_FALSE(picker.isVisible());
    EXPECT_EQ(model.document.element(0).FontName, picker.FontNameList[1]);
    EXPECT_EQ(form.PanelFont->MemoFontName->text(), picker.FontNameList[1]);
}

TEST_F(Editing, EveryCommandThatChangesTheDocumentMarksTheFileChanged)
{
    QImage photo(60, 40, QImage::Format_RGB32);
    photo.fill(Qt::blue);
    ASSERT_TRUE(photo.save(path("photo.png")));
    std::vector<TFormData::Change> reported;
    const auto following =
        data.follow([&reported](TFormData::Change what) { reported.push_back(what); });
    // Answers the paper setup case at the end of the table: it sets the printer's paper and
    // returns true for an accepted dialog.
    printer.onPageSetup = [](platform::FakePrinter& p) {
        p.setPaper(9, 2);
        return true;
    };
    TFormKomoku* k = form.formKomoku();

    // Each case picks what it works on (a press marks the file by itself, so the picking
    // comes first), then runs the one command under test.
    const auto picks = [this](QPoint at, int element) {
        return [this, at, element] {
            click(at.x(), at.y());
            // A failed ASSERT inside a lambda leaves just the lambda. The case then goes on with
            // the failure recorded.
            ASSERT_EQ(form.Session.SelectData.No, element);
        };
    };
    const auto pickText = picks({110, 110}, 0);
    // At x = 100 the slanting line runs at about y = 324 (300 + 50 * 90 / 190), close enough for a
    // click at 325.
    const auto pickLine = picks({100, 325}, 1);
    const auto pickPicture = picks({330, 120}, 2);
    const auto pickList = picks({110, 510}, 3);
    const auto nothing = [] {};
    struct Case
    {
        const char* what;
        std::function<void()> pick;
        std::function<void()> command;
    };
    const Case cases[] = {
        {"place a text", nothing,
         [&] {
             form.ToolButtonMoji->click();
             answerTextDialog(form.formMoji(), QStringLiteral("new"), true);
             click(600, 600);
         }},
        {"place a list field", nothing,
         [&] {
             form.ToolButtonList->click();
             click(600, 650);
             k->Button1->click();
         }},
        {"place a box", nothing,
         [&] {
             form.ToolButton3->click();
             click(600, 600);
             click(650, 650);
         }},
        {"place a line", nothing,
         [&] {
             form.ToolButtonLine->click();
             click(600, 600);
             click(650, 650);
         }},
        {"place a picture", nothing,
         [&] {
             form.ToolButtonPicture->click();
             dialogs.expectOpenFile(path("photo.png"));
             click(600, 600);
         }},
        {"drag",
         [this] {
             // The press belongs to the picking, as it marks the file by itself; the command under
             // test is the move and the release.
             press(110, 110);
             ASSERT_EQ(form.Session.SelectData.No, 0);
         },
         [this] {
             moveTo(130, 120);
             release(130, 120);
         }},
        {"arrow key", pickText, [this] { key(Qt::Key_Right); }},
        {"resize by a handle", pickPicture, [this] { dragHandle(3, QPoint(10, 10)); }},
        {"font size step", pickText, [this] { form.PanelFont->UpDownFSMo->up->click(); }},
        {"font size typed", pickText,
         [this] {
             form.PanelFont->MemoFontHeight->setText(QStringLiteral("30"));
             QTest::keyClick(form.PanelFont->MemoFontHeight, Qt::Key_Return);
         }},
        {"font name", pickText, [this] { form.SetFontName(QStringLiteral("DejaVu Sans")); }},
        {"bold", pickText, [this] { form.PanelFont->SpeedButtonFontBold->click(); }},
        {"italic", pickText, [this] { form.PanelFont->SpeedButtonFontItalic->click(); }},
        {"underline", pickText, [this] { form.PanelFont->SpeedButtonFontUnderLine->click(); }},
        {"strike-out", pickText, [this] { form.PanelFont->SpeedButtonFontStrike->click(); }},
        {"text colour", pickText,
         [this] {
             dialogs.expectColor(QColor(255, 0, 0));
             form.Colours.MenuItemFCMo1Click();
         }},
        {"text colour black", pickText, [this] { form.Colours.MenuItemFCMo2Click(); }},
        {"background colour", pickText,
         [this] {
             dialogs.expectColor(QColor(0, 255, 0));
             form.Colours.MenuItemBCMo1Click();
         }},
        {"no background", pickText, [this] { form.Colours.MenuItemBCMo2Click(); }},
        {"centred", pickText, [this] { form.PanelFont->SpeedButtonLCR1->click(); }},
        {"line colour", pickLine,
         [this] {
             dialogs.expectColor(QColor(0, 0, 255));
             form.Colours.MenuItemLineColor1Click();
         }},
        {"line colour black", pickLine, [this] { form.Colours.MenuItemLineColor2Click(); }},
        {"line width step", pickLine, [this] { form.PanelLinePic->UpDownLineWidth->up->click(); }},
        {"line width typed", pickLine,
         [this] {
             form.PanelLinePic->MemoLineWidth->setText(QStringLiteral("4"));
             QTest::keyClick(form.PanelLinePic->MemoLineWidth, Qt::Key_Return);
         }},
        {"line horizontal", pickLine, [this] { form.PanelLinePic->SpeedButtonLineYoko->click(); }},
        {"line vertical", pickLine, [this] { form.PanelLinePic->SpeedButtonLineTate->click(); }},
        {"picture proportions", pickPicture,
         [this] { form.PanelLinePic->SpeedButtonPicTateYoko->click(); }},
        {"lock a text", pickText, [this] { form.PanelFont->SpeedButtonLockMoji->click(); }},
        {"lock a line", pickLine, [this] { form.PanelLinePic->SpeedButtonLockLine->click(); }},
        {"delete a text", pickText, [this] { form.PanelFont->SpeedButtonSakujoMoji->click(); }},
        {"delete a line", pickLine, [this] { form.PanelLinePic->SpeedButtonSakujiLine->click(); }},
        {"modify a text", pickText,
         [this] {
             answerTextDialog(form.formMoji(), QStringLiteral("more"), true);
             form.PanelFont->SpeedButton1->click();
         }},
        {"modify a list field", pickList,
         [&] {
             form.PanelFont->SpeedButton1->click();
             k->MemoListPicW->setText(QStringLiteral("90"));
             k->Button1->click();
         }},
        {"paper setup", nothing, [this] { form.Menus.N12->trigger(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The picture goes in first, because the third element below refers to it by number 0.
        model.document.setPictures({Picture::fromImage(QImage(60, 40, QImage::Format_RGB32))});
        // The picture is shown at 60 by 60 while its natural size is 60 by 40, so that restoring
        // the proportions has something to change.
        model.document.setElements({text(100, 100, QStringLiteral("文字")), line(10, 300, 200, 350),
                                    pictureElement(300, 100, 60, 60, 60, 40, 0),
                                    listField(100, 500, 80, 30, 1)});
        form.HensyuSentaku();
        form.Session.ImagePDBL = false; // a modify swallows the next press; this one must pick
        click(700, 700);                // nothing selected
        // The history starts after the setup, so the step counted later is the command's own.
        data.startHistory();
        c.pick();
        // The order matters: pick, then clear the mark and the reports, then take the snapshot.
        // Clearing any earlier would let the pick count as the command's work.
        model.FileData.HensyuB = false;
        reported.clear();
        const QByteArray before = fileState(model);
        c.command();
        // One step, which undo and redo take back and give again exactly. A colour set to the
        // one the element has changes nothing, leaves no step and leaves the file unmarked.
        const QByteArray after = fileState(model);
        // Checked in both directions: a change without the mark fails, and so does a mark without
        // a change.
        EXPECT_EQ(model.FileData.HensyuB, after != before);
        EXPECT_EQ(std::find(reported.begin(), reported.end(), TFormData::Change::Document) !=
                      reported.end(),
                  after != before);
        if (after != before) {
            EXPECT_EQ(data.history().count(), 1);
            data.history().undo();
            EXPECT_EQ(fileState(model), before);
            // The undo returns to the point where the history started, so the mark goes off again
            // along with the content.
            EXPECT_FALSE(model.FileData.HensyuB);
            data.history().redo();
            EXPECT_EQ(fileState(model), after);
        }
        release(700, 700); // a press that opened a dialog may have lost its release
    }
    expectNoStrayDialogs();
}

TEST_F(Editing, LockDeleteAndDragsRedrawThePageOnlyThroughTheirReport)
{
    // Every redraw repaints the page image, which gives it a new cache key each time; a bare
    // redraw tells how far one moves the key.
    const auto key = [this] { return form.page()->Image->bitmap.cacheKey(); };
    model.document.setElements({text(100, 100, QStringLiteral("文字")), line(10, 300, 200, 350)});
    qint64 before = key();
    form.SrcImageP(false);
    const qint64 oneRedraw = key() - before;
    ASSERT_GT(oneRedraw, 0);

    const auto pick = [this](int x, int y) {
        return [this, x, y] {
            click(x, y);
            ASSERT_GE(form.Session.SelectData.No, 0);
        };
    };
    // Set by the last case's picking and read by its command, hence outside both and captured by
    // reference.
    QPoint heldAt;
    struct Case
    {
        const char* what;
        std::function<void()> pick;
        std::function<void()> command;
        int redraws;
    } cases[] = {
        {"lock a text", pick(110, 110), [this] { form.PanelFont->SpeedButtonLockMoji->click(); },
         1},
        {"lock a line", pick(100, 325), [this] { form.PanelLinePic->SpeedButtonLockLine->click(); },
         1},
        {"delete a text", pick(110, 110),
         [this] { form.PanelFont->SpeedButtonSakujoMoji->click(); }, 1},
        {"drag one step", [this] { press(110, 110); }, [this] { moveTo(130, 120); }, 1},
        // Each step of a handle drag was reported; the release changes nothing more.
        {"release a handle",
         [&, this] {
             pick(100, 325)();
             // Read after the pick, when the handle stands at the line's start.
             heldAt = onHandle(1);
             windowPress(heldAt);
             heldAt += QPoint(10, 10);
             windowMove(heldAt);
         },
         [&, this] { windowRelease(heldAt); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        model.document.setElements(
            {text(100, 100, QStringLiteral("文字")), line(10, 300, 200, 350)});
        form.HensyuSentaku();
        c.pick();
        // Read after the pick, so redraws caused by selecting are not counted.
        before = key();
        c.command();
        // An exact match is wanted: 2 where 1 is expected would mean that the command redraws the
        // page itself and its report does so again.
        EXPECT_EQ(key() - before, c.redraws * oneRedraw);
        // Ends the drag case, whose command stops after the move with the button still down.
        release(130, 120);
    }
}

TEST_F(Editing, PlacedAndDraggedBoxIsGoneAfterCtrlZTwice)
{
    data.startHistory();
    const QByteArray start = fileState(model);
    form.ToolButton3->click();
    windowClick(onPage({100, 100}));
    windowClick(onPage({200, 180}));
    ASSERT_EQ(model.document.elements().size(), 1u);
    // Many moves, one step.
    windowPress(onPage({100, 140}));
    for (int i = 1; i <= 10; ++i)
        windowMove(onPage({100 + 3 * i, 140 + 2 * i}));
    windowRelease(onPage({130, 160}));
    ASSERT_EQ(model.document.element(0).X1, 130);
    // One step for placing the box and one for the whole drag. The menu entry names the latter,
    // which is the next to be undone.
    EXPECT_EQ(data.history().count(), 2);
    EXPECT_EQ(form.Menus.UndoItem->text(), "元に戻す 移動");

    QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(model.document.element(0).X1, 100);
    // The element the undo changed is the one selected.
    EXPECT_EQ(form.Session.SelectData.No, 0);
    QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(fileState(model), start);
    EXPECT_EQ(form.Session.SelectData.No, -1);
    EXPECT_FALSE(model.FileData.HensyuB);
    EXPECT_FALSE(form.Menus.UndoItem->isEnabled());
    // One redo brings back the placing but not the drag, so the box stands at X1 = 100 again.
    QTest::keyClick(window(), Qt::Key_Y, Qt::ControlModifier);
    ASSERT_EQ(model.document.elements().size(), 1u);
    EXPECT_EQ(model.document.element(0).X1, 100);
}

TEST_F(Editing, CtrlZAndCtrlYReachTheHistoryFromTheSizeAndValueFields)
{
    fillRoster(model, 3, 5);
    RPaperData big = text(100, 100, QStringLiteral("文字"));
    // 44 differs from the panel's starting value of 20, so the field shows 44 only if the pick has
    // loaded it.
    big.FontHeight = 44;
    model.document.setElements({big});
    form.SrcImageP(false);
    data.startHistory();
    const QByteArray start = fileState(model);
    QLineEdit* size = form.PanelFont->MemoFontHeight;
    auto clickOn = [&](QWidget* w) {
        QTest::mouseClick(window(), Qt::LeftButton, {}, w->mapTo(&form, QPoint(5, 5)));
    };

    // Two edits: a move on the page, then a size typed and entered.
    windowPress(onPage({110, 110}));
    windowMove(onPage({120, 115}));
    windowMove(onPage({130, 120}));
    windowRelease(onPage({130, 120}));
    ASSERT_EQ(model.document.element(0).X1, 120);
    ASSERT_EQ(size->text(), "44");
    clickOn(size);
    ASSERT_TRUE(size->hasFocus());
    // Selects the old number, so that the digits typed next replace it instead of being added to
    // it.
    QTest::keyClick(window(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(window(), '3');
    QTest::keyClick(window(), '0');
    QTest::keyClick(window(), Qt::Key_Return);
    ASSERT_EQ(model.document.element(0).FontHeight, 30);
    EXPECT_EQ(data.history().count(), 2);

    // The field has nothing of its own left: each Ctrl+Z takes back one of the file's steps,
    // and the field shows what the element holds.
    size->setFocus();
    QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(model.document.element(0).FontHeight, 44);
    EXPECT_EQ(size->text(), "44");
    size->setFocus();
    QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(fileState(model), start);
    EXPECT_FALSE(model.FileData.HensyuB);
    size->setFocus();
    QTest::keyClick(window(), Qt::Key_Y, Qt::ControlModifier);
    QTest::keyClick(window(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(model.document.element(0).X1, 120);
    EXPECT_EQ(model.document.element(0).FontHeight, 30);
    EXPECT_EQ(size->text(), "30");

    // Typing not yet entered is the field's own to take back first.
    clickOn(size);
    // The caret goes to the end, so the digit makes 305 and not some other number.
    QTest::keyClick(window(), Qt::Key_End);
    QTest::keyClick(window(), '5');
    ASSERT_EQ(size->text(), "305");
    QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(size->text(), "30");
    EXPECT_EQ(model.document.element(0).FontHeight, 30);
    // The index is still 2: the field took back its own typing and the file's history was not
    // touched. The next Ctrl+Z is the one that reaches it.
    EXPECT_EQ(data.history().index(), 2);

    // The row box "値" of the data display passes the keys on too.
    clickOn(form.SpeedButtonKirikae);
    QComboBox* values = form.Browse->ComboBoxKensaku2;
    ASSERT_TRUE(values->isVisible());
    clickOn(values);
    // The box is editable, so the focus may sit on the combo box or on the line edit inside it.
    ASSERT_TRUE(values->hasFocus() || values->lineEdit()->hasFocus());
    QTest::keyClick(window(), Qt::Key_Z, Qt::ControlModifier);
    // The history works in display mode as well: the size step is undone while the page shows
    // data.
    EXPECT_EQ(model.document.element(0).FontHeight, 44);
    expectNoStrayDialogs();
}

TEST_F(Editing, ARunOfArrowKeysIsOneStep)
{
    model.document.setElements({text(100, 100, QStringLiteral("文字"))});
    form.SrcImageP(false);
    click(110, 110);
    data.startHistory();
    for (int i = 0; i < 5; ++i)
        key(Qt::Key_Right);
    ASSERT_EQ(model.document.element(0).X1, 105);
    // Five key presses are merged into one step, so a single undo goes back the full 5 pixels.
    EXPECT_EQ(data.history().count(), 1);
    data.history().undo();
    EXPECT_EQ(model.document.element(0).X1, 100);
}

TEST_F(Editing, ThePrintButtonGivesWayToTheEditToolbar)
{
    // Both bars stand at one place; in edit mode only the edit tools may show there.
    EXPECT_FALSE(form.ToolButtonPrint->isVisibleTo(&form));
    EXPECT_TRUE(form.ToolButtonMoji->isVisibleTo(&form));
    windowClick(form.SpeedButtonKirikae->mapTo(&form, QPoint(5, 5))); // display mode
    EXPECT_TRUE(form.ToolButtonPrint->isVisibleTo(&form));
    EXPECT_FALSE(form.ToolButtonMoji->isVisibleTo(&form));
    windowClick(form.SpeedButtonKirikae->mapTo(&form, QPoint(5, 5))); // edit mode again
    EXPECT_FALSE(form.ToolButtonPrint->isVisibleTo(&form));
}

TEST_F(Editing, DeletingATextOrListFieldGivesTheFontPanelBackWhatItShowedBefore)
{
    RPaperData styledText = text(100, 100, QStringLiteral("消す"));
    RPaperData styledField = listField(100, 100, 120, 40, 1);
    // Goes through pointers so that the two elements themselves are styled, not copies. Each value
    // differs from what the panel shows at the start, so a value left behind would be noticed.
    for (RPaperData* e : {&styledText, &styledField}) {
        e->FontHeight = 36;
        e->FontName = QStringLiteral("IPAMincho");
        e->FontBold = 1;
        e->ForeColor = Red;
        e->BackColor = Blue;
        e->BackColorB = 1;
    }
    FontPanel* panel = form.PanelFont;
    for (const RPaperData& styled : {styledText, styledField}) {
        SCOPED_TRACE(styled.Syu == ElementKind::Text ? "text" : "list field");
        // The styled element is the only one and both kinds stand at (100, 100), so the same click
        // picks either.
        model.document.setElements({styled});
        form.SrcImageP(false);
        windowClick(onPage(QPoint(105, 110)));
        ASSERT_EQ(panel->MemoFontHeight->text(), "36"); // the panel shows the picked element

        windowClick(panel->SpeedButtonSakujoMoji->mapTo(&form, QPoint(5, 5)));
        ASSERT_TRUE(model.document.element(0).Syu == ElementKind::Deleted);
        // The panel returns to its values from before the pick, here those it started with. The
        // second round begins from them too, so it also depends on the first having put them back.
        EXPECT_EQ(panel->MemoFontHeight->text(), "20");
        EXPECT_EQ(panel->MemoFontName->text(), "ＭＳ Ｐゴシック");
        EXPECT_FALSE(panel->SpeedButtonFontBold->isChecked());
        EXPECT_EQ(panel->ImageFCMo->color(), 0);
        EXPECT_TRUE(panel->ImageBCMo->touka());
    }
    expectNoStrayDialogs();
}
