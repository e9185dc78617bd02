/*
 * Checks the editor for a user's own sheet layouts: first the rule that finds the first unusable
 * layout in a list, then the dialog itself. The dialog tests hand runEditor a function with their
 * steps; it queues them for the moment the modal editor is up, and Run returns once the editor is
 * closed. Clicks and keys go through the window, so focus and popup lists take part as they do for
 * a user. Sizes are typed in millimetres and kept as whole tenths, 91.5 becoming 915.
 */
#include "designer/layouteditor.h"
#include "modalwaits.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>

// A failed comparison shows layouts and problems as words.
namespace sheet {
// Has to sit in the namespace of the printed type, since the test library finds it by
// argument-dependent lookup.
void PrintTo(const Layout& l, std::ostream* os)
{
    *os << toText(l).toStdString();
}
} // namespace sheet

namespace designer {
void PrintTo(const LayoutListProblem& p, std::ostream* os)
{
    *os << p.index << ": " << p.reason.toStdString();
}
} // namespace designer

namespace {

using designer::LayoutEditor;
using designer::LayoutListProblem;

sheet::Layout named(sheet::Layout l, const QString& name)
{
    l.name = name;
    return l;
}

// Two columns of 91×55mm cards on A4 with no gaps, 14mm in from the left.
sheet::Layout cards(const QString& name)
{
    // The cases below count on this first built-in having two cells of 910 across a paper of 2100,
    // which makes 280 the largest left margin that fits.
    return named(sheet::builtInLayouts().front(), name);
}

// Replaces a field's text as the user does: a click into it, select all, the keys.
void typeInto(QWidget* field, const QString& text)
{
    clickThroughWindow(field);
    // Keys sent to the window reach the widget that has the focus, so the click has to come first.
    // Selecting all makes the new text replace the old.
    QWindow* window = field->window()->windowHandle();
    QTest::keyClick(window, Qt::Key_A, Qt::ControlModifier);
    // toLatin1 gives 0 for a character outside Latin-1, so the text has to stay within it.
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

// Opens the combo's list with a click and clicks the entry in the list's own window.
void chooseThroughWindow(QComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    clickThroughWindow(box);
    // The list opens in a window of its own. The click goes to that window, with the entry's
    // centre mapped out of the viewport, and has to wait until the window is exposed.
    QAbstractItemView* view = box->view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()->windowHandle()));
    const QRect item = view->visualRect(box->model()->index(index, 0));
    QTest::mouseClick(view->window()->windowHandle(), Qt::LeftButton, {},
                      view->viewport()->mapTo(view->window(), item.center()));
    EXPECT_EQ(box->currentIndex(), index);
}

void clickListRow(QListWidget* list, int row)
{
    // Item rectangles are in viewport coordinates, so the click is aimed at the viewport and not
    // at the list.
    clickAt(list->viewport(), list->visualItemRect(list->item(row)).center());
}

void press(LayoutEditor& editor, const QString& text)
{
    for (QPushButton* b : editor.findChildren<QPushButton*>())
        if (b->text() == text) {
            clickThroughWindow(b);
            return;
        }
    ADD_FAILURE() << "no button " << text.toStdString();
}

// Shows the editor modally and takes the steps in it; an editor the steps leave open fails the
// test and is closed, so that the run never waits for ever.
bool runEditor(LayoutEditor& editor, std::function<void(LayoutEditor&)> steps)
{
    // Queued before Run, which does not return until the editor is closed.
    onNextModal([&editor, steps](QWidget* modal) {
        EXPECT_EQ(modal, &editor);
        steps(editor);
        // An ASSERT that fails inside steps returns from steps alone, so control still gets here
        // with the editor open.
        if (editor.isVisible()) {
            ADD_FAILURE() << "the editor stayed open";
            editor.reject();
        }
    });
    return editor.Run();
}

} // namespace

TEST(LayoutList, TheFirstLayoutThatCannotBeKeptIsNamedWithItsReason)
{
    sheet::Layout overlapping = cards(QStringLiteral("重なり"));
    // One tenth less than the cell is enough to overlap; a pitch equal to the width, as in the
    // built-in, is allowed.
    overlapping.pitchX = overlapping.cellWidth - 1;
    sheet::Layout wide = cards(QStringLiteral("はみ出し"));
    wide.left = 2100 - 2 * 910 + 1; // a tenth of a millimetre past the paper's right edge
    sheet::Layout fits = cards(QStringLiteral("ぴったり"));
    fits.left = 2100 - 2 * 910;

    // The index counts from 0 and points at the later of two equal names. Blanks around a name do
    // not count, so a tab after 名刺 still makes it a duplicate.
    const struct
    {
        const char* what;
        std::vector<sheet::Layout> own;
        std::optional<LayoutListProblem> expected;
    } cases[] = {
        {"no name",
         {cards(QStringLiteral("名刺")), cards(QStringLiteral(" \t "))},
         LayoutListProblem{1, QStringLiteral("名前を入力してください。")}},
        {"a built-in's name, as it is kept",
         {cards(QStringLiteral(" A4 10面 91×55mm "))},
         LayoutListProblem{0, QStringLiteral("「A4 10面 91×55mm」は用意されている面付けの名前です。"
                                             "別の名前にしてください。")}},
        {"two of the own alike",
         {cards(QStringLiteral("名刺")), cards(QStringLiteral("会員証")),
          cards(QStringLiteral("名刺\t"))},
         LayoutListProblem{2, QStringLiteral("「名刺」という名前の面付けがほかにもあります。")}},
        {"overlapping cells",
         {cards(QStringLiteral("名刺")), overlapping},
         LayoutListProblem{
             1, QStringLiteral("面が重なっています。間隔を 1 面の大きさ以上にしてください。")}},
        {"past the paper",
         {wide},
         LayoutListProblem{0, QStringLiteral("面が用紙からはみ出しています。")}},
        {"good ones", {cards(QStringLiteral("名刺")), fits}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(designer::problemOfList(c.own), c.expected) << c.what;
}

TEST(LayoutEditorDialog, AddsACopyOfABuiltInAndKeepsTheTenthsTyped)
{
    LayoutEditor editor({});
    const bool ok = runEditor(editor, [](LayoutEditor& e) {
        EXPECT_FALSE(e.MemoName->isEnabled());
        chooseThroughWindow(e.ComboBase, QStringLiteral("A4 12面 86.4×42.3mm"));
        clickThroughWindow(e.ButtonAdd);
        ASSERT_EQ(e.ListLayouts->count(), 1);
        EXPECT_EQ(e.MemoName->text(), "A4 12面 86.4×42.3mm のコピー");
        EXPECT_EQ(e.SpinCellWidth->value(), 86.4);
        // The copy's name is ready to be typed over.
        for (const char c : {'B', 'a', 'd', 'g', 'e'})
            QTest::keyClick(e.windowHandle(), c);
        typeInto(e.SpinLeft, QStringLiteral("20.3"));
        typeInto(e.SpinCellHeight, QStringLiteral("40.7"));
        chooseThroughWindow(e.ComboPaper, QStringLiteral("A3 297×420mm"));
        EXPECT_EQ(e.ListLayouts->item(0)->text(), "Badge");
        press(e, QStringLiteral("OK"));
    });
    ASSERT_TRUE(ok);
    // The cell height alone follows the typing to 407; the vertical pitch keeps the 423 copied
    // from the built-in.
    const std::vector<sheet::Layout> expected = {
        {QStringLiteral("Badge"), 2970, 4200, 2, 6, 203, 212, 864, 423, 864, 407, 0}};
    EXPECT_EQ(editor.layouts(), expected);
}

TEST(LayoutEditorDialog, ABadValueKeepsTheEditorOpenAndSaysWhy)
{
    LayoutEditor editor({cards(QStringLiteral("名刺"))});
    const bool ok = runEditor(editor, [](LayoutEditor& e) {
        // 90 is less than the cell width of 91, so the cells overlap.
        typeInto(e.SpinPitchX, QStringLiteral("90"));
        press(e, QStringLiteral("OK"));
        ASSERT_TRUE(e.isVisible());
        EXPECT_TRUE(e.LabelProblem->isVisible());
        EXPECT_EQ(e.LabelProblem->text(),
                  "面が重なっています。間隔を 1 面の大きさ以上にしてください。");

        // Typing hides the message before OK checks the list again.
        typeInto(e.SpinPitchX, QStringLiteral("91.5"));
        EXPECT_FALSE(e.LabelProblem->isVisible());
        press(e, QStringLiteral("OK"));
    });
    ASSERT_TRUE(ok);
    sheet::Layout expected = cards(QStringLiteral("名刺"));
    expected.pitchX = 915;
    EXPECT_EQ(editor.layouts(), std::vector<sheet::Layout>{expected});
}

TEST(LayoutEditorDialog, ANameTakenTwiceShowsTheLayoutItIsAbout)
{
    LayoutEditor editor({cards(QStringLiteral("Cards")), cards(QStringLiteral("Labels"))});
    const bool ok = runEditor(editor, [](LayoutEditor& e) {
        clickListRow(e.ListLayouts, 1);
        typeInto(e.MemoName, QStringLiteral("Cards"));
        // Another row is shown when OK is pressed, so the editor has to go back to row 1 by
        // itself.
        clickListRow(e.ListLayouts, 0);
        press(e, QStringLiteral("OK"));
        ASSERT_TRUE(e.isVisible());
        EXPECT_EQ(e.ListLayouts->currentRow(), 1);
        EXPECT_EQ(e.MemoName->text(), "Cards");
        EXPECT_EQ(e.LabelProblem->text(), "「Cards」という名前の面付けがほかにもあります。");
        press(e, QStringLiteral("キャンセル"));
    });
    EXPECT_FALSE(ok);
}

TEST(LayoutEditorDialog, EditsAfterARemovalGoToTheLayoutShown)
{
    LayoutEditor editor(
        {cards(QStringLiteral("A")), cards(QStringLiteral("B")), cards(QStringLiteral("C"))});
    const bool ok = runEditor(editor, [](LayoutEditor& e) {
        // Removing B moves C up into row 1, so the row number stays the same while the layout
        // behind it changes.
        clickListRow(e.ListLayouts, 1);
        clickThroughWindow(e.ButtonRemove);
        ASSERT_EQ(e.ListLayouts->count(), 2);
        EXPECT_EQ(e.ListLayouts->currentRow(), 1);
        EXPECT_EQ(e.MemoName->text(), "C");
        typeInto(e.SpinRadius, QStringLiteral("2.5"));
        press(e, QStringLiteral("OK"));
    });
    ASSERT_TRUE(ok);
    sheet::Layout c = cards(QStringLiteral("C"));
    c.radius = 25;
    EXPECT_EQ(editor.layouts(), (std::vector<sheet::Layout>{cards(QStringLiteral("A")), c}));
}
