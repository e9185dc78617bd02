#include "designer/tformpaper.h"
#include "common/defaults.h"
#include "designer/documentsizedialog.h"
#include "platform/dialogs.h"

#include "common/helpers.h"
#include "designer/colorswatch.h"
#include "designer/edittoolbar.h"
#include "designer/overlayshape.h"
#include "designer/tformkomoku.h"
#include "model/tformdata.h"
#include "platform/desktop.h"
#include "platform/printer.h"
#include "render/pagegeometry.h"
#include "widgets/fieldundo.h"
#include "widgets/tformfontname.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QToolButton>
#include <QWheelEvent>
#include <algorithm>

namespace {

constexpr int BarRowStep = 26; // each further row of controls a wrapped bar needs

bool widgetOrChildHasFocus(const QWidget* w)
{
    const QWidget* focus = QApplication::focusWidget();
    return focus && (focus == w || w->isAncestorOf(focus));
}

} // namespace

TFormPaper::TFormPaper(Model& model, TFormData& data, platform::Dialogs& dialogs,
                       platform::Printer& printer, QWidget* parent)
    : QWidget(parent), m_model(model), m_data(data), m_dialogs(dialogs), m_printer(printer)
{
    buildControls();
    Menus = designer::buildDesignerMenus(*this, m_data);
    // The window sees every key first, whichever of its controls has the focus.
    qApp->installEventFilter(this);
    // The list fields show roster values, so every change redraws the page.
    m_redraw =
        m_data.follow([this](TFormData::Change) { SrcImageP(false); }, TFormData::Order::Redraw);
    m_data.hooks.showDocumentStep = [this](const std::vector<size_t>& elements, bool paperChanged) {
        showStep(elements, paperChanged);
    };
}

TFormPaper::~TFormPaper()
{
    m_data.hooks.showDocumentStep = nullptr;
}

void TFormPaper::showStep(const std::vector<size_t>& elements, bool paperChanged)
{
    // Indices the window holds may name elements the step took away.
    if (paperChanged)
        RebuildPage();
    else
        forgetElements();
    SelectClear();
    // An element of a kind this version does not know is never picked, here as on the page.
    if (!elements.empty() && editMode() &&
        m_model.document.element(elements.front()).Syu != ElementKind::Unknown) {
        const int i = int(elements.front());
        const RPaperData& e = m_model.document.element(size_t(i));
        pickElement(i, e.X1, e.Y1);
        // Selected, not taken up for a drag.
        Session.releaseElement();
    }
    if (hooks.bringToFront)
        hooks.bringToFront();
}

void TFormPaper::buildControls()
{
    setFocusPolicy(Qt::NoFocus);

    for (QToolButton* tool : designer::buildBars(*this))
        m_toolFlow.addGroup({tool});
    Browse = new designer::RosterBrowser(m_model, PanelT2H,
                                         {[this] { ComboBoxKensaku2Change(); },
                                          [this] { ComboBoxKensaku1Enter(); },
                                          [this](int delta) { View->wheelSteps(delta); }});

    View = new designer::PageViewport(
        this,
        {[this] { return page(); }, [this] { return Browse->hasFocus(); }, [this] { MoveForm(); }});

    // The hidden holder of the overlays while no page exists, and the overlays themselves.
    PanelPanelB = new QFrame(this);
    PanelPanelB->hide();
    Caret.create(PanelPanelB, Session);
    Handles.create(PanelPanelB, Session,
                   {[this] { return selectedElement(); }, [this] { return page(); },
                    [this](const RPaperData& e) {
                        setSelectedElement(QStringLiteral("サイズの変更"), m_dragKey, e);
                    }});
    Colours.create(
        this, m_dialogs, PanelFont, PanelLinePic, PanelBarcode,
        {[this] { return selectedElement(); },
         [this](const RPaperData& e) { setSelectedElement(QStringLiteral("色の変更"), 0, e); },
         [this] { SrcImageP(false); }});

    m_formMoji = std::make_unique<TFormMoji>();
    m_formKomoku = std::make_unique<TFormKomoku>(m_model);
    m_formKomoku->currentColumn = [this] { return Browse->currentColumn(); };
    m_formKomoku->fontName = [this] { return PanelFont->MemoFontName->text(); };
    m_formKomoku->fontSize = [this] { return PanelFont->MemoFontHeight->text(); };
    m_formKomoku->HensyuKomoku = [this] { HensyuKomoku(); };

    // Qt cannot focus a hidden widget: the focus sink is shown with no size.
    MemoB = new QLineEdit(this);
    MemoB->setGeometry(0, 0, 0, 0);
    MemoB->setFrame(false);
    // The focus sink is a line edit only so that the page can take keys: its own undo must not
    // hide the document's.
    new widgets::FieldUndo(this, m_data.history());
    widgets::FieldUndo::fileStepsOnly(MemoB);

    Timer1.setInterval(600);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1Timer(); });
}

// ---------------------------------------------------------------- start-up, new document

void TFormPaper::SyokiForm()
{
    setWindowTitle(QStringLiteral("書類"));
    SetPaperData(0);
    PanelFont->MemoFontHeight->setText(QStringLiteral("20"));
    PanelFont->MemoFontName->setText(DefaultFontName);
    Session.MCXY = designer::RMCXY();
    Session.MCXY.X1 = 20;
    Session.MCXY.Y1 = 20;
    Session.SelectData = designer::RSelectData();
    PageNoS = 1;
    printerScale.FromPg = 1;
    printerScale.ToPg = 1;
    GamenBai = Decimal::fromInt(1);
    MoveImage(PanelFont->ImageFCMo, 0, 0, 20, 20);
    MoveImage(PanelFont->ImageBCMo, 0, 0, 20, 20);
    MoveImage(PanelLinePic->ImageColorLine, 0, 0, 20, 20);
    for (QToolButton* b :
         {PanelFont->SpeedButtonFontBold, PanelFont->SpeedButtonFontItalic,
          PanelFont->SpeedButtonFontUnderLine, PanelFont->SpeedButtonFontStrike,
          PanelFont->SpeedButtonLCR0, PanelFont->SpeedButtonLCR1, PanelFont->SpeedButtonLCR2,
          PanelFont->SpeedButtonLockMoji, PanelLinePic->SpeedButtonLockLine})
        b->setChecked(false);
    PanelLinePic->MemoLineWidth->setText(QStringLiteral("1"));
    PanelFont->ImageBCMo->setColor(0xFFFFFF);
    PanelFont->ImageBCMo->setTouka(true);
    m_formMoji->SyokiForm();
    m_formKomoku->SyokiForm();
    MoveForm();
    FileNew(0);
    StartForm();
    Colours.FontColor = 0;
    Colours.LineColorValue = 0;
    PanelFont->ImageFCMo->setColor(0);
    PanelLinePic->ImageColorLine->setColor(0);
}

void TFormPaper::FileNewItemClick()
{
    if (!m_data.AskSaveChanges())
        return;
    FileNew(1);
}

void TFormPaper::FileNew(int Syu)
{
    if (Syu == 1 && hooks.newRosterDialog && !hooks.newRosterDialog())
        return;
    GetPaperSize();
    // A new file prints its roster on the paper its document starts with; from here on each
    // paper is changed only by its own window.
    m_model.roster.setPrintPaper(m_model.document.paperSetting());
    ClearPanelPaper();
    SetSetPaperSize();
    SetPanelPaper();
    forgetElements();
    SetPaperData(0);
    clearDocumentPictures();
    if (hooks.rosterFileNew)
        hooks.rosterFileNew();
    // The browse boxes must list the new roster, not the one it replaced.
    Browse->refill();
    m_data.startHistory();
}

void TFormPaper::NewPaper()
{
    SetSetPaperSize();
    ClearPanelPaper();
    SetPanelPaper();
    forgetElements();
    SetPaperData(0);
    clearDocumentPictures();
    Browse->refill();
}

void TFormPaper::changeSelected(const QString& text, int mergeKey,
                                const std::function<void(RPaperData&)>& f)
{
    if (!selectedElement())
        return;
    const auto edit = m_data.edit(text, mergeKey);
    m_model.document.change(size_t(Session.SelectData.No), f);
}

void TFormPaper::setSelectedElement(const QString& text, int mergeKey, const RPaperData& e)
{
    changeSelected(text, mergeKey, [&e](RPaperData& to) { to = e; });
}

void TFormPaper::clearDocumentPictures()
{
    // With the element list emptied no element refers to them, and a save would carry them
    // along unseen. Roster pictures live in their cells and are not touched.
    m_model.document.setPictures({});
}

void TFormPaper::RebuildPage()
{
    forgetElements();
    ClearPanelPaper();
    SetPanelPaper();
    SetPageSize();
}

void TFormPaper::ShowAfterRead()
{
    SrcImageP(false);
    MoveForm();
    show();
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        sub->show();
}

// ---------------------------------------------------------------- paper and page

void TFormPaper::GetPaperSize()
{
    RPaperSettingTexts set = m_model.document.paperSetting();
    ComboBoxPrinterName = m_printer.printerName();
    set.MemoPaperSize = QString::number(m_printer.paperCode());
    set.MemoPaperOri = QString::number(m_printer.orientationCode());
    const QPoint dpi = m_printer.resolution();
    const QSize sheet = m_printer.physicalPageSize();
    RPaperSize paper = m_model.document.paperSize();
    paper.WidthP = Decimal::fromInt(sheet.width());
    paper.HeightP = Decimal::fromInt(sheet.height());
    paper.WidthMM = render::millimetresFromDevice(sheet.width(), dpi.x());
    paper.HeightMM = render::millimetresFromDevice(sheet.height(), dpi.y());
    set.MemoWmm = paper.WidthMM.toString();
    set.MemoHmm = paper.HeightMM.toString();
    m_model.document.setPaperSize(paper);
    m_model.document.setPaperSetting(set);
}

void TFormPaper::SetSetPaperSize()
{
    const Decimal ppp = render::PPP(platform::screenPixelsPerInch());
    const RPaperSize& paper = m_model.document.paperSize();
    m_model.document.setPagePixels(render::pagePixels(paper.WidthMM, ppp).toString(),
                                   render::pagePixels(paper.HeightMM, ppp).toString());
}

void TFormPaper::SetPanelPaper()
{
    PanelPaper.assign(1, nullptr);
    Session.MCXY.Page = 0;
    Session.MCXY.Syu = designer::CaretKind::None;
    auto* panel = new TMyPanel(View->PanelB);
    panel->setGeometry(0, 0, render::pageExtentFromText(m_model.document.paperSetting().MemoWidthP),
                       render::pageExtentFromText(m_model.document.paperSetting().MemoHeightP));
    panel->Image->setGeometry(0, 0, panel->width(), panel->height());
    panel->Image->resetBitmap();
    panel->Image->onMouseDown = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
        ImagePMouseDown(b, m, x, y);
    };
    panel->Image->onMouseMove = [this](Qt::KeyboardModifiers m, int x, int y) {
        ImagePMouseMove(m, x, y);
    };
    panel->Image->onMouseUp = [this](Qt::MouseButton b, Qt::KeyboardModifiers m, int x, int y) {
        ImagePMouseUp(b, m, x, y);
    };
    panel->Image->onDblClick = [this] { ImagePDblClick(); };
    // Wheel turns over the page scroll it, whoever sent them.
    View->takeWheelOf(panel->Image);
    panel->show();
    PanelPaper[0] = panel;
    MoveForm();
}

void TFormPaper::ClearPanelPaper()
{
    for (const QPointer<TMyPanel>& panel : PanelPaper) {
        if (!panel)
            continue;
        // The overlays outlive the page: they wait in the holder panel until shown again.
        const QList<QWidget*> children = panel->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
        for (QWidget* child : children) {
            if (child != panel->Image) {
                child->hide();
                child->setParent(PanelPanelB);
            }
        }
        panel->hide();
        panel->deleteLater();
    }
    PanelPaper.clear();
}

void TFormPaper::SetPageSize()
{
    const Decimal ppp = render::PPP(platform::screenPixelsPerInch());
    const RPaperSettingTexts& set = m_model.document.paperSetting();
    for (const QPointer<TMyPanel>& panel : PanelPaper) {
        if (!panel)
            continue;
        m_model.document.setPagePixels(
            render::pagePixels(Decimal::fromInt(FVal(set.MemoWmm)), ppp).toString(),
            render::pagePixels(Decimal::fromInt(FVal(set.MemoHmm)), ppp).toString());
        const int w = render::pageExtentFromText(set.MemoWidthP);
        const int h = render::pageExtentFromText(set.MemoHeightP);
        panel->resize(w, h);
        panel->move(std::max(0, (View->PanelB->width() - w) / 2), panel->y());
        panel->Image->setGeometry(0, 0, w, h);
        panel->Image->resetBitmap();
    }
    MoveForm();
}

void TFormPaper::MoveForm()
{
    PanelKirikae->move(0, 0);
    PanelFont->move(0, 0);
    PanelLinePic->move(PanelFont->x(), 0);
    PanelBarcode->move(PanelFont->x(), 0);
    Browse->PanelListData->move(0, 0);
    layOutBars();
    PanelTool1->move(PanelKirikae->width(), 1);
    PanelToolHen->move(PanelTool1->pos());
    SpeedButtonKirikae->resize(90, SpeedButtonKirikae->height());
    PanelFont->SpeedButtonFontName->move(PanelFont->MemoFontName->x() +
                                             PanelFont->MemoFontName->width() - 1,
                                         PanelFont->SpeedButtonFontName->y());
    View->layOut(PanelT1->height() + PanelT2H->height(), width(), height());
}

void TFormPaper::layOutBars()
{
    // A window narrower than a bar's controls (the side-by-side arrangement gives the designer
    // about half the frame) wraps them into further rows, and the bar grows to hold them, so
    // that every control can be reached. At the usual widths each bar keeps its one row.
    const int toolWidth = std::max(0, width() - PanelKirikae->width());
    const int toolRows = m_toolFlow.layOut(toolWidth, BarRowStep);
    PanelToolHen->resize(toolWidth, toolRows * BarRowStep);
    const int fontRows = PanelFont->flow.layOut(width(), BarRowStep);
    PanelFont->resize(width(), fontRows * BarRowStep);
    const int linePicRows = PanelLinePic->flow.layOut(width(), BarRowStep);
    PanelLinePic->resize(width(), linePicRows * BarRowStep);
    const int barcodeRows = PanelBarcode->flow.layOut(width(), BarRowStep);
    PanelBarcode->resize(width(), barcodeRows * BarRowStep);
    const int listRows = Browse->layOut(width(), BarRowStep);

    // Only the panels of the current mode decide the bars' heights.
    const bool edit = editMode();
    const int topRows = edit ? toolRows : 1;
    const int secondRows = edit ? std::max({fontRows, linePicRows, barcodeRows}) : listRows;
    PanelT1->setGeometry(0, 0, width(), designer::BarHeight + (topRows - 1) * BarRowStep);
    PanelT2H->setGeometry(0, PanelT1->height(), width(),
                          designer::BarHeight + (secondRows - 1) * BarRowStep);
}

void TFormPaper::wheelEvent(QWheelEvent* event)
{
    View->wheelSteps(event->angleDelta().y());
    event->accept();
}

void TFormPaper::resizeEvent(QResizeEvent*)
{
    MoveForm();
}

void TFormPaper::N12Click()
{
    // The printer is shared with the roster print, which leaves its own paper on it: the
    // dialog opens on the document's paper.
    const RPaperSettingTexts& set = m_model.document.paperSetting();
    m_printer.setPaper(IVal(set.MemoPaperSize), IVal(set.MemoPaperOri));
    // Owned by the frame: the document window is disabled while a modal window is up, and a
    // dialog inside it would be disabled with it.
    if (!m_printer.pageSetupDialog(window()))
        return;
    const RPaperSettingTexts before = set;
    const auto edit = m_data.edit(QStringLiteral("用紙の設定"));
    GetPaperSize();
    if (set.MemoPaperSize == before.MemoPaperSize && set.MemoPaperOri == before.MemoPaperOri &&
        set.MemoWmm == before.MemoWmm && set.MemoHmm == before.MemoHmm)
        return; // confirmed as it was: nothing to mark
    SetPageSize();
}

void TFormPaper::DocumentSizeClick()
{
    const RPaperSettingTexts& set = m_model.document.paperSetting();
    designer::DocumentSizeDialog dialog(QSize(IVal(set.MemoWmm), IVal(set.MemoHmm)), window());
    if (!dialog.Run())
        return;
    const QSize mm = dialog.chosenSize();
    // Kept in the paper fields every reader of the file knows: the millimetres, and the code of
    // a named paper or 256 for a size of the user's own.
    const auto [code, orientation] = designer::paperCodeFor(mm);
    RPaperSettingTexts next = set;
    next.MemoPaperSize = QString::number(code);
    next.MemoPaperOri = QString::number(orientation);
    next.MemoWmm = QString::number(mm.width());
    next.MemoHmm = QString::number(mm.height());
    RPaperSize paper = m_model.document.paperSize();
    const QPoint dpi = m_printer.resolution();
    paper.WidthMM = Decimal::fromInt(mm.width());
    paper.HeightMM = Decimal::fromInt(mm.height());
    paper.WidthP = Decimal::fromInt(std::lround(mm.width() / 25.4 * dpi.x()));
    paper.HeightP = Decimal::fromInt(std::lround(mm.height() / 25.4 * dpi.y()));
    const auto edit = m_data.edit(QStringLiteral("書類の大きさ"));
    m_model.document.setPaperSize(paper);
    m_model.document.setPaperSetting(next);
    // Inside the edit, so that the redraw its end brings is of the resized page.
    SetPageSize();
}

bool TFormPaper::MoveImage(QWidget* name, int l, int t, int w, int h)
{
    name->setGeometry(l, t, w, h);
    return true;
}

TMyPanel* TFormPaper::page() const
{
    const int i = Session.MCXY.Page;
    if (i < 0 || i >= int(PanelPaper.size()))
        return nullptr;
    return PanelPaper[i].data();
}

// ---------------------------------------------------------------- composition

render::CompositionState TFormPaper::compositionState() const
{
    render::CompositionState s;
    s.editMode = editMode();
    s.currentRow = currentRow();
    if (TMyPanel* panel = page()) {
        s.pageWidth = panel->Image->bitmap.width();
        s.pageHeight = panel->Image->bitmap.height();
    }
    return s;
}

void TFormPaper::SrcImageP(bool PrinterB)
{
    if (Src)
        return;
    Src = true;
    struct Reset
    {
        bool& flag;
        ~Reset() { flag = false; }
    } reset{Src};

    const render::CompositionState state = compositionState();
    if (PrinterB) {
        if (!printerPainter)
            return;
        render::PageCanvas canvas(*printerPainter, printerScale);
        render::fillListFieldSizes(m_model, state);
        render::composePage(m_model, canvas, state);
        return;
    }

    TMyPanel* panel = page();
    if (!panel || panel->Image->bitmap.isNull())
        return;
    QImage& bitmap = panel->Image->bitmap;
    bitmap.fill(Qt::white);
    {
        QPainter painter(&bitmap);
        render::PageCanvas canvas(painter);
        render::fillListFieldSizes(m_model, state);
        render::composePage(m_model, canvas, state);
    }
    // A text's redraw takes the selection frame down until the caret blinks it back.
    const bool anyText =
        std::any_of(m_model.document.elements().begin(), m_model.document.elements().end(),
                    [](const RPaperData& e) { return e.Syu == ElementKind::Text; });
    if (anyText)
        Caret.ShapeMoji->hide();
    panel->Image->update();
}

void TFormPaper::GetTextWidthHeight(int R, bool b, int& W, int& H, int& AllH) const
{
    const render::TextMetrics m = render::GetTextWidthHeight(m_model, R, b, currentRow());
    W = m.W;
    H = m.H;
    AllH = m.AllH;
}

// ---------------------------------------------------------------- modes and browsing

bool TFormPaper::editMode() const
{
    return SpeedButtonKirikae->isChecked();
}

void TFormPaper::SpeedButtonKirikaeClick()
{
    if (SpeedButtonKirikae->isChecked())
        HensyuMode();
    else
        HyojiMode();
    SrcImageP(false);
}

void TFormPaper::keepFocusOutOf(std::initializer_list<QWidget*> leaving)
{
    // Qt hands the focus of a control being hidden to the next one in the tab chain, which
    // would leave the font-size field or a browse box selected for typing; the sink takes it.
    for (QWidget* panel : leaving)
        if (widgetOrChildHasFocus(panel))
            MemoB->setFocus();
}

void TFormPaper::HensyuMode()
{
    keepFocusOutOf({Browse->PanelListData});
    LabelKirikae->setText(QStringLiteral("編集"));
    // The edit toolbar takes the print bar's place; the print button would show through it.
    PanelTool1->hide();
    PanelToolHen->show();
    PanelToolHen->raise();
    showPropertyPanel(PanelFont);
    Browse->PanelListData->hide();
    MoveForm(); // the bars of edit mode may need other heights
}

void TFormPaper::HyojiMode()
{
    keepFocusOutOf({PanelFont, PanelLinePic, PanelBarcode});
    LabelKirikae->setText(QStringLiteral("データ表示"));
    Browse->PanelListData->show();
    PanelTool1->show();
    PanelToolHen->hide();
    PanelFont->hide();
    PanelLinePic->hide();
    PanelBarcode->hide();
    // The handles and outlines are edit mode's: the data is shown without them.
    Handles.PanelPSVF();
    Handles.ShapePSVF();
    Timer1.stop();
    Session.MCXY.B = false;
    SrcCXY();
    MoveForm();
}

void TFormPaper::rosterShapeChanged()
{
    Browse->rosterShapeChanged();
}

void TFormPaper::ComboBoxKensaku2Change()
{
    SrcImageP(false);
}

void TFormPaper::stepRow(int step)
{
    // The row box's entries are the roster's rows in order: one step is one entry.
    QComboBox* box = Browse->ComboBoxKensaku2;
    if (box->count() == 0)
        return;
    box->setCurrentIndex(std::clamp(box->currentIndex() + step, 0, box->count() - 1));
    ComboBoxKensaku2Change();
}

void TFormPaper::ComboBoxKensaku1Enter()
{
    SelectClear();
    Timer1.stop();
    Session.MCXY.B = false;
    SrcCXY();
}

int TFormPaper::currentRow() const
{
    return Browse->currentRow();
}

void TFormPaper::StartForm()
{
    // The element list may have been replaced: no index into the old one may live on.
    forgetElements();
    Browse->refill();
    Timer1.stop();
    Session.MCXY.B = false;
    SrcCXY();
    SpeedButtonKirikae->setChecked(false);
    HyojiMode();
    Session.LineMode = 0;
    PanelFont->ImageBCMo->setTouka(true);
    SyuseiData();
}

void TFormPaper::SyuseiData()
{
    Document& doc = m_model.document;
    for (size_t i = 0; i < doc.size(); ++i)
        if (doc.element(i).Syu == ElementKind::OldList)
            doc.change(i, [](RPaperData& e) { e.Syu = ElementKind::List; });
}

void TFormPaper::SetPaperData(int R)
{
    m_model.document.resize(size_t(std::max(R, 0)));
}

bool TFormPaper::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        // Seen once, at the control that has the focus, and never consumed.
        QWidget* target = focusWidget() ? focusWidget() : this;
        if (watched == target) {
            const auto* key = static_cast<QKeyEvent*>(event);
            FormKeyDown(key->key(), key->modifiers());
        }
        return false;
    }
    if (watched == PanelFont->SpeedButtonFontName) {
        if (event->type() == QEvent::Enter) {
            if (TFormFontName* picker = hooks.fontPicker ? hooks.fontPicker() : nullptr)
                picker->ButtonEntered();
        } else if (event->type() == QEvent::MouseButtonPress) {
            SpeedButtonFontNameMouseDown();
            return true;
        }
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- caret

void TFormPaper::SrcCXY()
{
    Caret.SrcCXY(page());
}

void TFormPaper::Timer1Timer()
{
    Session.MCXY.B = !Session.MCXY.B;
    SrcCXY();
}

void TFormPaper::SelectClear()
{
    m_model.document.selectNone();
}
