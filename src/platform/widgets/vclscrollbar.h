#pragma once

#include <QObject>
#include <QPointer>
#include <QScrollBar>
#include <functional>

namespace platform {

// A scroll bar with the desktop toolkit's state: Position runs Min..Max, the user can reach
// Min..Max - PageSize + 1, and PageSize may exceed Max + 1. Layout arithmetic written for those
// values applies unchanged. onChange runs once per real change of Position, whether the user
// or code made it, and never re-enters itself.
class VclScrollBar : public QObject
{
    Q_OBJECT
public:
    VclScrollBar(Qt::Orientation orientation, QWidget* parent);

    QScrollBar* widget() const { return m_bar; }

    int Max() const { return m_max; }
    int Min() const { return m_min; }
    int PageSize() const { return m_pageSize; }
    int Position() const { return m_position; }
    int SmallChange() const { return 1; }

    void setMax(int max);
    void setPageSize(int pageSize);
    void setPosition(int position);
    void setEnabled(bool enabled);
    bool isEnabled() const;

    std::function<void()> onChange;

private:
    void syncWidget();
    void userMoved(int value);

    QPointer<QScrollBar> m_bar;
    int m_min = 0;
    int m_max = 100;
    int m_pageSize = 0;
    int m_position = 0;
    bool m_inHandler = false;
};

} // namespace platform
