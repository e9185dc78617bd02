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

// Maps the Windows face names that saved files carry to the metric-compatible IPA fonts, and
// for the characters those lack to Noto CJK of the same style.
// Called once at start-up; harmless to call again.
void installFontSubstitutions();

// A face at an exact character cell height (ascent + descent) in pixels of the device it is
// drawn on; on a printer the height may be fractional (20 x 6.2522). Qt's font engines load
// whole pixel sizes only, and hinted metrics do not scale, so a QFont can neither make a cell of
// every height nor keep a text's proportions from the screen to the printer. A CellFont loads
// its face once at a large reference size without hinting and scales its metrics and its glyphs
// by one factor: a text measured on the screen and drawn on the printer then covers the same
// share of its rectangle, and a rectangle as wide as the measured text holds all of it.
class CellFont
{
public:
    // A positive height is the character cell, a negative one the em size, 0 the default size.
    CellFont(const QString& family, double height, FontStyle style = {});

    // The same face with every measure multiplied by `factor` (the printer's scale).
    CellFont scaled(double factor) const;

    double height() const { return (m_ascent + m_descent) * m_scale; }
    double ascent() const { return m_ascent * m_scale; }
    // The exact advance of one line.
    double advance(const QString& line) const;
    // The whole pixels a line needs: its advance rounded up, so nothing of it is clipped.
    int width(const QString& line) const;
    // The cell height in whole pixels, the line step of a block of lines.
    int lineHeight() const;

    // Draws one line whose cell starts at `top`, its first glyph's origin at `left`.
    void drawLine(QPainter& painter, double left, double top, const QString& line) const;

private:
    QFont m_face;         // the face at the reference size
    double m_scale = 1.0; // device pixels per reference pixel
    double m_ascent = 0.0;
    double m_descent = 0.0;
};

// A widget font of the given face (an editor, a list of names): widgets take whole pixel sizes
// only, so its cell (QFontMetrics::height()) is the tallest not above `height`. A negative height
// is an em size in pixels; 0 is the default size. Text drawn on a page or a grid uses CellFont.
QFont fontWithHeight(const QString& family, int height, FontStyle style = {});

// A rectangle given as left, top, right, bottom with right and bottom exclusive.
inline QRect ltrb(int left, int top, int right, int bottom)
{
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

// Draws text into a rectangle, clipped to it, like the desktop's DrawText: one line with
// DT_SINGLELINE (DT_VCENTER centres it vertically), else one line per CR LF or LF. Centred and
// right-aligned lines start at the integer offset (w - tw) / 2 or w - tw, tw being the line's
// whole-pixel width.
void DrawText(QPainter& painter, const CellFont& font, const QString& text, const QRect& rect,
              int flags);
// The same with the painter's own font, for widgets that draw in their widget font.
void DrawText(QPainter& painter, const QString& text, const QRect& rect, int flags);

// An axis-aligned line as the desktop draws it: the end point is left out, and a line of no
// length draws nothing.
void lineTo(QPainter& p, int x1, int y1, int x2, int y2);

// Width of the widest line and height of all lines, as DrawText lays them out.
QSize textExtent(const CellFont& font, const QString& text, bool singleLine);

} // namespace platform
