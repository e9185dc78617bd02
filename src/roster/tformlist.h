#pragma once

#include "common/defaults.h"
#include "model/model.h"
#include "model/tformdata.h"
#include "model/undo.h"
#include "roster/gridgeometry.h"
#include "roster/gridpainter.h"
#include "roster/rosterediting.h"

#include "platform/wheel.h"
#include <QImage>
#include <QList>
#include <QWidget>
#include <functional>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QToolButton;

class TFormNew;
class TFormCellSet;
class TFormHelp;
class TFormListPic;
class TFormFontName;
namespace platform {
class Dialogs;
class VclScrollBar;
} // namespace platform
namespace roster {
class RosterGrid;
class CellEditor;
} // namespace roster

// The roster window "名簿": the roster table painted as a grid with a frozen header row and
// number column, in-place cell entry, column and row resizing, the clipboard commands, the font
// strip, pictures in cells and the roster's menus. It lives inside a frame's sub-window for the
// whole run; other windows are reached through the hooks below.
class TFormList : public QWidget
{
    Q_OBJECT
public:
    TFormList(Model& model, TFormData& data, platform::Dialogs& dialogs, QWidget* parent = nullptr);
    ~TFormList() override;

    // Class constants.
    static inline const QString Font_name = DefaultFontName;
    static constexpr int Font_size = 14;
    static constexpr int Fix_Color = DefaultFixColor;
    static constexpr int crSizeW = 5;
    static constexpr int crSizeH = 5;
    static constexpr int crSizeWMin = 16;
    static constexpr int crSizeHMin = 16;

    // Start-up: captions, fonts, a new roster of 30 rows and 10 items, no selection.
    void SyokiForm();
    // No cell selected, the editor hidden, a pending cut forgotten, the view back at the top.
    void SyokiFileData();
    // Recomputes the column edges and the grid's logical size from the widths and heights, and
    // shows the roster settings of the model (title, font).
    void SetXY();
    // Repaints the grid; the flag has no effect.
    void SrcImageP(bool PrinterB = false);
    // Lays the window out and sets the scroll ranges.
    void MoveForm();
    // A new roster: Syu 1 asks for the counts first, 0 takes them from the dialog's fields.
    void FileNew(int Syu);
    // Resizes the table (cells, heights, widths) and the column edges together.
    // Moves the selection to the next data cell.
    void SXplus1();
    // Hides the in-place editor.
    void HideMemoN();

    // Commands.
    void FileNewItemClick();
    void CutItemClick();
    void CopyItemClick();
    void PasteItemClick();
    void N13Click();
    void Edit1Click();
    void UpDownFSMoClick(bool up);
    void SpeedButtonFontNameMouseDown(const QPoint& pressInButton);
    void SpeedButtonFontNameMouseEnter();
    void SetFontName(const QString& name);
    void SpeedButton1Click();
    void SpeedButton5Click();
    void ReceiveDropFiles(const QStringList& files);
    // "CSVを読み込む...": replaces the roster's cells with a CSV file's, after the save question.
    void ImportCsvClick();
    // "CSVに書き出す...": writes the roster as CSV.
    void ExportCsvClick();

    // Grid pointer handlers, in picture coordinates.
    void ImageListMouseDown(Qt::MouseButton Button, int X, int Y);
    void ImageListMouseMove(int X, int Y);
    void ImageListMouseUp(Qt::MouseButton Button, int X, int Y);
    void PanelBMouseDown();
    void SetMemoN();
    void MemoNChange();
    void MemoNKeyDown(int Key);
    void ScrollBarHChange();
    void ScrollBarVChange();
    void FormMouseWheelDown();
    void FormMouseWheelUp();

    // The roster's menus in order, for the frame's menu bar while this window is active.
    QList<QMenu*> menus() const { return m_menus; }

    // Small windows other windows share: the font picker and the new-roster dialog.
    TFormFontName* fontPicker() const { return m_fontName; }
    TFormNew* formNew() const { return m_formNew; }
    TFormCellSet* formCellSet() const { return m_cellSet; }
    TFormListPic* formListPic() const { return m_listPic; }
    TFormHelp* formHelp() const { return m_help; }

    // What belongs to other windows; empty hooks do nothing and hide their menu items.
    std::function<void()> RepaintPaper; // the document page's redraw
    std::function<void()> NewPaper;     // the document reset to a new empty page
    std::function<void()> StartPreView; // "印刷プレビュー": the roster print preview
    std::function<void()> BringToFront; // after an undo or redo of an edit made here

    // Window state.
    int SX1 = -1, SY1 = -1, SX2 = -1, SY2 = -1;
    int SX0 = 0, SY0 = 0;
    bool crMDC = false;
    int crSizeC = 0;
    bool crMDR = false;
    int crSizeR = 0;
    int crX = 0, crY = 0;
    int MDX1 = 0, MDX2 = 0, MDY1 = 0, MDY2 = 0;
    bool MouseDownList = false;
    bool MouseUpCancel = false;
    int DHeight = DefaultRowHeight;
    int DWidth = DefaultColumnWidth;
    struct RXY
    {
        std::vector<int> X;
    } XY;
    roster::RCutData CutData;
    // Reports with one of these keys fold into one undo step: one drag of a border, a run of
    // typing into one cell, into the title, into the font size.
    int m_dragKey = 0;
    int m_cellKey = 0;
    int m_titleKey = 0;
    int m_fontSizeKey = 0;
    int m_fontNameKey = 0;
    TFormData::Following m_redraw;
    roster::RCopyData CopyData;
    int FixColor() const { return m_model.roster.fixColor(); }

    // Logical size of the grid picture (the whole table), and the part that is painted.
    int PanelListWidth = 0;
    int PanelListHeight = 0;
    const QImage& gridImage() const { return m_image; }

    enum class PointerShape { Arrow, SizeColumn, SizeRow };
    PointerShape pointerShape() const { return m_shape; }

    // Controls.
    QFrame* PanelT1 = nullptr;
    QFrame* PanelHeader = nullptr;
    QFrame* PanelTool = nullptr;
    QAction* PreviewButton = nullptr; // the tool bar's "印刷プレビュー"
    QLineEdit* MemoTitle = nullptr;
    QFrame* PanelT = nullptr;
    QLineEdit* MemoFontSize = nullptr;
    QToolButton* UpDownFSMoUp = nullptr;
    QToolButton* UpDownFSMoDown = nullptr;
    QLineEdit* MemoFontName = nullptr;
    QToolButton* SpeedButtonFontName = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QToolButton* SpeedButton5 = nullptr;
    QFrame* PanelB = nullptr;
    QWidget* ImageList = nullptr; // the grid picture with the selection frame
    platform::VclScrollBar* ScrollBarV = nullptr;
    platform::VclScrollBar* ScrollBarH = nullptr;
    QPlainTextEdit* MemoN = nullptr;

    QAction* CutItem = nullptr;
    QAction* CopyItem = nullptr;
    QAction* PasteItem = nullptr;
    QAction* DeleteItem = nullptr;
    QAction* UndoItem = nullptr;
    QAction* RedoItem = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class roster::RosterGrid;
    void buildControls();
    void buildMenus();
    roster::GridView view() const;
    roster::Selection selection() const { return {SX1, SY1, SX2, SY2}; }
    void setSelection(const roster::Selection& s);
    void repaintAll();
    // After a roster-look command: reports the change, or just repaints when nothing changed.
    // After an undo or redo: the widgets take up the model again and the changed cells are
    // selected and scrolled to.
    void showStep(const undo::CellRect& cells);
    void placeGrid();
    void setShape(PointerShape shape);
    void scrollToCell(int col, int row);
    void showCellFormat(int column);
    void showPictureWindow(int col, int row);
    void setPictureCell(int col, int row, PictureRef picture);
    void syncWidgetsFromModel();

    Model& m_model;
    TFormData& m_data;
    platform::Dialogs& m_dialogs;
    TFormNew* m_formNew = nullptr;
    TFormCellSet* m_cellSet = nullptr;
    TFormHelp* m_help = nullptr;
    TFormListPic* m_listPic = nullptr;
    TFormFontName* m_fontName = nullptr;
    QList<QMenu*> m_menus;
    QImage m_image;
    PointerShape m_shape = PointerShape::Arrow;
    platform::WheelNotches m_wheel;
    bool m_inMoveForm = false;
    QString m_csvFolder; // where the last CSV was read or written
};
