#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// scripts/screenshots.sh relies on tavelin-shots getting through every window it drives: a
// window that changed so that a step no longer finds it stops the run, and one left undrawn grabs
// as a flat picture.
TEST(GuideShots, EveryPictureTheGuideNamesShowsADrawnWindow)
{
    QTemporaryDir out;
    ASSERT_TRUE(out.isValid());
    QProcess run;
    run.start(QStringLiteral(TAVELIN_SHOTS_PROGRAM), {out.path()});
    ASSERT_TRUE(run.waitForFinished(90'000));
    ASSERT_EQ(run.exitStatus(), QProcess::NormalExit);
    ASSERT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();

    for (const char* name :
         {"main-window", "import-dialog", "cards-imported", "designer-edit", "barcode-dialog",
          "format-dialog", "fillrows-dialog", "roster-preview", "navigator"}) {
        SCOPED_TRACE(name);
        const QString path = out.filePath(QString::fromLatin1(name) + QStringLiteral(".png"));
        ASSERT_GT(QFileInfo(path).size(), 0);
        const QImage image(path);
        ASSERT_FALSE(image.isNull());
        EXPECT_GE(image.width(), 200);
        EXPECT_GE(image.height(), 150);
        QSet<QRgb> colours;
        for (int y = 0; y < image.height(); y += 2)
            for (int x = 0; x < image.width(); x += 2)
                colours.insert(image.pixel(x, y));
        EXPECT_GE(colours.size(), 16);
    }
}
