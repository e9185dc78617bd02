/*
 * Builds the about box and the clickable label in it. The constructor places every child at fixed
 * coordinates, while SyokiForm supplies the window title and the 320 by 240 size those coordinates
 * are meant for, so it belongs before showCentred, which reads the size to find the middle. A
 * click on the link travels from mouseReleaseEvent through the clicked signal to
 * platform::openWebAddress.
 */
#include "app/tformver.h"

#include "app/appicon.h"
#include "model/model.h"
#include "platform/colors.h"
#include "platform/desktop.h"

#include <QMouseEvent>
#include <QPushButton>

void LinkLabel::enterEvent(QEnterEvent* event)
{
    setUnderlined(true);
    QLabel::enterEvent(event);
}

void LinkLabel::leaveEvent(QEvent* event)
{
    setUnderlined(false);
    QLabel::leaveEvent(event);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the label emits nothing, so a press can be cancelled by dragging away.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
    QLabel::mouseReleaseEvent(event);
}

void LinkLabel::setUnderlined(bool on)
{
    QFont f = font();
    f.setUnderline(on);
    setFont(f);
}

TFormVer::TFormVer(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint |
                   Qt::WindowTitleHint);
    auto* icon = new QLabel(this);
    icon->setPixmap(programPixmap(48));
    icon->setGeometry(16, 16, 48, 48);

    LabelName = new QLabel(SoftWareName, this);
    QFont big = LabelName->font();
    big.setPointSize(big.pointSize() + 3);
    big.setBold(true);
    LabelName->setFont(big);
    LabelName->setGeometry(80, 18, 224, 24);
    LabelVer = new QLabel(QStringLiteral("Ver") + SoftVersion, this);
    LabelVer->setGeometry(80, 46, 224, 20);

    LabelWeb = new LinkLabel(QStringLiteral("Vantory WEBサイトを開く"), this);
    QPalette pal = LabelWeb->palette();
    pal.setColor(QPalette::WindowText, platform::toQColor(platform::SysColor::HotLight));
    LabelWeb->setPalette(pal);
    LabelWeb->setCursor(Qt::PointingHandCursor);
    LabelWeb->setGeometry(80, 100, 224, 20);
    connect(LabelWeb, &LinkLabel::clicked, this, [] { platform::openWebAddress(WebUrl); });

    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    // Centred in the fixed width: 120 + 80 + 120 = 320.
    ok->setGeometry(120, 196, 80, 28);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

void TFormVer::SyokiForm()
{
    setWindowTitle(SoftWareName + QStringLiteral("のバージョン情報"));
    setFixedSize(320, 240);
}

void TFormVer::showCentred()
{
    if (QWidget* owner = parentWidget()) {
        // With the owner's centre at (500, 400), a 320 by 240 box goes to (340, 280). Without a
        // parent the position is left alone.
        const QPoint centre = owner->mapToGlobal(owner->rect().center());
        move(centre - QPoint(width() / 2, height() / 2));
    }
    show();
    // show() does nothing for a box that is already open, so these two bring it forward.
    raise();
    activateWindow();
}
