#include "platform/widgets/modalguard.h"

namespace platform {

namespace {
QPointer<QWidget> g_guarded;
int g_depth = 0;
} // namespace

void ModalGuard::setGuardedWidget(QWidget* widget)
{
    // Changing the guarded window while a dialog is open must neither leave the old one
    // disabled for good nor let the new one act behind the dialog.
    if (g_depth > 0 && g_guarded && g_guarded != widget)
        g_guarded->setEnabled(true);
    g_guarded = widget;
    if (g_depth > 0 && g_guarded)
        g_guarded->setEnabled(false);
}

QWidget* ModalGuard::guardedWidget()
{
    return g_guarded;
}

int ModalGuard::depth()
{
    return g_depth;
}

void ModalGuard::enter()
{
    if (g_depth++ == 0 && g_guarded)
        g_guarded->setEnabled(false);
}

void ModalGuard::leave()
{
    if (g_depth > 0 && --g_depth == 0 && g_guarded)
        g_guarded->setEnabled(true);
}

} // namespace platform
