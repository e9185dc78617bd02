#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform {

// Largest picture we agree to decode, in megabytes of decoded pixels. A "picture bomb" (a small
// file that claims a huge size) is refused like any unreadable picture instead of aborting.
constexpr int ImageAllocationLimitMB = 256;

struct DecodedImage
{
    QImage image;  // null when the bytes could not be decoded
    QString error;
};

// Decodes BMP, JPEG, PNG or GIF bytes (the format is sniffed, not taken from a name).
DecodedImage decodeImage(const QByteArray& bytes);
// Reads a picture file; the format is sniffed from the content.
DecodedImage readImageFile(const QString& path);
// JPEG at quality 90.
QByteArray encodeJpeg(const QImage& image);

} // namespace platform
