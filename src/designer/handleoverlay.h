#pragma once

#include "designer/editsession.h"

#include <functional>

class OverlayShape;
class QWidget;
class TMyPanel;
class TMyPanelPS;
struct RPaperData;

namespace designer {

// The four resize handles of a selected line or picture, the outlines that show where a
// handle drag has taken them, and the drag itself: a press on a handle starts it, each move
// puts the handle's point under the pointer, the release ends it. What the window must decide
// stays with the window: which element is selected, which page shows it, and reporting the
// change a moved point makes (which redraws the page).
class HandleOverlay
{
public:
    struct Window
    {
        std::function<const RPaperData*()> selected;   // the selected element, or none
        std::function<TMyPanel*()> page;               // the page the handles go on, or none
        std::function<void(const RPaperData&)> change; // a handle drag moved a point
    };

    // Makes the handles and outlines, parked hidden in holder until a page takes them; the
    // drags keep their state in session.
    void create(QWidget* holder, EditSession& session, Window window);

    // Shows the selected element's handles; a line shows handles 1 and 3 only.
    void PanelPSVT();
    // Hides the handles, keeping the one that holds a drag.
    void PanelPSVF();
    // Shows the handles' outlines where a handle drag has taken them.
    void ShapePSMove();
    // Hides the handles' outlines.
    void ShapePSVF();
    // A press on handle n starts its drag.
    void PanelPSMouseDown(int n, int X, int Y);
    // Moves the point of handle n with the pointer.
    void PanelPSMouseMove(int n, int X, int Y);
    // Ends the handle drag.
    void PanelPSMouseUp(int n, int X, int Y);
    // Ends a handle drag whose release never came (a dialog or another window took the
    // pointer), so its outlines and its undrawn handle do not linger.
    void endDrag();

    TMyPanelPS* PanelPS[4] = {};   // PanelPS1 .. PanelPS4
    OverlayShape* ShapePS[4] = {}; // ShapePS1 .. ShapePS4

private:
    // Puts the handles of e on page. Nothing for an element kind without handles or without
    // a page.
    void show(const RPaperData& e, CaretKind caret, TMyPanel* page);
    // Hides the handles, except handle held (0 for none), which stays present drawing nothing.
    void hide(int held);
    // Puts the outlines where the handles of e are now.
    void showOutlines(const RPaperData& e, CaretKind caret, TMyPanel* page);

    EditSession* m_session = nullptr;
    Window m_window;
};

} // namespace designer
