/*
 * Composes the roster into pages for the printer's paper, shows them as a scrolling stack of
 * pictures and prints them. SrcPreViewStart puts the roster's paper on the printer and measures
 * it, SrcPreView lays out and paginates, and MoveForm places the pages in the window. The page
 * panel then asks for the picture of each page in view. Printing draws from the same input, layout
 * and pages, scaled up to the sheet, so they must be composed before a job begins.
 */
#include "printing/tformpreview.h"

#include "common/helpers.h"
#include "common/messages.h"
#include "model/tformdata.h"
#include "platform/colors.h"
#include "platform/desktop.h"
#include "platform/dialogs.h"
#include "platform/printer.h"
#include "platform/widgets/modalguard.h"
#include "platform/widgets/vclscrollbar.h"
#include "render/pagegeometry.h"
#include "widgets/runprogress.h"

#include <QAction>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QWheelEvent>

using printing::PageKugiri;

namespace printing {

PreviewPages::PreviewPages(TFormPreView& form, QWidget* parent) : QFrame(parent), m_form(form)
{
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, platform::toQColor(platform::SysColor::AppWorkspace));
    setPalette(pal);
}

void PreviewPages::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    const PreviewPlacement& place = m_form.placement();
    // Only the pages in view are asked for, so a long roster costs no more pictures than the panel
    // shows.
    const auto [first, last] = place.visiblePages(m_form.pageCount(), height());
    QPainter painter(this);
    for (int i = first; i < last; ++i) {
        // The reference is used before the next pageImage call, which may drop an older picture
        // from the list.
        const QImage& image = m_form.pageImage(i);
        painter.drawImage(QPoint(place.horizontal.start, place.pageTop(i)), image);
    }
}

void PreviewPages::wheelEvent(QWheelEvent* event)
{
    // The pages scroll under the pointer wherever the turn started, also when it was sent on
    // by another widget rather than coming from the desktop.
    m_form.wheelSteps(event);
}

} // namespace printing

namespace {

// The pages shown last are kept; scrolling back and forth over them does not paint them again.
constexpr size_t KeptPageImages = 6;

// The tool bar's commands disabled for as long as it lives.
class ToolBarAsleep
{
public:
    explicit ToolBarAsleep(std::initializer_list<QAction*> actions) : m_actions(actions)
    {
        for (QAction* a : m_actions)
            a->setEnabled(false);
    }
    ~ToolBarAsleep()
    {
        // The commands are enabled whatever their state was before, so this suits only actions
        // that are otherwise always on.
        for (QAction* a : m_actions)
            a->setEnabled(true);
    }
    ToolBarAsleep(const ToolBarAsleep&) = delete;
    ToolBarAsleep& operator=(const ToolBarAsleep&) = delete;

private:
    std::vector<QAction*> m_actions;
};

} // namespace

TFormPreView::TFormPreView(Model& model, TFormData& data, platform::Dialogs& dialogs,
                           platform::Printer& printer, QWidget* parent)
    : QDialog(parent), m_model(model), m_data(data), m_dialogs(dialogs), m_printer(printer)
{
    PanelTop = new QFrame(this);
    auto* bar = new QToolBar(PanelTop);
    bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ToolButton1 = bar->addAction(QIcon::fromTheme(QStringLiteral("document-print")),
                                 QStringLiteral("印刷"), this, &TFormPreView::ToolButton1Click);
    ToolButton3 = bar->addAction(QIcon::fromTheme(QStringLiteral("document-page-setup")),
                                 QStringLiteral("用紙設定"), this, &TFormPreView::ToolButton3Click);
    ToolButton2 =
        bar->addAction(QIcon::fromTheme(QStringLiteral("window-close")),
                       QStringLiteral("キャンセル"), this, &TFormPreView::ToolButton2Click);
    bar->adjustSize();

    PanelB = new printing::PreviewPages(*this, this);
    ScrollBarV = new platform::VclScrollBar(Qt::Vertical, this);
    ScrollBarH = new platform::VclScrollBar(Qt::Horizontal, this);
    for (platform::VclScrollBar* b : {ScrollBarV, ScrollBarH}) {
        b->widget()->setSingleStep(SmallStep);
        b->widget()->setPageStep(LargeStep);
    }
    ScrollBarV->onChange = [this] { SetPanelTop(); };
    ScrollBarH->onChange = [this] { SetPanelLeft(); };
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
}

TFormPreView::~TFormPreView() = default;

void TFormPreView::SyokiForm()
{
    setWindowTitle(SoftWareName + QStringLiteral(" - 印刷プレビュー"));
    resize(840, 600);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    // These four go to the layout as the left, right, top and bottom margins, through printInput.
    yox0 = Decimal::fromInt(18);
    yox99 = Decimal::fromInt(18);
    yoy0 = Decimal::fromInt(10);
    yoy99 = Decimal::fromInt(18);
}

void TFormPreView::OpenPreView()
{
    SrcPreViewStart();
    ScrollBarV->setPosition(0);
    ScrollBarH->setPosition(0);
    // Setting a position to 0 runs its handler only if it was something else, so both axes are
    // placed explicitly for a window that already stands at the start.
    SetPanelLeft();
    SetPanelTop();
    MoveForm();
}

void TFormPreView::StartPreView()
{
    OpenPreView();
    // A message box opened from the preview nests a scope of its own: the depth goes from 1 to 2
    // and back to 1, and the document window stays disabled until this function returns.
    const platform::ModalScope modal;
    exec();
    // The pictures of the pages are only for showing; they go with the window.
    forgetPageImages();
}

// Takes the resolution, printable offset and sheet size in device pixels from the printer as it is
// set now. It has to run after each change of paper, since both the composing and the printing
// rely on these values.
void TFormPreView::readPrinter()
{
    const QPoint dpi = m_printer.resolution();
    LOGX = dpi.x();
    LOGY = dpi.y();
    poffset = m_printer.printableOffset();
    const QSize sheet = m_printer.physicalPageSize();
    ppsize = QPoint(sheet.width(), sheet.height());
}

void TFormPreView::applyRosterPaper()
{
    const RPaperSettingTexts& set = m_model.roster.printPaper();
    m_printer.setPaper(IVal(set.MemoPaperSize), IVal(set.MemoPaperOri));
}

// Stores the printer's present paper as the roster's. It must run before SrcPreViewStart, which
// puts the roster's stored paper back on the printer and would overwrite what the user has just
// picked.
void TFormPreView::takePrinterPaper()
{
    RPaperSettingTexts set = m_model.roster.printPaper();
    const QString code = QString::number(m_printer.paperCode());
    const QString orientation = QString::number(m_printer.orientationCode());
    // The same paper and orientation leave the model untouched, so confirming a dialog without a
    // change opens no edit.
    if (code == set.MemoPaperSize && orientation == set.MemoPaperOri)
        return;
    // The fields still hold the measures of the paper before the dialog, and the millimetres below
    // are worked out from them.
    readPrinter();
    set.MemoPaperSize = code;
    set.MemoPaperOri = orientation;
    set.MemoWmm = render::millimetresFromDevice(ppsize.x(), LOGX).toString();
    set.MemoHmm = render::millimetresFromDevice(ppsize.y(), LOGY).toString();
    // Kept in a variable so that it lives until the new paper has been set.
    const auto edit = m_data.edit(QStringLiteral("印刷用紙の設定"));
    m_model.roster.setPrintPaper(set);
}

void TFormPreView::SrcPreViewStart()
{
    // The printer is shared with the document, which puts its own paper on it: the roster's
    // paper goes back on before anything is measured.
    applyRosterPaper();
    readPrinter();
    const std::optional<printing::RosterPaper> paper = printing::rosterPaperFromPrinter(
        QPoint(LOGX, LOGY), QSize(ppsize.x(), ppsize.y()), platform::screenPixelsPerInch());
    if (!paper) {
        m_dialogs.message(messages::PreviewPaperTooLarge, platform::Buttons::Ok,
                          platform::Icon::Error);
        // The list size, pages and pictures composed earlier stay as they were.
        return;
    }
    RPaperSize& list = m_model.ListSize;
    list.WidthMM = paper->WidthMM;
    list.HeightMM = paper->HeightMM;
    // The narrowing loses nothing, because a side above 65535 has already given no paper at all.
    list.WidthSrc = uint16_t(paper->WidthSrc);
    list.HeightSrc = uint16_t(paper->HeightSrc);
    SrcPreView();
}

render::RosterPrintInput TFormPreView::printInput() const
{
    render::RosterPrintInput in;
    in.table = &m_model.roster;
    // Without a hook to ask for the height of the header row, 20 is used.
    in.DHeight = m_data.hooks.headerRowHeight ? m_data.hooks.headerRowHeight() : 20;
    in.FixColor = m_model.roster.fixColor();
    in.fontName = m_model.roster.fontName();
    in.fontSize = m_model.roster.fontSize();
    in.title = m_model.roster.title();
    in.paperWidth = m_model.ListSize.WidthSrc;
    in.paperHeight = m_model.ListSize.HeightSrc;
    in.screenDpi = platform::screenPixelsPerInch();
    in.marginLeft = yox0;
    in.marginRight = yox99;
    in.marginTop = yoy0;
    in.marginBottom = yoy99;
    return in;
}

void TFormPreView::SrcPreView()
{
    // A roster without columns composes nothing; the pages shown before stay.
    if ((m_model.roster.colCount() == 0))
        return;
    // Pictures are found by page number alone, so those of the former layout would be shown for
    // the new pages.
    forgetPageImages();
    // The input is kept as a member because painting a page later, on screen or on paper, needs
    // the very values it was laid out with.
    m_input = printInput();
    m_layout = render::layoutRoster(m_input);
    pages = render::paginateRoster(m_input, m_layout);
    MoveForm();
}

void TFormPreView::forgetPageImages()
{
    m_pageImages.clear();
}

// Returns the picture of a page, painting it only if it is not among those kept. The list runs
// from the latest used to the longest unused: with 5, 4, 3, 2, 1, 0 kept, asking for 2 gives 2, 5,
// 4, 3, 1, 0, and asking for 6 then drops 0.
const QImage& TFormPreView::pageImage(int i)
{
    for (auto it = m_pageImages.begin(); it != m_pageImages.end(); ++it) {
        if (it->first == i) {
            // The entry is moved to the front without copying its image, and the iterator stays
            // valid.
            m_pageImages.splice(m_pageImages.begin(), m_pageImages, it);
            return m_pageImages.front().second;
        }
    }
    // At least one pixel each way, since an image without a size is null and cannot be painted on.
    QImage image(std::max(1, m_input.paperWidth), std::max(1, m_input.paperHeight),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    // A number outside the pages gives a blank white picture. The painter ends with this block,
    // before the image is moved into the list.
    if (i >= 0 && i < pageCount()) {
        QPainter painter(&image);
        render::paintRosterPage(painter, m_input, m_layout, pages[size_t(i)]);
    }
    m_pageImages.emplace_front(i, std::move(image));
    if (m_pageImages.size() > KeptPageImages)
        m_pageImages.pop_back();
    return m_pageImages.front().second;
}

void TFormPreView::MoveForm()
{
    const int top = 25;
    PanelTop->setGeometry(0, 0, width(), top);
    const int barW = ScrollBarV->widget()->sizeHint().width();
    const int barH = ScrollBarH->widget()->sizeHint().height();
    const int statusH = StatusBar1->sizeHint().height();
    const int bw = std::max(0, width() - barW);
    const int bh = std::max(0, height() - top - barH - statusH);
    PanelB->setGeometry(0, top, bw, bh);
    ScrollBarV->widget()->setGeometry(bw, top, barW, bh);
    ScrollBarH->widget()->setGeometry(0, top + bh, bw, barH);
    StatusBar1->setGeometry(0, height() - statusH, width(), statusH);

    // The viewport is measured inside the panel's frame, so the panel must have its new geometry
    // first.
    m_placement = printing::placePreviewPages(
        pageCount(), QSize(m_input.paperWidth, m_input.paperHeight), PanelB->contentsRect().size(),
        ScrollBarV->Position(), ScrollBarH->Position());
    // This refers to the member, not to a copy. Lowering the maximum can move the position, whose
    // handler runs MoveForm again; the lines that follow then read the newest placement.
    const printing::PreviewAxis& v = m_placement.vertical;
    if (v.enabled) {
        ScrollBarV->setPageSize(0);
        ScrollBarV->setMax(v.max);
        ScrollBarV->setPageSize(v.pageSize);
    } else {
        // A maximum of 0 also takes the position back to 0, as there is nothing to scroll.
        ScrollBarV->setMax(0);
    }
    ScrollBarV->setEnabled(v.enabled);
    const printing::PreviewAxis& h = m_placement.horizontal;
    if (h.enabled) {
        ScrollBarH->setPageSize(0);
        ScrollBarH->setMax(h.max);
        ScrollBarH->setPageSize(h.pageSize);
    } else {
        ScrollBarH->setMax(0);
    }
    ScrollBarH->setEnabled(h.enabled);
    PanelB->update();
}

void TFormPreView::SetPanelLeft()
{
    // The clamp of the position to what can be reached is part of the placement.
    MoveForm();
    if (m_placement.horizontal.enabled && ScrollBarH->Position() != m_placement.horizontal.position)
        ScrollBarH->setPosition(m_placement.horizontal.position);
}

void TFormPreView::SetPanelTop()
{
    MoveForm();
    // For a stack 1000 high in a view of 400, position 700 is placed as 601 (1000 - 400 + 1), and
    // the bar is moved to match. The pages already stand there, so nothing is lost when the
    // handler is not entered a second time.
    if (m_placement.vertical.enabled && ScrollBarV->Position() != m_placement.vertical.position)
        ScrollBarV->setPosition(m_placement.vertical.position);
}

void TFormPreView::FormMouseWheelDown()
{
    // A step past the end needs no check here: setPosition stops at Max and its handler brings the
    // position back to what can be reached.
    ScrollBarV->setPosition(ScrollBarV->Position() + SmallStep);
}

void TFormPreView::FormMouseWheelUp()
{
    ScrollBarV->setPosition(ScrollBarV->Position() - SmallStep);
}

void TFormPreView::wheelEvent(QWheelEvent* event)
{
    wheelSteps(event);
}

void TFormPreView::wheelSteps(QWheelEvent* event)
{
    // Three touchpad turns of 40 add up to 120 and make one step up, three of -40 one step down.
    m_wheel.turn(
        event->angleDelta().y(), [this] { FormMouseWheelDown(); }, [this] { FormMouseWheelUp(); });
    // Once accepted the turn stops here. Left ignored by the page panel, it would go on to this
    // dialog and be counted twice.
    event->accept();
}

void TFormPreView::resizeEvent(QResizeEvent*)
{
    MoveForm();
}

void TFormPreView::ToolButton1Click()
{
    platform::PrintRange offer;
    // An empty roster still offers the range 1 to 1.
    offer.maxPage = std::max(1, pageCount());
    applyRosterPaper();
    if (!m_printer.printDialog(this, offer))
        return;
    // A paper or printer the user picked in the dialog becomes the roster's paper, and the
    // pages follow it.
    takePrinterPaper();
    // Measured anew even if the paper is the same, as another printer may have a different
    // resolution or printable area.
    SrcPreViewStart();
    if ((m_model.roster.colCount() == 0) || pages.empty())
        return;

    // Every page is stretched over the whole physical sheet, whose corner lies poffset before
    // the painter's origin at the printable area. The range asked for in the dialog is not
    // applied: the roster is always printed whole.
    const QRectF target(-poffset.x(), -poffset.y(), ppsize.x() + 1, ppsize.y() + 1);
    QPainter* painter = m_printer.beginJob(SoftWareName);
    if (!painter) {
        m_dialogs.message(messages::PrintNotStarted, platform::Buttons::Ok, platform::Icon::Error);
        return;
    }
    // The window repaints and takes a cancel while the pages go out; its own commands wait, so
    // that a click meanwhile does not start a second job.
    const ToolBarAsleep asleep({ToolButton1, ToolButton3, ToolButton2});
    const int total = int(pages.size());
    widgets::RunProgress progress(this, QStringLiteral("印刷しています..."), total);
    bool sent = true;
    for (int i = 0; i < total && sent; ++i) {
        // The job opens on its first sheet, so a new one is asked for only from the second page
        // on.
        if (i > 0)
            sent = m_printer.newSheet();
        if (!sent)
            break;
        // Without save and restore the shift and scale of each page would add to those of the
        // pages before it.
        painter->save();
        painter->translate(target.topLeft());
        // A sheet 2480 device pixels wide and a page 794 wide give 2481 / 794, a scale of about
        // 3.12. The check keeps a page without a size from dividing by zero.
        if (m_input.paperWidth > 0 && m_input.paperHeight > 0)
            painter->scale(target.width() / m_input.paperWidth,
                           target.height() / m_input.paperHeight);
        render::paintRosterPage(*painter, m_input, m_layout, pages[size_t(i)]);
        painter->restore();
        // Cancelled, the job ends with the pages already given to it.
        if (!progress(i + 1, total))
            break;
    }
    // endJob stands first so that it runs even when a sheet has failed; the other way round the
    // job would stay open and the next one could not begin. A cancel leaves `sent` true and by
    // itself brings no message.
    if (!m_printer.endJob() || !sent)
        m_dialogs.message(messages::PrintFailed, platform::Buttons::Ok, platform::Icon::Error);
    ScrollBarV->setPosition(0);
    SetPanelTop();
}

void TFormPreView::ToolButton2Click()
{
    close();
}

void TFormPreView::ToolButton3Click()
{
    applyRosterPaper();
    if (m_printer.pageSetupDialog(this))
        takePrinterPaper();
    // Cancelled, the roster's paper goes back on the printer whatever the dialog left there.
    SrcPreViewStart();
    // Another paper changes the height of the stack, so the old position may now lie past what can
    // be reached.
    SetPanelTop();
    MoveForm();
}

// Composes the pages again for the paper in the roster's settings, without a dialog and without
// sending the scroll bars back to the start itself.
void TFormPreView::SetPageSize()
{
    const RPaperSettingTexts& set = m_model.roster.printPaper();
    m_printer.setPaper(IVal(set.MemoPaperSize), IVal(set.MemoPaperOri));
    SrcPreViewStart();
    MoveForm();
}
