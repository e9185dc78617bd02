#include "model/picturecache.h"
#include "model/tformdata.h"
#include "model/tvdformat.h"
#include "platform/imagecodec.h"
#include "platform/scripteddialogs.h"
#include "roster/gridgeometry.h"
#include "roster/gridpainter.h"
#include "widgets/picturefile.h"

#include <QImageWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

bool near(QRgb a, QRgb b, int tolerance)
{
    return std::abs(qRed(a) - qRed(b)) <= tolerance &&
           std::abs(qGreen(a) - qGreen(b)) <= tolerance &&
           std::abs(qBlue(a) - qBlue(b)) <= tolerance;
}

class PictureFiles : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString pictureFile(const QString& name, const QImage& image)
    {
        const QString p = dir.filePath(name);
        QImageWriter writer(p);
        EXPECT_TRUE(writer.write(image)) << writer.errorString().toStdString();
        return p;
    }

    // Puts a picture into cell (1, 1), saves, and reads the file back as a user would.
    PictureRef savedAndReopened(const PictureRef& picture)
    {
        model.roster.resize(2, 2);
        model.roster.setRowHeight(0, 20);
        model.roster.setRowHeight(1, 20);
        model.roster.setPicture(1, 1, picture);
        const QString file = dir.filePath(QStringLiteral("pictures.tvd"));
        EXPECT_TRUE(data.FileSaveAll(file));
        data.takeRoster(Roster());
        EXPECT_TRUE(data.FileLoadAll(file));
        EXPECT_EQ(dialogs.verify(), QString());
        return model.roster.rowCount() == 2 ? model.roster.picture(1, 1) : nullptr;
    }

    QTemporaryDir dir;
    Model model;
    platform::ScriptedDialogs dialogs;
    TFormData data{model, dialogs};
};

} // namespace

TEST_F(PictureFiles, APanoramaWiderThanJpegCanHoldIsStoredScaledNotLost)
{
    QImage wide(70000, 7, QImage::Format_RGB32);
    wide.fill(Qt::blue);
    const PictureRef taken =
        widgets::GetBMP(pictureFile(QStringLiteral("panorama.png"), wide), dialogs);
    ASSERT_TRUE(taken);
    // Taken in at the longest side a sheet prints; 7 rows of 70000 become one of 3508.
    const QSize stored(platform::TakenInMaxSide, 1);
    EXPECT_EQ(taken->size(), stored);

    const PictureRef reopened = savedAndReopened(taken);
    ASSERT_TRUE(reopened);
    const QImage shown = reopened->image();
    ASSERT_EQ(shown.size(), stored);
    EXPECT_TRUE(near(shown.pixel(2000, 0), qRgb(0, 0, 255), 12));
}

TEST_F(PictureFiles, ATransparentPictureLooksTheSameBeforeAndAfterSaving)
{
    QImage png(30, 30, QImage::Format_ARGB32);
    png.fill(Qt::transparent);
    for (int y = 10; y < 20; ++y)
        for (int x = 10; x < 20; ++x)
            png.setPixel(x, y, qRgb(0, 128, 0));
    const PictureRef taken = widgets::GetBMP(pictureFile(QStringLiteral("logo.png"), png), dialogs);
    ASSERT_TRUE(taken);
    const QImage before = taken->image();
    const PictureRef reopened = savedAndReopened(taken);
    ASSERT_TRUE(reopened);
    const QImage after = reopened->image();
    ASSERT_EQ(before.size(), after.size());
    for (const QPoint at : {QPoint(2, 2), QPoint(15, 15), QPoint(27, 5)}) {
        EXPECT_EQ(qAlpha(before.pixel(at)), 255);
        EXPECT_TRUE(near(before.pixel(at), after.pixel(at), 12)) << at.x() << "," << at.y();
    }
    EXPECT_TRUE(near(before.pixel(2, 2), qRgb(255, 255, 255), 0));
}

TEST_F(PictureFiles, APhotoTakenHeldUprightIsStoredUpright)
{
    // As the sensor read it: wide, red on the left, blue on the right, with a tag that says
    // to turn it clockwise. The extension is in capitals, as cameras write it.
    QImage sensor(60, 40, QImage::Format_RGB32);
    sensor.fill(Qt::blue);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 30; ++x)
            sensor.setPixel(x, y, qRgb(255, 0, 0));
    const QString path = dir.filePath(QStringLiteral("SCAN0001.TIF"));
    QImageWriter writer(path, "tiff");
    writer.setTransformation(QImageIOHandler::TransformationRotate90);
    ASSERT_TRUE(writer.write(sensor)) << writer.errorString().toStdString();

    const PictureRef taken = widgets::GetBMP(path, dialogs);
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->size(), QSize(40, 60));
    EXPECT_FALSE(taken->jpegBytes().contains("Exif"));
    // Decoded from the saved file, not from the pixels kept since taking it in: turned once.
    const PictureRef reopened = savedAndReopened(taken);
    ASSERT_TRUE(reopened);
    const QImage shown = reopened->image();
    ASSERT_EQ(shown.size(), QSize(40, 60));
    EXPECT_TRUE(near(shown.pixel(20, 5), qRgb(255, 0, 0), 24));
    EXPECT_TRUE(near(shown.pixel(20, 54), qRgb(0, 0, 255), 24));
}

TEST(PictureFilters, ListPhotoFilesNamedInEitherCase)
{
    // The file dialog matches each pattern case-sensitively on Linux.
    const auto lists = [](const QString& filter, const QString& name) {
        const QStringList patterns =
            filter.split(QLatin1Char('|')).value(1).split(QLatin1Char(';'));
        return std::any_of(patterns.begin(), patterns.end(), [&](const QString& p) {
            return QRegularExpression(QRegularExpression::wildcardToRegularExpression(p))
                .match(name)
                .hasMatch();
        });
    };
    for (const QString& filter : {widgets::RosterPictureFilter, widgets::ListPicPictureFilter}) {
        for (const char* name : {"IMG_0001.HEIC", "img_0001.heif", "photo.webp", "SCAN.TIF",
                                 "scan.tiff", "DSC0001.JPG", "logo.png", "old.BMP", "anim.gif"})
            EXPECT_TRUE(lists(filter, QLatin1String(name))) << name;
        EXPECT_FALSE(lists(filter, QStringLiteral("notes.txt")));
    }
}

namespace {

// A roster of one picture column drawn as the window draws it.
QImage paintRoster(const Roster& t, QSize visible)
{
    roster::GridPaintInput in;
    in.table = &t;
    in.XY = roster::columnEdges(t);
    in.visible = visible;
    in.fontName = QStringLiteral("IPAPGothic");
    in.panelColor = Qt::darkGray;
    QImage image;
    EXPECT_TRUE(roster::PaintGrid(image, in));
    return image;
}

} // namespace

TEST(GridPictures, CellsDrawTheirPicturesDecodedAtTheCellSizeAndBrokenOnesAsNothing)
{
    QImage photo(1200, 900, QImage::Format_RGB32);
    photo.fill(qRgb(200, 0, 0));
    const QByteArray jpeg = platform::encodeJpeg(photo);
    // The same photo's frame header made to claim 8000 x 8000: a few hundred kilobytes short.
    QImage tiny(16, 16, QImage::Format_RGB32);
    tiny.fill(qRgb(200, 0, 0));
    QByteArray claiming = platform::encodeJpeg(tiny);
    const qsizetype sof = claiming.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    for (int k : {5, 7}) {
        claiming[sof + k] = char(8000 >> 8);
        claiming[sof + k + 1] = char(8000 & 0xFF);
    }

    Roster t;
    t.resize(2, 3);
    t.setRowHeight(0, 20);
    t.setRowHeight(1, 60);
    t.setRowHeight(2, 60);
    t.setColumn(0, RColSet{36, 0, 0});
    t.setColumn(1, RColSet{80, 0, 0});
    t.setPicture(1, 1, Picture::fromJpeg(jpeg));
    t.setPicture(2, 1, Picture::fromJpeg(claiming));

    PictureCache& cache = PictureCache::instance();
    cache.clear();
    const QImage image = paintRoster(t, QSize(200, 200));
    // Row 1 (y 20..80): the photo fitted into 80 x 60 starts one pixel into the cell.
    EXPECT_TRUE(near(image.pixel(36 + 40, 20 + 30), qRgb(200, 0, 0), 12));
    // Row 2 (y 80..140): nothing drawn, the cell stays white instead of a grey box.
    EXPECT_EQ(image.pixel(36 + 40, 80 + 30), qRgb(255, 255, 255));
    // Only the drawn size was decoded.
    EXPECT_GT(cache.bytes(), 0);
    EXPECT_LE(cache.bytes(), qint64(80) * 60 * 4);
}
