#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

namespace platform {

// Largest picture we agree to decode, in megabytes of decoded pixels. A "picture bomb" (a small
// file that claims a huge size) is refused like any unreadable picture instead of aborting.
constexpr int ImageAllocationLimitMB = 256;

// The longest side a JPEG file can record.
constexpr int JpegMaxSide = 65500;

// The longest side of a picture taken in: an A4 sheet at 300 dpi, more than any sheet prints.
// A phone's photo is kept at a few megabytes instead of ten times that.
constexpr int TakenInMaxSide = 3508;

// Why a picture could not be read, for a message that helps the user do something about it.
enum class ImageFailure {
    None,
    CannotOpen,    // the file itself (missing, no permission)
    Damaged,       // cut off or corrupt
    UnknownFormat, // not a picture, or one of a kind we do not read
    TooLarge,      // more pixels than we agree to decode, even scaled down
};

struct DecodedImage
{
    QImage image; // null when the bytes could not be decoded
    QString error;
    ImageFailure failure = ImageFailure::None;
};

// size reduced so that its longer side is at most maxSide, each side rounded to the nearest
// pixel and at least one; size itself when it fits.
QSize fittedWithin(QSize size, int maxSide);

// The reason in Japanese, as the user reads it; size is the picture's own, for TooLarge.
QString imageFailureMessage(ImageFailure failure, QSize size = QSize());

struct ImageProbe
{
    QSize size;    // as the header gives it; invalid when the picture is unreadable
    QString error; // empty when the picture looks readable
    bool readable() const { return error.isEmpty(); }
};

// What can be known of a picture without decoding its pixels: the size from its header, and for
// JPEG whether the stream is whole and carries enough data for the size it claims. Cheap enough
// to run on every picture of a file while reading it.
ImageProbe probeImage(const QByteArray& bytes);
// The same from the first bytes of a picture of `length` bytes and its last two, for a picture
// that stays in its file: the header gives the size, and a JPEG's frame says how much data it
// needs, which the rest of the stream must be able to hold and end. Nothing when the start
// cannot tell (the header goes on past it, or the stream does not end as a whole one does):
// give more of the picture, the whole at worst. Given the whole picture, exactly probeImage.
std::optional<ImageProbe> probeImageStart(const QByteArray& head, qint64 length,
                                          QByteArrayView lastBytes);

// Decodes BMP, JPEG, PNG or GIF bytes (the format is sniffed, not taken from a name). With a
// valid scaledTo smaller than the picture, the result has that size and a JPEG is decoded at a
// reduced scale, so a large photo drawn small never needs its full-size pixels.
// For drawing pictures already stored: they are upright, so an orientation tag is not applied.
DecodedImage decodeImage(const QByteArray& bytes, QSize scaledTo = QSize());
// Decodes a picture being taken in (a file chosen or dropped, bytes pasted): BMP, JPEG, PNG, GIF,
// WebP, TIFF or HEIC, sniffed from the content. The result is upright (a camera's orientation
// tag applied) and its longer side at most maxSide, proportions kept; a large JPEG is
// decoded at a reduced scale, so its full-size pixels are never needed. On failure the reason.
DecodedImage takeInImage(const QByteArray& bytes, int maxSide = TakenInMaxSide);
// Reads a picture file and takes it in as takeInImage does; the format is sniffed from the content.
DecodedImage readImageFile(const QString& path, int maxSide = TakenInMaxSide);
// JPEG has no alpha: transparency is laid onto white, as the desktop's bitmaps would look.
QImage flattenOnWhite(const QImage& image);
// JPEG at quality 90, flattened onto white; empty with *error set when the image cannot be encoded.
QByteArray encodeJpeg(const QImage& image, QString* error = nullptr);

} // namespace platform
