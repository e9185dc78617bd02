#pragma once

#include "designer/editsession.h"

#include <functional>

class OverlayShape;
class QWidget;
class TMyPanel;
class TMyPanelPS;
struct RPaperData;

namespace designer {

// The four resize handles of a selected line or picture, and the outlines that show where a
// handle drag has taken them. The widgets only show and hide here; what a drag does to the
// element stays with the window's commands, which report the change.
class HandleOverlay
{
public:
    // What a handle reports: its number (1 to 4) and the pointer in its own coordinates.
    using HandleEvent = std::function<void(int n, int x, int y)>;

    // Makes the handles and outlines, parked hidden in holder until a page takes them.
    void create(QWidget* holder, HandleEvent press, HandleEvent move, HandleEvent release);

    // Puts the handles of e on page; a line shows handles 1 and 3 only. Nothing for an element
    // kind without handles or without a page.
    void show(const RPaperData& e, CaretKind caret, TMyPanel* page);
    // Hides the handles, except handle held (0 for none), which stays present drawing nothing.
    void hide(int held);
    // Puts the outlines where the handles of e are now.
    void showOutlines(const RPaperData& e, CaretKind caret, TMyPanel* page);
    void hideOutlines();

    TMyPanelPS* PanelPS[4] = {};   // PanelPS1 .. PanelPS4
    OverlayShape* ShapePS[4] = {}; // ShapePS1 .. ShapePS4
};

} // namespace designer
