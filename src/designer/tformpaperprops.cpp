// The edit toolbar and the two property panels of the document window, and the commands they
// carry: font, style, alignment, colours, line width, lock, delete and modify.
#include "common/helpers.h"
#include "designer/colorswatch.h"
#include "designer/tformkomoku.h"
#include "designer/tformpaper.h"
#include "model/barcodeelement.h"
#include "model/tformdata.h"
#include "widgets/fieldundo.h"
#include "widgets/tformfontname.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QToolButton>

// ---------------------------------------------------------------- showing an element

void TFormPaper::LoadPanelFont(const RPaperData& e)
{
    // The reverse of fontPanelValues: each control takes one field of e. A style button goes down
    // only when its field is exactly 1, the value the GetFont functions give for a pressed button.
    PanelFont->MemoFontHeight->setText(QString::number(e.FontHeight));
    PanelFont->MemoFontName->setText(e.FontName);
    PanelFont->SpeedButtonFontBold->setChecked(e.FontBold == 1);
    PanelFont->SpeedButtonFontItalic->setChecked(e.FontItalic == 1);
    PanelFont->SpeedButtonFontUnderLine->setChecked(e.FontUnderLine == 1);
    PanelFont->SpeedButtonFontStrike->setChecked(e.FontStrike == 1);
    PanelFont->ImageFCMo->setColor(e.ForeColor);
    // The loaded text colour also becomes the colour that new elements take, so picking an element
    // changes what is placed next.
    Colours.FontColor = e.ForeColor;
    // BackColorB decides whether there is a background at all. With any value but 1 the swatch
    // turns transparent and the stored BackColor is not shown.
    if (e.BackColorB == 1)
        PanelFont->ImageBCMo->setColor(e.BackColor);
    else
        PanelFont->ImageBCMo->setTouka(true);
    // A list field's lock is not loaded here. The snapshot from fontPanelValues passes this test
    // because it carries the Text kind, so putting it back after a delete restores the lock button
    // too.
    if (e.Syu == ElementKind::Text)
        PanelFont->SpeedButtonLockMoji->setChecked(e.Lock == 1);
}

// The symbology and the digits flag go through barcode::settingsOf instead of being read from the
// fields, because a barcode stores its settings in fields that other kinds use differently, such
// as ListLCR.
void TFormPaper::LoadPanelBarcode(const RPaperData& e)
{
    const barcode::Settings s = barcode::settingsOf(e);
    // The entry is looked up by its data value. findData gives -1 for a symbology the box does not
    // list, which leaves the box without a choice.
    PanelBarcode->ComboSymbology->setCurrentIndex(
        PanelBarcode->ComboSymbology->findData(int(s.symbology)));
    PanelBarcode->CheckDigits->setChecked(s.showText);
    // The digits belong to linear codes, so a matrix code greys the check box while it still shows
    // the stored flag.
    PanelBarcode->CheckDigits->setEnabled(!barcode::isMatrix(s.symbology));
    PanelBarcode->ImageFore->setColor(e.ForeColor);
    PanelBarcode->ImageBack->setColor(e.BackColor);
    PanelBarcode->ImageBack->setTouka(e.BackColorB != 1);
    PanelBarcode->SpeedButtonLock->setChecked(e.Lock == 1);
}

// The panel passed in must be one of these three; any other widget would be shown with all three
// hidden. The casts give the list a single element type.
void TFormPaper::showPropertyPanel(QWidget* panel)
{
    for (QWidget* each : {static_cast<QWidget*>(PanelFont), static_cast<QWidget*>(PanelLinePic),
                          static_cast<QWidget*>(PanelBarcode)})
        if (each != panel)
            each->hide();
    panel->show();
}

// Only what the panel shows is filled in; the other fields keep the defaults of RPaperData. The
// kind is Text so that LoadPanelFont can later restore the lock button from this value.
RPaperData TFormPaper::fontPanelValues() const
{
    RPaperData e;
    e.Syu = ElementKind::Text;
    e.FontHeight = IVal(PanelFont->MemoFontHeight->text());
    e.FontName = PanelFont->MemoFontName->text();
    e.FontBold = GetFontBold();
    e.FontItalic = GetFontItalic();
    e.FontUnderLine = GetFontUnderLine();
    e.FontStrike = GetFontStrike();
    e.ForeColor = PanelFont->ImageFCMo->color();
    e.BackColor = PanelFont->ImageBCMo->color();
    // The swatch holds "transparent" while the element holds "has a background", so the flag is
    // inverted: touka true gives 0.
    e.BackColorB = PanelFont->ImageBCMo->touka() ? 0 : 1;
    e.Lock = PanelFont->SpeedButtonLockMoji->isChecked() ? 1 : 0;
    return e;
}

int TFormPaper::GetFontBold() const
{
    return PanelFont->SpeedButtonFontBold->isChecked() ? 1 : 0;
}

int TFormPaper::GetFontItalic() const
{
    return PanelFont->SpeedButtonFontItalic->isChecked() ? 1 : 0;
}

int TFormPaper::GetFontUnderLine() const
{
    return PanelFont->SpeedButtonFontUnderLine->isChecked() ? 1 : 0;
}

int TFormPaper::GetFontStrike() const
{
    return PanelFont->SpeedButtonFontStrike->isChecked() ? 1 : 0;
}

// ---------------------------------------------------------------- font

void TFormPaper::SetFontHeight()
{
    if (m_model.document.elements().empty())
        return;
    if (selectedElement()) {
        const int height = FVal(PanelFont->MemoFontHeight->text());
        // All reports with the same m_fieldKey fold into one undo step: sizes 1 and then 12
        // reported under one key are undone together.
        changeSelected(QStringLiteral("フォントサイズの変更"), m_fieldKey,
                       [height](RPaperData& e) { e.FontHeight = height; });
        // From here the file's history undoes it; the field's own undo would only show the
        // earlier size beside an element that keeps the new one.
        widgets::FieldUndo::forgetOwnUndo(PanelFont->MemoFontHeight);
    } else {
        // With nothing selected no element changes; the page is only composed again.
        SrcImageP(false);
    }
    Timer1.stop();
    Session.MCXY.B = false;
    SrcCXY();
}

// Works like SetFontHeight and passes the same merge key. The width goes to the selected element
// whatever its kind.
void TFormPaper::SetLineWidth()
{
    if (m_model.document.elements().empty())
        return;
    if (selectedElement()) {
        const int size = FVal(PanelLinePic->MemoLineWidth->text());
        changeSelected(QStringLiteral("線の太さの変更"), m_fieldKey,
                       [size](RPaperData& e) { e.LineSize = size; });
        widgets::FieldUndo::forgetOwnUndo(PanelLinePic->MemoLineWidth);
    } else {
        SrcImageP(false);
    }
    Timer1.stop();
    Session.MCXY.B = false;
    SrcCXY();
}

void TFormPaper::SetFontName(const QString& name)
{
    // The panel takes the name first, so the choice stays in the font panel even when no element
    // is selected.
    PanelFont->MemoFontName->setText(name);
    if (selectedElement()) {
        // Key 0 instead of m_fieldKey keeps a chosen face out of the step that collects typing.
        // The lambda refers to name by reference, so it is valid only during this call.
        changeSelected(QStringLiteral("フォントの変更"), 0,
                       [&name](RPaperData& e) { e.FontName = name; });
    } else {
        SrcImageP(false);
    }
    Session.MCXY.B = false;
    Timer1.stop();
    SrcCXY();
}

void TFormPaper::SpeedButtonFontNameMouseDown()
{
    // Both an empty hook and a hook that returns null end the command here.
    TFormFontName* picker = hooks.fontPicker ? hooks.fontPicker() : nullptr;
    if (!picker)
        return;
    // The button's left edge less the font-name field's width (under the field's left edge),
    // and the button's bottom.
    const QPoint at = PanelFont->SpeedButtonFontName->mapToGlobal(
        QPoint(-PanelFont->MemoFontName->width(), PanelFont->SpeedButtonFontName->height()));
    // The picker is shared with the roster window, so this callback is what brings the chosen face
    // to this window's panel and element.
    picker->TogglePressed(at, PanelFont->MemoFontName->text(), 2,
                          [this](const QString& name) { SetFontName(name); });
}

namespace {

// The style commands act on a selected text or list field only.
bool isTextKind(const RPaperData* e)
{
    // Accepts null, so callers can pass selectedElement() straight in; no selection counts as the
    // wrong kind.
    return e && (e->Syu == ElementKind::Text || e->Syu == ElementKind::List);
}

} // namespace

void TFormPaper::SpeedButtonFontBoldClick()
{
    if (!isTextKind(selectedElement()))
        return;
    // The button's present state is the value wanted, so nothing is toggled here.
    const int bold = GetFontBold();
    changeSelected(QStringLiteral("太字"), 0, [bold](RPaperData& e) { e.FontBold = bold; });
    Handles.PanelPSVT();
    // The frame follows the bolder (or thinner) text at once.
    int W = 0, H = 0, AllH = 0;
    // Measured after the change, because the width depends on the new weight. The frame takes AllH
    // and not H, so that it spans every line of a text with several lines.
    GetTextWidthHeight(Session.SelectData.No, true, W, H, AllH);
    Session.MCXY.W = W;
    Session.MCXY.H = AllH;
    SrcCXY();
}

// Takes the same path as bold, but does not measure the text again.
void TFormPaper::SpeedButtonFontItalicClick()
{
    if (!isTextKind(selectedElement()))
        return;
    const int italic = GetFontItalic();
    changeSelected(QStringLiteral("斜体"), 0, [italic](RPaperData& e) { e.FontItalic = italic; });
    Handles.PanelPSVT();
}

void TFormPaper::SpeedButtonFontUnderLineClick()
{
    if (!isTextKind(selectedElement()))
        return;
    const int underline = GetFontUnderLine();
    changeSelected(QStringLiteral("下線"), 0,
                   [underline](RPaperData& e) { e.FontUnderLine = underline; });
    Handles.PanelPSVT();
}

void TFormPaper::SpeedButtonFontStrikeClick()
{
    if (!isTextKind(selectedElement()))
        return;
    const int strike = GetFontStrike();
    changeSelected(QStringLiteral("取り消し線"), 0,
                   [strike](RPaperData& e) { e.FontStrike = strike; });
    Handles.PanelPSVT();
}

// lcr must be 0, 1 or 2, as it indexes the buttons unchecked. The button states affect only the
// toolbar: the marked elements get lcr even when the press has let the button up.
void TFormPaper::SpeedButtonLCRClick(int lcr)
{
    // One of the three at most is down; all may be up.
    QToolButton* buttons[3] = {PanelFont->SpeedButtonLCR0, PanelFont->SpeedButtonLCR1,
                               PanelFont->SpeedButtonLCR2};
    if (buttons[lcr]->isChecked())
        for (int i = 0; i < 3; ++i)
            if (i != lcr)
                buttons[i]->setChecked(false);
    bool any = false;
    {
        // One edit covers the whole loop, so aligning several marked elements is a single change
        // of the file. The inner block ends the edit before the code below goes on.
        const auto edit = m_data.edit(QStringLiteral("文字の配置"));
        Document& doc = m_model.document;
        for (size_t i = 0; i < doc.size(); ++i) {
            // A barcode keeps its QR error correction level where the alignment would go; the
            // page never marks one, but a file may carry the mark.
            if (doc.element(i).Select == 1 && doc.element(i).Syu != ElementKind::Barcode) {
                doc.change(i, [lcr](RPaperData& e) { e.ListLCR = uint8_t(lcr); });
                any = true;
            }
        }
    }
    if (!any)
        SrcImageP(false);
}

// ---------------------------------------------------------------- lock, delete, modify

void TFormPaper::SpeedButtonLockMojiClick()
{
    // The change has to come before clearSelection, because changeSelected works on the selected
    // element. Locking and unlocking both end the selection.
    if (selectedElement()) {
        const uint8_t lock = PanelFont->SpeedButtonLockMoji->isChecked() ? 1 : 0;
        changeSelected(QStringLiteral("ロック"), 0, [lock](RPaperData& e) { e.Lock = lock; });
    } else {
        SrcImageP(false);
    }
    clearSelection();
    Handles.PanelPSVF();
}

void TFormPaper::SpeedButtonLockLineClick()
{
    lockSelected(PanelLinePic->SpeedButtonLockLine->isChecked());
}

void TFormPaper::SpeedButtonLockBarcodeClick()
{
    lockSelected(PanelBarcode->SpeedButtonLock->isChecked());
}

// Shared by the line and barcode panels, which differ only in the button that supplies the state.
// As with the text lock, the selection is dropped only after the value is written.
void TFormPaper::lockSelected(bool lock)
{
    if (selectedElement()) {
        const uint8_t value = lock ? 1 : 0;
        changeSelected(QStringLiteral("ロック"), 0, [value](RPaperData& e) { e.Lock = value; });
    } else {
        SrcImageP(false);
    }
    clearSelection();
    Handles.PanelPSVF();
}

// ---------------------------------------------------------------- barcode

void TFormPaper::BarcodeSymbologyChange(int index)
{
    const RPaperData* e = selectedElement();
    // A combo box uses index -1 for "no choice", so negative values are turned away along with
    // those past the end of Symbologies.
    if (!e || e->Syu != ElementKind::Barcode || index < 0 ||
        index >= int(std::size(barcode::Symbologies)))
        return;
    // The settings are read whole, changed in one place and written back whole, so the barcode's
    // other settings survive. s is a copy and stays usable after the element has changed.
    barcode::Settings s = barcode::settingsOf(*e);
    s.symbology = barcode::Symbologies[index];
    changeSelected(QStringLiteral("バーコードの種類"), 0,
                   [&s](RPaperData& to) { barcode::applySettings(to, s); });
    // The check box follows the new symbology at once: going from a linear to a matrix code
    // disables it, while showText keeps its value in s.
    PanelBarcode->CheckDigits->setEnabled(!barcode::isMatrix(s.symbology));
}

void TFormPaper::BarcodeDigitsClick()
{
    const RPaperData* e = selectedElement();
    if (!e || e->Syu != ElementKind::Barcode)
        return;
    barcode::Settings s = barcode::settingsOf(*e);
    // Only this flag differs from the stored settings; the symbology and the rest are written back
    // as they were read.
    s.showText = PanelBarcode->CheckDigits->isChecked();
    changeSelected(QStringLiteral("数字の表示"), 0,
                   [&s](RPaperData& to) { barcode::applySettings(to, s); });
}

void TFormPaper::PaperDataSakujo()
{
    if (const RPaperData* e = selectedElement()) {
        // The kind is read before the change, since e points at the element whose Syu is about to
        // become Deleted.
        const bool textKind = e->Syu == ElementKind::Text || e->Syu == ElementKind::List;
        // The element is only marked, not removed, so the indices of the others hold: deleting
        // element 2 of five leaves 3 and 4 where they were.
        changeSelected(QStringLiteral("削除"), 0,
                       [](RPaperData& e) { e.Syu = ElementKind::Deleted; });
        // This has to happen before clearSelection below, because the snapshot is forgotten once
        // the selection ends.
        if (textKind && m_fontPanelBeforePick)
            LoadPanelFont(*m_fontPanelBeforePick);
        // The list-field dialog may still be open on this element. The number is taken while the
        // selection still holds it.
        closeKomokuOn(Session.SelectData.No);
        // The selection frame or handles of the deleted element would otherwise go on
        // blinking over the empty place.
        Timer1.stop();
        Session.MCXY.B = false;
        Session.MCXY.Syu = designer::CaretKind::None;
        SrcCXY();
        Handles.ShapePSVF();
    } else {
        SrcImageP(false);
    }
    clearSelection();
    Handles.PanelPSVF();
}

void TFormPaper::Syusei()
{
    if (!editMode() || Session.SelectData.Syu == ElementKind::Deleted)
        return;
    const RPaperData* e = selectedElement();
    if (!e)
        return;
    if (e->Syu == ElementKind::Text) {
        Session.ImagePDBL = true;
        // The dialog carries the element's number, so that HensyuMoji modifies this element. If
        // Run returns false, nothing is written.
        m_formMoji->Nyuryoku = RNyuryoku{false, Session.SelectData.No};
        m_formMoji->setText(e->Text);
        Session.releaseElement();
        if (m_formMoji->Run(this))
            HensyuMoji(); // the commit reports the change
    } else if (e->Syu == ElementKind::List) {
        // A copy, so that filling the dialog does not depend on the element pointer staying valid
        // after StartForm.
        const RPaperData field = *e;
        m_formKomoku->StartForm(Session.SelectData.No);
        m_formKomoku->MemoListPicW->setText(QString::number(field.W));
        m_formKomoku->MemoListPicH->setText(QString::number(field.H));
        // The roster may have fewer columns than when the field was made. With 5 entries, ListCol
        // 4 selects the last one and ListCol 5 gives -1, no choice.
        m_formKomoku->ComboBoxKensaku->setCurrentIndex(
            field.ListCol < m_formKomoku->ComboBoxKensaku->count() ? field.ListCol : -1);
        // Stored values above 2 are held at 2, so a 7 from a file shows as the choice at index 2.
        // The explicit int lets the narrower field be compared with the literal.
        m_formKomoku->ComboBoxLCR->setCurrentIndex(std::min<int>(field.ListLCR, 2));
        m_formKomoku->ComboBoxTCB->setCurrentIndex(std::min<int>(field.ListTCB, 2));
        // This branch writes nothing to the element; the dialog's choices reach it through
        // HensyuKomoku.
        showKomoku();
    } else if (e->Syu == ElementKind::Barcode) {
        Session.releaseElement();
        // False means the selected barcode is modified instead of a new one being placed, so the
        // selection must still be in force here.
        HensyuBarcode(false);
    }
}
