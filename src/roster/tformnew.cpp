/*
 * Asks for a row count and a column count and leaves both as text in two line edits. Run() blocks
 * until the dialog closes and reports only whether it was accepted; the caller then takes the
 * numbers from MemoRows and MemoCols. The text is not checked here, so parsing and range checks
 * belong to whoever reads it.
 */
#include "roster/tformnew.h"

#include "model/model.h"
#include "platform/widgets/modalguard.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFormNew::TFormNew(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("ファイルを新規作成します。"), this));
    layout->addWidget(new QLabel(QStringLiteral("リストの行列数を入力してください。"), this));
    auto* grid = new QGridLayout;
    MemoRows = new QLineEdit(this);
    MemoCols = new QLineEdit(this);
    for (QLineEdit* e : {MemoRows, MemoCols}) {
        // Keeps an input method from composing text in the number fields; it does not limit them
        // to digits.
        e->setAttribute(Qt::WA_InputMethodEnabled, false);
        e->setAlignment(Qt::AlignRight);
    }
    grid->addWidget(new QLabel(QStringLiteral("行数"), this), 0, 0);
    grid->addWidget(MemoRows, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("列数"), this), 1, 0);
    grid->addWidget(MemoCols, 1, 1);
    layout->addLayout(grid);
    auto* buttons = new QHBoxLayout;
    auto* ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("キャンセル"), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    layout->addLayout(buttons);
    // Fills in the fields, so they must exist by now. Run() does not repeat it, which keeps typed
    // values, even after a cancel.
    SyokiForm();
}

void TFormNew::SyokiForm()
{
    setWindowTitle(SoftWareName);
    MemoRows->setText(QStringLiteral("30"));
    MemoCols->setText(QStringLiteral("10"));
}

bool TFormNew::Run()
{
    const platform::ModalScope modal;
    MemoRows->setFocus();
    return exec() == QDialog::Accepted;
}
