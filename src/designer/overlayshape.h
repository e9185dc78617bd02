#pragma once

#include <QColor>
#include <QWidget>
#include <functional>

// A figure laid over the page (the insertion cross, the selection frame, the rubber band): it
// paints itself and lets every press through to the page below.
class OverlayShape : public QWidget
{
    Q_OBJECT
public:
    enum class Kind { Filled, Outline, Custom };
    OverlayShape(Kind kind, QColor colour, QWidget* parent);

    // Used by Kind::Custom.
    std::function<void(QPainter&)> onPaint;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
    QColor m_colour;
};
