#include "widgets/fieldundo.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QUndoStack>

#include <functional>

namespace widgets {

namespace {

const char* const FileStepsOnly = "tavelinFileStepsOnly";

enum class Direction { None, Undo, Redo };

Direction directionOf(const QKeyEvent& key)
{
    const QKeyCombination pressed = key.keyCombination();
    if (pressed == QKeyCombination(Qt::CTRL, Qt::Key_Z) || key.matches(QKeySequence::Undo))
        return Direction::Undo;
    // Ctrl+Y is the menu's key even where the desktop's own redo key is only Ctrl+Shift+Z.
    if (pressed == QKeyCombination(Qt::CTRL, Qt::Key_Y) ||
        pressed == QKeyCombination(Qt::CTRL | Qt::SHIFT, Qt::Key_Z) ||
        key.matches(QKeySequence::Redo))
        return Direction::Redo;
    return Direction::None;
}

// The field behind the widget holding the focus, with what it can undo and redo of its own.
struct Field
{
    bool isField = false;
    bool canUndo = false;
    bool canRedo = false;
    std::function<void()> undo;
    std::function<void()> redo;
};

Field fieldOf(QWidget* w)
{
    QLineEdit* line = qobject_cast<QLineEdit*>(w);
    if (!line) {
        if (auto* combo = qobject_cast<QComboBox*>(w))
            line = combo->lineEdit();
        else if (qobject_cast<QAbstractSpinBox*>(w))
            line = w->findChild<QLineEdit*>(QString(), Qt::FindDirectChildrenOnly);
    }
    Field f;
    if (line) {
        f.isField = true;
        if (!line->isReadOnly()) {
            f.canUndo = line->isUndoAvailable();
            f.canRedo = line->isRedoAvailable();
        }
        f.undo = [line] { line->undo(); };
        f.redo = [line] { line->redo(); };
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
        f.isField = true;
        if (!plain->isReadOnly()) {
            f.canUndo = plain->document()->isUndoAvailable();
            f.canRedo = plain->document()->isRedoAvailable();
        }
        f.undo = [plain] { plain->undo(); };
        f.redo = [plain] { plain->redo(); };
    } else if (auto* rich = qobject_cast<QTextEdit*>(w)) {
        f.isField = true;
        if (!rich->isReadOnly()) {
            f.canUndo = rich->document()->isUndoAvailable();
            f.canRedo = rich->document()->isRedoAvailable();
        }
        f.undo = [rich] { rich->undo(); };
        f.redo = [rich] { rich->redo(); };
    }
    if (w->property(FileStepsOnly).toBool())
        f.canUndo = f.canRedo = false;
    return f;
}

} // namespace

FieldUndo::FieldUndo(QWidget* window, QUndoStack& history)
    : QObject(window), m_window(window), m_history(history)
{
    QCoreApplication::instance()->installEventFilter(this);
}

void FieldUndo::fileStepsOnly(QWidget* field)
{
    field->setProperty(FileStepsOnly, true);
}

void FieldUndo::forgetOwnUndo(QLineEdit* field)
{
    if (!field->isUndoAvailable() && !field->isRedoAvailable())
        return;
    const int cursor = field->cursorPosition();
    const QSignalBlocker block(field);
    // Setting the text is the one way a line edit empties its undo history.
    field->setText(field->text());
    field->setCursorPosition(cursor);
}

bool FieldUndo::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return false;
    // Each key event travels up from the focus widget; it is taken once, where it starts.
    auto* focus = qobject_cast<QWidget*>(watched);
    if (!m_window || !focus || focus != focus->window()->focusWidget() ||
        !m_window->isAncestorOf(focus))
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    const Direction direction = directionOf(*key);
    if (direction == Direction::None)
        return false;
    const Field field = fieldOf(focus);
    if (!field.isField)
        return false; // outside fields the windows' menu shortcuts serve
    if (type == QEvent::ShortcutOverride) {
        // Claimed for the key press below, so that no shortcut of the window acts on it first.
        key->accept();
        return true;
    }
    if (direction == Direction::Undo) {
        if (field.canUndo)
            field.undo();
        else if (m_history.canUndo())
            m_history.undo();
    } else {
        if (field.canRedo)
            field.redo();
        else if (m_history.canRedo())
            m_history.redo();
    }
    return true;
}

} // namespace widgets
