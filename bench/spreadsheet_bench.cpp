/*
 * Generates one set of rows as both an xlsx archive and a CSV in a temporary directory, then times
 * loading each of them into a Roster. The pair is built on the first call of files(), before the
 * timed loop, and both benchmarks share it whichever runs first. Each path collects its input in a
 * csv::RosterRecords and passes it on through takeInto with equal arguments, so the difference in
 * time comes from the readers.
 */
#include "model/csv.h"
#include "model/spreadsheet.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <zip.h>

// A 100,000-row member list read into the roster from a workbook, beside the same rows read from
// CSV: taking a workbook should cost no more than a few times what the CSV costs, although it
// is inflated and parsed as XML.
namespace {

constexpr int Rows = 100'000;

// Owns the temporary directory together with the paths inside it: destroying this object removes
// both files, so it must outlive every read.
struct Files
{
    QTemporaryDir dir;
    QString xlsx;
    QString csv;
};

// Escapes the characters that would end or break the text of an element, such as < and &.
QString xmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// The rows as a spreadsheet program saves them: texts in the shared strings, numbers and dates
// as numbers with a date style, every cell with its reference.
Files* makeFiles()
{
    auto* files = new Files;
    files->xlsx = files->dir.filePath(QStringLiteral("members.xlsx"));
    files->csv = files->dir.filePath(QStringLiteral("members.csv"));

    const QStringList header{"氏名", "ふりがな", "郵便番号", "住所", "電話", "会員番号", "入会日"};
    QStringList strings;
    QHash<QString, int> index;
    // Returns the zero-based position of a text in strings, appending it on first sight. The
    // header takes 0 to 6, the first name 7 and its reading 8; that reading is the same in every
    // row, so all later rows refer to 8 again.
    const auto shared = [&](const QString& s) {
        auto it = index.find(s);
        if (it == index.end()) {
            it = index.insert(s, int(strings.size()));
            strings << s;
        }
        return it.value();
    };
    const char* columns = "ABCDEFG";
    QByteArray sheet = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>)";
    // The UTF-8 byte order mark.
    QByteArray csv = "\xEF\xBB\xBF";
    // Appends one row to both formats. r is the 1-based sheet row. The CSV takes all seven texts,
    // while below the header the sheet takes number and serial in place of the last two. Fields
    // are joined without quoting, so no text may contain a comma, a quote or a line break.
    const auto addRow = [&](int r, const QStringList& texts, double number, int serial) {
        sheet += "<row r=\"" + QByteArray::number(r) + "\">";
        for (int c = 0; c < 5; ++c)
            sheet += "<c r=\"" + QByteArray(1, columns[c]) + QByteArray::number(r) +
                     "\" t=\"s\"><v>" + QByteArray::number(shared(texts[c])) + "</v></c>";
        if (r == 1) {
            for (int c = 5; c < 7; ++c)
                sheet += "<c r=\"" + QByteArray(1, columns[c]) + "1\" t=\"s\"><v>" +
                         QByteArray::number(shared(texts[c])) + "</v></c>";
        } else {
            // QByteArray::number keeps six significant digits of a double by default, enough for
            // 100000 to 199999; a seven-digit number would come out in exponent form. Style 1
            // marks the serial as a date.
            sheet += "<c r=\"F" + QByteArray::number(r) + "\"><v>" + QByteArray::number(number) +
                     "</v></c><c r=\"G" + QByteArray::number(r) + "\" s=\"1\"><v>" +
                     QByteArray::number(serial) + "</v></c>";
        }
        sheet += "</row>";
        csv += texts.join(u',').toUtf8() + "\r\n";
    };
    addRow(1, header, 0, 0);
    for (int i = 0; i < Rows; ++i) {
        const QDate joined = QDate(2010, 4, 1).addDays(i % 5000);
        const QStringList texts{
            QStringLiteral("山田 太郎%1").arg(i),
            QStringLiteral("やまだ たろう"),
            QStringLiteral("%1-%2").arg(100 + i % 900).arg(i % 10000, 4, 10, QLatin1Char('0')),
            QStringLiteral("東京都千代田区丸の内%1-%2").arg(i % 9 + 1).arg(i % 30 + 1),
            QStringLiteral("03-%1-%2")
                .arg(i % 10000, 4, 10, QLatin1Char('0'))
                .arg(i * 7 % 10000, 4, 10, QLatin1Char('0')),
            QString::number(100000 + i),
            QStringLiteral("%1/%2/%3").arg(joined.year()).arg(joined.month()).arg(joined.day()),
        };
        // Row 1 is the header, so i = 0 lands in row 2. Serials count days from 1899-12-30:
        // 2010-04-01 becomes 40269 in G2, where the CSV has 2010/4/1.
        addRow(i + 2, texts, 100000 + i, int(QDate(1899, 12, 30).daysTo(joined)));
    }
    sheet += "</sheetData></worksheet>";
    // Built only after the last addRow, since uniqueCount and the order of the items must match
    // the indexes already written into the cells.
    QByteArray sst = R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" uniqueCount=")" +
                     QByteArray::number(strings.size()) + "\">";
    for (const QString& s : strings)
        sst += "<si><t>" + xmlEscaped(s).toUtf8() + "</t></si>";
    sst += "</sst>";

    // The parts are linked by relationship ids: the root names the workbook, whose rId1 is the
    // sheet. The s="1" of the date cells selects the second xf, whose number format 14 is a
    // built-in date format.
    const QByteArray entries[][2] = {
        {"[Content_Types].xml",
         R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"/>)"},
        {"_rels/.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
        {"xl/workbook.xml",
         R"(<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="会員" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels",
         R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/><Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)"},
        {"xl/styles.xml",
         R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><cellXfs count="2"><xf numFmtId="0"/><xf numFmtId="14"/></cellXfs></styleSheet>)"},
        {"xl/sharedStrings.xml", sst},
        {"xl/worksheets/sheet1.xml", sheet},
    };
    int error = 0;
    zip_t* archive =
        zip_open(QFile::encodeName(files->xlsx).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // The final 0 leaves the buffers owned by entries. libzip reads them when zip_close writes the
    // archive, so entries must stay alive and unchanged until then.
    for (const auto& [name, data] : entries)
        zip_file_add(archive, name.constData(),
                     zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0),
                     ZIP_FL_ENC_UTF_8);
    zip_close(archive);

    QFile out(files->csv);
    if (out.open(QIODevice::WriteOnly))
        out.write(csv);
    return files;
}

const Files& files()
{
    static const Files* made = makeFiles();
    return *made;
}

void BM_ReadXlsxIntoRoster(benchmark::State& state)
{
    const Files& f = files();
    for (auto _ : state) {
        csv::RosterRecords records;
        const QString error = spreadsheet::read(f.xlsx, records);
        Roster table;
        records.takeInto(table, 90, 20, 20);
        benchmark::DoNotOptimize(table);
        state.counters["rows"] = double(table.rowCount());
        state.counters["file_MB"] = double(QFile(f.xlsx).size()) / 1e6;
        if (!error.isEmpty())
            state.SkipWithError("the workbook was refused");
    }
}

void BM_ReadSameRowsFromCsv(benchmark::State& state)
{
    const Files& f = files();
    for (auto _ : state) {
        QFile file(f.csv);
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot open the CSV");
            return;
        }
        csv::RosterRecords records;
        // Each record is moved into records as the reader delivers it, with no list of all rows in
        // between. The result holds a ReadInfo only when the read succeeded.
        const auto read = csv::read(
            file, [&records](QStringList&& record, int) { return records.add(std::move(record)); });
        Roster table;
        records.takeInto(table, 90, 20, 20);
        benchmark::DoNotOptimize(table);
        state.counters["rows"] = double(table.rowCount());
        state.counters["file_MB"] = double(file.size()) / 1e6;
        if (!std::holds_alternative<csv::ReadInfo>(read))
            state.SkipWithError("the CSV was refused");
    }
}

} // namespace

BENCHMARK(BM_ReadXlsxIntoRoster)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadSameRowsFromCsv)->Unit(benchmark::kMillisecond);
