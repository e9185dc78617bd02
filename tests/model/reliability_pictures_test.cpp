// Pictures that claim more than they hold, or are not what their name says: each is refused
// with a reason (a file chosen) or, inside a .tvd, draws nothing while its bytes are kept and it
// is counted for the message, and none of them costs much memory.
#include "model/tvdformat.h"
#include "platform/imagecodec.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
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
    fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(takeEveryBomb().empty() ? 0 : 1);
    int status = 0;
    rusage usage{};
    ASSERT_EQ(wait4(child, &status, 0, &usage), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    const long peakMB = usage.ru_maxrss / 1024;
    RecordProperty("peak_resident_mb", int(peakMB));
    EXPECT_LT(peakMB, 300) << "peak resident size " << peakMB << " MB";
}
