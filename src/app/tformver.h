#pragma once

#include <QDialog>
#include <QLabel>

// A label that behaves as a web link: hot-light colour, hand cursor, underlined under the mouse.
class LinkLabel : public QLabel
{
    Q_OBJECT
public:
    using QLabel::QLabel;

signals:
    void clicked();

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void setUnderlined(bool on);
};

// The about box: name, version and the maker's web address.
class TFormVer : public QDialog
{
    Q_OBJECT
public:
    explicit TFormVer(QWidget* parent = nullptr);
    void SyokiForm();
    void showCentred();

    QLabel* LabelName = nullptr;
    QLabel* LabelVer = nullptr;
    LinkLabel* LabelWeb = nullptr;
};
