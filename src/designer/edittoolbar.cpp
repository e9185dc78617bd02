/*
 * Creates the window's two bars and their controls, stores them in the form's fields and ties each
 * control to a method of the form. buildBars is the entry point: it makes the panels first, then
 * has connectPropertyPanels wire the property panels and buildEditToolbar fill the tool panel.
 * Both helpers use panels through the form's fields, so those must be set before they run. No
 * editing logic lives here; the lambdas only pass the event on to the form.
 */
#include "designer/edittoolbar.h"

#include "designer/propertypanels.h"
#include "designer/tformpaper.h"
#include "designer/updownbuttons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace designer {

namespace {

QToolButton* makeButton(QWidget* parent, const QString& text, int x, int w, bool checkable,
                        const QString& hint = QString())
{
    return makeBarButton(parent, text, x, w, checkable, hint);
}

// Sets a size but no position, so a panel sits at its parent's origin until something moves it.
QFrame* makePanel(QWidget* parent, int w, int h)
{
    auto* panel = new QFrame(parent);
    panel->resize(w, h);
    return panel;
}

// The barcode tool's picture: bars of two widths over a line of digits, as a label carries it.
QIcon barcodeIcon()
{
    QPixmap pixmap(16, 16);
    // A new QPixmap has undefined contents, so it is cleared first; transparency lets the button's
    // own background show between the bars.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    // With a pen, drawRect would cover one more pixel in each direction and make the one-pixel
    // bars as wide as two.
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    int x = 1;
    for (const int bar : {1, 2, 1, 1, 2, 1, 2, 1}) {
        p.drawRect(x, 1, bar, 10);
        // Moves past the bar and a one-pixel gap, so the first bars start at 1, 3, 6 and 8.
        x += bar + 1;
    }
    p.drawRect(1, 13, 14, 2);
    return QIcon(pixmap);
}

} // namespace

// The order matters: PanelT1 is the parent of the mode, print and tool panels, PanelT2H is the
// parent of the property panels, and the two calls at the end reach these through form.
QList<QToolButton*> buildBars(TFormPaper& form)
{
    // The bar starts with no width, and its children stay clipped away until it is widened; only
    // its height is settled here.
    form.PanelT1 = makePanel(&form, 0, BarHeight);
    form.PanelKirikae = makePanel(form.PanelT1, 166, 26);
    form.SpeedButtonKirikae = new QToolButton(form.PanelKirikae);
    form.SpeedButtonKirikae->setText(QStringLiteral("モード切替"));
    form.SpeedButtonKirikae->setCheckable(true);
    // A click must not take the keyboard focus away from the widget that has it.
    form.SpeedButtonKirikae->setFocusPolicy(Qt::NoFocus);
    form.SpeedButtonKirikae->setGeometry(2, 1, 90, 24);
    form.LabelKirikae = new QLabel(form.PanelKirikae);
    form.LabelKirikae->setAlignment(Qt::AlignCenter);
    form.LabelKirikae->setGeometry(94, 1, 70, 24);
    // The form is passed as the context object, so the connection ends with it and the captured
    // reference is not used afterwards. The other connections here follow the same pattern.
    QObject::connect(form.SpeedButtonKirikae, &QToolButton::clicked, &form,
                     [&form] { form.SpeedButtonKirikaeClick(); });
    form.PanelTool1 = makePanel(form.PanelT1, 80, 26);
    form.ToolButtonPrint = makeButton(form.PanelTool1, QStringLiteral("印刷"), 2, 48, false,
                                      QStringLiteral("印刷|書類を印刷"));
    QObject::connect(form.ToolButtonPrint, &QToolButton::clicked, &form,
                     [&form] { form.PrinterOut(); });
    form.PanelToolHen = makePanel(form.PanelT1, 420, 26);

    form.PanelT2H = makePanel(&form, 0, BarHeight);
    form.PanelFont = new FontPanel(form.PanelT2H);
    form.PanelLinePic = new LinePicturePanel(form.PanelT2H);
    form.PanelBarcode = new BarcodePanel(form.PanelT2H);
    // The three property panels share one parent. An explicitly hidden child stays hidden when its
    // parent is shown, so this one waits until it is asked for.
    form.PanelBarcode->hide();
    // The two property panels built themselves; their commands are the window's.
    connectPropertyPanels(form);
    return buildEditToolbar(form);
}

// PanelToolHen must exist already. The buttons are 48 wide and stand 50 apart from x = 2, except
// the selection button, which starts at 308 after a wider gap and so stands apart from the
// placement tools.
QList<QToolButton*> buildEditToolbar(TFormPaper& form)
{
    form.ToolButtonMoji =
        makeButton(form.PanelToolHen, QStringLiteral("文字"), 2, 48, false,
                   QStringLiteral("文字を配置|文字を配置したい場所でクリックしてください|0"));
    form.ToolButtonList = makeButton(
        form.PanelToolHen, QStringLiteral("リスト"), 52, 48, false,
        QStringLiteral(
            "リストのデータを配置|データを配置したい場所でクリックして、配置する項目を選択"
            "してください|1"));
    form.ToolButtonPicture = makeButton(
        form.PanelToolHen, QStringLiteral("画像"), 102, 48, false,
        QStringLiteral("画像を配置|画像を配置したい場所でクリックして、配置する画像ファイルを選択"
                       "してください"));
    form.ToolButtonLine = makeButton(
        form.PanelToolHen, QStringLiteral("直線"), 152, 48, false,
        QStringLiteral("直線を配置|直線を配置したい始点と終点の２度クリックしてください"));
    form.ToolButton3 = makeButton(form.PanelToolHen, QStringLiteral("四角"), 202, 48, false,
                                  QStringLiteral("四角を配置"));
    // Has no text because it carries a drawn icon; the hint is what names it in words.
    form.ToolButtonBarcode = makeButton(
        form.PanelToolHen, QString(), 252, 48, false,
        QStringLiteral("バーコード|バーコードを配置したい範囲の２つの角をクリックしてください。"
                       "同じ場所を２度クリックすると標準の大きさになります"));
    form.ToolButtonBarcode->setIcon(barcodeIcon());
    form.SpeedButton2 = makeButton(
        form.PanelToolHen, QStringLiteral("選択"), 308, 48, false,
        QStringLiteral(
            "選択|すでに配置されている文字や画像を修正したい場合、この選択ボタンをクリック"
            "して文字や図形をクリックしてください"));
    QObject::connect(form.ToolButtonMoji, &QToolButton::clicked, &form,
                     [&form] { form.ToolButtonMojiClick(); });
    QObject::connect(form.ToolButtonList, &QToolButton::clicked, &form,
                     [&form] { form.ToolButtonListClick(); });
    QObject::connect(form.ToolButtonPicture, &QToolButton::clicked, &form,
                     [&form] { form.ToolButtonPictureClick(); });
    QObject::connect(form.ToolButtonLine, &QToolButton::clicked, &form,
                     [&form] { form.ToolButtonLineClick(); });
    QObject::connect(form.ToolButton3, &QToolButton::clicked, &form,
                     [&form] { form.ToolButton3Click(); });
    QObject::connect(form.ToolButtonBarcode, &QToolButton::clicked, &form,
                     [&form] { form.ToolButtonBarcodeClick(); });
    QObject::connect(form.SpeedButton2, &QToolButton::clicked, &form,
                     [&form] { form.HensyuSentaku(); });
    // Listed from left to right as placed above. A new button needs both a position and an entry
    // here, or the caller will not receive it.
    return {form.ToolButtonMoji, form.ToolButtonList, form.ToolButtonPicture,
            form.ToolButtonLine, form.ToolButton3,    form.ToolButtonBarcode,
            form.SpeedButton2};
}

// Needs the font, line/picture and barcode panels to be built already. Calling it twice on the
// same panels would run the connected commands twice for each click.
void connectPropertyPanels(TFormPaper& form)
{
    // The up/down control reports through an assigned callback and not a signal, so a later
    // assignment replaces this one. Its clicks and the Return key in the text box end in the same
    // command, which is therefore the one place where a new height is applied.
    form.PanelFont->UpDownFSMo->onClick = [&form] { form.SetFontHeight(); };
    QObject::connect(form.PanelFont->MemoFontHeight, &QLineEdit::returnPressed, &form,
                     [&form] { form.SetFontHeight(); });
    // The form sees this button's events before the button does, in its eventFilter, so no clicked
    // connection is made here.
    form.PanelFont->SpeedButtonFontName->installEventFilter(&form);
    QObject::connect(form.PanelFont->SpeedButtonFontBold, &QToolButton::clicked, &form,
                     [&form] { form.SpeedButtonFontBoldClick(); });
    QObject::connect(form.PanelFont->SpeedButtonFontItalic, &QToolButton::clicked, &form,
                     [&form] { form.SpeedButtonFontItalicClick(); });
    QObject::connect(form.PanelFont->SpeedButtonFontUnderLine, &QToolButton::clicked, &form,
                     [&form] { form.SpeedButtonFontUnderLineClick(); });
    QObject::connect(form.PanelFont->SpeedButtonFontStrike, &QToolButton::clicked, &form,
                     [&form] { form.SpeedButtonFontStrikeClick(); });
    // The position in this array is the number handed to SpeedButtonLCRClick, so reordering it
    // would change which setting each button applies.
    const QToolButton* lcr[3] = {form.PanelFont->SpeedButtonLCR0, form.PanelFont->SpeedButtonLCR1,
                                 form.PanelFont->SpeedButtonLCR2};
    // i is captured by value; a reference would dangle once the loop has ended.
    for (int i = 0; i < 3; ++i)
        QObject::connect(lcr[i], &QToolButton::clicked, &form,
                         [&form, i] { form.SpeedButtonLCRClick(i); });
    // The barcode panel's modify button calls this same command, and the delete buttons of the
    // three panels share PaperDataSakujo, so a change to either command reaches more than one
    // panel.
    QObject::connect(form.PanelFont->SpeedButton1, &QToolButton::clicked, &form,
                     [&form] { form.Syusei(); });
    QObject::connect(form.PanelFont->SpeedButtonStyle, &QToolButton::clicked, &form,
                     [&form] { form.SpeedButtonStyleClick(); });
    QObject::connect(form.PanelFont->SpeedButtonLockMoji, &QToolButton::clicked, &form,
                     [&form] { form.SpeedButtonLockMojiClick(); });
    QObject::connect(form.PanelFont->SpeedButtonSakujoMoji, &QToolButton::clicked, &form,
                     [&form] { form.PaperDataSakujo(); });
    // Wired like the font height: the arrows and the Return key both lead to SetLineWidth.
    form.PanelLinePic->UpDownLineWidth->onClick = [&form] { form.SetLineWidth(); };
    QObject::connect(form.PanelLinePic->MemoLineWidth, &QLineEdit::returnPressed, &form,
                     [&form] { form.SetLineWidth(); });
    QObject::connect(form.PanelLinePic->SpeedButtonLineYoko, &QToolButton::clicked, &form,
                     [&form] { form.SpeedButtonLineYokoClick(); });
    QObject::connect(form.PanelLinePic->SpeedButtonLineTate, &QToolButton::clicked, &form,
                     [&form] { form.SpeedButtonLineTateClick(); });
    QObject::connect(form.PanelLinePic->SpeedButtonPicTateYoko, &QToolButton::clicked, &form,
                     [&form] { form.SpeedButtonPicTateYokoClick(); });
    QObject::connect(form.PanelLinePic->SpeedButtonLockLine, &QToolButton::clicked, &form,
                     [&form] { form.SpeedButtonLockLineClick(); });
    QObject::connect(form.PanelLinePic->SpeedButtonSakujiLine, &QToolButton::clicked, &form,
                     [&form] { form.PaperDataSakujo(); });
    BarcodePanel* barcode = form.PanelBarcode;
    // activated reports a choice made by the user, so code that sets the combo's index to show a
    // barcode's settings does not trigger the command.
    QObject::connect(barcode->ComboSymbology, &QComboBox::activated, &form,
                     [&form](int index) { form.BarcodeSymbologyChange(index); });
    // clicked, unlike toggled, is not emitted by setChecked, so the box can be set from code
    // without changing the element.
    QObject::connect(barcode->CheckDigits, &QCheckBox::clicked, &form,
                     [&form] { form.BarcodeDigitsClick(); });
    QObject::connect(barcode->SpeedButtonModify, &QToolButton::clicked, &form,
                     [&form] { form.Syusei(); });
    QObject::connect(barcode->SpeedButtonLock, &QToolButton::clicked, &form,
                     [&form] { form.SpeedButtonLockBarcodeClick(); });
    QObject::connect(barcode->SpeedButtonDelete, &QToolButton::clicked, &form,
                     [&form] { form.PaperDataSakujo(); });
}

} // namespace designer
