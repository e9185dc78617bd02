/*
 * Keeps four overlay widgets in step with the session's MCXY and moves them between the holder and
 * the page being edited. create must run first, since the other methods use its widgets and
 * session unchecked. SrcCXY picks the cross or the frame from Syu, while the rubber band is shown
 * by a call of its own and reads MCXY afresh at each paint.
 */
#include "designer/caretoverlay.h"

#include "designer/overlayshape.h"
#include "platform/colors.h"

#include <QPainter>
#include <algorithm>

namespace designer {

namespace {

void putOn(QWidget* page, QWidget* overlay)
{
    // setParent hides a widget, so it is called only when the parent really changes, and callers
    // show the widget afterwards.
    if (overlay->parentWidget() != page)
        overlay->setParent(page);
}

} // namespace

void CaretOverlay::create(QWidget* holder, EditSession& session)
{
    m_session = &session;
    m_holder = holder;
    ShapeR = new OverlayShape(OverlayShape::Kind::Filled, Qt::black, holder);
    ShapeC = new OverlayShape(OverlayShape::Kind::Filled, Qt::black, holder);
    ShapeMoji = new OverlayShape(OverlayShape::Kind::Outline,
                                 platform::toQColor(platform::SysColor::Highlight), holder);
    PaintBoxLine = new OverlayShape(OverlayShape::Kind::Custom, Qt::black, holder);
    PaintBoxLine->onPaint = [this](QPainter& p) { PaintBoxLinePaint(p); };
}

void CaretOverlay::SrcCXY(QWidget* page)
{
    RMCXY& c = m_session->MCXY;
    if (!page) {
        c.B = false;
        return;
    }
    if (c.B && c.Syu == CaretKind::Cross) {
        ShapeMoji->hide();
        putOn(page, ShapeR);
        putOn(page, ShapeC);
        // 17 pixels centred on the point: at Y1 = 50 the upright covers 42 to 58.
        ShapeR->setGeometry(c.X1, c.Y1 - 8, 1, 17);
        ShapeC->setGeometry(c.X1 - 8, c.Y1, 17, 1);
        ShapeR->show();
        ShapeC->show();
        ShapeR->raise();
        ShapeC->raise();
    } else if (c.B && c.Syu == CaretKind::Frame) {
        ShapeR->hide();
        ShapeC->hide();
        putOn(page, ShapeMoji);
        ShapeMoji->setGeometry(c.X1, c.Y1, c.W, c.H);
        ShapeMoji->show();
        ShapeMoji->raise();
    } else if (!c.B) {
        hide();
    }
}

void CaretOverlay::hide()
{
    ShapeR->hide();
    ShapeC->hide();
    ShapeMoji->hide();
}

void CaretOverlay::showRubberBand(QWidget* page)
{
    putOn(page, PaintBoxLine);
    PaintBoxLine->setGeometry(0, 0, page->width(), page->height());
    PaintBoxLine->show();
    PaintBoxLine->raise();
    PaintBoxLine->update();
}

void CaretOverlay::hidePaintBoxLine()
{
    PaintBoxLine->hide();
    // Under the holder again, the band is not deleted along with the page.
    putOn(m_holder, PaintBoxLine);
}

void CaretOverlay::PaintBoxLinePaint(QPainter& painter) const
{
    const RMCXY& c = m_session->MCXY;
    if (m_session->LineMode != 1 || (c.Syu != CaretKind::Box && c.Syu != CaretKind::Line))
        return;
    painter.setBrush(Qt::NoBrush);
    painter.setPen(platform::toQColor(platform::SysColor::Highlight));
    // drawRect's outline reaches one pixel past the QRect, so with corners at 10 and 30 the
    // rectangle spans 10 to 29 and the lines land on 10 and 30.
    if (c.Syu == CaretKind::Box)
        painter.drawRect(QRect(QPoint(std::min(c.X1, c.X2), std::min(c.Y1, c.Y2)),
                               QPoint(std::max(c.X1, c.X2) - 1, std::max(c.Y1, c.Y2) - 1)));
    else
        painter.drawLine(c.X1, c.Y1, c.X2, c.Y2);
}

} // namespace designer
