// Pictures of an opened file stay in it: they are read when drawn or saved, copied across by a
// save, follow the file a save puts in place, and a file shortened behind the program's back
// neither crashes a drawing nor ends in a broken save.
#include "model/bytesource.h"
#include "model/picturecache.h"
#include "model/tformdata.h"
#include "model/tvdformat.h"
#include "platform/imagecodec.h"
#include "platform/scripteddialogs.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUndoStack>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A picture with detail, so that its JPEG is of some size and its pixels tell it apart.
QByteArray jpegOf(int width, int height, int seed)
{
    QImage image(width, height, QImage::Format_RGB32);
    quint32 noise = quint32(seed);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Unsigned arithmetic wraps, so the same seed gives the same noise on each run. The
            // shift by 26 in the pixel keeps the top six bits, 0 to 63, as blue.
            noise = noise * 1664525u + 1013904223u;
            // Red starts at seed * 80 modulo 256, so the seeds differ even at the left edge: 80
            // for seed 1, 160 for 2, 240 for 3, and 320 - 256 = 64 for 4.
            image.setPixel(
                x, y,
                qRgb((x * 255 / width + seed * 80) % 256, y * 255 / height, int(noise >> 26)));
        }
    return platform::encodeJpeg(image);
}

// How many descriptors of this process still lead to a file that was at path and is gone
// (replaced by a save, or removed).
int openReplacedFiles(const QString& path)
{
    const QFileInfo info(path);
    // Linux shows the link of an unlinked open file as its resolved path followed by " (deleted)".
    // Only the directory is made canonical, since canonicalFilePath() is empty for a file that no
    // longer exists.
    const QByteArray replaced =
        QFile::encodeName(QFileInfo(info.absolutePath()).canonicalFilePath() + QLatin1Char('/') +
                          info.fileName() + QStringLiteral(" (deleted)"));
    int n = 0;
    const QString fds = QStringLiteral("/proc/self/fd/");
    // Links to deleted files count as broken, and QDir lists those only with QDir::System; without
    // it the count would stay 0.
    for (const QString& fd :
         QDir(fds).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[4096];
        const ssize_t length =
            readlink(QFile::encodeName(fds + fd).constData(), target, sizeof target);
        // readlink() writes no terminating zero, hence the explicit length. It gives -1 for a
        // descriptor closed since the listing, which is skipped.
        if (length > 0 && QByteArray(target, length) == replaced)
            ++n;
    }
    return n;
}

// Bytes in memory that count how many of them were read.
class CountingSource final : public ByteSource
{
public:
    explicit CountingSource(const QByteArray& bytes) : ByteSource(bytes.size()), m_bytes(bytes) {}
    qint64 read(qint64 offset, char* to, qint64 n) const override
    {
        const qint64 got = m_bytes.read(offset, to, n);
        // A negative result from a failed read must not lower the count.
        bytesRead += std::max<qint64>(got, 0);
        return got;
    }
    mutable qint64 bytesRead = 0;

private:
    MemorySource m_bytes;
};

class PictureFileTest : public ::testing::Test
{
protected:
    // Writes a file with three roster pictures and one document picture from a model of its own.
    // The member model stays empty until a test loads the file, so its pictures can only have come
    // from there.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The cache is one instance for the whole process and would otherwise carry over from the
        // test before.
        PictureCache::instance().clear();
        Model m;
        m.roster.resize(2, 4);
        for (int r = 0; r < 4; ++r)
            m.roster.setRowHeight(r, 20);
        m.roster.setText(0, 1, QStringLiteral("写真"));
        // Row 0 is the heading, so row r holds cells[r - 1]: row 2 is the 200 x 300 picture.
        for (int r = 1; r <= 3; ++r)
            m.roster.setPicture(r, 1, Picture::fromJpeg(cells[r - 1]));
        m.document.addPicture(Picture::fromJpeg(stored));
        original = WriteTvd(m);
        writeAll(file(), original);
    }

    QString file() const { return dir.filePath(QStringLiteral("photos.tvd")); }
    const PictureRef& cell(int row) const { return model.roster.picture(row, 1); }

    const QByteArray cells[3] = {jpegOf(120, 90, 1), jpegOf(200, 300, 2), jpegOf(64, 64, 3)};
    const QByteArray stored = jpegOf(90, 60, 4);
    QByteArray original;
    QTemporaryDir dir;
    Model model;
    platform::ScriptedDialogs dialogs;
    // Works on model and dialogs, so it must be declared after them: they are then built before it
    // and destroyed after it.
    TFormData data{model, dialogs};
};

} // namespace

TEST_F(PictureFileTest, PicturesStayInTheFileAndDrawFromIt)
{
    ASSERT_TRUE(data.FileLoadAll(file()));
    for (int r = 1; r <= 3; ++r) {
        ASSERT_TRUE(cell(r));
        EXPECT_NE(cell(r)->source(), nullptr) << "row " << r << " holds its bytes";
        // Decoded from the same JPEG bytes as the drawn picture, so the loss of compression is
        // equal on both sides and pixels can be compared exactly.
        const QImage expected = QImage::fromData(cells[r - 1]);
        EXPECT_EQ(cell(r)->size(), expected.size());
        const QImage drawn = cell(r)->image();
        ASSERT_EQ(drawn.size(), expected.size());
        EXPECT_EQ(drawn.pixel(3, 3), expected.pixel(3, 3));
    }
    EXPECT_EQ(model.document.pictures()[0]->image().size(), QSize(90, 60));
    EXPECT_EQ(cell(2)->jpegBytes(), cells[1]);
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(PictureFileTest, SavesCopyThemByteForByteAndFollowTheNewFile)
{
    ASSERT_TRUE(data.FileLoadAll(file()));
    // Kept for its address alone and not followed after the save, which may let the source go.
    const ByteSource* opened = cell(1)->source();

    ASSERT_TRUE(data.FileSaveAll(file()));
    EXPECT_EQ(readAll(file()), original);
    // Read from the file just written now; the one replaced is let go.
    EXPECT_NE(cell(1)->source(), opened);
    // One source serves the roster's and the document's pictures alike.
    EXPECT_EQ(cell(1)->source(), model.document.pictures()[0]->source());
    EXPECT_EQ(openReplacedFiles(file()), 0);

    // Saved again, over the file they are read from, and once more elsewhere.
    model.roster.setText(1, 0, QStringLiteral("1"));
    ASSERT_TRUE(data.FileSaveAll(file()));
    const QByteArray changed = readAll(file());
    EXPECT_EQ(changed, WriteTvd(model));
    EXPECT_EQ(openReplacedFiles(file()), 0);
    const QString other = dir.filePath(QStringLiteral("copy.tvd"));
    ASSERT_TRUE(data.FileSaveAll(other));
    EXPECT_EQ(readAll(other), changed);
    // With the name gone, the bytes below cannot come from opening this path again.
    QFile::remove(file());
    for (int r = 1; r <= 3; ++r)
        EXPECT_EQ(cell(r)->jpegBytes(), cells[r - 1]);
    EXPECT_EQ(model.document.pictures()[0]->jpegBytes(), stored);
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(PictureFileTest, APictureOnlyTheHistoryHoldsKeepsItsReplacedFileOpen)
{
    ASSERT_TRUE(data.FileLoadAll(file()));
    {
        // The inner braces end the edit before the save, so that the clearing is a finished step
        // that undo() can take back.
        const auto edit = data.edit(QStringLiteral("クリア"));
        model.roster.clearCell(2, 1);
    }
    ASSERT_TRUE(data.FileSaveAll(file()));
    // The cleared picture is out of the roster but undo may still need its bytes, so exactly one
    // descriptor to the replaced file remains.
    EXPECT_EQ(openReplacedFiles(file()), 1);

    data.history().undo();
    ASSERT_TRUE(cell(2));
    EXPECT_EQ(cell(2)->image().size(), QSize(200, 300));
    ASSERT_TRUE(data.FileSaveAll(file()));
    EXPECT_EQ(readAll(file()), original);
    EXPECT_EQ(openReplacedFiles(file()), 0) << "the history's picture follows the new file";
}

TEST_F(PictureFileTest, AFileShortenedWhileOpenDrawsNothingAndIsNotSaved)
{
    // Pictures lie in the file as their plain JPEG bytes, so a search finds where one starts.
    const qsizetype lastCell = original.indexOf(cells[2]);
    ASSERT_GT(lastCell, 0);
    struct Case
    {
        const char* what;
        qint64 size;
        bool firstDraws;
        // Also decides whether a save must succeed: one picture that cannot be read is enough to
        // refuse it.
        bool lastDraws;
    };
    const Case cases[] = {
        {"emptied", 0, false, false},
        {"cut inside the last roster picture", lastCell + cells[2].size() / 2, true, false},
        // Every picture is still whole: the save puts the whole file back.
        {"cut after the pictures", original.size() - 20, true, true},
    };
    const QString copy = dir.filePath(QStringLiteral("copy.tvd"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(copy);
        writeAll(file(), original);
        ASSERT_TRUE(data.FileLoadAll(file()));
        // Shortens the file in place, so the source already open sees the cut. Putting a new file
        // at the path would leave the old one whole behind its descriptor.
        ASSERT_TRUE(QFile::resize(file(), c.size));
        // Forces the drawings below to go to the file instead of showing an image decoded earlier.
        PictureCache::instance().clear();

        EXPECT_EQ(cell(1)->image().isNull(), !c.firstDraws);
        EXPECT_EQ(cell(3)->image().isNull(), !c.lastDraws);
        EXPECT_EQ(cell(3)->jpegBytes().isEmpty(), !c.lastDraws);

        const int shown = int(dialogs.messages.size());
        // Elsewhere and over the file itself.
        for (const QString& target : {copy, file()}) {
            // A missing target counts as empty bytes, so a refused save must leave it as it was,
            // whether it existed or not.
            const QByteArray before = QFile::exists(target) ? readAll(target) : QByteArray();
            EXPECT_EQ(data.FileSaveAll(target), c.lastDraws);
            if (c.lastDraws) {
                EXPECT_EQ(readAll(target), original);
            } else {
                EXPECT_EQ(QFile::exists(target) ? readAll(target) : QByteArray(), before);
            }
        }
        if (c.lastDraws)
            continue;
        // One message for each of the two refused saves.
        ASSERT_EQ(dialogs.messages.size(), shown + 2);
        EXPECT_TRUE(dialogs.messages.last().contains(
            QStringLiteral("ほかのプログラムによって変更された可能性があります")))
            << dialogs.messages.last().toStdString();
    }
}

TEST_F(PictureFileTest, APipeIsReadWholeAsItCannotBeReadAgain)
{
    const QString fifo = dir.filePath(QStringLiteral("pipe.tvd"));
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // A reader that gives up early fails the test rather than end it.
    std::signal(SIGPIPE, SIG_IGN);
    // Opening a pipe blocks until its other end is opened too, so writing and loading on one
    // thread would wait forever.
    std::thread writer([&] {
        QFile f(fifo);
        if (f.open(QIODevice::WriteOnly))
            f.write(original);
    });
    // The result is checked only after join(): a failed ASSERT returns at once, and destroying a
    // thread not yet joined ends the program.
    const bool read = data.FileLoadAll(fifo);
    writer.join();
    ASSERT_TRUE(read);
    EXPECT_EQ(cell(2)->image().size(), QSize(200, 300));
    // The pipe has been drained by now, so these picture bytes can only come from memory.
    EXPECT_EQ(WriteTvd(model), original);
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(PictureFileTest, ADamagedFileIsRefusedAndLeftClosed)
{
    // Lengths that run past the end of the file, inside and after the pictures.
    for (const qsizetype size : {original.indexOf(cells[1]) + 10, original.size() - 1}) {
        writeAll(file(), original.left(size));
        dialogs.expectMessage(DamagedFileMessage, platform::Answer::Ok);
        EXPECT_FALSE(data.FileLoadAll(file()));
        EXPECT_EQ(model.roster.rowCount(), 0);
        // The link of a descriptor left open reads " (deleted)" only once the name is gone, so the
        // file is removed before counting.
        QFile::remove(file());
        EXPECT_EQ(openReplacedFiles(file()), 0);
    }
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST(PictureHeader, IsJudgedFromTheFirstBytesAsFromTheWhole)
{
    const QByteArray large = jpegOf(900, 700, 5); // well past the first bytes read
    ASSERT_GT(large.size(), 40000);
    QByteArray trailer = large + QByteArray(3000, 'x'); // data after the end marker
    const qsizetype sos = large.indexOf("\xFF\xDA");
    ASSERT_GT(sos, 0);
    // The big-endian length counts its own two bytes but not the marker. With 00 0C it is 12, and
    // the scan data starts at sos + 14, which is where the next line cuts.
    const int sosLength = (uchar(large[sos + 2]) << 8) | uchar(large[sos + 3]);
    QByteArray claiming = large.left(sos + 2 + sosLength) + QByteArray(6000, '\0');
    claiming.append("\xFF\xD9");
    const qsizetype sof = claiming.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    // After the marker (2 bytes), the length (2) and the precision (1) come the height at +5 and
    // the width at +7, high byte first: 8000 is 1F 40.
    claiming[sof + 5] = char(8000 >> 8); // 8000 x 8000 over 6000 bytes of data
    claiming[sof + 6] = char(8000 & 0xFF);
    claiming[sof + 7] = char(8000 >> 8);
    claiming[sof + 8] = char(8000 & 0xFF);
    QByteArray exifLike = large;
    // A long application block before the frame, as cameras write.
    QByteArray app(70000, 'e');
    app.prepend("\xFF\xE1\xFF\xFF", 4);
    // The length FF FF covers itself and 65533 bytes of filler; with the marker that makes 65537
    // bytes. They go in at 2, right behind the start marker.
    exifLike.insert(2, app.left(4 + 0xFFFF - 2));

    struct Case
    {
        const char* what;
        QByteArray bytes;
        bool readable;
    };
    const Case cases[] = {
        {"whole", large, true},
        {"cut short", large.left(large.size() * 2 / 3), false},
        {"with data after its end", trailer, true},
        {"claiming more than it holds", claiming, false},
        {"with a long header", exifLike, true},
        {"small and whole", jpegOf(16, 16, 6), true},
        {"not a picture", QByteArray(9000, 'z'), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::ImageProbe whole = platform::probeImage(c.bytes);
        ASSERT_EQ(whole.readable(), c.readable) << whole.error.toStdString();
        // The eight bytes in front give the picture an offset other than 0, so a read that ignored
        // it would meet dashes instead of the header.
        const auto source = std::make_shared<CountingSource>(QByteArray(8, '-') + c.bytes);
        const PictureRef p = Picture::inSource(source, 8, c.bytes.size());
        EXPECT_EQ(p->isDecodable(), c.readable);
        EXPECT_EQ(p->size(), c.readable ? whole.size : QSize(0, 0));
        // Only the "whole" case has this size. Its picture is over 40000 bytes, and judging it may
        // read less than an eighth of them.
        if (c.bytes.size() == large.size()) {
            EXPECT_LT(source->bytesRead, large.size() / 8) << "the whole picture was read";
        }
    }
}
