#include "platform/clipboard.h"

#include "platform/imagecodec.h"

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
    // Encoded bytes go through our decoder, with its pixel budget, like a picture file: a
    // pasted picture bomb is refused instead of decoded, and a photo arrives upright and no
    // larger than a file would. Only an image put there as pixels (by this program) is taken
    // as it is.
    if (const QMimeData* data = QGuiApplication::clipboard()->mimeData()) {
        for (const char* type : {"image/png", "image/jpeg", "image/bmp", "image/gif", "image/webp",
                                 "image/tiff", "image/heic", "image/heif"}) {
            const QString format = QLatin1String(type);
            if (data->hasFormat(format))
                return takeInImage(data->data(format)).image;
        }
    }
    return QGuiApplication::clipboard()->image();
}

} // namespace platform
