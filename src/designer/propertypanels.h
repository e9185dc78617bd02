#pragma once

#include "designer/barflow.h"

#include <QFrame>

class ColorSwatch;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QToolButton;
class UpDownButtons;

// The controls of the edit bars, made alike: a flat bar button, a label, a hint.
namespace designer {
// Hints come as "short|long" or "short|long|image": the short part is the tool tip, the long
// one the status tip.
void setWidgetHint(QWidget* w, const QString& hint);
QToolButton* makeBarButton(QWidget* parent, const QString& text, int x, int w, bool checkable,
                           const QString& hint = QString());
} // namespace designer

// The text and list-field property panel of the document window's second bar: font size and
// face, style, colours, alignment, modify, lock and delete. It only builds and holds its
// controls; the window connects them to its commands.
class FontPanel : public QFrame
{
public:
    explicit FontPanel(QWidget* parent);

    QLineEdit* MemoFontHeight = nullptr;
    UpDownButtons* UpDownFSMo = nullptr;
    QLineEdit* MemoFontName = nullptr;
    QToolButton* SpeedButtonFontName = nullptr;
    QToolButton* SpeedButtonFontBold = nullptr;
    QToolButton* SpeedButtonFontItalic = nullptr;
    QToolButton* SpeedButtonFontUnderLine = nullptr;
    QToolButton* SpeedButtonFontStrike = nullptr;
    QFrame* PanelFCMo = nullptr;
    ColorSwatch* ImageFCMo = nullptr;
    QFrame* PanelBCMo = nullptr;
    ColorSwatch* ImageBCMo = nullptr;
    QToolButton* SpeedButtonLCR0 = nullptr;
    QToolButton* SpeedButtonLCR1 = nullptr;
    QToolButton* SpeedButtonLCR2 = nullptr;
    QToolButton* SpeedButton1 = nullptr;     // "修正"
    QToolButton* SpeedButtonStyle = nullptr; // "書式": format, vertical writing, fit to box
    QToolButton* SpeedButtonLockMoji = nullptr;
    QToolButton* SpeedButtonSakujoMoji = nullptr;
    // Wraps the controls in a narrow window.
    BarFlow flow;
};

// The line, box and picture property panel: line width and colour, horizontal, vertical,
// natural proportions, lock and delete.
class LinePicturePanel : public QFrame
{
public:
    explicit LinePicturePanel(QWidget* parent);

    QLineEdit* MemoLineWidth = nullptr;
    UpDownButtons* UpDownLineWidth = nullptr;
    QFrame* PanelColorLine = nullptr;
    ColorSwatch* ImageColorLine = nullptr;
    QToolButton* SpeedButtonLineYoko = nullptr;
    QToolButton* SpeedButtonLineTate = nullptr;
    QToolButton* SpeedButtonPicTateYoko = nullptr;
    QToolButton* SpeedButtonLockLine = nullptr;
    QToolButton* SpeedButtonSakujiLine = nullptr;
    BarFlow flow;
};

// The barcode panel: symbology, the digits under a linear code, the bars' and the background's
// colours, modify, lock and delete.
class BarcodePanel : public QFrame
{
public:
    explicit BarcodePanel(QWidget* parent);

    QComboBox* ComboSymbology = nullptr;
    QCheckBox* CheckDigits = nullptr;
    QFrame* PanelFore = nullptr;
    ColorSwatch* ImageFore = nullptr;
    QFrame* PanelBack = nullptr;
    ColorSwatch* ImageBack = nullptr;
    QToolButton* SpeedButtonModify = nullptr;
    QToolButton* SpeedButtonLock = nullptr;
    QToolButton* SpeedButtonDelete = nullptr;
    BarFlow flow;
};
