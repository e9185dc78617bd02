#include "platform/drawing.h"

#include <QFontMetrics>
#include <QHash>
#include <QStringList>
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
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), {pgothic, gothic});
    QFont::insertSubstitutions(QStringLiteral("MS PGothic"), {pgothic, gothic});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), {gothic, pgothic});
    QFont::insertSubstitutions(QStringLiteral("MS Gothic"), {gothic, pgothic});
    QFont::insertSubstitutions(QStringLiteral("MS UI Gothic"), {pgothic, gothic});
    QFont::insertSubstitutions(QStringLiteral("メイリオ"), {pgothic, gothic});
    QFont::insertSubstitutions(QStringLiteral("Meiryo"), {pgothic, gothic});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐ明朝"), {pmincho, mincho});
    QFont::insertSubstitutions(QStringLiteral("MS PMincho"), {pmincho, mincho});
    QFont::insertSubstitutions(QStringLiteral("ＭＳ 明朝"), {mincho, pmincho});
    QFont::insertSubstitutions(QStringLiteral("MS Mincho"), {mincho, pmincho});
}

namespace {

QFont makeFont(const QString& family, int pixelSize, FontStyle style)
{
    QFont f(family);
    f.setPixelSize(std::max(pixelSize, 1));
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setUnderline(style.underline);
    f.setStrikeOut(style.strikeOut);
    // Exact metrics: the pixel measurements drive the layout arithmetic.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// The pixel size whose cell height equals `height`, found once per face and height.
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

} // namespace

QFont fontWithHeight(const QString& family, int height, FontStyle style)
{
    installFontSubstitutions();
    if (height == 0)
        return makeFont(family, 13, style);
    if (height < 0)
        return makeFont(family, -height, style);
    return makeFont(family, pixelSizeForCellHeight(family, height, style.bold), style);
}

QSize textExtent(const QFont& font, const QString& text, bool singleLine)
{
    const QFontMetrics fm(font);
    if (singleLine)
        return QSize(fm.horizontalAdvance(text), fm.height());
    const QStringList lines = linesOf(text);
    int w = 0;
    for (const QString& line : lines)
        w = std::max(w, fm.horizontalAdvance(line));
    return QSize(w, fm.height() * int(lines.size()));
}

void DrawText(QPainter& painter, const QString& text, const QRect& rect, int flags)
{
    const QFontMetrics fm(painter.font());
    const bool single = flags & DT_SINGLELINE;
    const QStringList lines = single ? QStringList{QString(text).remove(QLatin1Char('\r'))
                                                       .replace(QLatin1Char('\n'), QLatin1Char(' '))}
                                     : linesOf(text);
    const int w = rect.width();
    int y = rect.top();
    if (single && (flags & DT_VCENTER))
        y = rect.top() + (rect.height() - fm.height()) / 2;

    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    for (const QString& line : lines) {
        const int tw = fm.horizontalAdvance(line);
        int x = rect.left();
        if (flags & DT_CENTER)
            x += (w - tw) / 2;
        else if (flags & DT_RIGHT)
            x += w - tw;
        painter.drawText(QPoint(x, y + fm.ascent()), line);
        y += fm.height();
    }
    painter.restore();
}

} // namespace platform
