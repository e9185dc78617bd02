#include "common/defaults.h"
#include "model/picturecache.h"
#include "model/roster.h"
#include "platform/imagecodec.h"
#include "render/rosterpages.h"

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <memory>
#include <sys/resource.h>

namespace {

double peakRssMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// A small photo-like JPEG, different for each seed.
PictureRef smallPhoto(int seed)
{
    QImage photo(160, 120, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb((x * 3 + seed * 50) % 256, (y * 2 + seed * 30) % 256, 120));
    return Picture::fromJpeg(platform::encodeJpeg(photo));
}

// A roster of `rows` data rows and 12 columns, wider than A4 so the pages are reduced; column 3
// holds one of four photos, shared by the cells as a file's repeated pictures would be.
struct PrintRoster
{
    explicit PrintRoster(int rows)
    {
        constexpr int cols = 12;
        table.resize(cols, rows + 1);
        for (int r = 0; r <= rows; ++r)
            table.setRowHeight(r, 30);
        for (int c = 0; c < cols; ++c)
            table.setColumn(c, RColSet{80, 0, 1});
        table.setColumn(0, RColSet{40, 0, 1});
        table.setColumn(3, RColSet{60, 1, 1});
        PictureRef photos[4];
        for (int i = 0; i < 4; ++i)
            photos[i] = smallPhoto(i);
        for (int c = 0; c < cols; ++c)
            table.setText(0, c, QStringLiteral("項目%1").arg(c));
        for (int r = 1; r <= rows; ++r) {
            table.setText(r, 0, QString::number(r));
            for (int c = 1; c < cols; ++c)
                if (c != 3)
                    table.setText(r, c, QStringLiteral("名前%1-%2").arg(r).arg(c));
            table.setPicture(r, 3, photos[r % 4]);
        }
        in.table = &table;
        in.fontName = DefaultFontName;
        in.fontSize = QStringLiteral("14");
        in.title = QStringLiteral("名簿");
        in.paperWidth = 793;
        in.paperHeight = 1122;
    }
    PrintRoster(const PrintRoster&) = delete;

    Roster table;
    render::RosterPrintInput in;
};

// Which rows go on which page, for the whole roster.
void BM_PaginateRoster(benchmark::State& state)
{
    const PrintRoster roster(int(state.range(0)));
    size_t pages = 0;
    for (auto _ : state) {
        const render::RosterLayout layout = render::layoutRoster(roster.in);
        const auto all = render::paginateRoster(roster.in, layout);
        pages = all.size();
        benchmark::DoNotOptimize(all.data());
    }
    state.counters["pages"] = double(pages);
    state.counters["peak_RSS_MB"] = peakRssMB();
}

// What opening the preview costs: the pagination and the first two pages painted at screen
// size, with the pictures decoded afresh. Should not grow with the rows beyond the pagination.
void BM_OpenRosterPreview(benchmark::State& state)
{
    const PrintRoster roster(int(state.range(0)));
    const double baseline = peakRssMB();
    QImage image(793, 1122, QImage::Format_RGB32);
    for (auto _ : state) {
        PictureCache::instance().clear();
        const render::RosterLayout layout = render::layoutRoster(roster.in);
        const auto pages = render::paginateRoster(roster.in, layout);
        for (size_t i = 0; i < std::min<size_t>(2, pages.size()); ++i) {
            QPainter p(&image);
            render::paintRosterPage(p, roster.in, layout, pages[i]);
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["roster_RSS_MB"] = baseline;
    state.counters["peak_RSS_MB"] = peakRssMB();
    state.counters["cache_MB"] = double(PictureCache::instance().bytes()) / (1024 * 1024);
}

} // namespace

BENCHMARK(BM_PaginateRoster)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenRosterPreview)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
