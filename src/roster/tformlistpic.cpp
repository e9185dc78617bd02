/*
 * Shows one picture, reduced to fit, under a small tool bar and hands the result back through
 * ListPic. StartForm stores the picture, centres the dialog and blocks in exec(). The two picture
 * commands change ListPic and close the dialog; closing it by the title bar leaves the picture as
 * it was given. The picture area holds no picture of its own but reads ListPic through its owner
 * at each paint, so a new picture needs no more than the repaint that MoveForm requests.
 */
#include "roster/tformlistpic.h"

#include "model/model.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "platform/widgets/modalguard.h"
#include "roster/tformhelp.h"
#include "widgets/picturefile.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QToolBar>

namespace {

// The picture area: the picture reduced to fit and centred.
class PictureArea : public QWidget
{
public:
    PictureArea(TFormListPic* owner, QWidget* parent) : QWidget(parent), m_owner(owner)
    {
        setAutoFillBackground(true);
        QPalette pal = palette();
        pal.setColor(QPalette::Window, platform::toQColor(platform::SysColor::AppWorkspace));
        setPalette(pal);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const PictureRef& pic = m_owner->ListPic;
        if (!pic || pic->width() <= 0 || pic->height() <= 0)
            return;
        const QSize shown =
            widgets::shownPictureSize(pic->width(), pic->height(), width(), height());
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // The rectangle is in logical pixels, the image is asked for in device pixels: at a ratio
        // of 2, a picture shown at 200 x 100 is requested at 400 x 200 and stays sharp.
        p.drawImage(QRect((width() - shown.width()) / 2, (height() - shown.height()) / 2,
                          shown.width(), shown.height()),
                    pic->image(shown * devicePixelRatio()));
    }

private:
    TFormListPic* m_owner;
};

} // namespace

TFormListPic::TFormListPic(platform::Dialogs& dialogs, TFormHelp* help, QWidget* parent)
    : QDialog(parent), m_dialogs(dialogs), m_help(help)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);
    m_tools = new QToolBar(this);
    m_tools->setStyleSheet(QStringLiteral("QToolBar { background: white; border: none; }"));
    m_tools->addAction(QStringLiteral("画像を開く"), this, &TFormListPic::OpenPictureClick);
    m_tools->addAction(QStringLiteral("削除"), this, &TFormListPic::DeleteClick);
    QAction* helpAction =
        m_tools->addAction(style()->standardIcon(QStyle::SP_MessageBoxQuestion), QString());
    helpAction->setToolTip(QStringLiteral("ヘルプ"));
    connect(helpAction, &QAction::triggered, this, [this] {
        if (m_help)
            m_help->Run();
    });
    PanelListPic = new PictureArea(this, this);
    // Sizing the window leads to MoveForm, which uses the tool bar and the picture area, so both
    // are made before this.
    SyokiForm();
}

void TFormListPic::SyokiForm()
{
    setWindowTitle(SoftWareName);
    resize(506, 286);
}

void TFormListPic::StartForm(PictureRef picture)
{
    // The size the user left the window at is kept from one picture to the next.
    ListPic = std::move(picture);
    if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr)
        move(main->geometry().center() - QPoint(width() / 2, height() / 2));
    // Called even when the size has not changed, because it also requests the repaint for the new
    // picture.
    MoveForm();
    const platform::ModalScope modal;
    exec();
}

void TFormListPic::MoveForm()
{
    m_tools->setGeometry(0, 0, width(), 26);
    // The tool bar takes 26 pixels: a height of 286 leaves 260, and one below 26 gives 0 instead
    // of a negative height.
    PanelListPic->setGeometry(0, 26, width(), std::max(height() - 26, 0));
    PanelListPic->update();
}

void TFormListPic::OpenPictureClick()
{
    platform::FileRequest request;
    request.filter = widgets::ListPicPictureFilter;
    const std::optional<QString> path = m_dialogs.openFile(request);
    if (!path)
        return;
    // When no picture comes back from the file, ListPic keeps the old one; the dialog closes all
    // the same.
    if (PictureRef pic = widgets::GetBMP(*path, m_dialogs))
        ListPic = std::move(pic);
    MoveForm();
    accept();
}

void TFormListPic::DeleteClick()
{
    ListPic.reset();
    accept();
}

void TFormListPic::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    MoveForm();
}
