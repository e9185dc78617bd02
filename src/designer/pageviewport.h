#pragma once

#include "platform/wheel.h"

#include <QObject>
#include <functional>

class QFrame;
class QWidget;

namespace platform {
class VclScrollBar;
}

namespace designer {

// The grey viewport "PanelB" that shows the document's one page, with its two scroll bars and
// the mouse wheel: where the page stands for the scroll positions, and how far a bar or a
// wheel notch moves it. The window says where the viewport goes and which widget is the page.
class PageViewport : public QObject
{
public:
    struct Window
    {
        std::function<QWidget*()> page;     // the page panel, or none
        std::function<bool()> wheelBlocked; // a control that takes the wheel has the focus
        std::function<void()> layOutWindow; // the window's whole layout, the viewport's included
    };

    PageViewport(QWidget* parent, Window window);

    // Puts the viewport below `top` in a window `width` x `height`, the bars along its right
    // and bottom edges, and the page where the scroll positions put it.
    void layOut(int top, int width, int height);
    // Keeps the vertical position within the page, then moves the page to it.
    void ScrollBarVChange();
    // Keeps the horizontal position within the page, then moves the page to it.
    void ScrollBarHChange();
    // One wheel notch scrolls the page down, unless the wheel is taken elsewhere.
    void FormMouseWheelDown();
    // One wheel notch scrolls the page up, unless the wheel is taken elsewhere.
    void FormMouseWheelUp();
    // A wheel turn of angleDelta eighths of a degree, in whole notches.
    void wheelSteps(int angleDelta);
    // Wheel turns over w scroll the page, whoever sent them.
    void takeWheelOf(QWidget* w);

    QFrame* PanelB = nullptr;
    platform::VclScrollBar* ScrollBarV = nullptr;
    platform::VclScrollBar* ScrollBarH = nullptr;
    int PageKugiri = 5; // the page's margin inside the viewport

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Window m_window;
    platform::WheelNotches m_wheelRemainder;
};

} // namespace designer
