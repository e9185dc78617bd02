#include "model/csv.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

// Reading a 50 MB member list into the roster, as --import-csv and --data do: the file is read
// block by block, so what the read adds to memory is the roster's cells, not the file's bytes,
// its text and its records besides.
namespace {

double peakRssMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

// About 50 MB of UTF-8: seven columns of names, kana, postal codes, addresses, phones, mail.
QString writeMembers(const QTemporaryDir& dir)
{
    const QString path = dir.filePath(QStringLiteral("members.csv"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(QStringLiteral("氏名,ふりがな,郵便番号,住所,電話,メール,備考\r\n").toUtf8());
    qint64 size = 0;
    for (int i = 0; size < 50LL * 1024 * 1024; ++i) {
        const QByteArray line =
            QStringLiteral("山田 太郎%1,やまだ たろう,%2-%3,東京都千代田区丸の内%4-%5,03-%6-%7,"
                           "user%1@example.jp,会員番号%1\r\n")
                .arg(i)
                .arg(100 + i % 900)
                .arg(i % 10000, 4, 10, QLatin1Char('0'))
                .arg(i % 9 + 1)
                .arg(i % 30 + 1)
                .arg(i % 10000, 4, 10, QLatin1Char('0'))
                .arg(i * 7 % 10000, 4, 10, QLatin1Char('0'))
                .toUtf8();
        f.write(line);
        size += line.size();
    }
    return path;
}

void BM_ReadLargeCsvIntoRoster(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = writeMembers(dir);
    for (auto _ : state) {
        const double peakBefore = peakRssMB();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot open the CSV");
            return;
        }
        csv::RosterRecords records;
        const auto read = csv::read(
            file, [&records](QStringList&& record, int) { return records.add(std::move(record)); });
        Roster table;
        records.takeInto(table, 90, 20, 20);
        benchmark::DoNotOptimize(table);
        state.counters["file_MB"] = double(file.size()) / 1e6;
        state.counters["rows"] = double(table.rowCount());
        state.counters["peak_RSS_MB"] = peakRssMB();
        state.counters["peak_growth_MB"] = peakRssMB() - peakBefore;
        if (!std::holds_alternative<csv::ReadInfo>(read))
            state.SkipWithError("the CSV was refused");
    }
}

} // namespace

BENCHMARK(BM_ReadLargeCsvIntoRoster)->Iterations(1)->Unit(benchmark::kMillisecond);
