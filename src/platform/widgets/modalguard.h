#pragma once

#include <QPointer>
#include <QWidget>

namespace platform {

// While any modal window of the program is shown the document window is disabled, so that its
// blinking and its tools never act behind a dialog. Every modal window opens inside a
// ModalScope; the guarded window is enabled again when the last one closes.
class ModalGuard
{
public:
    static void setGuardedWidget(QWidget* widget);
    static QWidget* guardedWidget();
    static int depth();

    // The window a dialog opened from `from` belongs to. Qt disables a dialog together with
    // its parent, so a dialog parented to the guarded window (or to a window inside it) could
    // not be used while the guard is on: it belongs to the nearest window above that the guard
    // leaves enabled, the frame in the program, or to no window when there is none.
    static QWidget* dialogParent(QWidget* from);
    // Gives a dialog that is made once and shown many times the parent dialogParent(from),
    // so that it stays above that window and is never disabled with the guarded one. Only
    // while the dialog is hidden: a new parent hides a window.
    static void adoptDialog(QWidget* dialog, QWidget* from);

private:
    friend class ModalScope;
    static void enter();
    static void leave();
};

class ModalScope
{
public:
    ModalScope() { ModalGuard::enter(); }
    ~ModalScope() { ModalGuard::leave(); }
    ModalScope(const ModalScope&) = delete;
    ModalScope& operator=(const ModalScope&) = delete;
};

} // namespace platform
