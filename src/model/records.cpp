/*
 * Brings a table's cells, row values and column settings to one size, taking negative counts as
 * zero.
 */
#include "model/records.h"

#include <algorithm>

void ResizeTable(RTableData& table, int cols, int rows)
{
    cols = std::max(cols, 0);
    rows = std::max(rows, 0);
    table.ListCell.resize(size_t(rows));
    for (auto& row : table.ListCell)
        row.resize(size_t(cols));
    table.Row.resize(size_t(rows), 0);
    table.Col.resize(size_t(cols));
}
