#pragma once

#include "model/barcodeelement.h"

#include <QDialog>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class Roster;

namespace designer {

// The box a barcode takes when placed with a single click: square for a 2-D code, wide and
// low for a linear one, in page pixels.
QSize defaultBarcodeSize(barcode::Symbology s);
// The box between the two presses that placed a barcode, whichever corners they were. Presses
// (nearly) on one point give the default size at that point; a thin box keeps 10 pixels.
QRect placedBarcodeBox(QPoint first, QPoint second, barcode::Symbology s);
// The roster columns a barcode may take its data from, by name: 1 .. n, as row 0 names them
// (column 0 numbers the rows).
QStringList barcodeColumnChoices(const Roster& roster);
// The error correction level is QR's own; only linear codes print their digits.
bool qrLevelApplies(barcode::Symbology s);
bool digitsApply(barcode::Symbology s);
// Whether the settings say what to encode: fixed data that is not empty, or one of the
// `columns` offered.
bool barcodeDataChosen(const barcode::Settings& s, int columns);

// "バーコード": the symbology, QR's error correction, the data (fixed, or a roster column
// between a prefix and a suffix), the digits under a linear code and the box's size. The
// settings go in and come out without the dialog being shown.
class BarcodeDialog : public QDialog
{
    Q_OBJECT
public:
    explicit BarcodeDialog(const QStringList& columns, QWidget* parent = nullptr);

    void setSettings(const barcode::Settings& s, QSize size);
    barcode::Settings settings() const;
    QSize boxSize() const;
    // While on, a size that is still the symbology's default follows another symbology's
    // default: a barcode placed with one click has no size the user chose.
    void setSizeFollowsSymbology(bool on) { m_sizeFollows = on; }

    // Shows the dialog modally over owner; true only when it was closed with OK.
    bool Run(QWidget* owner);

    QComboBox* ComboSymbology = nullptr;
    QComboBox* ComboLevel = nullptr;
    QRadioButton* RadioFixed = nullptr;
    QLineEdit* EditFixed = nullptr;
    QRadioButton* RadioColumn = nullptr;
    QComboBox* ComboColumn = nullptr;
    QLineEdit* EditPrefix = nullptr;
    QLineEdit* EditSuffix = nullptr;
    QCheckBox* CheckDigits = nullptr;
    QSpinBox* SpinWidth = nullptr;
    QSpinBox* SpinHeight = nullptr;
    QPushButton* ButtonOk = nullptr;

private:
    barcode::Symbology symbology() const;
    void symbologyChosen();
    void followChoices();

    // What came in, for the column when the roster no longer offers it.
    barcode::Settings m_loaded;
    barcode::Symbology m_shownSymbology = barcode::Symbology::QrCode;
    bool m_sizeFollows = false;
};

} // namespace designer
