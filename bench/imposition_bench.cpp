#include "benchfixtures.h"
#include "common/defaults.h"
#include "model/model.h"
#include "model/picturecache.h"
#include "model/sheetlayout.h"
#include "render/pagecomposer.h"
#include "render/sheetbatch.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <ctime>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

// Member cards of 91 × 55 mm with a photo each, imposed ten to an A4 sheet into a PDF, beside
// the same cards one to a page of their own size. Imposing must not be slower per card than a
// page per card, must stay within 300 MB however many cards, and must embed each photo in the
// PDF once. The peak is the process's high-water mark, reset before each run, so every run
// reads its own even when all run in one process:
//   imposition_bench --benchmark_filter='/1000/'      (quick)
//   imposition_bench --benchmark_filter='/10000/'
namespace {

// The kernel's high-water mark of resident memory starts again from what is resident now.
// False when it cannot be reset; the peak then counts everything the process did before.
bool resetPeak()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

double processCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// VmHWM (peak) or VmRSS (now) from /proc/self/status, in megabytes.
double statusMB(const char* field)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray name = QByteArray(field) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(name))
            return line.mid(name.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

// Image objects in a PDF, read in blocks so a file of hundreds of megabytes is never whole in
// memory; a block keeps the previous one's tail so a key cut in two is still found.
int imageObjects(const QString& path)
{
    static const QByteArray key("/Subtype /Image");
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    int found = 0;
    QByteArray carry;
    while (!f.atEnd()) {
        const QByteArray block = carry + f.read(4 << 20);
        for (qsizetype at = block.indexOf(key); at >= 0; at = block.indexOf(key, at + key.size()))
            ++found;
        // The tail is shorter than the key, so nothing found above is found again.
        carry = block.right(key.size() - 1);
    }
    return found;
}

// An identity photo of 600 × 800: a backdrop, shoulders and a face in colours of its own, and
// the member's number, so that no two rows share a picture.
QImage photo(int seed)
{
    QImage image(600, 800, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient backdrop(0, 0, 0, 800);
    backdrop.setColorAt(0, QColor::fromHsv(seed * 37 % 360, 60, 235));
    backdrop.setColorAt(1, QColor::fromHsv(seed * 37 % 360, 90, 170));
    p.fillRect(image.rect(), backdrop);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromHsv(seed * 53 % 360, 120, 90 + seed % 60));
    p.drawEllipse(QRect(40, 560, 520, 480));
    QRadialGradient face(300 + seed % 21 - 10, 320, 190);
    face.setColorAt(0, QColor(240, 205 - seed % 30, 180 - seed % 40));
    face.setColorAt(1, QColor(200, 150 - seed % 30, 120 - seed % 40));
    p.setBrush(face);
    p.drawEllipse(QRect(150 + seed % 31, 160, 300 - seed % 31, 380));
    p.setBrush(QColor(30 + seed % 50, 20, 10));
    p.drawChord(QRect(140 + seed % 31, 130, 320 - seed % 31, 240), 0, 180 * 16);
    p.setPen(Qt::white);
    QFont font(DefaultFontName);
    font.setPixelSize(40);
    p.setFont(font);
    p.drawText(QRect(0, 740, 590, 50), Qt::AlignRight, QString::number(seed));
    p.end();
    return image;
}

// The member card: five list fields, the photo's list field and a box around them, on a
// document of 91 × 55 mm (344 × 208 page pixels). Each row's photo is taken in as a user's
// picture is, encoded once.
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
        const char* names[] = {"No", "氏名", "ふりがな", "会員番号", "所属", "住所", "写真"};
        for (int c = 0; c < Columns; ++c)
            t.setText(0, c, QString::fromUtf8(names[c]));
        qint64 bytes = 0;
        for (int r = 1; r <= rows; ++r) {
            t.setText(r, 0, QString::number(r));
            t.setText(r, 1, QStringLiteral("山田 太郎%1").arg(r));
            t.setText(r, 2, QStringLiteral("やまだ たろう"));
            t.setText(r, 3, QStringLiteral("M-%1").arg(r, 6, 10, QLatin1Char('0')));
            t.setText(r, 4, QStringLiteral("第%1支部").arg(r % 40 + 1));
            t.setText(r, 5, QStringLiteral("東京都千代田区千代田%1-%2").arg(r % 9 + 1).arg(r));
            const PictureRef picture = Picture::fromImage(photo(r));
            bytes += picture->jpegBytes().size();
            t.setPicture(r, 6, picture);
        }
        photoKB = double(bytes) / rows / 1024;
        PictureCache::instance().clear(); // what taking the pictures in left decoded
#if defined(__GLIBC__)
        // Drawing and encoding the photos leaves the heap full of freed images; resident, they
        // would count as the run's memory though a roster read from a file never had them.
        malloc_trim(0);
#endif

        RPaperSettingTexts paper = model.document.paperSetting();
        paper.MemoWmm = QStringLiteral("91");
        paper.MemoHmm = QStringLiteral("55");
        model.document.setPaperSetting(paper);

        RPaperData name = element(ElementKind::List, 16, 20, 236, 48, 14);
        name.ListCol = 1;
        model.document.addElement(name);
        const int fieldTops[] = {52, 90, 118, 146};
        for (int c = 2; c <= 5; ++c) {
            RPaperData field = element(ElementKind::List, 16, fieldTops[c - 2], 236,
                                       fieldTops[c - 2] + (c == 5 ? 44 : 24), 9);
            field.ListCol = c;
            model.document.addElement(field);
        }
        RPaperData face = element(ElementKind::List, 246, 24, 330, 136, 9);
        face.ListCol = 6;
        model.document.addElement(face);
        model.document.addElement(element(ElementKind::Box, 6, 6, 338, 202, 9));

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
    std::vector<int> allRows;
    QSize page;
    double photoKB = 0;
};

// Ten thousand photos take a while to make; the runs of one size share them. Only one size is
// kept, so a small run does not carry a large roster. The last is left to the end of the
// process: destroyed among the statics, its pictures would tell a cache already gone.
const Cards& cardsOf(int rows)
{
    static Cards* kept = nullptr;
    if (!kept || int(kept->allRows.size()) != rows) {
        delete kept;
        kept = nullptr;
        kept = new Cards(rows);
    }
    return *kept;
}

enum class Mode { Imposed, OnePerPage };

void runCards(benchmark::State& state, Mode mode)
{
    const int rows = int(state.range(0));
    const Cards& cards = cardsOf(rows);
    const sheet::Layout layout = *sheet::findLayout(QStringLiteral("A4 10面 91×55mm"));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cards.pdf"));
    const auto writeCards = [&](const QString& file, const std::vector<int>& rows) {
        PictureCache::instance().clear();
        if (mode == Mode::Imposed) {
            render::PdfSheets target(file, QSizeF(layout.paperWidth, layout.paperHeight) / 10.0,
                                     QStringLiteral("b"));
            return render::renderImposed(cards.model, rows, cards.page,
                                         render::documentPaperMm(cards.model), layout, {}, target);
        }
        render::PdfSheets target(file, render::documentPaperMm(cards.model), QStringLiteral("b"));
        return render::renderSheets(cards.model, rows, cards.page, target);
    };
    const double rosterMB = statusMB("VmRSS");
    const bool peakOwn = resetPeak();
    // A few cards first, so that neither run pays alone for what the process does once (fonts
    // loaded and shaped, the allocator's pools grown) and the order of the runs does not decide.
    writeCards(dir.filePath(QStringLiteral("warm.pdf")),
               std::vector<int>(cards.allRows.begin(), cards.allRows.begin() + std::min(rows, 20)));
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        const render::SheetRunResult r = writeCards(path, cards.allRows);
        if (r.status != render::SheetRunResult::Status::Done)
            state.SkipWithError(r.error.toUtf8().constData());
    }
    const double cpuSeconds = processCpuSeconds() - cpuBefore;
    const double peakMB = statusMB("VmHWM");
    const int images = imageObjects(path);
    const double pdfMB = double(QFileInfo(path).size()) / (1024 * 1024);
    state.counters["cards_per_second"] =
        benchmark::Counter(double(rows) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_mb"] = peakMB;
    state.counters["images_in_pdf"] = images;
    // Besides the goal's figures: the rate by the processor time the process used, which a
    // machine shared with other work disturbs less than the wall clock; what the roster holds
    // and what the run adds to it; whether the peak is this run's own; the file and what a
    // photo weighs in the roster and in the PDF.
    state.counters["cards_per_cpu_second"] = double(rows) * double(state.iterations()) / cpuSeconds;
    state.counters["roster_mb"] = rosterMB;
    state.counters["growth_mb"] = peakMB - rosterMB;
    state.counters["peak_is_own"] = peakOwn ? 1 : 0;
    state.counters["pdf_mb"] = pdfMB;
    state.counters["photo_kb"] = cards.photoKB;
    state.counters["pdf_kb_per_card"] = pdfMB * 1024 / rows;
}

void BM_ImposedCardsToPdf(benchmark::State& state)
{
    runCards(state, Mode::Imposed);
}

void BM_CardPerPageToPdf(benchmark::State& state)
{
    runCards(state, Mode::OnePerPage);
}

} // namespace

// Each size's two runs one after the other, so they share one roster of photos.
BENCHMARK(BM_ImposedCardsToPdf)->Arg(1000)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_CardPerPageToPdf)->Arg(1000)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ImposedCardsToPdf)->Arg(10000)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_CardPerPageToPdf)->Arg(10000)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);
