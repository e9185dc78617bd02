#include "platform/imagecodec.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>
#include <libheif/heif.h>

namespace {

using platform::decodeImage;
using platform::encodeJpeg;
using platform::readImageFile;

// Four flat quadrants: red, green, blue, white. Flat areas survive JPEG nearly unchanged.
QImage quadrants(int w = 32, int h = 24)
{
    QImage image(w, h, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.fillRect(0, 0, w / 2, h / 2, QColor(255, 0, 0));
    painter.fillRect(w / 2, 0, w - w / 2, h / 2, QColor(0, 255, 0));
    painter.fillRect(0, h / 2, w / 2, h - h / 2, QColor(0, 0, 255));
    painter.fillRect(w / 2, h / 2, w - w / 2, h - h / 2, QColor(255, 255, 255));
    return image;
}

QImage noise(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 37 + y * 11) % 256, (x * y) % 256, (x ^ y) * 4 % 256));
    return image;
}

QByteArray written(const QImage& image, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    EXPECT_TRUE(writer.write(image)) << format << ": " << writer.errorString().toStdString();
    return bytes;
}

// Qt reads GIF but cannot write it: a GIF with a 128-colour palette whose LZW stream uses only
// literal codes (a clear code every 100 pixels keeps every code eight bits wide).
QByteArray gifOf(const QImage& image)
{
    const QRgb palette[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(255, 255, 255)};
    QByteArray gif("GIF89a");
    const auto le16 = [&gif](int v) { gif.append(char(v & 0xFF)).append(char(v >> 8)); };
    le16(image.width());
    le16(image.height());
    gif.append(char(0xF6)).append('\0').append('\0');
    for (int i = 0; i < 128; ++i) {
        const QRgb c = i < 4 ? palette[i] : qRgb(0, 0, 0);
        gif.append(char(qRed(c))).append(char(qGreen(c))).append(char(qBlue(c)));
    }
    gif.append(',');
    le16(0);
    le16(0);
    le16(image.width());
    le16(image.height());
    gif.append('\0').append(char(7));

    QByteArray codes;
    int sinceClear = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (sinceClear++ % 100 == 0)
                codes.append(char(128)); // clear
            int index = 0;
            while (index < 3 && palette[index] != (image.pixel(x, y) | 0xFF000000u))
                ++index;
            codes.append(char(index));
        }
    codes.append(char(129)); // end of information
    for (qsizetype i = 0; i < codes.size(); i += 255) {
        const QByteArray block = codes.mid(i, 255);
        gif.append(char(block.size())).append(block);
    }
    gif.append('\0').append(';');
    return gif;
}

QByteArray encoded(const QImage& image, const char* format)
{
    return qstrcmp(format, "gif") == 0 ? gifOf(image) : written(image, format);
}

bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

void expectQuadrants(const QImage& image, int tolerance)
{
    ASSERT_FALSE(image.isNull());
    ASSERT_EQ(image.size(), QSize(32, 24));
    EXPECT_TRUE(near(image.pixel(4, 4), qRgb(255, 0, 0), tolerance));
    EXPECT_TRUE(near(image.pixel(27, 4), qRgb(0, 255, 0), tolerance));
    EXPECT_TRUE(near(image.pixel(4, 19), qRgb(0, 0, 255), tolerance));
    EXPECT_TRUE(near(image.pixel(27, 19), qRgb(255, 255, 255), tolerance));
}

TEST(ImageCodec, JpegRoundTrip)
{
    const QByteArray jpeg = encodeJpeg(quadrants());
    ASSERT_TRUE(jpeg.startsWith("\xFF\xD8\xFF"));
    const platform::DecodedImage decoded = decodeImage(jpeg);
    EXPECT_TRUE(decoded.error.isEmpty()) << decoded.error.toStdString();
    expectQuadrants(decoded.image, 12);

    // Bytes after the end marker (some cameras pad their files) do not matter.
    expectQuadrants(decodeImage(jpeg + QByteArray(100, '\0')).image, 12);
}

TEST(ImageCodec, ProgressiveJpegWithSeveralScansDecodes)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    ASSERT_TRUE(writer.write(noise(64, 64)));
    ASSERT_GT(bytes.count("\xFF\xDA"), 1);
    const platform::DecodedImage decoded = decodeImage(bytes);
    EXPECT_EQ(decoded.image.size(), QSize(64, 64)) << decoded.error.toStdString();
    EXPECT_TRUE(decodeImage(bytes.left(bytes.size() * 2 / 3)).image.isNull());
}

TEST(ImageCodec, EncodesAtQualityNinety)
{
    // A noisy picture, whose bytes depend on the quality: ours must be those of quality 90.
    const QImage picture = noise(64, 64);
    QByteArray reference;
    QBuffer buffer(&reference);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(90);
    ASSERT_TRUE(writer.write(picture));
    EXPECT_EQ(encodeJpeg(picture), reference);
}

TEST(ImageCodec, DecodesEveryAcceptedFormatBySniffing)
{
    for (const char* format : {"png", "bmp", "gif", "jpeg"}) {
        const QByteArray bytes = encoded(quadrants(), format);
        const platform::DecodedImage decoded = decodeImage(bytes);
        EXPECT_TRUE(decoded.error.isEmpty()) << format << ": " << decoded.error.toStdString();
        SCOPED_TRACE(format);
        expectQuadrants(decoded.image, 12);
    }
}

TEST(ImageCodec, ReadsFilesByContentNotByName)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // A PNG that calls itself a JPEG.
    const QString path = dir.filePath(QStringLiteral("写真.jpg"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(written(quadrants(), "png"));
    file.close();
    expectQuadrants(readImageFile(path).image, 0);

    const platform::DecodedImage missing = readImageFile(dir.filePath(QStringLiteral("none.png")));
    EXPECT_TRUE(missing.image.isNull());
    EXPECT_FALSE(missing.error.isEmpty());
}

void expectRefused(const QByteArray& bytes, const char* what)
{
    const platform::DecodedImage decoded = decodeImage(bytes);
    EXPECT_TRUE(decoded.image.isNull()) << what;
    EXPECT_FALSE(decoded.error.isEmpty()) << what;
}

TEST(ImageCodec, DamagedBytesGiveANullImageWithAnError)
{
    expectRefused(QByteArray(), "empty");
    expectRefused(QByteArray("this is not a picture at all"), "text");
    expectRefused(QByteArray(1000, '\xFF'), "0xFF bytes");

    // Cut in the headers, in the middle of the picture data (which the JPEG decoder would
    // otherwise fill with grey and call a success) and just before the end marker.
    const QByteArray jpeg = encodeJpeg(noise(256, 256));
    const qsizetype scan = jpeg.indexOf("\xFF\xDA");
    ASSERT_GT(scan, 0);
    for (const qsizetype cut :
         {qsizetype(2), qsizetype(20), scan + (jpeg.size() - scan) / 2, jpeg.size() - 2})
        expectRefused(jpeg.left(cut), "cut JPEG");

    const QByteArray png = written(quadrants(256, 256), "png");
    expectRefused(png.left(png.size() / 2), "cut PNG");
    const QByteArray bmp = written(quadrants(), "bmp");
    expectRefused(bmp.left(40), "cut BMP");
}

TEST(ImageCodec, APictureBombIsRefusedNotAllocated)
{
    // A valid small PNG whose header then claims 60000 x 60000 pixels (the CRC is fixed up,
    // so only the size gives it away).
    QByteArray png = written(quadrants(), "png");
    qToBigEndian<quint32>(60000, png.data() + 16);
    qToBigEndian<quint32>(60000, png.data() + 20);
    quint32 crc = 0xFFFFFFFFu;
    for (int i = 12; i < 29; ++i) {
        crc ^= uchar(png[i]);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    qToBigEndian<quint32>(~crc, png.data() + 29);
    expectRefused(png, "PNG bomb");

    QByteArray bmp = written(quadrants(), "bmp");
    qToLittleEndian<qint32>(60000, bmp.data() + 18);
    qToLittleEndian<qint32>(60000, bmp.data() + 22);
    expectRefused(bmp, "BMP bomb");

    QByteArray gif = gifOf(quadrants());
    qToLittleEndian<quint16>(60000, gif.data() + 6);
    qToLittleEndian<quint16>(60000, gif.data() + 8);
    expectRefused(gif, "GIF bomb");

    // JPEG: the frame header (SOF0) holds height then width.
    QByteArray jpeg = encodeJpeg(quadrants());
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    qToBigEndian<quint16>(60000, jpeg.data() + sof + 5);
    qToBigEndian<quint16>(60000, jpeg.data() + sof + 7);
    expectRefused(jpeg, "JPEG bomb");
}

TEST(ImageCodec, AlphaIsFlattenedOnWhiteForJpeg)
{
    QImage image(32, 24, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 24; ++y)
        for (int x = 16; x < 32; ++x)
            image.setPixel(x, y, qRgba(0, 0, 0, 255));
    const platform::DecodedImage decoded = decodeImage(encodeJpeg(image));
    ASSERT_FALSE(decoded.image.isNull()) << decoded.error.toStdString();
    EXPECT_TRUE(near(decoded.image.pixel(4, 12), qRgb(255, 255, 255), 8));
    EXPECT_TRUE(near(decoded.image.pixel(27, 12), qRgb(0, 0, 0), 8));

    // Half-transparent red on white is pink.
    QImage half(16, 16, QImage::Format_ARGB32);
    half.fill(qRgba(255, 0, 0, 128));
    const QImage pink = decodeImage(encodeJpeg(half)).image;
    ASSERT_FALSE(pink.isNull());
    EXPECT_TRUE(near(pink.pixel(8, 8), qRgb(255, 127, 127), 10));
}

TEST(ImageCodec, ANullImageEncodesToNothing)
{
    EXPECT_TRUE(encodeJpeg(QImage()).isEmpty());
}

TEST(ImageCodec, AnImageWiderThanJpegCanHoldFailsWithTheEncodersReason)
{
    QString error;
    EXPECT_TRUE(
        encodeJpeg(QImage(platform::JpegMaxSide + 1, 2, QImage::Format_RGB32), &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    EXPECT_FALSE(
        encodeJpeg(QImage(platform::JpegMaxSide, 2, QImage::Format_RGB32), &error).isEmpty());
    EXPECT_TRUE(error.isEmpty());
}

// A real JPEG whose frame header was changed to claim another size: a header probe alone, and
// the decoder, which pads the missing data with grey, would both call it fine.
QByteArray claimingSize(const QByteArray& jpeg, int w, int h)
{
    QByteArray bytes = jpeg;
    qsizetype sof = bytes.indexOf("\xFF\xC0"); // baseline
    if (sof < 0)
        sof = bytes.indexOf("\xFF\xC2"); // progressive
    EXPECT_GT(sof, 0);
    qToBigEndian<quint16>(quint16(h), bytes.data() + sof + 5);
    qToBigEndian<quint16>(quint16(w), bytes.data() + sof + 7);
    return bytes;
}

QByteArray progressive(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(true);
    EXPECT_TRUE(writer.write(image));
    return bytes;
}

TEST(ImageCodec, ProbeTellsTheSizeAndRefusesAJpegWithoutDataForIt)
{
    QImage flat(2000, 1500, QImage::Format_RGB32);
    flat.fill(Qt::gray);
    const QByteArray small = encodeJpeg(quadrants(16, 16));
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QSize size; // invalid: unreadable
    };
    const Case cases[] = {
        {"photo", encodeJpeg(noise(640, 480)), QSize(640, 480)},
        // One flat colour is the least data a picture can take; it still has its bits.
        {"flat", encodeJpeg(flat), QSize(2000, 1500)},
        {"flat progressive", progressive(flat), QSize(2000, 1500)},
        {"png", written(quadrants(), "png"), QSize(32, 24)},
        {"claims 8000 x 8000", claimingSize(small, 8000, 8000), QSize()},
        {"claims 2000 x 30", claimingSize(small, 2000, 30), QSize()},
        {"progressive claims 8000 x 8000", claimingSize(progressive(quadrants(16, 16)), 8000, 8000),
         QSize()},
        {"cut", small.left(small.size() - 2), QSize()},
        {"text", QByteArray("not a picture"), QSize()},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        const platform::ImageProbe probe = platform::probeImage(tc.bytes);
        const platform::DecodedImage decoded = decodeImage(tc.bytes);
        if (tc.size.isValid()) {
            EXPECT_TRUE(probe.readable()) << probe.error.toStdString();
            EXPECT_EQ(probe.size, tc.size);
            EXPECT_EQ(decoded.image.size(), tc.size) << decoded.error.toStdString();
        } else {
            EXPECT_FALSE(probe.readable());
            EXPECT_FALSE(probe.error.isEmpty());
            // What the probe refuses is never decoded into a grey picture either.
            EXPECT_TRUE(decoded.image.isNull());
            EXPECT_FALSE(decoded.error.isEmpty());
        }
    }
}

TEST(ImageCodec, DecodesAtTheSizeItIsDrawn)
{
    for (const char* format : {"jpeg", "png"}) {
        SCOPED_TRACE(format);
        const QByteArray bytes = encoded(quadrants(800, 600), format);
        // Also a drawn size of other proportions: the picture is stretched to it.
        for (const QSize drawn : {QSize(80, 60), QSize(100, 30)}) {
            const QImage image = decodeImage(bytes, drawn).image;
            ASSERT_EQ(image.size(), drawn);
            const int w = drawn.width(), h = drawn.height();
            EXPECT_TRUE(near(image.pixel(w / 4, h / 4), qRgb(255, 0, 0), 16));
            EXPECT_TRUE(near(image.pixel(w * 3 / 4, h / 4), qRgb(0, 255, 0), 16));
            EXPECT_TRUE(near(image.pixel(w / 4, h * 3 / 4), qRgb(0, 0, 255), 16));
            EXPECT_TRUE(near(image.pixel(w * 3 / 4, h * 3 / 4), qRgb(255, 255, 255), 16));
        }
    }
}

// ---------------------------------------------------------------- pictures taken in

// The four corners of a picture as the quadrant colours they show (R, G, B, W), top-left,
// top-right, bottom-left, bottom-right; '?' for a corner near none of them.
std::string corners(const QImage& image)
{
    if (image.isNull())
        return "null";
    const int w = image.width(), h = image.height();
    const int m = std::min(w, h) / 16;
    std::string seen;
    for (const QPoint at :
         {QPoint(m, m), QPoint(w - 1 - m, m), QPoint(m, h - 1 - m), QPoint(w - 1 - m, h - 1 - m)}) {
        const QRgb c = image.pixel(at);
        char name = '?';
        for (const auto& [letter, colour] :
             {std::pair{'R', qRgb(255, 0, 0)}, std::pair{'G', qRgb(0, 255, 0)},
              std::pair{'B', qRgb(0, 0, 255)}, std::pair{'W', qRgb(255, 255, 255)}})
            if (near(c, colour, 40))
                name = letter;
        seen += name;
    }
    return seen;
}

// The picture as a camera stores it when held other than upright: the pixels as the sensor
// read them, and an Exif segment (a big-endian TIFF header with one IFD entry, Orientation)
// right after the start-of-image marker, where cameras put it.
QByteArray withOrientation(const QByteArray& jpeg, int orientation)
{
    QByteArray tiff("MM\0*\0\0\0\x08", 8);
    tiff.append("\0\x01", 2);                   // one entry
    tiff.append("\x01\x12\0\x03\0\0\0\x01", 8); // Orientation, SHORT, count 1
    tiff.append(char(0)).append(char(orientation)).append(2, '\0');
    tiff.append(4, '\0'); // no next IFD
    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF));
    return jpeg.left(2) + segment + payload + jpeg.mid(2);
}

// A HEIC as a phone writes one, encoded by libheif; orientation is recorded as a rotation box.
QByteArray heicOf(const QImage& picture, heif_orientation orientation = heif_orientation_normal)
{
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder);
    heif_encoder_set_lossy_quality(encoder, 90);
    heif_image* image = nullptr;
    heif_image_create(rgb.width(), rgb.height(), heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                      &image);
    heif_image_add_plane(image, heif_channel_interleaved, rgb.width(), rgb.height(), 8);
    int stride = 0;
    uint8_t* plane = heif_image_get_plane(image, heif_channel_interleaved, &stride);
    for (int y = 0; y < rgb.height(); ++y)
        memcpy(plane + y * stride, rgb.constScanLine(y), size_t(rgb.width()) * 3);
    heif_encoding_options* options = heif_encoding_options_alloc();
    options->image_orientation = orientation;
    const heif_error encoded = heif_context_encode_image(context, image, encoder, options, nullptr);
    EXPECT_EQ(encoded.code, heif_error_Ok) << encoded.message;
    heif_encoding_options_free(options);
    heif_image_release(image);
    heif_encoder_release(encoder);

    QByteArray bytes;
    heif_writer writer{};
    writer.writer_api_version = 1;
    writer.write = [](heif_context*, const void* data, size_t size, void* userdata) {
        static_cast<QByteArray*>(userdata)->append(static_cast<const char*>(data), qsizetype(size));
        return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
    };
    heif_context_write(context, &writer, &bytes);
    heif_context_free(context);
    return bytes;
}

QByteArray turnedTiff(const QImage& picture, QImageIOHandler::Transformations transformation)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "tiff");
    writer.setTransformation(transformation);
    EXPECT_TRUE(writer.write(picture)) << writer.errorString().toStdString();
    return bytes;
}

TEST(TakeIn, ACamerasOrientationIsAppliedOnceAndNotStored)
{
    const QByteArray jpeg = encodeJpeg(quadrants(64, 48));
    // The stored quadrants are red, green / blue, white; each corner string is what an upright
    // view shows, worked out from the orientation's definition (mirror, then turn clockwise).
    const struct
    {
        int orientation;
        const char* upright;
    } cases[] = {
        {1, "RGBW"}, {2, "GRWB"}, {3, "WBGR"}, {4, "BWRG"},
        {5, "RBGW"}, {6, "BRWG"}, {7, "WGBR"}, {8, "GWRB"},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.orientation);
        const QByteArray tagged = withOrientation(jpeg, tc.orientation);
        const QString path = dir.filePath(QStringLiteral("photo%1.jpg").arg(tc.orientation));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(tagged);
        file.close();
        const platform::DecodedImage taken = readImageFile(path);
        ASSERT_FALSE(taken.image.isNull()) << taken.error.toStdString();
        EXPECT_EQ(taken.image.size(), tc.orientation >= 5 ? QSize(48, 64) : QSize(64, 48));
        EXPECT_EQ(corners(taken.image), tc.upright);

        // What is stored carries no tag of its own, and drawing it later turns nothing again.
        const QByteArray stored = encodeJpeg(taken.image);
        EXPECT_FALSE(stored.contains("Exif"));
        EXPECT_EQ(corners(decodeImage(stored).image), tc.upright);
    }
    // Stored pictures are drawn as their bytes lie, at the size their header gives: even one
    // that carries a tag (the program never wrote such) is not turned out of that size.
    EXPECT_EQ(corners(decodeImage(withOrientation(jpeg, 6)).image), "RGBW");
}

TEST(TakeIn, WebPTiffAndHeicArriveUpright)
{
    const QList<QByteArray> writable = QImageWriter::supportedImageFormats();
    // The test command installs Qt's extra image plugins and libheif with its encoder: a
    // missing one is a broken setup, not a reason to pass.
    ASSERT_TRUE(writable.contains("webp")) << "Qt's WebP plugin is missing";
    ASSERT_TRUE(writable.contains("tiff")) << "Qt's TIFF plugin is missing";
    ASSERT_TRUE(heif_have_encoder_for_format(heif_compression_HEVC)) << "no HEVC encoder";
    const QImage picture = quadrants(64, 48);
    const struct
    {
        const char* name;
        QByteArray bytes;
        const char* upright;
    } cases[] = {
        {"webp", written(picture, "webp"), "RGBW"},
        {"tiff", written(picture, "tiff"), "RGBW"},
        {"tiff turned clockwise", turnedTiff(picture, QImageIOHandler::TransformationRotate90),
         "BRWG"},
        {"heic", heicOf(picture), "RGBW"},
        {"heic turned clockwise", heicOf(picture, heif_orientation_rotate_90_cw), "BRWG"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        const platform::DecodedImage taken = platform::takeInImage(tc.bytes);
        ASSERT_FALSE(taken.image.isNull()) << taken.error.toStdString();
        EXPECT_EQ(corners(taken.image), tc.upright);
    }
}

TEST(TakeIn, LargePicturesAreScaledToA4At300DpiKeepingProportions)
{
    const auto jpeg = [](QSize size, int orientation = 1) {
        return withOrientation(encodeJpeg(quadrants(size.width(), size.height())), orientation);
    };
    const struct
    {
        const char* name;
        QByteArray bytes;
        QSize taken;
        const char* upright;
    } cases[] = {
        // Decoded at half size by the JPEG decoder, then scaled the rest of the way.
        {"jpeg 4000 x 3000", jpeg(QSize(4000, 3000)), QSize(3508, 2631), "RGBW"},
        // Scaled in the file's own orientation, then turned: upright and the same size.
        {"jpeg 4000 x 3000 held upright", jpeg(QSize(4000, 3000), 6), QSize(2631, 3508), "BRWG"},
        // Too small to shrink while decoding.
        {"jpeg 5000 x 3333", jpeg(QSize(5000, 3333)), QSize(3508, 2338), "RGBW"},
        // 101 x 3508 / 7016 is 50.5: rounded, not cut.
        {"png 7016 x 101", written(quadrants(7016, 101), "png"), QSize(3508, 51), "RGBW"},
        {"jpeg that fits", jpeg(QSize(3508, 200)), QSize(3508, 200), "RGBW"},
        {"heic 3600 x 400", heicOf(quadrants(3600, 400)), QSize(3508, 390), "RGBW"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        const platform::DecodedImage taken = platform::takeInImage(tc.bytes);
        ASSERT_FALSE(taken.image.isNull()) << taken.error.toStdString();
        EXPECT_EQ(taken.image.size(), tc.taken);
        EXPECT_EQ(corners(taken.image), tc.upright);
    }
}

TEST(TakeIn, ARefusalSaysWhy)
{
    using platform::ImageFailure;
    QFile bomb(QStringLiteral(TAVELIN_SOURCE_DIR "/tests/model/reliability/png30000.png"));
    ASSERT_TRUE(bomb.open(QIODevice::ReadOnly));
    const QByteArray jpeg = encodeJpeg(noise(256, 256));
    const QByteArray png = written(quadrants(256, 256), "png");
    const QByteArray heic = heicOf(noise(256, 256));
    const struct
    {
        const char* name;
        QByteArray bytes;
        ImageFailure failure;
        const char* saying;
    } cases[] = {
        {"empty", QByteArray(), ImageFailure::Damaged, "壊れて"},
        {"cut JPEG", jpeg.left(jpeg.size() / 2), ImageFailure::Damaged, "途中で切れて"},
        {"cut PNG", png.left(png.size() / 2), ImageFailure::Damaged, "壊れて"},
        {"cut HEIC", heic.left(heic.size() / 2), ImageFailure::Damaged, "壊れて"},
        {"text", QByteArray("氏名,住所\r\n"), ImageFailure::UnknownFormat,
         "BMP, JPEG, PNG, GIF, WebP, TIFF, HEIC"},
        // Qt reads icons, but they are no photos and not in the list the message gives.
        {"icon", written(quadrants(), "ico"), ImageFailure::UnknownFormat, "対応していない"},
        // PNG cannot be decoded scaled: its whole pixels would be 3.6 GB.
        {"30000 x 30000 PNG", bomb.readAll(), ImageFailure::TooLarge, "30000 × 30000"},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        const platform::DecodedImage taken = platform::takeInImage(tc.bytes);
        EXPECT_TRUE(taken.image.isNull());
        EXPECT_EQ(taken.failure, tc.failure);
        EXPECT_TRUE(taken.error.contains(QString::fromUtf8(tc.saying)))
            << taken.error.toStdString();
    }
}

} // namespace
