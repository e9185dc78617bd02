#pragma once

#include "model/records.h"

#include <QString>
#include <optional>

struct Model;

// A barcode element's settings and the element fields that carry them in the file. Only the
// kind code is new; every setting rides in a field the format already has, so a reader that
// does not know the kind skips the line whole and this program reads back what it wrote:
//
//   LineSyu    the symbology (Symbology below)
//   ListLCR    the QR error correction level: 0 L, 1 M, 2 Q, 3 H
//   ListTCB    1 when the digits are printed under a linear code
//   W0         0 fixed data, 1 data from a roster column
//   ListCol    that roster column (kept with fixed data, so switching back finds it)
//   Text       fixed data: the data; column data: the prefix, a tab, the suffix
//   ForeColor  the bars; BackColor with BackColorB = 1 the background (0: none)
//   FontName, FontHeight and the style fields: the printed digits
//   X1, Y1, X2, Y2 and W, H: the box the symbol is fitted into
namespace barcode {

enum class Symbology {
    QrCode = 1,
    Code128 = 2,
    Ean13 = 3,
    Ean8 = 4,
    Codabar = 5, // NW-7
    Code39 = 6,
    DataMatrix = 7,
};
constexpr Symbology Symbologies[] = {Symbology::QrCode, Symbology::DataMatrix, Symbology::Code128,
                                     Symbology::Ean13,  Symbology::Ean8,       Symbology::Codabar,
                                     Symbology::Code39};

// The name the user sees, as the dialog and the property bar list it.
QString symbologyName(Symbology s);
// 2-D symbols keep square modules and print no digits under them.
bool isMatrix(Symbology s);

struct Settings
{
    Symbology symbology = Symbology::QrCode;
    int qrLevel = 1; // 0 L, 1 M, 2 Q, 3 H
    bool showText = true;
    bool fromColumn = false;
    int column = 1;
    QString fixedData;
    QString prefix;
    QString suffix;

    bool operator==(const Settings&) const = default;
};

// Reads the settings of a barcode element; values out of range read as the defaults.
Settings settingsOf(const RPaperData& e);
// Writes the settings into the fields that carry them; the rest of e is left alone.
void applySettings(RPaperData& e, const Settings& s);

// What the element encodes for roster row `row`: the fixed data, or prefix + the cell's text +
// suffix. None when the column or the row does not exist or the cell holds a picture; an
// empty cell gives an empty text, which no symbology takes.
std::optional<QString> dataFor(const Model& model, const RPaperData& e, int row);

// The name the user sees for what the element encodes: the fixed data, or the column's name.
QString sourceName(const Model& model, const RPaperData& e);

} // namespace barcode

// Whether element e shows the values of roster column e.ListCol: a list field, or a barcode
// whose data comes from a column. Whatever moves or renames columns under the document must
// follow every such element.
bool bindsRosterColumn(const RPaperData& e);
