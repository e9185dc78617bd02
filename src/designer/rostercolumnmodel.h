#pragma once

#include <QAbstractListModel>

struct Model;

// The values of one roster column, rows 1 to the last, for the row box. It reads the cells
// when they are shown instead of copying them, so listing a column of a hundred thousand rows
// costs nothing until the list is opened. The number of rows is taken at each reset, so the
// box and its list never see the table change size between two resets.
class RosterColumnModel : public QAbstractListModel
{
    Q_OBJECT
public:
    RosterColumnModel(const Model& model, QObject* parent);

    // Lists column `column` (none when negative) of the roster as it is now.
    void showColumn(int column);
    int column() const { return m_column; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    const Model& m_model;
    int m_column = -1;
    int m_rows = 0;
};
