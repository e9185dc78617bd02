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
    return caret == CaretKind::Line || caret == CaretKind::Picture || caret == CaretKind::Barcode;
}

} // namespace

void HandleOverlay::create(QWidget* holder, EditSession& session, Window window)
{
    m_session = &session;
    m_window = std::move(window);
    for (int n = 1; n <= 4; ++n) {
        auto* handle = new TMyPanelPS(holder);
        handle->onMouseDown = [this, n](int x, int y) { PanelPSMouseDown(n, x, y); };
        handle->onMouseMove = [this, n](int x, int y) { PanelPSMouseMove(n, x, y); };
        handle->onMouseUp = [this, n](int x, int y) { PanelPSMouseUp(n, x, y); };
        PanelPS[n - 1] = handle;
        ShapePS[n - 1] = new OverlayShape(OverlayShape::Kind::Outline, Qt::black, holder);
    }
}

void HandleOverlay::PanelPSVT()
{
    if (const RPaperData* e = m_window.selected())
        show(*e, m_session->MCXY.Syu, m_window.page());
}

void HandleOverlay::PanelPSVF()
{
    hide(m_session->draggingHandle() ? m_session->psn : 0);
}

void HandleOverlay::ShapePSMove()
{
    if (const RPaperData* e = m_window.selected())
        showOutlines(*e, m_session->MCXY.Syu, m_window.page());
}

void HandleOverlay::ShapePSVF()
{
    for (OverlayShape* shape : ShapePS)
        shape->hide();
}

void HandleOverlay::PanelPSMouseDown(int n, int X, int Y)
{
    m_session->pressHandle(n, X, Y, m_window.selected());
}

void HandleOverlay::PanelPSMouseMove(int n, int X, int Y)
{
    if (!m_session->draggingHandle() || m_session->SelectData.Syu == ElementKind::Deleted)
        return;
    const RPaperData* selected = m_window.selected();
    if (!selected)
        return;
    RPaperData e = *selected;
    const QPoint to = m_session->handleTarget(X, Y);
    if (!dragHandle(e, n, m_session->MCXY.Syu, to.x(), to.y()))
        return;
    m_window.change(e);
    PanelPSVF();
    ShapePSMove();
}

void HandleOverlay::PanelPSMouseUp(int, int, int)
{
    endDrag();
}

void HandleOverlay::endDrag()
{
    m_session->releaseHandle();
    // The handle that held the drag comes back drawn, or goes when the element shows no handles.
    PanelPSVF();
    PanelPSVT();
    ShapePSVF();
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

} // namespace designer
