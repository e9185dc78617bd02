// The edit toolbar and the two property panels of the document window, and the commands they
// carry: font, style, alignment, colours, line width, lock, delete and modify.
#include "common/helpers.h"
#include "designer/colorswatch.h"
#include "designer/overlayshape.h"
#include "designer/tformkomoku.h"
#include "designer/tformpaper.h"
#include "designer/tmypanelps.h"
#include "designer/updownbuttons.h"
#include "platform/colors.h"
#include "platform/dialogs.h"
#include "roster/tformfontname.h"

#include <QComboBox>
#include <QCursor>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QToolButton>
#include <QWindow>

namespace {

// Hints come as "short|long" or "short|long|image": the short part is the tool tip, the long
// one the status tip.
void setWidgetHint(QWidget* w, const QString& hint)
{
    const QStringList parts = hint.split(QLatin1Char('|'));
    w->setToolTip(parts.value(0));
    w->setStatusTip(parts.size() > 1 ? parts.value(1) : parts.value(0));
}

QToolButton* makeButton(QWidget* parent, const QString& text, int x, int w, bool checkable,
                        const QString& hint = QString())
{
    auto* b = new QToolButton(parent);
    b->setText(text);
    b->setGeometry(x, 1, w, 24);
    b->setCheckable(checkable);
    b->setFocusPolicy(Qt::NoFocus);
    b->setAutoRaise(true);
    if (!hint.isEmpty())
        setWidgetHint(b, hint);
    return b;
}

QLabel* makeLabel(const QString& text, QWidget* parent, int x, int w)
{
    auto* label = new QLabel(text, parent);
    label->setGeometry(x, 2, w, 22);
    return label;
}

// A swatch panel with its picture, which MoveImage puts at (0, 0) 20 x 20 at start-up.
QFrame* makeSwatchPanel(QWidget* parent, int x, ColorSwatch** image)
{
    auto* panel = new QFrame(parent);
    panel->setGeometry(x, 3, 20, 20);
    *image = new ColorSwatch(panel);
    return panel;
}

} // namespace

void TFormPaper::buildEditControls()
{
    // The edit toolbar.
    ToolButtonMoji =
        makeButton(PanelToolHen, QStringLiteral("文字"), 2, 48, false,
                   QStringLiteral("文字を配置|文字を配置したい場所でクリックしてください|0"));
    ToolButtonList = makeButton(
        PanelToolHen, QStringLiteral("リスト"), 52, 48, false,
        QStringLiteral(
            "リストのデータを配置|データを配置したい場所でクリックして、配置する項目を選択"
            "してください|1"));
    ToolButtonPicture = makeButton(
        PanelToolHen, QStringLiteral("画像"), 102, 48, false,
        QStringLiteral("画像を配置|画像を配置したい場所でクリックして、配置する画像ファイルを選択"
                       "してください"));
    ToolButtonLine = makeButton(
        PanelToolHen, QStringLiteral("直線"), 152, 48, false,
        QStringLiteral("直線を配置|直線を配置したい始点と終点の２度クリックしてください"));
    ToolButton3 = makeButton(PanelToolHen, QStringLiteral("四角"), 202, 48, false,
                             QStringLiteral("四角を配置"));
    SpeedButton2 = makeButton(
        PanelToolHen, QStringLiteral("選択"), 258, 48, false,
        QStringLiteral(
            "選択|すでに配置されている文字や画像を修正したい場合、この選択ボタンをクリック"
            "して文字や図形をクリックしてください"));
    connect(ToolButtonMoji, &QToolButton::clicked, this, [this] { ToolButtonMojiClick(); });
    connect(ToolButtonList, &QToolButton::clicked, this, [this] { ToolButtonListClick(); });
    connect(ToolButtonPicture, &QToolButton::clicked, this, [this] { ToolButtonPictureClick(); });
    connect(ToolButtonLine, &QToolButton::clicked, this, [this] { ToolButtonLineClick(); });
    connect(ToolButton3, &QToolButton::clicked, this, [this] { ToolButton3Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { HensyuSentaku(); });
    for (QWidget* tool : {ToolButtonMoji, ToolButtonList, ToolButtonPicture, ToolButtonLine,
                          ToolButton3, SpeedButton2})
        m_toolFlow.addGroup({tool});

    // Text and list-field properties.
    PanelFont->resize(730, 26);
    QLabel* sizeLabel = makeLabel(QStringLiteral("サイズ"), PanelFont, 4, 40);
    MemoFontHeight = new QLineEdit(PanelFont);
    MemoFontHeight->setGeometry(46, 2, 40, 22);
    MemoFontHeight->setAlignment(Qt::AlignCenter);
    MemoFontHeight->setAttribute(Qt::WA_InputMethodEnabled, false);
    setWidgetHint(MemoFontHeight, QStringLiteral("フォントサイズ|フォントサイズを設定します"));
    UpDownFSMo = new UpDownButtons(MemoFontHeight, 6, 300, PanelFont);
    UpDownFSMo->move(86, 2);
    UpDownFSMo->onClick = [this] { SetFontHeight(); };
    connect(MemoFontHeight, &QLineEdit::returnPressed, this, [this] { SetFontHeight(); });
    MemoFontName = new QLineEdit(PanelFont);
    MemoFontName->setGeometry(106, 2, 140, 22);
    setWidgetHint(MemoFontName, QStringLiteral("フォント|フォントを設定します"));
    SpeedButtonFontName = makeButton(PanelFont, QStringLiteral("▼"), 245, 18, false);
    SpeedButtonFontName->setAutoRaise(false);
    SpeedButtonFontName->installEventFilter(this);
    SpeedButtonFontBold =
        makeButton(PanelFont, QStringLiteral("B"), 268, 24, true, QStringLiteral("太字"));
    SpeedButtonFontItalic =
        makeButton(PanelFont, QStringLiteral("I"), 292, 24, true, QStringLiteral("斜体"));
    SpeedButtonFontUnderLine =
        makeButton(PanelFont, QStringLiteral("U"), 316, 24, true, QStringLiteral("下線"));
    SpeedButtonFontStrike =
        makeButton(PanelFont, QStringLiteral("S"), 340, 24, true, QStringLiteral("取り消し線"));
    connect(SpeedButtonFontBold, &QToolButton::clicked, this,
            [this] { SpeedButtonFontBoldClick(); });
    connect(SpeedButtonFontItalic, &QToolButton::clicked, this,
            [this] { SpeedButtonFontItalicClick(); });
    connect(SpeedButtonFontUnderLine, &QToolButton::clicked, this,
            [this] { SpeedButtonFontUnderLineClick(); });
    connect(SpeedButtonFontStrike, &QToolButton::clicked, this,
            [this] { SpeedButtonFontStrikeClick(); });
    QLabel* foreLabel = makeLabel(QStringLiteral("文字色"), PanelFont, 370, 40);
    PanelFCMo = makeSwatchPanel(PanelFont, 410, &ImageFCMo);
    QLabel* backLabel = makeLabel(QStringLiteral("背景色"), PanelFont, 436, 40);
    PanelBCMo = makeSwatchPanel(PanelFont, 476, &ImageBCMo);
    SpeedButtonLCR0 =
        makeButton(PanelFont, QStringLiteral("左"), 504, 24, true, QStringLiteral("左揃え"));
    SpeedButtonLCR1 = makeButton(PanelFont, QStringLiteral("中"), 528, 24, true);
    SpeedButtonLCR2 =
        makeButton(PanelFont, QStringLiteral("右"), 552, 24, true, QStringLiteral("右揃え"));
    const QToolButton* lcr[3] = {SpeedButtonLCR0, SpeedButtonLCR1, SpeedButtonLCR2};
    for (int i = 0; i < 3; ++i)
        connect(lcr[i], &QToolButton::clicked, this, [this, i] { SpeedButtonLCRClick(i); });
    SpeedButton1 =
        makeButton(PanelFont, QStringLiteral("修正"), 582, 44, false,
                   QStringLiteral("修正|選択されている文字やリストデータの項目を変更します"));
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { Syusei(); });
    SpeedButtonLockMoji =
        makeButton(PanelFont, QStringLiteral("ロック"), 630, 48, true, QStringLiteral("ロック"));
    connect(SpeedButtonLockMoji, &QToolButton::clicked, this,
            [this] { SpeedButtonLockMojiClick(); });
    SpeedButtonSakujoMoji =
        makeButton(PanelFont, QStringLiteral("削除"), 680, 44, false, QStringLiteral("削除"));
    connect(SpeedButtonSakujoMoji, &QToolButton::clicked, this, [this] { PaperDataSakujo(); });
    m_fontFlow.addGroup({sizeLabel, MemoFontHeight, UpDownFSMo});
    m_fontFlow.addGroup({MemoFontName, SpeedButtonFontName});
    m_fontFlow.addGroup({SpeedButtonFontBold, SpeedButtonFontItalic, SpeedButtonFontUnderLine,
                         SpeedButtonFontStrike});
    m_fontFlow.addGroup({foreLabel, PanelFCMo});
    m_fontFlow.addGroup({backLabel, PanelBCMo});
    m_fontFlow.addGroup({SpeedButtonLCR0, SpeedButtonLCR1, SpeedButtonLCR2});
    m_fontFlow.addGroup({SpeedButton1});
    m_fontFlow.addGroup({SpeedButtonLockMoji});
    m_fontFlow.addGroup({SpeedButtonSakujoMoji});

    // Line, box and picture properties.
    PanelLinePic->resize(420, 26);
    QLabel* widthLabel = makeLabel(QStringLiteral("線幅"), PanelLinePic, 4, 32);
    MemoLineWidth = new QLineEdit(QStringLiteral("1"), PanelLinePic);
    MemoLineWidth->setGeometry(38, 2, 40, 22);
    MemoLineWidth->setAlignment(Qt::AlignCenter);
    MemoLineWidth->setAttribute(Qt::WA_InputMethodEnabled, false);
    UpDownLineWidth = new UpDownButtons(MemoLineWidth, 1, 100, PanelLinePic);
    UpDownLineWidth->move(78, 2);
    UpDownLineWidth->onClick = [this] { SetLineWidth(); };
    connect(MemoLineWidth, &QLineEdit::returnPressed, this, [this] { SetLineWidth(); });
    QLabel* lineColourLabel = makeLabel(QStringLiteral("直線色"), PanelLinePic, 100, 44);
    PanelColorLine = makeSwatchPanel(PanelLinePic, 146, &ImageColorLine);
    SpeedButtonLineYoko = makeButton(PanelLinePic, QStringLiteral("─"), 176, 28, false);
    SpeedButtonLineTate = makeButton(PanelLinePic, QStringLiteral("│"), 206, 28, false);
    SpeedButtonPicTateYoko = makeButton(PanelLinePic, QStringLiteral("縦横"), 236, 40, false);
    connect(SpeedButtonLineYoko, &QToolButton::clicked, this,
            [this] { SpeedButtonLineYokoClick(); });
    connect(SpeedButtonLineTate, &QToolButton::clicked, this,
            [this] { SpeedButtonLineTateClick(); });
    connect(SpeedButtonPicTateYoko, &QToolButton::clicked, this,
            [this] { SpeedButtonPicTateYokoClick(); });
    SpeedButtonLockLine = makeButton(PanelLinePic, QStringLiteral("ロック"), 282, 48, true);
    connect(SpeedButtonLockLine, &QToolButton::clicked, this,
            [this] { SpeedButtonLockLineClick(); });
    SpeedButtonSakujiLine =
        makeButton(PanelLinePic, QStringLiteral("削除"), 332, 44, false, QStringLiteral("削除"));
    connect(SpeedButtonSakujiLine, &QToolButton::clicked, this, [this] { PaperDataSakujo(); });
    m_linePicFlow.addGroup({widthLabel, MemoLineWidth, UpDownLineWidth});
    m_linePicFlow.addGroup({lineColourLabel, PanelColorLine});
    m_linePicFlow.addGroup({SpeedButtonLineYoko, SpeedButtonLineTate});
    m_linePicFlow.addGroup({SpeedButtonPicTateYoko});
    m_linePicFlow.addGroup({SpeedButtonLockLine});
    m_linePicFlow.addGroup({SpeedButtonSakujiLine});

    // The three colour menus, opened where the swatch was clicked.
    PopupMenuFCMo = new QMenu(this);
    PopupMenuFCMo->addAction(QStringLiteral("文字の色を設定"), this,
                             [this] { MenuItemFCMo1Click(); });
    PopupMenuFCMo->addAction(QStringLiteral("文字の色を標準（黒）に設定"), this,
                             [this] { MenuItemFCMo2Click(); });
    PopupMenuBCMo = new QMenu(this);
    PopupMenuBCMo->addAction(QStringLiteral("文字の背景色を設定"), this,
                             [this] { MenuItemBCMo1Click(); });
    PopupMenuBCMo->addAction(QStringLiteral("文字の背景色なし（透過）"), this,
                             [this] { MenuItemBCMo2Click(); });
    PopupMenuLineColor = new QMenu(this);
    PopupMenuLineColor->addAction(QStringLiteral("直線の色を設定"), this,
                                  [this] { MenuItemLineColor1Click(); });
    PopupMenuLineColor->addAction(QStringLiteral("直線の色を標準（黒）に設定"), this,
                                  [this] { MenuItemLineColor2Click(); });
    ImageFCMo->onClick = [this](const QPoint& at) { PopupMenuFCMo->popup(at); };
    ImageBCMo->onClick = [this](const QPoint& at) { PopupMenuBCMo->popup(at); };
    ImageColorLine->onClick = [this](const QPoint& at) { PopupMenuLineColor->popup(at); };

    // Handles and their drag outlines.
    for (int n = 1; n <= 4; ++n) {
        auto* handle = new TMyPanelPS(PanelPanelB);
        handle->onMouseDown = [this, n](int x, int y) { PanelPSMouseDown(n, x, y); };
        handle->onMouseMove = [this, n](int x, int y) { PanelPSMouseMove(n, x, y); };
        handle->onMouseUp = [this, n](int x, int y) { PanelPSMouseUp(n, x, y); };
        PanelPS[n - 1] = handle;
        ShapePS[n - 1] = new OverlayShape(OverlayShape::Kind::Outline, Qt::black, PanelPanelB);
    }

    m_formMoji = std::make_unique<TFormMoji>();
    m_formKomoku = std::make_unique<TFormKomoku>(m_model);
    m_formKomoku->currentColumn = [this] { return ComboBoxKensaku1->currentIndex(); };
    m_formKomoku->fontName = [this] { return MemoFontName->text(); };
    m_formKomoku->fontSize = [this] { return MemoFontHeight->text(); };
    m_formKomoku->HensyuKomoku = [this] { HensyuKomoku(); };
}

// ---------------------------------------------------------------- showing an element

void TFormPaper::LoadPanelFont(const RPaperData& e)
{
    MemoFontHeight->setText(QString::number(e.FontHeight));
    MemoFontName->setText(e.FontName);
    SpeedButtonFontBold->setChecked(e.FontBold == 1);
    SpeedButtonFontItalic->setChecked(e.FontItalic == 1);
    SpeedButtonFontUnderLine->setChecked(e.FontUnderLine == 1);
    SpeedButtonFontStrike->setChecked(e.FontStrike == 1);
    ImageFCMo->setColor(e.ForeColor);
    FontColor = e.ForeColor;
    if (e.BackColorB == 1)
        ImageBCMo->setColor(e.BackColor);
    else
        ImageBCMo->setTouka(true);
    if (e.Syu == ElementKind::Text)
        SpeedButtonLockMoji->setChecked(e.Lock == 1);
}

int TFormPaper::GetFontBold() const
{
    return SpeedButtonFontBold->isChecked() ? 1 : 0;
}

int TFormPaper::GetFontItalic() const
{
    return SpeedButtonFontItalic->isChecked() ? 1 : 0;
}

int TFormPaper::GetFontUnderLine() const
{
    return SpeedButtonFontUnderLine->isChecked() ? 1 : 0;
}

int TFormPaper::GetFontStrike() const
{
    return SpeedButtonFontStrike->isChecked() ? 1 : 0;
}

// ---------------------------------------------------------------- font

void TFormPaper::SetFontHeight()
{
    if (m_model.PaperData.empty())
        return;
    if (RPaperData* e = selectedElement()) {
        e->FontHeight = FVal(MemoFontHeight->text());
        documentChanged();
    }
    SrcImageP(false);
    Timer1.stop();
    Session.MCXY.B = false;
    SrcCXY();
}

void TFormPaper::SetLineWidth()
{
    if (m_model.PaperData.empty())
        return;
    if (RPaperData* e = selectedElement()) {
        e->LineSize = FVal(MemoLineWidth->text());
        documentChanged();
    }
    SrcImageP(false);
    Timer1.stop();
    Session.MCXY.B = false;
    SrcCXY();
}

void TFormPaper::SetFontName(const QString& name)
{
    MemoFontName->setText(name);
    if (RPaperData* e = selectedElement()) {
        e->FontName = name;
        documentChanged();
    }
    SrcImageP(false);
    Session.MCXY.B = false;
    Timer1.stop();
    SrcCXY();
}

void TFormPaper::SpeedButtonFontNameMouseDown()
{
    TFormFontName* picker = hooks.fontPicker ? hooks.fontPicker() : nullptr;
    if (!picker)
        return;
    // The button's left edge less the font-name field's width (under the field's left edge),
    // and the button's bottom.
    const QPoint at = SpeedButtonFontName->mapToGlobal(
        QPoint(-MemoFontName->width(), SpeedButtonFontName->height()));
    picker->TogglePressed(at, MemoFontName->text(), 2,
                          [this](const QString& name) { SetFontName(name); });
}

namespace {

// The style commands act on a selected text or list field only.
bool isTextKind(const RPaperData* e)
{
    return e && (e->Syu == ElementKind::Text || e->Syu == ElementKind::List);
}

} // namespace

void TFormPaper::SpeedButtonFontBoldClick()
{
    RPaperData* e = selectedElement();
    if (!isTextKind(e))
        return;
    e->FontBold = GetFontBold();
    documentChanged();
    SrcImageP(false);
    PanelPSVT();
    // The frame follows the bolder (or thinner) text at once.
    int W = 0, H = 0, AllH = 0;
    GetTextWidthHeight(Session.SelectData.No, true, W, H, AllH);
    Session.MCXY.W = W;
    Session.MCXY.H = AllH;
    SrcCXY();
}

void TFormPaper::SpeedButtonFontItalicClick()
{
    RPaperData* e = selectedElement();
    if (!isTextKind(e))
        return;
    e->FontItalic = GetFontItalic();
    documentChanged();
    SrcImageP(false);
    PanelPSVT();
}

void TFormPaper::SpeedButtonFontUnderLineClick()
{
    RPaperData* e = selectedElement();
    if (!isTextKind(e))
        return;
    e->FontUnderLine = GetFontUnderLine();
    documentChanged();
    SrcImageP(false);
    PanelPSVT();
}

void TFormPaper::SpeedButtonFontStrikeClick()
{
    RPaperData* e = selectedElement();
    if (!isTextKind(e))
        return;
    e->FontStrike = GetFontStrike();
    documentChanged();
    SrcImageP(false);
    PanelPSVT();
}

void TFormPaper::SpeedButtonLCRClick(int lcr)
{
    // One of the three at most is down; all may be up.
    QToolButton* buttons[3] = {SpeedButtonLCR0, SpeedButtonLCR1, SpeedButtonLCR2};
    if (buttons[lcr]->isChecked())
        for (int i = 0; i < 3; ++i)
            if (i != lcr)
                buttons[i]->setChecked(false);
    bool any = false;
    for (RPaperData& e : m_model.PaperData) {
        if (e.Select == 1) {
            e.ListLCR = uint8_t(lcr);
            any = true;
        }
    }
    if (any)
        documentChanged();
    SrcImageP(false);
}

// ---------------------------------------------------------------- colours

std::optional<int> TFormPaper::askColor()
{
    const std::optional<QColor> chosen = m_dialogs.chooseColor(ColorDialogColor);
    if (!chosen)
        return std::nullopt;
    // The next colour dialog opens on the colour chosen last, whichever menu asked.
    ColorDialogColor = *chosen;
    return platform::fromQColor(*chosen);
}

void TFormPaper::colourSelected(const std::function<void(RPaperData&)>& set)
{
    if (RPaperData* e = selectedElement()) {
        set(*e);
        documentChanged();
    }
    SrcImageP(false);
}

void TFormPaper::setTextColour(int value)
{
    ImageFCMo->setColor(value);
    FontColor = value;
    colourSelected([value](RPaperData& e) { e.ForeColor = value; });
}

void TFormPaper::setLineColour(int value)
{
    ImageColorLine->setColor(value);
    LineColorValue = value;
    colourSelected([value](RPaperData& e) { e.ForeColor = value; });
}

void TFormPaper::MenuItemFCMo1Click()
{
    if (const std::optional<int> value = askColor())
        setTextColour(*value);
}

void TFormPaper::MenuItemFCMo2Click()
{
    setTextColour(0);
}

void TFormPaper::MenuItemBCMo1Click()
{
    const std::optional<int> value = askColor();
    if (!value)
        return;
    ImageBCMo->setColor(*value);
    colourSelected([v = *value](RPaperData& e) {
        e.BackColor = v;
        e.BackColorB = 1;
    });
}

void TFormPaper::MenuItemBCMo2Click()
{
    ImageBCMo->setTouka(true);
    colourSelected([](RPaperData& e) { e.BackColorB = 0; });
}

void TFormPaper::MenuItemLineColor1Click()
{
    if (const std::optional<int> value = askColor())
        setLineColour(*value);
}

void TFormPaper::MenuItemLineColor2Click()
{
    setLineColour(0);
}

// ---------------------------------------------------------------- lock, delete, modify

void TFormPaper::SpeedButtonLockMojiClick()
{
    if (RPaperData* e = selectedElement()) {
        e->Lock = SpeedButtonLockMoji->isChecked() ? 1 : 0;
        documentChanged();
    }
    clearSelection();
    SrcImageP(false);
    PanelPSVF();
}

void TFormPaper::SpeedButtonLockLineClick()
{
    if (RPaperData* e = selectedElement()) {
        e->Lock = SpeedButtonLockLine->isChecked() ? 1 : 0;
        documentChanged();
    }
    clearSelection();
    SrcImageP(false);
    PanelPSVF();
}

void TFormPaper::PaperDataSakujo()
{
    if (RPaperData* e = selectedElement()) {
        e->Syu = ElementKind::Deleted;
        documentChanged();
        closeKomokuOn(Session.SelectData.No);
        // The selection frame or handles of the deleted element would otherwise go on
        // blinking over the empty place.
        Timer1.stop();
        Session.MCXY.B = false;
        Session.MCXY.Syu = designer::CaretKind::None;
        SrcCXY();
        ShapePSVF();
    }
    clearSelection();
    SrcImageP(false);
    PanelPSVF();
}

void TFormPaper::Syusei()
{
    if (!editMode() || Session.SelectData.Syu == ElementKind::Deleted)
        return;
    RPaperData* e = selectedElement();
    if (!e)
        return;
    if (e->Syu == ElementKind::Text) {
        Session.ImagePDBL = true;
        m_formMoji->Nyuryoku = RNyuryoku{false, Session.SelectData.No};
        m_formMoji->setText(e->Text);
        Session.releaseElement();
        if (m_formMoji->Run(this))
            HensyuMoji(); // the commit reports the change
    } else if (e->Syu == ElementKind::List) {
        const RPaperData field = *e;
        m_formKomoku->StartForm(Session.SelectData.No);
        m_formKomoku->MemoListPicW->setText(QString::number(field.W));
        m_formKomoku->MemoListPicH->setText(QString::number(field.H));
        m_formKomoku->ComboBoxKensaku->setCurrentIndex(
            field.ListCol < m_formKomoku->ComboBoxKensaku->count() ? field.ListCol : -1);
        m_formKomoku->ComboBoxLCR->setCurrentIndex(std::min<int>(field.ListLCR, 2));
        m_formKomoku->ComboBoxTCB->setCurrentIndex(std::min<int>(field.ListTCB, 2));
        showKomoku();
    }
}
