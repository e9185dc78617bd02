#pragma once

#include <QColor>
#include <functional>
#include <optional>

class BarcodePanel;
class FontPanel;
class LinePicturePanel;
class QMenu;
class QWidget;
struct RPaperData;

namespace platform {
class Dialogs;
}

namespace designer {

// The colour swatches of the property panels (text, text background, line, a barcode's bars
// and background), the menus that pop up where they are clicked, and their commands: each sets
// the swatch, which new texts, lines and boxes take, and the selected element, if any. The
// window gives the selected element and reports the change.
class ColourCommands
{
public:
    struct Window
    {
        std::function<const RPaperData*()> selected;   // the selected element, or none
        std::function<void(const RPaperData&)> change; // the selected element took a colour
        std::function<void()> redraw;                  // nothing was selected: the page is redrawn
    };

    void create(QWidget* owner, platform::Dialogs& dialogs, FontPanel* font,
                LinePicturePanel* linePicture, BarcodePanel* barcode, Window window);

    // A text colour from the colour dialog.
    void MenuItemFCMo1Click();
    // The text colour back to black.
    void MenuItemFCMo2Click();
    // A background colour from the colour dialog.
    void MenuItemBCMo1Click();
    // No background: the text is drawn transparent.
    void MenuItemBCMo2Click();
    // A line colour from the colour dialog.
    void MenuItemLineColor1Click();
    // The line colour back to black.
    void MenuItemLineColor2Click();
    // The selected barcode's bars in a colour from the colour dialog, or back to black.
    void MenuItemBarcodeFore1Click();
    void MenuItemBarcodeFore2Click();
    // The selected barcode's background in a colour from the colour dialog, or none.
    void MenuItemBarcodeBack1Click();
    void MenuItemBarcodeBack2Click();

    int FontColor = 0;                   // the text-colour swatch
    int LineColorValue = 0;              // the line-colour swatch
    QColor ColorDialogColor = Qt::black; // where the one colour dialog opens
    QMenu* PopupMenuFCMo = nullptr;
    QMenu* PopupMenuBCMo = nullptr;
    QMenu* PopupMenuLineColor = nullptr;
    QMenu* PopupMenuBarcodeFore = nullptr;
    QMenu* PopupMenuBarcodeBack = nullptr;

private:
    // A colour from the colour dialog, or none when it was cancelled.
    std::optional<int> askColor();
    // Writes a colour into the selected element, if any, and redraws the page.
    void colourSelected(const std::function<void(RPaperData&)>& set);
    void setTextColour(int value);
    void setLineColour(int value);

    platform::Dialogs* m_dialogs = nullptr;
    FontPanel* m_font = nullptr;
    LinePicturePanel* m_linePicture = nullptr;
    BarcodePanel* m_barcode = nullptr;
    Window m_window;
};

} // namespace designer
