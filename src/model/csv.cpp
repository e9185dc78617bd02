#include "model/csv.h"

#include "platform/codepage932.h"

#include <QStringDecoder>
#include <algorithm>

namespace csv {

namespace {

const QString CRLF = QStringLiteral("\r\n");
constexpr char Utf8Bom[] = "\xEF\xBB\xBF";

// The width a new roster gives its number column; used when the roster had no columns at all.
constexpr int NumberColumnWidth = 36;

// The roster holds line breaks as CR LF; a text pasted from elsewhere may still carry lone ones.
QString withCrLf(const QString& text)
{
    if (!text.contains(QLatin1Char('\r')) && !text.contains(QLatin1Char('\n')))
        return text;
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r')) {
            out += CRLF;
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n')) {
            out += CRLF;
        } else {
            out += c;
        }
    }
    return out;
}

void appendField(QString& out, const QString& text)
{
    static const QString special = QStringLiteral(",\"\r\n");
    const bool quote =
        std::any_of(text.cbegin(), text.cend(), [](QChar c) { return special.contains(c); });
    if (!quote) {
        out += text;
        return;
    }
    QString body = withCrLf(text);
    body.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    out += QLatin1Char('"');
    out += body;
    out += QLatin1Char('"');
}

// The 1-based line that position `end` of `text` lies on; CR LF, CR and LF each end a line.
template <typename Text> int lineAt(const Text& text, qsizetype end)
{
    int line = 1;
    for (qsizetype i = 0; i < end; ++i) {
        const auto c = text[i];
        if (c == '\n' || (c == '\r' && !(i + 1 < end && text[i + 1] == '\n')))
            ++line;
    }
    return line;
}

// Where the first byte lies that cannot belong to well-formed UTF-8 (overlong forms, surrogates
// and code points past U+10FFFF included), or -1 when all of it is UTF-8.
qsizetype firstInvalidUtf8(const QByteArray& bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        unsigned low = 0x80, high = 0xBF; // the allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            length = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            length = 3;
            if (c == 0xE0)
                low = 0xA0;
            else if (c == 0xED)
                high = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            length = 4;
            if (c == 0xF0)
                low = 0x90;
            else if (c == 0xF4)
                high = 0x8F;
        } else {
            return i;
        }
        if (i + length > n || p[i + 1] < low || p[i + 1] > high)
            return i;
        for (int k = 2; k < length; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return i;
        i += length;
    }
    return -1;
}

std::variant<QString, ParseError> decode(const QByteArray& bytes)
{
    if (bytes.startsWith(Utf8Bom)) {
        const QByteArray body = bytes.mid(3);
        const qsizetype bad = firstInvalidUtf8(body);
        if (bad >= 0)
            return ParseError{lineAt(body, bad),
                              QStringLiteral("UTF-8として読めない文字があります。")};
        // fromUtf8 would take a second mark off as well, though it is the first cell's own
        // character (the writer puts one in front of whatever the roster holds).
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return QString(utf8(body));
    }
    if (firstInvalidUtf8(bytes) < 0)
        return QString::fromUtf8(bytes);
    // Spreadsheets on Japanese Windows save CSV in code page 932 unless told otherwise. Its
    // decoder marks each byte it cannot take with U+FFFD, which no code page 932 text holds.
    QString text = platform::fromCp932(bytes);
    const qsizetype bad = text.indexOf(QChar(0xFFFD));
    if (bad >= 0)
        return ParseError{lineAt(text, bad), QStringLiteral("UTF-8としてもシフトJIS（CP932）と"
                                                            "しても読めない文字があります。")};
    return text;
}

bool isBreak(QChar c)
{
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

// The length of the line break at i (CR LF counts as one break).
qsizetype breakLength(QStringView text, qsizetype i)
{
    return text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')
               ? 2
               : 1;
}

} // namespace

QByteArray writeRoster(const RTableData& table)
{
    QString out;
    for (const auto& row : table.ListCell) {
        for (size_t c = 1; c < row.size(); ++c) {
            if (c > 1)
                out += QLatin1Char(',');
            if (row[c].Syu == 0)
                appendField(out, row[c].TextData);
        }
        out += CRLF;
    }
    return QByteArray(Utf8Bom) + out.toUtf8();
}

std::variant<std::vector<QStringList>, ParseError> parse(const QByteArray& bytes)
{
    std::variant<QString, ParseError> decoded = decode(bytes);
    if (auto* error = std::get_if<ParseError>(&decoded))
        return *error;
    const QString& whole = std::get<QString>(decoded);
    const QStringView text(whole);
    const qsizetype n = text.size();

    std::vector<QStringList> records;
    QStringList record;
    QString field;
    int line = 1;
    qsizetype i = 0;
    while (i < n) {
        // At the start of a field.
        if (text[i] == QLatin1Char('"')) {
            const int openedOn = line;
            ++i;
            bool closed = false;
            while (i < n) {
                qsizetype run = i;
                while (run < n && text[run] != QLatin1Char('"') && !isBreak(text[run]))
                    ++run;
                field += text.sliced(i, run - i);
                i = run;
                if (i >= n)
                    break;
                if (isBreak(text[i])) {
                    field += CRLF;
                    ++line;
                    i += breakLength(text, i);
                } else if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                    field += QLatin1Char('"');
                    i += 2;
                } else {
                    ++i;
                    closed = true;
                    break;
                }
            }
            if (!closed)
                return ParseError{openedOn, QStringLiteral("引用符（\"）が閉じられていません。")};
        }
        // An unquoted field, or what stray text follows a closing quote: taken as it stands, as
        // spreadsheets do, rather than refusing the whole file.
        qsizetype end = i;
        while (end < n && text[end] != QLatin1Char(',') && !isBreak(text[end]))
            ++end;
        field += text.sliced(i, end - i);
        i = end;
        record.append(field);
        field.clear();
        if (i >= n) {
            records.push_back(std::move(record));
            break;
        }
        if (text[i] == QLatin1Char(',')) {
            ++i;
            // A comma at the very end still opens a last, empty field.
            if (i >= n) {
                record.append(QString());
                records.push_back(std::move(record));
            }
            continue;
        }
        records.push_back(std::move(record));
        record = QStringList();
        ++line;
        i += breakLength(text, i);
    }
    return records;
}

void takeIntoRoster(RTableData& table, const std::vector<QStringList>& records, int defaultWidth,
                    int defaultHeight, int headerHeight)
{
    qsizetype fields = 0;
    for (const QStringList& r : records)
        fields = std::max(fields, r.size());
    const int cols = int(fields) + 1;
    const int rows = std::max(int(records.size()), 1);

    RTableData fresh;
    ResizeTable(fresh, cols, rows);
    for (int c = 0; c < cols; ++c) {
        if (size_t(c) < table.Col.size())
            fresh.Col[size_t(c)] = table.Col[size_t(c)];
        else
            fresh.Col[size_t(c)] = RColSet{c == 0 ? NumberColumnWidth : defaultWidth, 0, 0};
    }
    fresh.Row[0] = headerHeight;
    std::fill(fresh.Row.begin() + 1, fresh.Row.end(), defaultHeight);

    // The number column's heading is not in the file; the roster's own stays.
    const bool hadHeading =
        !table.ListCell.empty() && !table.ListCell[0].empty() && table.ListCell[0][0].Syu == 0;
    fresh.ListCell[0][0].TextData =
        hadHeading ? table.ListCell[0][0].TextData : QStringLiteral("No");
    for (int r = 0; r < rows && size_t(r) < records.size(); ++r) {
        auto& row = fresh.ListCell[size_t(r)];
        if (r > 0)
            row[0].TextData = QString::number(r);
        const QStringList& record = records[size_t(r)];
        for (qsizetype f = 0; f < record.size(); ++f)
            row[size_t(f) + 1].TextData = record[f];
    }
    table = std::move(fresh);
}

} // namespace csv
