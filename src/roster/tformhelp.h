#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// The short help about the picture formats a roster cell accepts.
class TFormHelp : public QDialog
{
    Q_OBJECT
public:
    explicit TFormHelp(QWidget* parent = nullptr);

    void SyokiForm();
    void Run();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPlainTextEdit* m_text = nullptr;
    QPushButton* m_ok = nullptr;
};
