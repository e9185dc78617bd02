#pragma once

#include "platform/drawing.h"

#include <QString>
#include <QStringList>

// How a text or a list field's value is measured and placed on the page. The size of a text is
// always measured from its lines, never stored: a block is as wide as its widest line and as
// high as its line count times the tallest line.
namespace render {

struct TextMetrics
{
    int W = 0;    // widest line
    int H = 0;    // tallest line
    int AllH = 0; // number of lines x H
};

// The lines of a stored text: cut at every CR LF; an empty text has none and a final CR LF
// adds no empty line.
QStringList textLines(const QString& text);

// W is the widest line's whole-pixel width (its advance rounded up, so a rectangle that wide
// clips nothing of it), H the font's cell height.
TextMetrics measureText(const platform::CellFont& font, const QString& text);

// A rectangle with exclusive right and bottom, in page pixels.
struct Ltrb
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    bool operator==(const Ltrb&) const = default;
};

// Where a list field's value goes inside its box (x1, y1, w x h). tw and th are the value's
// widest and tallest line. Centred and right-aligned values are not shrunk: a value wider than
// the box starts left of x1 (and a centred one is clipped at the box's right edge). The bottom
// is always one box height below the top.
// lcr: 0 left, 1 centre, 2 right; tcb: 0 top, 1 middle, 2 bottom.
Ltrb listFieldTextRect(int x1, int y1, int w, int h, int tw, int th, int lcr, int tcb);

} // namespace render
