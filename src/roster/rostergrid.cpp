/*
 * Shows a roster table as a scrollable picture and turns pointer, wheel and key input into
 * selections, border drags and cell text. The scroll bars hold the view position; view() and
 * SrcImageP read it together with the logical table size that SetXY computes. A press fixes the
 * first selection corner or grabs a border, moves stretch or resize, and the release orders the
 * corners and opens the editor on a single text cell. Model changes run inside m_data.edit, and
 * the follower registered in the constructor repaints. MoveForm relies on sizes from SetXY, so
 * SetXY comes first after a table change.
 */
#include "roster/rostergrid.h"

#include "common/helpers.h"
#include "platform/colors.h"
#include "platform/drawing.h"
#include "platform/widgets/vclscrollbar.h"
#include "roster/gridpainter.h"
#include "roster/gridwidgets.h"
#include "roster/rosterediting.h"

#include <QFrame>
#include <QPainter>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>
#include <QWheelEvent>

namespace roster {

RosterGrid::RosterGrid(Model& model, TFormData& data, Window window, QWidget* parent)
    : QWidget(parent), m_model(model), m_data(data), m_window(std::move(window))
{
    PanelB = new QFrame(this);
    PanelB->setAutoFillBackground(true);
    QPalette pal = PanelB->palette();
    pal.setColor(QPalette::Window, platform::toQColor(platform::SysColor::AppWorkspace));
    PanelB->setPalette(pal);
    PanelB->installEventFilter(this);
    ImageList = new GridPicture(this, PanelB);
    ImageList->setGeometry(0, 0, 0, 0);

    MemoN = new CellEditor(this, ImageList);
    MemoN->hide();
    connect(MemoN, &QPlainTextEdit::textChanged, this, &RosterGrid::MemoNChange);

    ScrollBarV = new platform::VclScrollBar(Qt::Vertical, this);
    ScrollBarH = new platform::VclScrollBar(Qt::Horizontal, this);
    // The handlers are attached below, after the ranges, so setting these ranges cannot run them
    // on a half-built grid.
    ScrollBarV->setMax(0);
    ScrollBarH->setMax(0);
    ScrollBarV->onChange = [this] { ScrollBarVChange(); };
    ScrollBarH->onChange = [this] { ScrollBarHChange(); };

    // Every reported change except one of kind Document rebuilds the picture, so code that edits
    // the model inside m_data.edit need not repaint the grid itself.
    m_redraw = m_data.follow(
        [this](TFormData::Change what) {
            if (what != TFormData::Change::Document)
                SrcImageP(false);
        },
        TFormData::Order::Redraw);
}

QWidget* RosterGrid::picture() const
{
    return ImageList;
}

QPlainTextEdit* RosterGrid::cellEditor() const
{
    return MemoN;
}

void RosterGrid::SyokiForm()
{
    PanelListWidth = 0;
    PanelListHeight = 0;
    DWidth = DefaultColumnWidth;
    DHeight = DefaultRowHeight;
    // Clearing the editor would otherwise emit textChanged, and MemoNChange would write the empty
    // text into a cell that is still selected.
    const QSignalBlocker block(MemoN);
    MemoN->clear();
}

void RosterGrid::SyokiFileData()
{
    // Minus one means no cell; SetMemoN and MemoNChange both turn away on a negative first corner.
    SX1 = SY1 = SX2 = SY2 = -1;
    HideMemoN();
    MouseDownList = false;
    crMDC = crMDR = false;
    ScrollBarH->setPosition(0);
    ScrollBarV->setPosition(0);
}

// ---------------------------------------------------------------- layout and painting

void RosterGrid::SetXY()
{
    const Roster& t = m_model.roster;
    // Everything here is derived from the model, so this must run after any change of widths,
    // heights or counts. It leaves the scroll ranges alone; MoveForm sets those.
    PanelListWidth = roster::tableWidth(t);
    PanelListHeight = roster::tableHeight(t);
    XY = roster::columnEdges(t);
    if (m_window.showSettings)
        m_window.showSettings();
    placeGrid();
}

void RosterGrid::placeGrid()
{
    // The grid widget covers the part of the logical picture that the panel shows; presses
    // beyond it land on the panel.
    const int w = std::clamp(PanelListWidth, 0, PanelB->width());
    const int h = std::clamp(PanelListHeight, 0, PanelB->height());
    if (ImageList->size() != QSize(w, h))
        ImageList->setGeometry(0, 0, w, h);
}

void RosterGrid::MoveForm()
{
    const int sb = 17;
    // The bars take 17 pixels on the right and at the bottom: a 400 by 300 grid gets a 383 by 283
    // panel, with the vertical bar at x 383, y 1 and 281 high. The lower bound keeps a very small
    // window from giving negative sizes.
    PanelB->setGeometry(0, 0, std::max(width() - sb, 0), std::max(height() - sb, 0));
    ScrollBarV->widget()->setGeometry(PanelB->width(), PanelB->y() + 1, sb,
                                      std::max(PanelB->height() - 2, 0));
    ScrollBarH->widget()->setGeometry(PanelB->x() + 1, PanelB->y() + PanelB->height(),
                                      std::max(PanelB->width() - 2, 0), sb);
    ScrollBarV->widget()->show();
    ScrollBarH->widget()->show();

    const Roster& t = m_model.roster;
    const roster::ScrollRange v =
        roster::verticalRange(t, DHeight, PanelListHeight, PanelB->height());
    // The page drops to zero first, so that a large old page never meets a smaller new maximum.
    ScrollBarV->setPageSize(0);
    ScrollBarV->setMax(v.max);
    ScrollBarV->setPageSize(v.page);
    ScrollBarV->setEnabled(v.enabled);
    if (!v.enabled)
        ScrollBarV->setPosition(0);

    const roster::ScrollRange h = roster::horizontalRange(t, PanelListWidth, PanelB->width());
    // Same order as for the vertical bar. A disabled bar also returns to zero, or a table that now
    // fits would stay painted as scrolled.
    ScrollBarH->setPageSize(0);
    ScrollBarH->setMax(h.max);
    ScrollBarH->setPageSize(h.page);
    ScrollBarH->setEnabled(h.enabled);
    if (!h.enabled)
        ScrollBarH->setPosition(0);
    placeGrid();
}

GridView RosterGrid::view() const
{
    // A snapshot for the hit tests: the table is pointed to, but scroll positions and sizes are
    // copied. Take a new one after anything that resizes or scrolls.
    GridView v;
    v.table = &m_model.roster;
    v.PosH = ScrollBarH->Position();
    v.PosV = ScrollBarV->Position();
    v.DHeight = DHeight;
    v.W = PanelListWidth;
    v.H = PanelListHeight;
    return v;
}

void RosterGrid::SrcImageP(bool)
{
    roster::GridPaintInput in;
    in.table = &m_model.roster;
    // These are the unscrolled edges of the last SetXY, with PosH passed beside them. New column
    // widths show only after SetXY has run.
    in.XY = XY;
    in.PosH = ScrollBarH->Position();
    in.PosV = ScrollBarV->Position();
    in.DHeight = DHeight;
    // The same clamp as in placeGrid, so the painted image and the widget showing it have one
    // size.
    in.visible = QSize(std::clamp(PanelListWidth, 0, PanelB->width()),
                       std::clamp(PanelListHeight, 0, PanelB->height()));
    in.fontName = m_model.roster.fontName();
    in.fontSize = IVal(m_model.roster.fontSize());
    in.FixColor = m_model.roster.fixColor();
    in.LineColor = m_model.LineColor;
    in.panelColor = platform::toQColor(platform::SysColor::AppWorkspace);
    in.sel = selection();
    roster::PaintGrid(m_image, in);
    // This only schedules the widget's own painting; m_image is already complete here.
    ImageList->update();
}

void RosterGrid::repaintAll()
{
    SrcImageP(false);
    if (m_window.repaintOthers)
        m_window.repaintOthers();
}

void RosterGrid::setSelection(const Selection& s)
{
    SX1 = s.SX1;
    SY1 = s.SY1;
    SX2 = s.SX2;
    SY2 = s.SY2;
}

void RosterGrid::SXplus1()
{
    Selection s = selection();
    // The qualified name reaches the free function; the plain name would find this member instead.
    // The step works on a copy, which is then stored back.
    roster::SXplus1(s, m_model.roster.colCount(), m_model.roster.rowCount());
    setSelection(s);
}

// ---------------------------------------------------------------- scrolling

void RosterGrid::ScrollBarHChange()
{
    const int pos =
        roster::clampHorizontal(ScrollBarH->Position(), ScrollBarH->Max(), ScrollBarH->PageSize());
    if (pos != ScrollBarH->Position())
        ScrollBarH->setPosition(pos);
    // MoveForm may put a disabled bar back to zero, so it runs before the repaint reads the
    // position.
    MoveForm();
    repaintAll();
    // The editor has a fixed place over its old cell and does not scroll along. No text is lost by
    // hiding it, since MemoNChange has stored each change already.
    HideMemoN();
}

void RosterGrid::ScrollBarVChange()
{
    // Without a limit the position is left as it is.
    if (auto limit = roster::verticalLimit(m_model.roster, PanelListHeight, PanelB->height()))
        if (ScrollBarV->Position() > *limit)
            ScrollBarV->setPosition(*limit);
    repaintAll();
    HideMemoN();
    MoveForm();
}

void RosterGrid::FormMouseWheelDown()
{
    ScrollBarV->setPosition(ScrollBarV->Position() + ScrollBarV->SmallChange());
}

void RosterGrid::FormMouseWheelUp()
{
    ScrollBarV->setPosition(ScrollBarV->Position() - ScrollBarV->SmallChange());
}

void RosterGrid::wheelTurn(int angleDelta)
{
    m_wheel.turn(
        angleDelta, [this] { FormMouseWheelDown(); }, [this] { FormMouseWheelUp(); });
}

void RosterGrid::wheelEvent(QWheelEvent* event)
{
    wheelTurn(event->angleDelta().y());
    // An accepted event does not go on to the parent window, whose wheel handler also calls
    // wheelTurn and would scroll a second time.
    event->accept();
}

// ---------------------------------------------------------------- the pointer on the grid

void RosterGrid::setShape(PointerShape shape)
{
    // The shape is more than a cursor: SetMemoN reads it and opens no editor while it is a sizing
    // one.
    if (m_shape == shape)
        return;
    m_shape = shape;
    switch (shape) {
    case PointerShape::Arrow:
        ImageList->unsetCursor();
        break;
    case PointerShape::SizeColumn:
        ImageList->setCursor(Qt::SplitHCursor);
        break;
    case PointerShape::SizeRow:
        ImageList->setCursor(Qt::SplitVCursor);
        break;
    }
}

void RosterGrid::ImageListMouseDown(Qt::MouseButton Button, int X, int Y)
{
    // A flag left over from an earlier window must not swallow the release of this new press.
    MouseUpCancel = false;
    // A fresh key for each press keeps two drags of the same border apart as two undo steps.
    m_dragKey = m_data.newMergeKey();
    const GridView v = view();
    if (Button == Qt::RightButton) {
        const int col = roster::columnAt(v, X);
        // Column 0 and places outside the columns have no format dialog, and the selection stays
        // as it was.
        if (col <= 0)
            return;
        HideMemoN();
        if (m_window.cellFormat)
            m_window.cellFormat(col);
        // The release that follows belongs to the dialog, as the desktop delivers it there.
        MouseUpCancel = true;
        MouseDownList = false;
        return;
    }
    if (Button != Qt::LeftButton && Button != Qt::MiddleButton)
        return;

    // While this is set, each move stretches the selection to the pointer.
    MouseDownList = true;
    SX1 = SY1 = SX2 = SY2 = -1;
    if (!MemoN->toPlainText().isEmpty())
        SrcImageP(false);

    // The grab gives the column number counted from 1 and its two edges; crX keeps where the
    // pointer started, so the later width depends on the distance moved and not on the exact pixel
    // pressed.
    const roster::ColumnGrab cg = roster::columnBorderGrab(v, X, Y);
    crMDC = cg.crMDC;
    crSizeC = cg.crSizeC;
    if (cg.crMDC) {
        MDX1 = cg.MDX1;
        MDX2 = cg.MDX2;
        crX = X;
    }
    const roster::RowGrab rg = roster::rowBorderGrab(v, X, Y);
    crMDR = rg.crMDR;
    crSizeR = rg.crSizeR;
    if (rg.crMDR) {
        MDY1 = rg.MDY1;
        MDY2 = rg.MDY2;
        crY = Y;
    }

    SX1 = roster::columnAt(v, X);
    bool onRow = false;
    // On a row border SY1 stays at minus one, so the press selects no row and the editor is hidden
    // below.
    if (!crMDR) {
        SY1 = roster::rowAt(v, Y);
        onRow = SY1 >= 0;
    }
    if (SX1 < 1 || !onRow || (crMDC && crMDR))
        HideMemoN();
    // A selection starts as one cell, with both corners equal.
    SX2 = SX1;
    SY2 = SY1;
    repaintAll();
}

void RosterGrid::ImageListMouseMove(int X, int Y)
{
    Roster& t = m_model.roster;
    const GridView v = view();
    // A border drag resizes live, on every move; only a move that really changes the size is a
    // change of the file. The moves of one drag, and the release that sets every row, make one
    // step.
    const auto resizeTo = [this](bool changed, const QString& text, auto&& change) {
        {
            const auto edit = m_data.edit(text, m_dragKey);
            change();
            // Inside the edit, so that the redraw its end brings is the final one.
            SetXY();
            HideMemoN();
        }
        // With an unchanged size the repaint is asked for here, not left to the end of the edit.
        if (!changed)
            repaintAll();
    };
    PointerShape shape = PointerShape::Arrow;
    if (crMDC && crSizeC >= 1 && crSizeC <= int(t.colCount())) {
        shape = PointerShape::SizeColumn;
        // The column's whole record is copied and put back, so its other settings survive the new
        // width. crSizeC counts from 1: the value 3 changes index 2.
        RColSet set = t.column(crSizeC - 1);
        // Edges 100 and 180 grabbed at 178 with the pointer now at 198 give 80 + 20 = 100. With
        // the pointer at 90 the sum is -8, and the minimum of 16 holds.
        const int width = std::max(MDX2 - MDX1 + (X - crX), crSizeWMin);
        const bool changed = set.Width != width;
        set.Width = width;
        resizeTo(changed, QStringLiteral("列の幅"), [&] { t.setColumn(crSizeC - 1, set); });
        // SetXY has renewed the table width, but the scroll range still fits the old one.
        MoveForm();
    } else if (Y < DHeight && roster::overColumnBorder(v, X, Y)) {
        shape = PointerShape::SizeColumn;
    }
    // Tested after the columns, so where both apply the row shape wins. The bounds keep crSizeR -
    // 1 a valid row index.
    if (crMDR && crSizeR >= 1 && crSizeR <= int(t.rowCount())) {
        shape = PointerShape::SizeRow;
        const int height = std::max(MDY2 - MDY1 + (Y - crY), crSizeHMin);
        resizeTo(t.rowHeight(crSizeR - 1) != height, QStringLiteral("行の高さ"),
                 [&] { t.setRowHeight(crSizeR - 1, height); });
    } else if (roster::overRowBorder(v, X, Y)) {
        shape = PointerShape::SizeRow;
    }
    setShape(shape);

    if (MouseDownList) {
        // Taken again because a resize above may have changed the sizes and positions held in v.
        const GridView now = view();
        SX2 = roster::dragColumn(now, X);
        SY2 = roster::dragRow(now, Y);
        HideMemoN();
        repaintAll();
    }
}

void RosterGrid::ImageListMouseUp(Qt::MouseButton Button, int X, int Y)
{
    // The press that belonged to this release was answered by a window, so selection and sizes
    // stay untouched.
    if (MouseUpCancel) {
        MouseUpCancel = false;
        return;
    }
    MouseDownList = false;
    if (Button == Qt::RightButton && SX1 > 0 && SX2 > 0 && SY1 > 0) {
        if (m_window.cellFormat)
            m_window.cellFormat(SX1);
        repaintAll();
    }
    if (!MemoN->toPlainText().isEmpty())
        SrcImageP(false);

    // Borders are looked up afresh at the release point, and this result, not that of the press,
    // decides the steps below.
    const GridView v = view();
    const roster::ColumnGrab cg = roster::columnBorderGrab(v, X, Y);
    const roster::RowGrab rg = roster::rowBorderGrab(v, X, Y);
    crMDC = cg.crMDC;
    crMDR = rg.crMDR;
    if (rg.crMDR) {
        crSizeR = rg.crSizeR;
        MDY1 = rg.MDY1;
        MDY2 = rg.MDY2;
    }

    SX2 = roster::releaseColumn(v, X);
    bool onRow = false;
    if (!rg.crMDR)
        SY2 = roster::releaseRow(v, Y, &onRow);
    // The first corner must be the smaller one: a drag from column 5 back to 2 arrives as 5 and 2
    // and leaves as 2 and 5. SX0 and SY0 are only used for the swap.
    if (SX2 < SX1) {
        SX0 = SX1;
        SX1 = SX2;
        SX2 = SX0;
    }
    if (SY2 < SY1) {
        SY0 = SY1;
        SY1 = SY2;
        SY2 = SY0;
    }

    Roster& t = m_model.roster;
    if (!onRow || (cg.crMDC && rg.crMDR)) {
        HideMemoN();
    } else if (SX1 == SX2 && SY1 == SY2 && SX1 >= 0 && SY1 >= 0 && SY1 < t.rowCount() &&
               SX1 < t.colCount()) {
        // The model takes the row first, while the window callbacks take the column first.
        if (t.kind(SY1, SX1) == 1) {
            HideMemoN();
            if (m_window.pictureWindow)
                m_window.pictureWindow(SX1, SY1);
            // Set after the call, so the next release is ignored unless a new press clears the
            // flag first.
            MouseUpCancel = true;
            repaintAll();
        } else {
            SetMemoN();
        }
    } else {
        HideMemoN();
        // Anything but one valid cell gets no editor; the widget is redrawn from the m_image it
        // has.
        ImageList->update();
    }

    if (rg.crMDR) {
        // Edges 40 and 75 give every row 35; edges 40 and 50 would give 10, so 16 is used.
        const int h = std::max(MDY2 - MDY1, crSizeHMin);
        bool changed = false;
        {
            const auto edit = m_data.edit(QStringLiteral("行の高さ"), m_dragKey);
            // Row 0 is the header, whose height follows DHeight, so it is left out.
            for (int r = 1; r < t.rowCount(); ++r) {
                changed = changed || t.rowHeight(r) != h;
                t.setRowHeight(r, h);
            }
            SetXY();
        }
        if (!changed)
            repaintAll();
        MoveForm();
    }
    // The lookup at the release may have set these again; left on, a plain move without a button
    // would resize.
    crMDC = false;
    crMDR = false;
}

void RosterGrid::PanelBMouseDown()
{
    // The first corner alone is enough to stop the editor from opening or storing text.
    SX1 = -1;
    SY1 = -1;
    HideMemoN();
}

bool RosterGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == PanelB && event->type() == QEvent::MouseButtonPress)
        PanelBMouseDown();
    return QWidget::eventFilter(watched, event);
}

QWidget* RosterGrid::windowFocus() const
{
    // The grid's own focus child stays the editor after the user went on to the title; the
    // window's is where typing goes.
    return parentWidget() ? parentWidget()->focusWidget() : focusWidget();
}

// ---------------------------------------------------------------- the cell editor

void RosterGrid::HideMemoN()
{
    if (!MemoN->isVisible())
        return;
    // Focus stays in the roster's grid rather than wandering to the title field, where a paste
    // would go into the title.
    if (MemoN->hasFocus() || windowFocus() == MemoN)
        ImageList->setFocus();
    // Hidden only after the focus has moved, because Qt passes the focus of a widget being hidden
    // on to another one.
    MemoN->hide();
}

void RosterGrid::SetMemoN()
{
    if (m_shape != PointerShape::Arrow)
        return;
    // Hidden before the range check, so a selection outside the table leaves no editor standing
    // over a wrong cell.
    HideMemoN();
    const Roster& t = m_model.roster;
    if (SX1 < 0 || SY1 < 0 || SY1 >= t.rowCount() || SX1 >= t.colCount())
        return;
    // Typing into this cell from now on is one undo step.
    m_cellKey = m_data.newMergeKey();
    const int PosH = ScrollBarH->Position();
    const int PosV = ScrollBarV->Position();
    const int top = roster::cellTop(t, PosV, SY1, DHeight);
    const int left = roster::cellLeft(t, PosH, SX1);
    // One pixel more each way: an 80 by 20 cell gets an 81 by 21 editor.
    MemoN->setGeometry(left, top, t.column(SX1).Width + 1, t.rowHeight(SY1) + 1);
    {
        // Loading the cell is not typing; unblocked, setPlainText would run MemoNChange for it.
        const QSignalBlocker block(MemoN);
        MemoN->setPlainText(roster::toEditorLineBreaks(t.text(SY1, SX1).toString()));
        MemoN->moveCursor(QTextCursor::End);
    }
    // The editor shows the text as the grid does: the roster face at the roster's cell height.
    MemoN->setFont(platform::fontWithHeight(m_model.roster.fontName(),
                                            std::max(IVal(m_model.roster.fontSize()), 1)));
    // A hidden widget cannot take the keyboard focus at once, so it is shown first.
    MemoN->show();
    MemoN->setFocus();
}

void RosterGrid::MemoNChange()
{
    Roster& t = m_model.roster;
    // Typed text goes to the first corner only, even when a range is selected.
    if (SX1 < 0 || SY1 < 0 || SX2 < 0 || SY2 < 0 || t.rowCount() == 0)
        return;
    if (SY1 >= t.rowCount() || SX1 >= t.colCount())
        return;
    // Compared in the model's form of line breaks, so a mere difference of form is not recorded as
    // a change.
    const QString typed = roster::toModelLineBreaks(MemoN->toPlainText());
    if (t.text(SY1, SX1) != typed) {
        const auto edit = m_data.edit(QStringLiteral("入力"), m_cellKey);
        t.setText(SY1, SX1, typed);
    } else {
        SrcImageP(false);
    }
}

void RosterGrid::MemoNKeyDown(int Key)
{
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        Selection s = selection();
        roster::enterNext(s, m_model.roster.colCount(), m_model.roster.rowCount());
        SX1 = s.SX1;
        SY1 = s.SY1;
        // Scrolling comes before SetMemoN, which places the editor from the scroll positions, and
        // whose editor the scroll handlers would hide again.
        scrollToCell(SX1, SY1);
        SetMemoN();
    }
    // After a key the selection is the editor's cell alone; a range from before collapses to its
    // first corner.
    SX2 = SX1;
    SY2 = SY1;
    // Only the selection moved, which the page does not show; what the key typed has already
    // been redrawn where it is shown.
    SrcImageP(false);
}

void RosterGrid::scrollToCell(int col, int row)
{
    // Typing must never go into a cell the user cannot see: the editor would stand over
    // another cell's place.
    const Roster& t = m_model.roster;
    ScrollBarV->setPosition(
        roster::verticalPositionShowing(t, ScrollBarV->Position(), row, DHeight, PanelB->height()));
    ScrollBarH->setPosition(
        roster::horizontalPositionShowing(t, ScrollBarH->Position(), col, PanelB->width()));
}

void RosterGrid::showCells(const undo::CellRect& cells)
{
    const Roster& t = m_model.roster;
    // The header row follows the font size, as the font size buttons set it.
    if (!(t.rowCount() == 0))
        DHeight = t.rowHeight(0);
    if (cells.cols > 0 && cells.rows > 0) {
        SX1 = cells.col;
        SY1 = cells.row;
        // Clipped to the table: 3 cells from column 2 in a table of 4 columns give min(5, 4) - 1 =
        // 3 as the last column.
        SX2 = std::min(cells.col + cells.cols, t.colCount()) - 1;
        SY2 = std::min(cells.row + cells.rows, t.rowCount()) - 1;
    } else if (SX2 >= t.colCount() || SY2 >= t.rowCount()) {
        // An old selection that reaches past the table is dropped whole, not clipped.
        SX1 = SY1 = SX2 = SY2 = -1;
    }
    // The table may have shrunk or grown back: edges and scroll ranges first.
    SetXY();
    // The ranges are computed from the logical size that SetXY has just stored, so the two calls
    // cannot be swapped.
    MoveForm();
    if (SX1 >= 0 && SY1 >= 0)
        scrollToCell(SX1, SY1);
}

} // namespace roster
