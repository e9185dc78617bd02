#pragma once

// Answering modal windows that a command opens and runs in its own event loop.

#include <QApplication>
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
