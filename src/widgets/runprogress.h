#pragma once

#include "platform/widgets/modalguard.h"

#include <QProgressDialog>
#include <QString>

class QWidget;

namespace widgets {

// The progress dialog of one long run (every row printed or written, the roster's pages
// printed), called after each sheet. It takes the user's events at every sheet, so that the
// windows repaint and a cancel is seen at once; long runs show it at once, short ones only if
// they take long.
class RunProgress
{
public:
    // Runs of at least this many sheets show the dialog at once.
    static constexpr int AtOnce = 200;

    RunProgress(QWidget* parent, const QString& label, int total);

    // After `done` sheets of `total`: false once the user cancelled.
    bool operator()(int done, int total);

private:
    const platform::ModalScope m_modal;
    QProgressDialog m_dialog;
};

} // namespace widgets
