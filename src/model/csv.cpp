#include "model/csv.h"

#include "common/messages.h"
#include "platform/codepage932.h"

#include <QBuffer>
#include <QStringDecoder>
#include <algorithm>
#include <limits>
#include <optional>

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

// The length of the well-formed UTF-8 sequence at p[0] (overlong forms, surrogates and code
// points past U+10FFFF refused), or 0 when none starts there. p[0] is not ASCII.
int utf8SequenceLength(const unsigned char* p, qsizetype left)
{
    const unsigned c = p[0];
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
        return 0;
    }
    if (length > left || p[1] < low || p[1] > high)
        return 0;
    for (int k = 2; k < length; ++k)
        if ((p[k] & 0xC0) != 0x80)
            return 0;
    return length;
}

// Hands out a device's bytes in blocks that each end with a line feed (or at the end of the
// input). Neither UTF-8 nor code page 932 has 0x0A inside a character, so each block decodes
// on its own in either.
class Blocks
{
public:
    static constexpr qint64 Size = 1 << 20;

    explicit Blocks(QIODevice& in) : m_in(in) {}

    // The next block; false at the end of the input.
    bool next(QByteArray& block)
    {
        for (;;) {
            const qsizetype lf = m_pending.lastIndexOf('\n');
            if (lf >= 0 && (lf + 1 == m_pending.size() || !m_atEnd)) {
                block = m_pending.left(lf + 1);
                m_pending.remove(0, lf + 1);
                return true;
            }
            if (m_atEnd) {
                if (m_pending.isEmpty())
                    return false;
                block = std::move(m_pending);
                m_pending.clear();
                return true;
            }
            const QByteArray more = m_in.read(Size);
            if (more.isEmpty())
                m_atEnd = true;
            m_pending += more;
        }
    }

private:
    QIODevice& m_in;
    QByteArray m_pending;
    bool m_atEnd = false;
};

// Counts lines over blocks as the parser does: CR LF, CR and LF each end a line.
class LineCounter
{
public:
    // Moves over bytes[from, to), returning the line at `to`.
    template <typename Text> int advance(const Text& text, qsizetype from, qsizetype to)
    {
        for (qsizetype i = from; i < to; ++i) {
            const auto c = text[i];
            if (c == '\n') {
                if (!m_afterCr)
                    ++m_line;
                m_afterCr = false;
            } else if (c == '\r') {
                ++m_line;
                m_afterCr = true;
            } else {
                m_afterCr = false;
            }
        }
        return m_line;
    }
    int line() const { return m_line; }

private:
    int m_line = 1;
    bool m_afterCr = false;
};

// What the whole file says about its encoding.
struct EncodingScan
{
    enum class Mark { None, Utf8, Utf16LE, Utf16BE } mark = Mark::None;
    qint64 validSequences = 0; // well-formed non-ASCII UTF-8 sequences
    qint64 brokenBytes = 0;    // bytes that belong to no such sequence
    std::vector<int> brokenLines;
    int firstCp932Bad = 0; // 0 while every byte decodes as code page 932
};

constexpr size_t NamedLines = 10;

EncodingScan scanEncoding(QIODevice& in)
{
    EncodingScan scan;
    Blocks blocks(in);
    QByteArray block;
    LineCounter utf8Lines;
    LineCounter cp932Lines;
    bool first = true;
    while (blocks.next(block)) {
        qsizetype start = 0;
        if (first) {
            first = false;
            if (block.startsWith(Utf8Bom)) {
                scan.mark = EncodingScan::Mark::Utf8;
                start = 3;
            } else if (block.startsWith("\xFF\xFE")) {
                scan.mark = EncodingScan::Mark::Utf16LE;
                return scan;
            } else if (block.startsWith("\xFE\xFF")) {
                scan.mark = EncodingScan::Mark::Utf16BE;
                return scan;
            }
        }
        const auto* p = reinterpret_cast<const unsigned char*>(block.constData());
        const qsizetype n = block.size();
        qsizetype i = start;
        qsizetype counted = start;
        while (i < n) {
            if (p[i] < 0x80) {
                ++i;
                continue;
            }
            const int length = utf8SequenceLength(p + i, n - i);
            if (length > 0) {
                ++scan.validSequences;
                i += length;
                continue;
            }
            ++scan.brokenBytes;
            const int line = utf8Lines.advance(p, counted, i);
            counted = i;
            if (scan.brokenLines.size() <= NamedLines &&
                (scan.brokenLines.empty() || scan.brokenLines.back() != line))
                scan.brokenLines.push_back(line);
            ++i;
        }
        utf8Lines.advance(p, counted, n);
        if (scan.firstCp932Bad == 0 && scan.mark == EncodingScan::Mark::None) {
            const QString text = platform::fromCp932Block(block);
            const qsizetype bad = text.indexOf(QChar(0xFFFD));
            if (bad >= 0)
                scan.firstCp932Bad = cp932Lines.advance(text, 0, bad);
            else
                cp932Lines.advance(text, 0, text.size());
        }
    }
    return scan;
}

QString replacedWarning(const EncodingScan& scan)
{
    QStringList lines;
    for (size_t k = 0; k < scan.brokenLines.size() && k < NamedLines; ++k)
        lines << QString::number(scan.brokenLines[k]);
    QString where = lines.join(QStringLiteral("、")) + QStringLiteral(" 行目");
    if (scan.brokenLines.size() > NamedLines)
        where += QStringLiteral("ほか");
    return messages::CsvBytesReplaced.arg(scan.brokenBytes).arg(where);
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

// The records of a text given block by block; each block but the last ends with a line break.
// Between blocks a record is either complete or inside a quoted field.
class Parser
{
public:
    explicit Parser(const RecordSink& sink) : m_sink(sink) {}

    // Parses one block; false when reading stops (an error, or the sink asked to stop).
    bool feed(QStringView text, bool last)
    {
        const qsizetype n = text.size();
        qsizetype i = 0;
        // Whether the block starts after the closing quote of a field that began before it.
        bool afterQuote = false;
        if (m_inQuotes) {
            if (!quoted(text, i, last))
                return false;
            if (m_inQuotes)
                return true;
            afterQuote = true;
        }
        while (afterQuote || i < n) {
            if (!afterQuote) {
                // At the start of a field.
                if (m_record.isEmpty())
                    m_recordLine = m_line;
                if (text[i] == QLatin1Char('"')) {
                    m_inQuotes = true;
                    m_openedOn = m_line;
                    ++i;
                    if (!quoted(text, i, last))
                        return false;
                    if (m_inQuotes)
                        return true; // the field goes on in the next block
                }
            }
            afterQuote = false;
            // An unquoted field, or what stray text follows a closing quote: taken as it stands,
            // as spreadsheets do, rather than refusing the whole file.
            qsizetype end = i;
            while (end < n && text[end] != QLatin1Char(',') && !isBreak(text[end]))
                ++end;
            append(text.sliced(i, end - i));
            i = end;
            m_record.append(std::move(m_field));
            m_field = QString();
            if (i >= n) {
                // Only the last block can end inside a record.
                return endRecord();
            }
            if (text[i] == QLatin1Char(',')) {
                ++i;
                // A comma at the very end still opens a last, empty field.
                if (i >= n && last) {
                    m_record.append(QString());
                    return endRecord();
                }
                continue;
            }
            if (!endRecord())
                return false;
            ++m_line;
            i += breakLength(text, i);
        }
        return true;
    }

    std::optional<ParseError> error() const { return m_error; }

private:
    // Inside a quoted field from i; leaves i after its closing quote, or at the end of the
    // block with m_inQuotes still set.
    bool quoted(QStringView text, qsizetype& i, bool last)
    {
        const qsizetype n = text.size();
        while (i < n) {
            qsizetype run = i;
            while (run < n && text[run] != QLatin1Char('"') && !isBreak(text[run]))
                ++run;
            append(text.sliced(i, run - i));
            i = run;
            if (i >= n)
                break;
            if (isBreak(text[i])) {
                m_field += CRLF;
                ++m_line;
                i += breakLength(text, i);
            } else if (i + 1 < n && text[i + 1] == QLatin1Char('"')) {
                m_field += QLatin1Char('"');
                i += 2;
            } else {
                ++i;
                m_inQuotes = false;
                return true;
            }
        }
        if (last) {
            m_error = ParseError{m_openedOn, messages::CsvUnclosedQuote};
            return false;
        }
        return true;
    }

    // Most fields are one run of text: made at their exact size, since appending to an empty
    // text reserves room to grow, which a roster of millions of cells would keep.
    void append(QStringView run)
    {
        if (m_field.isEmpty())
            m_field = run.toString();
        else
            m_field += run;
    }

    bool endRecord()
    {
        const bool goOn = m_sink(std::move(m_record), m_recordLine);
        m_record = QStringList();
        return goOn;
    }

    const RecordSink& m_sink;
    QStringList m_record;
    QString m_field;
    int m_line = 1;
    int m_recordLine = 1;
    int m_openedOn = 1;
    bool m_inQuotes = false;
    std::optional<ParseError> m_error;
};

} // namespace

QByteArray writeRoster(const Roster& table)
{
    QString out;
    for (int r = 0; r < table.rowCount(); ++r) {
        for (int c = 1; c < table.colCount(); ++c) {
            if (c > 1)
                out += QLatin1Char(',');
            if (table.kind(r, c) == 0)
                appendField(out, table.text(r, c).toString());
        }
        out += CRLF;
    }
    return QByteArray(Utf8Bom) + out.toUtf8();
}

QString tooManyCellsMessage()
{
    return messages::TooManyCells;
}

std::variant<ReadInfo, ParseError> read(QIODevice& in, const RecordSink& sink)
{
    const qint64 start = in.pos();
    const EncodingScan scan = scanEncoding(in);
    ReadInfo info;
    bool utf8 = scan.mark == EncodingScan::Mark::Utf8 || scan.brokenBytes == 0;
    if (!utf8 && scan.mark == EncodingScan::Mark::None &&
        scan.validSequences >= 4 * scan.brokenBytes)
        utf8 = true;
    if (utf8 && scan.brokenBytes > 0)
        info.warning = replacedWarning(scan);
    if (!utf8 && scan.mark == EncodingScan::Mark::None && scan.firstCp932Bad > 0) {
        const int line = scan.validSequences > 0 && !scan.brokenLines.empty()
                             ? scan.brokenLines.front()
                             : scan.firstCp932Bad;
        return ParseError{line, messages::CsvUnknownEncoding};
    }
    if (!in.seek(start))
        return ParseError{1, messages::CsvCannotReread};

    Parser parser(sink);
    const bool utf16 =
        scan.mark == EncodingScan::Mark::Utf16LE || scan.mark == EncodingScan::Mark::Utf16BE;
    if (utf16) {
        // Line feeds are two bytes here: taken whole, as such files are rare and small.
        QStringDecoder decoder(scan.mark == EncodingScan::Mark::Utf16LE ? QStringDecoder::Utf16LE
                                                                        : QStringDecoder::Utf16BE);
        const QString text = decoder(in.readAll());
        if (!parser.feed(text, true))
            return parser.error() ? std::variant<ReadInfo, ParseError>(*parser.error()) : info;
        return info;
    }
    // The mark, when there is one, is left out; a second one is the first cell's own character
    // (the writer puts one in front of whatever the roster holds).
    // Stateless: a block is whole, and a broken byte at the very end becomes U+FFFD too.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom |
                                                     QStringDecoder::Flag::Stateless);
    Blocks blocks(in);
    QByteArray block;
    QByteArray nextBlock;
    bool have = blocks.next(block);
    bool first = true;
    while (have) {
        const bool more = blocks.next(nextBlock);
        if (first && scan.mark == EncodingScan::Mark::Utf8)
            block.remove(0, 3);
        first = false;
        const QString text = utf8 ? QString(decoder(block)) : platform::fromCp932Block(block);
        if (!parser.feed(text, !more))
            return parser.error() ? std::variant<ReadInfo, ParseError>(*parser.error()) : info;
        std::swap(block, nextBlock);
        have = more;
    }
    return info;
}

std::variant<std::vector<QStringList>, ParseError> parse(const QByteArray& bytes, QString* warning)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    std::vector<QStringList> records;
    const auto result = read(buffer, [&records](QStringList&& record, int) {
        records.push_back(std::move(record));
        return true;
    });
    if (const auto* error = std::get_if<ParseError>(&result))
        return *error;
    if (warning)
        *warning = std::get<ReadInfo>(result).warning;
    return records;
}

bool RosterRecords::add(QStringList&& record)
{
    if (m_tooMany)
        return false;
    const qsizetype fields = std::max(m_fields, record.size());
    if (qint64(m_rows.size() + 1) * (qint64(fields) + 1) > m_maxCells) {
        m_tooMany = true;
        m_rows.clear();
        m_rows.shrink_to_fit();
        return false;
    }
    m_fields = fields;
    Row row;
    qsizetype length = 0;
    for (const QString& field : record)
        length += field.size();
    row.texts.reserve(length);
    row.ends.reserve(size_t(record.size()));
    for (const QString& field : record) {
        row.texts += field;
        row.ends.push_back(uint32_t(row.texts.size()));
    }
    m_rows.push_back(std::move(row));
    return true;
}

QStringList RosterRecords::header() const
{
    QStringList names;
    if (!m_rows.empty()) {
        const Row& first = m_rows.front();
        uint32_t start = 0;
        for (uint32_t end : first.ends) {
            names << first.texts.mid(start, end - start);
            start = end;
        }
    }
    return names;
}

void RosterRecords::takeInto(Roster& table, int defaultWidth, int defaultHeight, int headerHeight)
{
    const int cols = int(m_fields) + 1;
    const int rows = std::max(int(m_rows.size()), 1);

    // The number column's heading is not in the file; the roster's own stays.
    const QString heading = table.rowCount() > 0 && table.colCount() > 0 && table.kind(0, 0) == 0
                                ? table.text(0, 0).toString()
                                : QStringLiteral("No");
    const int oldCols = table.colCount();
    table.resize(cols, rows);
    for (const auto& [row, col] : table.nonTextCells())
        table.clearCell(row, col);
    for (int c = oldCols; c < cols; ++c)
        table.setColumn(c, RColSet{c == 0 ? NumberColumnWidth : defaultWidth, 0, 0});

    std::vector<uint32_t> ends(static_cast<size_t>(cols));
    for (int r = 0; r < rows; ++r) {
        const QString number = r == 0 ? heading : QString::number(r);
        QString texts;
        size_t i = 0;
        if (size_t(r) < m_rows.size()) {
            Row& from = m_rows[size_t(r)];
            texts.reserve(number.size() + from.texts.size());
            texts += number;
            ends[i++] = uint32_t(texts.size());
            for (uint32_t end : from.ends)
                ends[i++] = uint32_t(number.size()) + end;
            texts += from.texts;
            from = Row{};
        } else {
            texts = number;
            ends[i++] = uint32_t(texts.size());
        }
        std::fill(ends.begin() + ptrdiff_t(i), ends.end(), uint32_t(texts.size()));
        table.setRowTexts(r, std::move(texts), ends);
        table.setRowHeight(r, r == 0 ? headerHeight : defaultHeight);
    }
    m_rows.clear();
    m_rows.shrink_to_fit();
    m_fields = 0;
}

void takeIntoRoster(Roster& table, const std::vector<QStringList>& records, int defaultWidth,
                    int defaultHeight, int headerHeight)
{
    RosterRecords taken(std::numeric_limits<qint64>::max());
    for (QStringList record : records)
        taken.add(std::move(record));
    taken.takeInto(table, defaultWidth, defaultHeight, headerHeight);
}

} // namespace csv
