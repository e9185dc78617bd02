// Saves that cannot finish: a folder the user may not write to, and a program killed in the
// middle of writing a large file. The previous file stays whole, no temporary is left beside
// it, and a refused save says why.
#include "model/outputfile.h"
#include "model/tformdata.h"
#include "model/tvdformat.h"
#include "platform/scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <chrono>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A roster of many rows and a document holding large pictures, kept as raw bytes so the file
// is tens of megabytes without any encoding time.
Model largeModel(int seed)
{
    Model m;
    const int rows = 3000;
    m.roster.resize(3, rows);
    for (int r = 0; r < int(rows); ++r)
        m.roster.setRowHeight(r, 20);
    m.roster.setColumn(0, {36, 0, 0});
    m.roster.setColumn(1, {90, 0, 0});
    m.roster.setColumn(2, {90, 0, 0});
    for (int r = 1; r < rows; ++r)
        m.roster.setText(r, 1, QStringLiteral("版 %1 の行 %2").arg(seed).arg(r));
    QRandomGenerator random{quint32(seed)};
    for (int i = 0; i < 3; ++i) {
        QByteArray bytes(4 * 1024 * 1024, Qt::Uninitialized);
        random.fillRange(reinterpret_cast<quint32*>(bytes.data()), bytes.size() / 4);
        m.document.addPicture(Picture::fromJpeg(bytes));
    }
    return m;
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

TEST(SaveFaults, AFolderThatCannotBeWrittenKeepsThePreviousFileAndSaysWhy)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    // Tests may run as root, which writes through any mode bits: the save then runs in a child
    // that has given up root for an ordinary user, as a user without rights to the folder would.
    const QString folder = root.filePath(QStringLiteral("readonly"));
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString target = folder + QStringLiteral("/meibo.tvd");
    Model previous;
    previous.roster.setTitle(QStringLiteral("前の版"));
    const QByteArray previousBytes = WriteTvd(previous);
    ASSERT_TRUE(writeAll(target, previousBytes));
    // The file itself may be written: only the folder stands in the way of the temporary.
    ASSERT_EQ(chmod(QFile::encodeName(target).constData(), 0666), 0);
    ASSERT_EQ(chmod(QFile::encodeName(root.path()).constData(), 0755), 0);
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0555), 0);

    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    fflush(nullptr);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        close(pipeFds[0]);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        Model model;
        model.roster.setTitle(QStringLiteral("新しい版"));
        platform::ScriptedDialogs dialogs;
        TFormData data(model, dialogs);
        const bool saved = data.FileSaveAll(target);
        const QByteArray told = dialogs.messages.join(QLatin1Char('|')).toUtf8();
        if (write(pipeFds[1], told.constData(), size_t(told.size())) != told.size())
            _exit(3);
        _exit(saved ? 1 : 0);
    }
    close(pipeFds[1]);
    QByteArray told;
    char buffer[4096];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        told.append(buffer, n);
    close(pipeFds[0]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    chmod(QFile::encodeName(folder).constData(), 0755);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 2)
        GTEST_SKIP() << "root here cannot become an ordinary user, who alone sees the mode bits";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the save claimed success";

    const QString message = QString::fromUtf8(told);
    EXPECT_TRUE(message.startsWith(QStringLiteral("ファイルを保存できませんでした。\r\n") + target))
        << message.toStdString();
    EXPECT_TRUE(message.endsWith(QStringLiteral("\r\n") + writeFailureReason(EACCES)))
        << message.toStdString();
    EXPECT_EQ(readAll(target), previousBytes);
    EXPECT_EQ(entries(folder), QStringList{QStringLiteral("meibo.tvd")});
}

TEST(SaveFaults, KilledAtAnyPointOfALargeSaveTheFileIsOneVersionWhole)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString target = dir.filePath(QStringLiteral("meibo.tvd"));
    QByteArray onDisk = WriteTvd(largeModel(0));
    ASSERT_TRUE(writeAll(target, onDisk));

    // How long a whole save takes here, so the kills spread over all of it: building the bytes,
    // creating the temporary, writing, syncing and renaming.
    const auto timeSave = [&](const Model& model) {
        const auto start = std::chrono::steady_clock::now();
        fflush(nullptr);
        const pid_t child = fork();
        if (child == 0) {
            platform::ScriptedDialogs dialogs;
            TFormData data(const_cast<Model&>(model), dialogs);
            _exit(data.FileSaveAll(target) ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        return std::chrono::steady_clock::now() - start;
    };

    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed));
    QRandomGenerator random(seed);
    int cutShort = 0;
    for (int attempt = 1; attempt <= 8; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        const Model next = largeModel(attempt);
        const QByteArray nextBytes = WriteTvd(next);
        const auto whole = timeSave(largeModel(100 + attempt));
        ASSERT_TRUE(writeAll(target, onDisk)); // undo the timing save

        fflush(nullptr);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            platform::ScriptedDialogs dialogs;
            TFormData data(const_cast<Model&>(next), dialogs);
            _exit(data.FileSaveAll(target) ? 0 : 1);
        }
        std::this_thread::sleep_for(whole * random.bounded(1.0));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const bool killed = WIFSIGNALED(status);

        const QByteArray now = readAll(target);
        if (now == nextBytes) {
            onDisk = nextBytes;
        } else {
            EXPECT_EQ(now.size(), onDisk.size());
            EXPECT_TRUE(now == onDisk) << "neither the previous file nor the new one";
            EXPECT_TRUE(killed) << "the save ended without writing the file";
            ++cutShort;
        }
        EXPECT_EQ(entries(dir.path()), QStringList{QStringLiteral("meibo.tvd")});
    }
    // The kills must have landed inside saves, or the test would show nothing.
    EXPECT_GT(cutShort, 0);
}
