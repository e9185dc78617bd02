/*
 * Turns clicks on the colour swatches into pop-up menus and carries out their commands. A command
 * takes its value from askColor or a fixed setting, updates the swatch, then passes a small setter
 * to colourSelected, which applies it to the selected element through the window's callbacks. Text
 * and line colours are also kept in FontColor and LineColorValue, whereas background and barcode
 * colours go to the swatch and the element alone.
 */
#include "designer/colourcommands.h"

#include "designer/colorswatch.h"
#include "designer/propertypanels.h"
#include "model/records.h"
#include "platform/colors.h"
#include "platform/dialogs.h"

#include <QMenu>

namespace designer {

// Needs the three panels with their swatches already built, as the click handlers are set on them
// here. The menus belong to owner, but their actions and the swatch handlers capture this object,
// so it has to stay in place for as long as they can fire.
void ColourCommands::create(QWidget* owner, platform::Dialogs& dialogs, FontPanel* font,
                            LinePicturePanel* linePicture, BarcodePanel* barcode, Window window)
{
    m_dialogs = &dialogs;
    m_font = font;
    m_linePicture = linePicture;
    m_barcode = barcode;
    m_window = std::move(window);
    PopupMenuFCMo = new QMenu(owner);
    PopupMenuFCMo->addAction(QStringLiteral("文字の色を設定"), owner,
                             [this] { MenuItemFCMo1Click(); });
    PopupMenuFCMo->addAction(QStringLiteral("文字の色を標準（黒）に設定"), owner,
                             [this] { MenuItemFCMo2Click(); });
    PopupMenuBCMo = new QMenu(owner);
    PopupMenuBCMo->addAction(QStringLiteral("文字の背景色を設定"), owner,
                             [this] { MenuItemBCMo1Click(); });
    PopupMenuBCMo->addAction(QStringLiteral("文字の背景色なし（透過）"), owner,
                             [this] { MenuItemBCMo2Click(); });
    PopupMenuLineColor = new QMenu(owner);
    PopupMenuLineColor->addAction(QStringLiteral("直線の色を設定"), owner,
                                  [this] { MenuItemLineColor1Click(); });
    PopupMenuLineColor->addAction(QStringLiteral("直線の色を標準（黒）に設定"), owner,
                                  [this] { MenuItemLineColor2Click(); });
    PopupMenuBarcodeFore = new QMenu(owner);
    PopupMenuBarcodeFore->addAction(QStringLiteral("バーコードの色を設定"), owner,
                                    [this] { MenuItemBarcodeFore1Click(); });
    PopupMenuBarcodeFore->addAction(QStringLiteral("バーコードの色を標準（黒）に設定"), owner,
                                    [this] { MenuItemBarcodeFore2Click(); });
    PopupMenuBarcodeBack = new QMenu(owner);
    PopupMenuBarcodeBack->addAction(QStringLiteral("バーコードの背景色を設定"), owner,
                                    [this] { MenuItemBarcodeBack1Click(); });
    PopupMenuBarcodeBack->addAction(QStringLiteral("バーコードの背景色なし（透過）"), owner,
                                    [this] { MenuItemBarcodeBack2Click(); });
    font->ImageFCMo->onClick = [this](const QPoint& at) { PopupMenuFCMo->popup(at); };
    font->ImageBCMo->onClick = [this](const QPoint& at) { PopupMenuBCMo->popup(at); };
    linePicture->ImageColorLine->onClick = [this](const QPoint& at) {
        PopupMenuLineColor->popup(at);
    };
    barcode->ImageFore->onClick = [this](const QPoint& at) { PopupMenuBarcodeFore->popup(at); };
    barcode->ImageBack->onClick = [this](const QPoint& at) { PopupMenuBarcodeBack->popup(at); };
}

// Cancelling gives nullopt and leaves ColorDialogColor as it was; callers then stop before
// touching the swatch or the element.
std::optional<int> ColourCommands::askColor()
{
    const std::optional<QColor> chosen = m_dialogs->chooseColor(ColorDialogColor);
    if (!chosen)
        return std::nullopt;
    // The next colour dialog opens on the colour chosen last, whichever menu asked.
    ColorDialogColor = *chosen;
    return platform::fromQColor(*chosen);
}

// The selected element is const here, so the setter works on a copy, which change receives whole.
// With no selection the setter is not called and the page is only redrawn.
void ColourCommands::colourSelected(const std::function<void(RPaperData&)>& set)
{
    if (const RPaperData* selected = m_window.selected()) {
        RPaperData e = *selected;
        set(e);
        m_window.change(e);
    } else {
        m_window.redraw();
    }
}

// Shared by both text colour commands, so the swatch, FontColor and the element get the same
// value; 0 is black.
void ColourCommands::setTextColour(int value)
{
    m_font->ImageFCMo->setColor(value);
    FontColor = value;
    colourSelected([value](RPaperData& e) { e.ForeColor = value; });
}

void ColourCommands::setLineColour(int value)
{
    m_linePicture->ImageColorLine->setColor(value);
    LineColorValue = value;
    // A line keeps its colour in ForeColor, the same field that texts and barcodes use.
    colourSelected([value](RPaperData& e) { e.ForeColor = value; });
}

void ColourCommands::MenuItemFCMo1Click()
{
    if (const std::optional<int> value = askColor())
        setTextColour(*value);
}

void ColourCommands::MenuItemFCMo2Click()
{
    setTextColour(0);
}

void ColourCommands::MenuItemBCMo1Click()
{
    const std::optional<int> value = askColor();
    if (!value)
        return;
    m_font->ImageBCMo->setColor(*value);
    colourSelected([v = *value](RPaperData& e) {
        e.BackColor = v;
        // Choosing a colour also switches the background on; without this, an element set to no
        // background would keep BackColorB at 0.
        e.BackColorB = 1;
    });
}

void ColourCommands::MenuItemBCMo2Click()
{
    m_font->ImageBCMo->setTouka(true);
    // Only the flag is cleared: BackColor and the swatch keep the last colour.
    colourSelected([](RPaperData& e) { e.BackColorB = 0; });
}

void ColourCommands::MenuItemLineColor1Click()
{
    if (const std::optional<int> value = askColor())
        setLineColour(*value);
}

void ColourCommands::MenuItemLineColor2Click()
{
    setLineColour(0);
}

void ColourCommands::MenuItemBarcodeFore1Click()
{
    if (const std::optional<int> value = askColor()) {
        m_barcode->ImageFore->setColor(*value);
        colourSelected([v = *value](RPaperData& e) { e.ForeColor = v; });
    }
}

void ColourCommands::MenuItemBarcodeFore2Click()
{
    m_barcode->ImageFore->setColor(0);
    colourSelected([](RPaperData& e) { e.ForeColor = 0; });
}

void ColourCommands::MenuItemBarcodeBack1Click()
{
    const std::optional<int> value = askColor();
    if (!value)
        return;
    m_barcode->ImageBack->setColor(*value);
    // Colour and flag are set in one setter, so the window gets a single change holding both.
    colourSelected([v = *value](RPaperData& e) {
        e.BackColor = v;
        e.BackColorB = 1;
    });
}

void ColourCommands::MenuItemBarcodeBack2Click()
{
    m_barcode->ImageBack->setTouka(true);
    colourSelected([](RPaperData& e) { e.BackColorB = 0; });
}

} // namespace designer
