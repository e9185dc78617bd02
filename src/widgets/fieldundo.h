#pragma once

#include <QObject>
#include <QPointer>

class QLineEdit;
class QUndoStack;
class QWidget;

// Ctrl+Z, Ctrl+Y and Ctrl+Shift+Z in the text fields of one window. A field undoes and redoes
// typing of its own that is not yet part of the file (a size typed but not entered, a search
// text); when it has none, the keys take back and give again the file's steps, so that focus
// in a field never disables them. Fields whose typing is a step of the file (marked with
// fileStepsOnly) leave the keys to the file's history at all times: their own undo would
// change the text behind the history's back.
namespace widgets {

class FieldUndo : public QObject
{
public:
    // Watches the key presses of the whole application for the fields inside window (dialogs,
    // being windows of their own, are left alone); lives as long as window.
    FieldUndo(QWidget* window, QUndoStack& history);

    // The field's typing is reported as steps of the file, or it has nothing to undo.
    static void fileStepsOnly(QWidget* field);
    // Forgets the field's own undo and redo, keeping its text and cursor: what it held has just
    // become a step of the file.
    static void forgetOwnUndo(QLineEdit* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_window;
    QUndoStack& m_history;
};

} // namespace widgets
