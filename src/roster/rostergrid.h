#pragma once

#include "common/defaults.h"
#include "model/model.h"
#include "model/tformdata.h"
#include "model/undo.h"
#include "platform/wheel.h"
#include "roster/gridgeometry.h"

#include <QImage>
#include <QWidget>
#include <functional>
#include <vector>

class QFrame;
class QPlainTextEdit;

namespace platform {
class VclScrollBar;
}

namespace roster {

class GridPicture;
class CellEditor;

// The roster window's grid: the panel "PanelB" with the grid picture and the selection frame
// laid over it, its two scroll bars and the wheel, the pointer on the grid (selecting, dragging
// a column's or a row's border) and the in-place cell editor "MemoN". It paints the part of the
// table the panel shows and keeps the selection; what is not its own it asks the window through
// the callbacks below.
class RosterGrid : public QWidget
{
public:
    struct Window
    {
        std::function<void()> repaintOthers;         // the other windows that show the roster
        std::function<void()> showSettings;          // the title and font fields take up the model
        std::function<void(int)> cellFormat;         // a right press on a column: its format dialog
        std::function<void(int, int)> pictureWindow; // a click on a picture cell (column, row)
    };

    // A border is never dragged narrower or lower than this.
    static constexpr int crSizeWMin = 16;
    static constexpr int crSizeHMin = 16;

    RosterGrid(Model& model, TFormData& data, Window window, QWidget* parent);

    // The start-up sizes: no picture yet, the default row height and column width, the editor
    // empty.
    void SyokiForm();
    // No cell selected, the editor hidden, no drag, the view back at the top.
    void SyokiFileData();
    // Recomputes the column edges and the picture's logical size from the widths and heights,
    // and has the window show the roster settings of the model (title, font).
    void SetXY();
    // Repaints the grid; the flag has no effect.
    void SrcImageP(bool PrinterB = false);
    // The grid, then the other windows that show the roster.
    void repaintAll();
    // Lays the panel and its scroll bars out in the grid's area and sets the scroll ranges.
    void MoveForm();
    // After an undo or redo: the header row follows the font size, the changed cells are
    // selected and scrolled to, and the edges and scroll ranges follow the table.
    void showCells(const undo::CellRect& cells);
    // Moves the selection to the next data cell.
    void SXplus1();
    // Scrolls so that the cell is seen whole.
    void scrollToCell(int col, int row);

    // Pointer handlers, in picture coordinates.
    void ImageListMouseDown(Qt::MouseButton Button, int X, int Y);
    void ImageListMouseMove(int X, int Y);
    void ImageListMouseUp(Qt::MouseButton Button, int X, int Y);
    void PanelBMouseDown();
    void ScrollBarHChange();
    void ScrollBarVChange();
    void FormMouseWheelDown();
    void FormMouseWheelUp();
    // A wheel turn of angleDelta eighths of a degree, in whole notches, wherever in the window.
    void wheelTurn(int angleDelta);

    // The cell editor.
    void SetMemoN();
    void HideMemoN();
    void MemoNChange();
    void MemoNKeyDown(int Key);

    roster::Selection selection() const { return {SX1, SY1, SX2, SY2}; }
    void setSelection(const roster::Selection& s);
    // The header row's height (DHeight): the font size buttons set it.
    int headerRowHeight() const { return DHeight; }
    void setHeaderRowHeight(int height) { DHeight = height; }
    // The width new columns take (DWidth).
    int defaultColumnWidth() const { return DWidth; }
    // Logical size of the grid picture (the whole table), and the part that is painted.
    int pictureWidth() const { return PanelListWidth; }
    int pictureHeight() const { return PanelListHeight; }
    const std::vector<int>& columnEdges() const { return XY; }
    const QImage& gridImage() const { return m_image; }

    enum class PointerShape { Arrow, SizeColumn, SizeRow };
    PointerShape pointerShape() const { return m_shape; }
    // A press grabbed a column's or a row's border.
    bool sizingColumn() const { return crMDC; }
    bool sizingRow() const { return crMDR; }
    // The next release on the grid belongs to a window that opened meanwhile.
    bool cancelsNextRelease() const { return MouseUpCancel; }
    void cancelNextRelease() { MouseUpCancel = true; }

    QFrame* panel() const { return PanelB; }
    QWidget* picture() const;
    platform::VclScrollBar* scrollBarV() const { return ScrollBarV; }
    platform::VclScrollBar* scrollBarH() const { return ScrollBarH; }
    QPlainTextEdit* cellEditor() const;

protected:
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class GridPicture;
    friend class CellEditor;
    GridView view() const;
    void placeGrid();
    void setShape(PointerShape shape);
    // The control of the whole roster window that has or last had the keyboard focus.
    QWidget* windowFocus() const;

    Model& m_model;
    TFormData& m_data;
    Window m_window;

    int SX1 = -1, SY1 = -1, SX2 = -1, SY2 = -1;
    int SX0 = 0, SY0 = 0;
    bool crMDC = false;
    int crSizeC = 0;
    bool crMDR = false;
    int crSizeR = 0;
    int crX = 0, crY = 0;
    int MDX1 = 0, MDX2 = 0, MDY1 = 0, MDY2 = 0;
    bool MouseDownList = false;
    bool MouseUpCancel = false;
    int DHeight = DefaultRowHeight;
    int DWidth = DefaultColumnWidth;
    std::vector<int> XY; // the unscrolled column edges
    int PanelListWidth = 0;
    int PanelListHeight = 0;
    // Reports with one of these keys fold into one undo step: one drag of a border, a run of
    // typing into one cell.
    int m_dragKey = 0;
    int m_cellKey = 0;
    TFormData::Following m_redraw;

    QFrame* PanelB = nullptr;
    GridPicture* ImageList = nullptr; // the grid picture with the selection frame
    platform::VclScrollBar* ScrollBarV = nullptr;
    platform::VclScrollBar* ScrollBarH = nullptr;
    CellEditor* MemoN = nullptr;

    QImage m_image;
    PointerShape m_shape = PointerShape::Arrow;
    platform::WheelNotches m_wheel;
};

} // namespace roster
