/*
 * Builds the navigator's window, lays it out by hand and draws its backgrounds and file list into
 * images. A home button names a folder; MakeList reads it into listing, ListKensaku narrows that
 * to the indices in found, and SrcImageList paints them at the scroll bar's position. A click
 * leads back through found to a file name, which LoadFile passes to the shared TFormData before
 * asking the other windows to follow through the hooks. The hooks should be set before SyokiForm,
 * and ShowModal comes after it.
 */
#include "navigator/tformnavi.h"

#include "common/messages.h"
#include "model/model.h"
#include "model/tformdata.h"
#include "navigator/homeicons.h"
#include "navigator/imagebox.h"
#include "navigator/listpane.h"
#include "navigator/navioption.h"
#include "navigator/samplesfolder.h"
#include "platform/colors.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/widgets/modalguard.h"
#include "platform/widgets/vclscrollbar.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

using namespace navigator;

namespace {

// The home page's and the search panel's background: a very pale blue at the top deepening
// towards the bottom.
void fillGradient(QImage& image)
{
    image.fill(Qt::white);
    QPainter p(&image);
    QLinearGradient g(0, 0, 0, image.height());
    g.setColorAt(0, platform::toQColor(0xFFFFF0));
    g.setColorAt(1, platform::toQColor(0xFFD8A9));
    p.fillRect(image.rect(), g);
}

QImage blank(QSize size)
{
    // A QImage with a zero side is null and cannot be painted on, so a pane squeezed to nothing
    // still gets one pixel.
    QImage image(std::max(1, size.width()), std::max(1, size.height()), QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

struct HomeText
{
    int x, y;
    const char* text;
    bool bold;
};

// Positions are pixels within ImageHome and go with the buttons placed in MoveForm. Those span x
// 60 to 124, so text from 140 clears them; the button at y 90 has its heading at 100 and its
// explanation at 120.
const HomeText homeTexts[] = {
    {60, 16, "このナビゲーションから、Tavelinファイルを開くことができます。", false},
    {60, 40, "開いたTavelinファイルのリスト選択を行うこともできます。", false},
    {140, 100, "サンプルを開く", true},
    {160, 120, "Vantory Tavelin のサンプルファイルを開きます。", false},
    {140, 190, "インストールしたTavelinファイルを開く", true},
    {160, 210, "インストールファイルからインストールしたTavelinファイルを開きます。", false},
    {140, 280, "保存されたTavelinファイルを開く", true},
    {160, 300, "保存されたTavelinファイルを開いて、編集や印刷を行います。", false},
};

} // namespace

TFormNavi::TFormNavi(TFormData& data, platform::Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), m_data(data), m_dialogs(dialogs)
{
    // The widgets have Qt parents that delete them, so the raw pointers need no cleanup; data and
    // dialogs are held by reference and must outlive this window.
    buildControls();
}

TFormNavi::~TFormNavi() = default;

void TFormNavi::buildControls()
{
    PanelTitle = new QFrame(this);
    ImageTitle = new ImageBox(PanelTitle);
    ButtonTop = new QPushButton(QStringLiteral("ナビゲーション トップへ"), PanelTitle);
    ButtonTop->adjustSize();
    connect(ButtonTop, &QPushButton::clicked, this, &TFormNavi::ButtonTopClick);

    PanelHome = new QFrame(this);
    // A child frame otherwise lets the dialog's background through; this makes the strip below
    // ImageHome white.
    PanelHome->setAutoFillBackground(true);
    QPalette white = PanelHome->palette();
    white.setColor(QPalette::Window, Qt::white);
    PanelHome->setPalette(white);
    ImageHome = new ImageBox(PanelHome);
    auto homeButton = [this](HomeIcon icon, void (TFormNavi::*slot)()) {
        auto* b = new QToolButton(ImageHome);
        b->setIcon(QIcon(QPixmap::fromImage(homeIcon(icon))));
        b->setIconSize(QSize(56, 56));
        b->setAutoRaise(true);
        b->setCursor(Qt::PointingHandCursor);
        connect(b, &QToolButton::clicked, this, slot);
        return b;
    };
    ButtonManual = homeButton(HomeIcon::Samples, &TFormNavi::ButtonManualClick);
    ButtonDownload = homeButton(HomeIcon::Installed, &TFormNavi::ButtonDownloadClick);
    ButtonOpen = homeButton(HomeIcon::Saved, &TFormNavi::ButtonOpenClick);
    CheckBoxNavi =
        new QCheckBox(QStringLiteral("次回起動時に、Pagora ナビゲーションを開く"), PanelHome);
    CheckBoxNavi->adjustSize();
    // toggled also fires for a change made in code, which is how setChecked in LoadNavi leads to a
    // write.
    connect(CheckBoxNavi, &QCheckBox::toggled, this, &TFormNavi::SaveNavi);
    // Someone who has never used the program starts here: the guide's first steps are one
    // click away.
    ButtonGuide = new QPushButton(style()->standardIcon(QStyle::SP_MessageBoxQuestion),
                                  QStringLiteral("使い方（はじめの一歩）"), PanelHome);
    ButtonGuide->adjustSize();
    connect(ButtonGuide, &QPushButton::clicked, this, &TFormNavi::ButtonGuideClick);

    PanelBrowser = new QFrame(this);
    ImageKensaku = new ImageBox(PanelBrowser);
    EditName = new QLineEdit(ImageKensaku);
    EditTitle = new QLineEdit(ImageKensaku);
    for (QLineEdit* edit : {EditName, EditTitle}) {
        connect(edit, &QLineEdit::returnPressed, this, [this] {
            ListKensaku();
            SrcImageList();
        });
    }
    ButtonKensaku = new QPushButton(QStringLiteral("検索"), ImageKensaku);
    connect(ButtonKensaku, &QPushButton::clicked, this, [this] {
        ListKensaku();
        SrcImageList();
    });
    CheckBoxMax = new QCheckBox(ImageKensaku);
    LabelMax = new QLabel(QStringLiteral("ウインドウを最大化する"), ImageKensaku);
    LabelMax->adjustSize();
    // A QLabel has no click signal, so eventFilter catches the press.
    LabelMax->installEventFilter(this);
    ImageList = new ImageBox(PanelBrowser);
    ImageList->onPress = [this](int, int y) { ImageListMouseDown(y); };
    // Turns over the list or the search panel scroll the list, whoever sent them on.
    ImageList->installEventFilter(this);
    ImageKensaku->installEventFilter(this);
    SBList = new platform::VclScrollBar(Qt::Vertical, PanelBrowser);
    SBList->onChange = [this] { SBListChange(); };
    LabelList = new QLabel(QStringLiteral("リスト選択"), PanelBrowser);
    LabelList->adjustSize();
    SpeedButtonBack = new QPushButton(QStringLiteral("前へ"), PanelBrowser);
    SpeedButtonNext = new QPushButton(QStringLiteral("次へ"), PanelBrowser);
    for (QPushButton* b : {SpeedButtonBack, SpeedButtonNext})
        b->resize(64, 24);
    connect(SpeedButtonBack, &QPushButton::clicked, this, &TFormNavi::SpeedButtonListBack);
    connect(SpeedButtonNext, &QPushButton::clicked, this, &TFormNavi::SpeedButtonListNext);
    ButtonX = new QPushButton(QStringLiteral("閉じる"), PanelBrowser);
    ButtonX->resize(80, 24);
    connect(ButtonX, &QPushButton::clicked, this, &QDialog::close);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);

    // Enter in a search box runs the search; in a dialog it would also press the default
    // button, which would be the back button and leave the browser.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        // Push buttons in a dialog start out auto-default, so both flags are cleared. The loop
        // must follow the creation of the last button, as findChildren sees just those that exist.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

// ---------------------------------------------------------------- start and option

void TFormNavi::SyokiForm()
{
    setWindowTitle(SoftWareName);
    EditName->clear();
    EditTitle->clear();
    CheckBoxMax->setChecked(true);
    StartForm();
    LoadNavi();
}

void TFormNavi::StartForm()
{
    resize(640, 460);
    PanelHome->show();
    PanelBrowser->hide();
    ButtonTop->hide();
    SpeedButtonBack->setEnabled(false);
    SpeedButtonNext->setEnabled(false);
    // The hook is tested here and not again, so one set later leaves the button hidden until
    // StartForm next runs.
    ButtonGuide->setVisible(bool(hooks.showGuide));
    // Called directly because resize sends no event at once for a window not yet shown, and none
    // when the size is unchanged.
    MoveForm();
}

void TFormNavi::ShowModal()
{
    // The guard needs a name: a temporary would be destroyed before exec starts its loop.
    const platform::ModalScope modal;
    exec();
}

QString TFormNavi::optionFilePath() const
{
    return m_data.DataDir + QLatin1Char('/') + OptionFileName;
}

void TFormNavi::LoadNavi()
{
    const StartOption option = readStartOption(optionFilePath());
    if (!option.error.isEmpty())
        m_dialogs.message(messages::NaviOptionUnread + QStringLiteral("\r\n") + optionFilePath() +
                              QStringLiteral("\r\n") + option.error,
                          platform::Buttons::Ok, platform::Icon::Warning);
    CheckNavi = option.on;
    // The box starts unchecked, so a start-up that finds the option on writes the file at once:
    // a missing option file is created with the option on. An option that is off and already
    // unchecked changes nothing and writes nothing.
    if (CheckBoxNavi->isChecked() != CheckNavi)
        CheckBoxNavi->setChecked(CheckNavi);
}

void TFormNavi::SaveNavi()
{
    const QString error = writeStartOption(optionFilePath(), CheckBoxNavi->isChecked());
    if (!error.isEmpty())
        m_dialogs.message(messages::NaviOptionUnsaved + QStringLiteral("\r\n") + optionFilePath() +
                              QStringLiteral("\r\n") + error,
                          platform::Buttons::Ok, platform::Icon::Warning);
}

// ---------------------------------------------------------------- layout and drawing

void TFormNavi::MoveForm()
{
    // Positions follow from the window's size; differences are held at 0 or above because the
    // window can be smaller than its fixed parts.
    const int CW = width();
    const int CH = height();
    const int statusH = StatusBar1->sizeHint().height();

    PanelTitle->setGeometry(0, 0, CW, 32);
    ImageTitle->setGeometry(0, 0, CW, 32);
    ButtonTop->move(std::max(0, CW - ButtonTop->width() - 8), 6);

    PanelHome->setGeometry(0, 32, CW, std::max(0, CH - 32 - 20));
    // At the first size, 640 by 460, the panel is 460 - 32 - 20 = 408 high and this picture 376,
    // leaving the lowest 32 for the check box and the guide button.
    ImageHome->setGeometry(0, 0, CW, std::max(0, PanelHome->height() - 32));
    CheckBoxNavi->move(16, ImageHome->height() + 8);
    ButtonGuide->move(std::max(0, CW - ButtonGuide->width() - 16),
                      ImageHome->height() + (32 - ButtonGuide->height()) / 2);
    const int buttonY[] = {90, 180, 270};
    QToolButton* buttons[] = {ButtonManual, ButtonDownload, ButtonOpen};
    for (int i = 0; i < 3; ++i)
        buttons[i]->setGeometry(60, buttonY[i], 64, 64);

    const int bw = CW;
    const int bh = std::max(0, CH - 32 - statusH);
    PanelBrowser->setGeometry(0, 32, bw, bh);
    // Covers the whole browser panel, not just the search column, so the gradient also lies behind
    // the bottom row. The list and the buttons were created later and therefore stack above it.
    ImageKensaku->setGeometry(0, 0, bw, bh);
    const int listW = std::max(0, bw - KensakuW);
    const int listH = std::max(0, bh - 30);
    const int barW = SBList->widget()->sizeHint().width();
    // The bar takes its width from the list's share. With listW 470 and a bar of 16, the list gets
    // 454 and the bar starts at 170 + 454 = 624; with listW 10, the list gets 0 and the bar is cut
    // to 10.
    ImageList->setGeometry(KensakuW, 0, std::max(0, listW - barW), listH);
    SBList->widget()->setGeometry(KensakuW + std::max(0, listW - barW), 0, std::min(barW, listW),
                                  listH);
    ButtonX->move(std::max(0, bw - 17 - ButtonX->width()), std::max(0, bh - 3 - ButtonX->height()));
    LabelList->move(178, std::max(0, bh - 8 - LabelList->height()));
    SpeedButtonBack->move(LabelList->x() + LabelList->width() + 8,
                          std::max(0, bh - 3 - SpeedButtonBack->height()));
    SpeedButtonNext->move(SpeedButtonBack->x() + SpeedButtonBack->width() + 8,
                          SpeedButtonBack->y());
    StatusBar1->setGeometry(0, CH - statusH, CW, statusH);

    // The images take their sizes from the widgets, so drawing has to follow the geometry above.
    SrcImage1();
    SrcImageKensaku();
    SrcImageList();
}

void TFormNavi::SrcImage1()
{
    QImage title = blank(QSize(ImageTitle->width(), 33));
    {
        // The inner block destroys the painter, which ends the drawing before the image is copied
        // into the box.
        QPainter p(&title);
        QFont bold = font();
        bold.setBold(true);
        p.setFont(bold);
        p.drawText(QRect(16, 8, std::max(0, title.width() - 16), 20),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                   QStringLiteral("Tavelin ナビゲーション"));
    }
    ImageTitle->image = title;
    ImageTitle->update();

    QImage home = blank(ImageHome->size());
    fillGradient(home);
    {
        QPainter p(&home);
        for (const HomeText& t : homeTexts) {
            QFont f = font();
            f.setBold(t.bold);
            p.setFont(f);
            p.setPen(Qt::black);
            p.drawText(QRect(t.x, t.y, std::max(0, home.width() - t.x), 20),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                       QString::fromUtf8(t.text));
        }
    }
    ImageHome->image = home;
    ImageHome->update();
}

void TFormNavi::SrcImageKensaku()
{
    QImage image = blank(ImageKensaku->size());
    fillGradient(image);
    {
        QPainter p(&image);
        p.setPen(Qt::black);
        QFont f = font();
        // A pixel size keeps the captions within their fixed rows whatever the screen's
        // resolution; a point size would grow with it.
        f.setPixelSize(16);
        p.setFont(f);
        p.drawText(QRect(0, 20, KensakuW, 24), Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("検　索"));
        f.setPixelSize(14);
        p.setFont(f);
        p.drawText(QRect(0, 60, KensakuW, 18), Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("ファイル名"));
        p.drawText(QRect(0, 118, KensakuW, 18), Qt::AlignHCenter | Qt::AlignTop,
                   QStringLiteral("内容"));
    }
    ImageKensaku->image = image;
    ImageKensaku->update();
    // Each box starts where its caption's rectangle ends: 60 + 18 = 78 here, 118 + 18 = 136 below.
    EditName->setGeometry(16, 78, KensakuW - 32, 24);
    EditTitle->setGeometry(16, 136, KensakuW - 32, 24);
    ButtonKensaku->setGeometry(16, 176, KensakuW - 32, 26);
    CheckBoxMax->adjustSize();
    CheckBoxMax->move(16, 216);
    LabelMax->move(16 + CheckBoxMax->width() + 8,
                   216 + (CheckBoxMax->height() - LabelMax->height()) / 2);
}

void TFormNavi::SrcImageList()
{
    const QSize size = ImageList->size();
    const ListScroll scroll = listScroll(int(found.size()), size.height(), SBList->Position());
    if (scroll.enabled) {
        // The page size drops to 0 first, so the new maximum is never paired with the page size of
        // the previous list or height.
        SBList->setPageSize(0);
        SBList->setMax(scroll.max);
        SBList->setPageSize(scroll.pageSize);
        SBList->setEnabled(true);
    } else {
        SBList->setPosition(0);
        SBList->setMax(0);
        SBList->setEnabled(false);
    }
    QImage image = blank(size);
    {
        QPainter p(&image);
        // Position is read again here, after the bar has its new range, so the picture matches
        // what the bar now shows. ListPaint only points at listing and found, which must stay
        // unchanged during the call.
        paintList(p, size, ListPaint{&listing, &found, SBList->Position(), selected});
    }
    ImageList->image = image;
    ImageList->update();
}

void TFormNavi::resizeEvent(QResizeEvent*)
{
    MoveForm();
}

// ---------------------------------------------------------------- browsing

QString TFormNavi::samplesFolder() const
{
    return samplesFolderFor(platform::executableFolder());
}

QString TFormNavi::installedFolder() const
{
    return m_data.DataDir + QStringLiteral("/TavelinFile");
}

QString TFormNavi::savedFolder() const
{
    return m_data.model().MyDir;
}

void TFormNavi::showBrowser(const QString& path)
{
    PanelHome->hide();
    PanelBrowser->show();
    ButtonTop->show();
    MakeList(path);
}

void TFormNavi::ButtonManualClick()
{
    showBrowser(samplesFolder());
}

void TFormNavi::ButtonDownloadClick()
{
    showBrowser(installedFolder());
}

void TFormNavi::ButtonOpenClick()
{
    showBrowser(savedFolder());
}

void TFormNavi::ButtonTopClick()
{
    // The listing and the search texts are kept; the next home button reads its folder anew and
    // filters it by those same texts.
    PanelBrowser->hide();
    ButtonTop->hide();
    PanelHome->show();
}

void TFormNavi::MakeList(const QString& path)
{
    folder = path;
    Listing result = makeListing(path);
    listing = std::move(result.entries);
    // One message for the whole folder, naming the files that could not be read; they are
    // listed all the same, and the others are not held up by them.
    if (!result.unreadable.isEmpty())
        m_dialogs.message(unreadableNotice(result.unreadable), platform::Buttons::Ok);
    // found holds indices into listing, so once listing is replaced the search must run again
    // before anything is drawn or clicked through the old indices.
    ListKensaku();
    SrcImageKensaku();
    SrcImageList();
}

void TFormNavi::ListKensaku()
{
    // Changes the indices alone; callers follow with SrcImageList to bring the bar and the picture
    // in line.
    found = search(listing, EditName->text(), EditTitle->text());
}

void TFormNavi::SBListChange()
{
    const ListScroll scroll =
        listScroll(int(found.size()), ImageList->height(), SBList->Position());
    // The bar can be moved past the last full page. With max 20 and pageSize 15 the limit is 20 -
    // 15 + 1 = 6, so a position of 9 is set to 6; that change comes back here, finds the two equal
    // and draws. A disabled bar skips the correction.
    if (scroll.enabled && SBList->Position() != scroll.position) {
        SBList->setPosition(scroll.position);
        return; // the change above redraws
    }
    SrcImageList();
}

void TFormNavi::ImageListMouseDown(int y)
{
    const int index = foundAt(y, SBList->Position(), int(found.size()));
    if (index < 0) {
        selected.clear();
        SrcImageList();
        return;
    }
    // Two look-ups: the band gives an index into found, and that gives the entry. With found {1,
    // 4, 7}, index 2 means listing[7]. LoadFile takes the name from selected, so this must be set
    // first.
    selected = listing[size_t(found[size_t(index)])].fileName;
    SrcImageList();
    LoadFile();
}

void TFormNavi::LoadFile()
{
    // Runs before the file is looked for, so it happens even when the file has gone since the
    // folder was listed.
    m_data.SyokiFileData();
    if (hooks.resetRosterSelection)
        hooks.resetRosterSelection();
    const QString path = QDir(folder).filePath(selected);
    if (QFile::exists(path)) {
        // The save path moves to the new file only after a successful load; otherwise it is not
        // touched here.
        if (m_data.FileLoadAll(path))
            m_data.SaveDialogPath = path;
    } else if (hooks.refreshRoster) {
        hooks.refreshRoster();
    }
    // Brings the navigator back to the front with the keyboard focus, as it stays open while files
    // are loaded behind it.
    activateWindow();
    setFocus();
    // The frame is maximised before the tiling below, so the children are arranged after any
    // change of its size.
    if (CheckBoxMax->isChecked() && hooks.maximizeFrame)
        hooks.maximizeFrame();
    if (hooks.tileSideBySide)
        hooks.tileSideBySide();
    SpeedButtonBack->setEnabled(true);
    SpeedButtonNext->setEnabled(true);
}

void TFormNavi::SpeedButtonListBack()
{
    // Calling an empty std::function throws, so a hook that was not set makes the button do
    // nothing.
    if (hooks.stepRow)
        hooks.stepRow(-1);
}

void TFormNavi::SpeedButtonListNext()
{
    if (hooks.stepRow)
        hooks.stepRow(1);
}

void TFormNavi::ButtonGuideClick()
{
    if (hooks.showGuide)
        hooks.showGuide(QStringLiteral("index.html#first-steps"));
}

void TFormNavi::wheelEvent(QWheelEvent* event)
{
    wheelSteps(event);
}

void TFormNavi::wheelSteps(QWheelEvent* event)
{
    // The first callback moves the list one band on, the second one band back. Neither checks the
    // range: SBListChange brings the position within its limit and redraws.
    m_wheel.turn(
        event->angleDelta().y(), [this] { SBList->setPosition(SBList->Position() + 1); },
        [this] { SBList->setPosition(SBList->Position() - 1); });
    event->accept();
}

bool TFormNavi::eventFilter(QObject* watched, QEvent* event)
{
    // The label beside the maximise box toggles it, as a label of a check box does.
    if (watched == LabelMax && event->type() == QEvent::MouseButtonPress) {
        CheckBoxMax->toggle();
        return true;
    }
    if ((watched == ImageList || watched == ImageKensaku) && event->type() == QEvent::Wheel) {
        wheelSteps(static_cast<QWheelEvent*>(event));
        // Returning true ends the event here; passed on, it could climb to the dialog's wheelEvent
        // and scroll the list a second time.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
