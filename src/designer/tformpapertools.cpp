// The placement tools of the document window: arming, presses on the page, picking, dragging,
// the hover cursor, the rubber band, arrow-key nudging and the commits that write elements.
#include "common/helpers.h"
#include "designer/barcodedialog.h"
#include "designer/colorswatch.h"
#include "designer/fieldstyledialog.h"
#include "designer/handlegeometry.h"
#include "designer/hittest.h"
#include "designer/tformkomoku.h"
#include "designer/tformpaper.h"
#include "model/barcodeelement.h"
#include "model/picture.h"
#include "model/tformdata.h"
#include "platform/dialogs.h"
#include "platform/imagecodec.h"
#include "platform/widgets/modalguard.h"

#include "widgets/picturefile.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

// ---------------------------------------------------------------- tools

void TFormPaper::setPageCursor(Qt::CursorShape shape)
{
    if (TMyPanel* panel = page())
        panel->Image->setCursor(shape);
}

void TFormPaper::armTool(designer::Tool no, bool needsRows)
{
    if (needsRows && m_model.roster.rowCount() < 1) {
        Session.MenuNo = designer::Tool::Select;
        setPageCursor(Qt::ArrowCursor);
        return;
    }
    Session.MenuNo = no;
    setPageCursor(Qt::CrossCursor);
    Timer1.stop();
    Session.MCXY.B = false;
    SrcCXY();
}

void TFormPaper::ToolButtonMojiClick()
{
    armTool(designer::Tool::Text, false);
}

void TFormPaper::ToolButtonListClick()
{
    armTool(designer::Tool::List, true);
}

void TFormPaper::ToolButtonPictureClick()
{
    armTool(designer::Tool::Picture, false);
}

void TFormPaper::ToolButtonLineClick()
{
    armTool(designer::Tool::Line, true);
}

void TFormPaper::ToolButton3Click()
{
    armTool(designer::Tool::Box, true);
}

void TFormPaper::ToolButtonBarcodeClick()
{
    armTool(designer::Tool::Barcode, false);
}

void TFormPaper::HensyuSentaku()
{
    Session.MenuNo = designer::Tool::Select;
    Session.LineMode = 0;
    setPageCursor(Qt::ArrowCursor);
    Timer1.stop();
    Session.MCXY.B = false;
    SrcCXY();
    SrcImageP(false);
}

// ---------------------------------------------------------------- selection

const RPaperData* TFormPaper::selectedElement() const
{
    return Session.selected(m_model.document.elements());
}

void TFormPaper::clearSelection()
{
    m_fontPanelBeforePick.reset();
    Session.clearSelection();
    // The barcode panel acts on the selected barcode only; the font panel is the one that
    // also sets what new texts take.
    if (PanelBarcode && !PanelBarcode->isHidden())
        showPropertyPanel(PanelFont);
}

void TFormPaper::closeKomokuOn(int deleted)
{
    // The dialog must never write into a slot that no longer holds its list field.
    if (m_formKomoku->isVisible() && !m_formKomoku->Nyuryoku.New &&
        (deleted < 0 || m_formKomoku->Nyuryoku.No == deleted))
        m_formKomoku->close();
}

void TFormPaper::forgetElements()
{
    clearSelection();
    Session.endDrags();
    Handles.PanelPSVF();
    Handles.ShapePSVF();
    Caret.hidePaintBoxLine();
    Timer1.stop();
    Session.MCXY.B = false;
    Session.MCXY.Syu = designer::CaretKind::None;
    SrcCXY();
    if (m_formKomoku)
        m_formKomoku->close();
}

bool TFormPaper::clickHit(int i, int x, int y)
{
    const RPaperData& e = m_model.document.element(size_t(i));
    if (e.Syu == ElementKind::Text) {
        int W = 0, H = 0, AllH = 0;
        GetTextWidthHeight(i, true, W, H, AllH);
        return designer::insideOpen(x, y, e.X1, e.Y1, W, AllH);
    }
    if (e.Syu == ElementKind::List) {
        if (e.W < 1 || e.H < 1) {
            if (render::rosterCell(m_model, 0, e.ListCol)) {
                // Measured as the page measures it, so the box is the one drawn.
                int W = 0, H = 0, AllH = 0;
                GetTextWidthHeight(i, true, W, H, AllH);
                m_model.document.setMeasuredBox(size_t(i), e.W < 1 ? W : e.W, e.H < 1 ? H : e.H);
            }
        }
        return designer::insideOpen(x, y, e.X1, e.Y1, e.W, e.H);
    }
    if (e.Syu == ElementKind::Box)
        return designer::boxOutlineNear(e, Session.MCXY.Page, x, y);
    if (e.Syu == ElementKind::Line)
        return designer::lineNear(e, Session.MCXY.Page, x, y);
    if (e.Syu == ElementKind::Picture || e.Syu == ElementKind::Barcode)
        return designer::insideOpen(x, y, e.X1, e.Y1, e.W, e.H);
    return false;
}

bool TFormPaper::hoverHit(int i, int x, int y)
{
    const RPaperData& e = m_model.document.element(size_t(i));
    if (e.Syu == ElementKind::List) {
        if (e.W < 1 || e.H < 1) {
            int W = 0, H = 0, AllH = 0;
            GetTextWidthHeight(i, true, W, H, AllH);
            // A column the roster no longer has gives no size to fill in.
            if (render::rosterCell(m_model, 0, e.ListCol))
                m_model.document.setMeasuredBox(size_t(i), e.W < 1 ? W : e.W, e.H < 1 ? H : e.H);
        }
        return designer::insideOpen(x, y, e.X1, e.Y1, e.W, e.H);
    }
    if (e.Syu == ElementKind::Picture || e.Syu == ElementKind::Barcode)
        return e.X1 < x && x < e.X2 && e.Y1 < y && y < e.Y2;
    return clickHit(i, x, y);
}

void TFormPaper::pickElement(int i, int x, int y)
{
    const RPaperData& e = m_model.document.element(size_t(i));
    int W = e.W, H = e.H;
    if (e.Syu == ElementKind::Text) {
        int AllH = 0;
        GetTextWidthHeight(i, true, W, H, AllH);
        H = AllH;
    }
    Session.pick(i, e, x, y, W, H);
    if (Session.MCXY.Syu == designer::CaretKind::Frame) {
        if (!m_fontPanelBeforePick)
            m_fontPanelBeforePick = fontPanelValues();
        LoadPanelFont(e);
        Handles.PanelPSVF();
        showPropertyPanel(PanelFont);
        SelectClear();
        m_model.document.setSelected(size_t(i), true);
        return;
    }
    if (e.Syu == ElementKind::Picture || e.Syu == ElementKind::Barcode)
        Handles.ShapePSVF();
    Handles.PanelPSVT();
    if (e.Syu == ElementKind::Barcode) {
        LoadPanelBarcode(e);
        showPropertyPanel(PanelBarcode);
    } else {
        showPropertyPanel(PanelLinePic);
    }
}

// ---------------------------------------------------------------- the page's mouse

void TFormPaper::ImagePMouseDown(Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)
{
    // A handle drag whose release never came ends here.
    if (Session.draggingHandle())
        Handles.endDrag();
    // A press starts another drag, another run of arrow keys, another field's typing: each is
    // one undo step of its own.
    m_dragKey = m_data.newMergeKey();
    m_keyMoveKey = m_data.newMergeKey();
    m_fieldKey = m_data.newMergeKey();
    MemoB->setFocus();
    if (Session.ImagePDBL) {
        Session.ImagePDBL = false;
        return;
    }
    if (!editMode()) {
        Timer1.stop();
        Session.MCXY.B = false;
        SrcCXY();
        return;
    }
    Timer1.stop();
    if (Session.MenuNo == designer::Tool::Text) {
        Session.MCXY.B = true;
        Session.MCXY.X1 = X;
        Session.MCXY.Y1 = Y;
        Session.MCXY.Syu = designer::CaretKind::Cross;
        m_formMoji->Nyuryoku = RNyuryoku{true, 0};
        m_formMoji->Memo1->clear();
        showPropertyPanel(PanelFont);
        // The dialog may swallow the release of this press.
        Session.releaseElement();
        if (m_formMoji->Run(this)) {
            HensyuMoji();
            HensyuSentaku();
        }
    } else if (Session.MenuNo == designer::Tool::List) {
        Session.MCXY.B = true;
        Session.MCXY.X1 = X;
        Session.MCXY.Y1 = Y;
        Session.MCXY.Syu = designer::CaretKind::List;
        m_formKomoku->StartForm(TFormKomoku::NewElement);
        showKomoku();
        showPropertyPanel(PanelFont);
    } else if (Session.MenuNo == designer::Tool::Barcode) {
        if (Session.pressCorner(X, Y)) {
            // The dialog may swallow the release of this press, and the band has done its work.
            Session.releaseElement();
            Caret.hidePaintBoxLine();
            HensyuBarcode(true);
        }
    } else if (designer::placesByCorners(Session.MenuNo)) {
        if (Session.pressCorner(X, Y)) {
            Nyuryoku.New = true;
            if (Session.MenuNo == designer::Tool::Box)
                HensyuBox();
            else
                HensyuLine();
            HensyuSentaku();
        }
        showPropertyPanel(PanelLinePic);
    } else if (Session.MenuNo == designer::Tool::Picture) {
        Session.MCXY.B = true;
        Session.MCXY.X1 = X;
        Session.MCXY.Y1 = Y;
        Session.MCXY.Syu = designer::CaretKind::Picture;
        Session.releaseElement();
        const std::optional<QString> file = m_dialogs.openFile(
            platform::FileRequest{m_model.MyDir, QString(), widgets::RosterPictureFilter});
        if (file) {
            Nyuryoku.New = true;
            HensyuPicture(*file);
            HensyuSentaku();
        }
        showPropertyPanel(PanelLinePic);
    } else {
        Session.MCXY.X1 = X;
        Session.MCXY.Y1 = Y;
        clearSelection();
        Session.MCXY.B = false;
        Session.MCXY.Syu = designer::CaretKind::None;
        Handles.PanelPSVF();
        // Every hit applies its effects; the last one, drawn on top, stays selected.
        for (int i = 0; i < int(m_model.document.elements().size()); ++i)
            if (clickHit(i, X, Y))
                pickElement(i, X, Y);
    }
    Timer1.start();
    SrcCXY();
}

void TFormPaper::showKomoku()
{
    // Centred over the designer when it comes up; left where the user put it while open. It
    // belongs to the frame, so that the desktop keeps it above the frame while it is open.
    if (!m_formKomoku->isVisible()) {
        platform::ModalGuard::adoptDialog(m_formKomoku.get(), this);
        const QRect over(mapToGlobal(QPoint(0, 0)), size());
        m_formKomoku->move(over.center() -
                           QPoint(m_formKomoku->width() / 2, m_formKomoku->height() / 2));
    }
    m_formKomoku->show();
    m_formKomoku->raise();
    m_formKomoku->activateWindow();
}

void TFormPaper::ImagePMouseMove(Qt::KeyboardModifiers, int X, int Y)
{
    if (Session.draggingElement()) {
        Timer1.stop();
        Caret.hide();
        if (m_model.document.elements().empty())
            return;
        if (const RPaperData* selected = selectedElement(); selected && selected->Lock == 0) {
            // The handles follow the element as the document then holds it; the step's end
            // redraws the page.
            const auto edit = m_data.edit(QStringLiteral("移動"), m_dragKey);
            RPaperData e = *selected;
            const bool moved = Session.dragElementTo(e, X, Y);
            m_model.document.setElement(size_t(Session.SelectData.No), e);
            if (e.Syu == ElementKind::Box || e.Syu == ElementKind::Line ||
                e.Syu == ElementKind::Picture || e.Syu == ElementKind::Barcode)
                Handles.PanelPSVT();
            if (moved)
                return;
        }
        SrcImageP(false);
        return;
    }
    if (!editMode())
        return;
    bool over = false;
    for (int i = 0; i < int(m_model.document.elements().size()); ++i)
        if (hoverHit(i, X, Y))
            over = true;
    setPageCursor(over ? Qt::SizeAllCursor : Qt::ArrowCursor);
    if (designer::placesByCorners(Session.MenuNo) && Session.LineMode == 1) {
        Session.MCXY.Syu = designer::placingCaret(Session.MenuNo);
        Session.MCXY.X2 = X;
        Session.MCXY.Y2 = Y;
        if (TMyPanel* panel = page())
            Caret.showRubberBand(panel);
    }
}

void TFormPaper::ImagePMouseUp(Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    Session.releaseElement();
    if (const RPaperData* e = selectedElement();
        e && (e->Syu == ElementKind::Box || e->Syu == ElementKind::Line)) {
        Handles.ShapePSVF();
        Caret.hidePaintBoxLine();
    }
    if (editMode()) {
        Timer1.start();
        SrcCXY();
    }
}

void TFormPaper::ImagePDblClick()
{
    // The press the desktop sends after the double-click would pick the barcode again and
    // start a drag behind the dialog's answer.
    if (const RPaperData* e = selectedElement(); e && e->Syu == ElementKind::Barcode && editMode())
        Session.ImagePDBL = true;
    Syusei();
}

void TFormPaper::FormKeyDown(int Key, Qt::KeyboardModifiers)
{
    int dx = 0;
    int dy = 0;
    switch (Key) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    default:
        return;
    }
    const auto edit = m_data.edit(QStringLiteral("移動"), m_keyMoveKey);
    bool moved = false;
    Document& doc = m_model.document;
    for (size_t i = 0; i < doc.size(); ++i) {
        if (doc.element(i).Select != 1)
            continue;
        doc.change(i, [dx, dy](RPaperData& e) {
            e.X1 += dx;
            e.X2 += dx;
            e.Y1 += dy;
            e.Y2 += dy;
        });
        moved = true;
    }
    if (!moved) {
        SrcImageP(false);
        return;
    }
    if (const RPaperData* e = selectedElement(); e && e->Select == 1) {
        Session.followSelected(*e);
        if (e->Syu == ElementKind::Box || e->Syu == ElementKind::Line ||
            e->Syu == ElementKind::Picture || e->Syu == ElementKind::Barcode)
            Handles.PanelPSVT();
    }
}

// ---------------------------------------------------------------- commits

namespace {

// The element a commit writes, as it stands, and its index: a new one after the last, or the
// one at `no`; none when `no` is outside the list.
std::optional<std::pair<int, RPaperData>> commitTarget(const Document& doc, const RNyuryoku& target)
{
    if (target.New)
        return std::pair{int(doc.size()), RPaperData{}};
    if (target.No < 0 || target.No >= int(doc.size()))
        return std::nullopt;
    return std::pair{target.No, doc.element(size_t(target.No))};
}

// Puts a committed element in its place, appending a new one.
void commit(Document& doc, int index, const RPaperData& e)
{
    if (size_t(index) >= doc.size())
        doc.addElement(e);
    else
        doc.setElement(size_t(index), e);
}

} // namespace

void TFormPaper::HensyuMoji()
{
    auto target = commitTarget(m_model.document, m_formMoji->Nyuryoku);
    if (!target)
        return;
    auto& [index, e] = *target;
    e.Syu = ElementKind::Text;
    e.X1 = Session.MCXY.X1;
    e.Y1 = Session.MCXY.Y1;
    e.Text = m_formMoji->text();
    e.FontHeight = FVal(PanelFont->MemoFontHeight->text());
    e.FontName = PanelFont->MemoFontName->text();
    e.FontBold = GetFontBold();
    e.FontItalic = GetFontItalic();
    e.FontUnderLine = GetFontUnderLine();
    e.FontStrike = GetFontStrike();
    e.ForeColor = PanelFont->ImageFCMo->color();
    e.BackColor = PanelFont->ImageBCMo->color();
    {
        const auto edit = m_data.edit(QStringLiteral("文字の入力"));
        commit(m_model.document, index, e);
    }
    int W = 0, H = 0, AllH = 0;
    GetTextWidthHeight(index, true, W, H, AllH);
    Session.MCXY.W = W;
    Session.MCXY.H = AllH;
    Session.MenuNo = designer::Tool::Select;
}

void TFormPaper::HensyuKomoku()
{
    const RNyuryoku target = m_formKomoku->Nyuryoku;
    // An existing target must still be a list field: never write into a deleted or foreign slot.
    if (!target.New && (target.No < 0 || target.No >= int(m_model.document.elements().size()) ||
                        m_model.document.element(size_t(target.No)).Syu != ElementKind::List))
        return;
    auto slot = commitTarget(m_model.document, target);
    if (!slot)
        return;
    auto& [index, e] = *slot;
    e.Syu = ElementKind::List;
    // A new field goes where the page was pressed. A field being modified stays where it is
    // (a drag or the arrow keys already moved the element itself): the caret point may since
    // have gone to a click on empty paper while the dialog was open.
    if (target.New) {
        e.X1 = Session.MCXY.X1;
        e.Y1 = Session.MCXY.Y1;
    }
    e.ListCol = m_formKomoku->ComboBoxKensaku->currentIndex();
    e.FontHeight = FVal(PanelFont->MemoFontHeight->text());
    e.FontName = PanelFont->MemoFontName->text();
    e.ListLCR = uint8_t(std::max(0, m_formKomoku->ComboBoxLCR->currentIndex()));
    e.ListTCB = uint8_t(std::max(0, m_formKomoku->ComboBoxTCB->currentIndex()));
    e.W = IVal(m_formKomoku->MemoListPicW->text());
    e.H = IVal(m_formKomoku->MemoListPicH->text());
    Session.MCXY.W = e.W;
    Session.MCXY.H = e.H;
    {
        const auto edit = m_data.edit(QStringLiteral("リスト項目の入力"));
        commit(m_model.document, index, e);
    }
    Session.MenuNo = designer::Tool::Select;
    HensyuSentaku();
}

void TFormPaper::HensyuBox()
{
    auto target = commitTarget(m_model.document, Nyuryoku);
    if (!target)
        return;
    auto& [index, e] = *target;
    e.Syu = ElementKind::Box;
    e.X1 = Session.MCXY.X1;
    e.Y1 = Session.MCXY.Y1;
    e.X2 = Session.MCXY.X2;
    e.Y2 = Session.MCXY.Y2;
    e.ForeColor = PanelLinePic->ImageColorLine->color();
    e.BackColorB = 0;
    Session.SelectData.Syu = ElementKind::Box;
    Session.SelectData.No = index;
    {
        const auto edit = m_data.edit(QStringLiteral("四角形の配置"));
        commit(m_model.document, index, e);
    }
}

void TFormPaper::HensyuLine()
{
    auto target = commitTarget(m_model.document, Nyuryoku);
    if (!target)
        return;
    auto& [index, e] = *target;
    e.Syu = ElementKind::Line;
    e.X1 = Session.MCXY.X1;
    e.Y1 = Session.MCXY.Y1;
    e.X2 = Session.MCXY.X2;
    e.Y2 = Session.MCXY.Y2;
    Session.SelectData.Syu = ElementKind::Line;
    Session.SelectData.No = index;
    {
        const auto edit = m_data.edit(QStringLiteral("線の配置"));
        commit(m_model.document, index, e);
    }
}

void TFormPaper::HensyuPicture(const QString& FN)
{
    platform::DecodedImage decoded = platform::readImageFile(FN);
    if (decoded.image.isNull() || decoded.image.width() <= 0 || decoded.image.height() <= 0) {
        m_dialogs.message(widgets::pictureLoadFailedText(decoded.error), platform::Buttons::Ok,
                          platform::Icon::Warning);
        return;
    }
    auto target = commitTarget(m_model.document, Nyuryoku);
    if (!target)
        return;
    auto& [index, e] = *target;
    const int w = decoded.image.width();
    const int h = decoded.image.height();
    const auto edit = m_data.edit(QStringLiteral("画像の配置"));
    const int picture = m_model.document.addPicture(Picture::fromImage(std::move(decoded.image)));
    e.Syu = ElementKind::Picture;
    e.X1 = Session.MCXY.X1;
    e.Y1 = Session.MCXY.Y1;
    e.W0 = w;
    e.H0 = h;
    e.W = w;
    e.H = h;
    e.X2 = e.X1 + e.W;
    e.Y2 = e.Y1 + e.H;
    e.PicNo = picture;
    commit(m_model.document, index, e);
}

namespace {

// The size of the digits under a new linear code: small beside the usual text size, as
// printed digits under bars are.
constexpr int BarcodeDigitsHeight = 10;

} // namespace

void TFormPaper::HensyuBarcode(bool New)
{
    const RNyuryoku target{New, Session.SelectData.No};
    if (!New && (!selectedElement() || selectedElement()->Syu != ElementKind::Barcode))
        return;
    auto slot = commitTarget(m_model.document, target);
    if (!slot)
        return;
    auto& [index, e] = *slot;
    designer::BarcodeDialog dialog(designer::barcodeColumnChoices(m_model.roster),
                                   platform::ModalGuard::dialogParent(this));
    if (New) {
        const barcode::Settings fresh;
        const QRect box =
            designer::placedBarcodeBox(QPoint(Session.MCXY.X1, Session.MCXY.Y1),
                                       QPoint(Session.MCXY.X2, Session.MCXY.Y2), fresh.symbology);
        dialog.setSettings(fresh, box.size());
        dialog.setSizeFollowsSymbology(box.size() == designer::defaultBarcodeSize(fresh.symbology));
        e.Syu = ElementKind::Barcode;
        e.X1 = box.x();
        e.Y1 = box.y();
        e.FontName = PanelFont->MemoFontName->text();
        e.FontHeight = BarcodeDigitsHeight;
        e.ForeColor = 0;
        e.BackColor = 0xFFFFFF;
        e.BackColorB = 0;
    } else {
        dialog.setSettings(barcode::settingsOf(e), QSize(e.W, e.H));
    }
    if (!dialog.Run(this))
        return;
    // Never write into a slot that stopped holding a barcode while the dialog was up.
    if (!New && (size_t(index) >= m_model.document.size() ||
                 m_model.document.element(size_t(index)).Syu != ElementKind::Barcode))
        return;
    barcode::applySettings(e, dialog.settings());
    e.W = dialog.boxSize().width();
    e.H = dialog.boxSize().height();
    e.X2 = e.X1 + e.W;
    e.Y2 = e.Y1 + e.H;
    {
        const auto edit = m_data.edit(New ? QStringLiteral("バーコードの配置")
                                          : QStringLiteral("バーコードの変更"));
        commit(m_model.document, index, e);
    }
    if (New)
        HensyuSentaku();
    // Selected with its handles and panel, not taken up for a drag.
    pickElement(index, e.X1, e.Y1);
    Session.releaseElement();
}

// ---------------------------------------------------------------- line and picture shape

void TFormPaper::SpeedButtonLineYokoClick()
{
    const RPaperData* e = selectedElement();
    if (!e || e->Syu != ElementKind::Line)
        return;
    changeSelected(QStringLiteral("線の向き"), 0, designer::makeLineHorizontal);
    Handles.PanelPSVT();
}

void TFormPaper::SpeedButtonLineTateClick()
{
    const RPaperData* e = selectedElement();
    if (!e || e->Syu != ElementKind::Line)
        return;
    changeSelected(QStringLiteral("線の向き"), 0, designer::makeLineVertical);
    Handles.PanelPSVT();
}

void TFormPaper::SpeedButtonPicTateYokoClick()
{
    const RPaperData* e = selectedElement();
    if (!e || e->Syu != ElementKind::Picture)
        return;
    changeSelected(QStringLiteral("画像の向き"), 0, designer::restorePictureAspect);
    Handles.ShapePSVF();
    Handles.PanelPSVT();
}

// ---------------------------------------------------------------- format and placing

void TFormPaper::SpeedButtonStyleClick()
{
    const RPaperData* selected = selectedElement();
    if (!selected || (selected->Syu != ElementKind::Text && selected->Syu != ElementKind::List))
        return;
    const int index = Session.SelectData.No;
    const ElementKind kind = selected->Syu;
    designer::FieldStyleDialog dialog(kind, platform::ModalGuard::dialogParent(this));
    dialog.setStyle(field::styleOf(*selected), QSize(selected->W, selected->H));
    if (!dialog.Run(this))
        return;
    // Never write into a slot that stopped holding that element while the dialog was up.
    if (size_t(index) >= m_model.document.size() ||
        m_model.document.element(size_t(index)).Syu != kind)
        return;
    const field::Style style = dialog.style();
    const QSize box = dialog.boxSize();
    {
        const auto edit = m_data.edit(QStringLiteral("書式の変更"));
        m_model.document.change(size_t(index), [&](RPaperData& e) {
            field::applyStyle(e, style);
            // A fixed text's box is its own to set here; a list field keeps the box its
            // dialog gave it.
            if (kind == ElementKind::Text) {
                e.W = box.width();
                e.H = box.height();
            }
        });
    }
    if (const RPaperData* e = selectedElement())
        Session.followSelected(*e);
}
