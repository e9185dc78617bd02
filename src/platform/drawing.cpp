#include "platform/drawing.h"
#include "common/defaults.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QHash>
#include <QStringList>
#include <algorithm>
#include <cmath>

namespace platform {

void installFontSubstitutions()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    const QString gothic = QStringLiteral("IPAGothic");
    const QString pgothic = QStringLiteral("IPAPGothic");
    const QString mincho = QStringLiteral("IPAMincho");
    const QString pmincho = QStringLiteral("IPAPMincho");
    // What the IPA fonts lack (𠮷 of 𠮷田) comes from Noto CJK in the same style and in its
    // Japanese forms, rather than from whichever font fontconfig would pick.
    const QString sans = QStringLiteral("Noto Sans CJK JP");
    const QString serif = QStringLiteral("Noto Serif CJK JP");
    QFont::insertSubstitutions(DefaultFontName, {pgothic, gothic, sans});
    QFont::insertSubstitutions(QStringLiteral("MS PGothic"), {pgothic, gothic, sans});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), {gothic, pgothic, sans});
    QFont::insertSubstitutions(QStringLiteral("MS Gothic"), {gothic, pgothic, sans});
    QFont::insertSubstitutions(QStringLiteral("MS UI Gothic"), {pgothic, gothic, sans});
    QFont::insertSubstitutions(QStringLiteral("メイリオ"), {pgothic, gothic, sans});
    QFont::insertSubstitutions(QStringLiteral("Meiryo"), {pgothic, gothic, sans});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐ明朝"), {pmincho, mincho, serif});
    QFont::insertSubstitutions(QStringLiteral("MS PMincho"), {pmincho, mincho, serif});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ 明朝"), {mincho, pmincho, serif});
    QFont::insertSubstitutions(QStringLiteral("MS Mincho"), {mincho, pmincho, serif});
}

namespace {

// The size a CellFont loads its face at. Large enough that the font engine's 1/64-pixel
// rounding of advances and outlines is far below what any scaled text shows, small enough that
// glyphs drawn at screen sizes still come from the engine's glyph cache.
constexpr int ReferencePixelSize = 256;
// A damaged file may ask for any height; beyond this a text only costs time to draw.
constexpr double MaxCellHeight = 32767.0;
// The em size of the default font (height 0).
constexpr int DefaultPixelSize = 13;

QFont makeFont(const QString& family, int pixelSize, FontStyle style)
{
    QFont f(family);
    f.setPixelSize(std::max(pixelSize, 1));
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setUnderline(style.underline);
    f.setStrikeOut(style.strikeOut);
    // Unhinted outlines and advances grow in proportion to the size; hinted ones snap to the
    // pixel grid of each size and would not.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// The pixel size whose cell height is the tallest not above `height`, found once per face and
// height.
int pixelSizeForCellHeight(const QString& family, int height, bool bold)
{
    static QHash<QString, int> cache;
    const QString key = family + QLatin1Char('\x1f') + QString::number(height) +
                        (bold ? QStringLiteral("b") : QString());
    auto it = cache.constFind(key);
    if (it != cache.constEnd())
        return *it;

    auto cellHeight = [&](int px) {
        return QFontMetrics(makeFont(family, px, {bold, false, false, false})).height();
    };
    const int reference = 100;
    const int refHeight = std::max(cellHeight(reference), 1);
    int px = std::max(1, int(std::lround(double(height) * reference / refHeight)));
    // Step to the largest size whose cell is not taller than asked.
    for (int guard = 0; guard < 8 && px > 1 && cellHeight(px) > height; ++guard)
        --px;
    for (int guard = 0; guard < 8 && cellHeight(px + 1) <= height; ++guard)
        ++px;
    cache.insert(key, px);
    return px;
}

QStringList linesOf(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t.split(QLatin1Char('\n'));
}

QStringList drawnLines(const QString& text, bool single)
{
    if (!single)
        return linesOf(text);
    return {QString(text).remove(QLatin1Char('\r')).replace(QLatin1Char('\n'), QLatin1Char(' '))};
}

} // namespace

CellFont::CellFont(const QString& family, double height, FontStyle style)
{
    installFontSubstitutions();
    m_face = makeFont(family, ReferencePixelSize, style);
    const QFontMetricsF fm(m_face);
    m_ascent = fm.ascent();
    m_descent = fm.descent();
    const double cell = m_ascent + m_descent;
    height = std::clamp(height, -MaxCellHeight, MaxCellHeight);
    if (height > 0 && cell > 0)
        m_scale = height / cell;
    else if (height < 0)
        m_scale = -height / ReferencePixelSize;
    else
        m_scale = double(DefaultPixelSize) / ReferencePixelSize;
}

CellFont CellFont::scaled(double factor) const
{
    CellFont f = *this;
    f.m_scale = m_scale * std::max(factor, 0.0);
    return f;
}

double CellFont::advance(const QString& line) const
{
    return QFontMetricsF(m_face).horizontalAdvance(line) * m_scale;
}

int CellFont::width(const QString& line) const
{
    // Scaling leaves a whole advance a hair above or below its value; only the hair above
    // must not cost a pixel.
    return int(std::ceil(advance(line) - 1e-6));
}

int CellFont::lineHeight() const
{
    return int(std::lround(height()));
}

void CellFont::drawLine(QPainter& painter, double left, double top, const QString& line) const
{
    if (line.isEmpty() || m_scale <= 0)
        return;
    painter.save();
    // The glyphs are the reference face's, scaled with the same factor as the measures, so
    // what is drawn is what was measured, on any device.
    painter.translate(left, top + ascent());
    painter.scale(m_scale, m_scale);
    painter.setFont(m_face);
    painter.drawText(QPointF(0, 0), line);
    painter.restore();
}

QFont fontWithHeight(const QString& family, int height, FontStyle style)
{
    installFontSubstitutions();
    // A damaged file may carry any height, even one whose negation does not fit an int.
    height = std::clamp(height, -int(MaxCellHeight), int(MaxCellHeight));
    if (height == 0)
        return makeFont(family, DefaultPixelSize, style);
    if (height < 0)
        return makeFont(family, -height, style);
    return makeFont(family, pixelSizeForCellHeight(family, height, style.bold), style);
}

QSize textExtent(const CellFont& font, const QString& text, bool singleLine)
{
    const QStringList lines = drawnLines(text, singleLine);
    int w = 0;
    for (const QString& line : lines)
        w = std::max(w, font.width(line));
    return QSize(w, font.lineHeight() * int(lines.size()));
}

namespace {

// The one line layout of both DrawText forms: lines step by the cell height, centred and
// right-aligned lines start at a whole-pixel offset, and nothing leaves the rectangle.
template <typename Width, typename Draw>
void layOutLines(QPainter& painter, const QString& text, const QRect& rect, int flags,
                 int lineHeight, Width widthOf, Draw drawLine)
{
    const bool single = flags & DT_SINGLELINE;
    const QStringList lines = drawnLines(text, single);
    const int w = rect.width();
    int y = rect.top();
    if (single && (flags & DT_VCENTER))
        y = rect.top() + (rect.height() - lineHeight) / 2;

    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    for (const QString& line : lines) {
        int x = rect.left();
        if (flags & DT_CENTER)
            x += (w - widthOf(line)) / 2;
        else if (flags & DT_RIGHT)
            x += w - widthOf(line);
        drawLine(x, y, line);
        y += lineHeight;
    }
    painter.restore();
}

} // namespace

void DrawText(QPainter& painter, const CellFont& font, const QString& text, const QRect& rect,
              int flags)
{
    layOutLines(
        painter, text, rect, flags, font.lineHeight(),
        [&](const QString& line) { return font.width(line); },
        [&](int x, int y, const QString& line) { font.drawLine(painter, x, y, line); });
}

void DrawText(QPainter& painter, const QString& text, const QRect& rect, int flags)
{
    const QFontMetrics fm(painter.font());
    layOutLines(
        painter, text, rect, flags, fm.height(),
        [&](const QString& line) { return fm.horizontalAdvance(line); },
        [&](int x, int y, const QString& line) {
            painter.drawText(QPoint(x, y + fm.ascent()), line);
        });
}

void lineTo(QPainter& p, int x1, int y1, int x2, int y2)
{
    if (x1 == x2 && y1 != y2)
        y2 += y2 > y1 ? -1 : 1;
    else if (y1 == y2 && x1 != x2)
        x2 += x2 > x1 ? -1 : 1;
    else if (x1 == x2 && y1 == y2)
        return;
    p.drawLine(x1, y1, x2, y2);
}

} // namespace platform
