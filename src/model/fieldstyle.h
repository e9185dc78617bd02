#pragma once

#include "model/records.h"

#include <QString>

// How a fixed text or a list field shows its text beyond font and colour: the format of a list
// field's value, a value computed rather than read from the roster, shrinking to fit its box and
// vertical writing. The settings ride in fields the element line already has and that a reader
// of the format ignores for these kinds, so such a reader still opens the file and shows the raw
// cell values:
//
//   LineSyu  flags: 1 vertical writing, 2 shrink to fit the box, 4 condense before shrinking
//   H0       the smallest font height a shrink may reach, in page pixels (0: the default)
//   W, H     the box a fixed text is fitted or set vertically in (a list field has its own)
//   Text     list fields only: the format and the computed source, as `key=value` pairs
//            separated by ';' (values percent-escaped), e.g. "format=date;date=wareki"
namespace field {

enum class FormatKind {
    None,   // the cell as it stands
    Date,   // a date read in any common form, written in the chosen style
    Number, // digits with separators, leading zeros or full-width digits
    Text,   // prefix, suffix and width conversion
};

enum class DateStyle {
    Seireki,      // 2026年12月15日
    SeirekiSlash, // 2026/12/15
    Wareki,       // 令和8年12月15日 (元年 for the first year)
    WarekiKanji,  // 令和八年十二月十五日
    WarekiShort,  // R8.12.15
};

enum class Width {
    Keep,
    Full, // ASCII letters, digits and signs to their full-width forms
    Half, // full-width ones back to ASCII
};

struct Format
{
    FormatKind kind = FormatKind::None;
    DateStyle date = DateStyle::Wareki;
    bool thousands = false; // 1,234,567
    int digits = 0;         // at least this many digits, padded with leading zeros
    bool fullWidthDigits = false;
    QString prefix; // text put before the value (様 goes in suffix; 会員番号: in prefix)
    QString suffix;
    Width width = Width::Keep;

    bool operator==(const Format&) const = default;
};

// Where a list field's value comes from.
enum class Source {
    Column, // the roster cell of ListCol
    Today,  // the date the run started (the format's date style)
    Row,    // the roster row number
    Serial, // serialStart + serialStep x the document's place in the run
    Page,   // the document's number in the run, from 1
    Sheet,  // the sheet it is printed on, from 1
};

struct Style
{
    Format format;
    Source source = Source::Column;
    int serialStart = 1;
    int serialStep = 1;
    bool vertical = false;
    bool fit = false;
    bool condense = false;
    int minFontHeight = 0; // 0: the default smallest height

    bool operator==(const Style&) const = default;
};

// The smallest height a shrink reaches when the element does not name one.
constexpr int DefaultMinFontHeight = 6;

// Reads an element's style; unknown keys and values read as the defaults, so a later version's
// additions do not disturb this one.
Style styleOf(const RPaperData& e);
// Writes the style into the fields that carry it; the rest of e is left alone. A fixed text's
// Text (its own text) is never touched: only list fields carry a format or a source.
void applyStyle(RPaperData& e, const Style& s);

// The Text of a list field for a format and a source, and back.
QString encodeSpec(const Style& s);
void decodeSpec(const QString& text, Style& s);

} // namespace field
