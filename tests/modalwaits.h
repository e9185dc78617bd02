#pragma once

// Answering modal windows that a command opens and runs in its own event loop, and clicking
// their controls as the user does.

#include <QApplication>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

// Runs `action` on the next modal window once it is shown. Events sent through the window are
// processed before the press that opens it, so it is looked for until it is there.
inline void onNextModal(std::function<void(QWidget*)> action, int triesLeft = 200)
{
    QTimer::singleShot(triesLeft == 200 ? 0 : 5, [action, triesLeft] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal && triesLeft > 0) {
            onNextModal(action, triesLeft - 1);
            return;
        }
        ASSERT_NE(modal, nullptr);
        action(modal);
    });
}

// The user's click at `local` in widget, sent through its top-level window as the desktop routes
// it (a click sent to the widget itself would pass where the real one fails).
inline void clickAt(QWidget* widget, QPoint local)
{
    QWidget* top = widget->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top->windowHandle()));
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, local));
}

// The user's click on the middle of a button or field, through its window.
inline void clickThroughWindow(QWidget* widget)
{
    clickAt(widget, widget->rect().center());
}
