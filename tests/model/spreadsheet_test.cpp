/*
 * Builds spreadsheet archives in memory and checks the records, sheet names and messages that
 * Workbook and spreadsheet::read give for them. Helpers assemble XML parts into .xlsx or .ods
 * bytes, recordsOf and errorOf take them through opening and reading, and the tests compare the
 * outcome with expected rows or with a piece of the message. One set of members is written in both
 * formats, so that both are held to nearly the same records. The damage tests alter finished
 * archives, by a byte or by a declared size, and measure in a child process how much memory it
 * takes to refuse an overlarge sheet.
 */
#include "model/spreadsheet.h"

#include "testfiles.h"
#include "zipfixture.h"

#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zip.h>

namespace {

using Records = std::vector<QStringList>;
using spreadsheet::SheetChoice;
using spreadsheet::Workbook;

// Collects the rows the workbook hands over one at a time; returning true asks for the next. A
// reading error fails the test but still returns the rows that came before it.
Records recordsOf(Workbook& book, const SheetChoice& which = {})
{
    Records out;
    const QString error = book.read(which, [&out](QStringList&& r, int) {
        out.push_back(std::move(r));
        return true;
    });
    EXPECT_EQ(error, QString());
    return out;
}

// Bytes that do not open fail the test with their message and give no records, so the caller's
// comparison runs without a workbook to follow.
Records recordsOf(const QByteArray& bytes, const SheetChoice& which = {})
{
    QString error;
    const std::unique_ptr<Workbook> book = Workbook::fromBytes(bytes, &error);
    if (!book) {
        ADD_FAILURE() << error.toStdString();
        return {};
    }
    return recordsOf(*book, which);
}

// Gives the message of whichever stage refuses the bytes, opening or reading, and an empty string
// when both succeed. Tests of bad files therefore need not know at which stage a fault is noticed.
QString errorOf(const QByteArray& bytes)
{
    QString error;
    const std::unique_ptr<Workbook> book = Workbook::fromBytes(bytes, &error);
    if (book)
        error = book->read({}, [](QStringList&&, int) { return true; });
    return error;
}

// ------------------------------------------------------------------------------ .xlsx

const QByteArray XlsxContentTypes = R"(<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)";

// The way into the package: the workbook is found through this relationship, and its own
// relationships lead on to the sheets.
const QByteArray XlsxRootRels = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>)";

// The dimension claims the single cell A1 whatever the rows hold, so a reader that believed it
// would lose cells. What is passed as after follows the rows, which is where merged cells stand: a
// merge over the header is met after the header row itself.
QByteArray worksheet(const QByteArray& sheetData, const QByteArray& after = {})
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><dimension ref="A1"/><sheetData>)" +
           sheetData + "</sheetData>" + after + "</worksheet>";
}

// Styles: 0 General, 1 a built-in date, 2 a custom date with Japanese text, 3 a date and time,
// then one per format the test adds: a built-in by its number, or a custom format's code.
QByteArray styles(const QStringList& extraFormats = {})
{
    QByteArray numFmts =
        R"(<numFmt numFmtId="176" formatCode="yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;"/>)";
    // A cell's s attribute counts into this list from 0, so the order here is what gives the
    // styles their numbers.
    QByteArray xfs =
        R"(<xf numFmtId="0"/><xf numFmtId="14"/><xf numFmtId="176"/><xf numFmtId="22"/>)";
    for (qsizetype i = 0; i < extraFormats.size(); ++i) {
        bool builtIn = false;
        int id = extraFormats[i].toInt(&builtIn);
        // Text that is not a number is taken as a format code and gets an id from 200 up, clear of
        // 176 above. The code is escaped because it may hold quotes and goes into an attribute.
        if (!builtIn) {
            id = 200 + int(i);
            numFmts += QStringLiteral(R"(<numFmt numFmtId="%1" formatCode="%2"/>)")
                           .arg(id)
                           .arg(extraFormats[i].toHtmlEscaped())
                           .toUtf8();
        }
        xfs += QStringLiteral(R"(<xf numFmtId="%1"/>)").arg(id).toUtf8();
    }
    // The xf under cellStyleXfs is a date and stands before the real list. A reader that counted
    // it too would be one off, and style 0 would turn plain numbers into dates.
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><numFmts>)" +
           numFmts + R"(</numFmts><cellStyleXfs><xf numFmtId="14"/></cellStyleXfs><cellXfs>)" +
           xfs + "</cellXfs></styleSheet>";
}

// A workbook of the given sheets, named in the workbook in that order; their entries are numbered
// the other way round, so that the order can only come from following the relationships.
QByteArray xlsxOf(const std::vector<std::pair<QString, QByteArray>>& sheets,
                  const QByteArray& sharedStrings = {}, const QByteArray& styleSheet = styles(),
                  bool date1904 = false, bool storeSheets = false)
{
    QByteArray workbook = R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">)";
    if (date1904)
        workbook += R"(<workbookPr date1904="1"/>)";
    workbook += "<sheets>";
    // One target is relative to the workbook's folder and the other starts at the package root, so
    // both ways of writing a path have to be resolved.
    QByteArray rels = R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rIdS" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/>
<Relationship Id="rIdT" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="/xl/sharedStrings.xml"/>)";
    std::vector<Entry> entries{{"[Content_Types].xml", XlsxContentTypes},
                               {"_rels/.rels", XlsxRootRels},
                               {"xl/styles.xml", styleSheet}};
    const int n = int(sheets.size());
    for (int i = 0; i < n; ++i) {
        // With two sheets, the first gets rId1 and sheet2.xml, the second rId2 and sheet1.xml. A
        // lone sheet is in sheet1.xml, the name the error tests look for.
        const QByteArray entry = "sheet" + QByteArray::number(n - i) + ".xml";
        workbook += QStringLiteral(R"(<sheet name="%1" sheetId="%2" r:id="rId%2"/>)")
                        .arg(sheets[size_t(i)].first)
                        .arg(i + 1)
                        .toUtf8();
        rels +=
            R"(<Relationship Id="rId)" + QByteArray::number(i + 1) +
            R"(" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/)" +
            entry + R"("/>)";
        entries.push_back(
            {"xl/worksheets/" + QString::fromLatin1(entry), sheets[size_t(i)].second, storeSheets});
    }
    entries.push_back({"xl/workbook.xml", workbook + "</sheets></workbook>"});
    entries.push_back({"xl/_rels/workbook.xml.rels", rels + "</Relationships>"});
    // Without strings the part is left out although the relationship above still names it, and
    // such a workbook must read all the same. The count declared here is far beyond the strings
    // that follow, so it cannot serve as a size to reserve.
    if (!sharedStrings.isEmpty())
        entries.push_back({"xl/sharedStrings.xml",
                           R"(<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" uniqueCount="999999999">)" +
                               sharedStrings + "</sst>"});
    return zipOf(entries);
}

// Shared strings: 0 氏名, 1 住所, 2 a name in two runs with its reading, 3 a text with a line
// break, 4 会員, 5 点数, 6 佐藤 花子.
const QByteArray MembersStrings = R"(<si><t>氏名</t></si><si><t>住所</t></si>
<si><r><rPr><b/></rPr><t>山田</t></r><r><t xml:space="preserve"> 太郎</t></r><rPh sb="0" eb="2"><t>ヤマダ</t></rPh><phoneticPr fontId="1"/></si>
<si><t>千代田区
丸の内_x000D_</t></si><si><t>会員</t></si><si><t>点数</t></si><si><t>佐藤 花子</t></si>)";

// Strings shared and inline, numbers, dates, booleans, a formula's text, a header merged over
// two columns, a gap in a row, empty rows between and at the end.
const QByteArray MembersSheet = worksheet(
    R"(<row r="1"><c r="A1" t="s"><v>0</v></c><c r="B1" t="s"><v>1</v></c><c r="C1" s="0"/>
<c r="D1" t="inlineStr"><is><t>入会日</t></is></c><c r="E1" t="s"><v>4</v></c><c r="F1" t="s"><v>5</v></c></row>
<row r="2"><c r="A2" t="s"><v>2</v></c><c r="B2" t="inlineStr"><is><t>東京都</t></is></c><c r="C2" t="s"><v>3</v></c>
<c r="D2" s="1"><v>46371</v></c><c r="E2" t="b"><v>1</v></c><c r="F2"><v>0.30000000000000004</v></c></row>
<row r="3"><c r="A3" t="s"><v>6</v></c><c r="C3" t="inlineStr"><is><t>大阪市</t></is></c>
<c r="D3" s="2"><v>46389</v></c><c r="E3" t="b"><v>0</v></c><c r="F3" s="0"><v>45000</v></c></row>
<row r="4"><c r="A4" t="str"><f>A2&amp;"様"</f><v>山田 太郎様</v></c><c r="F4" s="3"><v>46371.75</v></c></row>
<row r="5"><c r="A5" s="1"/></row>
<row r="7"><c r="B7"><v>7</v></c></row>
<row r="8"><c r="A8" s="1"/><c r="C8" t="inlineStr"><is><t></t></is></c></row>)",
    R"(<mergeCells count="1"><mergeCell ref="B1:C1"/></mergeCells><pageMargins left="0.7"/>)");

// These cells carry no r attribute, so their columns follow from their order in the row.
const QByteArray SecondSheet = worksheet(
    R"(<row r="1"><c t="inlineStr"><is><t>番号</t></is></c><c t="inlineStr"><is><t>名前</t></is></c></row>
<row r="2"><c><v>1</v></c><c t="inlineStr"><is><t>A</t></is></c></row>)");

// Put together when the program starts, in the order of definition, so the sheets and strings it
// uses have to stay above it.
const QByteArray MembersXlsx =
    xlsxOf({{"名簿", MembersSheet}, {"会員", SecondSheet}}, MembersStrings);

// Row 5 has just a styled empty cell and row 6 is not in the sheet at all, yet both give an empty
// record so that row 7 keeps its place. Row 8, empty and last, gives none. Gaps inside a row
// become empty texts, while empty cells at a row's end are dropped, as in the record ending at
// "7".
const Records MembersRecords{
    {"氏名", "住所", "住所2", "入会日", "会員", "点数"},
    {"山田 太郎", "東京都", "千代田区\r\n丸の内\r\n", "2026/12/15", "TRUE", "0.3"},
    {"佐藤 花子", "", "大阪市", "2027/1/2", "FALSE", "45000"},
    {"山田 太郎様", "", "", "", "", "2026/12/15 18:00"},
    {},
    {},
    {"", "7"},
};

TEST(Spreadsheet, XlsxSheetBecomesRecords)
{
    EXPECT_EQ(recordsOf(MembersXlsx), MembersRecords);
}

TEST(Spreadsheet, XlsxListsSheetsAndReadsOneByNameOrPosition)
{
    QString error;
    const std::unique_ptr<Workbook> book = Workbook::fromBytes(MembersXlsx, &error);
    ASSERT_TRUE(book) << error.toStdString();
    EXPECT_EQ(book->sheetNames(), QStringList({"名簿", "会員"}));
    const Records second{{"番号", "名前"}, {"1", "A"}};
    // The name decides here although the position given is 0, which is the other sheet. Positions
    // count from 0, so 1 with no name is the second sheet.
    EXPECT_EQ(recordsOf(*book, {0, "会員"}), second);
    EXPECT_EQ(recordsOf(*book, {1, {}}), second);
    // An unknown name is an error and does not fall back to the sheet at the given position.
    EXPECT_EQ(book->read({0, "なし"}, [](QStringList&&, int) { return true; }),
              QStringLiteral("シート \"なし\" がありません。"));
}

TEST(Spreadsheet, ReadsAFileIntoRosterRecords)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("名簿.xlsx");
    writeAll(path, MembersXlsx);
    csv::RosterRecords records;
    EXPECT_EQ(spreadsheet::read(path, records), QString());
    EXPECT_EQ(records.header(), MembersRecords.front());
    Roster table;
    records.takeInto(table, 90, 20, 20);
    EXPECT_EQ(table.rowCount(), int(MembersRecords.size()));
    // The date has index 3 in its record but column 4 here: the table has one more column ahead of
    // the record's fields. Rows match one to one, the header being row 0.
    EXPECT_EQ(table.text(2, 4).toString(), QStringLiteral("2027/1/2"));

    // Seven records already pass a bound of 10, so the bound is no count of records. Passing it is
    // not a reading error: the message stays empty and tooMany has to be asked.
    csv::RosterRecords few(10);
    EXPECT_EQ(spreadsheet::read(path, few), QString());
    EXPECT_TRUE(few.tooMany());

    csv::RosterRecords none;
    EXPECT_EQ(spreadsheet::read(dir.filePath("ない.xlsx"), none),
              QStringLiteral("ファイル \"%1\" が見つかりません。").arg(dir.filePath("ない.xlsx")));
}

// A number cell as the sheet shows it, by its format and the workbook's date system.
TEST(Spreadsheet, XlsxNumbersAndDatesAsShown)
{
    struct Case
    {
        // The text of the v element exactly as the file would store it, so long fractions and
        // exponents reach the reader unchanged.
        const char* value;
        // A built-in format by its number or a custom format's code; empty for General.
        QString format;
        bool date1904;
        QString shown;
    };
    // The same serial means different days in the two systems: 1 is 1900/1/1 in one, while 0 is
    // already 1904/1/1 in the other. A negative serial has no day and stays a number even under a
    // date format. The format with an era still shows the western year.
    const Case cases[] = {
        {"45000", "", false, "45000"},
        {"0.1000000000000000055511", "", false, "0.1"},
        {"1E+21", "", false, "1E+21"},
        {"1", "14", false, "1900/1/1"},
        // The 1900 system's 29 February that never was, and the days around it.
        {"59", "14", false, "1900/2/28"},
        {"60", "14", false, "1900/2/29"},
        {"61", "14", false, "1900/3/1"},
        {"0", "14", true, "1904/1/1"},
        // A date alone shows the day the moment falls in, however late in it.
        {"46371.999999", "14", false, "2026/12/15"},
        {"0.75", "20", false, "18:00"},
        {"0.5", "h:mm:ss", false, "12:00:00"},
        {"46371", "yyyy/m/d;@", false, "2026/12/15"},
        {"46371", "[$-411]ggge\"年\"m\"月\"d\"日\"", false, "2026/12/15"},
        // Letters inside quotes, brackets or after a backslash do not make a date.
        {"1.5", "0.0\" days\"", false, "1.5"},
        {"2", "[Red]0", false, "2"},
        {"3", "0\\d", false, "3"},
        {"-1", "14", false, "-1"},
    };
    for (const Case& c : cases) {
        // styles() has four fixed entries, 0 to 3, so the one format added for the case is number
        // 4.
        const QByteArray style = c.format.isEmpty() ? "0" : "4";
        const QStringList formats = c.format.isEmpty() ? QStringList() : QStringList{c.format};
        const QByteArray sheet =
            worksheet(R"(<row r="1"><c t="inlineStr"><is><t>値</t></is></c></row>
<row r="2"><c s=")" + style +
                      R"("><v>)" + c.value + "</v></c></row>");
        const Records records = recordsOf(xlsxOf({{"S", sheet}}, {}, styles(formats), c.date1904));
        // Stops the test here if the value's row is missing, since the next line indexes it.
        ASSERT_EQ(records.size(), 2u) << c.value;
        EXPECT_EQ(records[1], QStringList{c.shown}) << c.value << " " << c.format.toStdString();
    }
    // An ISO date cell.
    const QByteArray sheet = worksheet(R"(<row r="1"><c t="inlineStr"><is><t>値</t></is></c></row>
<row r="2"><c t="d"><v>2026-12-15T00:00:00</v></c></row>)");
    // This cell holds its date as text and needs no date style; the midnight after it is not
    // shown.
    EXPECT_EQ(recordsOf(xlsxOf({{"S", sheet}})), Records({{"値"}, {"2026/12/15"}}));
}

// The sheet's XML as different writers lay it out, and XML that is not well-formed.
TEST(Spreadsheet, XlsxSheetXmlAsWritten)
{
    // Layouts that mean the same to an XML parser. Inside CDATA nothing is decoded, so &amp; stays
    // five characters there, while elsewhere it becomes one. In the last sheet the only cell is
    // B1, which leaves an empty text for column A.
    const struct
    {
        const char* what;
        QByteArray sheet;
        Records records;
    } read[] = {
        {"entities and character references",
         worksheet(
             R"(<row><c t="inlineStr"><is><t>a&amp;b&lt;&#x41;&#12354;&quot;</t></is></c></row>)"),
         {{"a&b<Aあ\""}}},
        {"CDATA, comments and processing instructions",
         worksheet(
             R"(<!-- rows --><row><?pi x?><c t="inlineStr"><is><t><![CDATA[<x>&amp;]]></t></is></c></row>)"),
         {{"<x>&amp;"}}},
        {"a byte-order mark, prefixed names and single quotes",
         "\xEF\xBB\xBF"
         R"(<?xml version="1.0"?>
<x:worksheet xmlns:x="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><x:sheetData>
<x:row r='1'><x:c r='B1' t='inlineStr'><x:is><x:t>p</x:t></x:is></x:c></x:row></x:sheetData></x:worksheet>)",
         {{"", "p"}}},
    };
    for (const auto& c : read)
        EXPECT_EQ(recordsOf(xlsxOf({{"S", c.sheet}})), c.records) << c.what;

    // Cutting 40 bytes takes the closing tags, the digit and the end of the v tag, so the sheet
    // stops inside a tag. The entity definition is refused although no cell uses it.
    const struct
    {
        const char* what;
        QByteArray sheet;
    } refused[] = {
        {"tags crossed", worksheet("<row><c><v>1</c></v></row>")},
        {"cut short", worksheet("<row><c><v>1</v></c></row>").chopped(40)},
        {"an entity defined", R"(<!DOCTYPE worksheet [<!ENTITY e "x">]>)" + worksheet("<row/>")},
        {"an unknown entity", worksheet(R"(<row><c t="inlineStr"><is><t>&e;</t></is></c></row>)")},
        {"an attribute without quotes", worksheet("<row r=1><c><v>1</v></c></row>")},
    };
    // The message has to name the entry at fault, so that the user is not left with a bare parsing
    // error.
    for (const auto& c : refused)
        EXPECT_TRUE(errorOf(xlsxOf({{"S", c.sheet}})).contains(u"xl/worksheets/sheet1.xml の"))
            << c.what;
}

// Decided for merged headers: every column under a merged header cell is named after it with a
// number, so that the columns can be told apart and bound; merges elsewhere leave the first
// column with the text, as the sheet stores it.
TEST(Spreadsheet, MergedHeaderNamesEveryColumnItSpans)
{
    struct Case
    {
        const char* row1;
        const char* merges;
        QStringList header;
    };
    // In the second case A1 spans A and B. Column B would be 住所2, but C1 already has that name, so
    // the number moves on and B becomes 住所3. The names taken later in the row therefore count as
    // well.
    const Case cases[] = {
        // Past the row's last cell, the merge still names its columns.
        {R"(<c r="A1" t="inlineStr"><is><t>氏名</t></is></c><c r="B1" t="inlineStr"><is><t>住所</t></is></c>)",
         R"(<mergeCell ref="B1:D1"/>)",
         {"氏名", "住所", "住所2", "住所3"}},
        // A name the header already has is skipped.
        {R"(<c r="A1" t="inlineStr"><is><t>住所</t></is></c><c r="C1" t="inlineStr"><is><t>住所2</t></is></c>)",
         R"(<mergeCell ref="A1:B1"/>)",
         {"住所", "住所3", "住所2"}},
        // An empty merged cell names nothing; a merge down the rows alone changes nothing.
        {R"(<c r="A1" t="inlineStr"><is><t>氏名</t></is></c><c r="C1" t="inlineStr"><is><t>備考</t></is></c>)",
         R"(<mergeCell ref="B1:C1"/><mergeCell ref="A1:A3"/>)",
         {"氏名", "", "備考"}},
    };
    for (const Case& c : cases) {
        const QByteArray sheet =
            worksheet(QByteArray("<row r=\"1\">") + c.row1 +
                          R"(</row><row r="2"><c r="A2" t="inlineStr"><is><t>x</t></is></c></row>)",
                      QByteArray("<mergeCells>") + c.merges + "</mergeCells>");
        const Records records = recordsOf(xlsxOf({{"S", sheet}}));
        // An empty result has to stop the test before its first record is used.
        ASSERT_FALSE(records.empty());
        EXPECT_EQ(records[0], c.header) << c.merges;
    }
    // A merge in a data row leaves the columns after its first empty.
    const QByteArray sheet = worksheet(
        R"(<row r="1"><c t="inlineStr"><is><t>a</t></is></c><c t="inlineStr"><is><t>b</t></is></c></row>
<row r="2"><c r="A2" t="inlineStr"><is><t>x</t></is></c></row>)",
        R"(<mergeCells><mergeCell ref="A2:B2"/></mergeCells>)");
    // The second record ends at "x": column B is neither filled from the merge nor padded with an
    // empty text.
    EXPECT_EQ(recordsOf(xlsxOf({{"S", sheet}})), Records({{"a", "b"}, {"x"}}));
}

// ------------------------------------------------------------------------------ .ods

QByteArray odsOf(const QByteArray& tables)
{
    // Wraps the given tables in a document that declares the namespaces their prefixes use, so
    // each table can be written with short names.
    const QByteArray content = R"(<?xml version="1.0" encoding="UTF-8"?>
<office:document-content xmlns:office="urn:oasis:names:tc:opendocument:xmlns:office:1.0" xmlns:table="urn:oasis:names:tc:opendocument:xmlns:table:1.0" xmlns:text="urn:oasis:names:tc:opendocument:xmlns:text:1.0" xmlns:calcext="urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0" office:version="1.3">
<office:body><office:spreadsheet>)" +
                               tables +
                               "</office:spreadsheet></office:body></office:document-content>";
    // The mimetype entry goes first and uncompressed, as the OpenDocument package format asks, so
    // that the type can be told from the first bytes.
    return zipOf({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet", true},
                  {"META-INF/manifest.xml", "<manifest/>"},
                  {"content.xml", content}});
}

// The same members as the .xlsx, with what only .ods has: repeated cells and rows, covered
// cells, text:s, several paragraphs, a comment, and the empty rows and columns to the sheet's
// last that every saved file has.
const QByteArray MembersOds = odsOf(R"(<table:table table:name="名簿">
<table:table-column table:number-columns-repeated="6"/>
<table:table-header-rows><table:table-row>
 <table:table-cell office:value-type="string" calcext:value-type="string"><text:p>氏名</text:p></table:table-cell>
 <table:table-cell table:number-columns-spanned="2" office:value-type="string"><text:p>住所</text:p></table:table-cell>
 <table:covered-table-cell/>
 <table:table-cell office:value-type="string"><text:p>入会日</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>会員</text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>点数</text:p></table:table-cell>
 <table:table-cell table:number-columns-repeated="16378"/>
</table:table-row></table:table-header-rows>
<table:table-row>
 <table:table-cell office:value-type="string"><text:p>山田<text:s/>太郎</text:p><office:annotation><text:p>メモ</text:p></office:annotation></table:table-cell>
 <table:table-cell office:value-type="string"><text:p><text:span>東京都</text:span></text:p></table:table-cell>
 <table:table-cell office:value-type="string"><text:p>千代田区</text:p><text:p>丸の内<text:s text:c="2"/>1</text:p></table:table-cell>
 <table:table-cell office:value-type="date" office:date-value="2026-12-15"><text:p>26/12/15</text:p></table:table-cell>
 <table:table-cell office:value-type="boolean" office:boolean-value="true"><text:p>TRUE</text:p></table:table-cell>
 <table:table-cell office:value-type="float" office:value="0.30000000000000004"><text:p>0.3</text:p></table:table-cell>
 <table:table-cell table:number-columns-repeated="16378"/>
</table:table-row>
<table:table-row>
 <table:table-cell office:value-type="string"><text:p>佐藤 花子</text:p></table:table-cell>
 <table:table-cell/>
 <table:covered-table-cell office:value-type="string"><text:p>隠れた</text:p></table:covered-table-cell>
 <table:table-cell office:value-type="date" office:date-value="2027-01-02T09:30:00"><text:p>27/01/02 9:30</text:p></table:table-cell>
 <table:table-cell office:value-type="boolean" office:boolean-value="false"><text:p>FALSE</text:p></table:table-cell>
 <table:table-cell office:value-type="percentage" office:value="0.45"><text:p>45%</text:p></table:table-cell>
</table:table-row>
<table:table-row>
 <table:table-cell table:number-columns-repeated="2" office:value-type="string"><text:p>同</text:p></table:table-cell>
 <table:table-cell office:value-type="time" office:time-value="PT13H05M00S"><text:p>13:05</text:p></table:table-cell>
</table:table-row>
<table:table-row table:number-rows-repeated="2"><table:table-cell table:number-columns-repeated="16384"/></table:table-row>
<table:table-row-group><table:table-row><table:table-cell office:value-type="float" office:value="45000"><text:p>45,000</text:p></table:table-cell></table:table-row></table:table-row-group>
<table:table-row table:number-rows-repeated="1048570"><table:table-cell table:number-columns-repeated="16384"/></table:table-row>
</table:table>
<table:table table:name="会員"><table:table-row>
 <table:table-cell office:value-type="string"><text:p>番号</text:p></table:table-cell>
</table:table-row><table:table-row table:number-rows-repeated="1000000">
 <table:table-cell office:value-type="float" office:value="1"><text:p>1</text:p></table:table-cell>
</table:table-row></table:table>)");

TEST(Spreadsheet, OdsSheetBecomesRecords)
{
    QString error;
    const std::unique_ptr<Workbook> book = Workbook::fromBytes(MembersOds, &error);
    ASSERT_TRUE(book) << error.toStdString();
    EXPECT_EQ(book->sheetNames(), QStringList({"名簿", "会員"}));
    // Dates and numbers come from the value attributes and not from the shown paragraphs:
    // 2026/12/15 where the cell shows 26/12/15, and 0.45 where it shows 45%. Text under a covered
    // cell and the comment's text are left out. The cell repeated twice gives two columns and the
    // empty row repeated twice gives two records, but the long empty repeats at the ends give
    // nothing.
    const Records expected{
        {"氏名", "住所", "住所2", "入会日", "会員", "点数"},
        {"山田 太郎", "東京都", "千代田区\r\n丸の内  1", "2026/12/15", "TRUE", "0.3"},
        {"佐藤 花子", "", "", "2027/1/2 9:30", "FALSE", "0.45"},
        {"同", "同", "13:05"},
        {},
        {},
        {"45000"},
    };
    EXPECT_EQ(recordsOf(*book), expected);
}

// A row repeated a million times is handed on row by row only while the roster takes them.
TEST(Spreadsheet, OdsRepeatedRowsStopAtTheRosterBound)
{
    QString error;
    const std::unique_ptr<Workbook> book = Workbook::fromBytes(MembersOds, &error);
    ASSERT_TRUE(book) << error.toStdString();
    csv::RosterRecords records(1000);
    // The callback passes on what add returns, so the reader stops as soon as the records refuse a
    // row. Stopping this way is no error, which is why the message must be empty.
    EXPECT_EQ(book->read({0, "会員"},
                         [&records](QStringList&& r, int) { return records.add(std::move(r)); }),
              QString());
    EXPECT_TRUE(records.tooMany());
}

// ------------------------------------------------------------------------------ damaged files

// Where libzip put an entry's declared sizes: in its local header and in the central directory.
void setDeclaredSize(QByteArray& zipBytes, const QByteArray& name, quint32 size)
{
    // Walks the central directory headers by their signature. In each one the name's length is at
    // offset 28 and the name itself at 46; comparing the name finds the wanted entry.
    for (qsizetype at = zipBytes.indexOf("PK\x01\x02"); at >= 0;
         at = zipBytes.indexOf("PK\x01\x02", at + 4)) {
        const auto u16 = [&](qsizetype i) {
            // Zip fields are little-endian. Going through uchar keeps a byte above 127 from
            // spreading its sign into the upper bits.
            return quint16(uchar(zipBytes[i])) | quint16(uchar(zipBytes[i + 1])) << 8;
        };
        const auto u32 = [&](qsizetype i) { return quint32(u16(i)) | quint32(u16(i + 2)) << 16; };
        if (zipBytes.mid(at + 46, u16(at + 28)) != name)
            continue;
        // Offset 42 of the central header says where the entry's local header starts.
        const qsizetype local = qsizetype(u32(at + 42));
        // The uncompressed size is at 24 in the central header and at 22 in the local one. Both
        // get the same value, so the two headers agree with each other and differ from the data
        // alone. The compressed size is left as it was.
        for (qsizetype where : {at + 24, local + 22})
            for (int b = 0; b < 4; ++b)
                zipBytes[where + b] = char(size >> (8 * b));
        return;
    }
    // A name that is not found fails the test, which would otherwise go on with an unchanged
    // archive.
    ADD_FAILURE() << "no entry " << name.toStdString();
}

TEST(Spreadsheet, DamagedArchivesAreRefused)
{
    // The sheets are stored without compression, so that a cell's digits can be found and changed
    // in the archive's bytes.
    const QByteArray stored =
        xlsxOf({{"名簿", MembersSheet}}, MembersStrings, styles(), false, true);
    QByteArray badCrc = stored;
    const qsizetype marker = badCrc.indexOf("46389");
    ASSERT_GT(marker, 0);
    // 46389 becomes 56389, still a number in well-formed XML, so nothing but the checksum can tell
    // that the sheet was altered.
    badCrc[marker] = '5';
    // Half an archive has lost the central directory at its end, so it is refused just as text
    // that was never a zip. Each case gives a part of the message, enough to tell one reason from
    // another.
    const struct
    {
        const char* what;
        QByteArray bytes;
        QString error;
    } cases[] = {
        {"CSV", "氏名,住所\r\n山田,東京\r\n", "ZIP として読めません"},
        {"truncated", MembersXlsx.left(MembersXlsx.size() / 2), "ZIP として読めません"},
        {"checksum", badCrc, "xl/worksheets/sheet1.xml の中身が正しくありません"},
        {"not a workbook", zipOf({{"readme.txt", "hello"}}), ".xlsx または .ods"},
        {"broken XML", xlsxOf({{"S", worksheet("<row><c><v>1</v></row>")}}),
         "xl/worksheets/sheet1.xml の"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(errorOf(c.bytes).contains(c.error))
            << c.what << ": " << errorOf(c.bytes).toStdString();
}

// libzip deflates zeros from this source as they are asked for, so the test never holds what
// the bomb expands to.
struct Zeros
{
    // The whole length to produce, and below it how much has been handed out since the source was
    // opened.
    zip_uint64_t size;
    zip_uint64_t done = 0;
};

// Answers libzip's commands for a source that exists only as a count. libzip passes the Zeros back
// as state with each call.
zip_int64_t zeros(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* z = static_cast<Zeros*>(state);
    switch (command) {
    case ZIP_SOURCE_OPEN:
        // Reading starts over with each opening, so a source opened a second time gives its full
        // length again.
        z->done = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        // The last read is cut to what remains, and the one after it returns 0, which libzip takes
        // as the end of the data.
        const zip_uint64_t n = std::min(length, z->size - z->done);
        std::memset(data, 0, n);
        z->done += n;
        return zip_int64_t(n);
    }
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        // The size is given together with its valid bit, without which libzip would not take the
        // field as set.
        st->size = z->size;
        st->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    // libzip asks this to learn which commands it may send; the list of arguments ends at -1.
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    default:
        return -1;
    }
}

// A workbook whose one sheet is 256 MB of zeros, about 250 KB deflated.
QByteArray zipBomb(const QString& path)
{
    // Starts from an ordinary workbook so that the relationships leading to the sheet are real,
    // and then replaces the sheet alone.
    const QByteArray workbook = xlsxOf({{"S", worksheet("")}});
    writeAll(path, workbook);
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), 0, &error);
    // Has to outlive zip_close, because adding the source reads nothing yet.
    Zeros state{256ULL * 1024 * 1024};
    zip_source_t* source = zip_source_function(archive, zeros, &state);
    // The entry exists already, so the overwrite flag is needed for the zeros to take its place.
    zip_file_add(archive, "xl/worksheets/sheet1.xml", source, ZIP_FL_OVERWRITE);
    // The zeros are read, deflated and written here, and the finished file is then read back.
    zip_close(archive);
    return readAll(path);
}

long residentMB()
{
    // The first number in statm is the total size and is read just to get to the second, the
    // resident pages. If the file cannot be read the result is 0, and the growth worked out from
    // it then comes out larger, not smaller.
    long pages = 0, resident = 0;
    FILE* f = std::fopen("/proc/self/statm", "r");
    if (f) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

// How far a child that reads the file grows past what it started with, the test program's own
// memory; the child exits 0 when the reading was refused with the message for a file that
// expands too far.
long growthMBReading(const QString& path)
{
    // Output still in the buffers would be copied into the child and could be printed twice.
    fflush(nullptr);
    // Taken before the fork because the child begins with the parent's memory, which must not
    // count as growth.
    const long before = residentMB();
    const pid_t child = fork();
    if (child == 0) {
        csv::RosterRecords records;
        // _exit ends the child at once, without the exit handlers and static destructors that
        // belong to the test program.
        _exit(spreadsheet::read(path, records) == ZipArchive::tooLargeMessage() ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    // wait4 gives the usage of this one child. A failed fork, a child ended by a signal or another
    // outcome than the expected message all give -1000, which the test tells apart from a measured
    // growth.
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0)
        return -1000;
    // ru_maxrss is the peak in kilobytes on Linux, so memory that was taken and given back still
    // counts. A peak of 153600 with 120 MB before gives 30.
    return usage.ru_maxrss / 1024 - before;
}

TEST(Spreadsheet, ZipBombIsRefusedWithoutExpanding)
{
    QTemporaryDir dir;
    const QString bomb = dir.filePath("bomb.xlsx");
    QByteArray bytes = zipBomb(bomb);
    // Shows that the archive really is small, so that its own size cannot account for the refusal.
    ASSERT_LT(bytes.size(), 2 * 1024 * 1024);
    // The same stream, its sizes claiming a few kilobytes: only the inflated bytes give it away.
    setDeclaredSize(bytes, "xl/worksheets/sheet1.xml", 4096);
    // Both files hold the same deflated zeros: one declares its true size and can be refused by
    // that, the other has to be caught while it is being inflated.
    const QString liar = dir.filePath("liar.xlsx");
    writeAll(liar, bytes);
    for (const QString& path : {bomb, liar}) {
        const long growthMB = growthMBReading(path);
        // The refusal is checked first, since -1000 would pass the limit below. That limit of 100
        // MB is well under the 256 MB the sheet expands to.
        EXPECT_GT(growthMB, -1000) << path.toStdString() << " was not refused as too large";
        EXPECT_LT(growthMB, 100) << path.toStdString();
    }
}

TEST(Spreadsheet, NumberText)
{
    // Numbers are rounded to fifteen significant digits: 0.1 + 0.2 loses its stray last digit, and
    // 123456789012345678 keeps 123456789012346 and fills up with zeros. Plain digits are used up
    // to 1e20 and the exponent from 1e21; at the small end 0.000001 is still plain and 1.5e-7 is
    // not.
    const std::pair<double, const char*> cases[] = {
        {45000, "45000"},
        {0.1, "0.1"},
        {0.1 + 0.2, "0.3"},
        {-2.5, "-2.5"},
        {1.0 / 3, "0.333333333333333"},
        {1e20, "100000000000000000000"},
        {1e21, "1E+21"},
        {0.000001, "0.000001"},
        {1.5e-7, "1.5E-7"},
        {123456789012345678.0, "123456789012346000"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(spreadsheet::numberText(value), QString::fromLatin1(text)) << value;
}

} // namespace
