#include "model/bytesource.h"
#include "model/tvdformat.h"
#include "platform/codepage932.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

// Opening and saving big rosters against the code page 932 codec alone on the same text: the
// codec is the floor, since nothing can be faster than decoding the bytes once.
//
// Much of these times is the system handing out fresh memory, and how much of it the C library
// keeps between iterations depends on what ran before; compare one benchmark at a time, with
// the allocator held still, e.g. keeping freed memory (the work alone):
//   export GLIBC_TUNABLES=glibc.malloc.mmap_threshold=67108864:glibc.malloc.trim_threshold=67108864
//   tvdfile_bench --benchmark_filter='BM_Open/100000$' --benchmark_repetitions=10
// or giving it back at once (every iteration on fresh memory, as a first open is): both
// thresholds at 131072.
namespace {

// A roster of `rows` rows and 12 columns of typical Japanese and ASCII values.
Model bigRoster(int rows)
{
    Model m;
    Roster& t = m.roster;
    t.resize(12, rows + 1);
    const QString kana[] = {QStringLiteral("やまだ たろう"), QStringLiteral("さとう はなこ"),
                            QStringLiteral("すずき いちろう")};
    for (int r = 0; r <= rows; ++r) {
        t.setRowHeight(r, 20);
        t.setText(r, 0, QString::number(r));
        for (int c = 1; c < 12; ++c) {
            switch (c % 4) {
            case 0:
                t.setText(r, c, QStringLiteral("東京都千代田区丸の内%1-%2").arg(r % 9).arg(c));
                break;
            case 1:
                t.setText(r, c, QStringLiteral("山田 太郎%1").arg(r));
                break;
            case 2:
                t.setText(r, c, kana[r % 3]);
                break;
            default:
                t.setText(r, c, QStringLiteral("03-%1-%2").arg(1000 + r % 9000).arg(c));
            }
        }
    }
    for (int c = 0; c < t.colCount(); ++c)
        t.setColumn(c, RColSet{90, 0, 0});
    return m;
}

const Model& roster(int rows)
{
    static Model small = bigRoster(20000);
    static Model large = bigRoster(100000);
    return rows == 20000 ? small : large;
}

const QByteArray& fileOf(int rows)
{
    static QByteArray small = WriteTvd(roster(20000));
    static QByteArray large = WriteTvd(roster(100000));
    return rows == 20000 ? small : large;
}

double peakRssMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// Resident memory now, from /proc.
double residentMB()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void BM_Open(benchmark::State& state)
{
    const QByteArray& bytes = fileOf(int(state.range(0)));
    for (auto _ : state) {
        TvdResult r = ReadTvd(bytes, 20);
        benchmark::DoNotOptimize(r);
    }
    state.counters["MB"] = double(bytes.size()) / 1e6;
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void BM_Save(benchmark::State& state)
{
    const Model& m = roster(int(state.range(0)));
    for (auto _ : state) {
        QByteArray bytes = WriteTvd(m);
        benchmark::DoNotOptimize(bytes);
    }
}

// The same from and to a file on disk, as the window and the command line open and save: read in
// place, written block by block through OutputFile.
void BM_OpenFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("roster.tvd"));
    const QByteArray& bytes = fileOf(int(state.range(0)));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        state.SkipWithError("cannot write the file");
        return;
    }
    f.close();
    for (auto _ : state) {
        TvdResult r = ReadTvd(FileSource::open(path), 20);
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void BM_SaveFile(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("roster.tvd"));
    const Model& m = roster(int(state.range(0)));
    for (auto _ : state) {
        const QString error = SaveTvd(m, path);
        if (!error.isEmpty()) {
            state.SkipWithError(error.toUtf8().constData());
            break;
        }
    }
}

// The codec alone on the file's text, both ways.
void BM_CodecDecode(benchmark::State& state)
{
    const QByteArray& bytes = fileOf(int(state.range(0)));
    for (auto _ : state) {
        QString text = platform::fromCp932(bytes);
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}

void BM_CodecEncode(benchmark::State& state)
{
    const QString text = platform::fromCp932(fileOf(int(state.range(0))));
    for (auto _ : state) {
        QByteArray bytes = platform::toCp932(text);
        benchmark::DoNotOptimize(bytes);
    }
}

// Memory of an opened roster against its size on disk: what holding the read content adds to
// the resident memory.
void BM_OpenedMemory(benchmark::State& state)
{
    const QByteArray& bytes = fileOf(int(state.range(0)));
    for (auto _ : state) {
        const double before = residentMB();
        TvdResult r = ReadTvd(bytes, 20);
        benchmark::DoNotOptimize(r);
        state.counters["held_MB"] = residentMB() - before;
        state.counters["file_MB"] = double(bytes.size()) / 1e6;
        state.counters["peak_RSS_MB"] = peakRssMB();
    }
}

} // namespace

BENCHMARK(BM_OpenedMemory)->Arg(100000)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Open)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Save)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenFile)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveFile)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodecDecode)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CodecEncode)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
