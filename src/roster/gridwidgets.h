#pragma once

#include <QPlainTextEdit>
#include <QWidget>

class QMimeData;

namespace roster {

class RosterGrid;

// The grid picture with the selection frame laid over it. Only the part the panel shows exists.
class GridPicture : public QWidget
{
public:
    GridPicture(RosterGrid* owner, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    RosterGrid* m_owner;
};

// The in-place editor: one cell's text; Enter moves on instead of breaking the line.
class CellEditor : public QPlainTextEdit
{
public:
    CellEditor(RosterGrid* owner, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    RosterGrid* m_owner;
};

} // namespace roster
