#pragma once

#include <QDialog>

class QLineEdit;

// The new-roster dialog: numbers of data rows and data columns. The fields keep what the user
// typed between uses; the document window's New command reads them too.
class TFormNew : public QDialog
{
    Q_OBJECT
public:
    explicit TFormNew(QWidget* parent = nullptr);

    void SyokiForm();
    // Shows the dialog modally; true only when it was closed with OK.
    bool Run();

    QLineEdit* MemoRows = nullptr;
    QLineEdit* MemoCols = nullptr;
};
