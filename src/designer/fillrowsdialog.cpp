#include "designer/fillrowsdialog.h"

#include "platform/widgets/modalguard.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace designer {

FillRowsDialog::FillRowsDialog(const QString& title, int rows, int shownRow, QWidget* parent)
    : QDialog(parent), m_shownRow(shownRow)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(title);
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    RadioAll = new QRadioButton(QStringLiteral("すべての行"), this);
    RadioShown = new QRadioButton(QStringLiteral("表示中の行"), this);
    RadioRange = new QRadioButton(QStringLiteral("範囲"), this);
    const int last = std::max(1, rows);
    SpinFrom = new QSpinBox(this);
    SpinTo = new QSpinBox(this);
    for (QSpinBox* spin : {SpinFrom, SpinTo})
        spin->setRange(1, last);
    SpinFrom->setValue(1);
    SpinTo->setValue(last);
    grid->addWidget(RadioAll, 0, 0, 1, 4);
    grid->addWidget(RadioShown, 1, 0, 1, 4);
    grid->addWidget(RadioRange, 2, 0);
    grid->addWidget(SpinFrom, 2, 1);
    grid->addWidget(new QLabel(QStringLiteral("～"), this), 2, 2);
    grid->addWidget(SpinTo, 2, 3);
    layout->addLayout(grid);
    CheckSkipEmpty = new QCheckBox(QStringLiteral("空の行は出力しない"), this);
    CheckSkipEmpty->setChecked(true);
    layout->addWidget(CheckSkipEmpty);

    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("キャンセル"), QDialogButtonBox::RejectRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);

    RadioShown->setEnabled(shownRow >= 1 && shownRow <= rows);
    RadioAll->setChecked(true);
    connect(RadioRange, &QRadioButton::toggled, this, &FillRowsDialog::followRangeChoice);
    followRangeChoice();
}

void FillRowsDialog::followRangeChoice()
{
    SpinFrom->setEnabled(RadioRange->isChecked());
    SpinTo->setEnabled(RadioRange->isChecked());
}

bool FillRowsDialog::Run()
{
    const platform::ModalScope modal;
    return exec() == QDialog::Accepted;
}

render::RowChoice FillRowsDialog::choice() const
{
    render::RowChoice c;
    c.which = RadioRange->isChecked()   ? render::RowChoice::Which::Range
              : RadioShown->isChecked() ? render::RowChoice::Which::Shown
                                        : render::RowChoice::Which::All;
    c.shownRow = m_shownRow;
    c.from = SpinFrom->value();
    c.to = SpinTo->value();
    c.skipEmpty = CheckSkipEmpty->isChecked();
    return c;
}

} // namespace designer
