#pragma once

#include "common/decimal.h"
#include "designer/barflow.h"
#include "designer/caretoverlay.h"
#include "designer/colourcommands.h"
#include "designer/designermenus.h"
#include "designer/editsession.h"
#include "designer/handleoverlay.h"
#include "designer/pageviewport.h"
#include "designer/propertypanels.h"
#include "designer/rosterbrowser.h"
#include "designer/tformmoji.h"
#include "designer/tmypanel.h"
#include "model/model.h"
#include "model/tformdata.h"
#include "render/pagecanvas.h"
#include "render/pagecomposer.h"
#include "render/textlayout.h"

#include <QList>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QToolButton;

class TFormFontName;
class TFormKomoku;

namespace platform {
class Dialogs;
class Printer;
} // namespace platform

// The document window "書類": one sheet of paper shown as a white page in a grey viewport,
// drawn either as the editor sees it (list fields as name tags) or filled with one roster row.
// It decides what the user's commands do to the document; the parts that only show or pick
// something (browse bar, viewport, caret, handles, colour swatches) are classes of their own
// that ask it through narrow callbacks.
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
        std::function<void()> rosterFileNew;   // the roster's FileNew(0)
        std::function<bool()> newRosterDialog; // the new-roster dialog; true on OK
        std::function<void()> bringToFront;    // after an undo or redo of an edit made here
        // The font picker shared with the roster (TFormList::fontPicker()); without it the
        // font button does nothing.
        std::function<TFormFontName*()> fontPicker;
    } hooks;

    // The designer's menus in order, for the frame's menu bar while this window is active.
    QList<QMenu*> menus() const { return Menus.list(); }
    // The printer this window prints on, for the commands that print every row.
    platform::Printer& printer() const { return m_printer; }

    // --- start-up, new document
    void SyokiForm();
    // "新規作成": asks to save changes, then starts a new document and roster.
    void FileNewItemClick();
    // A new document over a new roster; Syu 1 asks for the roster's counts first.
    void FileNew(int Syu);
    // An empty document on the current paper, keeping the roster.
    void NewPaper();

    // --- after a file was read (TFormData's hooks: startDesigner is StartForm)
    // rebuildDesignerPage: ClearPanelPaper, SetPanelPaper, SetPageSize.
    void RebuildPage();
    // showDesigner: SrcImageP, MoveForm, and the window shown.
    void ShowAfterRead();

    // --- paper and page
    void GetPaperSize();
    // The page's size in screen pixels from the paper's millimetres.
    void SetSetPaperSize();
    // Makes the one white page panel at the size the paper texts give.
    void SetPanelPaper();
    // Removes the page panel, parking its overlays in the holder panel.
    void ClearPanelPaper();
    // Resizes the page panel after the paper changed.
    void SetPageSize();
    // Lays out the bars, the viewport and its scroll bars for the window's size.
    void MoveForm();
    // "用紙設定": the printer's page setup, then the page takes the new paper.
    void N12Click();
    // "書類の大きさ...": a card, a postcard or any size in millimetres, apart from the printer.
    void DocumentSizeClick();
    // "印刷": prints the page as shown, on A4 portrait, as one sheet.
    void PrinterOut();
    // Places a control; always true.
    bool MoveImage(QWidget* name, int l, int t, int w, int h);

    // --- composition and drawing
    void SrcImageP(bool PrinterB);
    // The size of element R's text: one line's width and height, and all lines' height.
    void GetTextWidthHeight(int R, bool b, int& W, int& H, int& AllH) const;

    // --- modes and roster browsing
    void SpeedButtonKirikaeClick();
    // Shows the edit toolbar and panels; the page shows list fields as name tags.
    void HensyuMode();
    // Shows the browse boxes; the page shows the chosen roster row's values.
    void HyojiMode();
    // True in edit mode, false in data display mode.
    bool editMode() const;
    // After the roster's item names or its numbers of rows or columns changed: the browse boxes
    // list what the roster holds now, keeping the chosen column and row where they still exist.
    void rosterShapeChanged();
    // Another row chosen: the page shows its values.
    void ComboBoxKensaku2Change();
    // The row `step` rows on (negative: back), held at the first and the last, shown.
    void stepRow(int step);
    // A browse box took the focus: the selection and the caret go.
    void ComboBoxKensaku1Enter();
    // After a file was read: forgets the old elements and starts in data display mode.
    void StartForm();
    // Brings list fields of older files up to the current kind.
    void SyuseiData();
    // Makes the element list R long.
    void SetPaperData(int R);
    // The roster row shown in data display mode: the row box's index + 1 (0 when none).
    int currentRow() const;

    // --- caret (shared with the placement tools)
    void SrcCXY();
    // The caret's blink.
    void Timer1Timer();
    // Unmarks every element.
    void SelectClear();

    // --- placement tools and picking (the edit toolbar and the page)
    void ToolButtonMojiClick();
    // Arms the list-field tool; needs a roster.
    void ToolButtonListClick();
    // Arms the picture tool.
    void ToolButtonPictureClick();
    // Arms the line tool; needs a roster.
    void ToolButtonLineClick();
    // Arms the box tool; needs a roster.
    void ToolButton3Click();
    // Arms the barcode tool; fixed data needs no roster.
    void ToolButtonBarcodeClick();
    // "選択": disarms the tool and ends a box or line half drawn.
    void HensyuSentaku();
    // A press on the page: places with the armed tool, or picks and starts a drag.
    void ImagePMouseDown(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // Drags the picked element, or sets the hover cursor and the rubber band.
    void ImagePMouseMove(Qt::KeyboardModifiers Shift, int X, int Y);
    // The release on the page ends an element drag.
    void ImagePMouseUp(Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // A double click modifies the selected element.
    void ImagePDblClick();
    // The arrow keys nudge the marked elements by one pixel.
    void FormKeyDown(int Key, Qt::KeyboardModifiers Shift);
    // Writes the text dialog's text as a new or the modified text element.
    void HensyuMoji();
    // Writes the list-field dialog's choices as a new or the modified list field.
    void HensyuKomoku();
    // Writes the box between the caret's two corners.
    void HensyuBox();
    // Writes the line between the caret's two corners.
    void HensyuLine();
    // Places the picture file FN at the caret point at its natural size.
    void HensyuPicture(const QString& FN);
    // The barcode dialog for a new barcode in the box between the caret's two corners, or for
    // the selected barcode; OK writes it as one step and selects it.
    void HensyuBarcode(bool New);
    // The click test of element i at (x, y); a list field without a size gets it here.
    bool clickHit(int i, int x, int y);
    // The hover test of element i at (x, y), for the pointer's shape.
    bool hoverHit(int i, int x, int y);

    // --- line and picture shape
    // Makes the selected line horizontal.
    void SpeedButtonLineYokoClick();
    // Makes the selected line vertical.
    void SpeedButtonLineTateClick();
    // Gives the selected picture back its natural proportions.
    void SpeedButtonPicTateYokoClick();
    // "書式": the selected text's or list field's format, source, vertical writing and fit.
    void SpeedButtonStyleClick();

    // --- property panels
    void LoadPanelFont(const RPaperData& e);
    // The typed font size goes to the selected element.
    void SetFontHeight();
    // The typed line width goes to the selected element.
    void SetLineWidth();
    // The chosen face goes to the panel and the selected element.
    void SetFontName(const QString& name);
    // Opens or closes the font picker under the font name.
    void SpeedButtonFontNameMouseDown();
    // Bold on or off for the selected text or list field.
    void SpeedButtonFontBoldClick();
    // Italic on or off for the selected text or list field.
    void SpeedButtonFontItalicClick();
    // Underline on or off for the selected text or list field.
    void SpeedButtonFontUnderLineClick();
    // Strike-out on or off for the selected text or list field.
    void SpeedButtonFontStrikeClick();
    // Aligns the marked list fields left, centre or right.
    void SpeedButtonLCRClick(int lcr);
    // Locks or unlocks the selected text or list field against dragging.
    void SpeedButtonLockMojiClick();
    // Locks or unlocks the selected box, line or picture against dragging.
    void SpeedButtonLockLineClick();
    // Locks or unlocks the selected barcode against dragging.
    void SpeedButtonLockBarcodeClick();
    // The barcode panel's symbology (its index in barcode::Symbologies) goes to the selected
    // barcode.
    void BarcodeSymbologyChange(int index);
    // The digits under a linear code on or off for the selected barcode.
    void BarcodeDigitsClick();
    // The barcode panel shows the selected barcode's settings, colours and lock.
    void LoadPanelBarcode(const RPaperData& e);
    // Deletes the selected element, keeping its slot.
    void PaperDataSakujo();
    // "修正": opens the text, list-field or barcode dialog on the selected element.
    void Syusei();
    // The style buttons' states as the element fields hold them (0 or 1).
    int GetFontBold() const;
    int GetFontItalic() const;
    int GetFontUnderLine() const;
    int GetFontStrike() const;

    // The selected element, or none when nothing (or no existing element) is selected.
    const RPaperData* selectedElement() const;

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
    Decimal GamenBai = Decimal::fromInt(1);
    QString ComboBoxPrinterName;
    // Set by the print command before SrcImageP(true): the scale, offset and page range, and
    // the painter of the open print job.
    render::PrinterScale printerScale;
    QPainter* printerPainter = nullptr;
    int PageNoS = 1;

    // Controls, named as in the window's layout.
    QFrame* PanelT1 = nullptr;
    QFrame* PanelKirikae = nullptr;
    QToolButton* SpeedButtonKirikae = nullptr;
    QLabel* LabelKirikae = nullptr;
    QFrame* PanelTool1 = nullptr;
    QToolButton* ToolButtonPrint = nullptr; // "印刷" on the print bar
    QFrame* PanelToolHen = nullptr;
    QFrame* PanelT2H = nullptr;
    FontPanel* PanelFont = nullptr;
    LinePicturePanel* PanelLinePic = nullptr;
    BarcodePanel* PanelBarcode = nullptr;
    QToolButton* ToolButtonMoji = nullptr;
    QToolButton* ToolButtonList = nullptr;
    QToolButton* ToolButtonPicture = nullptr;
    QToolButton* ToolButtonLine = nullptr;
    QToolButton* ToolButton3 = nullptr;
    QToolButton* ToolButtonBarcode = nullptr;
    QToolButton* SpeedButton2 = nullptr; // "選択"
    // The browse bar of data display mode: PanelListData, ComboBoxKensaku1 and 2.
    designer::RosterBrowser* Browse = nullptr;
    // The viewport PanelB with ScrollBarV, ScrollBarH and the wheel.
    designer::PageViewport* View = nullptr;
    QFrame* PanelPanelB = nullptr;
    QLineEdit* MemoB = nullptr;
    // The caret's cross and frame and the rubber band (ShapeR, ShapeC, ShapeMoji, PaintBoxLine).
    designer::CaretOverlay Caret;
    // The resize handles and their drag outlines (PanelPS1 .. 4, ShapePS1 .. 4).
    designer::HandleOverlay Handles;
    // The colour swatches' menus and commands, and the colours new elements take.
    designer::ColourCommands Colours;
    QTimer Timer1;

    // The menu bar and the entries callers trigger ("新規作成", "用紙設定", "終了", ...).
    designer::DesignerMenus Menus;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void armTool(designer::Tool no, bool needsRows);
    void setPageCursor(Qt::CursorShape shape);
    void pickElement(int i, int x, int y);
    // Shows one of the property panels of the second bar, hiding the other two.
    void showPropertyPanel(QWidget* panel);
    void lockSelected(bool lock);
    void clearSelection();
    // Forgets every index into the element list the designer holds: the selection, a drag,
    // the handles and the list-field dialog's target. Used when the list is replaced.
    void forgetElements();
    // The selected element changed by f, or set whole, as one step of the file named text
    // (with a merge key for a drag or typing). Nothing when no element is selected.
    void changeSelected(const QString& text, int mergeKey,
                        const std::function<void(RPaperData&)>& f);
    void setSelectedElement(const QString& text, int mergeKey, const RPaperData& e);
    // After an undo or redo: the page follows a changed paper and the changed element is
    // selected.
    void showStep(const std::vector<size_t>& elements, bool paperChanged);
    // Reports with one of these keys fold into one undo step: one drag of an element or a
    // handle, a run of arrow keys, typing into one property field.
    int m_dragKey = 0;
    int m_keyMoveKey = 0;
    int m_fieldKey = 0;
    TFormData::Following m_redraw;
    // A new document starts without the pictures of the one it replaces.
    void clearDocumentPictures();
    void showKomoku();
    void closeKomokuOn(int deleted);
    void layOutBars();
    render::CompositionState compositionState() const;
    // Moves the keyboard focus to the sink when it is inside one of the panels about to hide.
    void keepFocusOutOf(std::initializer_list<QWidget*> leaving);
    // The font panel's values as an element would take them.
    RPaperData fontPanelValues() const;

    Model& m_model;
    TFormData& m_data;
    platform::Dialogs& m_dialogs;
    platform::Printer& m_printer;
    std::unique_ptr<TFormMoji> m_formMoji;
    std::unique_ptr<TFormKomoku> m_formKomoku;
    // What the font panel showed before a picked text or list field loaded its own values into
    // it; a delete puts it back, so that the panel does not go on showing an element that is
    // gone. Forgotten once the selection ends any other way.
    std::optional<RPaperData> m_fontPanelBeforePick;
    // The edit toolbar wraps in a narrow window.
    BarFlow m_toolFlow;
};
