#pragma once

#include "common/defaults.h"
#include "model/model.h"
#include "model/tformdata.h"
#include "roster/rosterediting.h"

#include <QObject>
#include <QStringList>
#include <functional>

class QLineEdit;
class QPoint;
class QToolButton;
class QWidget;

class TFormNew;
class TFormCellSet;
class TFormListPic;
class TFormFontName;
namespace platform {
class Dialogs;
}

namespace roster {

class RosterGrid;

// The roster window's commands on its cells and settings: the clipboard (with the pending cut
// and the copied pictures), delete, the font size and name, pictures into cells, a column's
// format and a new roster. They act on the selection the grid keeps and reach the rest of the
// window through the fields and callbacks it gives them.
class RosterCommands : public QObject
{
public:
    // The controls of the window's strips the commands read and write.
    struct Fields
    {
        QLineEdit* title = nullptr;            // MemoTitle
        QLineEdit* fontSize = nullptr;         // MemoFontSize
        QLineEdit* fontName = nullptr;         // MemoFontName
        QToolButton* fontNameButton = nullptr; // SpeedButtonFontName
        QWidget* fontStrip = nullptr;          // PanelT, the strip holding the two
    };
    // The small windows the commands open.
    struct SmallWindows
    {
        TFormNew* formNew = nullptr;
        TFormCellSet* cellSet = nullptr;
        TFormListPic* listPic = nullptr;
        TFormFontName* fontPicker = nullptr;
    };
    struct Window
    {
        std::function<void()> showSettings;    // the title and font fields take up the model
        std::function<void()> newPaper;        // the document reset to a new empty page
        std::function<QWidget*()> focusWidget; // the window's control with the keyboard focus
    };

    static inline const QString Font_name = DefaultFontName;
    static constexpr int Font_size = 14;

    RosterCommands(Model& model, TFormData& data, platform::Dialogs& dialogs, RosterGrid& grid,
                   Fields fields, SmallWindows windows, Window window, QObject* parent);

    // The clipboard and delete.
    void CutItemClick();
    void CopyItemClick();
    void PasteItemClick();
    void N13Click();
    // Something a paste could take is on the clipboard.
    bool canPaste() const;
    // A pending cut belongs to the table it was made in.
    void forgetCut() { CutData.b = false; }

    // The new-roster dialog, opened on 30 rows and 10 items; true when confirmed.
    bool askNewSize();
    // A new roster: Syu 1 asks for the counts first, 0 takes them from the dialog's fields.
    void FileNew(int Syu);

    // Fonts.
    void UpDownFSMoClick(bool up);
    void SpeedButtonFontNameMouseDown(const QPoint& pressInButton);
    void SpeedButtonFontNameMouseEnter();
    void SetFontName(const QString& name);

    // Pictures and formats.
    void SpeedButton1Click();
    void ReceiveDropFiles(const QStringList& files);
    // The right-click format dialog of a column.
    void showCellFormat(int column);
    // The picture window on a picture cell; its choice goes into the cell.
    void showPictureWindow(int col, int row);

private:
    Selection selection() const;
    void setPictureCell(int col, int row, PictureRef picture);

    Model& m_model;
    TFormData& m_data;
    platform::Dialogs& m_dialogs;
    RosterGrid* m_grid;
    Window m_window;
    // Named as the window names them.
    QLineEdit* MemoTitle;
    QLineEdit* MemoFontSize;
    QLineEdit* MemoFontName;
    QToolButton* SpeedButtonFontName;
    QWidget* PanelT;
    TFormNew* m_formNew;
    TFormCellSet* m_cellSet;
    TFormListPic* m_listPic;
    TFormFontName* m_fontName;
    RCutData CutData;
    RCopyData CopyData;
};

} // namespace roster
