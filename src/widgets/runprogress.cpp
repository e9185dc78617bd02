#include "widgets/runprogress.h"

#include "model/model.h"

#include <QCoreApplication>

namespace widgets {

RunProgress::RunProgress(QWidget* parent, const QString& label, int total)
    : m_dialog(label, QStringLiteral("キャンセル"), 0, total, parent)
{
    m_dialog.setWindowTitle(SoftWareName);
    m_dialog.setWindowModality(Qt::WindowModal);
    m_dialog.setAutoClose(false);
    m_dialog.setAutoReset(false);
    m_dialog.setMinimumDuration(500);
    m_dialog.setValue(0);
    if (total >= AtOnce)
        m_dialog.show();
}

bool RunProgress::operator()(int done, int)
{
    m_dialog.setValue(done);
    // The dialog takes events itself only once it has shown itself after its delay; a dialog
    // shown at once, or a click on the cancel button, needs them now.
    QCoreApplication::processEvents();
    return !m_dialog.wasCanceled();
}

} // namespace widgets
