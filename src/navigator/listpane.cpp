/*
 * Lays out and paints the file list as bands HeiL high, with a heading in band 0 that stays put
 * while the files scroll under it. Band i shows result row scrollPosition + i, where row 1 is the
 * first file; the painting and the hit test both rely on this, so they must change together.
 * Result rows lead through found to the entries.
 */
#include "navigator/listpane.h"

#include "platform/colors.h"

#include <QApplication>
#include <QPalette>
#include <algorithm>

namespace navigator {

int columnSplit(int width)
{
    // A width of 900 gives 300; below 600 the name column stays at 200.
    return std::max(200, width / 3);
}

int visibleBands(int height)
{
    // Counts the heading and a band cut off at the bottom: a height of 10.5 bands gives 11. A
    // negative height counts as 0 and gives 1.
    return std::max(0, height) / HeiL + 1;
}

ListScroll listScroll(int found, int height, int position)
{
    ListScroll s;
    const int rows = found + 1; // the heading row is row 0
    const int v = visibleBands(height);
    if (rows < v)
        return s;
    s.enabled = true;
    s.max = rows;
    s.pageSize = v;
    // The + 1 lets the last file rise out of the cut-off band: with 20 files and v = 11 the
    // position goes up to 11, and file 20 then stands in band 9.
    s.position = std::clamp(position, 0, std::max(0, s.max - s.pageSize + 1));
    return s;
}

int foundAt(int y, int scrollPosition, int found)
{
    if (y < HeiL)
        return -1;
    const int row = y / HeiL + scrollPosition; // 1 is the first file
    // With scrollPosition 3, a press in band 2 is row 5 and gives 4, an index into the results and
    // not into the entries.
    return row >= 1 && row <= found ? row - 1 : -1;
}

namespace {

// A sheet with a folded corner, the mark of a saved file beside its name.
void drawFileIcon(QPainter& p, int x, int y, bool onHighlight)
{
    // Keeps the antialiasing and pens set here from leaking into the list's own lines and text.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor edge = onHighlight ? QColor(Qt::white) : QColor(0x50, 0x70, 0xa0);
    QPolygonF sheet;
    sheet << QPointF(x + 2.5, y + 0.5) << QPointF(x + 10.5, y + 0.5) << QPointF(x + 14.5, y + 4.5)
          << QPointF(x + 14.5, y + 15.5) << QPointF(x + 2.5, y + 15.5);
    p.setPen(edge);
    p.setBrush(QColor(0xf4, 0xf8, 0xff));
    p.drawPolygon(sheet);
    p.drawPolyline(QPolygonF{QPointF(x + 10.5, y + 0.5), QPointF(x + 10.5, y + 4.5),
                             QPointF(x + 14.5, y + 4.5)});
    p.setPen(QColor(0x9a, 0xb4, 0xd8));
    for (int line = 0; line < 3; ++line)
        p.drawLine(QPointF(x + 5, y + 7.5 + 2.5 * line), QPointF(x + 12, y + 7.5 + 2.5 * line));
    p.restore();
}

} // namespace

void paintList(QPainter& p, QSize size, const ListPaint& in)
{
    const int W = size.width();
    const int H = size.height();
    const std::vector<int>& found = *in.found;
    const std::vector<ListEntry>& entries = *in.entries;
    const QPalette palette = QApplication::palette();

    p.fillRect(QRect(0, 0, W, H), Qt::white);
    p.fillRect(QRect(1, 1, W - 1, HeiL - 1), platform::toQColor(platform::SysColor::BtnFace));
    p.setPen(Qt::black);
    p.drawLine(0, 0, W, 0);

    const int w = columnSplit(W);
    const int v = visibleBands(H);
    const int rows = int(found.size()) + 1;

    // Lines under the heading and under every shown band.
    int bottom = HeiL;
    // Line i closes row scrollPosition + i - 1, so two files without scrolling give three lines if
    // they fit. bottom ends up at the last one, where the vertical lines stop.
    for (int i = 1; i <= v && in.scrollPosition + i - 1 < rows; ++i) {
        const int y = HeiL * i;
        p.setPen(platform::toQColor(platform::SysColor::BtnFace).darker(110));
        p.drawLine(1, y, W - 2, y);
        bottom = y;
    }
    p.setPen(Qt::black);
    p.drawLine(1, 0, 1, bottom);
    p.drawLine(W - 2, 0, W - 2, bottom);
    QPen dotted(Qt::black, 1, Qt::DotLine);
    p.setPen(dotted);
    p.drawLine(w, 0, w, bottom);

    QFont font = p.font();
    font.setPointSize(9);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 8, w, 32), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("ファイル名"));
    p.drawText(QRect(w, 8, W - w, 32), Qt::AlignHCenter | Qt::AlignTop, QStringLiteral("タイトル"));

    for (int i = 1; i <= v; ++i) {
        const int r = in.scrollPosition + i; // row of the result list; 1 is the first file
        if (r < 1 || r > int(found.size()))
            break;
        const ListEntry& entry = entries[size_t(found[size_t(r - 1)])];
        const QRect band(2, HeiL * i + 1, W - 4, HeiL - 1);
        const bool selected = !in.selected.isEmpty() && entry.fileName == in.selected;
        if (selected) {
            p.fillRect(band, palette.color(QPalette::Highlight));
            // The fill has just covered the column divider, so it is drawn again in white.
            p.setPen(QPen(Qt::white, 1, Qt::DotLine));
            p.drawLine(w, band.top(), w, band.bottom());
            p.setPen(Qt::white);
        } else {
            p.setPen(QColor(0x33, 0x33, 0x33));
        }
        const int flags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
        p.drawText(QRect(32, band.top(), std::max(0, w - 32), band.height()), flags,
                   p.fontMetrics().elidedText(entry.fileName, Qt::ElideRight, std::max(0, w - 36)));
        p.drawText(QRect(w + 3, band.top(), std::max(0, W - 3 - (w + 3)), band.height()), flags,
                   p.fontMetrics().elidedText(entry.title, Qt::ElideRight, std::max(0, W - w - 8)));
        if (w > 26)
            drawFileIcon(p, 10, HeiL * i + 7, selected);
    }

    if (found.empty()) {
        p.setPen(Qt::gray);
        p.drawText(QRect(0, HeiL + 16, W, HeiL), Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("このフォルダには、Tavelinファイルがありません。"));
    }
    p.setPen(platform::toQColor(platform::SysColor::BtnShadow));
    p.setBrush(Qt::NoBrush);
    // A one pixel outline reaches one past the given size, hence W - 1 and H - 1.
    p.drawRect(0, 0, W - 1, H - 1);
}

} // namespace navigator
