#include "roster/rosterediting.h"

#include <QImage>
#include <gtest/gtest.h>
#include <ostream>

using namespace roster;

namespace {

// A paste without a copied picture buffer.
PasteResult PasteText(Roster& t, int x, int y, const QString& text, RCopyData&& copy)
{
    return roster::PasteText(t, x, y, text, copy);
}

Roster newTable(int rows = 30, int cols = 10)
{
    Roster t;
    MakeNewTable(t, rows, cols, 90, 20);
    return t;
}

QString text(const Roster& t, int x, int y)
{
    return t.text(y, x).toString();
}

void setText(Roster& t, int x, int y, const QString& s)
{
    t.setText(y, x, s);
}

PictureRef makePicture(QColor colour)
{
    QImage img(8, 4, QImage::Format_RGB32);
    img.fill(colour);
    return Picture::fromImage(img);
}

} // namespace

TEST(RosterEditing, NewTableTextsWidthsAndHeights)
{
    const Roster t = newTable(30, 10);
    ASSERT_EQ(t.rowCount(), 31);
    ASSERT_EQ(t.colCount(), 11);
    EXPECT_EQ(text(t, 0, 0), "No");
    EXPECT_EQ(text(t, 1, 0), "項目1");
    EXPECT_EQ(text(t, 10, 0), "項目10");
    EXPECT_EQ(text(t, 0, 30), "30");
    EXPECT_EQ(t.column(0).Width, 36);
    EXPECT_EQ(t.column(10).Width, 90);
    EXPECT_EQ(t.rowHeight(0), 20);
    EXPECT_EQ(t.rowHeight(30), 20);
    // A count that is not a number or is negative gives the header row or number column alone.
    Roster empty;
    MakeNewTable(empty, -3, 0, 90, 20);
    EXPECT_EQ(empty.rowCount(), 1);
    EXPECT_EQ(empty.colCount(), 1);
}

TEST(RosterEditing, CopyBuildsTabAndCrLfText)
{
    Roster t = newTable();
    setText(t, 1, 1, "a");
    setText(t, 2, 1, "b");
    setText(t, 1, 2, "c");
    RCopyData copy;
    EXPECT_EQ(CopySelection(t, Selection{1, 1, 2, 2}, copy), QString("a\tb\r\nc\t\r\n"));
    EXPECT_TRUE(copy.b);
    ASSERT_EQ(copy.BMData.size(), 2u);
    EXPECT_EQ(copy.BMData[0].size(), 2u);
    // No selection: nothing copied, the buffer kept.
    RCopyData untouched;
    EXPECT_TRUE(CopySelection(t, Selection{}, untouched).isEmpty());
    EXPECT_FALSE(untouched.b);
}

TEST(RosterEditing, PasteSplitsRowsAndFields)
{
    Roster t = newTable();
    const PasteResult r = PasteText(t, 3, 2, "x\ty\r\nz", RCopyData{});
    EXPECT_EQ(text(t, 3, 2), "x");
    EXPECT_EQ(text(t, 4, 2), "y");
    EXPECT_EQ(text(t, 3, 3), "z");
    EXPECT_EQ(r.SX2, 3); // the last line has one field
    EXPECT_EQ(r.SY2, 3);
    EXPECT_FALSE(r.grew);
}

TEST(RosterEditing, ClipboardTextCases)
{
    struct Case
    {
        const char* name;
        QString in;
        std::vector<QStringList> out;
    };
    const Case cases[] = {
        {"crlf rows", "a\tb\r\nc\t\r\n", {{"a", "b"}, {"c", ""}}},
        {"lf rows from a Linux clipboard", "a\tb\nc\n", {{"a", "b"}, {"c"}}},
        {"quoted two-line cell", "\"line1\nline2\"", {{"line1\r\nline2"}}},
        {"quoted cell between others, LF rows",
         "p\t\"l1\nl2\"\tq\nr",
         {{"p", "l1\r\nl2", "q"}, {"r"}}},
        {"doubled quotes in a quoted cell", "\"say \"\"hi\"\"\nbye\"", {{"say \"hi\"\r\nbye"}}},
        {"quotes on one line stay", "\"abc\"\td", {{"\"abc\"", "d"}}},
        {"unclosed quote is plain text", "\"abc\nd", {{"\"abc"}, {"d"}}},
        {"lone CR does not split", "a\rb", {{"a\rb"}}},
        {"trailing tab keeps an empty field", "a\t", {{"a", ""}}},
        {"empty", "", {}},
        {"spreadsheet cell with quotes", "\"say \"\"hi\"\"\"\tx", {{"say \"hi\"", "x"}}},
        {"spreadsheet cell with a TAB", "\"a\tb\"\tc\r\n", {{"a\tb", "c"}}},
        {"quote inside plain text", "5\" disk\t\"x\" y", {{"5\" disk", "\"x\" y"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitClipboardText(c.in), c.out) << c.name;
}

TEST(RosterEditing, MultiLineCellsSurviveCopyAndPaste)
{
    Roster t = newTable();
    setText(t, 1, 1, "first\r\nsecond \"q\"");
    setText(t, 2, 1, "plain");
    RCopyData copy;
    const QString clip = CopySelection(t, Selection{1, 1, 2, 1}, copy);
    // Through a Linux clipboard, which carries LF only.
    QString lf = clip;
    lf.replace("\r\n", "\n");
    PasteText(t, 1, 5, lf, copy);
    EXPECT_EQ(text(t, 1, 5), "first\r\nsecond \"q\"");
    EXPECT_EQ(text(t, 2, 5), "plain");
    EXPECT_EQ(text(t, 1, 6), "");
}

TEST(RosterEditing, AwkwardCellsSurviveCopyAndPasteUnchanged)
{
    // Each block is laid out as it stands at (1, 1), copied, carried through a Linux clipboard
    // (LF only) and pasted at (1, 10): every cell must come back as it was, none merged or moved.
    using Rows = std::vector<QStringList>;
    const std::vector<Rows> blocks = {
        Rows{{"\"abc", "x\"", "tail"}},           // quotes opening and closing across cells
        Rows{{"\"abc"}, {"def\""}},               // the same down a column, across rows
        Rows{{"\"", "\"\"", "a\"b"}},             // lone and doubled quotes
        Rows{{"\"quoted\"", "\"\"\"x", "y\"\t"}}, // whole-quoted text, quotes beside a TAB
        Rows{{"a\tb", "\t", "c"}},                // TABs inside cells
        Rows{{"l1\r\nl2", "\r\n", "\"q\r\n"}},    // line breaks, alone or after a quote
        Rows{{"", "x", ""}, {"", "", ""}},        // empty cells, an empty last row
        Rows{{"\"p\tq\"", "end"}, {"\"\r\n\"", ""}},
    };
    for (const auto& block : blocks) {
        SCOPED_TRACE(::testing::PrintToString(block));
        Roster t = newTable(12, 4);
        for (int y = 0; y < int(block.size()); ++y)
            for (int x = 0; x < block[size_t(y)].size(); ++x)
                setText(t, x + 1, y + 1, block[size_t(y)][x]);
        const Selection s{1, 1, int(block[0].size()), int(block.size())};
        RCopyData copy;
        const QString onClipboard = toEditorLineBreaks(CopySelection(t, s, copy));
        const PasteResult r = PasteText(t, 1, 10, onClipboard, copy);
        EXPECT_EQ(r.SX2, s.SX2);
        EXPECT_EQ(r.SY2, 10 + s.SY2 - 1);
        EXPECT_FALSE(r.grew);
        for (int y = 0; y < int(block.size()); ++y)
            for (int x = 0; x < block[size_t(y)].size(); ++x)
                EXPECT_EQ(text(t, x + 1, y + 10), block[size_t(y)][x]) << x << "," << y;
    }
}

TEST(RosterEditing, CutThenPasteOntoAnOverlappingPlaceKeepsThePastedContent)
{
    Roster t = newTable();
    setText(t, 1, 1, "a");
    setText(t, 2, 1, "b");
    setText(t, 1, 2, "c");
    setText(t, 2, 2, "d");
    RCopyData copy;
    RCutData cut{true, 1, 1, 2, 2};
    const QString clip = CopySelection(t, Selection{1, 1, 2, 2}, copy);
    // Nothing changes before the paste.
    EXPECT_EQ(text(t, 1, 1), "a");
    CarryOutCut(t, cut);
    PasteText(t, 2, 2, clip, copy);
    EXPECT_FALSE(cut.b);
    EXPECT_EQ(text(t, 1, 1), "");
    EXPECT_EQ(text(t, 2, 1), "");
    EXPECT_EQ(text(t, 1, 2), "");
    EXPECT_EQ(text(t, 2, 2), "a");
    EXPECT_EQ(text(t, 3, 2), "b");
    EXPECT_EQ(text(t, 2, 3), "c");
    EXPECT_EQ(text(t, 3, 3), "d");
}

TEST(RosterEditing, PicturesTravelWithACopyUnlessTextLandsThere)
{
    Roster t = newTable();
    const PictureRef red = makePicture(Qt::red);
    const PictureRef blue = makePicture(Qt::blue);
    t.setPicture(1, 1, red);
    t.setPicture(1, 2, blue);
    RCopyData copy;
    const QString clip = CopySelection(t, Selection{1, 1, 2, 1}, copy);
    EXPECT_EQ(clip, QString("\t\r\n"));

    PasteText(t, 4, 6, clip, copy);
    EXPECT_EQ(t.kind(6, 4), 1);
    EXPECT_EQ(t.picture(6, 4), red); // shared, not copied
    EXPECT_EQ(t.picture(6, 5), blue);

    // Text from another program: the non-empty place takes the text, the empty one the picture.
    PasteText(t, 4, 8, "words\t", copy);
    EXPECT_EQ(t.kind(8, 4), 0);
    EXPECT_EQ(text(t, 4, 8), "words");
    EXPECT_EQ(t.picture(8, 5), blue);
    // The place the text took has left the buffer; the other picture stays for later pastes.
    PasteText(t, 4, 10, clip, copy);
    EXPECT_EQ(t.kind(10, 4), 0);
    EXPECT_FALSE(t.picture(10, 4));
    EXPECT_EQ(t.picture(10, 5), blue);

    // Header and number cells never receive pictures.
    PasteText(t, 0, 0, clip, copy);
    EXPECT_EQ(t.kind(0, 0), 0);
    EXPECT_EQ(t.kind(0, 1), 0);
}

TEST(RosterEditing, PasteGrowsRowsNumberedAndAsHighAsThePrevious)
{
    Roster t = newTable(30, 10);
    t.setRowHeight(30, 33);
    const PasteResult r = PasteText(t, 1, 30, "a\r\nb\r\nc\r\n", RCopyData{});
    EXPECT_TRUE(r.grew);
    ASSERT_EQ(t.rowCount(), 33);
    EXPECT_EQ(text(t, 0, 31), "31");
    EXPECT_EQ(text(t, 0, 32), "32");
    EXPECT_EQ(t.rowHeight(31), 33);
    EXPECT_EQ(t.rowHeight(32), 33);
    EXPECT_EQ(text(t, 1, 32), "c");
    EXPECT_EQ(GetNewNo(t), "33");
}

TEST(RosterEditing, PasteGrowsColumnsNamedAfterTheLargestItem)
{
    Roster t = newTable(30, 10);
    RColSet last = t.column(10);
    last.Width = 55;
    t.setColumn(10, last);
    const PasteResult r = PasteText(t, 9, 1, "1\t2\t3\t4\t5", RCopyData{});
    EXPECT_EQ(r.SX2, 13);
    ASSERT_EQ(t.colCount(), 14);
    EXPECT_EQ(text(t, 11, 0), "項目11");
    EXPECT_EQ(text(t, 12, 0), "項目12");
    EXPECT_EQ(text(t, 13, 0), "項目13");
    EXPECT_EQ(t.column(13).Width, 55);
    EXPECT_EQ(t.column(13).Align, 0);
    EXPECT_EQ(t.column(13).TCB, 0);
    EXPECT_EQ(text(t, 13, 1), "5");
}

TEST(RosterEditing, NumberingFollowsTextsPastedIntoHeaderAndNumberColumn)
{
    Roster t = newTable(2, 2);
    for (int i = 1; i <= 2; ++i)
        setText(t, i, 0, "name");
    EXPECT_EQ(GetNewKomoku(t), "1");
    // The pasted number 50 in column 0 counts for the rows added by the same paste.
    PasteText(t, 0, 2, "50\tx\r\n\tx\r\n\tx\t\t", RCopyData{});
    EXPECT_EQ(text(t, 0, 2), "50");
    EXPECT_EQ(text(t, 0, 3), ""); // pasted field, emptied
    EXPECT_EQ(text(t, 0, 4), "");
    ASSERT_EQ(t.rowCount(), 5);
    EXPECT_EQ(text(t, 3, 0), "項目1"); // no header began with 項目
    // A header text pasted over the item number just given lowers the next one, exactly as
    // counting the whole header row again would.
    Roster u = newTable(30, 10);
    PasteText(u, 9, 0, "x\ty\tz\r\n1\t2\t3\t4\t5", RCopyData{});
    EXPECT_EQ(text(u, 11, 0), "z");
    EXPECT_EQ(text(u, 12, 0), "項目9");
    EXPECT_EQ(text(u, 13, 0), "項目10");
    EXPECT_EQ(GetNewKomoku(u), "11");
}

TEST(RosterEditing, DeleteKeepsPictures)
{
    Roster t = newTable();
    t.setPicture(1, 1, makePicture(Qt::green));
    setText(t, 2, 1, "gone");
    DeleteTexts(t, Selection{1, 1, 2, 1});
    EXPECT_EQ(t.kind(1, 1), 1);
    EXPECT_TRUE(t.picture(1, 1));
    EXPECT_EQ(text(t, 2, 1), "");
}

TEST(RosterEditing, BitmapPasteOnlyIntoDataCells)
{
    Roster t = newTable();
    const PictureRef p = makePicture(Qt::red);
    PasteBitmap(t, 0, 3, p);
    PasteBitmap(t, 3, 0, p);
    EXPECT_EQ(t.kind(3, 0), 0);
    EXPECT_EQ(t.kind(0, 3), 0);
    setText(t, 3, 3, "old");
    PasteBitmap(t, 3, 3, p);
    EXPECT_EQ(t.kind(3, 3), 1);
    EXPECT_EQ(text(t, 3, 3), "");
}

TEST(RosterEditing, LineBreaksAtTheEdges)
{
    EXPECT_EQ(toModelLineBreaks("a\nb\r\nc"), QString("a\r\nb\r\nc"));
    EXPECT_EQ(toEditorLineBreaks("a\r\nb"), QString("a\nb"));
}
