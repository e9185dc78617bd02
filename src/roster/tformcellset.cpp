/*
 * Asks for a column's horizontal and vertical alignment in a small modal dialog. The constructor
 * builds the controls and fills both lists through SyokiForm; Run presets them, blocks until the
 * user closes the dialog and reports only OK or not. The caller then reads the chosen indexes from
 * the two public combo boxes.
 */
#include "roster/tformcellset.h"

#include "model/model.h"
#include "platform/widgets/modalguard.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

TFormCellSet::TFormCellSet(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(321, 137);
    auto* heading = new QLabel(QStringLiteral("文字の配置"), this);
    heading->setGeometry(12, 8, 200, 18);
    auto* l1 = new QLabel(QStringLiteral("横位置"), this);
    l1->setGeometry(24, 32, 120, 18);
    ComboBoxAlign = new QComboBox(this);
    ComboBoxAlign->setGeometry(24, 52, 130, 24);
    auto* l2 = new QLabel(QStringLiteral("縦位置"), this);
    l2->setGeometry(168, 32, 120, 18);
    ComboBoxTCB = new QComboBox(this);
    ComboBoxTCB->setGeometry(168, 52, 130, 24);
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setGeometry(24, 96, 170, 28);
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    cancel->setGeometry(208, 96, 90, 28);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    SyokiForm();
}

void TFormCellSet::SyokiForm()
{
    setWindowTitle(SoftWareName + QStringLiteral(" - セルの書式設定"));
    // Refilling the lists passes through several current indexes, which listeners should not take
    // for choices.
    const QSignalBlocker b1(ComboBoxAlign);
    const QSignalBlocker b2(ComboBoxTCB);
    ComboBoxAlign->clear();
    // The order is the meaning: Run uses the stored value as the index, so 0 is left, 1 centre and
    // 2 right, and below 0 is top, 1 centre and 2 bottom.
    ComboBoxAlign->addItems(
        {QStringLiteral("左揃え"), QStringLiteral("中央揃え"), QStringLiteral("右揃え")});
    ComboBoxTCB->clear();
    ComboBoxTCB->addItems(
        {QStringLiteral("上詰め"), QStringLiteral("中央揃え"), QStringLiteral("下詰め")});
    ComboBoxAlign->setCurrentIndex(0);
    ComboBoxTCB->setCurrentIndex(0);
}

bool TFormCellSet::Run(int align, int tcb, QPoint globalPos)
{
    // A value outside the lists (possible in files) shows no choice rather than a wrong one.
    ComboBoxAlign->setCurrentIndex(align >= 0 && align < 3 ? align : -1);
    ComboBoxTCB->setCurrentIndex(tcb >= 0 && tcb < 3 ? tcb : -1);
    move(globalPos);
    // Lives until the function returns, so it covers the whole of exec.
    const platform::ModalScope modal;
    return exec() == QDialog::Accepted;
}
