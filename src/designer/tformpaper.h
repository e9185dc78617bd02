#pragma once

#include "common/decimal.h"
#include "designer/barflow.h"
#include "designer/editsession.h"
#include "designer/pagecanvas.h"
#include "designer/pagecomposer.h"
#include "designer/textlayout.h"
#include "designer/tformmoji.h"
#include "designer/tmypanel.h"
#include "model/model.h"

#include "platform/wheel.h"
#include <QColor>
#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;
class TFormData;
class TFormFontName;
class TFormKomoku;
class TMyPanelPS;
class RosterColumnModel;
class OverlayShape;
class ColorSwatch;
class UpDownButtons;

namespace platform {
class Dialogs;
class Printer;
class VclScrollBar;
} // namespace platform

// The document window "書類": one sheet of paper shown as a white page in a grey viewport,
// drawn either as the editor sees it (list fields as name tags) or filled with one roster row.
class TFormPaper : public QWidget
{
    Q_OBJECT
public:
    TFormPaper(Model& model, TFormData& data, platform::Dialogs& dialogs,
               platform::Printer& printer, QWidget* parent = nullptr);
    ~TFormPaper() override;

    // What belongs to other windows; the frame fills these. Empty ones do nothing.
    struct Hooks
    {
        std::function<void()> rosterFileNew;    // the roster's FileNew(0)
        std::function<bool()> newRosterDialog;  // the new-roster dialog; true on OK
        std::function<void()> endProgram;       // the frame's "終了"
        std::function<void()> maximizeRoster;   // "名簿を表示"
        std::function<void()> maximizeDesigner; // "書類を表示"; by default this window's own
        std::function<void()> tileSideBySide;   // tile, then WindowListPaper
        std::function<void()> tileStacked;      // tile, then WindowListPaperV
        std::function<void()> showAbout;        // the about box
        // The font picker shared with the roster (TFormList::fontPicker()); without it the
        // font button does nothing.
        std::function<TFormFontName*()> fontPicker;
    } hooks;

    // The designer's menus in order, for the frame's menu bar while this window is active.
    QList<QMenu*> menus() const { return m_menus; }

    // --- start-up, new document
    void SyokiForm();
    void FileNewItemClick();
    void FileNew(int Syu);
    void NewPaper();

    // --- after a file was read (TFormData's hooks: startDesigner is StartForm)
    // rebuildDesignerPage: ClearPanelPaper, SetPanelPaper, SetPageSize.
    void RebuildPage();
    // showDesigner: SrcImageP, MoveForm, and the window shown.
    void ShowAfterRead();

    // --- paper and page
    void GetPaperSize();
    void SetSetPaperSize();
    void SetPanelPaper();
    void ClearPanelPaper();
    void SetPageSize();
    void MoveForm();
    void ScrollBarVChange();
    void ScrollBarHChange();
    void FormMouseWheelDown();
    void FormMouseWheelUp();
    void N12Click();
    bool MoveImage(QWidget* name, int l, int t, int w, int h);

    // --- composition and drawing
    void SrcImageP(bool PrinterB);
    void GetTextWidthHeight(int R, bool b, int& W, int& H, int& AllH) const;
    void PaintBoxLinePaint(QPainter& painter);

    // --- modes and roster browsing
    void SpeedButtonKirikaeClick();
    void HensyuMode();
    void HyojiMode();
    bool editMode() const;
    void SetComboBoxKensaku1();
    void SetComboBoxKensaku2();
    // After the roster's item names or its numbers of rows or columns changed: the browse boxes
    // list what the roster holds now, keeping the chosen column and row where they still exist.
    void rosterShapeChanged();
    void ComboBoxKensaku1Click();
    void ComboBoxKensaku2Change();
    void ComboBoxKensaku1Enter();
    void ComboBoxKensaku2Enter();
    void StartForm();
    void SyuseiData();
    void SetPaperData(int R);
    // The roster row shown in data display mode: the row box's index + 1 (0 when none).
    int currentRow() const;

    // --- caret (shared with the placement tools)
    void SrcCXY();
    void Timer1Timer();
    void SelectClear();

    // --- placement tools and picking (the edit toolbar and the page)
    void ToolButtonMojiClick();
    void ToolButtonListClick();
    void ToolButtonPictureClick();
    void ToolButtonLineClick();
    void ToolButton3Click();
    void HensyuSentaku();
    void ImagePMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void ImagePMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    void ImagePMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void ImagePDblClick();
    void FormKeyDown(int Key, Qt::KeyboardModifiers Shift);
    void HensyuMoji();
    void HensyuKomoku();
    void HensyuBox();
    void HensyuLine();
    void HensyuPicture(const QString& FN);
    // The click test of element i at (x, y); a list field without a size gets it here.
    bool clickHit(int i, int x, int y);
    bool hoverHit(int i, int x, int y);

    // --- handles
    void PanelPSVT();
    void PanelPSVF();
    void ShapePSMove();
    void ShapePSVF();
    void PanelPSMouseDown(int n, int X, int Y);
    void PanelPSMouseMove(int n, int X, int Y);
    void PanelPSMouseUp(int n, int X, int Y);
    void SpeedButtonLineYokoClick();
    void SpeedButtonLineTateClick();
    void SpeedButtonPicTateYokoClick();

    // --- property panels
    void LoadPanelFont(const RPaperData& e);
    void SetFontHeight();
    void SetLineWidth();
    void SetFontName(const QString& name);
    void SpeedButtonFontNameMouseDown();
    void SpeedButtonFontBoldClick();
    void SpeedButtonFontItalicClick();
    void SpeedButtonFontUnderLineClick();
    void SpeedButtonFontStrikeClick();
    void SpeedButtonLCRClick(int lcr);
    void MenuItemFCMo1Click();
    void MenuItemFCMo2Click();
    void MenuItemBCMo1Click();
    void MenuItemBCMo2Click();
    void MenuItemLineColor1Click();
    void MenuItemLineColor2Click();
    void SpeedButtonLockMojiClick();
    void SpeedButtonLockLineClick();
    void PaperDataSakujo();
    void Syusei();
    int GetFontBold() const;
    int GetFontItalic() const;
    int GetFontUnderLine() const;
    int GetFontStrike() const;

    // The selected element, or none when nothing (or no existing element) is selected.
    RPaperData* selectedElement();

    TFormMoji* formMoji() const { return m_formMoji.get(); }
    TFormKomoku* formKomoku() const { return m_formKomoku.get(); }

    // The page panel, if any; the designer has at most one page.
    TMyPanel* page() const;

    // State, named as the rest of the designer uses it.
    std::vector<QPointer<TMyPanel>> PanelPaper;
    // The caret, the selection, the armed tool and the drags.
    designer::EditSession Session;
    RNyuryoku Nyuryoku;
    bool Src = false;
    int PageKugiri = 5;
    Decimal GamenBai = Decimal::fromInt(1);
    QString ComboBoxPrinterName;
    // Set by the print command before SrcImageP(true): the scale, offset and page range, and
    // the painter of the open print job.
    designer::PrinterScale printerScale;
    QPainter* printerPainter = nullptr;
    int PageNoS = 1;
    int FontColor = 0;                   // the text-colour swatch
    int LineColorValue = 0;              // the line-colour swatch
    QColor ColorDialogColor = Qt::black; // where the one colour dialog opens

    // Controls, named as in the window's layout.
    QFrame* PanelT1 = nullptr;
    QFrame* PanelKirikae = nullptr;
    QToolButton* SpeedButtonKirikae = nullptr;
    QLabel* LabelKirikae = nullptr;
    QFrame* PanelTool1 = nullptr;
    QFrame* PanelToolHen = nullptr;
    QFrame* PanelT2H = nullptr;
    QFrame* PanelFont = nullptr;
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
    QToolButton* SpeedButton1 = nullptr; // "修正"
    QToolButton* SpeedButtonLockMoji = nullptr;
    QToolButton* SpeedButtonSakujoMoji = nullptr;
    QMenu* PopupMenuFCMo = nullptr;
    QMenu* PopupMenuBCMo = nullptr;
    QMenu* PopupMenuLineColor = nullptr;
    QFrame* PanelLinePic = nullptr;
    QLineEdit* MemoLineWidth = nullptr;
    UpDownButtons* UpDownLineWidth = nullptr;
    QFrame* PanelColorLine = nullptr;
    ColorSwatch* ImageColorLine = nullptr;
    QToolButton* SpeedButtonLineYoko = nullptr;
    QToolButton* SpeedButtonLineTate = nullptr;
    QToolButton* SpeedButtonPicTateYoko = nullptr;
    QToolButton* SpeedButtonLockLine = nullptr;
    QToolButton* SpeedButtonSakujiLine = nullptr;
    QToolButton* ToolButtonMoji = nullptr;
    QToolButton* ToolButtonList = nullptr;
    QToolButton* ToolButtonPicture = nullptr;
    QToolButton* ToolButtonLine = nullptr;
    QToolButton* ToolButton3 = nullptr;
    QToolButton* SpeedButton2 = nullptr; // "選択"
    QFrame* PanelListData = nullptr;
    QComboBox* ComboBoxKensaku1 = nullptr;
    QComboBox* ComboBoxKensaku2 = nullptr;
    QFrame* PanelB = nullptr;
    platform::VclScrollBar* ScrollBarV = nullptr;
    platform::VclScrollBar* ScrollBarH = nullptr;
    QFrame* PanelPanelB = nullptr;
    QLineEdit* MemoB = nullptr;
    OverlayShape* ShapeR = nullptr;
    OverlayShape* ShapeC = nullptr;
    OverlayShape* ShapeMoji = nullptr;
    OverlayShape* PaintBoxLine = nullptr;
    TMyPanelPS* PanelPS[4] = {};   // PanelPS1 .. PanelPS4
    OverlayShape* ShapePS[4] = {}; // ShapePS1 .. ShapePS4
    QTimer Timer1;

    QAction* FileNewItem = nullptr;
    QAction* FileOpenItem = nullptr;
    QAction* FileSaveAsItem = nullptr;
    QAction* N12 = nullptr; // "用紙設定"
    QAction* FileExitItem = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    // A colour from the colour dialog, or none when it was cancelled.
    std::optional<int> askColor();
    // Writes a colour into the selected element, if any, and redraws the page.
    void colourSelected(const std::function<void(RPaperData&)>& set);
    // The text or line colour swatch, what new elements take, and the selected element.
    void setTextColour(int value);
    void setLineColour(int value);
    void buildEditControls();
    void armTool(designer::Tool no, bool needsRows);
    void setPageCursor(Qt::CursorShape shape);
    void pickElement(int i, int x, int y);
    void clearSelection();
    // Forgets every index into the element list the designer holds: the selection, a drag,
    // the handles and the list-field dialog's target. Used when the list is replaced.
    void forgetElements();
    // Every command that changes what the file would hold reports it through here.
    void documentChanged();
    // A new document starts without the pictures of the one it replaces.
    void clearDocumentPictures();
    void hidePaintBoxLine();
    void showKomoku();
    void closeKomokuOn(int deleted);
    void buildMenus();
    void layOutBars();
    designer::CompositionState compositionState() const;
    void wheelSteps(int angleDelta);
    void completeRowBox(const QString& typed);
    bool browseBoxHasFocus() const;
    void putOnPage(QWidget* overlay);
    // Moves the keyboard focus to the sink when it is inside one of the panels about to hide.
    void keepFocusOutOf(std::initializer_list<QWidget*> leaving);

    Model& m_model;
    TFormData& m_data;
    platform::Dialogs& m_dialogs;
    platform::Printer& m_printer;
    QList<QMenu*> m_menus;
    platform::WheelNotches m_wheelRemainder;
    std::unique_ptr<TFormMoji> m_formMoji;
    std::unique_ptr<TFormKomoku> m_formKomoku;
    RosterColumnModel* m_rowValues = nullptr; // the row box's list, owned by the box
    // The edit toolbar and the three panels of the second bar wrap in a narrow window.
    BarFlow m_toolFlow;
    BarFlow m_fontFlow;
    BarFlow m_linePicFlow;
    BarFlow m_listFlow;
};
