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
