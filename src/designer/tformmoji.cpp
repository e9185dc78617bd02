/*
 * Takes several lines of text in a modal dialog and converts line ends at its boundary: the editor
 * is given bare LF, while text() hands out CR LF. Run places the dialog and blocks until it
 * closes, and each resize lays out the controls again through MoveForm.
 */
#include "designer/tformmoji.h"

#include "model/model.h"
#include "platform/widgets/modalguard.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <algorithm>

TFormMoji::TFormMoji(QWidget* parent) : QDialog(parent)
{
    resize(360, 220);
    Memo1 = new QPlainTextEdit(this);
    Memo1->setTabChangesFocus(true);
    Button1 = new QPushButton(QStringLiteral("決定"), this);
    Button1->setAutoDefault(false);
    Button1->resize(75, 25);
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    MoveForm();
}

void TFormMoji::SyokiForm()
{
    setWindowTitle(SoftWareName);
    Memo1->clear();
}

void TFormMoji::MoveForm()
{
    // The 40 pixels below the text hold an 8 pixel gap and the 25 pixel button: at height 220 the
    // text takes 180 and the button sits at 188.
    Memo1->setGeometry(0, 0, width(), std::max(0, height() - 40));
    Button1->move((width() - Button1->width()) / 2, Memo1->height() + 8);
}

void TFormMoji::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    MoveForm();
}

void TFormMoji::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    Memo1->setFocus();
}

bool TFormMoji::Run(QWidget* owner)
{
    // Kept above the frame, and usable while the document window is disabled behind it.
    platform::ModalGuard::adoptDialog(this, owner);
    if (owner) {
        const QRect over(owner->mapToGlobal(QPoint(0, 0)), owner->size());
        move(over.center() - QPoint(width() / 2, height() / 2));
    }
    const platform::ModalScope modal;
    return exec() == QDialog::Accepted;
}

QString TFormMoji::text() const
{
    QString t = Memo1->toPlainText();
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

void TFormMoji::setText(const QString& crlfText)
{
    QString t = crlfText;
    // Pairs go first: replacing lone CRs before them would turn one CR LF into two line breaks.
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    Memo1->setPlainText(t);
}
