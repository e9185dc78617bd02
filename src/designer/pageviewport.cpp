/*
 * Shows a page behind a sunken panel with two scroll bars and turns bar changes and wheel turns
 * into page positions. A changed bar clamps its own position and then asks the window for a whole
 * layout; that layout comes back to layOut, which reads both positions and moves the page. The
 * page is fetched anew through the window's callback each time, so it may be absent or replaced
 * between calls.
 */
#include "designer/pageviewport.h"

#include "platform/colors.h"
#include "platform/widgets/vclscrollbar.h"
#include "render/pagegeometry.h"

#include <QEvent>
#include <QFrame>
#include <QScrollBar>
#include <QWheelEvent>
#include <algorithm>

namespace designer {

namespace {

constexpr int ScrollBarThickness = 17;
constexpr int WheelStep = 30; // the scroll bars' small step
constexpr int LargeStep = 90; // the scroll bars' step for a click beside the thumb

} // namespace

PageViewport::PageViewport(QWidget* parent, Window window)
    : QObject(parent), m_window(std::move(window))
{
    PanelB = new QFrame(parent);
    PanelB->setFrameShape(QFrame::Panel);
    PanelB->setFrameShadow(QFrame::Sunken);
    PanelB->setAutoFillBackground(true);
    QPalette pal = PanelB->palette();
    pal.setColor(QPalette::Window, platform::toQColor(platform::SysColor::AppWorkspace));
    PanelB->setPalette(pal);
    ScrollBarV = new platform::VclScrollBar(Qt::Vertical, parent);
    ScrollBarH = new platform::VclScrollBar(Qt::Horizontal, parent);
    for (platform::VclScrollBar* bar : {ScrollBarV, ScrollBarH}) {
        QScrollBar* w = bar->widget();
        w->setFocusPolicy(Qt::NoFocus);
        w->setSingleStep(WheelStep);
        // The thumb is as long as the viewport, but a click beside it moves by the large step,
        // not by a whole viewport. The action has moved the slider, not yet the value.
        connect(w, &QAbstractSlider::actionTriggered, this, [w](int action) {
            // Both branches start from value(), which still holds the position before the click,
            // so the built-in page step is replaced and not added to. From 100 the thumb goes to
            // 190, but with a maximum of 150 it stops at 150.
            if (action == QAbstractSlider::SliderPageStepAdd)
                w->setSliderPosition(std::min(w->value() + LargeStep, w->maximum()));
            else if (action == QAbstractSlider::SliderPageStepSub)
                w->setSliderPosition(std::max(w->value() - LargeStep, w->minimum()));
        });
        // A wheel turn over a bar scrolls the page as anywhere else in the window.
        takeWheelOf(w);
    }
    ScrollBarV->onChange = [this] { ScrollBarVChange(); };
    ScrollBarH->onChange = [this] { ScrollBarHChange(); };
}

void PageViewport::layOut(int top, int width, int height)
{
    const int K = PageKugiri;
    // In a window 800 x 600 with top 60 the panel gets 783 x 523, which leaves 17 pixels at the
    // right and the bottom for the bars. The max calls keep a very small window from giving
    // negative sizes.
    PanelB->setGeometry(0, top, std::max(0, width - ScrollBarThickness),
                        std::max(0, height - (top + ScrollBarThickness)));
    const int vw = PanelB->width();
    const int vh = PanelB->height();
    ScrollBarV->widget()->setGeometry(vw, top + 1, ScrollBarThickness, std::max(0, vh - 2));
    ScrollBarH->widget()->setGeometry(1, top + vh, std::max(0, vw - 2), ScrollBarThickness);

    // Without a page the panel and bars are still placed, but the bars keep their former range.
    QWidget* page = m_window.page();
    if (!page)
        return;
    // The page size is cleared first, so that the new maximum is not set against the one left from
    // the last layout. With the margin of 5 a page 1000 high gives a maximum of 1015.
    ScrollBarV->setPageSize(0);
    ScrollBarV->setMax(page->height() + 3 * K);
    ScrollBarV->setPageSize(vh);
    const render::AxisPlacement v =
        render::placePageAxis(page->height(), vh, ScrollBarV->Position(), K, false);
    ScrollBarH->setPageSize(0);
    ScrollBarH->setMax(page->width() + 3 * K);
    ScrollBarH->setPageSize(vw);
    const render::AxisPlacement h =
        render::placePageAxis(page->width(), vw, ScrollBarH->Position(), K, true);
    page->move(h.pageStart, v.pageStart);
}

void PageViewport::ScrollBarVChange()
{
    if (QWidget* page = m_window.page()) {
        // The position is only ever lowered here; one within the limit is left as it is.
        const int p = render::clampScrollPosition(ScrollBarV->Position(), page->height(),
                                                  PanelB->height(), PageKugiri);
        if (p < ScrollBarV->Position())
            ScrollBarV->setPosition(p);
    }
    // The layout is asked for even when the position was not corrected, because this is what moves
    // the page.
    m_window.layOutWindow();
}

void PageViewport::ScrollBarHChange()
{
    if (QWidget* page = m_window.page()) {
        const int p = render::clampScrollPosition(ScrollBarH->Position(), page->width(),
                                                  PanelB->width(), PageKugiri);
        if (p < ScrollBarH->Position())
            ScrollBarH->setPosition(p);
    }
    m_window.layOutWindow();
}

void PageViewport::FormMouseWheelDown()
{
    if (m_window.wheelBlocked())
        return;
    ScrollBarV->setPosition(ScrollBarV->Position() + WheelStep);
}

void PageViewport::FormMouseWheelUp()
{
    if (m_window.wheelBlocked())
        return;
    ScrollBarV->setPosition(ScrollBarV->Position() - WheelStep);
}

void PageViewport::wheelSteps(int angleDelta)
{
    // The counter is a member, so its state carries over from one wheel event to the next.
    m_wheelRemainder.turn(
        angleDelta, [this] { FormMouseWheelDown(); }, [this] { FormMouseWheelUp(); });
}

void PageViewport::takeWheelOf(QWidget* w)
{
    w->installEventFilter(this);
}

bool PageViewport::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::Wheel)
        return QObject::eventFilter(watched, event);
    wheelSteps(static_cast<QWheelEvent*>(event)->angleDelta().y());
    // The event ends here; otherwise the watched widget would handle the same turn as well.
    return true;
}

} // namespace designer
