#pragma once

#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

// Up and down arrows bound to a number field: each click reads the field, keeps the number
// within min..max, steps it by one and writes it back, then reports the click.
class UpDownButtons : public QWidget
{
    Q_OBJECT
public:
    UpDownButtons(QLineEdit* associate, int min, int max, QWidget* parent);

    void step(int delta);

    std::function<void()> onClick;
    QToolButton* up = nullptr;
    QToolButton* down = nullptr;

private:
    QLineEdit* m_associate;
    int m_min;
    int m_max;
};
