/*
 * Translates between the raw fields of a barcode element and a Settings value, and works out the
 * text to encode for one roster row. settingsOf and applySettings are the two directions and must
 * change together, since the first splits the Text that the second joins. The other functions that
 * need an element's barcode settings get them from settingsOf, so the field layout is known in one
 * place.
 */
#include "model/barcodeelement.h"

#include "model/model.h"

#include <algorithm>

namespace barcode {

namespace {

const QChar AffixSeparator = u'\t';

} // namespace

QString symbologyName(Symbology s)
{
    switch (s) {
    case Symbology::QrCode:
        return QStringLiteral("QRコード");
    case Symbology::Code128:
        return QStringLiteral("Code 128");
    case Symbology::Ean13:
        return QStringLiteral("JAN/EAN-13");
    case Symbology::Ean8:
        return QStringLiteral("JAN/EAN-8");
    case Symbology::Codabar:
        return QStringLiteral("NW-7 (Codabar)");
    case Symbology::Code39:
        return QStringLiteral("Code 39");
    case Symbology::DataMatrix:
        return QStringLiteral("データマトリックス");
    }
    return {};
}

bool isMatrix(Symbology s)
{
    return s == Symbology::QrCode || s == Symbology::DataMatrix;
}

Settings settingsOf(const RPaperData& e)
{
    Settings s;
    // A code that matches no known symbology leaves the default, QrCode, in place.
    for (Symbology known : Symbologies)
        if (int(known) == e.LineSyu)
            s.symbology = known;
    // A stored 7 reads as 1, the default, whereas applySettings clamps a 7 to 3.
    s.qrLevel = e.ListLCR <= 3 ? e.ListLCR : 1;
    s.showText = e.ListTCB == 1;
    s.fromColumn = e.W0 == 1;
    s.column = e.ListCol;
    if (s.fromColumn) {
        // Only the first tab splits: "A", tab, "B" gives prefix A and suffix B, and later tabs
        // stay in the suffix. Text without a tab is all prefix.
        const qsizetype tab = e.Text.indexOf(AffixSeparator);
        s.prefix = tab < 0 ? e.Text : e.Text.left(tab);
        s.suffix = tab < 0 ? QString() : e.Text.mid(tab + 1);
    } else {
        s.fixedData = e.Text;
    }
    return s;
}

void applySettings(RPaperData& e, const Settings& s)
{
    e.LineSyu = int(s.symbology);
    e.ListLCR = uint8_t(std::clamp(s.qrLevel, 0, 3));
    e.ListTCB = s.showText ? 1 : 0;
    e.W0 = s.fromColumn ? 1 : 0;
    e.ListCol = s.column;
    // A tab cannot be typed into the one-line fields, so it cannot be part of an affix.
    e.Text = s.fromColumn ? s.prefix + AffixSeparator + s.suffix : s.fixedData;
}

std::optional<QString> dataFor(const Model& model, const RPaperData& e, int row)
{
    const Settings s = settingsOf(e);
    if (!s.fromColumn)
        return s.fixedData;
    // Row 0 holds the column headings, so data rows start at 1.
    if (row < 1 || !model.roster.contains(row, s.column) || model.roster.kind(row, s.column) == 1)
        return std::nullopt;
    const QStringView cell = model.roster.text(row, s.column);
    // An empty cell drops the affixes too; otherwise prefix and suffix alone would be encoded as
    // if they were data.
    if (cell.isEmpty())
        return QString();
    return s.prefix + cell.toString() + s.suffix;
}

QString sourceName(const Model& model, const RPaperData& e)
{
    const Settings s = settingsOf(e);
    if (!s.fromColumn)
        return s.fixedData;
    return model.roster.contains(0, s.column) ? model.roster.columnName(s.column).toString()
                                              : QString();
}

} // namespace barcode

bool bindsRosterColumn(const RPaperData& e)
{
    // A barcode with fixed data still carries a ListCol, but shows nothing from that column and so
    // does not count.
    return e.Syu == ElementKind::List || e.Syu == ElementKind::OldList ||
           (e.Syu == ElementKind::Barcode && barcode::settingsOf(e).fromColumn);
}
