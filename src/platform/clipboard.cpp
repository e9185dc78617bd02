#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace platform {

void setClipboardText(const QString& text)
{
    QGuiApplication::clipboard()->setText(text);
}

bool clipboardHasText()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

QString clipboardText()
{
    return QGuiApplication::clipboard()->text();
}

bool clipboardHasImage()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasImage();
}

QImage clipboardImage()
{
    return QGuiApplication::clipboard()->image();
}

} // namespace platform
