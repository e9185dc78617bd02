#include "model/picturecache.h"
#include "model/tvdformat.h"
#include "platform/imagecodec.h"
#include "roster/gridgeometry.h"
#include "roster/gridpainter.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

// A phone-sized photo with smooth detail, so its JPEG is of a usual size.
QByteArray photoJpeg()
{
    QImage photo(4000, 3000, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x)
            line[x] = qRgb(x * 255 / 4000, y * 255 / 3000, (x / 40 + y / 30) % 2 ? 200 : 60);
    }
    return platform::encodeJpeg(photo);
}

// A roster of `pictures` rows whose one picture column holds the photo.
QByteArray rosterFile(int pictures, const QByteArray& jpeg)
{
    Model m;
    m.roster.resize(2, pictures + 1);
    for (int r = 0; r <= pictures; ++r)
        m.roster.setRowHeight(r, 60);
    m.roster.setColumn(0, RColSet{36, 0, 0});
    m.roster.setColumn(1, RColSet{80, 0, 0});
    for (int r = 1; r <= pictures; ++r)
        m.roster.setPicture(r, 1, Picture::fromJpeg(jpeg));
    return WriteTvd(m);
}

double peakRssMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// Opening a file of many photos and painting the roster as the window shows it (1000 x 700).
// cache_MB stays within the cache budget however many photos the file holds; peak_RSS_MB is the
// process's high-water mark, the file's bytes included.
void BM_OpenAndPaintPhotos(benchmark::State& state)
{
    const QByteArray file = rosterFile(int(state.range(0)), photoJpeg());
    QImage grid;
    for (auto _ : state) {
        PictureCache::instance().clear();
        TvdResult read = ReadTvd(file, 20);
        auto* content = std::get_if<TvdContent>(&read);
        if (!content) {
            state.SkipWithError("the file did not read");
            break;
        }
        roster::GridPaintInput in;
        in.table = &content->roster;
        in.XY = roster::columnEdges(content->roster);
        in.visible = QSize(1000, 700);
        in.fontName = QStringLiteral("IPAPGothic");
        roster::PaintGrid(grid, in);
        benchmark::DoNotOptimize(grid.constBits());
        state.counters["cache_MB"] = double(PictureCache::instance().bytes()) / (1024 * 1024);
    }
    state.counters["file_MB"] = double(file.size()) / (1024 * 1024);
    state.counters["peak_RSS_MB"] = peakRssMB();
}

} // namespace

BENCHMARK(BM_OpenAndPaintPhotos)->Arg(20)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(2);
