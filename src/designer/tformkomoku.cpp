/*
 * Lets the user choose a roster column for a list field, with its size and alignment. StartForm
 * records the target, fills the column box and then measures, in that order because SetWH reads
 * the box's current index. Later choices measure again only while the automatic-size box is
 * ticked. The inputs come through callbacks, and the results stay in the controls when
 * HensyuKomoku is called.
 */
#include "designer/tformkomoku.h"

#include "common/helpers.h"
#include "model/model.h"
#include "platform/drawing.h"
#include "render/textlayout.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <algorithm>

namespace {

QLabel* label(const QString& text, QWidget* parent, int x, int y)
{
    auto* l = new QLabel(text, parent);
    l->setGeometry(x, y, 60, 22);
    return l;
}

} // namespace

TFormKomoku::TFormKomoku(Model& model, QWidget* parent) : QDialog(parent), m_model(model)
{
    setFixedSize(300, 232);
    Label1 = new QLabel(QStringLiteral("データを配置します"), this);
    Label1->setGeometry(12, 8, 276, 22);
    ComboBoxKensaku = new QComboBox(this);
    ComboBoxKensaku->setGeometry(12, 34, 276, 24);
    CheckBoxAutoWH = new QCheckBox(QStringLiteral("名簿の値から、幅･高さを自動設定する"), this);
    CheckBoxAutoWH->setGeometry(12, 64, 276, 22);
    label(QStringLiteral("幅"), this, 12, 92);
    MemoListPicW = new QLineEdit(this);
    MemoListPicW->setGeometry(60, 92, 70, 22);
    MemoListPicW->setAttribute(Qt::WA_InputMethodEnabled, false);
    label(QStringLiteral("高さ"), this, 150, 92);
    MemoListPicH = new QLineEdit(this);
    MemoListPicH->setGeometry(200, 92, 70, 22);
    MemoListPicH->setAttribute(Qt::WA_InputMethodEnabled, false);
    label(QStringLiteral("横位置"), this, 12, 124);
    ComboBoxLCR = new QComboBox(this);
    ComboBoxLCR->setGeometry(70, 124, 120, 24);
    ComboBoxLCR->addItems(
        {QStringLiteral("左揃え"), QStringLiteral("中央揃え"), QStringLiteral("右揃え")});
    label(QStringLiteral("縦位置"), this, 12, 156);
    ComboBoxTCB = new QComboBox(this);
    ComboBoxTCB->setGeometry(70, 156, 120, 24);
    ComboBoxTCB->addItems(
        {QStringLiteral("上詰め"), QStringLiteral("中央揃え"), QStringLiteral("下詰め")});
    Button1 = new QPushButton(QStringLiteral("決定"), this);
    Button1->setGeometry(112, 194, 75, 26);
    // A dialog's push buttons are auto-default otherwise, and Enter in a size field would press
    // this one.
    Button1->setAutoDefault(false);

    // The activated signal comes only from a choice by the user, so setting the index in code does
    // not measure again.
    connect(ComboBoxKensaku, &QComboBox::activated, this, [this] { ComboBoxKensakuChange(); });
    connect(Button1, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TFormKomoku::SyokiForm()
{
    setWindowTitle(SoftWareName);
    CheckBoxAutoWH->setChecked(true);
    MemoListPicW->setText(QStringLiteral("100"));
    MemoListPicH->setText(QStringLiteral("100"));
    ComboBoxLCR->setCurrentIndex(0);
    ComboBoxTCB->setCurrentIndex(0);
}

void TFormKomoku::StartForm(int target)
{
    // No is 0 for a new element, which is also a possible index, so New has to be tested before No
    // is used.
    Nyuryoku.New = target == NewElement;
    Nyuryoku.No = Nyuryoku.New ? 0 : target;
    SetComboBoxKensaku();
    SetWH();
}

void TFormKomoku::SetComboBoxKensaku()
{
    const QSignalBlocker block(ComboBoxKensaku);
    ComboBoxKensaku->clear();
    const Roster& t = m_model.roster;
    if (t.rowCount() > 0)
        for (int c = 0; c < t.colCount(); ++c)
            ComboBoxKensaku->addItem(t.text(0, c).toString());
    // Starts on the browse bar's column, or on the first when no callback is set. With 3 columns,
    // 2 is kept, while 3 or -1 leaves nothing chosen.
    const int wanted = currentColumn ? currentColumn() : 0;
    ComboBoxKensaku->setCurrentIndex(wanted >= 0 && wanted < ComboBoxKensaku->count() ? wanted
                                                                                      : -1);
}

void TFormKomoku::SetWH()
{
    const platform::CellFont font(fontName ? fontName() : QString(),
                                  fontSize ? IVal(fontSize()) : 0);
    int w = MinSide;
    int h = MinSide;
    const int col = ComboBoxKensaku->currentIndex();
    const Roster& t = m_model.roster;
    // Row 0 is measured too, so the item name also fits. With no column chosen the loop does not
    // run and the size stays 10 by 10.
    for (int r = 0; col >= 0 && r < t.rowCount(); ++r) {
        if (col >= t.colCount())
            continue;
        // A cell of nonzero kind asks for at least 160 each way instead of being measured as text.
        // Together with a text cell of 200 by 24 the result is 200 by 160, as each side keeps its
        // own maximum.
        if (t.kind(r, col) != 0) {
            w = std::max(w, PictureSide);
            h = std::max(h, PictureSide);
            continue;
        }
        const render::TextMetrics m = render::measureText(font, t.text(r, col).toString());
        w = std::max(w, m.W);
        h = std::max(h, m.H);
    }
    MemoListPicW->setText(QString::number(w));
    MemoListPicH->setText(QString::number(h));
}

void TFormKomoku::ComboBoxKensakuChange()
{
    if (CheckBoxAutoWH->isChecked())
        SetWH();
}

void TFormKomoku::Button1Click()
{
    // Runs while the dialog is still open; the callback is optional, and the dialog closes either
    // way.
    if (HensyuKomoku)
        HensyuKomoku();
    close();
}
