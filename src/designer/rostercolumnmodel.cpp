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
    m_rows = column >= 0 ? std::max(m_model.TableData.rowCount() - 1, 0) : 0;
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
    const auto& cells = m_model.TableData.ListCell;
    const size_t r = size_t(index.row()) + 1;
    if (!index.isValid() || index.row() >= m_rows || r >= cells.size() || m_column < 0 ||
        size_t(m_column) >= cells[r].size())
        return QString();
    return cells[r][size_t(m_column)].TextData;
}
