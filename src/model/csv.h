#pragma once

#include "model/records.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <variant>
#include <vector>

// The roster as comma-separated text, for spreadsheets and mail merges.
namespace csv {

// The roster as CSV: fields quoted when they hold a comma, quote, CR or LF, quotes doubled;
// UTF-8 with a byte-order mark so that spreadsheets take it as UTF-8; CR LF line ends, also for
// line breaks inside a cell. The first line holds the column names (row 0), then the data rows;
// the number column (column 0) is left out and picture cells are empty fields.
QByteArray writeRoster(const RTableData& table);

// Where reading went wrong: the 1-based physical line of the file and a Japanese reason.
struct ParseError
{
    int line = 0;
    QString message;
};

// The records of a CSV file. UTF-8 (with or without a byte-order mark) or code page 932:
// bytes that are valid UTF-8 are taken as UTF-8, anything else as code page 932, and bytes that
// fit neither are an error. Quoted fields may hold commas, doubled quotes and CR LF, LF or CR
// line breaks, which come back as CR LF as the roster holds them; an unclosed quote is an
// error naming the line it opened on. Ragged records come back as they are (the caller pads);
// a trailing line break adds no record, and an empty file gives none.
std::variant<std::vector<QStringList>, ParseError> parse(const QByteArray& bytes);

// Replaces the roster's cells with `records`: the first record gives the column names (row 0),
// each next record a data row. Ragged records are padded with empty fields, column 0 is
// numbered 1..n, and each column keeps its Width/Align/TCB where its index still exists (new
// columns get defaultWidth, left and top), so the document's list fields, which name columns
// by index, keep pointing at the same places. Every data row is defaultHeight high and row 0
// headerHeight high. Picture cells become empty text cells.
void takeIntoRoster(RTableData& table, const std::vector<QStringList>& records, int defaultWidth,
                    int defaultHeight, int headerHeight);

} // namespace csv
