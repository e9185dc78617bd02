/*
 * File names for roster rows are built by filling a pattern's {column} places with cell texts. The
 * tests follow the steps in order: one name is made and cleaned, then repeated names in a list are
 * told apart. A separate check lists the columns a pattern names but the roster lacks.
 */
#include "model/filenamepattern.h"

#include <QHash>
#include <gtest/gtest.h>

TEST(RowFileNames, CellTextsNeverLeaveTheFolder)
{
    // Characters that file systems refuse become _, and dots at the start are dropped after that:
    // ../../etc/passwd turns into .._.._etc_passwd and then _.._etc_passwd. If nothing is left,
    // the fallback 行3 is used. An extension already in the pattern is not doubled.
    const struct
    {
        const char* pattern;
        const char* name; // the value of {氏名}
        const char* expected;
    } cases[] = {
        {"{氏名}_{会員番号}.pdf", "山田 太郎", "山田 太郎_S-0101.pdf"},
        {"{氏名}", "山田 太郎", "山田 太郎.pdf"},
        {"会員証 {氏名}.PDF", "佐藤", "会員証 佐藤.pdf"},
        {"{氏名}", "../../etc/passwd", "_.._etc_passwd.pdf"},
        {"{氏名}", "a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j.pdf"},
        {"{氏名}", "行\n改行\t", "行_改行_.pdf"},
        {"{氏名}", "..", "行3.pdf"},
        {"{氏名}", "  ", "行3.pdf"},
        {"{氏名}", ".hidden", "hidden.pdf"},
        {"{不明}_{氏名}", "鈴木", "_鈴木.pdf"},
    };
    const auto value = [](const char* name) {
        return [name](const QString& column) {
            const QHash<QString, QString> row{
                {QStringLiteral("氏名"), QString::fromUtf8(name)},
                {QStringLiteral("会員番号"), QStringLiteral("S-0101")}};
            // A column that is not in the hash gives an empty string, which is why {不明}_ leaves
            // only the underscore.
            return row.value(column);
        };
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " / " + c.name);
        EXPECT_EQ(
            rowfiles::nameFor(QString::fromUtf8(c.pattern), value(c.name), QStringLiteral("行3")),
            QString::fromUtf8(c.expected));
    }
    // A name too long for the file system is cut, never in the middle of a character.
    const QString longName = rowfiles::nameFor(
        QStringLiteral("{氏名}"),
        [](const QString&) { return QString::fromUtf8("\xF0\x9F\x98\x80").repeated(200); },
        QStringLiteral("行1"));
    // The input is 200 characters of 4 bytes, 800 in all. With 4 bytes taken by .pdf, 251 remain,
    // room for at most 62 whole characters.
    EXPECT_LE(longName.toUtf8().size(), 255);
    EXPECT_TRUE(longName.endsWith(QStringLiteral(".pdf")));
    EXPECT_FALSE(longName.chopped(4).back().isHighSurrogate());
}

TEST(RowFileNames, RepeatedNamesAreNumberedWithoutTakingAnotherRowsName)
{
    const std::vector<QString> names = {"山田.pdf",   "山田.pdf",   "山田 (2).pdf",
                                        "Yamada.pdf", "yamada.pdf", "山田.pdf"};
    // The second 山田 cannot become (2), since the third row already has that name, so it takes (3)
    // and the last one (4). Names differing only in case count as different.
    EXPECT_EQ(rowfiles::distinctNames(names),
              std::vector<QString>({"山田.pdf", "山田 (3).pdf", "山田 (2).pdf", "Yamada.pdf",
                                    "yamada.pdf", "山田 (4).pdf"}));
}

TEST(RowFileNames, ColumnsThePatternNamesButTheRosterLacksAreListed)
{
    const QStringList columns = {"No", "氏名", "会員番号"};
    EXPECT_TRUE(rowfiles::unknownColumns("{氏名}_{会員番号}", columns).isEmpty());
    // A column named twice is listed once, at its first place, and empty braces count as a column
    // with an empty name.
    EXPECT_EQ(rowfiles::unknownColumns("{名前}_{氏名}_{名前}_{}", columns),
              QStringList({"名前", ""}));
}
