#pragma once

#include <QFont>
#include <QPainter>
#include <QRect>
#include <QString>

namespace platform {

// Text format flags with the desktop's values.
enum TextFlags : int {
    DT_LEFT = 0,
    DT_CENTER = 1,
    DT_RIGHT = 2,
    DT_VCENTER = 4,
    DT_SINGLELINE = 32,
};

struct FontStyle
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
};

// Maps the Windows face names that saved files carry to the metric-compatible IPA fonts.
// Called once at start-up; harmless to call again.
void installFontSubstitutions();

// A font of the given face whose character cell (ascent + descent, QFontMetrics::height())
// is `height` pixels. A negative height is an em size in pixels; 0 is the default size.
QFont fontWithHeight(const QString& family, int height, FontStyle style = {});

// A rectangle given as left, top, right, bottom with right and bottom exclusive.
inline QRect ltrb(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Draws text into a rectangle, clipped to it, like the desktop's DrawText: one line with
// DT_SINGLELINE (DT_VCENTER centres it vertically), else one line per CR LF or LF. Centred and
// right-aligned lines start at the integer offset (w - tw) / 2 or w - tw.
void DrawText(QPainter& painter, const QString& text, const QRect& rect, int flags);

// Width of the widest line and height of all lines, as DrawText lays them out.
QSize textExtent(const QFont& font, const QString& text, bool singleLine);

} // namespace platform
