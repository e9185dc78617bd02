#pragma once

#include <QDialog>

class QComboBox;

// The column format dialog: horizontal and vertical alignment of a roster column.
class TFormCellSet : public QDialog
{
    Q_OBJECT
public:
    explicit TFormCellSet(QWidget* parent = nullptr);

    void SyokiForm();
    // Presets the lists, puts the dialog's top-left corner at `globalPos` and shows it modally;
    // true on OK, when the lists hold the choices.
    bool Run(int align, int tcb, QPoint globalPos);

    QComboBox* ComboBoxAlign = nullptr;
    QComboBox* ComboBoxTCB = nullptr;
};
