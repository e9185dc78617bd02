#include "platform/widgets/modalguard.h"

namespace platform {

namespace {
QPointer<QWidget> g_guarded;
// Where the keyboard focus was inside the guarded window when the first dialog opened.
QPointer<QWidget> g_focus;
int g_depth = 0;

bool insideGuarded(const QWidget* w)
{
    for (const QWidget* p = w; p && g_guarded; p = p->parentWidget())
        if (p == g_guarded)
            return true;
    return false;
}

void disableGuarded()
{
    // Disabling a window takes the focus out of it, and its frame would hand the focus to the
    // next control in the tab chain (the roster's title) once the dialog closes: the control
    // the user was working in is kept to be given the focus back.
    const QWidget* top = g_guarded->window();
    QWidget* focus = top ? top->focusWidget() : nullptr;
    g_focus = insideGuarded(focus) ? focus : nullptr;
    g_guarded->setEnabled(false);
}

void enableGuarded()
{
    g_guarded->setEnabled(true);
    QWidget* focus = g_focus;
    g_focus = nullptr;
    if (focus && focus->isEnabled() && focus->isVisible())
        focus->setFocus(Qt::OtherFocusReason);
}

} // namespace

void ModalGuard::setGuardedWidget(QWidget* widget)
{
    // Changing the guarded window while a dialog is open must neither leave the old one
    // disabled for good nor let the new one act behind the dialog.
    if (g_depth > 0 && g_guarded && g_guarded != widget)
        enableGuarded();
    g_guarded = widget;
    if (g_depth > 0 && g_guarded)
        disableGuarded();
}

QWidget* ModalGuard::guardedWidget()
{
    return g_guarded;
}

int ModalGuard::depth()
{
    return g_depth;
}

QWidget* ModalGuard::dialogParent(QWidget* from)
{
    QWidget* owner = from ? from->window() : nullptr;
    while (owner && insideGuarded(owner))
        owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
    return owner;
}

void ModalGuard::adoptDialog(QWidget* dialog, QWidget* from)
{
    QWidget* owner = dialogParent(from);
    if (dialog && !dialog->isVisible() && dialog->parentWidget() != owner)
        dialog->setParent(owner, dialog->windowFlags());
}

void ModalGuard::enter()
{
    if (g_depth++ == 0 && g_guarded)
        disableGuarded();
}

void ModalGuard::leave()
{
    if (g_depth > 0 && --g_depth == 0 && g_guarded)
        enableGuarded();
}

} // namespace platform
