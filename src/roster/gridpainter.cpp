/*
 * Builds one raster picture back to front: white ground and frozen bands, selection fill, grid
 * lines, header cells, data cells, then the panel colour over what lies beyond the table. Lines
 * and cells come from separate walks over the columns, and they line up because each walk starts
 * at column 0's width with column PosH + 1 and adds the same widths. Rows go the same way from
 * DHeight and PosV + 1. The selection frame is a separate step with a painter of the caller's, so
 * it is not part of the picture.
 */
#include "roster/gridpainter.h"

#include "platform/colors.h"
#include "platform/drawing.h"

#include <algorithm>

namespace roster {

using platform::DrawText;
using platform::lineTo;
using platform::ltrb;

namespace {

// A cell's text for drawing, without a copy: valid while the row is unchanged.
QString unowned(QStringView text)
{
    return QString::fromRawData(text.data(), text.size());
}

void drawPicture(QPainter& p, const PictureRef& pic, const QRect& target)
{
    if (target.width() <= 0 || target.height() <= 0)
        return;
    // At most the cell's size; a picture smaller than its cell is stretched up here.
    const QImage image = pic->image(target.size());
    // A picture that yields no image leaves the cell's background as it is.
    if (!image.isNull())
        p.drawImage(target, image);
}

int alignFlags(int align)
{
    // Any value other than 1 and 2 means left.
    return align == 1 ? platform::DT_CENTER : align == 2 ? platform::DT_RIGHT : platform::DT_LEFT;
}

} // namespace

bool PaintGrid(QImage& image, const GridPaintInput& in)
{
    const Roster& t = *in.table;
    // XY[1] is read below, so two edges are the least that will do; columnEdges gives that many
    // for a single column. The test comes before the image is touched.
    if (in.XY.size() < 2 || (t.colCount() == 0))
        return false;
    // A default QSize is -1 by -1 and ends up as an empty picture here.
    const int W = std::max(in.visible.width(), 0);
    const int H = std::max(in.visible.height(), 0);
    // An image of the right size is used again with its old pixels, so the fills below have to
    // cover all of it.
    if (image.size() != QSize(W, H))
        image = QImage(W, H, QImage::Format_RGB32);
    // A QPainter cannot start on an image without pixels; an empty view still counts as painted.
    if (W == 0 || H == 0)
        return true;

    const int cols = t.colCount();
    const int rows = t.rowCount();
    const QColor shadow = platform::toQColor(platform::SysColor::BtnShadow);
    const QColor lineColor = platform::toQColor(in.LineColor);
    const QColor fix = platform::toQColor(in.FixColor);
    const int w0 = t.column(0).Width;
    // The bands and the frozen line use X1, the cells w0. Both are column 0's width only while
    // in.XY was computed from the roster as it now stands.
    const int X1 = in.XY[1];

    QPainter p(&image);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.fillRect(0, 0, W, H, Qt::white);
    p.fillRect(ltrb(0, 0, W, in.DHeight), fix);
    p.fillRect(ltrb(0, 0, X1, H), fix);

    // Selection fill; a selection wholly in the header row only gets the frame.
    const Selection& s = in.sel;
    if (s.valid() && std::max(s.SY1, s.SY2) >= 1) {
        const int l = cellLeft(t, in.PosH, std::min(s.SX1, s.SX2));
        // The fill is placed by row 0's height, the lines and cells by DHeight, so the two must be
        // equal for the fill to meet its cells.
        const int tp =
            cellTop(t, in.PosV, std::min(s.SY1, s.SY2), (t.rowCount() == 0) ? 0 : t.rowHeight(0));
        const int r = cellRight(t, in.PosH, std::max(s.SX1, s.SX2));
        const int b = cellBottom(t, in.PosV, std::max(s.SY1, s.SY2),
                                 (t.rowCount() == 0) ? 0 : t.rowHeight(0));
        const QRect rect = ltrb(l, tp, std::min(r, W + 1), std::min(b, H + 1));
        // Data columns or rows that are scrolled away have both edges on the frozen edge, so a
        // selection wholly among them gives an empty rectangle and no fill.
        if (rect.isValid()) {
            p.fillRect(rect, platform::toQColor(platform::SysColor::GradientInactiveCaption));
            p.setPen(lineColor);
            p.setBrush(Qt::NoBrush);
            p.drawRect(rect.adjusted(0, 0, -1, -1));
        }
    }

    // Header separators at the left edge of every painted data column.
    p.setBrush(Qt::NoBrush);
    p.setPen(shadow);
    {
        // With w0 = 40, PosH = 2, columns 3 and 4 of 100 and 80 pixels and W = 150, lines fall at
        // 40 and 140; the next x is 220 and ends the walk. The 64-bit sum keeps very wide columns
        // from overflowing.
        int64_t x = w0;
        for (int i = in.PosH + 1; x < W && i < cols; ++i) {
            lineTo(p, int(x), 0, int(x), in.DHeight);
            x += t.column(i).Width;
        }
    }
    lineTo(p, in.XY[0], 0, in.XY[0], H);
    lineTo(p, X1, 0, X1, H);
    lineTo(p, 0, in.DHeight, W, in.DHeight);

    p.setPen(lineColor);
    {
        int64_t x = w0;
        for (int i = in.PosH + 1; x < W && i < cols; ++i) {
            lineTo(p, int(x), in.DHeight, int(x), H);
            x += t.column(i).Width;
        }
    }
    // The walk above began at w0 and put the line colour over the frozen edge, so that edge is
    // drawn again in the shadow colour.
    p.setPen(shadow);
    lineTo(p, X1, 0, X1, H);
    p.setPen(lineColor);

    // Cells take the roster's height exactly, so the vertical placement below is right.
    const platform::CellFont rosterFont(in.fontName, in.fontSize);
    p.setPen(Qt::black);
    const int single = platform::DT_SINGLELINE;
    const int centred = platform::DT_CENTER | platform::DT_VCENTER | single;

    // Header row.
    const int headerRowH = (t.rowCount() == 0) ? 0 : t.rowHeight(0);
    if (rows > 0) {
        DrawText(p, rosterFont, unowned(t.text(0, 0)), ltrb(3, 2, w0 - 3, in.DHeight - 2), centred);
        int64_t x = w0;
        for (int i = in.PosH + 1; x < W && i < cols; ++i) {
            const int cw = t.column(i).Width;
            const int kind = t.kind(0, i);
            const PictureRef& picture = t.picture(0, i);
            if (kind == 0) {
                const QString name = unowned(t.text(0, i));
                // A copy, so that shrinking one name leaves the font of the other columns alone.
                platform::CellFont f = rosterFont;
                const int tw = f.width(name);
                if (tw > cw - 6) {
                    // The column name shrinks to fit; a column too narrow for any text still
                    // gets the smallest font rather than a size of zero or below.
                    const int h = int(int64_t(cw - 6) * in.fontSize / std::max(tw, 1));
                    // At size 14, a name 120 pixels wide in a column of 66 gets 60 * 14 / 120 = 7.
                    f = platform::CellFont(in.fontName, std::max(h, 1));
                }
                DrawText(p, f, name, ltrb(int(x) + 3, 2, int(x) + cw - 3, in.DHeight - 2), centred);
            } else if (kind == 1 && picture) {
                // Only the fitted width is used; the height is that of the header band less its
                // margins.
                if (auto fit = fitPicture(picture->width(), picture->height(), cw, headerRowH))
                    drawPicture(p, picture, ltrb(int(x) + 1, 2, int(x) + fit->w, in.DHeight - 2));
            }
            x += cw;
        }
    }

    // Data rows.
    const int hA = rosterFont.lineHeight();
    int64_t y = in.DHeight;
    // Declared outside the row loop because the panel fill at the end needs the right edge where
    // the last walk stopped.
    int64_t x = w0;
    for (int r = in.PosV + 1; y < H && r < rows; ++r) {
        const int rh = t.rowHeight(r);
        const int yi = int(y);
        // The number column is frozen, so its text is drawn apart from the column walk and
        // whatever PosH is.
        DrawText(p, rosterFont, unowned(t.text(r, 0)), ltrb(3, yi + 2, w0 - 2, yi + rh - 2),
                 centred);
        x = w0;
        for (int c = in.PosH + 1; x < W && c < cols; ++c) {
            const RColSet& cs = t.column(c);
            const int xi = int(x);
            const int kind = t.kind(r, c);
            const PictureRef& picture = t.picture(r, c);
            if (kind == 0) {
                // In a row of 40 with a line height of 20, the centre offset is 10 and the bottom
                // offset 17; the 2 pixels of top margin are added to either.
                const int py = cs.TCB == 1 ? (rh - hA) / 2 : cs.TCB == 2 ? rh - hA - 3 : 0;
                if (!t.text(r, c).isEmpty())
                    DrawText(p, rosterFont, unowned(t.text(r, c)),
                             ltrb(xi + 5, yi + 2 + py, xi + cs.Width - 2, yi + rh - 2),
                             alignFlags(cs.Align) | single);
            } else if (kind == 1 && picture && picture->width() > 0 && picture->height() > 0) {
                if (auto fit = fitPicture(picture->width(), picture->height(), cs.Width, rh)) {
                    // A 400 by 300 picture in a 100 by 60 cell is fitted to 80 by 60, so it moves
                    // right by 10 when centred and by 20 when right-aligned.
                    const int px = cs.Align == 1   ? (cs.Width - fit->w) / 2
                                   : cs.Align == 2 ? cs.Width - fit->w
                                                   : 0;
                    const int py = cs.TCB == 1   ? (rh - fit->h) / 2
                                   : cs.TCB == 2 ? rh - fit->h - 1
                                                 : 0;
                    drawPicture(p, picture, QRect(xi + 1 + px, yi + 1 + py, fit->w, fit->h));
                }
            }
            x += cs.Width;
        }
        // y moves on first, so the line drawn next closes this row at its bottom edge.
        y += rh;
        p.setPen(shadow);
        lineTo(p, 0, int(y), X1, int(y));
        p.setPen(lineColor);
        lineTo(p, X1, int(y), W, int(y));
        // The next row's texts need the black pen back.
        p.setPen(Qt::black);
    }
    if (rows <= in.PosV + 1) {
        // No data row painted: the columns still end where the header's do.
        x = w0;
        for (int c = in.PosH + 1; x < W && c < cols; ++c)
            x += t.column(c).Width;
    }

    // Beyond the last column and below the last row the panel shows through.
    if (x + 1 < W)
        p.fillRect(ltrb(int(x) + 1, 0, W, H), in.panelColor);
    // The line at y closes the last row and must stay visible, so the fill starts one pixel below
    // it.
    if (y + 1 < H)
        p.fillRect(ltrb(0, int(y) + 1, W, H), in.panelColor);
    return true;
}

void PaintSelectionFrame(QPainter& painter, const Roster& t, int PosH, int PosV, const Selection& s)
{
    // A selection with any corner still at -1 has no cell to frame.
    if (!s.valid())
        return;
    const int header = (t.rowCount() == 0) ? 0 : t.rowHeight(0);
    const int l = cellLeft(t, PosH, std::min(s.SX1, s.SX2));
    const int tp = cellTop(t, PosV, std::min(s.SY1, s.SY2), header);
    // The 2 added here and the 3 taken off in drawRect leave the cell's width less one: edges 40
    // and 140 give a rectangle from 40.5 to 139.5.
    const int r = cellRight(t, PosH, std::max(s.SX1, s.SX2)) + 2;
    const int b = cellBottom(t, PosV, std::max(s.SY1, s.SY2), header) + 2;
    painter.save();
    QPen pen(Qt::black);
    pen.setWidth(2);
    // Qt's default bevel join would cut the corners off.
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    // A 2-pixel pen centred on the inner rectangle covers the cell's border pixels.
    painter.drawRect(QRectF(l + 0.5, tp + 0.5, r - l - 3, b - tp - 3));
    painter.restore();
}

} // namespace roster
