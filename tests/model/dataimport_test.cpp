/*
 * Tests reading a list's picture cells from disk and merging a newly read list into an existing
 * roster. One group turns cell text into paths, offers the columns that hold photos and loads
 * them, using real image files in a temporary directory. The other works on rosters in memory: it
 * picks key columns, then carries pictures, row heights and column settings from the old roster to
 * the new one. The last test puts the replacement through the undo history. In these rosters row 0
 * holds the column names and column 0 the row numbers, so list row 1 is roster row 1.
 */
#include "model/dataimport.h"
#include "model/picture.h"
#include "model/tformdata.h"
#include "platform/scripteddialogs.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

using Rows = std::vector<QStringList>;

// A roster of those texts, the first row its column names (the number column included).
Roster rosterOf(const Rows& rows)
{
    // The first row sets the column count, so rows must not be empty and no later row may be
    // longer than the first; a shorter one leaves its last cells unset.
    Roster t;
    t.resize(int(rows.front().size()), int(rows.size()));
    for (int r = 0; r < int(rows.size()); ++r) {
        // Every row, header included, starts 20 high, the height later tests expect of a row that
        // nothing has resized.
        t.setRowHeight(r, 20);
        for (int c = 0; c < int(rows[size_t(r)].size()); ++c)
            t.setText(r, c, rows[size_t(r)][c]);
    }
    return t;
}

// Callers give each picture its own colour, so two pictures in one test never hold the same pixels
// and a mix-up shows in a comparison.
PictureRef pictureOf(QRgb colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    return Picture::fromImage(image);
}

// Gives each test a fresh directory that stands for the folder of the list; QTemporaryDir deletes
// it with its files when the fixture is destroyed.
class DataImport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // Saving an image does not create missing directories, so the subfolder must exist before
        // photo() is given a name under "photos/". A failed assertion here also keeps the test
        // body from running.
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("photos")));
    }
    // Writes a plain image and returns its full path. The suffix of the name decides the format
    // QImage writes. The check is an EXPECT because an ASSERT cannot be used in a function that
    // returns a value.
    QString photo(const QString& name, QSize size = QSize(40, 30))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(qRgb(200, 40, 40));
        const QString path = dir.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }
    QString file(const QString& name, const QByteArray& bytes)
    {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        // The bytes are flushed and the file closed when f goes out of scope, so the caller can
        // read it at once.
        return f.fileName();
    }

    QTemporaryDir dir;
};

} // namespace

TEST(DataImportPaths, ACellNamesAFileBesideTheListOrWhereverItsAbsolutePathSays)
{
    const struct
    {
        const char* cell;
        const char* expected;
    } cases[] = {
        {"a.jpg", "/list/a.jpg"},
        {"  photos/b.JPG ", "/list/photos/b.JPG"},
        {"photos\\c.png", "/list/photos/c.png"}, // a list made on Windows
        {"../d.heic", "/d.heic"},
        {"/home/u/e.webp", "/home/u/e.webp"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(dataimport::photoPath(QString::fromUtf8(c.cell), QStringLiteral("/list")),
                  QString::fromUtf8(c.expected))
            << c.cell;
    // The suffix decides, in either case; the file need not exist. Below, "jpg" has no suffix at
    // all, and in "a.jpg.txt" only the last one counts.
    for (const char* name : {"a.jpg", "A.JPEG", "b.Png", "c.heic", "d.HEIF", "e.webp", "f.tif"})
        EXPECT_TRUE(dataimport::namesPictureFile(QString::fromUtf8(name))) << name;
    for (const char* name : {"jpg", "a.jpg.txt", "山田", "101", "a.pdf"})
        EXPECT_FALSE(dataimport::namesPictureFile(QString::fromUtf8(name))) << name;
}

TEST_F(DataImport, AColumnIsOfferedWhenMostOfItsFilledCellsNameExistingPictures)
{
    photo(QStringLiteral("1.jpg"));
    photo(QStringLiteral("photos/2.PNG"));
    photo(QStringLiteral("3.jpg"));
    const QString absolute = photo(QStringLiteral("photos/4.jpg"));
    const Roster t = rosterOf({
        {"No", "氏名", "写真", "メモ", "予備"},
        {"1", "山田", "1.jpg", "1.jpg", "missing.jpg"},
        {"2", "鈴木", "photos\\2.PNG", "なし", ""},
        {"3", "佐藤", "missing.jpg", "なし", ""},
        {"4", "田中", absolute, "", ""},
        {"5", "高橋", "", "", ""},
    });
    // The existing files are reached in three ways: by plain name, through a backslash path and by
    // absolute path. Blank cells count neither for nor against a column.
    const std::vector<dataimport::PhotoColumn> found = dataimport::photoColumns(t, dir.path());
    // 写真: three of four filled cells; メモ: one of three; 予備: none of one.
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].column, 2);
    EXPECT_EQ(found[0].filled, 4);
    EXPECT_EQ(found[0].found, 3);
}

TEST_F(DataImport, PhotosBecomePicturesAndThoseThatCannotBeReadKeepTheirNamesWithTheReason)
{
    // Wider than the limit at 4:1, so a result 500 high means a width of 2000. The 40 x 30 picture
    // below is under the limit and must not be enlarged.
    photo(QStringLiteral("1.jpg"), QSize(3000, 750));
    photo(QStringLiteral("photos/2.png"));
    // This file exists but does not decode, so it takes another path than missing.jpg and gets a
    // reason of its own.
    file(QStringLiteral("3.jpg"), "no picture at all");
    Roster t = rosterOf({
        {"No", "氏名", "写真"},
        {"1", "山田", "1.jpg"},
        {"2", "鈴木", "missing.jpg"},
        {"3", "佐藤", "photos\\2.png"},
        {"4", "田中", "3.jpg"},
        {"5", "高橋", ""},
    });
    std::vector<std::pair<int, int>> calls;
    const std::vector<dataimport::PhotoProblem> problems =
        dataimport::loadPhotos(t, {2}, dir.path(), [&](int done, int total) {
            calls.push_back({done, total});
            return true;
        });

    // A loaded picture replaces the name: the cell turns to kind 1 and its text is cleared. Rows
    // that fail keep their text.
    for (const int r : {1, 3}) {
        ASSERT_TRUE(t.picture(r, 2)) << r;
        EXPECT_EQ(t.kind(r, 2), 1);
        EXPECT_TRUE(t.text(r, 2).isEmpty());
    }
    // Stored no larger than a photo of a row needs, proportions kept.
    EXPECT_EQ(t.picture(1, 2)->size(), QSize(dataimport::PhotoMaxSide, 500));
    EXPECT_EQ(t.picture(3, 2)->size(), QSize(40, 30));
    EXPECT_FALSE(t.picture(5, 2));
    EXPECT_EQ(t.text(2, 2), QStringLiteral("missing.jpg"));
    EXPECT_EQ(t.text(4, 2), QStringLiteral("3.jpg"));

    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].row, 2);
    EXPECT_EQ(problems[0].reason, QStringLiteral("ファイルが見つかりません。"));
    EXPECT_EQ(problems[1].row, 4);
    // A line is built from the roster row, the column's name in row 0, the text still in the cell
    // and the reason, so it relies on loadPhotos leaving that text in place.
    EXPECT_EQ(
        dataimport::photoProblemLines(t, problems),
        (QStringList{QStringLiteral("2行目「写真」: missing.jpg（ファイルが見つかりません。）"),
                     QStringLiteral("4行目「写真」: 3.jpg（") + problems[1].reason +
                         QStringLiteral("）")}));
    EXPECT_FALSE(problems[1].reason.isEmpty());
    // The total counts the four filled cells, not the five rows: the blank cell of row 5 is no
    // work to report.
    for (const auto& [done, total] : calls) {
        EXPECT_EQ(total, 4);
        EXPECT_LE(done, total);
    }
}

TEST_F(DataImport, StoppingLeavesTheCellsNotReachedAsTheyWereWithoutCallingThemProblems)
{
    for (int i = 0; i < 12; ++i)
        photo(QStringLiteral("%1.jpg").arg(i), QSize(2400, 1800));
    Rows rows{{"No", "写真"}};
    for (int i = 0; i < 12; ++i)
        rows.push_back({QString::number(i + 1), QStringLiteral("%1.jpg").arg(i)});
    Roster t = rosterOf(rows);
    // The callback's false asks for a stop at the first report. Cells reached before that may
    // already hold pictures, so the test does not fix how many do.
    const auto problems =
        dataimport::loadPhotos(t, {1}, dir.path(), [](int, int) { return false; });
    EXPECT_TRUE(problems.empty());
    int named = 0;
    // Counts the cells still holding exactly their own file name; row r was given the name with r
    // - 1. A cell with a picture adds nothing.
    for (int r = 1; r < t.rowCount(); ++r)
        named += t.picture(r, 1) ? 0 : (t.text(r, 1) == QStringLiteral("%1.jpg").arg(r - 1));
    EXPECT_GT(named, 0);
}

TEST(DataImportKeys, AKeyIsAColumnOfBothWhoseValuesAreFilledAndDifferent)
{
    const Roster old = rosterOf(
        {{"No", "会員番号", "氏名", "写真", "電話", "学年"}, {"1", "101", "山田", "", "03", "1"}});
    const Roster fresh = rosterOf({
        {"No", "氏名", "学年", "電話", "会員番号", "メールアドレス"},
        {"1", "山田", "1", "03", "101", "a@example.jp"},
        {"2", "鈴木", "2", "03", "102", "b@example.jp"},
    });
    // 電話 repeats and メールアドレス is not a column of the roster; a number comes first.
    EXPECT_EQ(dataimport::keyColumns(old, fresh), (std::vector<int>{4, 1, 2}));
    // One empty value is enough to rule a column out, since that row could not be matched.
    const Roster gap = rosterOf({{"No", "会員番号"}, {"1", "101"}, {"2", ""}});
    EXPECT_TRUE(dataimport::keyColumns(old, gap).empty());
}

TEST(DataImportKeys, PicturesFollowTheirRowsKeyIntoEmptyCellsOfTheSameColumn)
{
    Roster old = rosterOf({
        {"No", "会員番号", "氏名", "写真", "署名"},
        {"1", "101", "山田", "", ""},
        {"2", "102", "鈴木", "", ""},
        {"3", "103", "佐藤", "", ""},
        {"4", "104", "田中", "", ""},
    });
    const PictureRef p101 = pictureOf(qRgb(255, 0, 0));
    const PictureRef p102 = pictureOf(qRgb(0, 255, 0));
    const PictureRef s102 = pictureOf(qRgb(0, 0, 255));
    const PictureRef p103 = pictureOf(qRgb(9, 9, 9));
    const PictureRef p104 = pictureOf(qRgb(90, 90, 90));
    old.setCell(1, 3, 1, {}, p101);
    old.setCell(2, 3, 1, {}, p102);
    old.setCell(2, 4, 1, {}, s102);
    old.setCell(3, 3, 1, {}, p103);
    old.setCell(4, 3, 1, {}, p104);
    old.setRowHeight(2, 80);

    // Reordered and with its columns moved; 101 is gone, 105 is new, 103 has a value of its
    // own in the cell and 104 a photo that could not be read.
    Roster fresh = rosterOf({
        {"No", "写真", "氏名", "会員番号"},
        {"1", "", "鈴木", "102"},
        {"2", "", "高橋", "105"},
        {"3", "写真なし", "佐藤", "103"},
        {"4", "104.jpg", "田中", "104"},
    });
    // The key column is given as its index in fresh; 会員番号 is found in old by its name. Two
    // pictures move: 102 goes from old row 2 to row 1, and 104 stays in row 4, where it replaces
    // the text "104.jpg". The text of 103 names no picture file, so it is kept.
    EXPECT_EQ(dataimport::keepPictures(old, fresh, 3), 2);
    EXPECT_EQ(fresh.picture(1, 1), p102);
    EXPECT_EQ(fresh.kind(1, 1), 1);
    EXPECT_EQ(fresh.rowHeight(1), 80); // the row kept the height its photo was given
    EXPECT_FALSE(fresh.picture(2, 1));
    EXPECT_FALSE(fresh.picture(3, 1));
    EXPECT_EQ(fresh.text(3, 1), QStringLiteral("写真なし"));
    EXPECT_EQ(fresh.picture(4, 1), p104);
    // Old row 4 was 20 high, so its picture brings no other height.
    EXPECT_EQ(fresh.rowHeight(4), 20);
    // 署名 is not a column of the new list: its picture has nowhere to go.
    for (int c = 0; c < fresh.colCount(); ++c)
        EXPECT_NE(fresh.picture(1, c), s102);
}

TEST(DataImportKeys, NewRowsAreAsHighAsMostRowsWere)
{
    Roster t = rosterOf({{"No"}, {"1"}, {"2"}, {"3"}, {"4"}});
    // The second argument is the height used when there are no rows to count, as in the
    // header-only roster below; 18 differs from 20 so the two cannot be confused.
    EXPECT_EQ(dataimport::usualRowHeight(t, 18), 20);
    t.setRowHeight(0, 30); // the header row is not a row of the list
    t.setRowHeight(1, 66);
    t.setRowHeight(2, 66);
    EXPECT_EQ(dataimport::usualRowHeight(t, 18), 66); // two of 66 and two of 20: the first
    EXPECT_EQ(dataimport::usualRowHeight(rosterOf({{"No"}}), 18), 18);
}

TEST(DataImportKeys, ColumnSettingsFollowTheirNames)
{
    Roster old = rosterOf({{"No", "氏名", "住所"}, {"1", "", ""}});
    old.setColumn(1, RColSet{150, 2, 1});
    old.setColumn(2, RColSet{300, 0, 2});
    Roster fresh = rosterOf({{"No", "住所", "電話", "氏名"}, {"1", "", "", ""}});
    // 電話 has no namesake in the old roster, so it must keep these settings, though old column 2
    // has others at the same index.
    fresh.setColumn(2, RColSet{64, 0, 0});
    dataimport::carryColumns(old, fresh);
    EXPECT_EQ(fresh.column(1), (RColSet{300, 0, 2}));
    EXPECT_EQ(fresh.column(2), (RColSet{64, 0, 0}));
    EXPECT_EQ(fresh.column(3), (RColSet{150, 2, 1}));
}

TEST(DataImportReplace, TheWholeChangeIsOneStepThatUndoTakesBack)
{
    Model model;
    platform::ScriptedDialogs dialogs;
    TFormData data(model, dialogs);
    const PictureRef kept = pictureOf(qRgb(255, 0, 0));
    {
        Roster& t = model.roster;
        t.resize(3, 4);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                t.setText(r, c, QStringLiteral("%1-%2").arg(r).arg(c));
        t.setCell(2, 2, 1, {}, kept);
        t.setRowHeight(3, 70);
        t.setColumn(1, RColSet{150, 2, 1});
    }
    // Called after the roster is filled, so that the filling is no step of its own and the count
    // below is 1.
    data.startHistory();
    const Roster before = model.roster;

    Roster fresh = rosterOf({{"No", "氏名"}, {"1", "山田"}});
    const PictureRef added = pictureOf(qRgb(0, 0, 255));
    // The old and new rosters differ in size and each holds a picture, so undo and redo must bring
    // back dimensions and pictures as well as texts.
    fresh.setCell(1, 1, 1, {}, added);
    {
        // The edit lives only in this block: it has to end before the history is looked at.
        const auto edit = data.edit(QStringLiteral("データの読み込み"));
        dataimport::replaceCells(model.roster, fresh);
    }
    const auto same = [](const Roster& a, const Roster& b) {
        // Sizes are compared first, because the loops below index b with the bounds of a.
        if (a.rowCount() != b.rowCount() || a.colCount() != b.colCount() ||
            a.rowHeights() != b.rowHeights() || a.columns() != b.columns())
            return false;
        for (int r = 0; r < a.rowCount(); ++r)
            for (int c = 0; c < a.colCount(); ++c)
                if (a.text(r, c) != b.text(r, c) || a.kind(r, c) != b.kind(r, c) ||
                    a.picture(r, c) != b.picture(r, c))
                    return false;
        return true;
    };
    EXPECT_TRUE(same(model.roster, fresh));
    EXPECT_EQ(data.history().count(), 1);
    EXPECT_EQ(data.history().undoText(), QStringLiteral("データの読み込み"));
    data.history().undo();
    EXPECT_TRUE(same(model.roster, before));
    data.history().redo();
    EXPECT_TRUE(same(model.roster, fresh));
}
