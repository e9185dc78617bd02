/*
 * Runs TFormData's save and open commands against real files in a temporary directory, with
 * scripted dialogs playing the user. A test queues the answers, calls the command, then compares
 * the disk with what WriteTvd gives for the model and checks the requests and messages the dialogs
 * recorded. The fixture's hooks append words to one shared list, so a test can tell whether the
 * windows were refreshed and in what order. The failure tests look at what must survive: the
 * earlier file after a failed save, the open model after a refused load.
 */
#include "model/outputfile.h"
#include "model/tformdata.h"

#include "model/tvdformat.h"
#include "outputtargets.h"
#include "platform/imagecodec.h"
#include "platform/scripteddialogs.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

using platform::Answer;

// Builds what no taking-in path can make any more (fromImage scales such a picture to fit), to
// show what the writer does with a picture that cannot be encoded.
class PictureTestAccess
{
public:
    static PictureRef unencodable()
    {
        auto p = std::shared_ptr<Picture>(new Picture);
        // One pixel wider than JpegMaxSide is enough to make encoding fail, and a height of 2
        // keeps the image small in memory.
        p->m_unencoded = QImage(platform::JpegMaxSide + 1, 2, QImage::Format_RGB32);
        p->m_unencoded.fill(Qt::red);
        p->m_probed = true;
        p->m_readable = true;
        // The size is copied from the image by hand because the fields are filled directly here,
        // so nothing else keeps the two in step.
        p->m_size = p->m_unencoded.size();
        return p;
    }
};

namespace {

const QString SaveQuestion = QStringLiteral("変更内容を保存しますか？");

class FileServiceTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // resize takes columns first, then rows, so this gives 4 rows. The cell calls below take
        // the row first: setText(1, 1, ...) is row 1, column 1. Swapping the order in either kind
        // of call addresses another cell.
        model.roster.resize(3, 4);
        model.roster.setRowHeight(0, 20);
        model.roster.setRowHeight(1, 20);
        model.roster.setRowHeight(2, 20);
        model.roster.setRowHeight(3, 20);
        model.roster.setColumn(0, {36, 0, 0});
        model.roster.setColumn(1, {90, 0, 0});
        model.roster.setColumn(2, {90, 0, 0});
        model.roster.setText(1, 1, QStringLiteral("open roster"));
        model.roster.setTitle(QStringLiteral("open title"));
        // Save dialogs with no earlier path propose this folder, so it has to lie inside the
        // temporary directory for the folder checks to hold.
        model.MyDir = dir.path();
        // Each hook records its own word instead of touching a window. Tests compare the whole
        // list, so both a missing refresh and a changed order fail.
        data.hooks.refreshRoster = [this] { refreshed << "roster"; };
        data.hooks.startDesigner = [this] { refreshed << "designer"; };
        data.hooks.rebuildDesignerPage = [this] { refreshed << "page"; };
        data.hooks.refreshPreviewPaper = [this] { refreshed << "preview"; };
        data.hooks.showDesigner = [this] { refreshed << "show"; };
        // The roster built above is the open file as it was read.
        data.startHistory();
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    // A different file on disk to open.
    QString otherFile()
    {
        // A separate Model keeps the fixture's own model and its history untouched while the file
        // is made. Repeated calls rewrite the same other.tvd.
        Model other;
        other.roster.resize(2, 2);
        other.roster.setRowHeight(0, 20);
        other.roster.setRowHeight(1, 30);
        other.roster.setColumn(0, {36, 0, 0});
        // The middle value is Align; the open test reads 2 back from column 1 to see that column
        // settings survive the trip through the file.
        other.roster.setColumn(1, {50, 2, 1});
        other.roster.setText(1, 1, QStringLiteral("other roster"));
        other.roster.setTitle(QStringLiteral("other title"));
        RPaperData e;
        e.Syu = ElementKind::Box;
        other.document.setElements({e});
        const QString p = path(QStringLiteral("other.tvd"));
        writeAll(p, WriteTvd(other));
        return p;
    }

    // Samples three values that differ from those in otherFile (4 rows against 2, and other
    // texts), so a load that took in only part of a file shows up here.
    void expectOpenModelUnchanged()
    {
        EXPECT_EQ(model.roster.rowCount(), 4);
        EXPECT_EQ(model.roster.text(1, 1), QStringLiteral("open roster"));
        EXPECT_EQ(model.roster.title(), QStringLiteral("open title"));
    }

    QTemporaryDir dir;
    Model model;
    platform::ScriptedDialogs dialogs;
    // Declared after model and dialogs because members are built in declaration order and this one
    // is constructed from both.
    TFormData data{model, dialogs};
    QStringList refreshed;
};

} // namespace

TEST_F(FileServiceTest, SaveAppendsTheExtensionAndAsksBeforeOverwriting)
{
    // Set by hand so that the false expected after the save proves that the save cleared it.
    model.FileData.HensyuB = true;
    dialogs.expectSaveFile(path(QStringLiteral("meibo")));
    EXPECT_TRUE(data.FileSaveStart());
    EXPECT_FALSE(model.FileData.HensyuB);
    EXPECT_EQ(readAll(path(QStringLiteral("meibo.tvd"))), WriteTvd(model));
    EXPECT_EQ(dialogs.fileRequests.back().folder, dir.path());
    // Nothing has been saved or opened yet, so there is no name to propose.
    EXPECT_EQ(dialogs.fileRequests.back().fileName, QString());
    EXPECT_EQ(dialogs.fileRequests.back().filter, QStringLiteral("Vantory Tavelin (*.tvd)|*.tvd"));

    // The second save proposes the first name in its folder; declining keeps the old file.
    const QByteArray before = readAll(path(QStringLiteral("meibo.tvd")));
    // Makes the model differ from the disk. Without this, an overwrite in spite of the No would
    // write the same bytes and go unnoticed.
    model.roster.setText(1, 1, QStringLiteral("changed"));
    model.FileData.HensyuB = true;
    // Typed without the extension, yet the question names meibo.tvd: the check for an existing
    // file has to come after the extension is added.
    dialogs.expectSaveFile(path(QStringLiteral("meibo")));
    dialogs.expectMessage(QStringLiteral("meibo.tvdは、すでに存在します。\r\n上書きしますか？"),
                          Answer::No);
    EXPECT_FALSE(data.FileSaveStart());
    EXPECT_TRUE(model.FileData.HensyuB);
    EXPECT_EQ(readAll(path(QStringLiteral("meibo.tvd"))), before);
    EXPECT_EQ(dialogs.fileRequests.back().folder, dir.path());
    // The proposal is the name as it was typed in the first dialog, without the added extension.
    EXPECT_EQ(dialogs.fileRequests.back().fileName, QStringLiteral("meibo"));

    // This time the extension is typed, and it must not be doubled.
    dialogs.expectSaveFile(path(QStringLiteral("meibo.tvd")));
    dialogs.expectMessage(QStringLiteral("meibo.tvdは、すでに存在します。\r\n上書きしますか？"),
                          Answer::Yes);
    EXPECT_TRUE(data.FileSaveStart());
    EXPECT_EQ(readAll(path(QStringLiteral("meibo.tvd"))), WriteTvd(model));
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(FileServiceTest, SaveWritesTheOpenFileWithoutAskingAndSaveAsStillAsks)
{
    // An opened file is written where it was read, and the model names it for the commands
    // that propose a file of their own.
    const QString other = otherFile();
    ASSERT_TRUE(data.FileLoadAll(other));
    EXPECT_EQ(model.FileData.FileName, other);
    model.roster.setTitle(QStringLiteral("changed title"));
    // No dialog answer is queued: the path remembered by FileLoadAll is the target.
    EXPECT_TRUE(data.FileSave());
    EXPECT_FALSE(model.FileData.HensyuB);
    EXPECT_EQ(readAll(other), WriteTvd(model));
    EXPECT_TRUE(dialogs.fileRequests.empty());

    // "名前を付けて保存" asks, proposing the open file.
    dialogs.expectSaveFile(std::nullopt);
    // The queued nullopt is a cancelled dialog. The open file is proposed with its extension,
    // since its name came from a path and not from typing.
    EXPECT_FALSE(data.FileSaveStart());
    EXPECT_EQ(dialogs.fileRequests.back().folder, dir.path());
    EXPECT_EQ(dialogs.fileRequests.back().fileName, QStringLiteral("other.tvd"));

    // A new file: "保存" names it through the dialog, and from then on writes to it.
    data.startHistory();
    // startHistory drops the file name, which is why the next FileSave has to go through the
    // dialog.
    EXPECT_EQ(model.FileData.FileName, QString());
    model.roster.setTitle(QStringLiteral("new title"));
    dialogs.expectSaveFile(path(QStringLiteral("new")));
    EXPECT_TRUE(data.FileSave());
    EXPECT_EQ(data.shownPath(), path(QStringLiteral("new.tvd")));
    model.roster.setTitle(QStringLiteral("second"));
    EXPECT_TRUE(data.FileSave());
    EXPECT_EQ(readAll(path(QStringLiteral("new.tvd"))), WriteTvd(model));
    EXPECT_FALSE(model.FileData.HensyuB);
    // Two requests in all: the cancelled save under a new name and the naming of the new file. The
    // plain saves before and after add none.
    EXPECT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(FileServiceTest, SaveOfAFileWhoseFolderCannotBeWrittenAsksForANameInTheWorkingFolder)
{
    QDir(dir.path()).mkdir(QStringLiteral("gone"));
    const QString inGone = path(QStringLiteral("gone/会員証.tvd"));
    writeAll(inGone, WriteTvd(model));
    ASSERT_TRUE(data.FileLoadAll(inGone));
    // Removed only after the load, so the model still names a path whose folder no longer exists.
    QDir(path(QStringLiteral("gone"))).removeRecursively();
    model.roster.setTitle(QStringLiteral("changed"));
    dialogs.expectSaveFile(path(QStringLiteral("会員証.tvd")));
    EXPECT_TRUE(data.FileSave());
    // The proposal keeps the file name but swaps the lost folder for MyDir, which SetUp pointed at
    // the temporary directory.
    EXPECT_EQ(dialogs.fileRequests.back().folder, dir.path());
    EXPECT_EQ(dialogs.fileRequests.back().fileName, QStringLiteral("会員証.tvd"));
    EXPECT_EQ(readAll(path(QStringLiteral("会員証.tvd"))), WriteTvd(model));
    EXPECT_EQ(data.shownPath(), path(QStringLiteral("会員証.tvd")));
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(FileServiceTest, CapitalExtensionGetsTheLowerCaseOneAppended)
{
    // The extension is compared with case, so A.TVD does not count as having it and becomes
    // A.TVD.tvd.
    dialogs.expectSaveFile(path(QStringLiteral("A.TVD")));
    EXPECT_TRUE(data.FileSaveStart());
    EXPECT_TRUE(QFile::exists(path(QStringLiteral("A.TVD.tvd"))));
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(FileServiceTest, CancelledOrFailedSaveReportsFalseAndKeepsTheFlag)
{
    model.FileData.HensyuB = true;
    dialogs.expectSaveFile(std::nullopt);
    EXPECT_FALSE(data.FileSaveStart());
    EXPECT_TRUE(model.FileData.HensyuB);

    // A folder that does not exist: the failure is told, not reported as success.
    dialogs.expectSaveFile(path(QStringLiteral("missing/x.tvd")));
    EXPECT_FALSE(data.FileSaveStart());
    EXPECT_TRUE(model.FileData.HensyuB);
    // The cancelled save before this one adds no message, so the only one is the failure. The
    // assertion also guards the index below.
    ASSERT_EQ(dialogs.messages.size(), 1);
    EXPECT_TRUE(dialogs.messages[0].startsWith(QStringLiteral("ファイルを保存できませんでした。")));

    // The target is in the way (a folder of that name): nothing is destroyed.
    QDir(dir.path()).mkdir(QStringLiteral("busy.tvd"));
    // The file inside shows whether the folder was removed or replaced on the way to the failure.
    writeAll(path(QStringLiteral("busy.tvd/keep")), "keep");
    dialogs.expectSaveFile(path(QStringLiteral("busy.tvd")));
    dialogs.expectMessage(QStringLiteral("busy.tvdは、すでに存在します。\r\n上書きしますか？"),
                          Answer::Yes);
    EXPECT_FALSE(data.FileSaveStart());
    EXPECT_EQ(readAll(path(QStringLiteral("busy.tvd/keep"))), QByteArray("keep"));
    // Three messages by now: the failure for the missing folder, the overwrite question, and the
    // failure for the busy name.
    EXPECT_EQ(dialogs.messages.size(), 3);
}

TEST_F(FileServiceTest, SaveOntoAFullDiskFailsWithTheReasonAndKeepsThePreviousFile)
{
    // A small file stays in the writer's buffer until the flush; a large one fails in a write.
    struct Case
    {
        const char* name;
        int rows;
        rlim_t room;
    };
    // The room is in bytes and must stay below the size of the file that the given number of rows
    // produces; the assertions in the loop check this.
    const Case cases[] = {{"small", 4, 64}, {"large", 4000, 64 * 1024}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        const QString target = path(QStringLiteral("full.tvd"));
        const QByteArray previous = readAll(otherFile());
        writeAll(target, previous);
        // otherFile only supplies the earlier content. Its own file has to go, or the directory
        // listing below would show two names.
        QFile::remove(path(QStringLiteral("other.tvd")));

        model.roster.resize(3, tc.rows);
        for (int r = 0; r < tc.rows; ++r)
            model.roster.setRowHeight(r, 20);
        for (int r = 1; r < tc.rows; ++r)
            model.roster.setText(r, 1, QStringLiteral("行 %1 の名前").arg(r));
        const qsizetype size = WriteTvd(model).size();
        ASSERT_GT(size, qsizetype(tc.room));
        // Keeps the two cases on their own sides of 16 KiB: with 4 rows both comparisons must be
        // true, with 4000 both false. If the format grew or shrank enough to move a case across,
        // this would stop the test.
        ASSERT_EQ(size < 16 * 1024, tc.rows < 100) << size;

        // Starts as true, the opposite of the expected result, so only the value returned by the
        // save can satisfy the check.
        bool saved = true;
        {
            // The inner block ends the limit before the checks run, so it covers the save alone.
            FileSizeLimit full(tc.room);
            ASSERT_TRUE(full.active());
            saved = data.FileSaveAll(target);
        }
        EXPECT_FALSE(saved);
        EXPECT_EQ(readAll(target), previous);
        // Nothing half written is left beside it either.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"full.tvd"});
        EXPECT_EQ(dialogs.messages.size(), 1);
        // Joined instead of indexed, so that no message or several give a readable failure. The
        // list is then cleared because the next case again expects exactly one.
        const QString message = dialogs.messages.join(QLatin1Char('|'));
        dialogs.messages.clear();
        EXPECT_TRUE(
            message.startsWith(QStringLiteral("ファイルを保存できませんでした。\r\n") + target))
            << message.toStdString();
        // Writing past the process's file size limit fails with EFBIG. Another text here would
        // mean that the error code was lost or overwritten before it was reported.
        EXPECT_TRUE(message.contains(writeFailureReason(EFBIG))) << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("Unknown error"))) << message.toStdString();
    }
    // With room again the same save goes through.
    EXPECT_TRUE(data.FileSaveAll(path(QStringLiteral("full.tvd"))));
    EXPECT_EQ(readAll(path(QStringLiteral("full.tvd"))), WriteTvd(model));
}

TEST_F(FileServiceTest, APictureThatCannotBeEncodedFailsTheSaveBeforeTheDiskIsTouched)
{
    const QString target = path(QStringLiteral("pictures.tvd"));
    const QByteArray previous = readAll(otherFile());
    writeAll(target, previous);
    model.roster.setKind(2, 1, 1);
    model.roster.setPicture(2, 1, PictureTestAccess::unencodable());

    EXPECT_FALSE(data.FileSaveAll(target));
    EXPECT_EQ(readAll(target), previous);
    ASSERT_EQ(dialogs.messages.size(), 1);
    const QString message = dialogs.messages[0];
    EXPECT_TRUE(message.startsWith(QStringLiteral("ファイルを保存できませんでした。\r\n") + target +
                                   QStringLiteral("\r\n画像を保存できませんでした。 (")))
        << message.toStdString();
    // The encoder's own reason follows.
    EXPECT_GT(message.size(), message.indexOf(QLatin1Char('(')) + 2);

    // The same picture in the document's store fails alike.
    model.roster.clearCell(2, 1);
    model.document.setPictures({PictureTestAccess::unencodable()});
    EXPECT_FALSE(data.FileSaveAll(target));
    EXPECT_EQ(readAll(target), previous);
    EXPECT_EQ(dialogs.messages.size(), 2);
}

TEST_F(FileServiceTest, OpenAsksAboutChangesAndStopsWhenTheSaveIsCancelled)
{
    const QString other = otherFile();
    model.FileData.HensyuB = true;
    dialogs.expectMessage(SaveQuestion, Answer::Yes);
    // Yes leads to a save dialog, which is cancelled. No open dialog is queued, because the
    // command has to stop before it gets that far.
    dialogs.expectSaveFile(std::nullopt);
    data.FileLoadStart();
    expectOpenModelUnchanged();
    EXPECT_TRUE(refreshed.isEmpty());

    dialogs.expectMessage(SaveQuestion, Answer::Cancel);
    data.FileLoadStart();
    expectOpenModelUnchanged();

    bool selectionReset = false;
    // Captures a local by reference, so the hook must not be called after this test body ends.
    data.hooks.resetRosterSelection = [&] { selectionReset = true; };
    dialogs.expectMessage(SaveQuestion, Answer::No);
    dialogs.expectOpenFile(other);
    data.FileLoadStart();
    EXPECT_TRUE(selectionReset);
    EXPECT_FALSE(model.FileData.HensyuB);
    EXPECT_EQ(model.roster.text(1, 1), QStringLiteral("other roster"));
    EXPECT_EQ(model.roster.title(), QStringLiteral("other title"));
    EXPECT_EQ(model.roster.column(1).Align, 2);
    EXPECT_EQ(model.document.elements().size(), 1u);
    EXPECT_EQ(data.OpenFileName, other);
    // The exact list also shows that the two abandoned attempts above added nothing.
    EXPECT_EQ(refreshed, (QStringList{"roster", "designer", "page", "preview", "show"}));
    // Opening through the dialog leaves the save dialog's remembered path alone.
    EXPECT_EQ(data.SaveDialogPath, QString());
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(FileServiceTest, DamagedFilesLeaveTheOpenFileAsItWas)
{
    const QByteArray good = readAll(otherFile());
    // Two files cut short at different depths, one of only two bytes, and one where any integer
    // read comes out as -1 or the largest value, which tests the handling of lengths and counts.
    const QByteArray damaged[] = {good.left(good.size() / 2), good.left(30), QByteArray("xx"),
                                  QByteArray(64, '\xff')};
    for (const QByteArray& bytes : damaged) {
        writeAll(path(QStringLiteral("bad.tvd")), bytes);
        dialogs.expectMessage(QStringLiteral("ファイルが壊れています。読み込むことができません。"),
                              Answer::Ok);
        EXPECT_FALSE(data.FileLoadAll(path(QStringLiteral("bad.tvd"))));
        expectOpenModelUnchanged();
        EXPECT_TRUE(refreshed.isEmpty());
    }
    // A missing file: the open failure is told; nothing changes.
    EXPECT_FALSE(data.FileLoadAll(path(QStringLiteral("nothing.tvd"))));
    expectOpenModelUnchanged();
    // Four damaged files and one missing file, with one message each.
    ASSERT_EQ(dialogs.messages.size(), 5);
    EXPECT_TRUE(dialogs.messages.last().contains(QStringLiteral("を開くことができません。")));
}

TEST_F(FileServiceTest, NewerFileIsRefusedWithoutTakingItsTitle)
{
    QByteArray bytes = readAll(otherFile());
    // Overwrites three bytes at offset 19 with a version above the 0.5 named in the message. The
    // replacement has the same length, so everything after it stays in place.
    bytes.replace(4 + 15, 3, "0.9");
    writeAll(path(QStringLiteral("newer.tvd")), bytes);
    dialogs.expectMessage(
        QStringLiteral(
            "このファイルは、\r\nVantory Tavelin Ver0.5\r\nでは、読み込むことができません。"),
        Answer::Ok);
    EXPECT_FALSE(data.FileLoadAll(path(QStringLiteral("newer.tvd"))));
    expectOpenModelUnchanged();
    // Unlike a damaged file, a refused newer one still runs all five refreshes, although the model
    // keeps its content.
    EXPECT_EQ(refreshed, (QStringList{"roster", "designer", "page", "preview", "show"}));
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(FileServiceTest, UndecodableRosterPictureOpensTheFileAndTellsOnce)
{
    Model other;
    other.roster.resize(2, 3);
    other.roster.setRowHeight(0, 20);
    other.roster.setRowHeight(1, 20);
    other.roster.setRowHeight(2, 20);
    for (int r = 1; r < 3; ++r) {
        other.roster.setKind(r, 1, 1);
        // fromJpeg accepts bytes that are no picture; the trouble shows only when an image is
        // asked for. This lets WriteTvd put them in the file.
        other.roster.setPicture(r, 1, Picture::fromJpeg("not a jpeg"));
    }
    writeAll(path(QStringLiteral("pics.tvd")), WriteTvd(other));
    EXPECT_TRUE(data.FileLoadAll(path(QStringLiteral("pics.tvd"))));
    ASSERT_EQ(dialogs.messages.size(), 1);
    // Rows 1 and 2 both hold bad bytes, and a single message gives the count of 2.
    EXPECT_TRUE(dialogs.messages[0].contains(QStringLiteral("2")));
    // The picture object stays in the cell although its image is null, because it carries the
    // bytes that the next save writes back.
    ASSERT_TRUE(model.roster.picture(2, 1));
    EXPECT_TRUE(model.roster.picture(2, 1)->image().isNull());
    // Saved again, the bytes go back unchanged.
    EXPECT_EQ(WriteTvd(model), WriteTvd(other));
}

TEST_F(FileServiceTest, OpenCountsEveryPictureThatCannotBeShownOnce)
{
    QImage solid(16, 16, QImage::Format_RGB32);
    solid.fill(Qt::red);
    const QByteArray good = platform::encodeJpeg(solid);
    // A few hundred bytes that claim 8000 x 8000 pixels: the decoder would paint them grey.
    QByteArray claiming = good;
    // FF C0 opens the baseline frame header of a JPEG. After the marker come two length bytes and
    // one precision byte, so the height starts at offset 5 and the width at offset 7.
    const qsizetype sof = claiming.indexOf("\xFF\xC0");
    ASSERT_GT(sof, 0);
    // Both sides are stored high byte first: 8000 is 0x1F40, so 1F and then 40. Writing here
    // detaches the copy, and good keeps its bytes.
    claiming[sof + 5] = char(8000 >> 8);
    claiming[sof + 6] = char(8000 & 0xFF);
    claiming[sof + 7] = char(8000 >> 8);
    claiming[sof + 8] = char(8000 & 0xFF);
    const QByteArray roster[] = {good, "not a jpeg", claiming};
    // The same oversized bytes appear twice on purpose: each picture counts, not each distinct
    // content. Two bad ones in the roster and three here make the 5 in the message.
    const QByteArray document[] = {claiming, good, "not a jpeg", claiming};

    Model other;
    other.roster.resize(2, 4);
    other.roster.setRowHeight(0, 20);
    other.roster.setRowHeight(1, 20);
    other.roster.setRowHeight(2, 20);
    other.roster.setRowHeight(3, 20);
    for (int r = 1; r < 4; ++r) {
        other.roster.setKind(r, 1, 1);
        // Row 0 holds no picture, so rows 1 to 3 take entries 0 to 2, and the oversized one lands
        // in row 3.
        other.roster.setPicture(r, 1, Picture::fromJpeg(roster[r - 1]));
    }
    for (const QByteArray& bytes : document)
        other.document.addPicture(Picture::fromJpeg(bytes));
    writeAll(path(QStringLiteral("pics.tvd")), WriteTvd(other));

    dialogs.expectMessage(QStringLiteral("読み込めない画像が 5 個ありました。\r\n"
                                         "その画像は表示されませんが、データは保存されます。"),
                          Answer::Ok);
    EXPECT_TRUE(data.FileLoadAll(path(QStringLiteral("pics.tvd"))));
    EXPECT_EQ(dialogs.verify(), QString());
    // Asking for a small size must not get the oversized picture through either; the claimed size
    // decides, not the requested one.
    EXPECT_TRUE(model.roster.picture(3, 1)->image(QSize(100, 100)).isNull());
    EXPECT_TRUE(model.document.pictures()[0]->image(QSize(100, 100)).isNull());
    EXPECT_EQ(model.document.pictures()[1]->image().size(), QSize(16, 16));
    // Kept as they were: saved again, every byte goes back.
    EXPECT_EQ(WriteTvd(model), WriteTvd(other));
}

TEST_F(FileServiceTest, CheckDirMakesTheFolders)
{
    const QByteArray home = qgetenv("HOME");
    const QByteArray xdg = qgetenv("XDG_DATA_HOME");
    // Both variables point into the temporary directory, so that the folders SyokiForm makes do
    // not land in the real home.
    qputenv("HOME", dir.path().toUtf8());
    qputenv("XDG_DATA_HOME", path(QStringLiteral("data")).toUtf8());
    data.SyokiForm();
    // Put back before the checks, so a failing check cannot leave the changed environment to later
    // tests.
    qputenv("HOME", home);
    // qgetenv returns an empty array for an unset variable as well as an empty one, so the
    // variable is removed instead of being set to nothing.
    if (xdg.isEmpty())
        qunsetenv("XDG_DATA_HOME");
    else
        qputenv("XDG_DATA_HOME", xdg);

    EXPECT_EQ(data.SSDir, path(QStringLiteral("data/Vantory")));
    EXPECT_EQ(data.DataDir, path(QStringLiteral("data/Vantory/Tavelin")));
    EXPECT_TRUE(QDir(path(QStringLiteral("data/Vantory/Tavelin/TavelinFile"))).exists());
    // Only the last part of the path is compared; the parent folder is left open, and the next
    // check makes sure that the folder exists.
    EXPECT_TRUE(model.MyDir.endsWith(QStringLiteral("/Vantory Tavelin")));
    EXPECT_TRUE(QDir(model.MyDir).exists());
    EXPECT_EQ(model.LineColor, 0xDDDCDA);
}
