/*
 * Draws texts, lines, boxes and pictures given in page pixels onto a borrowed QPainter, which must
 * outlive the canvas. On the screen coordinates pass through unchanged; on a printer dx, dy and
 * scaled map them to whole device pixels, while devicePoint keeps fractions for glyph runs inside
 * a box. The calls that take a page number first ask pageInRange and draw nothing outside the
 * range. Each drawing call saves and restores the painter around its changes, so pen, clip and
 * transform do not reach the next element. The bool result is true even when nothing was drawn.
 */
#include "render/pagecanvas.h"

#include "platform/colors.h"
#include "platform/drawing.h"
#include "render/textlayout.h"

#include <algorithm>

namespace render {

namespace {

// The screen scale of the page; the designer has no zoom.
const Decimal GamenBai = Decimal::fromInt(1);

// The product is cut, not rounded: 5 at a factor of 1.5 is 7.5 and gives 7.
int truncScaled(int v, Decimal factor)
{
    return int((Decimal::fromInt(v) * factor).trunc());
}

// A width of 0 is Qt's cosmetic pen, still one device pixel wide, so a line whose scaled width is
// cut to 0 does not vanish. Negative widths are raised to 0 because QPen does not accept them.
QPen solidPen(int colour, int width)
{
    QPen pen(platform::toQColor(colour));
    pen.setWidth(std::max(width, 0));
    pen.setStyle(Qt::SolidLine);
    // Wide pens have round ends; a thin line leaves out its last pixel.
    pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap);
    pen.setJoinStyle(width > 1 ? Qt::RoundJoin : Qt::MiterJoin);
    return pen;
}

} // namespace

PageCanvas::PageCanvas(QPainter& painter) : m_painter(painter) {}

PageCanvas::PageCanvas(QPainter& painter, const PrinterScale& scale)
    : m_painter(painter), m_printer(true), m_scale(scale)
{
}

int PageCanvas::dx(int v) const
{
    // The offset is already in device pixels, so it comes off after scaling: v 100 at factor 6
    // with offset 50 gives 550.
    return m_printer ? truncScaled(v, m_scale.PrinterBai) - m_scale.poffset.x() : v;
}

int PageCanvas::dy(int v) const
{
    return m_printer ? truncScaled(v, m_scale.PrinterBai) - m_scale.poffset.y() : v;
}

// For lengths, which have no position and so take no printable-area offset.
int PageCanvas::scaled(int v) const
{
    return m_printer ? truncScaled(v, m_scale.PrinterBai) : v;
}

bool PageCanvas::pageInRange(int page) const
{
    // Both ends are included. With the default range 0..0, page 0 is drawn.
    return !m_printer || (m_scale.FromPg <= page && page <= m_scale.ToPg);
}

bool PageCanvas::FDrawText(int x1, int y1, int x2, int y2, int allH, const QString& t,
                           const QString& fontName, int fontHeight, unsigned flgDT, int foreColor,
                           int backColor, int backColorB, int fontB, int fontI, int fontU,
                           int fontS, int page)
{
    if (!pageInRange(page))
        return true;
    const QStringList lines = textLines(t);
    const platform::FontStyle style{fontB == 1, fontI == 1, fontU == 1, fontS == 1};

    m_painter.save();
    // Painted before the glyphs, which it would otherwise cover. Only the value 1 fills here,
    // whereas FDrawBox fills for anything but 0.
    if (backColorB == 1)
        m_painter.fillRect(platform::ltrb(dx(x1), dy(y1), dx(x2), dy(allH)),
                           platform::toQColor(backColor));

    // The text was measured on the screen; on paper it is that layout scaled by the factor of
    // every coordinate, glyphs and advances alike, so it fills its scaled rectangle as it did
    // on the screen. A font height rounded to device pixels would scale the glyphs by another
    // factor than the rectangle and cut the end of a text off or shift a centred one.
    const platform::CellFont screenFont(fontName, truncScaled(fontHeight, GamenBai), style);
    const platform::CellFont font =
        m_printer ? screenFont.scaled(m_scale.PrinterBai.toDouble()) : screenFont;
    m_painter.setPen(platform::toQColor(foreColor));
    m_painter.setBrush(Qt::NoBrush);

    if (lines.size() < 2) {
        platform::DrawText(m_painter, font, t, platform::ltrb(dx(x1), dy(y1), dx(x2), dy(y2)),
                           int(flgDT));
    } else {
        // The line step is added in page pixels and each sum is mapped afresh, so rounding does
        // not build up. With y1 10, y2 25 and factor 1.5, the tops 10, 25, 40 land on 15, 37, 60
        // before the offset.
        const int d = y2 - y1;
        for (int k = 0; k < int(lines.size()); ++k)
            platform::DrawText(m_painter, font, lines[k],
                               platform::ltrb(dx(x1), dy(y1 + k * d), dx(x2), dy(y2 + k * d)),
                               int(flgDT));
    }
    m_painter.restore();
    return true;
}

QPointF PageCanvas::devicePoint(const QRect& box, QPointF p) const
{
    if (!m_printer)
        return p;
    const double bai = m_scale.PrinterBai.toDouble();
    // The box's corner is cut to a whole pixel like any coordinate, and the distance from it is
    // scaled without cutting. At factor 1.5 and offset 0, box x 11 and p.x 14.5 give 16 + 5.25 =
    // 21.25.
    return {dx(box.x()) + (p.x() - box.x()) * bai, dy(box.y()) + (p.y() - box.y()) * bai};
}

platform::CellFont PageCanvas::deviceFont(const TextPaint& paint) const
{
    const platform::CellFont screenFont(paint.fontName, truncScaled(paint.fontHeight, GamenBai),
                                        paint.style);
    return m_printer ? screenFont.scaled(m_scale.PrinterBai.toDouble()) : screenFont;
}

bool PageCanvas::FDrawFittedText(const QRect& box, int x, int y, int w, int allH, const QString& t,
                                 const TextPaint& paint, double stretch, int page)
{
    if (!pageInRange(page))
        return true;
    // The far corner is left plus width because QRect::right() is one less, and deviceRect takes
    // exclusive edges.
    const QRect clip =
        deviceRect(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
    const platform::CellFont font = deviceFont(paint);
    // Line height of the unscaled font, in page pixels, since y + k * step is mapped by dy
    // afterwards. Taking it from the device font would scale the step twice on a printer.
    const int step = platform::CellFont(paint.fontName, paint.fontHeight, paint.style).lineHeight();

    m_painter.save();
    // Intersecting keeps a clip the caller has already set; replacing it could let text out of
    // that area.
    m_painter.setClipRect(clip, Qt::IntersectClip);
    if (paint.fillBack)
        m_painter.fillRect(platform::ltrb(dx(x), dy(y), dx(x + w), dy(y + allH)),
                           platform::toQColor(paint.backColor));
    m_painter.setPen(platform::toQColor(paint.foreColor));
    m_painter.setBrush(Qt::NoBrush);
    const QStringList lines = textLines(t);
    for (int k = 0; k < int(lines.size()); ++k) {
        // Each line's corner is mapped as FDrawText maps its line rectangles; the narrowing
        // is a scale about that corner, so a line keeps its start.
        m_painter.save();
        m_painter.translate(dx(x), dy(y + k * step));
        m_painter.scale(stretch, 1.0);
        font.drawLine(m_painter, 0, 0, lines[k]);
        // Drops this line's translation and stretch; the next line's translation would otherwise
        // be added to them.
        m_painter.restore();
    }
    m_painter.restore();
    return true;
}

bool PageCanvas::FDrawVerticalText(const QRect& box, const VerticalLayout& layout,
                                   const TextPaint& paint, int page)
{
    if (!pageInRange(page))
        return true;
    const QRect clip =
        deviceRect(box.left(), box.top(), box.left() + box.width(), box.top() + box.height());
    const platform::CellFont font = deviceFont(paint);

    m_painter.save();
    m_painter.setClipRect(clip, Qt::IntersectClip);
    if (paint.fillBack && !layout.extent.isEmpty()) {
        const QRectF extent(devicePoint(box, layout.extent.topLeft()),
                            devicePoint(box, layout.extent.bottomRight()));
        // Fractional edges are widened outwards to whole pixels, so the background does not stop
        // short of the extent: 10.25 to 20.5 becomes 10 to 21.
        m_painter.fillRect(extent.toAlignedRect(), platform::toQColor(paint.backColor));
    }
    m_painter.setPen(platform::toQColor(paint.foreColor));
    m_painter.setBrush(Qt::NoBrush);
    for (const VerticalRun& run : layout.runs) {
        m_painter.save();
        m_painter.translate(devicePoint(box, run.origin));
        if (run.rotated)
            m_painter.rotate(90);
        // Painter transforms act on the text in reverse order of these calls: it is scaled first,
        // then turned, then moved. scaleX therefore acts along the run's own writing direction
        // even when the run is rotated.
        m_painter.scale(run.scaleX, run.scaleY);
        font.drawLine(m_painter, 0, 0, run.text);
        m_painter.restore();
    }
    m_painter.restore();
    return true;
}

bool PageCanvas::FDrawLine(int x1, int y1, int x2, int y2, int lineColor, int /*lineSyu*/,
                           int lineSize, int /*syu*/, int page)
{
    if (!pageInRange(page))
        return true;
    m_painter.save();
    m_painter.setBrush(Qt::NoBrush);
    m_painter.setPen(solidPen(lineColor, scaled(lineSize)));
    m_painter.drawLine(dx(x1), dy(y1), dx(x2), dy(y2));
    m_painter.restore();
    return true;
}

bool PageCanvas::FDrawBox(int x1, int y1, int x2, int y2, int lineColor, int /*lineSyu*/,
                          int penWidth, int /*syu*/, int backColor, int backColorB, int page)
{
    if (!pageInRange(page))
        return true;
    // Corners are mapped first and sorted afterwards, so the size test below sees device pixels. A
    // box thinner than one pixel there gets neither fill nor outline.
    int l = dx(x1), t = dy(y1), r = dx(x2), b = dy(y2);
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    if (r - l < 1 || b - t < 1)
        return true;
    m_painter.save();
    if (backColorB != 0)
        m_painter.fillRect(platform::ltrb(l, t, r, b), platform::toQColor(backColor));
    m_painter.setBrush(Qt::NoBrush);
    m_painter.setPen(solidPen(lineColor, scaled(penWidth)));
    // The outline runs along the last pixel inside the right and bottom edges (a stroked
    // QRect covers one pixel more than its size).
    m_painter.drawRect(QRect(l, t, r - l - 1, b - t - 1));
    m_painter.restore();
    return true;
}

QRect PageCanvas::deviceRect(int x1, int y1, int x2, int y2) const
{
    int l = dx(x1), t = dy(y1), r = dx(x2), b = dy(y2);
    if (l > r)
        std::swap(l, r);
    if (t > b)
        std::swap(t, b);
    return platform::ltrb(l, t, r, b);
}

// The rectangles are already in device pixels, so neither scale nor offset is applied; mapping
// them again would misplace them on a printer.
bool PageCanvas::fillDeviceRects(const std::vector<QRectF>& rects, int colour, int page)
{
    if (!pageInRange(page) || rects.empty())
        return true;
    m_painter.save();
    m_painter.setRenderHint(QPainter::Antialiasing, false);
    const QColor c = platform::toQColor(colour);
    for (const QRectF& rect : rects)
        m_painter.fillRect(rect, c);
    m_painter.restore();
    return true;
}

bool PageCanvas::FDrawImage(int x, int y, int w, int h, const QImage& image)
{
    if (image.isNull())
        return true;
    // Width and height are scaled on their own rather than as differences of mapped edges, so the
    // size does not depend on the position and equals deviceSize. At factor 1.5, x 1 and w 3 give
    // width 4, where the mapped edges 1 and 6 would give 5.
    const QRect target = m_printer ? QRect(dx(x), dy(y), scaled(w), scaled(h)) : QRect(x, y, w, h);
    // Scaling can also cut a small picture's side to 0.
    if (target.width() <= 0 || target.height() <= 0)
        return true;
    m_painter.save();
    m_painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    m_painter.drawImage(target, image);
    m_painter.restore();
    return true;
}

} // namespace render
