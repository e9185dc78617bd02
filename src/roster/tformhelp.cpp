/*
 * Shows a fixed, read-only help text in a resizable modal dialog. SyokiForm sets text and size,
 * resizeEvent lays out the controls, and Run centres the dialog on its owner's window.
 */
#include "roster/tformhelp.h"

#include "model/model.h"
#include "platform/widgets/modalguard.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

TFormHelp::TFormHelp(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    auto* heading = new QLabel(QStringLiteral("ヘルプ"), this);
    heading->setGeometry(8, 4, 200, 18);
    m_text = new QPlainTextEdit(this);
    m_text->setReadOnly(true);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->resize(75, 25);
    connect(m_ok, &QPushButton::clicked, this, &QDialog::accept);
    SyokiForm();
}

void TFormHelp::SyokiForm()
{
    setWindowTitle(SoftWareName);
    m_text->setPlainText(
        QStringLiteral("名簿に入力できる画像の形式は、BMP,JPG,PNG,GIF,WebP,TIFF,HEICです。"));
    // Brings a resizeEvent that uses m_ok and m_text, so both must exist before this runs.
    resize(294, 136);
}

void TFormHelp::Run()
{
    if (parentWidget()) {
        const QRect owner = parentWidget()->window()->geometry();
        move(owner.center() - QPoint(width() / 2, height() / 2));
    }
    const platform::ModalScope modal;
    exec();
}

void TFormHelp::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // At 294 by 136 the 75 by 25 button lands at 109, 103, and the text above it is 103 - 16 - 24
    // = 63 high.
    m_ok->move((width() - m_ok->width()) / 2, height() - 8 - m_ok->height());
    m_text->setGeometry(0, 24, width(), std::max(m_ok->y() - 16 - 24, 0));
}
