/*
 * Tables of cell texts and expected results check how dates, numbers and widths are read and
 * written under a format. Dates are tested in three passes: text to date, date to text, and then
 * the two chained over many days, which catches a style whose output the reader does not accept.
 * The later tests go up a level, from one cell under a format to a whole model whose unreadable
 * cells are listed. Most loops put the case's text in a trace, so a failing row can be found in
 * its table.
 */
#include "model/fieldformat.h"
#include "pagefixtures.h"

#include <gtest/gtest.h>

// Has to be in the global namespace, where QDate lives, since the test library finds it by
// argument-dependent lookup. Without it a failed comparison would not show the date in readable
// form.
inline void PrintTo(const QDate& d, std::ostream* os)
{
    *os << d.toString(Qt::ISODate).toStdString();
}

namespace {

using field::DateStyle;

// Traces need narrow strings, while the tables hold UTF-16 literals.
std::string u8(const char16_t* s)
{
    return QString::fromUtf16(s).toStdString();
}

QDate ymd(int y, int m, int d)
{
    return QDate(y, m, d);
}

} // namespace

TEST(FieldFormat, DatesReadInEveryForm)
{
    struct Case
    {
        const char16_t* text;
        QDate date; // null: not a date
    };
    // An era year counts from 1, also written 元: 令和8年 is 2018 + 8 = 2026. An era date must lie
    // within its era, so 平成31年4月30日 is read and 平成31年5月1日 is not. For serials, 59 is 31 + 28, the
    // last of February 1900. As 60 is no real day, 61 is 1 March, and from there on a serial
    // counts days from 1899-12-30. A fraction is the time of day and is dropped: 45000.75 is the
    // same day as 45000. Mixed separators, as in 2026/12-15, are refused.
    const Case cases[] = {
        // Western forms, with the time a spreadsheet adds
        {u"2026/12/15", ymd(2026, 12, 15)},
        {u"2026-12-15", ymd(2026, 12, 15)},
        {u"2026.1.5", ymd(2026, 1, 5)},
        {u"2026年12月15日", ymd(2026, 12, 15)},
        {u"２０２６／１２／１５", ymd(2026, 12, 15)},
        {u"　2026/12/15 ", ymd(2026, 12, 15)},
        {u"2026/12/15 0:00:00", ymd(2026, 12, 15)},
        {u"2026-12-15T09:30", ymd(2026, 12, 15)},
        {u"二〇二六年十二月十五日", ymd(2026, 12, 15)},
        // era forms, each side of each era's first day
        {u"令和8年12月15日", ymd(2026, 12, 15)},
        {u"令和八年十二月十五日", ymd(2026, 12, 15)},
        {u"R8.12.15", ymd(2026, 12, 15)},
        {u"r8/12/15", ymd(2026, 12, 15)},
        {u"Ｒ８．１２．１５", ymd(2026, 12, 15)},
        {u"令和 8年 12月 15日", ymd(2026, 12, 15)},
        {u"\u32FF8年12月15日", ymd(2026, 12, 15)},
        {u"平成31年4月30日", ymd(2019, 4, 30)},
        {u"H31.4.30", ymd(2019, 4, 30)},
        {u"令和元年5月1日", ymd(2019, 5, 1)},
        {u"令和元年五月一日", ymd(2019, 5, 1)},
        {u"R1.5.1", ymd(2019, 5, 1)},
        {u"R元.5.1", ymd(2019, 5, 1)},
        {u"S64.1.7", ymd(1989, 1, 7)},
        {u"昭和六十四年一月七日", ymd(1989, 1, 7)},
        {u"平成元年1月8日", ymd(1989, 1, 8)},
        {u"H1.1.8", ymd(1989, 1, 8)},
        {u"大正15年12月24日", ymd(1926, 12, 24)},
        {u"T15.12.24", ymd(1926, 12, 24)},
        {u"昭和元年12月25日", ymd(1926, 12, 25)},
        {u"明治45年7月29日", ymd(1912, 7, 29)},
        {u"大正元年7月30日", ymd(1912, 7, 30)},
        {u"M1.10.23", ymd(1868, 10, 23)},
        // spreadsheet serials: the phantom 1900-02-29 is 60
        {u"1", ymd(1900, 1, 1)},
        {u"59", ymd(1900, 2, 28)},
        {u"60", QDate()},
        {u"61", ymd(1900, 3, 1)},
        {u"25569", ymd(1970, 1, 1)},
        {u"45000", ymd(2023, 3, 15)},
        {u"45000.75", ymd(2023, 3, 15)},
        {u"46371", ymd(2026, 12, 15)},
        {u"2958465", ymd(9999, 12, 31)},
        {u"2958466", QDate()},
        {u"0", QDate()},
        {u"0.5", QDate()},
        {u"-1", QDate()},
        {u"45,000", QDate()},
        // days that do not exist, or lie outside their era
        {u"2026/2/30", QDate()},
        {u"2026/13/1", QDate()},
        {u"2026/12-15", QDate()},
        {u"令和元年4月30日", QDate()},
        {u"R1.4.30", QDate()},
        {u"平成31年5月1日", QDate()},
        {u"平成32年1月1日", QDate()},
        {u"S64.1.8", QDate()},
        {u"令和0年5月1日", QDate()},
        {u"M1.10.22", QDate()},
        {u"元年5月1日", QDate()},
        {u"令和十十年1月1日", QDate()},
        {u"abc", QDate()},
        {u"未定", QDate()},
        {u"", QDate()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(u8(c.text));
        const std::optional<QDate> read = field::parseDate(QString::fromUtf16(c.text));
        // A null date in the table means the text must be refused. The message after the second
        // check is built only when that check fails, and then the optional holds a value to print.
        if (c.date.isValid())
            EXPECT_EQ(read, std::optional<QDate>(c.date));
        else
            EXPECT_FALSE(read.has_value()) << read->toString(Qt::ISODate).toStdString();
    }
}

TEST(FieldFormat, DatesWriteInEveryStyle)
{
    struct Case
    {
        QDate date;
        DateStyle style;
        const char16_t* text;
    };
    // Months and days get no leading zero. The first year of an era is 元 in the two long era
    // styles but 1 in the short one, so 2019-05-01 gives 令和元年5月1日 and R1.5.1. Days before the
    // first era fall back to a western form of matching length: the long styles to 年月日, the short
    // one to slashes. A null date gives an empty text.
    const Case cases[] = {
        {ymd(2026, 12, 15), DateStyle::Seireki, u"2026年12月15日"},
        {ymd(2026, 1, 5), DateStyle::SeirekiSlash, u"2026/1/5"},
        {ymd(2026, 12, 15), DateStyle::Wareki, u"令和8年12月15日"},
        {ymd(2026, 12, 15), DateStyle::WarekiKanji, u"令和八年十二月十五日"},
        {ymd(2026, 12, 15), DateStyle::WarekiShort, u"R8.12.15"},
        {ymd(2019, 4, 30), DateStyle::Wareki, u"平成31年4月30日"},
        {ymd(2019, 5, 1), DateStyle::Wareki, u"令和元年5月1日"},
        {ymd(2019, 5, 1), DateStyle::WarekiKanji, u"令和元年五月一日"},
        {ymd(2019, 5, 1), DateStyle::WarekiShort, u"R1.5.1"},
        {ymd(1989, 1, 7), DateStyle::Wareki, u"昭和64年1月7日"},
        {ymd(1989, 1, 7), DateStyle::WarekiKanji, u"昭和六十四年一月七日"},
        {ymd(1989, 1, 8), DateStyle::Wareki, u"平成元年1月8日"},
        {ymd(1989, 1, 8), DateStyle::WarekiShort, u"H1.1.8"},
        {ymd(1926, 12, 24), DateStyle::Wareki, u"大正15年12月24日"},
        {ymd(1926, 12, 25), DateStyle::Wareki, u"昭和元年12月25日"},
        {ymd(1912, 7, 29), DateStyle::Wareki, u"明治45年7月29日"},
        {ymd(1912, 7, 30), DateStyle::Wareki, u"大正元年7月30日"},
        {ymd(1912, 7, 30), DateStyle::WarekiShort, u"T1.7.30"},
        {ymd(1868, 10, 23), DateStyle::WarekiShort, u"M1.10.23"},
        {ymd(2000, 10, 20), DateStyle::WarekiKanji, u"平成十二年十月二十日"},
        // before the first era there is no era name to write
        {ymd(1868, 10, 22), DateStyle::Wareki, u"1868年10月22日"},
        {ymd(1868, 10, 22), DateStyle::WarekiKanji, u"1868年10月22日"},
        {ymd(1868, 10, 22), DateStyle::WarekiShort, u"1868/10/22"},
        {QDate(), DateStyle::Wareki, u""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(u8(c.text));
        EXPECT_EQ(field::formatDate(c.date, c.style), QString::fromUtf16(c.text));
    }
}

// What is printed must read back as the same day, around every era change and across the years,
// or a roster saved from printed values would shift dates.
TEST(FieldFormat, EveryStyleReadsBackAsTheSameDay)
{
    // Holds the days to test in two groups: those close to an era change, and a wide sweep.
    std::vector<QDate> days;
    // Three days either side of each era's first day, 7 × 5 = 35 days, so the last days of one era
    // and the first of the next are both covered.
    for (const QDate first :
         {ymd(1868, 10, 23), ymd(1912, 7, 30), ymd(1926, 12, 25), ymd(1989, 1, 8), ymd(2019, 5, 1)})
        for (int k = -3; k <= 3; ++k)
            days.push_back(first.addDays(k));
    // A step of 97 days gives about a thousand dates with varying month and day. The sweep starts
    // before the first era, so the western fallback of the era styles is read back too.
    for (QDate d = ymd(1850, 1, 1); d < ymd(2120, 1, 1); d = d.addDays(97))
        days.push_back(d);
    for (const DateStyle style : {DateStyle::Seireki, DateStyle::SeirekiSlash, DateStyle::Wareki,
                                  DateStyle::WarekiKanji, DateStyle::WarekiShort})
        for (const QDate& d : days) {
            const QString text = field::formatDate(d, style);
            // The written text is the failure message, as the date alone would not show which
            // style went wrong.
            EXPECT_EQ(field::parseDate(text), std::optional<QDate>(d)) << text.toStdString();
        }
}

TEST(FieldFormat, KanjiNumerals)
{
    // Ten is 十 with no 一 before it, while 20 is 二十. Only 0 to 99 are written in kanji; 100 and -1
    // come out in ordinary digits.
    const std::pair<int, const char16_t*> cases[] = {
        {0, u"〇"},      {1, u"一"},      {8, u"八"},      {10, u"十"},
        {12, u"十二"},   {20, u"二十"},   {21, u"二十一"}, {31, u"三十一"},
        {64, u"六十四"}, {99, u"九十九"}, {100, u"100"},   {-1, u"-1"},
    };
    for (const auto& [n, text] : cases)
        EXPECT_EQ(field::kanjiNumber(n), QString::fromUtf16(text)) << n;
}

TEST(FieldFormat, Widths)
{
    // The space needs its own case: printable ASCII from ! to ~ has its full-width forms at a
    // fixed distance of 0xFEE0, but the wide space is U+3000.
    EXPECT_EQ(field::toFullWidth(u"Ab1 -~!\\"), QString::fromUtf16(u"Ａｂ１　－～！＼"));
    EXPECT_EQ(field::toHalfWidth(u"Ａｂ１　－～！＼"), QStringLiteral("Ab1 -~!\\"));
    // kana: voiced marks join the kana before them; a lone mark stays a spacing mark
    EXPECT_EQ(field::toFullWidth(u"ｶﾞｯｺｳ ﾊﾟﾝ ﾞ"), QString::fromUtf16(u"ガッコウ　パン　゛"));
    // Only the ASCII range is narrowed. Full-width kana and kanji pass through unchanged, so the
    // two conversions are not inverses for kana.
    EXPECT_EQ(field::toHalfWidth(u"ガッコウ山田"), QString::fromUtf16(u"ガッコウ山田"));
}

TEST(FieldFormat, CellsUnderAFormat)
{
    using field::FormatKind;
    // Builds a number format from the three settings the table varies; the rest keep their
    // defaults.
    const auto number = [](int digits, bool thousands, bool full) {
        field::Format f;
        f.kind = FormatKind::Number;
        f.digits = digits;
        f.thousands = thousands;
        f.fullWidthDigits = full;
        return f;
    };
    field::Format date;
    date.kind = FormatKind::Date;
    date.date = DateStyle::Wareki;
    date.prefix = QStringLiteral("発行日 ");
    date.suffix = QStringLiteral("生");
    field::Format name;
    name.kind = FormatKind::Text;
    name.suffix = QStringLiteral(" 様");
    // Copied from name, so the suffix comes along. The prefix is in half-width letters on purpose:
    // the result No.Ａ－１２ 様 shows that the width applies to the cell's text and not to what is put
    // around it.
    field::Format fullName = name;
    fullName.width = field::Width::Full;
    fullName.prefix = QStringLiteral("No.");
    field::Format halfName = name;
    halfName.width = field::Width::Half;
    field::Format member = number(4, false, false);
    member.prefix = QStringLiteral("会員番号:");
    member.width = field::Width::Full; // a text setting, not a number's

    struct Case
    {
        field::Format format;
        const char16_t* cell;
        const char16_t* text;
        // False when the cell could not be read under the format.
        bool ok;
    };
    // A cell that cannot be read comes back as it was, without prefix or suffix, and with ok
    // false. A blank cell gives an empty text and counts as readable, so no lone 様 is printed.
    // Numbers keep every digit, even 23 of them, more than a 64-bit integer holds. The minimum of
    // 4 digits leaves out the sign, so -7 gives -0007, and it never cuts a longer number. Commas
    // in the input must part groups of three: 1,23 is refused. The sign of a zero is dropped.
    const Case cases[] = {
        {field::Format{}, u" 未定 ", u" 未定 ", true},
        {date, u"2026/12/15", u"発行日 令和8年12月15日生", true},
        {date, u"46371", u"発行日 令和8年12月15日生", true},
        {date, u"未定", u"未定", false},
        {date, u"2026/2/30", u"2026/2/30", false},
        {date, u"", u"", true},
        {date, u"  ", u"", true},
        {number(0, true, false), u"1234567", u"1,234,567", true},
        {number(0, true, false), u"-1234567.25", u"-1,234,567.25", true},
        {number(0, true, false), u"１，２３４", u"1,234", true},
        {number(0, true, false), u"999", u"999", true},
        {number(0, false, false), u"1,234,567", u"1234567", true},
        {number(0, false, false), u"+007", u"7", true},
        {number(0, false, false), u"-0.0", u"0.0", true},
        {number(4, false, false), u"7", u"0007", true},
        {number(4, false, false), u"-7", u"-0007", true},
        {number(4, false, false), u"123456", u"123456", true},
        {number(0, true, true), u"-1234.5", u"－１，２３４．５", true},
        {number(0, false, false), u"12345678901234567890123", u"12345678901234567890123", true},
        {number(0, true, false), u"1,23", u"1,23", false},
        {number(0, true, false), u"abc", u"abc", false},
        {number(0, true, false), u"12a", u"12a", false},
        {number(0, true, false), u"1.", u"1.", false},
        {member, u"42", u"会員番号:0042", true},
        {name, u"山田 太郎", u"山田 太郎 様", true},
        {fullName, u"A-12", u"No.Ａ－１２ 様", true},
        {halfName, u"Ａ－１２　山田", u"A-12 山田 様", true},
        {name, u"", u"", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(u8(c.cell));
        // Text and ok are checked apart, since an unreadable cell and an unformatted one can both
        // give back the cell's own text.
        const field::Formatted f = field::applyFormat(c.format, QString::fromUtf16(c.cell));
        EXPECT_EQ(f.text, QString::fromUtf16(c.text));
        EXPECT_EQ(f.ok, c.ok);
    }
}

TEST(FieldFormat, ProblemsListTheCellsAFormatCannotRead)
{
    Model m;
    fillRoster(m, 4, 4);
    // Row 0 holds the headings, which the problem lines quote; the data rows start at 1.
    m.roster.setText(0, 1, QStringLiteral("入会日"));
    m.roster.setText(0, 2, QStringLiteral("会費"));
    // Only 未定 cannot be read as a date. The empty cell in row 4 is no problem, as blanks count as
    // readable.
    const char16_t* joined[] = {u"2026/4/1", u"未定", u"R8.4.1", u""};
    const char16_t* fee[] = {u"3,000", u"3000", u"なし", u"1,2"};
    for (int r = 1; r <= 4; ++r) {
        m.roster.setText(r, 1, QString::fromUtf16(joined[r - 1]));
        m.roster.setText(r, 2, QString::fromUtf16(fee[r - 1]));
    }
    // Its text 1,2 would be refused as a number, so a third problem would appear if the kind of
    // the cell were not looked at.
    m.roster.setKind(4, 2, 1); // a picture cell has no text to read

    const auto withFormat = [](int col, field::FormatKind kind, field::Source source) {
        RPaperData e = listField(0, 0, 100, 20, col);
        field::Style s;
        s.format.kind = kind;
        s.source = source;
        field::applyStyle(e, s);
        return e;
    };
    RPaperData text;
    text.Syu = ElementKind::Text;
    // Positions matter, because a problem names its element by index. Only elements 1 and 2 can
    // give problems: the others are a fixed text, a field without a format, one that prints
    // today's date instead of a cell, and one on column 9, which this roster lacks.
    m.document.setElements({
        text,
        withFormat(2, field::FormatKind::Number, field::Source::Column),
        withFormat(1, field::FormatKind::Date, field::Source::Column),
        withFormat(1, field::FormatKind::None, field::Source::Column),
        withFormat(1, field::FormatKind::Date, field::Source::Today),
        withFormat(9, field::FormatKind::Date, field::Source::Column),
    });

    // Rows are given backwards to show that problems follow the order asked for and not the
    // roster's. Row 99 does not exist and must be passed over.
    const std::vector<field::CellProblem> problems = field::formatProblemsOf(m, {4, 3, 2, 1, 99});
    // Asserted, not just expected, because the lines below index into the list.
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0].row, 3);
    EXPECT_EQ(problems[0].element, 1);
    EXPECT_EQ(problems[0].cell, QStringLiteral("なし"));
    EXPECT_EQ(problems[1].row, 2);
    EXPECT_EQ(problems[1].element, 2);

    EXPECT_EQ(field::formatProblemLines(m, problems),
              QStringList({QStringLiteral("3行目「会費」: 「なし」は数値として読めません"),
                           QStringLiteral("2行目「入会日」: 「未定」は日付として読めません")}));
    // With a limit of 1 the first problem is written out and the rest become a count: 2 - 1 = 1.
    EXPECT_EQ(field::formatProblemLines(m, problems, 1),
              QStringList({QStringLiteral("3行目「会費」: 「なし」は数値として読めません"),
                           QStringLiteral("ほか 1 件")}));
}
