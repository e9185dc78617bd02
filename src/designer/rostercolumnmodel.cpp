/*
 * Serves one roster column as a list: showColumn fixes the column and row count within a model
 * reset, and data fetches each cell from the roster on request.
 */
#include "designer/rostercolumnmodel.h"

#include "model/model.h"

RosterColumnModel::RosterColumnModel(const Model& model, QObject* parent)
    : QAbstractListModel(parent), m_model(model)
{
}

void RosterColumnModel::showColumn(int column)
{
    beginResetModel();
    m_column = column;
    // Roster row 0 holds the item names and is not listed: 5 roster rows give 4 entries.
    m_rows = column >= 0 ? std::max(m_model.roster.rowCount() - 1, 0) : 0;
    endResetModel();
}

int RosterColumnModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

QVariant RosterColumnModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    // The table may have changed since the last reset: anything outside it reads as empty.
    const Roster& t = m_model.roster;
    const int r = index.row() + 1;
    if (!index.isValid() || index.row() >= m_rows || !t.contains(r, m_column))
        return QString();
    return t.text(r, m_column).toString();
}
