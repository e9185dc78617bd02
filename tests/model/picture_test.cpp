/*
 * Pictures are followed from an image to JPEG bytes, through the file and back to drawn pixels.
 * Colours are compared with a tolerance because JPEG loses detail. The last test also watches the
 * cache of decoded images, which is a single instance shared by the whole process, so its budget
 * and content must be handled with care between tests.
 */
#include "model/picture.h"
#include "model/picturecache.h"
#include "model/tvdformat.h"
#include "platform/imagecodec.h"

#include <gtest/gtest.h>

namespace {

bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

// A smaller budget for one test, put back afterwards.
class CacheBudget
{
public:
    // The old budget is read in the initialiser, before the body replaces it; the other way round
    // it would be lost.
    explicit CacheBudget(qint64 bytes) : m_saved(PictureCache::instance().budget())
    {
        PictureCache::instance().setBudget(bytes);
    }
    // Runs also when a failed assertion leaves the test early, so later tests get the usual
    // budget.
    ~CacheBudget() { PictureCache::instance().setBudget(m_saved); }

private:
    qint64 m_saved;
};

} // namespace

TEST(Picture, ATakenInPictureIsShownAsTheFileWillHoldIt)
{
    // Left half transparent, right half half-transparent red.
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    for (int y = 0; y < 20; ++y)
        for (int x = 20; x < 40; ++x)
            image.setPixel(x, y, qRgba(255, 0, 0, 128));
    const PictureRef taken = Picture::fromImage(image);
    // Made from the bytes the first picture stores, so the loop checks the picture as taken in and
    // as read again against the same values.
    const PictureRef reopened = Picture::fromJpeg(taken->jpegBytes());
    for (const PictureRef& p : {taken, reopened}) {
        const QImage shown = p->image();
        ASSERT_EQ(shown.size(), QSize(40, 20));
        // JPEG has no alpha, so transparency is blended onto white: red at 128/255 leaves 255 ×
        // 127/255 = 127 in green and blue. The sampled points lie away from the edge at x = 20,
        // where compression mixes the halves.
        EXPECT_EQ(qAlpha(shown.pixel(5, 10)), 255);
        EXPECT_TRUE(near(shown.pixel(5, 10), qRgb(255, 255, 255), 8));
        EXPECT_TRUE(near(shown.pixel(30, 10), qRgb(255, 127, 127), 10));
    }
}

TEST(Picture, ASideLongerThanJpegCanHoldIsScaledDownToFit)
{
    const int max = platform::JpegMaxSide;
    struct Case
    {
        QSize taken;
        QSize stored;
    };
    // Both sides shrink by the same factor: at twice the limit, 6 becomes 3. A third of one pixel
    // would round to 0, so 1 is the least. The other side is kept tiny so that the images take
    // little memory.
    const Case cases[] = {
        {QSize(max + 4500, 14), QSize(max, 13)},
        {QSize(6, 2 * max), QSize(3, max)},
        {QSize(3 * max, 1), QSize(max, 1)}, // never scaled to nothing
        {QSize(max, 3), QSize(max, 3)},     // what fits is left alone
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(testing::PrintToString(tc.taken));
        QImage image(tc.taken, QImage::Format_RGB32);
        image.fill(Qt::blue);
        const PictureRef p = Picture::fromImage(image);
        EXPECT_EQ(p->size(), tc.stored);
        const QByteArray bytes = p->jpegBytes();
        ASSERT_FALSE(bytes.isEmpty());
        // The size is also read from the encoded bytes, so the object cannot report one size and
        // store another.
        EXPECT_EQ(platform::probeImage(bytes).size, tc.stored);
    }
}

TEST(Picture, ReadingDecodesNothingAndDrawingStaysWithinTheCache)
{
    QImage photo(1600, 1200, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x % 256, y % 256, (x + y) % 256));
    const QByteArray jpeg = platform::encodeJpeg(photo);

    Model m;
    constexpr int Pictures = 40;
    m.roster.resize(2, Pictures + 1);
    for (int r = 0; r < Pictures + 1; ++r)
        m.roster.setRowHeight(r, 20);
    for (int r = 1; r <= Pictures; ++r) {
        m.roster.setKind(r, 1, 1);
        m.roster.setPicture(r, 1, Picture::fromJpeg(jpeg));
    }
    const QByteArray file = WriteTvd(m);
    // Lets go of the pictures built here, so those counted later come from the file.
    m.roster.resize(0, 0);

    PictureCache& cache = PictureCache::instance();
    // Earlier tests may have left images behind, and the count must start at 0.
    cache.clear();
    // One drawn cell at 4 bytes a pixel is 12,288 bytes, so ten make a budget of 122,880.
    const qint64 drawnBytes = qint64(64) * 48 * 4;
    const CacheBudget budget(drawnBytes * 10); // room for ten drawn cells, a tenth of a photo
    TvdResult read = ReadTvd(file, 20);
    ASSERT_TRUE(std::holds_alternative<TvdContent>(read));
    const TvdContent& c = std::get<TvdContent>(read);
    EXPECT_EQ(c.undecodablePictures, 0);
    // Still 0 after reading forty pictures: none has been decoded yet.
    EXPECT_EQ(cache.bytes(), 0);

    for (int r = 1; r <= Pictures; ++r) {
        const Picture& p = *c.roster.picture(r, 1);
        EXPECT_EQ(p.size(), QSize(1600, 1200));
        const QImage drawn = p.image(QSize(64, 48));
        ASSERT_EQ(drawn.size(), QSize(64, 48));
        // Each drawn pixel covers 25 × 25 photo pixels, since 1600 / 64 = 25. Over that square red
        // and green run from 0 to 24 and blue to 48, hence the wide tolerance.
        EXPECT_TRUE(near(drawn.pixel(0, 0), photo.pixel(0, 0), 40));
        EXPECT_LE(cache.bytes(), drawnBytes * 10);
    }
    // Exactly full after forty draws: ten results are kept and the others were dropped. The
    // pictures share the same bytes yet take separate places, so the cache does not match them by
    // content.
    EXPECT_EQ(cache.bytes(), drawnBytes * 10);
    // The whole photo, larger than the budget, is handed out but not kept.
    EXPECT_EQ(c.roster.picture(1, 1)->image().size(), QSize(1600, 1200));
    EXPECT_LE(cache.bytes(), drawnBytes * 10);
    // Bytes go back unchanged.
    EXPECT_EQ(c.roster.picture(7, 1)->jpegBytes(), jpeg);

    // Replaces the content that owns the pictures, so c refers to nothing from here on and must
    // not be used.
    read = TvdError{};
    EXPECT_EQ(cache.bytes(), 0); // pictures that are gone leave nothing behind
}
