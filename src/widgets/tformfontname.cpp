/*
 * Draws a scrolling list of font families, follows the pointer with a highlight and hands the
 * family under a released button to a callback. The inner view passes its mouse events on in list
 * coordinates, which are panel coordinates plus m_offset; painting uses the same offset, so what
 * is drawn and what is hit agree. SrcImage1 derives that offset and the bar's range from the list
 * and the panel's height, so it has to run after either changes. StartForm sets the highlight, the
 * scroll position and the callback, and comes before the window is shown.
 */
#include "widgets/tformfontname.h"

#include "platform/colors.h"
#include "platform/drawing.h"
#include "platform/widgets/vclscrollbar.h"

#include <QEvent>
#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

class FontListView : public QWidget
{
public:
    explicit FontListView(TFormFontName* owner) : QWidget(owner), m_owner(owner)
    {
        // Qt then doesn't clear the background before painting, so paintList has to cover the
        // whole panel itself.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Without tracking, moves would arrive only while a button is held and the highlight would
        // not follow the pointer.
        setMouseTracking(true);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        m_owner->paintList(p);
    }
    void mousePressEvent(QMouseEvent* e) override
    {
        m_owner->Image1MouseDown(m_owner->listY(int(e->position().y())));
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        m_owner->Image1MouseMove(m_owner->listY(int(e->position().y())));
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        m_owner->Image1MouseUp(m_owner->listY(int(e->position().y())));
    }

private:
    TFormFontName* m_owner;
};

TFormFontName::TFormFontName(QWidget* parent) : QWidget(parent, Qt::Window)
{
    // Both children must exist before SyokiForm, which sizes them and reads the bar.
    Panel1 = new FontListView(this);
    SB1 = new platform::VclScrollBar(Qt::Vertical, this);
    SB1->onChange = [this] { SB1Change(); };
    // The bar's page is the panel's height, but a click beside the thumb moves three rows.
    connect(SB1->widget(), &QScrollBar::actionTriggered, this, [this](int action) {
        QScrollBar* bar = SB1->widget();
        if (action == QAbstractSlider::SliderPageStepAdd)
            bar->setSliderPosition(std::min(bar->value() + LargeStep, bar->maximum()));
        else if (action == QAbstractSlider::SliderPageStepSub)
            bar->setSliderPosition(std::max(bar->value() - LargeStep, bar->minimum()));
    });
    SyokiForm();
}

void TFormFontName::SyokiForm()
{
    setWindowTitle(QStringLiteral("フォントの設定"));
    setMaximumWidth(250);
    resize(250, 240);
    SB1->widget()->setSingleStep(RowHeight);
    // The list is filled before MoveForm, which ends by computing the scroll range from the number
    // of names.
    MakeFontNameList();
    MoveForm();
}

void TFormFontName::MakeFontNameList()
{
    FontNameList.clear();
    // On Windows, families starting with '@' are the variants for vertical writing.
    for (const QString& family : QFontDatabase::families())
        if (!family.startsWith(QLatin1Char('@')))
            FontNameList << family;
}

void TFormFontName::StartForm(const QString& FontNameGet, int HRet,
                              std::function<void(const QString&)> SetFontName)
{
    // A name that is not in the list leaves the first row highlighted and the list at its top.
    MY = 0;
    int wanted = 0;
    for (int i = 0; i < FontNameList.size(); ++i) {
        if (FontNameList[i] == FontNameGet) {
            MY = i;
            wanted = i * RowHeight;
        }
    }
    // The range is widened first so that the wanted position lies within it; row 30 needs 600.
    // SrcImage1 then sets the range from the list again.
    if (SB1->Max() < wanted)
        SB1->setMax(wanted);
    SB1->setPosition(wanted);
    SrcImage1();
    Ret = HRet;
    m_callback = std::move(SetFontName);
}

void TFormFontName::SrcImage1()
{
    const int n = int(FontNameList.size());
    SB1->setMax(n * RowHeight);
    SB1->setPageSize(Panel1->height());
    // Keep the widget's own range in step with the desktop semantics of the adapter.
    SB1->widget()->setSingleStep(RowHeight);
    // The last page ends at the panel's bottom: 100 fonts make 2000 pixels, so with a panel of 240
    // the offset is at most 1760. A list shorter than the panel stays at 0.
    m_offset = SB1->Position();
    if (m_offset > SB1->Max() - SB1->PageSize())
        m_offset = std::max(SB1->Max() - SB1->PageSize(), 0);
    Panel1->update();
}

void TFormFontName::paintList(QPainter& p)
{
    const int w = Panel1->width();
    const int h = Panel1->height();
    p.fillRect(0, 0, w, h, Qt::white);
    // Starts one row early; rows wholly above the panel are skipped below, and one cut by the top
    // edge is drawn at a negative y. At offset 50, row 2 starts at 40 and is drawn at -10.
    const int first = std::max(m_offset / RowHeight - 1, 0);
    for (int i = first; i < FontNameList.size(); ++i) {
        const int top = i * RowHeight;
        if (top >= m_offset + h)
            break;
        if (top < m_offset - RowHeight)
            continue;
        const QRect row(0, top - m_offset, w, RowHeight);
        if (i == MY) {
            p.fillRect(row, platform::toQColor(platform::SysColor::Highlight));
            p.setPen(platform::toQColor(platform::SysColor::HighlightText));
        } else {
            p.fillRect(row, Qt::white);
            p.setPen(Qt::black);
        }
        p.setFont(platform::fontWithHeight(FontNameList[i], NameHeight));
        // QRect::bottom() is the last pixel inside the row, so 1 is added to get the edge below
        // it.
        platform::DrawText(p, FontNameList[i], platform::ltrb(3, row.top(), w, row.bottom() + 1),
                           platform::DT_LEFT | platform::DT_VCENTER | platform::DT_SINGLELINE);
    }
}

int TFormFontName::listY(int panelY) const
{
    return panelY + m_offset;
}

void TFormFontName::SB1Change()
{
    const int limit = std::max(SB1->Max() - SB1->PageSize(), 0);
    if (SB1->Position() > limit)
        SB1->setPosition(limit);
    SrcImage1();
}

void TFormFontName::MoveForm()
{
    const int sbw = 17;
    Panel1->setGeometry(0, 0, std::max(width() - sbw, 0), height());
    SB1->widget()->setGeometry(Panel1->width(), 1, sbw, std::max(Panel1->height() - 2, 0));
    SrcImage1();
}

void TFormFontName::FormDeactivate()
{
    FontNameB = true;
    hide();
}

void TFormFontName::Image1MouseDown(int y)
{
    // Below the last name this gives a row that doesn't exist, and then no row is highlighted.
    MY = y / RowHeight;
    Panel1->update();
}

void TFormFontName::Image1MouseMove(int y)
{
    if (MY != y / RowHeight) {
        MY = y / RowHeight;
        Panel1->update();
    }
}

void TFormFontName::Image1MouseUp(int y)
{
    // y is tested as well as i, because integer division rounds towards zero: -5 / 20 is 0 and
    // would choose the first font.
    const int i = y / RowHeight;
    const bool chosen = y >= 0 && i < FontNameList.size();
    if (chosen)
        FontNameS = FontNameList[i];
    // The picker is hidden before the callback runs. A release outside the names closes it without
    // a choice, and FontNameS keeps its earlier value.
    hide();
    if (chosen && m_callback)
        m_callback(FontNameS);
}

void TFormFontName::FormMouseWheelDown()
{
    SB1->setPosition(SB1->Position() + RowHeight);
}

void TFormFontName::FormMouseWheelUp()
{
    SB1->setPosition(SB1->Position() - RowHeight);
}

void TFormFontName::TogglePressed(const QPoint& fieldLeftBelowButton, const QString& FontNameGet,
                                  int HRet, std::function<void(const QString&)> SetFontName)
{
    // By the time the button's press arrives, the loss of focus may already have hidden the
    // picker, so visibility alone would open it again; FontNameB remembers that. The flag is used
    // up here, so the next press opens the picker.
    if (FontNameB || isVisible()) {
        FontNameB = false;
        hide();
        return;
    }
    move(fieldLeftBelowButton);
    StartForm(FontNameGet, HRet, std::move(SetFontName));
    show();
    raise();
    activateWindow();
}

void TFormFontName::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    MoveForm();
}

void TFormFontName::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // A picker that is already hidden, as after a choice, doesn't set FontNameB, so the next press
    // on the button opens it.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        FormDeactivate();
}

void TFormFontName::wheelEvent(QWheelEvent* event)
{
    m_wheel.turn(
        event->angleDelta().y(), [this] { FormMouseWheelDown(); }, [this] { FormMouseWheelUp(); });
    event->accept();
}
