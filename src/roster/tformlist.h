#pragma once

#include "common/defaults.h"
#include "model/model.h"
#include "model/tformdata.h"
#include "model/undo.h"
#include "roster/csvflows.h"
#include "roster/rostercommands.h"
#include "roster/rostergrid.h"

#include <QList>
#include <QWidget>
#include <functional>

class QAction;
class QFrame;
class QLineEdit;
class QMenu;
class QToolButton;

class TFormNew;
class TFormCellSet;
class TFormHelp;
class TFormListPic;
class TFormFontName;
namespace platform {
class Dialogs;
} // namespace platform

// The roster window "名簿": the title strip with its tool bar, the font strip, the menus, and
// the parts it wires together: the grid (roster::RosterGrid), the commands on cells and
// settings (roster::RosterCommands) and the CSV items (roster::CsvFlows). It lives inside a
// frame's sub-window for the whole run; other windows are reached through its hooks.
class TFormList : public QWidget
{
    Q_OBJECT
public:
    // What belongs to other windows; empty hooks do nothing and hide their menu items.
    struct Hooks
    {
        std::function<void()> repaintPaper; // the document page's redraw
        std::function<void()> newPaper;     // the document reset to a new empty page
        std::function<void()> startPreView; // "印刷プレビュー": the roster print preview
        std::function<void()> bringToFront; // after an undo or redo of an edit made here
    };

    TFormList(Model& model, TFormData& data, platform::Dialogs& dialogs, QWidget* parent = nullptr);
    ~TFormList() override;

    static constexpr int Fix_Color = DefaultFixColor;

    // The frame fills these once; SyokiForm shows the preview button when its hook is there.
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }
    const Hooks& hooks() const { return m_hooks; }

    // Start-up: captions, fonts, a new roster of 30 rows and 10 items, no selection.
    void SyokiForm();
    // No cell selected, the editor hidden, a pending cut forgotten, the view back at the top.
    void SyokiFileData();
    // After a file was read: the edges, the picture and the scroll ranges follow the model.
    void refresh();
    // Lays the window out and sets the scroll ranges.
    void MoveForm();

    // The grid: picture, selection, scroll bars and the cell editor.
    roster::RosterGrid* grid() const { return m_grid; }
    int headerRowHeight() const { return m_grid->headerRowHeight(); }
    // The commands on cells and settings: clipboard, delete, fonts, pictures, a new roster.
    roster::RosterCommands* commands() const { return m_commands; }

    // The roster's menus in order, for the frame's menu bar while this window is active.
    QList<QMenu*> menus() const { return m_menus; }
    QAction* undoItem() const { return UndoItem; }
    QAction* redoItem() const { return RedoItem; }

    // The strips' controls a user reaches.
    QLineEdit* titleField() const { return MemoTitle; }
    QLineEdit* fontSizeField() const { return MemoFontSize; }
    QLineEdit* fontNameField() const { return MemoFontName; }
    QToolButton* fontSizeUpButton() const { return UpDownFSMoUp; }
    QToolButton* pictureButton() const { return SpeedButton1; }
    QAction* previewButton() const { return PreviewButton; }

    // Small windows other windows share: the font picker and the new-roster dialog.
    TFormFontName* fontPicker() const { return m_fontName; }
    TFormNew* formNew() const { return m_formNew; }
    TFormCellSet* formCellSet() const { return m_cellSet; }
    TFormListPic* formListPic() const { return m_listPic; }
    TFormHelp* formHelp() const { return m_help; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildControls();
    void buildMenus();
    // After an undo or redo: the widgets take up the model again and the changed cells are
    // selected and scrolled to.
    void showStep(const undo::CellRect& cells);
    void Edit1Click();
    void SpeedButton5Click();
    void syncWidgetsFromModel();

    Model& m_model;
    TFormData& m_data;
    platform::Dialogs& m_dialogs;
    TFormNew* m_formNew = nullptr;
    TFormCellSet* m_cellSet = nullptr;
    TFormHelp* m_help = nullptr;
    TFormListPic* m_listPic = nullptr;
    TFormFontName* m_fontName = nullptr;
    roster::RosterGrid* m_grid = nullptr;
    roster::RosterCommands* m_commands = nullptr;
    roster::CsvFlows* m_csv = nullptr;
    QList<QMenu*> m_menus;
    Hooks m_hooks;

    // Reports with one of these keys fold into one undo step: a run of typing into the title,
    // into the font size, into the font name.
    int m_titleKey = 0;
    int m_fontSizeKey = 0;
    int m_fontNameKey = 0;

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

    QAction* CutItem = nullptr;
    QAction* CopyItem = nullptr;
    QAction* PasteItem = nullptr;
    QAction* DeleteItem = nullptr;
    QAction* UndoItem = nullptr;
    QAction* RedoItem = nullptr;
};
