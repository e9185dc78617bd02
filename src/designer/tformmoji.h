#pragma once

#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// Commit target of a placement dialog: a new element, or the element No.
struct RNyuryoku
{
    bool New = true;
    int No = 0;
};

// The text-entry dialog: several lines of text and "決定".
class TFormMoji : public QDialog
{
    Q_OBJECT
public:
    explicit TFormMoji(QWidget* parent = nullptr);

    void SyokiForm();
    void MoveForm();
    // Shows the dialog modally, centred over `owner`; true when "決定" closed it.
    bool Run(QWidget* owner);

    // The text with CR LF line ends, as elements hold it.
    QString text() const;
    void setText(const QString& crlfText);

    RNyuryoku Nyuryoku;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
};
