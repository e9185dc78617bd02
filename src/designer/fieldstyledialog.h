#pragma once

#include "model/fieldstyle.h"

#include <QDialog>
#include <QSize>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace designer {

// Which parts of the style a kind of element has: a fixed text writes its own text, so it
// has no source or format; both may be vertical and shrink into a box.
bool formatApplies(ElementKind kind);
// The number options belong to the number format, the date style to dates and to today's date,
// the serial's start and step to the serial number.
bool dateStyleApplies(const field::Style& s);
bool numberOptionsApply(const field::Style& s);
bool serialApplies(const field::Style& s);

// "書式と配置": a list field's source and format, and for fixed texts and list fields alike
// vertical writing and shrinking into their box. The style goes in and comes out without the
// dialog being shown.
class FieldStyleDialog : public QDialog
{
    Q_OBJECT
public:
    // box: a fixed text's box (a list field's box is set in its own dialog).
    FieldStyleDialog(ElementKind kind, QWidget* parent = nullptr);

    void setStyle(const field::Style& s, QSize box);
    field::Style style() const;
    QSize boxSize() const;

    // Shows the dialog modally over owner; true only when it was closed with OK.
    bool Run(QWidget* owner);

    QComboBox* ComboSource = nullptr;
    QSpinBox* SpinSerialStart = nullptr;
    QSpinBox* SpinSerialStep = nullptr;
    QComboBox* ComboFormat = nullptr;
    QComboBox* ComboDate = nullptr;
    QCheckBox* CheckThousands = nullptr;
    QSpinBox* SpinDigits = nullptr;
    QCheckBox* CheckFullWidthDigits = nullptr;
    QComboBox* ComboWidth = nullptr;
    QLineEdit* EditPrefix = nullptr;
    QLineEdit* EditSuffix = nullptr;
    QCheckBox* CheckVertical = nullptr;
    QCheckBox* CheckFit = nullptr;
    QCheckBox* CheckCondense = nullptr;
    QSpinBox* SpinMinHeight = nullptr;
    QSpinBox* SpinWidth = nullptr;
    QSpinBox* SpinHeight = nullptr;
    QPushButton* ButtonOk = nullptr;

private:
    void followChoices();

    ElementKind m_kind;
    QGroupBox* m_valueGroup = nullptr;
    QGroupBox* m_boxGroup = nullptr;
};

} // namespace designer
