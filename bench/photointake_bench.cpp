#include "app/commandline.h"
#include "platform/imagecodec.h"
#include "platform/scripteddialogs.h"
#include "widgets/picturefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

// Taking in the photos of a club's 40 members: phone photos of 12 megapixels (4000 x 3000), a
// quarter of them taken with the phone held upright (an orientation tag).
// BM_TakeInPhotos: one by one as the picture button does, each decoded whole, scaled to the A4
// limit, turned and encoded again. BM_ImportListWithPhotos: the member list naming the photo
// files, taken in with its photos and saved, as `--import-csv list --photos 写真` does (goal:
// under 10 s on two cores, the file under 40 MB, peak memory under 500 MB).
// stored_MB is what the roster would hold or the file holds; peak_RSS_MB the process's
// high-water mark (run one benchmark at a time, --benchmark_filter, for its own).
namespace {

constexpr int Photos = 40;

// Smooth gradients with a fine check, so the JPEG is of a usual size for a photo; seed varies
// the picture so that the files are not one another's copies.
QByteArray photoJpeg(int seed)
{
    QImage photo(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            line[x] = qRgb((x + seed * 97) * 255 / 4400 % 256, y * 255 / 3000,
                           (x / (30 + seed) + y / 30) % 2 ? 200 : 60);
    }
    return platform::encodeJpeg(photo);
}

// The Exif segment a phone writes for a picture taken held upright (orientation 6).
QByteArray heldUpright(const QByteArray& jpeg)
{
    QByteArray payload("Exif\0\0MM\0*\0\0\0\x08\0\x01\x01\x12\0\x03\0\0\0\x01\0\x06\0\0\0\0\0\0",
                       32);
    QByteArray segment("\xFF\xE1", 2);
    segment.append(char(0)).append(char(payload.size() + 2));
    return jpeg.left(2) + segment + payload + jpeg.mid(2);
}

// The photo files, made once for every run of the benchmark.
const QStringList& photoFiles()
{
    static QTemporaryDir dir;
    static const QStringList files = [] {
        QStringList made;
        // Eight different photos, each written five times under its own name.
        QList<QByteArray> photos;
        for (int i = 0; i < 8; ++i)
            photos << (i % 4 == 3 ? heldUpright(photoJpeg(i)) : photoJpeg(i));
        for (int i = 0; i < Photos; ++i) {
            const QString path =
                dir.filePath(QStringLiteral("IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0')));
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) ||
                file.write(photos[i % 8]) != photos[i % 8].size())
                return QStringList();
            made << path;
        }
        return made;
    }();
    return files;
}

void BM_TakeInPhotos(benchmark::State& state)
{
    const QStringList& files = photoFiles();
    if (files.size() != Photos) {
        state.SkipWithError("the photo files could not be written");
        return;
    }
    qint64 storedBytes = 0;
    for (auto _ : state) {
        storedBytes = 0;
        platform::ScriptedDialogs dialogs;
        for (const QString& path : files) {
            const PictureRef picture = widgets::GetBMP(path, dialogs);
            if (!picture) {
                state.SkipWithError("a photo was refused");
                return;
            }
            storedBytes += picture->jpegBytes().size();
        }
    }
    state.counters["stored_MB"] = double(storedBytes) / (1024 * 1024);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_RSS_MB"] = double(usage.ru_maxrss) / 1024.0;
}

void BM_ImportListWithPhotos(benchmark::State& state)
{
    const QStringList& files = photoFiles();
    if (files.size() != Photos) {
        state.SkipWithError("the photo files could not be written");
        return;
    }
    const QFileInfo first(files.front());
    const QString list = first.absoluteDir().filePath(QStringLiteral("会員.csv"));
    QString csv = QStringLiteral("会員番号,氏名,写真\r\n");
    for (int i = 0; i < Photos; ++i)
        csv += QStringLiteral("%1,会員 %2,%3\r\n")
                   .arg(1001 + i)
                   .arg(i + 1)
                   .arg(QFileInfo(files[i]).fileName());
    QFile out(list);
    if (!out.open(QIODevice::WriteOnly) || out.write(csv.toUtf8()) < 0) {
        state.SkipWithError("the list could not be written");
        return;
    }
    out.close();
    const QString tvd = first.absoluteDir().filePath(QStringLiteral("会員.tvd"));
    app::CommandLineIo io;
    QStringList errors;
    io.err = [&errors](const QString& line) { errors << line; };
    for (auto _ : state) {
        if (app::runCommandLine({QStringLiteral("tavelin"), QStringLiteral("--import-csv"), list,
                                 QStringLiteral("--photos"), QStringLiteral("写真"), tvd},
                                io) != 0 ||
            !errors.isEmpty()) {
            state.SkipWithError(qPrintable(errors.join(QLatin1Char('\n'))));
            return;
        }
    }
    state.counters["stored_MB"] = double(QFileInfo(tvd).size()) / (1024 * 1024);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_RSS_MB"] = double(usage.ru_maxrss) / 1024.0;
}

} // namespace

BENCHMARK(BM_TakeInPhotos)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportListWithPhotos)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
