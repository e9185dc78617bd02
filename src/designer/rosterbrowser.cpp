/*
 * Lets the user pick a roster column in one box and a value of that column in the other, and the
 * position of the value decides the current row. Filling runs from the column box to the value
 * box, because the values depend on the chosen column. Row 0 of the roster holds the column names,
 * so box index 0 stands for row 1. Choices and completed typing are reported through the window's
 * callbacks, which also receive wheel turns over a box without the focus.
 */
#include "designer/rosterbrowser.h"

#include "designer/rostercolumnmodel.h"
#include "model/model.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSignalBlocker>
#include <QWheelEvent>
#include <algorithm>

namespace designer {

namespace {

// RowBoxLeft is where the value box starts in an unwrapped bar; layOut uses it to work out the
// width that is left.
constexpr int RowBoxLeft = 304;
constexpr int RowBoxWidth = 240;
constexpr int RowBoxMinWidth = 120;

QLabel* makeLabel(const QString& text, QWidget* parent, int x, int w)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, 2, w, 24);
    return label;
}

bool widgetOrChildHasFocus(const QWidget* w)
{
    const QWidget* focus = QApplication::focusWidget();
    // The line edit of an editable box is its child, so focus there counts as focus in the box.
    return focus && (focus == w || w->isAncestorOf(focus));
}

} // namespace

RosterBrowser::RosterBrowser(const Model& model, QWidget* parent, Window window)
    : QObject(parent), m_model(model), m_window(std::move(window))
{
    PanelListData = new QFrame(parent);
    PanelListData->resize(560, 26);
    QLabel* listLabel = makeLabel(QStringLiteral("リスト検索"), PanelListData, 6, 70);
    QLabel* columnLabel = makeLabel(QStringLiteral("項目"), PanelListData, 80, 30);
    ComboBoxKensaku1 = new QComboBox(PanelListData);
    ComboBoxKensaku1->setGeometry(112, 2, 160, 22);
    ComboBoxKensaku1->setMaxVisibleItems(11);
    QLabel* rowLabel = makeLabel(QStringLiteral("値"), PanelListData, 282, 20);
    ComboBoxKensaku2 = new QComboBox(PanelListData);
    ComboBoxKensaku2->setGeometry(RowBoxLeft, 2, RowBoxWidth, 22);
    m_flow.addGroup({listLabel});
    m_flow.addGroup({columnLabel, ComboBoxKensaku1});
    m_flow.addGroup({rowLabel, ComboBoxKensaku2});
    ComboBoxKensaku2->setEditable(true);
    // Typed text must not become an entry, since an entry's index is taken as a roster row.
    ComboBoxKensaku2->setInsertPolicy(QComboBox::NoInsert);
    ComboBoxKensaku2->setCompleter(nullptr); // completion is done on textEdited
    ComboBoxKensaku2->setMaxVisibleItems(10);
    // A roster of many rows: the values are read when shown, every row has the same height,
    // and the box never measures all of them to size itself.
    m_rowValues = new RosterColumnModel(model, ComboBoxKensaku2);
    ComboBoxKensaku2->setModel(m_rowValues);
    if (auto* list = qobject_cast<QListView*>(ComboBoxKensaku2->view()))
        list->setUniformItemSizes(true);
    ComboBoxKensaku2->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (QComboBox* box : {ComboBoxKensaku1, ComboBoxKensaku2}) {
        // Not tab stops, and never focused by a wheel turn.
        box->setFocusPolicy(Qt::ClickFocus);
        // An editable box's line edit receives its own events, so it needs the filter too. The
        // column box is not editable and has no line edit.
        box->installEventFilter(this);
        if (box->lineEdit())
            box->lineEdit()->installEventFilter(this);
    }
    // activated comes only from a choice by the user, so refilling the boxes in code does not run
    // these handlers.
    connect(ComboBoxKensaku1, &QComboBox::activated, this, [this] { ComboBoxKensaku1Click(); });
    connect(ComboBoxKensaku2, &QComboBox::activated, this, [this] { m_window.rowChanged(); });
    connect(ComboBoxKensaku2->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString& text) { completeRowBox(text); });
}

void RosterBrowser::SetComboBoxKensaku1()
{
    const QSignalBlocker block(ComboBoxKensaku1);
    ComboBoxKensaku1->clear();
    const Roster& t = m_model.roster;
    // An empty roster has no row of names to read; the box then stays empty with index -1.
    if (t.rowCount() > 0) {
        QStringList names;
        for (int c = 0; c < t.colCount(); ++c)
            names.append(t.text(0, c).toString());
        ComboBoxKensaku1->addItems(names);
    }
    ComboBoxKensaku1->setCurrentIndex(ComboBoxKensaku1->count() > 0 ? 0 : -1);
}

void RosterBrowser::SetComboBoxKensaku2()
{
    const QSignalBlocker block(ComboBoxKensaku2);
    // With no column chosen this passes -1 on to the model.
    m_rowValues->showColumn(ComboBoxKensaku1->currentIndex());
    ComboBoxKensaku2->setCurrentIndex(ComboBoxKensaku2->count() > 0 ? 0 : -1);
}

// The column box has to come first, as the value box reads its current index.
void RosterBrowser::refill()
{
    SetComboBoxKensaku1();
    SetComboBoxKensaku2();
}

void RosterBrowser::rosterShapeChanged()
{
    // Both choices are read before refilling, which resets each box to its first entry.
    const int column = ComboBoxKensaku1->currentIndex();
    const int row = currentRow();
    SetComboBoxKensaku1();
    // The column is restored before the values are filled, so that they come from the right
    // column. A column past the new end leaves the first one chosen.
    if (column >= 0 && column < ComboBoxKensaku1->count()) {
        const QSignalBlocker block(ComboBoxKensaku1);
        ComboBoxKensaku1->setCurrentIndex(column);
    }
    SetComboBoxKensaku2();
    // Row 5 returns to index 4 if at least five values remain. With only three left the first
    // value stays chosen, currentRow() gives 1, and the window is told of the change.
    if (row >= 1 && row <= ComboBoxKensaku2->count()) {
        const QSignalBlocker block(ComboBoxKensaku2);
        ComboBoxKensaku2->setCurrentIndex(row - 1);
    }
    // The page shows another row only when the chosen one is gone.
    if (currentRow() != row)
        m_window.rowChanged();
}

void RosterBrowser::ComboBoxKensaku1Click()
{
    SetComboBoxKensaku2();
}

void RosterBrowser::completeRowBox(const QString& typed)
{
    // An emptied field would match the first value, so it is left alone and the current row stays.
    if (typed.isEmpty())
        return;
    // The first match from the top wins, and case is ignored because Qt::MatchCaseSensitive is not
    // given.
    const int index = ComboBoxKensaku2->findText(typed, Qt::MatchStartsWith);
    // A text that begins no value keeps the row shown.
    if (index < 0)
        return;
    const QString full = ComboBoxKensaku2->itemText(index);
    {
        const QSignalBlocker block(ComboBoxKensaku2);
        ComboBoxKensaku2->setCurrentIndex(index);
    }
    // Show the completed value with the part not typed selected, so typing goes on over it.
    QLineEdit* edit = ComboBoxKensaku2->lineEdit();
    // setText does not emit textEdited, so completing the text does not start another completion.
    edit->setText(full);
    // The negative length selects backwards and leaves the cursor after the typed part. For "Ab"
    // completed to "Abcde" the selection starts at 5 with length -3, covers "cde" and puts the
    // cursor at 2.
    edit->setSelection(int(full.size()), int(typed.size() - full.size()));
    m_window.rowChanged();
}

int RosterBrowser::currentRow() const
{
    const int index = ComboBoxKensaku2->currentIndex();
    // 0 means that no row is chosen; it cannot be mistaken for a value, as row 0 holds the names.
    return index >= 0 ? index + 1 : 0;
}

int RosterBrowser::currentColumn() const
{
    return ComboBoxKensaku1->currentIndex();
}

bool RosterBrowser::hasFocus() const
{
    return widgetOrChildHasFocus(ComboBoxKensaku1) || widgetOrChildHasFocus(ComboBoxKensaku2);
}

// Returns the number of bar rows used, so the caller can place what comes below. At a width of 800
// the value box has its full 240 pixels, at 500 it has 192, and at 400 it stops at 120.
int RosterBrowser::layOut(int width, int rowStep)
{
    // The row box gives up some of its width before its group has to wrap.
    ComboBoxKensaku2->resize(std::clamp(width - RowBoxLeft - 4, RowBoxMinWidth, RowBoxWidth),
                             ComboBoxKensaku2->height());
    const int rows = m_flow.layOut(width, rowStep);
    PanelListData->resize(width, rows * rowStep);
    return rows;
}

bool RosterBrowser::eventFilter(QObject* watched, QEvent* event)
{
    QComboBox* box = nullptr;
    // A line edit is mapped to its box, so both are treated alike below. The column box compares
    // with null here, which no watched object equals.
    for (QComboBox* b : {ComboBoxKensaku1, ComboBoxKensaku2})
        if (watched == b || watched == b->lineEdit())
            box = b;
    if (!box)
        return false;
    if (event->type() == QEvent::Wheel) {
        // An unfocused browse box never takes the wheel: the page scrolls instead.
        if (widgetOrChildHasFocus(box))
            return false;
        // Returning true after this keeps the box from changing its value on the same turn.
        m_window.wheel(static_cast<QWheelEvent*>(event)->angleDelta().y());
        return true;
    }
    // Focus events of the line edit are left out, so that entering the editable box is not
    // reported for both widgets.
    if (event->type() == QEvent::FocusIn && watched == box)
        m_window.entered();
    return false;
}

} // namespace designer
