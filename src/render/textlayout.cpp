/*
 * Splits text into lines and measures them in one font; placement is separate integer arithmetic
 * on sizes already measured, with no shared state.
 */
#include "render/textlayout.h"

#include "common/helpers.h"

#include <algorithm>

namespace render {

QStringList textLines(const QString& text)
{
    return SplitW(text, QLatin1Char('\r'), QLatin1Char('\n'));
}

TextMetrics measureText(const platform::CellFont& font, const QString& text)
{
    // An empty text returns these zeros, line height included.
    TextMetrics m;
    const QStringList lines = textLines(text);
    if (lines.isEmpty())
        return m;
    for (const QString& line : lines)
        m.W = std::max(m.W, font.width(line));
    // Every line of one font has the same cell height.
    m.H = font.lineHeight();
    m.AllH = int(lines.size()) * m.H;
    return m;
}

Ltrb listFieldTextRect(int x1, int y1, int w, int h, int tw, int th, int lcr, int tcb)
{
    Ltrb r;
    const int x2 = x1 + w;
    if (lcr == 1) {
        // With w 100 and tw 140, left is x1 - 20 while right stays at x1 + 100.
        r.left = x1 + (w - tw) / 2;
        r.right = x2;
    } else if (lcr == 2) {
        r.left = x2 - tw;
        r.right = x2;
    } else {
        r.left = x1;
        r.right = x1 + tw;
    }
    if (tcb == 1)
        r.top = y1 + (h - th) / 2;
    else if (tcb == 2)
        r.top = y1 + h - th;
    else
        r.top = y1;
    // With h 20 and th 12, bottom alignment gives top y1 + 8 and bottom y1 + 28.
    r.bottom = r.top + h;
    return r;
}

} // namespace render
