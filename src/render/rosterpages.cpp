#include "render/rosterpages.h"

#include "common/helpers.h"
#include "platform/drawing.h"
#include "render/picturefit.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

namespace render {

using platform::CellFont;
using platform::ltrb;

namespace {

constexpr int64_t S = Decimal::Scale;

int clampInt(int64_t v)
{
    return int(std::clamp<int64_t>(v, INT_MIN, INT_MAX));
}

// The reduction applied to whole pixels, truncated toward zero as the layout demands. Every
// T(v x pp + n) is taken from the exact product: pp has four decimals, so v x pp is exact in
// ten-thousandths and no binary rounding can move a truncation.
struct Reduce
{
    int64_t pp; // raw ten-thousandths

    int operator()(int64_t v) const { return clampInt(v * pp / S); }
    int plus(int64_t v, int64_t n) const { return clampInt((v * pp + n * S) / S); }
};

// The desktop's axis-aligned line over the wide arithmetic of the layout.
void lineTo(QPainter& p, int64_t x1, int64_t y1, int64_t x2, int64_t y2)
{
    platform::lineTo(p, clampInt(x1), clampInt(y1), clampInt(x2), clampInt(y2));
}

QRect rectOf(int64_t left, int64_t top, int64_t right, int64_t bottom)
{
    return ltrb(clampInt(left), clampInt(top), clampInt(right), clampInt(bottom));
}

// The picture stretched into `target`, decoded no larger than the device pixels it covers, so a
// page for a printer gets a sharp picture and a page on the screen a small one. Decoded copies
// live in the process-wide cache, so a page repainted or a picture shared by many cells is
// decoded once, and memory stays bounded however many pages are painted.
void drawPicture(QPainter& p, const Picture& picture, const QRect& target)
{
    if (target.width() <= 0 || target.height() <= 0)
        return;
    const QSizeF device = p.combinedTransform().mapRect(QRectF(target)).size();
    const QSize drawn(std::max(1, int(std::ceil(device.width()))),
                      std::max(1, int(std::ceil(device.height()))));
    const QImage image = picture.image(drawn);
    if (!image.isNull())
        p.drawImage(target, image);
}

// A positive roster font reduced below a pixel stays a pixel: a height of 0 would mean the
// default size, larger than the roster's own.
int reducedFontHeight(int fontHeight, const Reduce& T)
{
    const int h = T(fontHeight);
    return fontHeight > 0 ? std::max(h, 1) : h;
}

} // namespace

RosterLayout layoutRoster(const RosterPrintInput& in)
{
    RosterLayout L;
    // truncate(P x mm / 25.4), from the exact millimetres.
    const auto toPixels = [&](Decimal mm) {
        return clampInt(int64_t(in.screenDpi) * mm.raw() * 10 / (254 * S));
    };
    L.xx0 = toPixels(in.marginLeft);
    L.yy0 = toPixels(in.marginTop);
    L.xx99 = toPixels(in.marginRight);
    L.yy99 = toPixels(in.marginBottom);

    L.X.push_back(0);
    int64_t x = 0;
    if (in.table) {
        const int cols = in.table->colCount();
        for (int c = 0; c < cols; ++c) {
            x += in.table->column(c).Width;
            L.X.push_back(clampInt(x));
        }
    }
    L.wwK = clampInt(x);
    // A paper narrower than its margins draws the table at no width rather than mirrored.
    L.ww = std::max(0, clampInt(int64_t(in.paperWidth) - L.xx0 - L.xx99));
    if (L.ww < L.wwK) {
        // wwK > ww >= 0 here, so the quotient has a divisor.
        L.pp = Decimal::fromInt(L.ww) / Decimal::fromInt(L.wwK);
    } else {
        L.pp = Decimal::fromInt(1);
        L.ww = L.wwK;
    }
    return L;
}

int rosterRowsTop(const RosterPrintInput& in, const RosterLayout& layout)
{
    const Reduce T{layout.pp.raw()};
    return clampInt(int64_t(layout.yy0) + 40 + T(in.DHeight));
}

std::vector<RosterPage> paginateRoster(const RosterPrintInput& in, const RosterLayout& layout)
{
    const Reduce T{layout.pp.raw()};
    const int rows = in.table ? in.table->rowCount() : 0;
    const int64_t top = rosterRowsTop(in, layout);
    const int64_t limit = int64_t(in.paperHeight) - layout.yy99;
    std::vector<RosterPage> pages;
    int r = 1;
    do {
        RosterPage page;
        page.firstRow = r;
        int64_t yy = top;
        // A row that would end exactly at the bottom margin goes to the next page.
        while (r < rows && yy + T(in.table->rowHeight(r)) < limit) {
            yy += T(in.table->rowHeight(r));
            ++r;
        }
        // A row that does not fit even on an empty page never will: it goes alone, clipped, so
        // the pages always end.
        if (r == page.firstRow && r < rows)
            ++r;
        page.endRow = r;
        pages.push_back(page);
    } while (r < rows);
    return pages;
}

void paintRosterPage(QPainter& p, const RosterPrintInput& in, const RosterLayout& L,
                     const RosterPage& page)
{
    const int W = in.paperWidth;
    const int H = in.paperHeight;
    const Reduce T{L.pp.raw()};
    const int64_t xx0 = L.xx0;
    const QColor black(Qt::black);
    const QColor fix = platform::toQColor(in.FixColor);
    const QPen linePen(platform::toQColor(in.LineColor));

    p.save();
    p.fillRect(ltrb(0, 0, W, H), Qt::white);

    // The title is centred on the paper, not on the table, and is never reduced.
    const CellFont titleFont(in.fontName, 20);
    p.setPen(black);
    titleFont.drawLine(p, (W - titleFont.width(in.title)) / 2, L.yy0, in.title);

    int64_t yy = int64_t(L.yy0) + 40;
    const int dh = T(in.DHeight);
    p.fillRect(rectOf(xx0, yy, xx0 + L.ww, yy + dh), fix);
    p.setBrush(Qt::NoBrush);
    p.setPen(linePen);
    for (const int x : L.X)
        lineTo(p, xx0 + T(x), yy, xx0 + T(x), yy + dh);
    lineTo(p, xx0, yy, xx0 + L.ww, yy);
    lineTo(p, xx0, yy + dh, xx0 + L.ww, yy + dh);

    if (!in.table || L.X.size() < 2) {
        p.restore();
        return;
    }
    const Roster& t = *in.table;
    const int rows = t.rowCount();
    const int cols = int(L.X.size()) - 1;
    const std::vector<int>& X = L.X;
    const int fontHeight = reducedFontHeight(FVal(in.fontSize), T);
    const CellFont rowFont(in.fontName, fontHeight);
    const int centred = platform::DT_SINGLELINE | platform::DT_VCENTER | platform::DT_CENTER;

    // Header names.
    if (rows > 0) {
        const int64_t nameTop = yy + T(2);
        const int64_t nameBottom = yy + T(int64_t(in.DHeight) - 2);
        p.setPen(black);
        if (t.colCount() > 0 && t.kind(0, 0) == 0)
            platform::DrawText(p, rowFont, t.text(0, 0).toString(),
                               rectOf(xx0 + 2, nameTop, T(X[1]) + xx0 - 2, nameBottom), centred);
        const int nameCols = std::min(cols, t.colCount());
        for (int c = 1; c < nameCols; ++c) {
            const RListCell cell = t.cell(0, c);
            const int64_t cw = t.column(c).Width;
            if (cell.Syu == 0) {
                // A name wider than its column less 4 pixels gets a proportionally smaller
                // font; the next name starts again from the roster's.
                int h = fontHeight;
                CellFont font = rowFont;
                const int64_t tw = font.width(cell.TextData);
                const int64_t room = cw * L.pp.raw() - 4 * S; // ten-thousandths
                if (tw > 0 && tw * S > room) {
                    h = clampInt(room * h / (tw * S));
                    // A column too narrow for any text shows no name rather than one at the
                    // default size.
                    if (h <= 0)
                        continue;
                    font = CellFont(in.fontName, h);
                }
                platform::DrawText(
                    p, font, cell.TextData,
                    rectOf(T(X[c]) + xx0 + 2, nameTop, T(X[c + 1]) + xx0 - 2, nameBottom), centred);
            } else if (cell.BMPData) {
                const int headerH = t.rowHeight(0);
                if (const auto fit =
                        fitPicture(cell.BMPData->width(), cell.BMPData->height(), int(cw), headerH))
                    drawPicture(p, *cell.BMPData,
                                rectOf(T.plus(X[c], xx0 + 2), nameTop,
                                       T.plus(int64_t(X[c]) + fit->width(), xx0 - 2),
                                       yy + T(int64_t(fit->height()) - 2)));
            }
        }
    }
    yy += dh;

    // Only a row alone on its page can reach past the bottom margin; it is cut off there.
    p.setClipRect(ltrb(0, 0, W, H - L.yy99), Qt::IntersectClip);
    const int th = platform::textExtent(rowFont, QStringLiteral("あ"), true).height();
    const int endRow = std::min(page.endRow, rows);
    for (int r = std::max(page.firstRow, 1); r < endRow; ++r) {
        const int64_t RH = t.rowHeight(r);
        const int rh = T(RH);
        const int lineCols = std::min(cols, t.colCount());

        if (lineCols > 0 && t.kind(r, 0) == 0) {
            const int64_t right0 = xx0 + T(t.column(0).Width);
            p.fillRect(rectOf(xx0, yy, right0, yy + rh), fix);
            p.setPen(linePen);
            lineTo(p, xx0, yy, right0, yy);
            p.setPen(black);
            platform::DrawText(p, rowFont, t.text(r, 0).toString(),
                               rectOf(xx0 + 2, yy + T(2), T.plus(X[1], xx0 - 2), yy + T(RH - 2)),
                               centred);
            p.setPen(linePen);
            lineTo(p, xx0, yy, xx0, yy + rh);
        }

        for (int c = 1; c < lineCols; ++c) {
            const RColSet& cs = t.column(c);
            const RListCell cell = t.cell(r, c);
            if (cell.Syu == 0) {
                const int flags = platform::DT_SINGLELINE | (cs.Align == 1   ? platform::DT_CENTER
                                                             : cs.Align == 2 ? platform::DT_RIGHT
                                                                             : platform::DT_LEFT);
                // The text is top-aligned in its rectangle; the offset makes the vertical
                // alignment.
                int64_t py = 0;
                if (cs.TCB == 1)
                    py = clampInt((RH - th) * L.pp.raw() / (2 * S));
                else if (cs.TCB == 2)
                    py = T.plus(RH - th, -4);
                p.setPen(black);
                platform::DrawText(p, rowFont, cell.TextData,
                                   rectOf(T.plus(X[c], xx0 + 2), yy + T.plus(2, py),
                                          T.plus(X[c + 1], xx0 - 2), yy + T.plus(RH, py - 2)),
                                   flags);
            } else if (cell.BMPData) {
                // Fitted inside the cell keeping proportions, enlarged or reduced, before the
                // page's reduction. A cell or picture without a size draws nothing.
                if (const auto fit =
                        fitPicture(cell.BMPData->width(), cell.BMPData->height(), cs.Width,
                                   int(std::clamp<int64_t>(RH, INT_MIN, INT_MAX)))) {
                    const int64_t w = fit->width(), h = fit->height();
                    const int64_t px = cs.Align == 1   ? (cs.Width - w) * L.pp.raw() / (2 * S)
                                       : cs.Align == 2 ? T(cs.Width - w)
                                                       : 0;
                    const int64_t py = cs.TCB == 1   ? (RH - h) * L.pp.raw() / (2 * S)
                                       : cs.TCB == 2 ? T(RH - h)
                                                     : 0;
                    drawPicture(p, *cell.BMPData,
                                rectOf(T.plus(X[c], xx0 + 1) + px, yy + py + 1,
                                       T.plus(int64_t(X[c]) + w, xx0 - 1) + px, yy + T(h) + py));
                }
            }
            p.setPen(linePen);
            lineTo(p, xx0 + T(X[c]), yy, xx0 + T(X[c]), yy + rh);
        }
        p.setPen(linePen);
        lineTo(p, xx0 + T(X.back()), yy, xx0 + T(X.back()), yy + rh);
        yy += rh;
        lineTo(p, xx0, yy, xx0 + L.ww, yy);
    }
    p.restore();
}

} // namespace render
