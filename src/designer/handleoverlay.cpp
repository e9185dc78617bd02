#include "designer/handleoverlay.h"

#include "designer/handlegeometry.h"
#include "designer/overlayshape.h"
#include "designer/tmypanel.h"
#include "designer/tmypanelps.h"
#include "model/model.h"

namespace designer {

namespace {

// Puts the four handle overlays of a selected line or picture on the page at their points;
// a line has no handles 2 and 4. place moves one overlay to the top-left given.
template <typename Overlay, typename Place>
void layOutHandles(Overlay* const (&overlays)[4], const RPaperData& e, CaretKind caret,
                   TMyPanel* panel, Place place)
{
    for (int n = 1; n <= 4; ++n) {
        Overlay* overlay = overlays[n - 1];
        if (caret == CaretKind::Line && (n == 2 || n == 4)) {
            overlay->hide();
            continue;
        }
        if (overlay->parentWidget() != panel)
            overlay->setParent(panel);
        const QPoint p = handlePoint(e, n);
        place(overlay, handleTopLeft(p.x(), p.y()));
        overlay->show();
        overlay->raise();
    }
}

bool hasHandles(CaretKind caret)
{
    return caret == CaretKind::Line || caret == CaretKind::Picture;
}

} // namespace

void HandleOverlay::create(QWidget* holder, HandleEvent press, HandleEvent move,
                           HandleEvent release)
{
    for (int n = 1; n <= 4; ++n) {
        auto* handle = new TMyPanelPS(holder);
        handle->onMouseDown = [press, n](int x, int y) { press(n, x, y); };
        handle->onMouseMove = [move, n](int x, int y) { move(n, x, y); };
        handle->onMouseUp = [release, n](int x, int y) { release(n, x, y); };
        PanelPS[n - 1] = handle;
        ShapePS[n - 1] = new OverlayShape(OverlayShape::Kind::Outline, Qt::black, holder);
    }
}

void HandleOverlay::show(const RPaperData& e, CaretKind caret, TMyPanel* page)
{
    if (!page || !hasHandles(caret))
        return;
    layOutHandles(PanelPS, e, caret, page, [](TMyPanelPS* handle, QPoint at) {
        handle->move(at);
        handle->setPaintsNothing(false);
    });
}

void HandleOverlay::hide(int held)
{
    for (int n = 1; n <= 4; ++n) {
        TMyPanelPS* handle = PanelPS[n - 1];
        // Hiding the handle under the pointer would end its grab: the drag would stop at the
        // first step and the release would never come. It stays, drawing nothing, until then.
        if (n == held && handle->isVisible()) {
            handle->setPaintsNothing(true);
            continue;
        }
        handle->hide();
        handle->setPaintsNothing(false);
    }
}

void HandleOverlay::showOutlines(const RPaperData& e, CaretKind caret, TMyPanel* page)
{
    if (!page || !hasHandles(caret))
        return;
    layOutHandles(ShapePS, e, caret, page, [](OverlayShape* shape, QPoint at) {
        shape->setGeometry(QRect(at, QSize(PSWidth, PSWidth)));
    });
}

void HandleOverlay::hideOutlines()
{
    for (OverlayShape* shape : ShapePS)
        shape->hide();
}

} // namespace designer
