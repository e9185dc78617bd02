#include "benchfixtures.h"
#include "common/defaults.h"
#include "model/model.h"
#include "model/tvdformat.h"
#include "platform/imagecodec.h"

#include <QFile>
#include <QImage>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

// The program's --pdf over a roster with a photo in every row, as a member list with ID photos
// would be: one 14 KB JPEG repeated, written by the program's own writer into /tmp (100,000 rows
// make a 1.4 GB file). The program runs as a child, so peak_MB is its own high-water mark
// (VmHWM), the file's pictures included; the PDF goes to /dev/null. Each size takes a while:
//   photofile_bench --benchmark_filter='BM_PdfOfPhotoRoster/10000'
namespace {

// A photo-like picture of about 14 KB: smooth shading with fine texture, as a face on a plain
// background compresses.
QByteArray photoJpeg()
{
    for (int side = 96;; side += 8) {
        QImage photo(side, side * 4 / 3, QImage::Format_RGB32);
        quint32 noise = 12345;
        for (int y = 0; y < photo.height(); ++y)
            for (int x = 0; x < photo.width(); ++x) {
                noise = noise * 1664525u + 1013904223u;
                const int grain = int(noise >> 28) - 8;
                const int dx = x - side / 2;
                const int dy = y - side * 2 / 3;
                const int face = dx * dx + dy * dy < side * side / 8 ? 60 : 0;
                photo.setPixel(x, y,
                               qRgb(std::clamp(140 + face + grain + x / 4, 0, 255),
                                    std::clamp(120 + face / 2 + grain + y / 5, 0, 255),
                                    std::clamp(160 - face + grain, 0, 255)));
            }
        QByteArray jpeg = platform::encodeJpeg(photo);
        if (jpeg.size() >= 14 * 1000)
            return jpeg;
    }
}

// A member card over `rows` rows of number, name and photo, written to path. False when the
// file could not be written.
bool writeRoster(const QString& path, int rows)
{
    const QByteArray jpeg = photoJpeg();
    Model m;
    Roster& t = m.roster;
    t.resize(3, rows + 1);
    for (int r = 0; r <= rows; ++r)
        t.setRowHeight(r, 20);
    for (int c = 0; c < 3; ++c)
        t.setColumn(c, RColSet{90, 0, 0});
    t.setText(0, 1, QStringLiteral("氏名"));
    t.setText(0, 2, QStringLiteral("写真"));
    for (int r = 1; r <= rows; ++r) {
        t.setText(r, 0, QString::number(r));
        t.setText(r, 1, QStringLiteral("山田 太郎%1").arg(r));
        t.setPicture(r, 2, Picture::fromJpeg(jpeg));
    }
    RPaperData title = element(ElementKind::Text, 60, 40, 0, 0);
    title.Text = QStringLiteral("会員証");
    title.FontHeight = 40;
    m.document.addElement(title);
    RPaperData name = element(ElementKind::List, 80, 150, 480, 180);
    name.ListCol = 1;
    m.document.addElement(name);
    RPaperData photo = element(ElementKind::List, 520, 140, 640, 300);
    photo.ListCol = 2;
    m.document.addElement(photo);
    m.document.addElement(element(ElementKind::Box, 40, 30, 700, 460));

    return SaveTvd(m, path).isEmpty();
}

void BM_PdfOfPhotoRoster(benchmark::State& state)
{
    const int rows = int(state.range(0));
    const QString tvd = QStringLiteral("/tmp/tavelin-photos-%1.tvd").arg(rows);
    // Written by a child too, so that the benchmark's own memory stays small for the next size.
    fflush(nullptr);
    const pid_t writer = fork();
    if (writer == 0)
        _exit(writeRoster(tvd, rows) ? 0 : 1);
    int status = 0;
    if (writer < 0 || waitpid(writer, &status, 0) != writer || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        state.SkipWithError("the roster file could not be written");
        return;
    }
    const qint64 fileSize = QFile(tvd).size();

    // Another build of the program can be measured over the same file: TAVELIN_PROGRAM=...
    const QByteArray program =
        qEnvironmentVariableIsSet("TAVELIN_PROGRAM") ? qgetenv("TAVELIN_PROGRAM") : TAVELIN_PROGRAM;
    const QByteArray file = QFile::encodeName(tvd);
    char* const argv[] = {const_cast<char*>(program.constData()), const_cast<char*>("--pdf"),
                          const_cast<char*>("/dev/null"), const_cast<char*>(file.constData()),
                          nullptr};
    for (auto _ : state) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        pid_t child = 0;
        const auto start = std::chrono::steady_clock::now();
        const int spawned =
            posix_spawn(&child, program.constData(), &actions, nullptr, argv, environ);
        posix_spawn_file_actions_destroy(&actions);
        rusage usage{};
        if (spawned != 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
            WEXITSTATUS(status) != 0) {
            state.SkipWithError("--pdf failed");
            break;
        }
        const double seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        state.counters["peak_MB"] = double(usage.ru_maxrss) / 1024.0;
    }
    state.counters["file_MB"] = double(fileSize) / (1024 * 1024);
    QFile::remove(tvd);
}

} // namespace

BENCHMARK(BM_PdfOfPhotoRoster)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
