#pragma once

#include "render/sheetbatch.h"

#include <QDialog>

class QCheckBox;
class QRadioButton;
class QSpinBox;

namespace designer {

// Which roster rows to fill the document with: all, the one shown, or a range. Rows are
// counted from 1 as the roster numbers them.
class FillRowsDialog : public QDialog
{
    Q_OBJECT
public:
    // rows: the roster's data rows; shownRow: the row the designer shows.
    FillRowsDialog(const QString& title, int rows, int shownRow, QWidget* parent = nullptr);

    // Shows the dialog modally; true only when it was closed with OK.
    bool Run();
    render::RowChoice choice() const;

    QRadioButton* RadioAll = nullptr;
    QRadioButton* RadioShown = nullptr;
    QRadioButton* RadioRange = nullptr;
    QSpinBox* SpinFrom = nullptr;
    QSpinBox* SpinTo = nullptr;
    QCheckBox* CheckSkipEmpty = nullptr;

private:
    void followRangeChoice();

    int m_shownRow = 0;
};

} // namespace designer
