#pragma once

#include <QString>

// Values that several windows and the file format must agree on, defined once.

// The face a new document, a new roster and an old file without a font name start with. Files
// keep this Windows name; the desktop maps it to an installed metric-compatible face.
inline const QString DefaultFontName = QStringLiteral("ＭＳ Ｐゴシック");

// Colours as the file stores them: 0x00BBGGRR.
// The roster's fixed row and column (item names and row numbers), a pale green.
constexpr int DefaultFixColor = 0xC0DCC0;
// The roster's grid lines, a light grey.
constexpr int DefaultGridLineColor = 0xDDDCDA;

// A new roster's column width and row height in screen pixels; the header row starts as high.
constexpr int DefaultColumnWidth = 90;
constexpr int DefaultRowHeight = 20;

// The most cells a roster may have (rows times columns, the number column included), made new
// or taken from a CSV file: every cell costs memory.
constexpr long long MaxRosterCells = 20'000'000;
