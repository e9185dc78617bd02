#pragma once

#include <QWidget>
#include <functional>

// A resize handle: an 11 x 11 white square with a black outline on the page. It reports its
// presses, moves and releases in its own coordinates; moves arrive while it is pressed.
class TMyPanelPS : public QWidget
{
    Q_OBJECT
public:
    static constexpr int PSWidth = 11;

    explicit TMyPanelPS(QWidget* owner);
    void Pro() {}

    // A handle being dragged must stay shown, or the window would take the pointer's grab from
    // it and the rest of the drag would go nowhere; while it stands in for the outlines it
    // paints nothing.
    void setPaintsNothing(bool on);
    bool paintsNothing() const { return m_paintsNothing; }

    std::function<void(int, int)> onMouseDown;
    std::function<void(int, int)> onMouseMove;
    std::function<void(int, int)> onMouseUp;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool m_paintsNothing = false;
};
