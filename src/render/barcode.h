#pragma once

#include "model/barcodeelement.h"
#include "model/model.h"

#include <QRect>
#include <QRectF>
#include <QString>
#include <cstdint>
#include <vector>

namespace render {
class PageCanvas;
struct CompositionState;
} // namespace render

// Encoding barcodes and laying their modules out. Encoding is the library's; the layout is ours,
// so a symbol is drawn as rectangles on screen, printer and PDF alike and scans at any size.
namespace barcode {

// An encoded symbol: a grid of modules, one row for a linear code.
struct Symbol
{
    QString problem;           // why the data cannot be encoded, in Japanese; empty when it was
    bool matrix = false;       // a 2-D code: square modules, no printed digits
    int columns = 0;           // modules across, quiet zones not included
    int rows = 0;              // module rows; 1 for a linear code
    int quietZone = 0;         // modules of quiet zone each side, part of the fitted width
    std::vector<uint8_t> dark; // rows x columns, row-major, 1 for a dark module
    QString text;              // the digits printed under a linear code

    bool ok() const { return problem.isEmpty(); }
    bool isDark(int row, int column) const { return dark[size_t(row) * columns + column] != 0; }
};

// Encodes data for the settings' symbology. Data a symbology cannot take (letters in EAN-13,
// too long for QR at that level, an empty text) gives a Symbol whose problem says why.
Symbol encode(const Settings& settings, const QString& data);

// The check digit of 7 (EAN-8) or 12 (EAN-13) digits; -1 when digits is not that.
int eanCheckDigit(QStringView digits);

// Where the modules of a symbol go in a box of the device. With snap, a module is a whole
// number of device pixels (when at least one fits) so that every bar of one width prints at
// one width; the symbol is centred in the box. 2-D modules stay square. A linear code's bars
// fill the box's height less textHeight, which is left below them for the digits.
struct Geometry
{
    std::vector<QRectF> bars; // the dark modules, adjacent ones of a row merged
    QRectF symbol;            // the whole symbol with its quiet zones
    QRectF text;              // where the digits go (empty when there are none)
    bool fits = false;        // false when snap was asked and the box cannot hold one device
                              // pixel per module (the modules are then fractional), or when
                              // nothing can be laid out (no bars)
};
Geometry layout(const Symbol& symbol, const QRectF& box, double textHeight, bool snap);

// The problem with element e for roster row `row`, empty when it encodes. A column or row
// that does not exist, or a picture cell, is a problem too.
QString problemFor(const Model& model, const RPaperData& e, int row);

// A barcode element and the rows it cannot encode.
struct RowProblem
{
    int row = 0;     // roster row
    int element = 0; // index in the document
    QString problem;
};
// Every barcode element checked against every row, in the order of `rows` then element order.
std::vector<RowProblem> problemsOf(const Model& model, const std::vector<int>& rows);
// The problems as lines the user reads at the end of a run ("3行目: ..."), at most `limit`
// of them and a line that counts the rest.
QStringList problemLines(const Model& model, const std::vector<RowProblem>& problems,
                         int limit = 20);

// Draws barcode element r for the composition's current row; where it cannot be encoded, a
// placeholder that cannot be mistaken for a code and says why. A column-bound code without a
// current row is a placeholder naming the column in edit mode and nothing otherwise.
void drawBarcodeElement(const Model& model, int r, render::PageCanvas& canvas,
                        const render::CompositionState& state);

} // namespace barcode
