/*
 * Steps the number held as text in a line edit; no copy is kept, so typed changes count at the
 * next click.
 */
#include "designer/updownbuttons.h"

#include "common/helpers.h"

#include <QLineEdit>
#include <QToolButton>
#include <algorithm>

UpDownButtons::UpDownButtons(QLineEdit* associate, int min, int max, QWidget* parent)
    : QWidget(parent), m_associate(associate), m_min(min), m_max(max)
{
    resize(16, 22);
    up = new QToolButton(this);
    up->setArrowType(Qt::UpArrow);
    up->setGeometry(0, 0, 16, 11);
    down = new QToolButton(this);
    down->setArrowType(Qt::DownArrow);
    down->setGeometry(0, 11, 16, 11);
    for (QToolButton* b : {up, down}) {
        b->setFocusPolicy(Qt::NoFocus);
        // A held arrow repeats its click, so onClick runs once per repeat.
        b->setAutoRepeat(true);
    }
    connect(up, &QToolButton::clicked, this, [this] { step(1); });
    connect(down, &QToolButton::clicked, this, [this] { step(-1); });
}

void UpDownButtons::step(int delta)
{
    // Clamped before stepping too: with 1..10, a typed 50 counts as 10, so down gives 9 and up
    // stays at 10.
    const int now = std::clamp(FVal(m_associate->text()), m_min, m_max);
    m_associate->setText(QString::number(std::clamp(now + delta, m_min, m_max)));
    if (onClick)
        onClick();
}
