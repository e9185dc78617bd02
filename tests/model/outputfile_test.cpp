/*
 * Output goes to its target in one of two ways: an ordinary file is replaced on commit, while a
 * pipe, a device or an already open file is written into directly. The first tests check that
 * special targets are still what they were afterwards. The later ones check links, refusals and a
 * write that fails halfway, where the earlier content must survive. writeWholeFile does the whole
 * job in one call and returns an empty string on success or the reason for failure, while
 * OutputFile shows the separate steps.
 */
#include "model/outputfile.h"
#include "model/tformdata.h"

#include "outputtargets.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>

TEST(OutputFile, APipeIsWrittenIntoAndStaysAPipe)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("out.csv"));
    // Has to be there before the write: opening a pipe for writing waits for a reader, and a full
    // pipe blocks until someone empties it.
    PipeReader reader(fifo);
    ASSERT_TRUE(reader.made());
    const QByteArray bytes(200 * 1024, 'x'); // more than the pipe holds at once

    EXPECT_EQ(writeWholeFile(fifo, bytes), QString());
    EXPECT_EQ(reader.received(), bytes);
    // A rename over the path would have left a regular file here, even with the right bytes.
    EXPECT_TRUE(PipeReader::isPipe(fifo));
    // Nothing was made beside it.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System), QStringList{"out.csv"});
}

TEST(OutputFile, TheNullDeviceTakesTheBytesAndStaysADevice)
{
    OutputFile file(QStringLiteral("/dev/null"));
    ASSERT_TRUE(file.openForWriting());
    // Checked before anything could be committed: a rename here would replace the system's
    // /dev/null.
    ASSERT_TRUE(file.writesInPlace());
    EXPECT_EQ(file.write("gone"), 4);
    EXPECT_TRUE(file.commit()) << file.reason().toStdString();
    const QFileInfo info(QStringLiteral("/dev/null"));
    EXPECT_FALSE(info.isFile());
    EXPECT_FALSE(info.isSymLink());
    struct stat st
    {
    };
    // The checks above would also pass if the path had vanished, so the device itself is looked
    // up.
    ASSERT_EQ(::stat("/dev/null", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
}

TEST(OutputFile, StandardOutputRedirectedToAFileIsWrittenIntoThatFile)
{
    // What /dev/stdout leads to after "> out.csv": a file the shell holds open.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.csv"));
    QFile redirected(path);
    ASSERT_TRUE(redirected.open(QIODevice::ReadWrite));
    redirected.write("kept,"); // what came before, as with ">>"
    // Without this the first five bytes could still be in the QFile's buffer when the other writer
    // opens the file, and would land after its bytes.
    ASSERT_TRUE(redirected.flush());
    // On Linux this path leads to the open file, but opening it starts a new offset at 0. The
    // expected kept,bytes therefore shows that the writer adds at the end.
    const QString viaFd = QStringLiteral("/proc/self/fd/%1").arg(redirected.handle());

    EXPECT_EQ(writeWholeFile(viaFd, "bytes"), QString());
    // The open file itself holds them, not a new file renamed over its name.
    redirected.seek(0);
    // Read through the old handle and then by name; both agree only if the name still leads to the
    // same file.
    EXPECT_EQ(redirected.readAll(), "kept,bytes");
    EXPECT_EQ(readAll(path), "kept,bytes");
}

TEST(OutputFile, ALinkToAFileReplacesTheFileAndKeepsTheLink)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("real.tvd"));
    const QString link = dir.filePath(QStringLiteral("link.tvd"));
    writeAll(file, "old");
    ASSERT_TRUE(QFile::link(file, link));

    EXPECT_EQ(writeWholeFile(link, "new"), QString());
    // Renaming onto the link's own path would have replaced the link and left the old content in
    // the real file.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readAll(file), "new");
}

TEST(OutputFile, RefusesWithTheCauseAndLeavesWhatWasThere)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("folder.csv"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.csv")));
    writeAll(folder + QStringLiteral("/keep"), "keep");

    struct Case
    {
        QString path;
        QString reason;
    };
    // The reasons are compared word for word, so a change of wording has to be made here too.
    const Case cases[] = {
        {folder, QStringLiteral("同じ名前のフォルダーがあります")},
        {dir.filePath(QStringLiteral("missing/out.csv")), QStringLiteral("フォルダーがありません")},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.path.toStdString());
        EXPECT_EQ(writeWholeFile(tc.path, "bytes"), tc.reason);
    }
    EXPECT_EQ(readAll(folder + QStringLiteral("/keep")), "keep");
}

TEST(OutputFile, AFailedWriteIsKeptAndStopsTheCommit)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("out.pdf"));
    writeAll(target, "earlier");
    {
        OutputFile file(target);
        ASSERT_TRUE(file.openForWriting());
        {
            // The first 600 bytes fit, but the next 600 would reach 1200 and pass the limit of
            // 1000. The limit ends with this block, so the commit below is stopped by the
            // remembered failure and not by a new one.
            FileSizeLimit full(1000);
            ASSERT_TRUE(full.active());
            // A writer that does not look at the results goes on writing after the failure.
            file.write(QByteArray(600, 'a'));
            file.write(QByteArray(600, 'b'));
            // Small enough that it might succeed by itself; it must not clear the earlier failure.
            file.write(QByteArray(10, 'c'));
        }
        EXPECT_TRUE(file.failed());
        EXPECT_FALSE(file.commit());
        EXPECT_EQ(file.reason(), writeFailureReason(EFBIG));
    }
    EXPECT_EQ(readAll(target), "earlier");
    // The file object is gone by now, and no partly written file may remain beside the target.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.pdf"});
}
