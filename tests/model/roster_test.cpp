/*
 * Exercises the roster table first on its own and then under the undo history. The plain tests
 * build a small table, change it and compare whole rows, so that a change leaking into a
 * neighbouring cell shows. The history tests start recording on a filled table, keep its written
 * bytes, and compare what WriteTvd gives after undo and redo, which covers the stored state as a
 * whole rather than chosen fields. They also follow the HensyuB flag, which has to clear once
 * undoing reaches the state the history began with.
 */
#include "model/roster.h"
#include "model/tformdata.h"
#include "model/tvdformat.h"
#include "platform/scripteddialogs.h"

#include <QUndoStack>
#include <gtest/gtest.h>

namespace {

QStringList row(const Roster& t, int r)
{
    QStringList texts;
    for (int c = 0; c < t.colCount(); ++c)
        texts << t.text(r, c).toString();
    return texts;
}

// The table is sized before it is filled, because a text set outside the table is dropped. Row 0
// holds the headers and row 1 the one member.
Roster threeByTwo()
{
    Roster t;
    t.resize(3, 2);
    const char* texts[2][3] = {{"No", "氏名", "住所"}, {"1", "山田", "東京"}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c)
            t.setText(r, c, QString::fromUtf8(texts[r][c]));
    return t;
}

} // namespace

TEST(RosterStore, ACellsTextChangesAloneWhateverItsLength)
{
    struct Case
    {
        int col;
        const char16_t* text;
        QStringList expected;
    };
    const Case cases[] = {
        {0, u"", {"", "山田", "東京"}},
        {0, u"10000", {"10000", "山田", "東京"}},
        {1, u"やまだ たろう", {"1", "やまだ たろう", "東京"}},
        {2, u"", {"1", "山田", ""}},
        {1, u"a,b\r\nc", {"1", "a,b\r\nc", "東京"}},
    };
    for (const Case& c : cases) {
        // A fresh table for each case keeps one case's text from hiding a fault in the next.
        Roster t = threeByTwo();
        t.setText(1, c.col, c.text);
        EXPECT_EQ(row(t, 1), c.expected) << c.col;
        EXPECT_EQ(row(t, 0), (QStringList{"No", "氏名", "住所"}));
    }
}

TEST(RosterStore, ACellTakesAnotherCellsTextOfTheSameRow)
{
    // The source text belongs to the row being rewritten, so it must survive that row's change.
    // The second copy reads column 1 after column 0 has grown from one character to two.
    Roster t = threeByTwo();
    t.setText(1, 0, t.text(1, 2));
    t.setText(1, 2, t.text(1, 1));
    EXPECT_EQ(row(t, 1), (QStringList{"東京", "山田", "山田"}));
}

TEST(RosterStore, ResizingKeepsWhatStaysAndEmptiesWhatIsNew)
{
    Roster t = threeByTwo();
    t.setPicture(1, 2, Picture::fromImage(QImage(4, 4, QImage::Format_RGB32)));
    t.setColumn(1, {120, 1, 2});
    t.setRowHeight(1, 33);

    // Columns come first, then rows: this drops the third column and adds a third row in one call.
    // Row 1 keeps its height of 33.
    t.resize(2, 3);
    EXPECT_EQ(row(t, 0), (QStringList{"No", "氏名"}));
    EXPECT_EQ(row(t, 1), (QStringList{"1", "山田"}));
    EXPECT_EQ(row(t, 2), (QStringList{"", ""}));
    EXPECT_EQ(t.rowHeights(), (std::vector<int>{0, 33, 0}));
    EXPECT_EQ(t.column(1).Width, 120);
    // The picture cell went with its column and does not come back with it.
    t.resize(3, 3);
    EXPECT_EQ(t.kind(1, 2), 0);
    EXPECT_FALSE(t.picture(1, 2));
    EXPECT_EQ(row(t, 1), (QStringList{"1", "山田", ""}));
    EXPECT_TRUE(t.nonTextCells().empty());
    // Outside the table there is nothing, and nothing can be set.
    t.setText(5, 0, u"x");
    EXPECT_TRUE(t.text(5, 0).isEmpty());
    // Setting a text past the last row does not grow the table.
    EXPECT_EQ(t.rowCount(), 3);
}

namespace {

// Starts each history test from a filled 3 by 4 table whose cells name their own place, such as
// "1-2" for row 1, column 2.
class RosterHistory : public ::testing::Test
{
protected:
    void SetUp() override
    {
        model.roster.resize(3, 4);
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 3; ++c)
                model.roster.setText(r, c, QStringLiteral("%1-%2").arg(r).arg(c));
        // Recording begins after the filling, so the filling is no step that undo could take back.
        data.startHistory();
        saved = WriteTvd(model);
    }

    Model model;
    platform::ScriptedDialogs dialogs;
    // Built from the two members above it, so it has to stay declared after them.
    TFormData data{model, dialogs};
    QByteArray saved;
};

} // namespace

TEST_F(RosterHistory, AnEditIsOneStepHoweverManyChangesItHolds)
{
    {
        // The step is complete when this guard leaves its block; the inner edits join it and their
        // name is not the one shown.
        const auto edit = data.edit(QStringLiteral("貼り付け"));
        // Written cell by cell across rows and past the last row, as a paste does.
        model.roster.resize(3, 6);
        for (int r = 2; r < 6; ++r)
            for (int c = 1; c < 3; ++c) {
                const auto inner = data.edit(QStringLiteral("入力"));
                model.roster.setText(r, c, QStringLiteral("new %1 %2").arg(r).arg(c));
            }
        model.roster.setRowHeight(5, 40);
        model.roster.setTitle(QStringLiteral("会員"));
    }
    const QByteArray after = WriteTvd(model);
    EXPECT_EQ(data.history().count(), 1);
    EXPECT_EQ(data.history().undoText(), QStringLiteral("貼り付け"));
    EXPECT_TRUE(model.FileData.HensyuB);
    data.history().undo();
    EXPECT_EQ(WriteTvd(model), saved);
    EXPECT_FALSE(model.FileData.HensyuB);
    data.history().redo();
    EXPECT_EQ(WriteTvd(model), after);
}

TEST_F(RosterHistory, AChangeMadeOutsideAnyEditIsAStepOfItsOwn)
{
    // Two changes without a guard make two steps, so it takes two undos to get back.
    model.roster.setFontName(QStringLiteral("ABC"));
    model.roster.setText(1, 1, u"x");
    EXPECT_EQ(data.history().count(), 2);
    EXPECT_TRUE(model.FileData.HensyuB);
    data.history().undo();
    data.history().undo();
    EXPECT_EQ(WriteTvd(model), saved);
    EXPECT_FALSE(model.FileData.HensyuB);
}

TEST_F(RosterHistory, WhatChangesNothingRecordsAndMarksNothing)
{
    const std::function<void()> nothing[] = {
        [&] { model.roster.setText(1, 1, u"1-1"); },
        [&] { model.roster.setColumn(1, model.roster.column(1)); },
        [&] { model.roster.setTitle(model.roster.title()); },
        [&] { model.roster.resize(3, 4); },
        [&] {
            // Changed and changed back within one edit.
            const auto edit = data.edit(QStringLiteral("入力"));
            model.roster.setText(2, 2, u"other");
            model.roster.setText(2, 2, u"2-2");
        },
    };
    for (const auto& change : nothing) {
        // The guard ends with each pass of the loop, so a step left behind by one change would be
        // counted below.
        const auto edit = data.edit(QStringLiteral("変更"));
        change();
    }
    EXPECT_EQ(data.history().count(), 0);
    EXPECT_FALSE(model.FileData.HensyuB);
    // The saved state can still be reached by undoing after a real change.
    model.roster.setText(1, 1, u"x");
    data.history().undo();
    EXPECT_FALSE(model.FileData.HensyuB);
}

TEST_F(RosterHistory, TypingIntoOneCellIsOneStepAndErasedAgainIsNone)
{
    // Edits sharing this key merge into one step. The fourth text equals the cell's first, "1-1",
    // so the merged step holds no change and goes away.
    const int key = data.newMergeKey();
    for (const char16_t* typed : {u"1-1a", u"1-1ab", u"1-1a", u"1-1"}) {
        const auto edit = data.edit(QStringLiteral("入力"), key);
        model.roster.setText(1, 1, typed);
    }
    EXPECT_EQ(data.history().count(), 0);
    EXPECT_FALSE(model.FileData.HensyuB);
}

TEST_F(RosterHistory, TextsOfEveryLengthComeBackWhole)
{
    // Lengths around the steps where the kept length needs another byte, between short cells
    // that must not take any of their characters.
    const int lengths[] = {0, 1, 127, 128, 16383, 16384, 70000};
    model.roster.resize(3, int(std::size(lengths)) + 1);
    // Recording starts again after the resize, so one undo returns to the larger, still unfilled
    // rows.
    data.startHistory();
    const QByteArray before = WriteTvd(model);
    {
        const auto edit = data.edit(QStringLiteral("貼り付け"));
        for (int r = 0; r < int(std::size(lengths)); ++r) {
            // Each row repeats a different character, so text taken from a neighbouring row would
            // change the bytes.
            model.roster.setText(r + 1, 1, QString(lengths[r], QChar(u'あ' + r)));
            model.roster.setText(r + 1, 2, QStringLiteral("x"));
        }
    }
    const QByteArray after = WriteTvd(model);
    data.history().undo();
    EXPECT_EQ(WriteTvd(model), before);
    data.history().redo();
    ASSERT_EQ(WriteTvd(model), after);
    for (int r = 0; r < int(std::size(lengths)); ++r) {
        EXPECT_EQ(model.roster.text(r + 1, 1).size(), lengths[r]);
        EXPECT_EQ(model.roster.text(r + 1, 2), u"x");
    }
}
