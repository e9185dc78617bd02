#include "benchfixtures.h"
#include "common/defaults.h"
#include "model/model.h"
#include "model/picturecache.h"
#include "platform/imagecodec.h"
#include "render/pagecomposer.h"
#include "render/sheetbatch.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

// Filling a member card for every row of a roster, written to a PDF: sheets per second and peak
// memory, beside a bare QPdfWriter that draws the same pages with the same pictures and does
// nothing else. Run each size in its own process to read its own peak:
//   sheetbatch_bench --benchmark_filter='BM_SheetsToPdf/10000'
namespace {

double peakRssMB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// A small photo-like JPEG, different for every seed.
QByteArray photoJpeg(int seed)
{
    QImage photo(96, 128, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y,
                           qRgb((x * 2 + seed * 37) % 256, (y * 2 + seed * 11) % 256,
                                (seed * 7 + x + y) % 256));
    return platform::encodeJpeg(photo);
}

// The member card: two fixed texts, five list fields, one picture list field whose photo
// differs per row, two boxes and a line, on A4 portrait.
struct Cards
{
    static constexpr int Columns = 7; // number, five texts, the photo

    explicit Cards(int rows)
    {
        Roster& t = model.roster;
        t.resize(Columns, rows + 1);
        for (int r = 0; r <= rows; ++r)
            t.setRowHeight(r, 20);
        for (int c = 0; c < Columns; ++c)
            t.setColumn(c, RColSet{90, 0, 0});
        const char* names[] = {"No", "氏名", "ふりがな", "住所", "会員番号", "所属", "写真"};
        for (int c = 0; c < Columns; ++c)
            t.setText(0, c, QString::fromUtf8(names[c]));
        photos.reserve(size_t(rows));
        for (int r = 1; r <= rows; ++r) {
            t.setText(r, 0, QString::number(r));
            t.setText(r, 1, QStringLiteral("山田 太郎%1").arg(r));
            t.setText(r, 2, QStringLiteral("やまだ たろう"));
            t.setText(r, 3, QStringLiteral("東京都千代田区千代田%1-%2").arg(r % 9 + 1).arg(r));
            t.setText(r, 4, QStringLiteral("M-%1").arg(r, 6, 10, QLatin1Char('0')));
            t.setText(r, 5, QStringLiteral("第%1支部").arg(r % 40 + 1));
            photos.push_back(photoJpeg(r));
            t.setPicture(r, 6, Picture::fromJpeg(photos.back()));
        }

        RPaperData title = element(ElementKind::Text, 60, 40, 0, 0);
        title.Text = QStringLiteral("会員証");
        title.FontHeight = 40;
        RPaperData issuer = element(ElementKind::Text, 60, 420, 0, 0);
        issuer.Text = QStringLiteral("発行: 日本会員協会");
        model.document.addElement(title);
        model.document.addElement(issuer);
        for (int c = 1; c <= 5; ++c) {
            RPaperData field = element(ElementKind::List, 80, 100 + c * 45, 480, 130 + c * 45);
            field.ListCol = c;
            model.document.addElement(field);
        }
        RPaperData photo = element(ElementKind::List, 520, 140, 640, 300);
        photo.ListCol = 6;
        model.document.addElement(photo);
        model.document.addElement(element(ElementKind::Box, 40, 30, 700, 460));
        model.document.addElement(element(ElementKind::Box, 510, 130, 650, 310));
        model.document.addElement(element(ElementKind::Line, 60, 100, 680, 100));

        page = render::documentPageSize(model, 96);
        render::CompositionState state;
        state.currentRow = 1;
        state.pageWidth = page.width();
        state.pageHeight = page.height();
        render::fillListFieldSizes(model, state);
        for (int r = 1; r <= rows; ++r)
            allRows.push_back(r);
    }

    Model model;
    std::vector<QByteArray> photos; // the same bytes for the bare writer
    std::vector<int> allRows;
    QSize page;
};

void BM_SheetsToPdf(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const Cards cards(rows);
    const double before = peakRssMB();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cards.pdf"));
    for (auto _ : state) {
        PictureCache::instance().clear();
        render::PdfSheets target(path, render::documentPaperMm(cards.model), QStringLiteral("b"));
        const render::SheetRunResult r =
            render::renderSheets(cards.model, cards.allRows, cards.page, target);
        if (r.status != render::SheetRunResult::Status::Done)
            state.SkipWithError(r.error.toUtf8().constData());
    }
    state.counters["sheets_per_s"] =
        benchmark::Counter(double(rows) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["roster_RSS_MB"] = before;
    state.counters["peak_RSS_MB"] = peakRssMB();
    state.counters["pdf_MB"] = double(QFileInfo(path).size()) / (1024 * 1024);
}

// The same pages drawn straight onto a QPdfWriter: the texts at their places, the boxes, the
// line and each row's photo decoded from the same bytes, with no layout and no cache.
void BM_BarePdfWriter(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const Cards cards(rows);
    const double before = peakRssMB();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bare.pdf"));
    QFont font(QStringLiteral("IPAPGothic"));
    font.setPixelSize(16);
    QFont large = font;
    large.setPixelSize(32);
    const Roster& cells = cards.model.roster;
    // The same allocator setting as the sheets get, so only the drawing differs; run with
    // --benchmark_filter in its own process to see the bare writer without it.
    if (state.range(1) != 0)
        render::keepFreedMemoryForReuse();
    for (auto _ : state) {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        QPdfWriter writer(&file);
        writer.setResolution(render::PdfSheets::Resolution);
        writer.setPageLayout(
            QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
        QPainter p(&writer);
        const double s = double(writer.height()) / cards.page.height();
        p.scale(s, s);
        for (int r = 1; r <= rows; ++r) {
            if (r > 1)
                writer.newPage();
            p.setPen(Qt::black);
            p.setFont(large);
            p.drawText(QRect(60, 40, 300, 50), Qt::AlignLeft, QStringLiteral("会員証"));
            p.setFont(font);
            p.drawText(QRect(60, 420, 300, 30), Qt::AlignLeft,
                       QStringLiteral("発行: 日本会員協会"));
            for (int c = 1; c <= 5; ++c)
                p.drawText(QRect(80, 100 + c * 45, 400, 30), Qt::AlignLeft | Qt::AlignVCenter,
                           cells.text(r, c).toString());
            p.drawImage(QRect(520, 140, 120, 160),
                        QImage::fromData(cards.photos[size_t(r - 1)], "JPEG"));
            p.drawRect(QRect(40, 30, 660, 430));
            p.drawRect(QRect(510, 130, 140, 180));
            p.drawLine(60, 100, 680, 100);
        }
        p.end();
    }
    state.counters["sheets_per_s"] =
        benchmark::Counter(double(rows) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["roster_RSS_MB"] = before;
    state.counters["peak_RSS_MB"] = peakRssMB();
    state.counters["pdf_MB"] = double(QFileInfo(path).size()) / (1024 * 1024);
}

} // namespace

BENCHMARK(BM_SheetsToPdf)
    ->Arg(1000)
    ->Arg(10000)
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// The second argument 1 gives the bare writer the allocator setting the sheets get, 0 leaves the
// C library's default (run it in a process of its own, as the setting stays once made).
BENCHMARK(BM_BarePdfWriter)
    ->Args({1000, 1})
    ->Args({10000, 1})
    ->Args({1000, 0})
    ->Args({10000, 0})
    ->Iterations(1)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
