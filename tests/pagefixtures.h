#pragma once

#include "model/barcodeelement.h"
#include "model/model.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <ostream>

// Readable values in failure messages.
inline void PrintTo(const QPoint& p, std::ostream* os)
{
    *os << "(" << p.x() << ", " << p.y() << ")";
}
inline void PrintTo(const QSize& s, std::ostream* os)
{
    *os << s.width() << " x " << s.height();
}
inline void PrintTo(const QRect& r, std::ostream* os)
{
    *os << "(" << r.x() << ", " << r.y() << ") " << r.width() << " x " << r.height();
}

// A roster of `rows` data rows; column 0 numbers them, row 0 names the columns "No", "氏名",
// "ふりがな", ... and cell [r][c] holds "r-c" unless set otherwise.
inline void fillRoster(Model& model, int cols, int rows)
{
    Roster& t = model.roster;
    t.resize(cols, rows + 1);
    t.setText(0, 0, QStringLiteral("No"));
    for (int c = 1; c < cols; ++c)
        t.setText(0, c, QStringLiteral("項目%1").arg(c));
    for (int r = 1; r <= rows; ++r) {
        t.setText(r, 0, QString::number(r));
        for (int c = 1; c < cols; ++c)
            t.setText(r, c, QStringLiteral("%1-%2").arg(r).arg(c));
    }
}

// Sets one of the document's paper texts, as a file read or a paper setup does.
inline void setPaperText(Model& model, QString RPaperSettingTexts::*text, const QString& value)
{
    RPaperSettingTexts paper = model.document.paperSetting();
    paper.*text = value;
    model.document.setPaperSetting(paper);
}

inline RPaperData box(int x1, int y1, int x2, int y2, int fill, int lineColor = 0)
{
    RPaperData e;
    e.Syu = ElementKind::Box;
    e.X1 = x1;
    e.Y1 = y1;
    e.X2 = x2;
    e.Y2 = y2;
    e.ForeColor = lineColor;
    e.LineSize = 1;
    e.BackColor = fill;
    e.BackColorB = 1;
    return e;
}

// A picture element drawn at W x H whose stored picture is W0 x H0.
inline RPaperData pictureElement(int x1, int y1, int w, int h, int w0 = 0, int h0 = 0,
                                 int picNo = 0)
{
    RPaperData e;
    e.Syu = ElementKind::Picture;
    e.X1 = x1;
    e.Y1 = y1;
    e.W = w;
    e.H = h;
    e.X2 = x1 + w;
    e.Y2 = y1 + h;
    e.W0 = w0;
    e.H0 = h0;
    e.PicNo = picNo;
    return e;
}

inline RPaperData listField(int x1, int y1, int w, int h, int col, int lcr = 0, int tcb = 0)
{
    RPaperData e;
    e.Syu = ElementKind::List;
    e.X1 = x1;
    e.Y1 = y1;
    e.W = w;
    e.H = h;
    e.ListCol = col;
    e.ListLCR = uint8_t(lcr);
    e.ListTCB = uint8_t(tcb);
    e.FontHeight = 20;
    e.FontName = QStringLiteral("ＭＳ Ｐゴシック");
    return e;
}

// A barcode element in the box (x1, y1)-(x2, y2) whose data comes from roster column `column`.
inline RPaperData columnBarcode(int x1, int y1, int x2, int y2, int column,
                                barcode::Symbology symbology = barcode::Symbology::QrCode)
{
    RPaperData e;
    e.Syu = ElementKind::Barcode;
    e.X1 = x1;
    e.Y1 = y1;
    e.X2 = x2;
    e.Y2 = y2;
    e.W = x2 - x1;
    e.H = y2 - y1;
    barcode::Settings s;
    s.symbology = symbology;
    s.fromColumn = true;
    s.column = column;
    barcode::applySettings(e, s);
    return e;
}

// Colours are stored with red in the low byte.
constexpr int Red = 0x0000FF;
constexpr int Blue = 0xFF0000;
constexpr int Green = 0x00FF00;

inline QColor pixel(const QImage& image, int x, int y)
{
    return image.pixelColor(x, y);
}

// Columns of the image in the pixel row y that are not white, within [from, to).
inline int darkRunInRow(const QImage& image, int y, int from, int to)
{
    int n = 0;
    for (int x = from; x < to; ++x)
        if (image.pixelColor(x, y) != QColor(Qt::white))
            ++n;
    return n;
}
