/*
 * Fills the panel white through its palette and lays the page image over it.
 */
#include "designer/tmypanel.h"

TMyPanel::TMyPanel(QWidget* owner) : QFrame(owner)
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    Image = new PageImage(this);
    Image->setGeometry(0, 0, width(), height());
}
