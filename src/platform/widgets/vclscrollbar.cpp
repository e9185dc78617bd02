/*
 * Keeps its own range, page size and position, and treats the Qt scroll bar as a display of them.
 * Values reach the widget with its signals blocked, so valueChanged comes back only for moves made
 * on the widget itself.
 */
#include "platform/widgets/vclscrollbar.h"

#include <QSignalBlocker>
#include <algorithm>

namespace platform {

VclScrollBar::VclScrollBar(Qt::Orientation orientation, QWidget* parent)
    : QObject(parent), m_bar(new QScrollBar(orientation, parent))
{
    m_bar->setSingleStep(1);
    connect(m_bar, &QScrollBar::valueChanged, this, &VclScrollBar::userMoved);
    syncWidget();
}

void VclScrollBar::setMax(int max)
{
    m_max = std::max(max, m_min);
    if (m_position > m_max)
        setPosition(m_max);
    syncWidget();
}

void VclScrollBar::setPageSize(int pageSize)
{
    m_pageSize = std::max(pageSize, 0);
    syncWidget();
}

void VclScrollBar::setPosition(int position)
{
    position = std::clamp(position, m_min, m_max);
    if (position == m_position)
        return;
    m_position = position;
    syncWidget();
    // The widget is already in step when the handler runs. A position set from inside the handler
    // is stored and shown, but does not call it again.
    if (onChange && !m_inHandler) {
        m_inHandler = true;
        onChange();
        m_inHandler = false;
    }
}

void VclScrollBar::setEnabled(bool enabled)
{
    m_bar->setEnabled(enabled);
}

bool VclScrollBar::isEnabled() const
{
    return m_bar->isEnabled();
}

void VclScrollBar::syncWidget()
{
    const QSignalBlocker block(m_bar);
    // With Min 0, Max 100 and a page of 10 the widget stops at 91; a page of 0 counts as 1 and
    // lets it reach 100.
    const int reachable = std::max(m_min, m_max - std::max(m_pageSize, 1) + 1);
    m_bar->setRange(m_min, reachable);
    m_bar->setPageStep(std::max(m_pageSize, 1));
    m_bar->setValue(m_position);
}

void VclScrollBar::userMoved(int value)
{
    setPosition(value);
}

} // namespace platform
