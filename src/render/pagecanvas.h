#pragma once

#include "common/decimal.h"
#include "platform/drawing.h"
#include "render/verticallayout.h"

#include <QImage>
#include <QPainter>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QString>
#include <vector>

// The one drawing path of the document page over QPainter: the designer's page image and the
// printed sheet both go through it, so screen and paper never disagree. Arguments are page
// pixels; on the printer each coordinate v becomes trunc(v x PrinterBai) - poffset, pen widths
// trunc(value x PrinterBai), and a text is its screen layout scaled by PrinterBai.
namespace render {

struct PrinterScale
{
    Decimal PrinterBai = Decimal::fromInt(1); // device pixels per page pixel
    QPoint poffset;                           // printable-area offset, device pixels
    int FromPg = 0;                           // texts, lines and boxes are drawn only for
    int ToPg = 0;                             // pages FromPg..ToPg
};

// What a text is drawn with, for the drawing calls that take it whole.
struct TextPaint
{
    QString fontName;
    int fontHeight = 0;
    platform::FontStyle style;
    int foreColor = 0;
    int backColor = 0;
    bool fillBack = false; // fill what the text covers with backColor
};

class PageCanvas
{
public:
    // Draws on the screen page at scale GamenBai (always 1).
    explicit PageCanvas(QPainter& painter);
    // Draws on a printer page.
    PageCanvas(QPainter& painter, const PrinterScale& scale);

    bool printer() const { return m_printer; }
    // Whether texts, lines and boxes of this page are drawn (always on the screen).
    bool drawsPage(int page) const { return pageInRange(page); }
    QPainter& painter() { return m_painter; }

    // Text t in the rectangle (x1, y1)-(x2, y2), one line per CR LF, each line one rectangle
    // height below the previous; allH is the y of the bottom of the whole block, which the
    // background (backColorB = 1) fills down to.
    bool FDrawText(int x1, int y1, int x2, int y2, int allH, const QString& t,
                   const QString& fontName, int fontHeight, unsigned flgDT, int foreColor,
                   int backColor, int backColorB, int fontB, int fontI, int fontU, int fontS,
                   int page);
    // A text fitted into `box`: its lines, one cell of the paint's height apart, start at
    // (x, y), each narrowed to `stretch` of its width, and nothing leaves the box. The
    // background covers w x allH from (x, y) within the box. At stretch 1 the glyphs stand
    // where FDrawText puts them.
    bool FDrawFittedText(const QRect& box, int x, int y, int w, int allH, const QString& t,
                         const TextPaint& paint, double stretch, int page);
    // A vertical text as layOutVertical placed it in `box`, clipped to the box. Each run is
    // placed relative to the box's corner and scaled with the font, as the glyphs inside one
    // line of FDrawText are, so the printer draws the screen's layout.
    bool FDrawVerticalText(const QRect& box, const VerticalLayout& layout, const TextPaint& paint,
                           int page);
    // A solid line; lineSyu and syu are carried for other line styles and are always 0.
    bool FDrawLine(int x1, int y1, int x2, int y2, int lineColor, int lineSyu, int lineSize,
                   int syu, int page);
    // A rectangle outline (right and bottom edges exclusive, corners in any order), filled with
    // backColor when backColorB is not 0.
    bool FDrawBox(int x1, int y1, int x2, int y2, int lineColor, int lineSyu, int penWidth, int syu,
                  int backColor, int backColorB, int page);
    // A picture stretched to exactly w x h without smoothing. Pictures ignore the page range.
    bool FDrawImage(int x, int y, int w, int h, const QImage& image);
    // The size in device pixels that FDrawImage gives a w x h picture, so that pictures are
    // decoded no larger than they are drawn.
    QSize deviceSize(int w, int h) const
    {
        return m_printer ? QSize(scaled(w), scaled(h)) : QSize(w, h);
    }
    // The device rectangle of the page rectangle (x1, y1)-(x2, y2), corners in any order, right
    // and bottom exclusive: what FDrawBox fills for the same corners.
    QRect deviceRect(int x1, int y1, int x2, int y2) const;
    // A page length in device pixels, as pen widths are scaled.
    int deviceLength(int v) const { return scaled(v); }
    // Fills rectangles given in device pixels, without antialiasing, so that rectangles on whole
    // pixels cover exactly those pixels and neighbours meet without a seam.
    bool fillDeviceRects(const std::vector<QRectF>& rects, int colour, int page);

private:
    int dx(int v) const;
    QPointF devicePoint(const QRect& box, QPointF p) const;
    platform::CellFont deviceFont(const TextPaint& paint) const;
    int dy(int v) const;
    int scaled(int v) const;
    bool pageInRange(int page) const;

    QPainter& m_painter;
    bool m_printer = false;
    PrinterScale m_scale;
};

} // namespace render
