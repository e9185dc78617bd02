// Pictures that claim more than they hold, or are not what their name says: each is refused
// with a reason (a file chosen) or, inside a .tvd, draws nothing while its bytes are kept and it
// is counted for the message, and none of them costs much memory.
#include "model/tvdformat.h"
#include "platform/imagecodec.h"

#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QByteArray fixture(const char* name)
{
    QFile f(QStringLiteral(TAVELIN_SOURCE_DIR "/tests/model/reliability/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << name;
    return f.readAll();
}

QByteArray smallJpeg()
{
    QImage img(64, 64, QImage::Format_RGB32);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            img.setPixel(x, y, qRgb(x * 4, y * 4, (x ^ y) * 4));
    return platform::encodeJpeg(img);
}

// The headers of a real JPEG with its frame saying 8000 x 8000, then the end marker straight
// after the scan header: a decoder that trusted it would paint 8000 x 8000 grey pixels.
QByteArray jpegClaimingWithoutData()
{
    const QByteArray jpeg = smallJpeg();
    const qsizetype sof = jpeg.indexOf("\xFF\xC0");
    const qsizetype sos = jpeg.indexOf("\xFF\xDA");
    if (sof < 0 || sos < 0)
        return {};
    const int sosLength = qFromBigEndian<quint16>(jpeg.constData() + sos + 2);
    QByteArray claim = jpeg.left(sos + 2 + sosLength) + QByteArray("\xFF\xD9", 2);
    qToBigEndian<quint16>(8000, claim.data() + sof + 5);
    qToBigEndian<quint16>(8000, claim.data() + sof + 7);
    return claim;
}

struct Bomb
{
    const char* name;
    const char* fileName; // as the user would have it on disk
    QByteArray bytes;
};

std::vector<Bomb> bombs()
{
    const QByteArray jpeg = smallJpeg();
    return {
        {"30000 x 30000 PNG", "huge.png", fixture("png30000.png")},
        {"JPEG claiming 8000 x 8000 without data", "claim.jpg", jpegClaimingWithoutData()},
        {"truncated JPEG", "cut.jpg", jpeg.left(jpeg.size() / 2)},
        {"the huge PNG named .jpg", "huge.jpg", fixture("png30000.png")},
        {"text named .jpg", "notes.jpg", QByteArray("氏名,住所\r\n山田,東京\r\n")},
    };
}

// Everything a user can do with them: choose each as a file, and open a .tvd holding each as a
// roster cell picture and as a document picture, then draw them. Returns what went wrong.
std::string takeEveryBomb()
{
    QTemporaryDir dir;
    std::string wrong;
    const std::vector<Bomb> all = bombs();
    Model m;
    m.roster.resize(int(all.size()) + 1, 2);
    for (size_t i = 0; i < all.size(); ++i) {
        const QString path = dir.filePath(QLatin1String(all[i].fileName));
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(all[i].bytes) != all[i].bytes.size())
            return "cannot write " + path.toStdString();
        f.close();
        const platform::DecodedImage chosen = platform::readImageFile(path);
        if (!chosen.image.isNull() || chosen.error.isEmpty())
            wrong += std::string(all[i].name) + ": chosen as a file, not refused with a reason\n";

        m.roster.setPicture(1, int(i) + 1, Picture::fromJpeg(all[i].bytes));
        m.document.addPicture(Picture::fromJpeg(all[i].bytes));
    }

    const TvdResult read = ReadTvd(WriteTvd(m), 20);
    const auto* c = std::get_if<TvdContent>(&read);
    if (!c)
        return "the file holding them was refused";
    if (c->undecodablePictures != int(2 * all.size()))
        wrong += "counted " + std::to_string(c->undecodablePictures) + " unreadable pictures\n";
    for (size_t i = 0; i < all.size(); ++i) {
        for (const PictureRef& p : {c->roster.picture(1, i + 1), c->PicData[i]}) {
            if (!p || p->jpegBytes() != all[i].bytes)
                wrong += std::string(all[i].name) + ": bytes not kept\n";
            else if (!p->image(QSize(800, 800)).isNull() || !p->image().isNull())
                wrong += std::string(all[i].name) + ": drawn\n";
        }
    }
    return wrong;
}

// Runs work in a forked child and gives the child's peak resident size in MB, which the kernel
// reports once it has ended; -1 when the child failed or could not run. A failing work fails
// the test.
long peakOfChild(const std::function<bool()>& work)
{
    fflush(nullptr);
    const pid_t child = fork();
    if (child == 0)
        _exit(work() ? 0 : 1);
    int status = 0;
    rusage usage{};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status)) {
        ADD_FAILURE() << "the child did not run to its end";
        return -1;
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
    return usage.ru_maxrss / 1024;
}

} // namespace

TEST(PictureBombs, AreRefusedOrKeptUndrawn)
{
    EXPECT_EQ(takeEveryBomb(), "");
}

TEST(PictureBombs, CostLittleMemory)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own memory makes the resident size meaningless";
#endif
    // In a child, so that its peak resident size is the test's own and not the whole program's
    // so far; the kernel reports it once the child has ended.
    const long peakMB = peakOfChild([] { return takeEveryBomb().empty(); });
    RecordProperty("peak_resident_mb", int(peakMB));
    EXPECT_LT(peakMB, 300) << "peak resident size " << peakMB << " MB";
}

namespace {

// A 108-megapixel photo as the largest phone cameras take: sky over a field with a red mark at
// the top left, flat enough to write quickly and compress to a few megabytes. Its full-size
// pixels would be 432 MB, over the decoding budget; decoded at half scale they are a quarter.
QString writeLargePhoto(const QString& dir)
{
    const QString path = dir + QStringLiteral("/IMG_0001.JPG");
    // A palette picture holds a byte a pixel, so writing it costs the test a quarter as much.
    QImage photo(12000, 9000, QImage::Format_Indexed8);
    photo.setColorTable({qRgb(90, 150, 230), qRgb(40, 120, 40), qRgb(220, 30, 30)});
    for (int y = 0; y < photo.height(); ++y) {
        uchar* line = photo.scanLine(y);
        memset(line, y < 6000 ? 0 : 1, size_t(photo.width()));
        if (y < 1500)
            memset(line, 2, 2000);
    }
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    return writer.write(photo) ? path : QString();
}

bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 24 && std::abs(qGreen(a) - qGreen(b)) <= 24 &&
           std::abs(qBlue(a) - qBlue(b)) <= 24;
}

// Takes the photo in as a chosen file is, then draws what was stored; what went wrong.
std::string takeInLargePhoto(const QString& path)
{
    platform::DecodedImage taken = platform::readImageFile(path);
    if (taken.image.isNull())
        return "refused: " + taken.error.toStdString();
    const PictureRef picture = Picture::fromImage(std::move(taken.image));
    std::string wrong;
    // 9000 x 3508 / 12000 is 2631 exactly.
    if (picture->size() != QSize(3508, 2631))
        wrong += "stored at " + std::to_string(picture->width()) + " x " +
                 std::to_string(picture->height()) + "\n";
    const QByteArray stored = picture->jpegBytes();
    const QImage shown = platform::decodeImage(stored).image;
    if (shown.size() != picture->size())
        wrong += "the stored bytes do not decode at the stored size\n";
    else if (!near(shown.pixel(100, 100), qRgb(220, 30, 30)) ||
             !near(shown.pixel(3400, 100), qRgb(90, 150, 230)) ||
             !near(shown.pixel(3400, 2500), qRgb(40, 120, 40)))
        wrong += "the stored picture is not the photo, upright\n";
    return wrong;
}

} // namespace

TEST(LargePhoto, IsTakenInScaledWithoutItsFullSizePixels)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = writeLargePhoto(dir.path());
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(takeInLargePhoto(path), "");
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's own memory makes the resident size meaningless";
#endif
    // Again in a child, whose peak resident size is the taking in alone. Qt scales and converts
    // large images on its global thread pool; a child would inherit the pool's idle threads
    // as bookkeeping only and wait for them forever, so the pool is emptied first.
    QThreadPool::globalInstance()->waitForDone();
    const long peakMB = peakOfChild([&path] { return takeInLargePhoto(path).empty(); });
    RecordProperty("peak_resident_mb", int(peakMB));
    // The full-size pixels alone would be 432 MB.
    EXPECT_LT(peakMB, 250) << "peak resident size " << peakMB << " MB";
}
