#pragma once

#include "model/records.h"

#include <QPoint>
#include <vector>

// The designer's interaction state, kept apart from the window so that what a press, a move
// or a release does to it can be reasoned about (and tested) without one.
namespace designer {

// The placement tool armed on the edit toolbar; Select when none is.
enum class Tool {
    Select,
    Text,
    List,
    Picture,
    Line,
    Box,
    Barcode,
};

// What the caret shows on the page.
enum class CaretKind {
    None,
    Cross,   // the insertion point of a new text
    Frame,   // the frame around a selected text or list field
    List,    // a list field being placed
    Box,     // a box being placed or selected
    Line,    // a line being placed or selected
    Picture, // a picture being placed or selected
    Barcode, // a selected barcode (one being placed shows the box's rubber band)
};

// What the held pointer button is dragging.
enum class DragKind {
    None,
    Element, // the selected element, pressed on the page
    Handle,  // a handle of the selected line, picture or barcode
};

// Caret and rubber-band state of the page.
struct RMCXY
{
    int Page = 0;
    int X1 = 0;
    int Y1 = 0;
    int X2 = 0;
    int Y2 = 0;
    int W = 0;
    int H = 0;
    CaretKind Syu = CaretKind::None;
    bool B = false; // caret currently shown
};

struct RSelectData
{
    int No = -1;
    int X = 0;
    int Y = 0;
    ElementKind Syu = ElementKind::Deleted; // Deleted: nothing selected
};

// The caret a selected element of this kind shows.
CaretKind caretFor(ElementKind kind);
// The tools that take two presses, one for each corner, before they write their element.
bool placesByCorners(Tool tool);
// The caret of an element being drawn by such a tool: the line's, or a box's rubber band.
CaretKind placingCaret(Tool tool);

class EditSession
{
public:
    RMCXY MCXY;
    RSelectData SelectData;
    Tool MenuNo = Tool::Select;
    int LineMode = 0; // 1 while a box, line or barcode waits for its second corner
    bool ImagePDBL = false;
    DragKind Drag = DragKind::None;
    // Where the dragged element and the pointer were when the drag began.
    int MDX = 0;
    int MDY = 0;
    int MDX2 = 0;
    int MDY2 = 0;
    int SX = 0;
    int SY = 0;
    int psn = 0; // the handle pressed (1 to 4) while a handle is dragged
    int psx0 = 0;
    int psy0 = 0;
    int psx1 = 0;
    int psy1 = 0;
    int psx2 = 0;
    int psy2 = 0;

    bool draggingElement() const { return Drag == DragKind::Element; }
    bool draggingHandle() const { return Drag == DragKind::Handle; }

    // The selected element of list, or none when nothing (or no existing element) is selected.
    const RPaperData* selected(const std::vector<RPaperData>& list) const;
    void clearSelection();

    // A press on element i at (x, y) selects it and starts dragging it; the caret frames a
    // text or list field of size w x h, or takes the element's corners.
    void pick(int i, const RPaperData& e, int x, int y, int w, int h);
    // Moves the dragged element so that it keeps its offset from the pointer at (x, y).
    // True when its position changed.
    bool dragElementTo(RPaperData& e, int x, int y);
    // The selected element was moved by other means (the arrow keys): the caret goes with it,
    // because a later modification writes the element back at the caret's corner.
    void followSelected(const RPaperData& e);
    // The press of a box, line or barcode tool at (x, y): the first gives the start corner, the
    // second the end corner. True on the second, when the element is ready to be written.
    bool pressCorner(int x, int y);
    // The button came up over the page: an element drag ends, a handle drag does not.
    void releaseElement();

    // A press on handle n at (x, y) of the selected element e (none when it went).
    void pressHandle(int n, int x, int y, const RPaperData* e);
    // Where the point of the dragged handle goes for the pointer at (x, y).
    QPoint handleTarget(int x, int y);
    void releaseHandle();
    // Every drag ends, as when the element list is replaced.
    void endDrags();
};

} // namespace designer
