#pragma once

#include "model/model.h"
#include "model/undo.h"
#include "platform/dialogs.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QUndoStack;

// Writes bytes to a temporary file beside path and renames it over path only when every byte
// reached the disk: a full disk or a locked folder leaves the previous file as it was. A device
// or pipe is written in place (see OutputFile). Returns the reason of a failure in Japanese,
// empty on success.
QString writeWholeFile(const QString& path, const QByteArray& bytes);

// The file-and-folder service: creates the program's folders, runs the save and open
// commands with their questions, and after reading a file has every window rebuild itself.
// It is never shown; the windows and the frame call it, and the start-up sequence connects
// its refresh hooks to the windows.
class TFormData : private RosterRecorder, private DocumentRecorder
{
public:
    TFormData(Model& model, platform::Dialogs& dialogs);

    // Start-up: folders, dialog folders, the grid line colour.
    void SyokiForm();
    // Clears the dirty flag and the reserved file name.
    void SyokiFileData();

    // Creates SSDir, DataDir, its installed-files folder and MyDir.
    void CheckDir();

    // "名前を付けて保存": runs the save dialog and writes the file; true only when the file was
    // written.
    bool FileSaveStart();
    // "保存": writes the open file where it was read or last saved, without a dialog. A file
    // never saved, or one in a folder that cannot be written (the installed samples), is named
    // through the save dialog instead. True only when the file was written.
    bool FileSave();
    // Asks about unsaved changes, runs the open dialog and reads the chosen file.
    void FileLoadStart();
    // Reads a file by path and refreshes the windows; true when the file's content was taken.
    bool FileLoadAll(const QString& path);
    // Writes the open file to path (through a temporary file renamed over the target);
    // on failure tells the user and returns false, leaving any previous file intact.
    bool FileSaveAll(const QString& path);

    // What a change touched, so that the windows showing that part can follow it.
    enum class Change {
        Cells,       // roster cell values or pictures, the title, the roster's look and print paper
        RosterShape, // the roster's item names (row 0) or its numbers of rows or columns
        Document,    // the document's elements, pictures or paper
    };
    // One edit of the open file, open while this lives: every change of the roster and the
    // document made meanwhile goes into one undo step, named by the text the edit was opened
    // with. Edits opened inside an open one are part of it.
    class [[nodiscard]] Edit
    {
    public:
        explicit Edit(TFormData& data) : m_data(&data) {}
        Edit(Edit&& other) noexcept : m_data(std::exchange(other.m_data, nullptr)) {}
        Edit(const Edit&) = delete;
        Edit& operator=(const Edit&) = delete;
        Edit& operator=(Edit&&) = delete;
        ~Edit();

    private:
        TFormData* m_data;
    };
    // Opens an edit: the step goes into the undo history under text, the file is marked changed,
    // so closing asks about saving, and the windows showing the changed part follow. Consecutive
    // edits with the same mergeKey (not 0) become one step: one drag, one run of arrow keys,
    // typing into one cell. An edit that changes nothing records and marks nothing. A change
    // made outside any edit is a step of its own, so none can miss the history. Only save, open
    // and new clear the mark, and undoing back to the saved state.
    Edit edit(const QString& text, int mergeKey = 0);
    // A key no earlier step has, for the reports of one drag or one run of key presses.
    int newMergeKey() { return ++m_lastMergeKey; }

    // Whoever follows the open file's changes registers here, and is told each change as long
    // as it keeps the returned token. Redraws are told after everyone else, so that they draw
    // what the others have made of the change (the designer's boxes follow the roster's rows).
    class [[nodiscard]] Following
    {
    public:
        Following() = default;
        Following(TFormData& data, int id) : m_data(&data), m_id(id) {}
        Following(Following&& other) noexcept
            : m_data(std::exchange(other.m_data, nullptr)), m_id(other.m_id)
        {
        }
        Following& operator=(Following&& other) noexcept
        {
            std::swap(m_data, other.m_data);
            std::swap(m_id, other.m_id);
            return *this;
        }
        Following(const Following&) = delete;
        Following& operator=(const Following&) = delete;
        ~Following();

    private:
        TFormData* m_data = nullptr;
        int m_id = 0;
    };
    enum class Order { First, Redraw };
    Following follow(std::function<void(Change)> listener, Order order = Order::First);

    // The undo history of the open file, shared by the windows.
    QUndoStack& history() { return *m_history; }
    // A file was opened (path) or made new (empty): the history starts empty, at the unchanged
    // state. A roster taken from elsewhere (a CSV file) is not saved yet: with saved false the
    // file is marked changed, and the windows follow the new roster.
    void startHistory(const QString& path = {}, bool saved = true);
    // Puts a roster made apart (a new file's, one taken from a CSV file) in place of the open
    // one, recording nothing: the caller starts the history afresh.
    void takeRoster(Roster&& roster);
    // The file the frame's caption names and "保存" writes: the one opened or last saved, empty
    // for a new one. The model's FileData.FileName follows it.
    const QString& shownPath() const { return m_shownPath; }

    // Asks "変更内容を保存しますか？" when the file is dirty. True when the caller may go on
    // (No, or Yes and the save succeeded, or nothing to ask).
    bool AskSaveChanges();

    QString FileHeaderSoftName;
    QString FileHeaderVer;
    QString SSDir;
    QString DataDir;
    QString OpenFileName;
    QString MemoPrinterNamePaper;
    QString MemoPrinterNameList;
    // The save dialog's remembered path (empty until the first save or a navigator open).
    QString SaveDialogPath;

    // Filled by the start-up sequence. Each may be empty while its window is not built.
    struct Hooks
    {
        std::function<int()> headerRowHeight;       // the roster's DHeight
        std::function<void()> resetRosterSelection; // the roster's SyokiFileData
        std::function<void()> hideCellEditor;       // the roster's cell-entry box
        std::function<void()> refreshRoster;        // SetXY, SrcImageP, MoveForm
        std::function<void()> startDesigner;        // the designer's StartForm
        std::function<void()> rebuildDesignerPage;  // ClearPanelPaper, SetPanelPaper, SetPageSize
        std::function<void()> refreshPreviewPaper;  // the preview's SetPageSize
        std::function<void()> showDesigner;         // SrcImageP, MoveForm, show the window
        // After an undo or redo, before the redraws: the window takes up the model again,
        // shows what changed (the cells' rectangle, empty when only the title, font or columns
        // changed; the elements' indices) and comes to the front.
        std::function<void(const undo::CellRect&)> showRosterStep;
        std::function<void(const std::vector<size_t>&, bool paperChanged)> showDocumentStep;
        // The file's name or its changed mark may have changed (the frame's caption).
        std::function<void()> fileStateChanged;
    } hooks;

    Model& model() { return m_model; }
    platform::Dialogs& dialogs() { return m_dialogs; }

    ~TFormData();
    TFormData(const TFormData&) = delete;
    TFormData& operator=(const TFormData&) = delete;

private:
    friend class HistoryStep;
    void willChangeCells(const Roster& roster, const CellRect& cells) override;
    void willChangeHeights(const Roster& roster, int from, int to) override;
    void rosterChanged(bool shape) override;
    void documentChanged() override;
    void openEdit(const QString& text, int mergeKey);
    void openEditIfNone();
    void closeEdit();
    void record(Change what, const QString& text, int mergeKey);
    void refreshAfterRead();
    void notify(Change what);
    void setDirty(bool dirty);
    void setShownPath(const QString& path);
    void savedTo(const QString& path);
    void replay(const class HistoryStep& step, bool after);

    std::unique_ptr<QUndoStack> m_history;
    // The title, font, columns and document as the last step left them, to find what the next
    // command changed.
    undo::RosterLook m_look;
    undo::DocumentPart m_document;
    // The edit being made: how deep its openings go, its name, and the roster cells and row
    // heights it named, as they were before.
    struct OpenEdit
    {
        int depth = 0;
        bool implicit = false;
        QString text;
        int mergeKey = 0;
        bool changed = false;
        bool roster = false;
        bool shape = false;
        bool document = false;
        bool sized = false; // the roster's size when the edit began is known
        undo::RosterPart before;
    } m_edit;
    int m_lastMergeKey = 0;
    struct Listener
    {
        int id;
        Order order;
        std::function<void(Change)> call;
    };
    std::vector<Listener> m_listeners;
    int m_lastListener = 0;
    QString m_shownPath;
    bool m_replaying = false;

    Model& m_model;
    platform::Dialogs& m_dialogs;
};
