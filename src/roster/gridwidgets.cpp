/*
 * Links two child widgets to the RosterGrid that owns their behaviour. GridPicture shows the image
 * the grid has prepared, lays the selection frame over it, and hands pointer events and size
 * changes back to the grid. CellEditor edits the text itself, but reports keys to the grid and
 * keeps line breaks out. Both keep a plain pointer to the grid, which must outlive any event they
 * handle.
 */
#include "roster/gridwidgets.h"

#include "platform/colors.h"
#include "platform/widgets/vclscrollbar.h"
#include "roster/gridpainter.h"
#include "roster/rostergrid.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>

namespace roster {

GridPicture::GridPicture(RosterGrid* owner, QWidget* parent) : QWidget(parent), m_owner(owner)
{
    // Qt no longer clears the background, so paintEvent has to cover the whole widget.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves must arrive with no button down too, for the pointer shapes over borders.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
}

void GridPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.drawImage(0, 0, m_owner->m_image);
    // The image can be smaller than the widget until it is painted anew; the strips to its right
    // and below get the panel colour.
    if (m_owner->m_image.width() < width() || m_owner->m_image.height() < height()) {
        const QColor panel = platform::toQColor(platform::SysColor::AppWorkspace);
        p.fillRect(m_owner->m_image.width(), 0, width(), height(), panel);
        p.fillRect(0, m_owner->m_image.height(), width(), height(), panel);
    }
    PaintSelectionFrame(p, m_owner->m_model.roster, m_owner->ScrollBarH->Position(),
                        m_owner->ScrollBarV->Position(), m_owner->selection());
}

void GridPicture::resizeEvent(QResizeEvent*)
{
    // An image that already has the new size is not painted again.
    if (m_owner->m_image.size() != size())
        m_owner->SrcImageP(false);
}

void GridPicture::mousePressEvent(QMouseEvent* e)
{
    // The image is drawn at (0, 0), so widget coordinates are also those of the grid picture.
    const QPoint pos = e->position().toPoint();
    m_owner->ImageListMouseDown(e->button(), pos.x(), pos.y());
}

void GridPicture::mouseMoveEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    m_owner->ImageListMouseMove(pos.x(), pos.y());
}

void GridPicture::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint pos = e->position().toPoint();
    m_owner->ImageListMouseUp(e->button(), pos.x(), pos.y());
}

CellEditor::CellEditor(RosterGrid* owner, QWidget* parent) : QPlainTextEdit(parent), m_owner(owner)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::NoWrap);
    setContextMenuPolicy(Qt::NoContextMenu);
    setAttribute(Qt::WA_InputMethodEnabled, true);
    // A TAB inside a cell would split it in two on the clipboard; Tab moves on instead.
    setTabChangesFocus(true);
    document()->setDocumentMargin(1);
    // Together with the document margin, the text starts 4 pixels from the left and 2 from the
    // top.
    setViewportMargins(3, 1, 0, 0);
}

void CellEditor::keyPressEvent(QKeyEvent* e)
{
    // Enter goes to the grid alone; the base class would insert a line break.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        m_owner->MemoNKeyDown(e->key());
        return;
    }
    // The base class goes first, so the grid sees the text with this key applied. If the editor is
    // hidden by then, the grid is not told.
    QPlainTextEdit::keyPressEvent(e);
    if (isVisible())
        m_owner->MemoNKeyDown(e->key());
}

void CellEditor::insertFromMimeData(const QMimeData* source)
{
    // One cell's text: dropped or pasted line breaks stay out, as typing cannot add them.
    QString text = source->text();
    // The pair goes first, so that a Windows line break becomes one space and not two.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    insertPlainText(text);
}

} // namespace roster
