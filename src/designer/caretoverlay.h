#pragma once

#include "designer/editsession.h"

class OverlayShape;
class QPainter;
class QWidget;

namespace designer {

// What the page shows over its picture while editing: the cross of a text's insertion point,
// the frame around a selected text or list field, and the rubber band of a box or line waiting
// for its second corner. All of it follows the session's caret state (MCXY, LineMode); the
// widgets wait hidden in a holder while no page takes them.
class CaretOverlay
{
public:
    void create(QWidget* holder, EditSession& session);

    // Shows or hides the cross or the frame as MCXY says, on page (none: nothing shows and
    // the caret counts as hidden).
    void SrcCXY(QWidget* page);
    // Takes the cross and the frame down, as while an element is dragged.
    void hide();
    // Shows the rubber band across page, drawn to the pointer's corner.
    void showRubberBand(QWidget* page);
    // Takes the rubber band down and back to the holder.
    void hidePaintBoxLine();
    // Draws the rubber band of a box or line waiting for its second corner.
    void PaintBoxLinePaint(QPainter& painter) const;

    OverlayShape* ShapeR = nullptr;       // the cross's upright
    OverlayShape* ShapeC = nullptr;       // the cross's bar
    OverlayShape* ShapeMoji = nullptr;    // the frame of a selected text or list field
    OverlayShape* PaintBoxLine = nullptr; // the rubber band

private:
    EditSession* m_session = nullptr;
    QWidget* m_holder = nullptr;
};

} // namespace designer
