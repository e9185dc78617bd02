#include "platform/imagecodec.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace platform {

namespace {

DecodedImage decodeFrom(QIODevice* device)
{
    QImageReader::setAllocationLimit(ImageAllocationLimitMB);
    QImageReader reader(device);
    reader.setAutoTransform(false);
    DecodedImage result;
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() * 4 >
                              qint64(ImageAllocationLimitMB) * 1024 * 1024) {
        result.error = QStringLiteral("too large");
        return result;
    }
    if (!reader.read(&result.image)) {
        result.image = QImage();
        result.error = reader.errorString();
    }
    return result;
}

} // namespace

DecodedImage decodeImage(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {QImage(), QStringLiteral("empty")};
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return decodeFrom(&buffer);
}

DecodedImage readImageFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QImage(), file.errorString()};
    return decodeFrom(&file);
}

QByteArray encodeJpeg(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    // JPEG has no alpha: flatten onto white as the desktop's bitmaps would look.
    QImage flat = image;
    if (image.hasAlphaChannel()) {
        flat = QImage(image.size(), QImage::Format_RGB32);
        flat.fill(Qt::white);
        QPainter(&flat).drawImage(0, 0, image);
    }
    if (!writer.write(flat))
        return {};
    return bytes;
}

} // namespace platform
