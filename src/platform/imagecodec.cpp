#include "platform/imagecodec.h"

#include "common/messages.h"
#include "platform/heifcodec.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// What the JPEG markers say about a stream, read without decoding it.
struct JpegLayout
{
    bool complete = false;    // the end-of-image marker is reached
    bool huffman = false;     // a sequential, progressive or lossless Huffman-coded frame
    qint64 largestPlane = 0;  // 8 x 8 blocks of the component with the most of them
    qint64 entropyBytes = 0;  // bytes of entropy-coded data in all scans
    qsizetype firstScan = -1; // where the first scan's entropy-coded data starts
};

// The JPEG decoder pads a cut-off stream with a made-up end and returns a picture whose lower
// part is grey, as if it had read it whole. Walk the markers instead, and count what the scans
// hold.
JpegLayout scanJpeg(const QByteArray& bytes)
{
    JpegLayout layout;
    const auto byte = [&bytes](qsizetype i) { return uchar(bytes[i]); };
    const auto be16 = [&byte](qsizetype i) { return (int(byte(i)) << 8) | byte(i + 1); };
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
        if (marker == 0xD9) {
            layout.complete = true;
            return layout;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7) || marker == 0x00) {
            i += 2;
            continue;
        }
        if (i + 3 >= n)
            return layout;
        const qsizetype length = be16(i + 2);
        if (length < 2)
            return layout;
        // Start of frame: every marker C0..CF except DHT (C4), JPG (C8) and DAC (CC).
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame && i + 2 + length <= n && length >= 8) {
            const qsizetype f = i + 4;
            const int height = be16(f + 1);
            const int width = be16(f + 3);
            const int components = byte(f + 5);
            // Hierarchical and arithmetic-coded frames can hold a plane in far fewer bits.
            layout.huffman = marker <= 0xC3;
            layout.largestPlane = 0;
            if (length >= 8 + 3 * components && components > 0) {
                int hMax = 0, vMax = 0;
                for (int c = 0; c < components; ++c) {
                    hMax = std::max(hMax, byte(f + 7 + 3 * c) >> 4);
                    vMax = std::max(vMax, byte(f + 7 + 3 * c) & 0x0F);
                }
                for (int c = 0; c < components && hMax > 0 && vMax > 0; ++c) {
                    const int h = byte(f + 7 + 3 * c) >> 4;
                    const int v = byte(f + 7 + 3 * c) & 0x0F;
                    const qint64 cols = (qint64(width) * h + hMax - 1) / hMax;
                    const qint64 rows = (qint64(height) * v + vMax - 1) / vMax;
                    layout.largestPlane =
                        std::max(layout.largestPlane, ((cols + 7) / 8) * ((rows + 7) / 8));
                }
            }
        }
        i += 2 + length;
        if (marker != 0xDA)
            continue;
        // Entropy-coded data: 0xFF is only ever followed by a stuffed 0x00, a restart
        // marker or fill; anything else is the next marker.
        const qsizetype scanStart = i;
        if (layout.firstScan < 0 && i <= n)
            layout.firstScan = i;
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
        layout.entropyBytes += std::max<qsizetype>(std::min(i, n) - scanStart, 0);
    }
    return layout;
}

// Every block of a Huffman-coded plane takes at least one bit (its DC code), so a stream with
// fewer bytes than an eighth of its blocks cannot hold the picture it claims: the decoder would
// paint it grey and call it a success.
bool jpegHoldsItsPicture(const JpegLayout& layout)
{
    return !layout.huffman || layout.entropyBytes * 8 >= layout.largestPlane;
}

bool tooLargeToDecode(QSize size)
{
    return size.isValid() &&
           qint64(size.width()) * size.height() * 4 > qint64(ImageAllocationLimitMB) * 1024 * 1024;
}

const QString TooLargeMessage = messages::ImageDataTooLarge;
const QString TooLittleDataMessage = messages::ImageDataShort;

// The size the header gives, when it is one we agree to decode.
ImageProbe probeHeader(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty())
        return {QSize(), reader.errorString()};
    if (tooLargeToDecode(size))
        return {QSize(), TooLargeMessage};
    return {size, QString()};
}

// The checks that need no pixels. On success the returned probe carries the header's size.
ImageProbe probe(const QByteArray& bytes)
{
    if (bytes.isEmpty())
        return {QSize(), messages::ImageDataEmpty};
    if (bytes.startsWith("\xFF\xD8")) {
        const JpegLayout layout = scanJpeg(bytes);
        if (!layout.complete)
            return {QSize(), messages::ImageDataCut};
        if (!jpegHoldsItsPicture(layout))
            return {QSize(), TooLittleDataMessage};
    }
    return probeHeader(bytes);
}

} // namespace

ImageProbe probeImage(const QByteArray& bytes)
{
    return probe(bytes);
}

std::optional<ImageProbe> probeImageStart(const QByteArray& head, qint64 length,
                                          QByteArrayView lastBytes)
{
    if (head.size() >= length)
        return probe(head.left(qsizetype(length)));
    if (head.startsWith("\xFF\xD8")) {
        const JpegLayout layout = scanJpeg(head);
        // The frame and the first scan's header come before any picture data.
        if (layout.firstScan < 0 || layout.firstScan > head.size())
            return std::nullopt;
        // Its end within head: the walk saw the whole stream, what follows is not the picture's.
        if (layout.complete)
            return jpegHoldsItsPicture(layout) ? probeHeader(head)
                                               : ImageProbe{QSize(), TooLittleDataMessage};
        // Entropy-coded data cannot hold FF D9: a stream that ends with it was written whole.
        // One that does not may be cut short, or carry data after its end (some cameras add
        // their own): only the whole walk can tell.
        if (!lastBytes.endsWith("\xFF\xD9"))
            return std::nullopt;
        // The scans are taken to fill what follows, the end marker apart: at most what the
        // whole walk would count.
        JpegLayout whole = layout;
        whole.entropyBytes = length - layout.firstScan - 2;
        if (!jpegHoldsItsPicture(whole))
            return ImageProbe{QSize(), TooLittleDataMessage};
        return probeHeader(head);
    }
    // Other formats keep their size at the start; a header longer than head is read again
    // with more.
    const ImageProbe found = probeHeader(head);
    if (!found.readable() && found.error != TooLargeMessage)
        return std::nullopt;
    return found;
}

QSize fittedWithin(QSize size, int maxSide)
{
    const int longest = std::max(size.width(), size.height());
    if (longest <= maxSide || maxSide <= 0)
        return size;
    const auto side = [&](int s) {
        return std::clamp(int(std::lround(double(s) * maxSide / longest)), 1, maxSide);
    };
    return QSize(side(size.width()), side(size.height()));
}

QString imageFailureMessage(ImageFailure failure, QSize size)
{
    switch (failure) {
    case ImageFailure::None:
        return QString();
    case ImageFailure::CannotOpen:
        return messages::ImageCannotOpen;
    case ImageFailure::Damaged:
        return messages::ImageDamaged;
    case ImageFailure::UnknownFormat:
        return messages::ImageUnknownFormat;
    case ImageFailure::TooLarge:
        if (size.isValid())
            return messages::ImageTooLargeSized.arg(size.width()).arg(size.height());
        return messages::ImageTooLarge;
    }
    return QString();
}

DecodedImage decodeImage(const QByteArray& bytes, QSize scaledTo)
{
    const ImageProbe checked = probe(bytes);
    if (!checked.readable())
        return {QImage(), checked.error};
    QImageReader::setAllocationLimit(ImageAllocationLimitMB);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(false);
    if (scaledTo.isValid() && !scaledTo.isEmpty() && scaledTo != checked.size)
        reader.setScaledSize(scaledTo);
    DecodedImage result;
    if (!reader.read(&result.image)) {
        result.image = QImage();
        result.error = reader.errorString();
    }
    return result;
}

DecodedImage readImageFile(const QString& path, int maxSide)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QImage(), imageFailureMessage(ImageFailure::CannotOpen), ImageFailure::CannotOpen};
    // A picture file larger than any picture we would decode is not read into memory.
    if (file.size() > qint64(ImageAllocationLimitMB) * 1024 * 1024)
        return {QImage(), imageFailureMessage(ImageFailure::TooLarge), ImageFailure::TooLarge};
    // Read whole, so that a cut-off JPEG file is recognised as such.
    return takeInImage(file.readAll(), maxSide);
}

namespace {

DecodedImage refused(ImageFailure failure, QSize size = QSize())
{
    return {QImage(), imageFailureMessage(failure, size), failure};
}

// What Qt's readers give for the formats we name in the message; its other plugins (icons,
// Targa, WAP bitmaps) recognise too little of a file to tell a picture from chance bytes.
bool takenInFormat(const QByteArray& format)
{
    static const QByteArray formats[] = {"bmp", "jpeg", "png", "gif", "webp", "tiff"};
    return std::find(std::begin(formats), std::end(formats), format) != std::end(formats);
}

// The JPEG decoder shrinks by 1/2, 1/4 or 1/8 while decoding. The smallest of those still at
// least target is asked for; our smooth scaling then makes the exact size, where the decoder's
// own would only drop pixels. Qt picks the shrink from the integer ratio of the sides, which a
// side rounded down keeps at the intended one.
QSize jpegDecodedSize(QSize own, QSize target)
{
    for (const int d : {8, 4, 2}) {
        const QSize reduced(own.width() / d, own.height() / d);
        if (reduced.width() >= target.width() && reduced.height() >= target.height())
            return reduced;
    }
    return own;
}

} // namespace

DecodedImage takeInImage(const QByteArray& bytes, int maxSide)
{
    if (bytes.isEmpty())
        return refused(ImageFailure::Damaged);
    if (looksLikeHeif(bytes))
        return decodeHeif(bytes, maxSide);
    if (bytes.startsWith("\xFF\xD8")) {
        const JpegLayout layout = scanJpeg(bytes);
        if (!layout.complete || !jpegHoldsItsPicture(layout))
            return refused(ImageFailure::Damaged);
    }
    QImageReader::setAllocationLimit(ImageAllocationLimitMB);
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Qt turns the picture by the camera's orientation tag after decoding (and after scaling,
    // whose size is in the file's own orientation). The JPEG we store carries no tag, so what
    // is drawn later is never turned a second time.
    reader.setAutoTransform(true);
    // A reader that recognises the content names its format: then a size it cannot read is a
    // damaged picture, not a kind we do not know.
    const QByteArray format = reader.format();
    if (!takenInFormat(format))
        return refused(ImageFailure::UnknownFormat);
    const QSize own = reader.size();
    if (!own.isValid() || own.isEmpty())
        return refused(ImageFailure::Damaged);
    const QSize target = fittedWithin(own, maxSide);
    QSize decoded = own;
    if (target != own) {
        decoded = format == "jpeg" ? jpegDecodedSize(own, target) : target;
        reader.setScaledSize(decoded);
    }
    // Formats other than JPEG are decoded whole before scaling: the budget is for that.
    if (tooLargeToDecode(format == "jpeg" ? decoded : own))
        return refused(ImageFailure::TooLarge, own);
    QImage image;
    if (!reader.read(&image))
        return refused(ImageFailure::Damaged);
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;
    const QSize upright = turned ? target.transposed() : target;
    if (image.size() != upright)
        image = image.scaled(upright, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return {image, QString(), ImageFailure::None};
}

QImage flattenOnWhite(const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image;
    QImage flat(image.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    QPainter(&flat).drawImage(0, 0, image);
    return flat;
}

QByteArray encodeJpeg(const QImage& image, QString* error)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    if (!writer.write(flattenOnWhite(image))) {
        if (error)
            *error = writer.errorString();
        return {};
    }
    return bytes;
}

} // namespace platform
