#pragma once

#include "model/fieldstyle.h"
#include "model/model.h"

#include <QDate>
#include <QString>
#include <optional>

// What a list field shows: its roster cell under its format, or a value computed from the run.
namespace render {

// Where in a run a document is drawn, for the values computed from it.
struct RunPlace
{
    QDate today;       // the run's date, taken once when it starts; invalid: the current date
    int rowIndex = -1; // the row's place among the run's rows, from 0; below 0: row - 1
    int document = 0;  // the document's place in the run, from 0
    int sheet = 0;     // the sheet it is printed on, from 0
};

// The name a list field shows as its edit-mode tag: its column's name, or what it computes.
// None when a column-bound field's column does not exist.
std::optional<QString> fieldTagName(const Model& model, const RPaperData& e);

// The name of a computed source as the user reads it ("今日の日付", "通し番号", ...).
QString sourceName(field::Source source);

// The text list field e shows for roster row `row` at `place`: a computed value, or the cell
// under the field's format (a cell its format cannot read stands as it is). None when a
// column-bound field's cell does not exist; a picture cell is not a text and gives none too.
std::optional<QString> fieldText(const Model& model, const RPaperData& e, int row,
                                 const RunPlace& place);

} // namespace render
