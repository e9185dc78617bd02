/*
 * Tracks what presses, moves and releases do to the selection, to a drag and to the caret on the
 * page. A press stores the starting positions of the element or handle and of the pointer, and
 * each later move is computed from those and not from the previous move, so no error builds up.
 * Drag tells which kind of drag is running, and MCXY carries the position the caret is drawn at.
 * Box, line and barcode tools go through pressCorner instead, which takes two presses.
 */
#include "designer/editsession.h"

#include "designer/handlegeometry.h"

namespace designer {

CaretKind caretFor(ElementKind kind)
{
    switch (kind) {
    case ElementKind::Text:
    case ElementKind::List:
        return CaretKind::Frame;
    case ElementKind::Box:
        return CaretKind::Box;
    case ElementKind::Line:
        return CaretKind::Line;
    case ElementKind::Picture:
        return CaretKind::Picture;
    case ElementKind::Barcode:
        return CaretKind::Barcode;
    default:
        return CaretKind::None;
    }
}

bool placesByCorners(Tool tool)
{
    return tool == Tool::Box || tool == Tool::Line || tool == Tool::Barcode;
}

CaretKind placingCaret(Tool tool)
{
    return tool == Tool::Line ? CaretKind::Line : CaretKind::Box;
}

const RPaperData* EditSession::selected(const std::vector<RPaperData>& list) const
{
    const int no = SelectData.No;
    // The stored number may be out of date if the list has shrunk since the pick, hence the range
    // test. The returned pointer goes stale once the vector reallocates.
    if (SelectData.Syu == ElementKind::Deleted || no < 0 || no >= int(list.size()))
        return nullptr;
    return &list[size_t(no)];
}

void EditSession::clearSelection()
{
    SelectData = RSelectData{};
}

void EditSession::pick(int i, const RPaperData& e, int x, int y, int w, int h)
{
    SelectData.Syu = e.Syu;
    SelectData.No = i;
    Drag = DragKind::Element;
    MDX = e.X1;
    MDY = e.Y1;
    SX = x;
    SY = y;
    MCXY.B = true;
    MCXY.X1 = e.X1;
    MCXY.Y1 = e.Y1;
    MCXY.Syu = caretFor(e.Syu);
    // Text and list fields are framed by size, so their second corner is left untouched here, and
    // dragElementTo does not read it for them.
    if (MCXY.Syu == CaretKind::Frame) {
        MCXY.W = w;
        MCXY.H = h;
        return;
    }
    MDX2 = e.X2;
    MDY2 = e.Y2;
    MCXY.X2 = e.X2;
    MCXY.Y2 = e.Y2;
}

bool EditSession::dragElementTo(RPaperData& e, int x, int y)
{
    const RPaperData before = e;
    switch (e.Syu) {
    case ElementKind::Text:
    case ElementKind::List:
        // An element at 100 pressed at 110 goes to 130 + 100 - 110 = 120 when the pointer reaches
        // 130.
        e.X1 = x + MDX - SX;
        e.Y1 = y + MDY - SY;
        break;
    case ElementKind::Box:
    case ElementKind::Line:
        e.X1 = x + MDX - SX;
        e.Y1 = y + MDY - SY;
        e.X2 = x + MDX2 - SX;
        e.Y2 = y + MDY2 - SY;
        break;
    case ElementKind::Picture:
    case ElementKind::Barcode:
        e.X1 = x + MDX - SX;
        e.Y1 = y + MDY - SY;
        // The far corner comes from the element's own size, so dragging cannot stretch it.
        e.X2 = e.X1 + e.W;
        e.Y2 = e.Y1 + e.H;
        MCXY.X2 = e.X2;
        MCXY.Y2 = e.Y2;
        break;
    default:
        return false;
    }
    MCXY.X1 = e.X1;
    MCXY.Y1 = e.Y1;
    return e.X1 != before.X1 || e.Y1 != before.Y1 || e.X2 != before.X2 || e.Y2 != before.Y2;
}

void EditSession::followSelected(const RPaperData& e)
{
    MCXY.X1 = e.X1;
    MCXY.Y1 = e.Y1;
    if (MCXY.Syu != CaretKind::Frame) {
        MCXY.X2 = e.X2;
        MCXY.Y2 = e.Y2;
    }
}

bool EditSession::pressCorner(int x, int y)
{
    MCXY.B = true;
    MCXY.Syu = placingCaret(MenuNo);
    // LineMode flips on each press, so a completed pair leaves the tool ready for another first
    // corner.
    if (LineMode == 0) {
        LineMode = 1;
        MCXY.X1 = x;
        MCXY.Y1 = y;
        return false;
    }
    LineMode = 0;
    MCXY.X2 = x;
    MCXY.Y2 = y;
    return true;
}

void EditSession::releaseElement()
{
    if (Drag == DragKind::Element)
        Drag = DragKind::None;
}

void EditSession::pressHandle(int n, int x, int y, const RPaperData* e)
{
    Drag = DragKind::Handle;
    psn = n;
    psx0 = x;
    psy0 = y;
    if (e) {
        const QPoint p = handlePoint(*e, n);
        psx1 = p.x();
        psy1 = p.y();
    }
}

QPoint EditSession::handleTarget(int x, int y)
{
    // Keeps the gap between the pointer and the handle's point: a handle at 50 grabbed at 52 goes
    // to 80 + 50 - 52 = 78 for a pointer at 80.
    psx2 = x + psx1 - psx0;
    psy2 = y + psy1 - psy0;
    return {psx2, psy2};
}

void EditSession::releaseHandle()
{
    if (Drag == DragKind::Handle)
        Drag = DragKind::None;
    psn = 0;
}

void EditSession::endDrags()
{
    Drag = DragKind::None;
}

} // namespace designer
