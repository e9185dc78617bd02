#include "platform/imagecodec.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

namespace platform {

namespace {

// The JPEG decoder pads a cut-off stream with a made-up end and returns a picture whose lower
// part is grey, as if it had read it whole. Walk the markers instead: a stream that ends
// before its end-of-image marker is refused like any unreadable picture.
bool jpegReachesItsEnd(const QByteArray& bytes)
{
    const auto byte = [&bytes](qsizetype i) { return uchar(bytes[i]); };
    const qsizetype n = bytes.size();
    qsizetype i = 2; // after the start-of-image marker
    while (i + 1 < n) {
        if (byte(i) != 0xFF) {
            ++i; // stray bytes between segments; the decoder skips them too
            continue;
        }
        const uchar marker = byte(i + 1);
        if (marker == 0xFF) {
            ++i; // fill byte
            continue;
        }
        if (marker == 0xD9)
            return true;
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x00) {
            i += 2;
            continue;
        }
        if (i + 3 >= n)
            return false;
        const qsizetype length = (qsizetype(byte(i + 2)) << 8) | byte(i + 3);
        if (length < 2)
            return false;
        i += 2 + length;
        if (marker != 0xDA)
            continue;
        // Entropy-coded data: 0xFF is only ever followed by a stuffed 0x00, a restart
        // marker or fill; anything else is the next marker.
        while (i + 1 < n) {
            if (byte(i) == 0xFF) {
                const uchar next = byte(i + 1);
                if (next != 0x00 && next != 0xFF && !(next >= 0xD0 && next <= 0xD7))
                    break;
                i += next == 0xFF ? 1 : 2;
            } else {
                ++i;
            }
        }
    }
    return false;
}

DecodedImage decodeFrom(QIODevice* device)
{
    QImageReader::setAllocationLimit(ImageAllocationLimitMB);
    QImageReader reader(device);
    reader.setAutoTransform(false);
    DecodedImage result;
    const QSize size = reader.size();
    if (size.isValid() &&
        qint64(size.width()) * size.height() * 4 > qint64(ImageAllocationLimitMB) * 1024 * 1024) {
        result.error = QStringLiteral("画像が大きすぎます。");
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
        return {QImage(), QStringLiteral("画像データがありません。")};
    if (bytes.startsWith("\xFF\xD8") && !jpegReachesItsEnd(bytes))
        return {QImage(), QStringLiteral("画像データが途中で切れています。")};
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
    // A picture file larger than any picture we would decode is not read into memory.
    if (file.size() > qint64(ImageAllocationLimitMB) * 1024 * 1024)
        return {QImage(), QStringLiteral("画像が大きすぎます。")};
    // Read whole, so that a cut-off JPEG file is recognised as such.
    return decodeImage(file.readAll());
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
