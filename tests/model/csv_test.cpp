#include "model/csv.h"
#include "platform/codepage932.h"

#include <gtest/gtest.h>
#include <variant>

namespace {

using Records = std::vector<QStringList>;

const QByteArray Bom("\xEF\xBB\xBF");

// A roster as the window makes it: the number column, then one column per item.
Roster rosterOf(const Records& rows)
{
    Roster t;
    int cols = 0;
    for (const QStringList& r : rows)
        cols = std::max(cols, int(r.size()));
    t.resize(cols + 1, int(rows.size()));
    t.setText(0, 0, QStringLiteral("No"));
    for (int r = 0; r < int(rows.size()); ++r) {
        if (r > 0)
            t.setText(r, 0, QString::number(r));
        for (qsizetype c = 0; c < rows[size_t(r)].size(); ++c)
            t.setText(r, int(c) + 1, rows[size_t(r)][c]);
    }
    return t;
}

Records textsOf(const Roster& t)
{
    Records out;
    for (int r = 0; r < t.rowCount(); ++r) {
        QStringList texts;
        for (int c = 0; c < t.colCount(); ++c)
            texts << t.text(r, c).toString();
        out.push_back(texts);
    }
    return out;
}

Records recordsOf(const QByteArray& bytes)
{
    auto result = csv::parse(bytes);
    if (auto* error = std::get_if<csv::ParseError>(&result)) {
        ADD_FAILURE() << "line " << error->line << ": " << error->message.toStdString();
        return {};
    }
    return std::get<Records>(result);
}

csv::ParseError errorOf(const QByteArray& bytes)
{
    auto result = csv::parse(bytes);
    if (auto* error = std::get_if<csv::ParseError>(&result))
        return *error;
    ADD_FAILURE() << "no error for " << bytes.toStdString();
    return {};
}

TEST(Csv, WritesQuotedFieldsWithBomAndCrLfAndLeavesOutNumbersAndPictures)
{
    Roster t = rosterOf({{"氏名", "住所, 番地", "備考"},
                         {"山田", "say \"hi\"", "two\r\nlines"},
                         {"", "lone\nLF", ""}});
    t.setKind(2, 1, 1); // a picture cell: its text, if any, is not what it shows
    t.setText(2, 1, QStringLiteral("ignored"));
    const QByteArray expected = Bom + QStringLiteral("氏名,\"住所, 番地\",備考\r\n"
                                                     "山田,\"say \"\"hi\"\"\",\"two\r\nlines\"\r\n"
                                                     ",\"lone\r\nLF\",\r\n")
                                          .toUtf8();
    EXPECT_EQ(csv::writeRoster(t), expected);
}

TEST(Csv, RoundTripKeepsEveryText)
{
    const Records rows = {
        {"名前", "a,b", "\"quoted\"", "末尾"},
        {"x", "two\r\nlines", "\",\r\n\"", ""},
        {"", "", "", ""},
        {" spaced ", "a\"b", "=1+2", ","},
        {"lone\nLF", "lone\rCR", "", "last"},
    };
    Roster back;
    csv::takeIntoRoster(back, recordsOf(csv::writeRoster(rosterOf(rows))), 90, 20, 24);

    // The roster holds line breaks as CR LF; lone ones come back that way.
    Records expected = textsOf(rosterOf(rows));
    expected[4][1] = QStringLiteral("lone\r\nLF");
    expected[4][2] = QStringLiteral("lone\r\nCR");
    EXPECT_EQ(textsOf(back), expected);
}

TEST(Csv, ParsesRecords)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        Records records;
    };
    const Case cases[] = {
        {"ragged lines", "a,b,c\r\nd\r\ne,f\r\n", {{"a", "b", "c"}, {"d"}, {"e", "f"}}},
        {"no final line break", "a,b\r\nc,d", {{"a", "b"}, {"c", "d"}}},
        {"empty last fields", "a,,\r\n,,\r\n", {{"a", "", ""}, {"", "", ""}}},
        {"a comma at the very end", "a,", {{"a", ""}}},
        {"a blank line inside", "a\r\n\r\nb\r\n", {{"a"}, {""}, {"b"}}},
        {"LF and CR line ends", "a\nb\rc\n", {{"a"}, {"b"}, {"c"}}},
        {"breaks inside quotes become CR LF",
         "\"1\r\n2\",\"3\n4\",\"5\r6\"\n",
         {{"1\r\n2", "3\r\n4", "5\r\n6"}}},
        {"doubled quotes and commas", "\"a\"\"b\",\"c,d\",\"\"\r\n", {{"a\"b", "c,d", ""}}},
        {"stray text after a closing quote is kept", "\"ab\"cd,e\r\n", {{"abcd", "e"}}},
        {"a quote inside an unquoted field is text", "a\"b,c\r\n", {{"a\"b", "c"}}},
        {"an empty file", "", {}},
        {"only a byte-order mark", Bom, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(recordsOf(c.bytes), c.records);
    }
}

TEST(Csv, DetectsTheEncoding)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        Records records;
    };
    // 山田 and the half-width ｱ in code page 932, written out so the test does not lean on the
    // encoder it checks against.
    const QByteArray yamadaCp932("\x8E\x52\x93\x63");
    const Case cases[] = {
        {"UTF-8 with a byte-order mark",
         Bom + QStringLiteral("山田,〜\r\n").toUtf8(),
         {{"山田", "〜"}}},
        {"UTF-8 without one", QStringLiteral("山田,ｱ\r\n").toUtf8(), {{"山田", "ｱ"}}},
        {"code page 932 kanji",
         "a," + yamadaCp932 + "\r\n\"" + yamadaCp932 + "\r\nx\"\r\n",
         {{"a", "山田"}, {"山田\r\nx"}}},
        {"code page 932 half-width kana", "\xB1,b\r\n", {{"ｱ", "b"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(recordsOf(c.bytes), c.records);
    }
}

TEST(Csv, ErrorsNameTheLine)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        int line;
    };
    const Case cases[] = {
        // 0x81 0x20 is no UTF-8 and no code page 932 character (0x20 is no trail byte).
        {"bytes that are neither encoding", "a\r\nb\n\"c\rd\"\r\n\x81\x20,e\r\n", 5},
        // あ then CR: as code page 932 the kana's last byte has no trail, on line 1; but the
        // file holds UTF-8, and its first broken byte is on line 2.
        {"broken UTF-8 is named where it breaks", "\xE3\x81\x82\r\nx\xFF\r\n", 2},
        {"an unclosed quote, named where it opened", "a,b\r\nc,\"d\r\ne,f\r\n", 2},
        {"an unclosed quote at the very end", "a\r\n\"", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const csv::ParseError error = errorOf(c.bytes);
        EXPECT_EQ(error.line, c.line);
        EXPECT_FALSE(error.message.isEmpty());
    }
}

TEST(Csv, UtfEightWithAFewBrokenBytesIsReadAsUtfEightWithAWarning)
{
    // Enough Japanese that the file is plainly UTF-8, and it also decodes as code page 932.
    QByteArray bytes = QStringLiteral("氏名,住所\r\n山田太郎,東京都千代田区\r\n").toUtf8();
    bytes += "\xB1,x\r\n"; // a stray byte on line 3
    bytes += QStringLiteral("佐藤花子,大阪府\n").toUtf8();
    bytes += "\"\xFF\r\nz\"\r\n"; // and one on line 5, inside a quoted field
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    for (const Case& c : {Case{"no mark", bytes}, Case{"with a byte-order mark", Bom + bytes}}) {
        SCOPED_TRACE(c.name);
        QString warning;
        auto result = csv::parse(c.bytes, &warning);
        ASSERT_TRUE(std::holds_alternative<Records>(result));
        EXPECT_EQ(std::get<Records>(result), (Records{{"氏名", "住所"},
                                                      {"山田太郎", "東京都千代田区"},
                                                      {"\uFFFD", "x"},
                                                      {"佐藤花子", "大阪府"},
                                                      {"\uFFFD\r\nz"}}));
        EXPECT_TRUE(warning.contains(QStringLiteral("3、5 行目"))) << warning.toStdString();
    }
    // Valid code page 932 stays code page 932, with nothing to warn about.
    QString warning = QStringLiteral("not cleared");
    EXPECT_EQ(std::get<Records>(csv::parse("\x8E\x52\x93\x63,\xB1\r\n", &warning)),
              (Records{{"山田", "ｱ"}}));
    EXPECT_TRUE(warning.isEmpty());
}

TEST(Csv, ReferencesInACodePage932FileStayAsTyped)
{
    // Only the program's own file resolves them: a spreadsheet's "&#x41;" is what its cell says.
    EXPECT_EQ(recordsOf(platform::toCp932(QStringLiteral("&#x41;,&#x20BB7;山田\r\n"))),
              (Records{{"&#x41;", "&#x20BB7;山田"}}));
}

TEST(Csv, ReadsALargeFileBlockByBlockAsAWhole)
{
    // Quoted fields with line breaks and broken bytes everywhere, so that some of them fall
    // across the reader's block boundaries, in both encodings.
    Records expected;
    QString text;
    for (int r = 0; r < 60000; ++r) {
        const QString a = QStringLiteral("行%1").arg(r);
        const QString b = QStringLiteral("山田\r\n二行目,\"%1\"").arg(r);
        expected.push_back({a, b});
        text += a + QStringLiteral(",\"") +
                QString(b).replace(QStringLiteral("\""), QStringLiteral("\"\"")) +
                QStringLiteral("\"\r\n");
    }
    const QByteArray utf8 = text.toUtf8();
    ASSERT_GT(utf8.size(), 2 * 1024 * 1024);
    EXPECT_EQ(recordsOf(utf8), expected);
    EXPECT_EQ(recordsOf(platform::toCp932(text)), expected);

    // A broken byte far into the file is named by its own line.
    QByteArray broken = utf8;
    const qsizetype at = broken.indexOf("行59000,");
    broken.insert(at, '\xFF');
    const int line = 2 * 59000 + 1;
    QString warning;
    auto result = csv::parse(broken, &warning);
    ASSERT_TRUE(std::holds_alternative<Records>(result));
    EXPECT_EQ(std::get<Records>(result)[59000][0], QStringLiteral("\uFFFD行59000"));
    EXPECT_TRUE(warning.contains(QStringLiteral("%1 行目").arg(line))) << warning.toStdString();
}

TEST(Csv, RosterRecordsStopAtTheirBound)
{
    csv::RosterRecords records(12); // rows x (fields + 1)
    EXPECT_TRUE(records.add({"a", "b"}));
    EXPECT_TRUE(records.add({"c"}));
    EXPECT_TRUE(records.add({"d", "e"}));
    EXPECT_TRUE(records.add({"f"}));
    EXPECT_FALSE(records.add({"g", "h", "i"})); // 5 x 4 > 12
    EXPECT_TRUE(records.tooMany());
    EXPECT_FALSE(records.add({}));
}

TEST(Csv, TakingRecordsKeepsColumnSettingsWhereTheIndexStays)
{
    Roster t = rosterOf({{"旧1", "旧2", "旧3"}, {"p", "q", "r"}});
    t.setText(0, 0, QStringLiteral("番号"));
    t.setColumn(0, {40, 1, 1});
    t.setColumn(1, {120, 2, 0});
    t.setColumn(2, {60, 1, 2});
    t.setColumn(3, {70, 0, 1});
    t.setRowHeight(0, 30);
    t.setRowHeight(1, 45);
    t.setKind(1, 2, 1);

    csv::takeIntoRoster(t, {{"a", "b"}, {"1"}, {"2", "3"}, {}}, 90, 20, 24);
    EXPECT_EQ(textsOf(t),
              (Records{{"番号", "a", "b"}, {"1", "1", ""}, {"2", "2", "3"}, {"3", "", ""}}));
    ASSERT_EQ(t.colCount(), 3);
    EXPECT_EQ(t.column(0).Width, 40);
    EXPECT_EQ(t.column(1).Width, 120);
    EXPECT_EQ(t.column(1).Align, 2);
    EXPECT_EQ(t.column(2).Width, 60);
    EXPECT_EQ(t.column(2).TCB, 2);
    EXPECT_EQ(t.rowHeights(), (std::vector<int>{24, 20, 20, 20}));
    for (int r = 0; r < t.rowCount(); ++r)
        for (int c = 0; c < t.colCount(); ++c)
            EXPECT_EQ(t.kind(r, c), 0);

    // More columns than before: the new ones start at the default width, left and top.
    csv::takeIntoRoster(t, {{"a", "b", "c", "d"}}, 90, 20, 24);
    ASSERT_EQ(t.colCount(), 5);
    EXPECT_EQ(t.column(2).Width, 60);
    for (int c : {3, 4}) {
        EXPECT_EQ(t.column(c).Width, 90);
        EXPECT_EQ(t.column(c).Align, 0);
        EXPECT_EQ(t.column(c).TCB, 0);
    }
    EXPECT_EQ(t.rowCount(), 1);
}

} // namespace
