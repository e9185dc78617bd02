/*
 * Builds three property bars out of small helpers that create a button, label or colour swatch at
 * a fixed place. Each constructor first creates its controls from left to right and then hands
 * them to its flow in groups that belong together. No command is connected here, so the controls
 * do nothing until the owner of the panel wires them up through the public members.
 */
#include "designer/propertypanels.h"

#include "designer/colorswatch.h"
#include "designer/updownbuttons.h"
#include "model/barcodeelement.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

namespace designer {

void setWidgetHint(QWidget* w, const QString& hint)
{
    // A third part is split off as well but not used, so an image name in a hint does no harm.
    const QStringList parts = hint.split(QLatin1Char('|'));
    w->setToolTip(parts.value(0));
    // A hint without a bar serves as both tips: "太字" becomes the tool tip and the status tip.
    w->setStatusTip(parts.size() > 1 ? parts.value(1) : parts.value(0));
}

QToolButton* makeBarButton(QWidget* parent, const QString& text, int x, int w, bool checkable,
                           const QString& hint)
{
    // The parent owns the button, so callers keep the pointer without deleting it.
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setGeometry(x, 1, w, 24);
    b->setCheckable(checkable);
    // A click leaves the keyboard focus where it was, for example in the font size field.
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    // Without a hint both tips stay unset.
    if (!hint.isEmpty())
        setWidgetHint(b, hint);
    return b;
}

} // namespace designer

namespace {

using designer::setWidgetHint;

// Gives the panels below the shared button with the hint optional.
QToolButton* makeButton(QWidget* parent, const QString& text, int x, int w, bool checkable,
                        const QString& hint = QString())
{
    return designer::makeBarButton(parent, text, x, w, checkable, hint);
}

QLabel* makeLabel(const QString& text, QWidget* parent, int x, int w)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, 2, w, 22);
    return label;
}

// A swatch panel with its picture, which MoveImage puts at (0, 0) 20 x 20 at start-up.
QFrame* makeSwatchPanel(QWidget* parent, int x, ColorSwatch** image)
{
    // The panel is returned and the swatch comes back through image. The panel owns the swatch,
    // which is not given a size here.
    auto* panel = new QFrame(parent);
    panel->setGeometry(x, 3, 20, 20);
    *image = new ColorSwatch(panel);
    return panel;
}

} // namespace

// The width of 776 is the right end of the last button, 728 + 44, and a margin of 4. A control
// that is added or widened shifts the fixed positions after it and this width.
FontPanel::FontPanel(QWidget* parent) : QFrame(parent)
{
    // Text and list-field properties.
    resize(776, 26);
    QLabel* sizeLabel = makeLabel(QStringLiteral("サイズ"), this, 4, 40);
    MemoFontHeight = new QLineEdit(this);
    MemoFontHeight->setGeometry(46, 2, 40, 22);
    MemoFontHeight->setAlignment(Qt::AlignCenter);
    // Keeps the input method out of a field meant for numbers, so digits are typed directly
    // without a composition to confirm.
    MemoFontHeight->setAttribute(Qt::WA_InputMethodEnabled, false);
    setWidgetHint(MemoFontHeight, QStringLiteral("フォントサイズ|フォントサイズを設定します"));
    // The buttons are tied to the field they change and stand directly at its right end, 46 + 40 =
    // 86.
    UpDownFSMo = new UpDownButtons(MemoFontHeight, 6, 300, this);
    UpDownFSMo->move(86, 2);
    MemoFontName = new QLineEdit(this);
    MemoFontName->setGeometry(106, 2, 140, 22);
    setWidgetHint(MemoFontName, QStringLiteral("フォント|フォントを設定します"));
    // The name field ends at 246, so a start at 245 lets the borders overlap by one pixel and the
    // two look like one control.
    SpeedButtonFontName = makeButton(this, QStringLiteral("▼"), 245, 18, false);
    // Undoes the flat look that the shared helper gives, so the arrow has a visible frame without
    // the mouse over it.
    SpeedButtonFontName->setAutoRaise(false);
    SpeedButtonFontBold =
        makeButton(this, QStringLiteral("B"), 268, 24, true, QStringLiteral("太字"));
    SpeedButtonFontItalic =
        makeButton(this, QStringLiteral("I"), 292, 24, true, QStringLiteral("斜体"));
    SpeedButtonFontUnderLine =
        makeButton(this, QStringLiteral("U"), 316, 24, true, QStringLiteral("下線"));
    SpeedButtonFontStrike =
        makeButton(this, QStringLiteral("S"), 340, 24, true, QStringLiteral("取り消し線"));
    QLabel* foreLabel = makeLabel(QStringLiteral("文字色"), this, 370, 40);
    PanelFCMo = makeSwatchPanel(this, 410, &ImageFCMo);
    QLabel* backLabel = makeLabel(QStringLiteral("背景色"), this, 436, 40);
    PanelBCMo = makeSwatchPanel(this, 476, &ImageBCMo);
    // The three alignment buttons are checkable but form no exclusive group here, so checking one
    // does not release the others by itself.
    SpeedButtonLCR0 =
        makeButton(this, QStringLiteral("左"), 504, 24, true, QStringLiteral("左揃え"));
    SpeedButtonLCR1 = makeButton(this, QStringLiteral("中"), 528, 24, true);
    SpeedButtonLCR2 =
        makeButton(this, QStringLiteral("右"), 552, 24, true, QStringLiteral("右揃え"));
    SpeedButton1 =
        makeButton(this, QStringLiteral("修正"), 582, 44, false,
                   QStringLiteral("修正|選択されている文字やリストデータの項目を変更します"));
    SpeedButtonStyle =
        makeButton(this, QStringLiteral("書式"), 630, 44, false,
                   QStringLiteral("書式|日付や数値の書式、縦書き、枠に収める縮小を設定します"));
    SpeedButtonLockMoji =
        makeButton(this, QStringLiteral("ロック"), 678, 48, true, QStringLiteral("ロック"));
    SpeedButtonSakujoMoji =
        makeButton(this, QStringLiteral("削除"), 728, 44, false, QStringLiteral("削除"));
    // The flow knows only the controls passed to it, so a new control needs a place in a group
    // too. Labels share a group with their field and are not parted from it when the bar wraps.
    flow.addGroup({sizeLabel, MemoFontHeight, UpDownFSMo});
    flow.addGroup({MemoFontName, SpeedButtonFontName});
    flow.addGroup({SpeedButtonFontBold, SpeedButtonFontItalic, SpeedButtonFontUnderLine,
                   SpeedButtonFontStrike});
    flow.addGroup({foreLabel, PanelFCMo});
    flow.addGroup({backLabel, PanelBCMo});
    flow.addGroup({SpeedButtonLCR0, SpeedButtonLCR1, SpeedButtonLCR2});
    flow.addGroup({SpeedButton1});
    flow.addGroup({SpeedButtonStyle});
    flow.addGroup({SpeedButtonLockMoji});
    flow.addGroup({SpeedButtonSakujoMoji});
}

// Built in the same way as the font panel, with fewer controls.
LinePicturePanel::LinePicturePanel(QWidget* parent) : QFrame(parent)
{
    // Line, box and picture properties.
    resize(420, 26);
    QLabel* widthLabel = makeLabel(QStringLiteral("線幅"), this, 4, 32);
    // The field starts with a width of 1, so it holds a valid number before anything is selected.
    MemoLineWidth = new QLineEdit(QStringLiteral("1"), this);
    MemoLineWidth->setGeometry(38, 2, 40, 22);
    MemoLineWidth->setAlignment(Qt::AlignCenter);
    MemoLineWidth->setAttribute(Qt::WA_InputMethodEnabled, false);
    UpDownLineWidth = new UpDownButtons(MemoLineWidth, 1, 100, this);
    UpDownLineWidth->move(78, 2);
    QLabel* lineColourLabel = makeLabel(QStringLiteral("直線色"), this, 100, 44);
    PanelColorLine = makeSwatchPanel(this, 146, &ImageColorLine);
    // These three are plain push buttons that act once; the lock button after them is checkable
    // because it shows a state.
    SpeedButtonLineYoko = makeButton(this, QStringLiteral("─"), 176, 28, false);
    SpeedButtonLineTate = makeButton(this, QStringLiteral("│"), 206, 28, false);
    SpeedButtonPicTateYoko = makeButton(this, QStringLiteral("縦横"), 236, 40, false);
    SpeedButtonLockLine = makeButton(this, QStringLiteral("ロック"), 282, 48, true);
    SpeedButtonSakujiLine =
        makeButton(this, QStringLiteral("削除"), 332, 44, false, QStringLiteral("削除"));
    flow.addGroup({widthLabel, MemoLineWidth, UpDownLineWidth});
    flow.addGroup({lineColourLabel, PanelColorLine});
    flow.addGroup({SpeedButtonLineYoko, SpeedButtonLineTate});
    flow.addGroup({SpeedButtonPicTateYoko});
    flow.addGroup({SpeedButtonLockLine});
    flow.addGroup({SpeedButtonSakujiLine});
}

// As in the font panel, the width is the end of the last button and a margin: 516 + 44 + 4 = 564.
BarcodePanel::BarcodePanel(QWidget* parent) : QFrame(parent)
{
    resize(564, 26);
    QLabel* kindLabel = makeLabel(QStringLiteral("種類"), this, 4, 30);
    ComboSymbology = new QComboBox(this);
    ComboSymbology->setGeometry(36, 2, 150, 22);
    // Each entry carries its symbology as item data, so a choice can be read or set without
    // relying on the row or the displayed name.
    for (barcode::Symbology s : barcode::Symbologies)
        ComboSymbology->addItem(barcode::symbologyName(s), int(s));
    // The arrow keys nudge the selected barcode; a focused box would take them as well.
    ComboSymbology->setFocusPolicy(Qt::NoFocus);
    setWidgetHint(ComboSymbology, QStringLiteral("バーコードの種類"));
    CheckDigits = new QCheckBox(QStringLiteral("数字を表示"), this);
    CheckDigits->setGeometry(194, 2, 90, 22);
    CheckDigits->setFocusPolicy(Qt::NoFocus);
    setWidgetHint(CheckDigits, QStringLiteral("数字を表示|バーの下に数字を表示します"));
    QLabel* foreLabel = makeLabel(QStringLiteral("前景色"), this, 288, 40);
    PanelFore = makeSwatchPanel(this, 328, &ImageFore);
    QLabel* backLabel = makeLabel(QStringLiteral("背景色"), this, 354, 40);
    PanelBack = makeSwatchPanel(this, 394, &ImageBack);
    // The helper leaves the swatches unsized, so they are made to fill their 20 x 20 panels here.
    ImageFore->resize(20, 20);
    ImageBack->resize(20, 20);
    SpeedButtonModify = makeButton(this, QStringLiteral("修正"), 420, 44, false,
                                   QStringLiteral("修正|選択されているバーコードを変更します"));
    SpeedButtonLock =
        makeButton(this, QStringLiteral("ロック"), 466, 48, true, QStringLiteral("ロック"));
    SpeedButtonDelete =
        makeButton(this, QStringLiteral("削除"), 516, 44, false, QStringLiteral("削除"));
    // The check box carries its own text and so forms a group alone, while the combo box keeps its
    // label beside it.
    flow.addGroup({kindLabel, ComboSymbology});
    flow.addGroup({CheckDigits});
    flow.addGroup({foreLabel, PanelFore});
    flow.addGroup({backLabel, PanelBack});
    flow.addGroup({SpeedButtonModify});
    flow.addGroup({SpeedButtonLock});
    flow.addGroup({SpeedButtonDelete});
}
