/*
 * Reads the sheets of .xlsx and .ods workbooks and hands their rows on as lists of text, with
 * numbers and dates written out as a sheet would show them. Workbook opens the zip, tells the two
 * formats apart by its entries and lists the sheets; its read then picks a sheet and parses it.
 * Rows of .xlsx come through XmlScan and XlsxSheet, those of .ods through QXmlStreamReader, and
 * both end in RowFeed, which settles the header and the empty rows before calling the sink. Errors
 * return as message texts, empty for success, and may come after rows have already reached the
 * sink. A sink that returns false ends the reading without an error.
 */
#include "model/spreadsheet.h"

#include "common/messages.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTime>
#include <QXmlStreamReader>
#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace spreadsheet {

namespace {

using namespace Qt::StringLiterals;

const QString CRLF = QStringLiteral("\r\n");

// Both formats stop at 16384 columns; a reference or a repeat past it is not a cell a sheet
// can show, and would only make a row of empty fields.
constexpr qint64 MaxColumns = 16384;

// A document may bind any prefix to these namespaces, so attributes are looked up by the URI and
// not by a prefix such as "table:".
const QString OfficeNs = u"urn:oasis:names:tc:opendocument:xmlns:office:1.0"_s;
const QString TableNs = u"urn:oasis:names:tc:opendocument:xmlns:table:1.0"_s;
const QString TextNs = u"urn:oasis:names:tc:opendocument:xmlns:text:1.0"_s;

QString notWorkbookMessage()
{
    return messages::NotWorkbook;
}

QString xmlErrorMessage(const QString& entry, const QXmlStreamReader& xml)
{
    return messages::WorkbookLineDamaged.arg(entry).arg(xml.lineNumber());
}

// ------------------------------------------------------------------------------ cell texts

// The roster holds line breaks as CR LF; sheets store LF, and a lone CR now and then.
void toCrLf(QString& text)
{
    // Most texts have no break and are left untouched, without a copy.
    if (!text.contains(u'\n') && !text.contains(u'\r'))
        return;
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            out += CRLF;
            // A CR LF pair is one break, so its LF is stepped over: "a\r\nb\nc" becomes
            // "a\r\nb\r\nc". Text already converted comes through unchanged.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else {
            out += c;
        }
    }
    text = std::move(out);
}

// -1 tells the caller that the character is no hex digit.
int hexValue(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - '0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - 'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - 'A' + 10;
    return -1;
}

// Office Open XML writes characters XML cannot hold (a CR among them) as _xHHHH_.
void decodeEscapes(QString& text)
{
    if (!text.contains(u"_x"))
        return;
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // The escape takes seven characters, so six more must follow this one. The character it
        // yields is not scanned again: "_x005F_x000D_" gives an underscore and then the rest as it
        // stands, that is the literal text "_x000D_".
        if (text[i] == u'_' && i + 6 < text.size() && text[i + 1] == u'x' && text[i + 6] == u'_') {
            int code = 0;
            bool hex = true;
            for (int k = 2; k < 6 && hex; ++k) {
                const int v = hexValue(text[i + k]);
                hex = v >= 0;
                code = code * 16 + v;
            }
            if (hex) {
                out += QChar(char16_t(code));
                // With the loop's own step this passes all seven characters.
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    text = std::move(out);
}

// ------------------------------------------------------------------------------ numbers, dates

// Appends n in decimal; a whole column of dates is formatted, so no QString::arg.
void appendNumber(QString& out, qint64 n, int width = 1)
{
    // Digits are collected from the lowest up and written out backwards. 24 places hold any 64-bit
    // number; a width must not exceed them.
    char16_t digits[24];
    int count = 0;
    const bool negative = n < 0;
    // Negating the smallest qint64 would overflow, so one is added before the negation and again
    // after it, in the unsigned type.
    quint64 v = negative ? quint64(-(n + 1)) + 1 : quint64(n);
    // The body runs at least once, so 0 gives "0"; with width 2 a 5 gives "05".
    do {
        digits[count++] = char16_t(u'0' + v % 10);
        v /= 10;
    } while (v > 0 || count < width);
    if (negative)
        out += u'-';
    while (count > 0)
        out += QChar(digits[--count]);
}

// Month and day are not padded: 2024/3/5.
QString dateText(QDate date)
{
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    QString out;
    out.reserve(10);
    appendNumber(out, y);
    out += u'/';
    appendNumber(out, m);
    out += u'/';
    appendNumber(out, d);
    return out;
}

// Hours do not wrap at 24, so a long duration keeps them: 100000 seconds give 27:46:40. Minutes
// and seconds have two digits, the hours as many as they need.
QString timeText(qint64 seconds, bool withSeconds)
{
    QString out;
    appendNumber(out, seconds / 3600);
    out += u':';
    appendNumber(out, seconds / 60 % 60, 2);
    if (withSeconds) {
        out += u':';
        appendNumber(out, seconds % 60, 2);
    }
    return out;
}

// What a cell's number format makes of its number.
enum class Shown : quint8 { Number, Date, Time, TimeSeconds, DateTime, DateTimeSeconds };

bool showsDate(Shown s)
{
    return s == Shown::Date || s == Shown::DateTime || s == Shown::DateTimeSeconds;
}
// Whatever is neither a plain number nor a bare date counts as having a time, which a new
// enumerator would inherit.
bool showsTime(Shown s)
{
    return s != Shown::Number && s != Shown::Date;
}
bool showsSeconds(Shown s)
{
    return s == Shown::TimeSeconds || s == Shown::DateTimeSeconds;
}

// Meant for ids that the styles entry does not define itself; cellFormats asks its own definitions
// first. Any id not listed is a plain number, so a cell formatted as a percentage gives 0.25 and
// not 25%.
Shown builtInFormat(int id)
{
    // The international ones, then those a Japanese installation numbers itself (eras, 年月日).
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || (id >= 34 && id <= 36) ||
        (id >= 50 && id <= 58))
        return Shown::Date;
    if (id == 18 || id == 20 || id == 32)
        return Shown::Time;
    if (id == 19 || id == 21 || id == 33 || (id >= 45 && id <= 47))
        return Shown::TimeSeconds;
    if (id == 22)
        return Shown::DateTime;
    return Shown::Number;
}

// A custom format shows a date or time when it has y, m, d, h or s outside quoted text,
// brackets (colours, locales, elapsed hours) and escaped characters.
Shown customFormat(QStringView code)
{
    bool y = false, m = false, d = false, h = false, s = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        // Lowered so that "YYYY/MM/DD" reads like "yyyy/mm/dd".
        const char16_t c = QChar::toLower(code[i].unicode());
        if (c == u'"') {
            // Moves to the closing quote, which the loop then steps past. A quote left open hides
            // the rest of the format, so the scan ends there.
            i = code.indexOf(u'"', i + 1);
            if (i < 0)
                break;
        } else if (c == u'[') {
            i = code.indexOf(u']', i + 1);
            if (i < 0)
                break;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            // The character after one of these is shown literally, measured or used as filler, so
            // a "d" there says nothing about dates.
            ++i;
        } else {
            y |= c == u'y';
            m |= c == u'm';
            d |= c == u'd';
            h |= c == u'h';
            s |= c == u's';
        }
    }
    // "m" next to hours or seconds is minutes.
    const bool date = y || d || (m && !h && !s);
    // So "m/d" is a date, "h:mm" a time, "mm:ss" a time with seconds and "yyyy/m/d h:mm" a date
    // with time.
    const bool time = h || s;
    if (date && time)
        return s ? Shown::DateTimeSeconds : Shown::DateTime;
    if (time)
        return s ? Shown::TimeSeconds : Shown::Time;
    return date ? Shown::Date : Shown::Number;
}

// A serial day number as the sheet shows it. The 1900 system counts a 29 February 1900 that
// never was (day 60), as the first spreadsheets did, so days before it are one off.
QString serialText(double serial, Shown shown, bool date1904)
{
    // Written as a negation so that NaN, for which both comparisons fail, also leaves here as
    // number text, like negative and too large values.
    if (!(serial >= 0 && serial < 2958466))
        return numberText(serial);
    // A time shown carries into the next day when it rounds up to midnight; a date alone is
    // the day the moment falls in.
    const qint64 total =
        showsTime(shown) ? std::llround(serial * 86400) : qint64(std::floor(serial)) * 86400;
    // With a time shown, 1.99999999 rounds to 172800 seconds, which is day 2 at 0:00. As a bare
    // date it stays day 1.
    const qint64 days = total / 86400;
    const qint64 seconds = total % 86400;
    QString out;
    if (showsDate(shown)) {
        // The 1904 system counts 1 January 1904 as day 0 and needs no correction for the leap day.
        if (date1904)
            out = dateText(QDate(1904, 1, 1).addDays(days));
        else if (days == 0)
            out = u"1900/1/0"_s;
        else if (days == 60)
            out = u"1900/2/29"_s;
        else
            out = dateText(QDate(1899, 12, days < 60 ? 31 : 30).addDays(days));
    }
    if (showsTime(shown)) {
        if (!out.isEmpty())
            out += u' ';
        out += timeText(seconds, showsSeconds(shown));
    }
    return out;
}

// An ISO 8601 date and time (an .ods date-value, an .xlsx t="d" cell): the date, and the time
// when there is one.
QString isoDateText(QStringView value)
{
    // Only the first ten characters are the date. If they do not form one, the value is passed on
    // as it was written, so nothing is lost.
    const QDate date = QDate::fromString(value.left(10).toString(), Qt::ISODate);
    if (!date.isValid())
        return value.toString();
    QString out = dateText(date);
    if (value.size() > 11 && value.at(10) == u'T') {
        const QTime time = QTime::fromString(value.mid(11, 8).toString(), Qt::ISODate);
        // Midnight is taken as no time at all, and seconds are written only when there are some:
        // 2024-03-05T09:30:00 gives "2024/3/5 9:30". Fractions and a time zone lie beyond the
        // eight characters read.
        if (time.isValid() && time.msecsSinceStartOfDay() != 0)
            out += u' ' + timeText(time.msecsSinceStartOfDay() / 1000, time.second() != 0);
    }
    return out;
}

// An ISO 8601 duration as .ods writes a time: PT10H30M00S.
QString durationText(QStringView value)
{
    // Durations in another form, such as with days or a minus before the P, are passed on as
    // written.
    if (!value.startsWith(u"PT"))
        return value.toString();
    double hours = 0, minutes = 0, seconds = 0;
    qsizetype from = 2;
    // Each letter closes the number that began at `from`. PT10H30M00S yields 10, 30 and 0, a total
    // of 37800 seconds, shown as 10:30.
    for (qsizetype i = 2; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != u'H' && c != u'M' && c != u'S')
            continue;
        bool ok = false;
        const double v = value.mid(from, i - from).toDouble(&ok);
        if (!ok)
            return value.toString();
        (c == u'H' ? hours : c == u'M' ? minutes : seconds) = v;
        from = i + 1;
    }
    // Rounded as a total so that it carries over: PT0H0M59.6S becomes 60 seconds and shows as
    // 0:01.
    const qint64 total = std::llround(hours * 3600 + minutes * 60 + seconds);
    return timeText(total, total % 60 != 0);
}

// ------------------------------------------------------------------------------ rows

struct Span
{
    // Both ends belong to the span. Columns count from 0, while the rows of a merged range count
    // from 1 as in the sheet.
    qint64 first;
    qint64 last;
};

// Puts a cell's text in its column of the row being read, padding the gap before it.
void place(QStringList& cells, qint64 col, QString text)
{
    // Empty text does not lengthen the row, so the list ends at the last cell that has some.
    if (text.isEmpty() || col >= MaxColumns)
        return;
    // A column met before is overwritten, so of two cells with the same reference the later one
    // with text wins.
    if (col < cells.size()) {
        cells[col] = std::move(text);
        return;
    }
    // With one cell so far and column 3, the list grows to three entries and the text becomes the
    // fourth.
    cells.resize(col);
    cells.append(std::move(text));
}

// Takes the rows a sheet holds, in order, and hands the records on: the first row with text
// as the header, then every row after it, holding back empty rows until a row with text shows
// they are not the sheet's end.
class RowFeed
{
public:
    explicit RowFeed(const csv::RecordSink& sink) : m_sink(sink) {}

    bool stopped() const { return m_stopped; }
    bool headerDone() const { return m_headerDone; }

    // Rows before the header are dropped for good; later ones are only counted, so a million empty
    // rows cost nothing.
    void empty(qint64 rows)
    {
        if (m_headerDone)
            m_pendingEmpty += rows;
    }

    // False once the sink has stopped.
    bool row(QStringList cells, int line, const std::vector<Span>& headerSpans)
    {
        if (m_stopped)
            return false;
        // Trailing empty cells are cut, so a record can be shorter than the header; one with
        // nothing left counts as an empty row.
        while (!cells.isEmpty() && cells.constLast().isEmpty())
            cells.removeLast();
        if (cells.isEmpty()) {
            empty(1);
            return true;
        }
        // The flag goes up before the record is handed on, and merged names are filled in now
        // because the header cannot be changed once the sink has it.
        if (!m_headerDone) {
            m_headerDone = true;
            nameMergedHeader(cells, headerSpans);
            return give(std::move(cells), line);
        }
        for (; m_pendingEmpty > 0; --m_pendingEmpty)
            if (!give({}, int(line - m_pendingEmpty)))
                return false;
        return give(std::move(cells), line);
    }

private:
    bool give(QStringList&& cells, int line)
    {
        // The one place that calls the sink. Its answer is remembered, so no record follows once
        // it has said to stop.
        m_stopped = !m_sink(std::move(cells), line);
        return !m_stopped;
    }

    // A merged header cell has its text in the first column alone, so the others get numbered
    // names: "Name" over three columns becomes Name, Name2, Name3. The spans are taken from left
    // to right so that the numbering follows the sheet.
    static void nameMergedHeader(QStringList& header, std::vector<Span> spans)
    {
        std::sort(spans.begin(), spans.end(),
                  [](const Span& a, const Span& b) { return a.first < b.first; });
        QSet<QString> taken;
        for (const Span& span : spans) {
            // Nothing to name when the span starts past the header's text, starts on an empty
            // cell, or is merged downwards only.
            if (span.first >= header.size() || header[span.first].isEmpty() ||
                span.last <= span.first)
                continue;
            // Filled at the first span that needs it. It holds the names from the whole header, so
            // if Name2 already stands in another column, the covered one becomes Name3.
            if (taken.isEmpty())
                taken = QSet<QString>(header.cbegin(), header.cend());
            const QString base = header[span.first];
            const qint64 last = std::min(span.last, MaxColumns - 1);
            // The header lost its trailing empty cells in row(), so a merge at its right end has
            // to bring them back.
            if (header.size() <= last)
                header.resize(last + 1);
            int n = 2;
            for (qint64 c = span.first + 1; c <= last; ++c) {
                // A column that has text of its own keeps it.
                if (!header[c].isEmpty())
                    continue;
                QString name;
                do
                    name = base + QString::number(n++);
                while (taken.contains(name));
                taken.insert(name);
                header[c] = name;
            }
        }
    }

    // Held by reference: the sink must outlive the feed.
    const csv::RecordSink& m_sink;
    qint64 m_pendingEmpty = 0;
    bool m_headerDone = false;
    bool m_stopped = false;
};

// ------------------------------------------------------------------------------ .xlsx

// Whether the bytes are the literal; inline, as the sheet's scanner asks it of every name.
template <size_t N> bool is(QByteArrayView bytes, const char (&literal)[N])
{
    // N counts the literal's closing zero byte, which is not part of the name.
    return bytes.size() == qsizetype(N - 1) && std::memcmp(bytes.data(), literal, N - 1) == 0;
}

qsizetype findByte(QByteArrayView bytes, char c, qsizetype from = 0)
{
    // Also keeps an empty view, which may have no data at all, away from memchr.
    if (from >= bytes.size())
        return -1;
    const void* at = std::memchr(bytes.data() + from, c, size_t(bytes.size() - from));
    return at ? static_cast<const char*>(at) - bytes.data() : -1;
}

// The 0-based column and 1-based row of a reference such as "C5"; -1 for a piece that is not
// there or is out of range.
std::pair<qint64, qint64> cellReference(QByteArrayView ref)
{
    // A dollar sign, as in "$C$5", is allowed before either part and ignored.
    qsizetype i = ref.startsWith('$') ? 1 : 0;
    const qsizetype letters = i;
    qint64 col = 0;
    // Base 26 without a zero digit: C is 3 and AB is 1 * 26 + 2 = 28, returned as columns 2 and
    // 27. Stopping after four letters keeps the number small however long the text is.
    for (; i < ref.size() && i - letters < 4; ++i) {
        char c = ref[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            break;
        col = col * 26 + (c - 'A' + 1);
    }
    const bool hasColumn = i > letters;
    if (i < ref.size() && ref[i] == '$')
        ++i;
    qint64 row = -1;
    const char* end = ref.data() + ref.size();
    // The row has to use up the rest of the text, so "C5x" has no row. The second test is for "C"
    // alone, where nothing is parsed and the pointer still equals the end.
    if (std::from_chars(ref.data() + i, end, row).ptr != end || i == ref.size())
        row = -1;
    return {hasColumn && col <= MaxColumns ? col - 1 : -1, row > 0 ? row : -1};
}

// A pull reader of the XML of a worksheet and its shared strings, the two entries of a workbook
// that grow with its rows. QXmlStreamReader takes over ten times as long to tokenize a
// 100,000-row sheet as csv::read takes to read the same rows; this one reads the UTF-8 in place
// and makes text only of what a cell holds. It checks what reading a sheet depends on (tags
// nested and closed, quoted attributes, known entities) and refuses a document type, so no
// entity is ever defined. Names are compared without their prefix: the entries are in one
// namespace either way. The small entries (workbook, relationships, styles) and .ods, whose
// namespaces matter, stay with QXmlStreamReader.
class XmlScan
{
public:
    // An element closed within its own tag gives Start and then End, so callers need not treat
    // <c/> differently from <c></c>. Text between two tags may come in several pieces when a
    // comment or CDATA divides it.
    enum Token { Start, End, Text, Done, Error };

    // The scanner keeps pointers into these bytes, and so do the views it returns; the bytes must
    // outlive them all.
    explicit XmlScan(QByteArrayView xml)
        : m_begin(xml.data()), m_p(xml.data()), m_end(xml.data() + xml.size())
    {
        // Some writers put a byte-order mark before the declaration.
        if (xml.startsWith("\xEF\xBB\xBF"))
            m_p += 3;
    }

    Token next()
    {
        // The second half of an element closed within its own tag: its Start went out at the
        // previous call.
        if (m_pendingEnd) {
            m_pendingEnd = false;
            m_name = localName(m_open.back());
            m_open.pop_back();
            return End;
        }
        while (m_p < m_end) {
            if (*m_p != '<') {
                const char* lt = find(m_p, '<');
                m_text = QByteArrayView(m_p, lt);
                m_p = lt;
                m_cdata = false;
                // Outside the root element only white space may stand, and it is passed over.
                if (!m_open.empty())
                    return Text;
                if (!isSpace(m_text))
                    return fail();
                continue;
            }
            // A lone "<" at the end is damage; the test also lets the lines below look at the next
            // byte.
            if (m_end - m_p < 2)
                return fail();
            if (m_p[1] == '/')
                return endTag();
            if (m_p[1] == '?') {
                if (!skipPast("?>"))
                    return fail();
                continue;
            }
            if (m_p[1] == '!') {
                if (startsWith("<!--")) {
                    if (!skipPast("-->"))
                        return fail();
                    continue;
                }
                if (startsWith("<![CDATA[") && !m_open.empty()) {
                    const char* from = m_p + 9;
                    if (!skipPast("]]>"))
                        return fail();
                    // The content lies between the nine characters of the opening and the three of
                    // the closing. Marking it as CDATA keeps an ampersand inside from being read
                    // as an entity.
                    m_text = QByteArrayView(from, m_p - 3);
                    m_cdata = true;
                    return Text;
                }
                // A document type could define entities: a sheet never has one.
                return fail();
            }
            return startTag();
        }
        // Running out of bytes is a good end only if a root was seen and each element was closed.
        // After a failure this keeps answering Error.
        return m_open.empty() && m_sawRoot && !m_failed ? Done : fail();
    }

    QByteArrayView name() const { return m_name; }
    // The run of text just read, as it is in the document.
    QByteArrayView text() const { return m_text; }
    // Whether text() is the text itself, with no entity to replace.
    bool plainText() const { return m_cdata || findByte(m_text, '&') < 0; }

    // An attribute of the element just started, by its name without prefix; null when absent.
    QByteArrayView attribute(QByteArrayView name) const
    {
        // Matches the whole name or the part after a colon: "id" finds "r:id", while "r" does not
        // find "spr". The value is returned as it stands in the document, with entities not
        // replaced.
        for (const auto& [n, v] : m_attributes)
            if (n.size() >= name.size() &&
                std::memcmp(n.data() + n.size() - name.size(), name.data(), size_t(name.size())) ==
                    0 &&
                (n.size() == name.size() || n[n.size() - name.size() - 1] == ':'))
                return v;
        return {};
    }

    // The text of the element just started, its children's included; the scanner is left after
    // its end.
    void elementText(QString& out)
    {
        // The element's own Start has been read already, hence the depth of 1. On damage the text
        // so far stays in `out`, and failed() tells the caller.
        int depth = 1;
        while (depth > 0) {
            switch (next()) {
            case Start:
                ++depth;
                break;
            case End:
                --depth;
                break;
            case Text:
                appendText(out);
                break;
            default:
                return;
            }
        }
    }

    // Leaves the scanner after the end of the element just started.
    void skip()
    {
        // Counts nested elements of any name; Done or Error ends the loop, so damaged input cannot
        // keep it running.
        int depth = 1;
        while (depth > 0) {
            const Token t = next();
            if (t == Start)
                ++depth;
            else if (t == End)
                --depth;
            else if (t != Text)
                return;
        }
    }

    void appendText(QString& out)
    {
        if (m_cdata || findByte(m_text, '&') < 0) {
            appendUtf8(out, m_text);
            return;
        }
        // Copies the bytes up to each ampersand, then what the entity stands for: "A &amp; B" goes
        // out as "A ", "&" and " B".
        qsizetype from = 0;
        while (from < m_text.size()) {
            const qsizetype amp = findByte(m_text, '&', from);
            if (amp < 0) {
                appendUtf8(out, m_text.sliced(from));
                break;
            }
            appendUtf8(out, m_text.sliced(from, amp - from));
            const qsizetype semi = findByte(m_text, ';', amp);
            if (semi < 0) {
                // An entity without its semicolon, like an unknown one below, fails the whole
                // scan: the next call of next() returns Error and the caller's loops end.
                fail();
                return;
            }
            const QByteArrayView entity = m_text.sliced(amp + 1, semi - amp - 1);
            if (is(entity, "lt"))
                out += u'<';
            else if (is(entity, "gt"))
                out += u'>';
            else if (is(entity, "amp"))
                out += u'&';
            else if (is(entity, "quot"))
                out += u'"';
            else if (is(entity, "apos"))
                out += u'\'';
            else if (!appendCharacter(out, entity))
                return;
            from = semi + 1;
        }
    }

    bool failed() const { return m_failed; }
    int line() const { return int(std::count(m_begin, std::min(m_p, m_end), '\n')) + 1; }

private:
    static void appendUtf8(QString& out, QByteArrayView bytes)
    {
        // The first piece, usually the whole text, is taken over instead of copied. Decoding piece
        // by piece is sound because pieces are divided at ASCII characters, which are not found
        // inside a UTF-8 sequence.
        if (out.isEmpty())
            out = QString::fromUtf8(bytes);
        else
            out += QString::fromUtf8(bytes);
    }
    static bool isSpace(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
    static bool isSpace(QByteArrayView text)
    {
        return std::all_of(text.begin(), text.end(), [](char c) { return isSpace(c); });
    }
    static QByteArrayView localName(QByteArrayView name)
    {
        const qsizetype colon = findByte(name, ':');
        return colon < 0 ? name : name.sliced(colon + 1);
    }

    const char* find(const char* from, char c) const
    {
        const void* at = std::memchr(from, c, size_t(m_end - from));
        // The end stands for not found, so callers can use the result as the end of a range
        // without testing for null.
        return at ? static_cast<const char*>(at) : m_end;
    }
    bool startsWith(const char* s) const
    {
        const size_t n = std::strlen(s);
        return size_t(m_end - m_p) >= n && std::memcmp(m_p, s, n) == 0;
    }
    bool skipPast(const char* s)
    {
        const QByteArrayView rest(m_p, m_end);
        const qsizetype at = rest.indexOf(QByteArrayView(s));
        if (at < 0)
            return false;
        m_p += at + qsizetype(std::strlen(s));
        return true;
    }
    Token fail()
    {
        // Leaves nothing to go on with: the position is at the end and no element is open, so
        // later calls fail again. A pending End must go as well, since next() would take its name
        // from the list just emptied.
        m_failed = true;
        m_p = m_end;
        m_open.clear();
        m_pendingEnd = false;
        return Error;
    }

    const char* nameEnd(const char* p) const
    {
        // The slash and equals sign end a name too, for "<c/>" and for an attribute directly
        // followed by its value.
        while (p < m_end && !isSpace(*p) && *p != '>' && *p != '/' && *p != '=')
            ++p;
        return p;
    }

    Token endTag()
    {
        const char* from = m_p + 2;
        const char* to = nameEnd(from);
        const char* close = to;
        while (close < m_end && isSpace(*close))
            ++close;
        // The name, prefix included, must be that of the innermost open element, so <a><b></a> is
        // refused.
        if (close >= m_end || *close != '>' || m_open.empty() ||
            m_open.back().size() != to - from ||
            std::memcmp(m_open.back().data(), from, size_t(to - from)) != 0)
            return fail();
        m_name = localName(m_open.back());
        m_open.pop_back();
        m_p = close + 1;
        return End;
    }

    Token startTag()
    {
        const char* from = m_p + 1;
        const char* p = nameEnd(from);
        // Refuses a nameless tag and a second root element.
        if (p == from || (m_open.empty() && m_sawRoot))
            return fail();
        const QByteArrayView name(from, p);
        // The attributes last until the next Start, so they can still be asked for after the
        // element's text or End.
        m_attributes.clear();
        for (;;) {
            while (p < m_end && isSpace(*p))
                ++p;
            if (p >= m_end)
                return fail();
            if (*p == '>') {
                ++p;
                break;
            }
            if (*p == '/') {
                if (p + 1 >= m_end || p[1] != '>')
                    return fail();
                p += 2;
                // The name is still put on the open list below; the next call of next() takes it
                // off and reports the End.
                m_pendingEnd = true;
                break;
            }
            const char* attrFrom = p;
            p = nameEnd(p);
            const QByteArrayView attr(attrFrom, p);
            while (p < m_end && isSpace(*p))
                ++p;
            if (attr.isEmpty() || p >= m_end || *p != '=')
                return fail();
            ++p;
            while (p < m_end && isSpace(*p))
                ++p;
            if (p >= m_end || (*p != '"' && *p != '\''))
                return fail();
            const char* valueFrom = p + 1;
            const char* valueTo = find(valueFrom, *p);
            // The value ends at the same kind of quote that opened it. XML allows no "<" in a
            // value, and refusing it catches a missing quote before the value swallows the tags
            // that follow.
            if (valueTo >= m_end || std::memchr(valueFrom, '<', size_t(valueTo - valueFrom)))
                return fail();
            m_attributes.push_back({attr, QByteArrayView(valueFrom, valueTo)});
            p = valueTo + 1;
        }
        // The position moves on only now that the whole tag has been read.
        m_p = p;
        m_sawRoot = true;
        m_open.push_back(name);
        m_name = localName(name);
        return Start;
    }

    bool appendCharacter(QString& out, QByteArrayView entity)
    {
        uint code = 0;
        std::from_chars_result r{};
        // "#x41" and "#65" both give A. A name that is not a number, such as "nbsp", leaves the
        // result pointer null and fails the check below.
        if (entity.startsWith("#x"))
            r = std::from_chars(entity.data() + 2, entity.data() + entity.size(), code, 16);
        else if (entity.startsWith("#"))
            r = std::from_chars(entity.data() + 1, entity.data() + entity.size(), code, 10);
        // The digits must fill the entity to its end. "#x" without digits parses nothing and is
        // caught by the code still being 0.
        if (entity.size() < 2 || r.ptr != entity.data() + entity.size() || code == 0 ||
            code > 0x10FFFF) {
            fail();
            return false;
        }
        const char32_t c = code;
        // A character above U+FFFF becomes two UTF-16 units, which is why it is converted instead
        // of cast to QChar.
        out += QStringView(QString::fromUcs4(&c, 1));
        return true;
    }

    const char* const m_begin;
    const char* m_p;
    const char* const m_end;
    QByteArrayView m_name;
    QByteArrayView m_text;
    bool m_cdata = false;
    bool m_pendingEnd = false;
    bool m_sawRoot = false;
    bool m_failed = false;
    // Full names with their prefixes, outermost first, so that an end tag can be compared with the
    // start it closes.
    std::vector<QByteArrayView> m_open;
    std::vector<std::pair<QByteArrayView, QByteArrayView>> m_attributes;
};

QString scanErrorMessage(const QString& entry, const XmlScan& xml)
{
    return messages::WorkbookLineDamaged.arg(entry).arg(xml.line());
}

// The text of a string item (<si>, <is>): its <t>, or the <t> of each run, leaving out the
// reading aids (<rPh>) that Japanese workbooks add above kanji.
QString stringItem(XmlScan& xml)
{
    // Expects the scanner just after the item's Start and leaves it after its End. Runs are
    // entered by counting depth: <r><t>Ab</t></r><r><t>c</t></r> gives "Abc".
    QString text;
    int depth = 1;
    while (depth > 0) {
        switch (xml.next()) {
        case XmlScan::Start:
            if (is(xml.name(), "t"))
                xml.elementText(text);
            else if (is(xml.name(), "rPh") || is(xml.name(), "phoneticPr"))
                xml.skip();
            else
                ++depth;
            break;
        case XmlScan::End:
            --depth;
            break;
        case XmlScan::Text:
            break;
        default:
            return text;
        }
    }
    // Escapes come first, as one of them may yield a CR, which then has to become CR LF like other
    // breaks.
    decodeEscapes(text);
    toCrLf(text);
    return text;
}

// A relationships entry: each Id's target, resolved against the folder of the entry it belongs to.
struct Relationship
{
    QString id;
    QString type;
    QString target;
};

std::vector<Relationship> relationships(const QByteArray& bytes, const QString& baseFolder)
{
    std::vector<Relationship> out;
    QXmlStreamReader xml(bytes);
    while (xml.readNextStartElement()) {
        // Going on without skipping enters the root, so that the next turn finds its children.
        if (xml.name() == u"Relationships")
            continue;
        if (xml.name() == u"Relationship") {
            const QXmlStreamAttributes a = xml.attributes();
            // External targets lie outside the package and name no entry that could be read.
            if (a.value("TargetMode"_L1) != u"External") {
                const QString target = a.value("Target"_L1).toString();
                out.push_back({a.value("Id"_L1).toString(), a.value("Type"_L1).toString(),
                               target.startsWith(u'/') ? QDir::cleanPath(target.mid(1))
                                                       : QDir::cleanPath(baseFolder + target)});
            }
        }
        xml.skipCurrentElement();
    }
    return out;
}

// Keeps the slash so that a target can be appended directly; an entry at the top level has an
// empty folder.
QString folderOf(const QString& entry)
{
    const qsizetype slash = entry.lastIndexOf(u'/');
    return slash < 0 ? QString() : entry.left(slash + 1);
}

// "xl/workbook.xml" has its relationships in "xl/_rels/workbook.xml.rels".
QString relsOf(const QString& entry)
{
    const qsizetype slash = entry.lastIndexOf(u'/');
    return entry.left(slash + 1) + u"_rels/"_s + entry.mid(slash + 1) + u".rels"_s;
}

// What each cell style (the s of a cell) makes of a number.
std::vector<Shown> cellFormats(const QByteArray& bytes)
{
    // The position in this list is the number a cell gives as its style, so each xf adds an entry,
    // plain numbers included.
    std::vector<Shown> out;
    QHash<int, Shown> custom;
    QXmlStreamReader xml(bytes);
    bool inCellXfs = false;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs")
            inCellXfs = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        if (name == u"numFmt") {
            const QXmlStreamAttributes a = xml.attributes();
            custom.insert(a.value("numFmtId"_L1).toInt(), customFormat(a.value("formatCode"_L1)));
        } else if (name == u"cellXfs") {
            inCellXfs = true;
        } else if (name == u"xf" && inCellXfs) {
            // Other lists in the entry hold xf elements too; counting those would shift the
            // positions. An id the file defines itself goes before the built-in meaning.
            const int id = xml.attributes().value("numFmtId"_L1).toInt();
            out.push_back(custom.contains(id) ? custom.value(id) : builtInFormat(id));
        }
    }
    return out;
}

std::vector<QString> sharedStrings(const QByteArray& bytes, QString* error, const QString& entry)
{
    std::vector<QString> out;
    XmlScan xml(bytes);
    for (XmlScan::Token t = xml.next(); t != XmlScan::Done && t != XmlScan::Error; t = xml.next()) {
        if (t != XmlScan::Start)
            continue;
        if (is(xml.name(), "sst")) {
            // A count written by the program that saved the file; bounded, as it may lie.
            size_t count = 0;
            const QByteArrayView n = xml.attribute("uniqueCount");
            // Without the attribute the view is empty and the count stays 0, which merely reserves
            // nothing.
            std::from_chars(n.data(), n.data() + n.size(), count);
            out.reserve(std::min(count, size_t(bytes.size() / 8)));
        } else if (is(xml.name(), "si")) {
            // Empty items are kept as well, since cells name their string by its position.
            out.push_back(stringItem(xml));
        }
    }
    // The strings read before the damage are returned all the same; the caller has to look at the
    // error first.
    if (xml.failed())
        *error = scanErrorMessage(entry, xml);
    return out;
}

// The merged ranges of a worksheet, which it lists after all its rows. They are found first so
// that the header, the first row read, can be named before any row is handed on.
std::vector<std::pair<Span, Span>> mergedRanges(const QByteArray& sheet)
{
    std::vector<std::pair<Span, Span>> out;
    // The last mention of the name is the end tag of the rows, or their only tag when there are
    // none; what follows its ">" is the part wanted.
    const qsizetype end = sheet.lastIndexOf("sheetData");
    const qsizetype from = end < 0 ? -1 : sheet.indexOf('>', end);
    const qsizetype to = sheet.lastIndexOf("</");
    // Most sheets merge nothing, and a plain search for the name spares them a second scan.
    if (from < 0 || to <= from || sheet.indexOf("mergeCell", from) < 0)
        return out;
    // The elements after the rows, wrapped as a document of their own.
    const QByteArray tail = "<t>" + sheet.mid(from + 1, to - from - 1) + "</t>";
    // A prefix whose declaration was left behind on the root does no harm, as XmlScan does not
    // resolve prefixes.
    XmlScan xml(tail);
    for (XmlScan::Token t = xml.next(); t != XmlScan::Done && t != XmlScan::Error; t = xml.next()) {
        if (t != XmlScan::Start || !is(xml.name(), "mergeCell"))
            continue;
        const QByteArrayView ref = xml.attribute("ref");
        const qsizetype colon = ref.indexOf(':');
        if (colon < 0)
            continue;
        const auto [c1, r1] = cellReference(ref.first(colon));
        const auto [c2, r2] = cellReference(ref.sliced(colon + 1));
        // "B1:D1" gives rows 1 to 1 and columns 1 to 3. Ranges that are reversed or cannot be read
        // are left out.
        if (c1 >= 0 && r1 > 0 && c2 >= c1 && r2 >= r1)
            out.push_back({Span{r1, r2}, Span{c1, c2}});
    }
    return out;
}

// A plain integer of up to 15 digits is already the text the sheet shows for it; anything else
// goes through the double.
QString numberFromXml(QByteArrayView raw)
{
    const qsizetype sign = raw.startsWith('-') ? 1 : 0;
    const qsizetype digits = raw.size() - sign;
    // Leading zeros go through the double, so 007 comes out as 7, and "-0" as 0.
    if (digits >= 1 && digits <= 15 && (raw[sign] != '0' || digits == 1) &&
        std::all_of(raw.begin() + sign, raw.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
        !is(raw, "-0"))
        return QString::fromLatin1(raw);
    double value = 0;
    const auto r = std::from_chars(raw.data(), raw.data() + raw.size(), value);
    // What is not wholly a number is shown as it was written.
    if (r.ec != std::errc() || r.ptr != raw.data() + raw.size())
        return QString::fromUtf8(raw);
    return numberText(value);
}

class XlsxSheet
{
public:
    XlsxSheet(const std::vector<QString>& strings, const std::vector<Shown>& formats, bool date1904)
        : m_strings(strings), m_formats(formats), m_date1904(date1904)
    {
    }

    // Stops at the end of the rows, at an error (left in the scanner) or when the feed stops.
    void read(XmlScan& xml, RowFeed& feed, const std::vector<std::pair<Span, Span>>& merges)
    {
        // The row number expected next, used for rows that carry none.
        qint64 nextRow = 1;
        while (!feed.stopped()) {
            const XmlScan::Token token = xml.next();
            // Reading ends with the rows, so damage after them is not reported by this scan.
            if (token == XmlScan::Done || token == XmlScan::Error ||
                (token == XmlScan::End && is(xml.name(), "sheetData")))
                return;
            if (token != XmlScan::Start)
                continue;
            const QByteArrayView name = xml.name();
            // These two are entered; column widths, views and the like are skipped whole.
            if (is(name, "worksheet") || is(name, "sheetData"))
                continue;
            if (!is(name, "row")) {
                xml.skip();
                continue;
            }
            qint64 r = 0;
            const QByteArrayView number = xml.attribute("r");
            const bool ok = std::from_chars(number.data(), number.data() + number.size(), r).ptr ==
                                number.data() + number.size() &&
                            !number.isEmpty();
            // Rows the sheet leaves out are empty; one out of order is taken where it stands.
            if (ok && r > nextRow)
                feed.empty(r - nextRow);
            const qint64 row = ok && r > nextRow ? r : nextRow;
            nextRow = row + 1;
            QStringList cells = readRow(xml);
            // A row cut off by damage is not handed on half-read.
            if (xml.failed())
                return;
            std::vector<Span> spans;
            // Merges matter for the header alone, so they are gathered until it has been given. A
            // range covering several rows counts for each of them.
            if (!feed.headerDone())
                for (const auto& [rows, cols] : merges)
                    if (rows.first <= row && row <= rows.last)
                        spans.push_back(cols);
            feed.row(std::move(cells), int(std::min<qint64>(row, INT_MAX)), spans);
        }
    }

private:
    QStringList readRow(XmlScan& xml)
    {
        QStringList cells;
        qint64 nextCol = 0;
        for (;;) {
            const XmlScan::Token token = xml.next();
            // readCell and skip consume their elements whole, so an End seen here is that of the
            // row.
            if (token == XmlScan::End || token == XmlScan::Done || token == XmlScan::Error)
                break;
            if (token != XmlScan::Start)
                continue;
            if (!is(xml.name(), "c")) {
                xml.skip();
                continue;
            }
            const QByteArrayView ref = xml.attribute("r");
            const qint64 col = ref.isNull() ? -1 : cellReference(ref).first;
            // A cell without a usable reference follows the one before it.
            const qint64 at = col >= 0 ? col : nextCol;
            nextCol = at + 1;
            const QByteArrayView type = xml.attribute("t");
            const QByteArrayView style = xml.attribute("s");
            // The type and style are views into the sheet's bytes, not into the scanner, so they
            // stay good while readCell moves it on.
            place(cells, at, readCell(xml, type, style));
        }
        return cells;
    }

    QString readCell(XmlScan& xml, QByteArrayView type, QByteArrayView style)
    {
        // A value is kept as the bytes of the sheet while it is one run of plain text, as it
        // nearly always is, so that a shared string's index or a number makes no QString.
        QByteArrayView raw;
        QString value;
        bool rawText = true;
        bool inlineText = false;
        for (;;) {
            const XmlScan::Token token = xml.next();
            if (token == XmlScan::End || token == XmlScan::Done || token == XmlScan::Error)
                break;
            if (token != XmlScan::Start)
                continue;
            // An inline string sets the result for the cell, whatever its value element or type
            // may say.
            if (is(xml.name(), "is")) {
                value = stringItem(xml);
                inlineText = true;
                continue;
            }
            if (!is(xml.name(), "v")) {
                xml.skip();
                continue;
            }
            raw = {};
            value.clear();
            rawText = true;
            for (int depth = 1; depth > 0;) {
                const XmlScan::Token t = xml.next();
                if (t == XmlScan::Start) {
                    ++depth;
                } else if (t == XmlScan::End) {
                    --depth;
                } else if (t == XmlScan::Text) {
                    // The first plain run is kept as bytes. A second run, or one with an entity,
                    // turns to the QString, which first takes over what was kept: "1<!-- -->2"
                    // becomes "12".
                    if (rawText && raw.isNull() && xml.plainText()) {
                        raw = xml.text();
                    } else {
                        if (rawText)
                            value = QString::fromUtf8(raw);
                        rawText = false;
                        xml.appendText(value);
                    }
                } else {
                    // Leaves the inner loop; the scanner then answers Done or Error again, which
                    // ends the outer one.
                    break;
                }
            }
        }
        if (inlineText)
            return value;
        if (rawText)
            value = QString::fromUtf8(raw);
        if (value.isEmpty())
            return value;
        if (is(type, "s")) {
            size_t i = 0;
            const QByteArray bytes = rawText ? QByteArray() : value.toUtf8();
            const QByteArrayView index = rawText ? raw : QByteArrayView(bytes);
            const auto r = std::from_chars(index.data(), index.data() + index.size(), i);
            // An index that is not a number or lies past the list gives an empty cell rather than
            // an error.
            return r.ptr == index.data() + index.size() && i < m_strings.size() ? m_strings[i]
                                                                                : QString();
        }
        if (is(type, "b"))
            return value == u"1" || value == u"true" ? u"TRUE"_s : u"FALSE"_s;
        if (is(type, "str") || is(type, "inlineStr")) {
            decodeEscapes(value);
            toCrLf(value);
            return value;
        }
        // An error such as #N/A is shown by its own text.
        if (is(type, "e"))
            return value;
        if (is(type, "d"))
            return isoDateText(value);
        const QByteArray bytes = rawText ? QByteArray() : value.toUtf8();
        const QByteArrayView number = rawText ? raw : QByteArrayView(bytes);
        // A cell without a style uses the first one. When the workbook has no styles, the list is
        // empty and each number is shown plainly.
        size_t s = 0;
        std::from_chars(style.data(), style.data() + style.size(), s);
        const Shown shown = s < m_formats.size() ? m_formats[s] : Shown::Number;
        if (shown == Shown::Number)
            return numberFromXml(number);
        double serial = 0;
        const auto r = std::from_chars(number.data(), number.data() + number.size(), serial);
        // A value that is not a number stays as it was written, whatever its format.
        if (r.ec != std::errc() || r.ptr != number.data() + number.size())
            return value;
        // For example, 45000 in a cell with a date format comes out as 2023/3/15.
        return serialText(serial, shown, m_date1904);
    }

    // Both lists are held by reference and must outlive the reading of the sheet.
    const std::vector<QString>& m_strings;
    const std::vector<Shown>& m_formats;
    const bool m_date1904;
};

// ------------------------------------------------------------------------------ .ods

qint64 repeat(const QXmlStreamAttributes& a, QLatin1StringView name)
{
    // A missing, unreadable, zero or negative count means one, so callers can loop over the result
    // and add it to a position unchecked.
    bool ok = false;
    const qint64 n = a.value(TableNs, name).toLongLong(&ok);
    return ok && n > 0 ? n : 1;
}

// The text of a paragraph, its spans and links, with spaces, tabs and line breaks.
void paragraphText(QXmlStreamReader& xml, QString& out)
{
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters:
            out += xml.text();
            break;
        case QXmlStreamReader::StartElement: {
            const QStringView name = xml.name();
            if (name == u"s") {
                bool ok = false;
                const int n = xml.attributes().value(TextNs, "c"_L1).toInt(&ok);
                // A run of spaces is stored as one element with a count, one if it is not given.
                // The limit keeps a wrong count from filling memory.
                out += QString(ok ? std::clamp(n, 1, 1000) : 1, u' ');
                xml.skipCurrentElement();
            } else if (name == u"tab") {
                out += u'\t';
                xml.skipCurrentElement();
            } else if (name == u"line-break") {
                out += CRLF;
                xml.skipCurrentElement();
            } else if (name == u"annotation" || name == u"note" || name == u"ruby-text" ||
                       name == u"frame") {
                // Comments, notes, reading aids and drawings are not the cell's text.
                xml.skipCurrentElement();
            } else {
                // Spans and links are entered, and their End brings the depth back; the elements
                // handled above consume their own End and leave it alone.
                ++depth;
            }
            break;
        }
        case QXmlStreamReader::EndElement:
            --depth;
            break;
        default:
            break;
        }
    }
}

// The paragraphs of a cell joined by line breaks; the reader is left at the cell's end.
QString cellText(QXmlStreamReader& xml)
{
    QString out;
    bool first = true;
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        // Child elements are consumed whole below, so the first End met here is the cell's own.
        if (token == QXmlStreamReader::EndElement)
            break;
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"p" || xml.name() == u"h") {
            // An empty paragraph still counts as a line, so blank lines inside a cell survive.
            if (!first)
                out += CRLF;
            first = false;
            paragraphText(xml, out);
        } else {
            xml.skipCurrentElement();
        }
    }
    return out;
}

QString odsCell(QXmlStreamReader& xml)
{
    const QXmlStreamAttributes a = xml.attributes();
    // The stored value is preferred to the paragraphs, which hold it formatted: a cell displaying
    // 1,234.50 gives 1234.5. If the value is missing or cannot be read, the paragraphs are used.
    const QStringView type = a.value(OfficeNs, "value-type"_L1);
    QString shown;
    if (type == u"float" || type == u"percentage" || type == u"currency") {
        bool ok = false;
        const double v = a.value(OfficeNs, "value"_L1).toDouble(&ok);
        if (ok)
            shown = numberText(v);
    } else if (type == u"date" && a.hasAttribute(OfficeNs, QStringLiteral("date-value"))) {
        shown = isoDateText(a.value(OfficeNs, "date-value"_L1));
    } else if (type == u"time" && a.hasAttribute(OfficeNs, QStringLiteral("time-value"))) {
        shown = durationText(a.value(OfficeNs, "time-value"_L1));
    } else if (type == u"boolean" && a.hasAttribute(OfficeNs, QStringLiteral("boolean-value"))) {
        const QStringView v = a.value(OfficeNs, "boolean-value"_L1);
        shown = v == u"true" || v == u"1" ? u"TRUE"_s : u"FALSE"_s;
    } else if (type == u"string" && a.hasAttribute(OfficeNs, QStringLiteral("string-value"))) {
        shown = a.value(OfficeNs, "string-value"_L1).toString();
        toCrLf(shown);
    }
    if (!shown.isEmpty()) {
        // Either way out leaves the reader at the cell's end, which the row loop relies on.
        xml.skipCurrentElement();
        return shown;
    }
    return cellText(xml);
}

// Reads the rows of the table the reader is at the start of.
void readOdsTable(QXmlStreamReader& xml, RowFeed& feed)
{
    qint64 nextRow = 1;
    while (!xml.atEnd() && !feed.stopped()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::EndElement && xml.name() == u"table")
            return;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QStringView name = xml.name();
        // Groups of rows hold rows like the table itself.
        if (name == u"table-header-rows" || name == u"table-row-group" || name == u"table-rows")
            continue;
        if (name != u"table-row") {
            xml.skipCurrentElement();
            continue;
        }
        const qint64 rows = repeat(xml.attributes(), "number-rows-repeated"_L1);
        QStringList cells;
        std::vector<Span> spans;
        qint64 col = 0;
        while (!xml.atEnd()) {
            const auto t = xml.readNext();
            // Cells are consumed whole, so this End closes the row.
            if (t == QXmlStreamReader::EndElement)
                break;
            if (t != QXmlStreamReader::StartElement)
                continue;
            const QStringView cell = xml.name();
            if (cell != u"table-cell" && cell != u"covered-table-cell") {
                xml.skipCurrentElement();
                continue;
            }
            const QXmlStreamAttributes a = xml.attributes();
            const qint64 columns = repeat(a, "number-columns-repeated"_L1);
            // A covered cell is hidden under a merged one: the sheet shows nothing of it.
            QString text;
            if (cell == u"table-cell")
                text = odsCell(xml);
            else
                xml.skipCurrentElement();
            // Trailing empty cells repeated to the sheet's last column cost nothing.
            if (!text.isEmpty())
                for (qint64 i = 0; i < columns && col + i < MaxColumns; ++i)
                    place(cells, col + i, text);
            const qint64 spanned = repeat(a, "number-columns-spanned"_L1);
            // The span runs from the cell's own column: at column 2 with 3 spanned it is 2 to 4.
            if (spanned > 1 && cell == u"table-cell")
                spans.push_back({col, col + spanned - 1});
            // Moves on over empty and covered cells too, or the cells after them would slip to the
            // left.
            col += columns;
        }
        // Damage inside a row drops that row; the caller finds the error in the reader.
        if (xml.hasError())
            return;
        const bool empty =
            std::all_of(cells.cbegin(), cells.cend(), [](const QString& s) { return s.isEmpty(); });
        if (empty) {
            // Passed on as a count, since sheets often end in one row repeated to the bottom.
            feed.empty(rows);
        } else {
            // Each repeat is a record with its own line number. If the first becomes the header,
            // the others follow it as ordinary rows.
            for (qint64 i = 0; i < rows && !feed.stopped(); ++i)
                feed.row(cells, int(std::min<qint64>(nextRow + i, INT_MAX)), spans);
        }
        nextRow += rows;
    }
}

// Lists the tables of content.xml, or reads the one at `wanted` into the feed.
void walkOds(QXmlStreamReader& xml, QStringList* names, int wanted, RowFeed* feed)
{
    // Counts tables in document order. Each is skipped whole, so tables nested in cells are not
    // counted, and the index agrees with the list of names made by the earlier walk.
    int index = 0;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() != u"table" || xml.namespaceUri() != TableNs)
            continue;
        if (names)
            names->append(xml.attributes().value(TableNs, "name"_L1).toString());
        if (feed && index == wanted) {
            readOdsTable(xml, *feed);
            return;
        }
        ++index;
        xml.skipCurrentElement();
    }
}

} // namespace

// ------------------------------------------------------------------------------ public

QString numberText(double value)
{
    // NaN is the one value that differs from itself.
    if (!std::isfinite(value))
        return value != value ? u"NaN"_s : value > 0 ? u"INF"_s : u"-INF"_s;
    // Takes negative zero as well, which would otherwise come out with a minus.
    if (value == 0)
        return u"0"_s;
    // As the sheet shows it: 15 significant digits, so 0.1 + 0.2 is 0.3.
    char rounded[32];
    // Written and read back under the same locale, so a decimal comma would do no harm. The text
    // returned is built from std::to_chars, which ignores the locale.
    std::snprintf(rounded, sizeof rounded, "%.15g", value);
    value = std::strtod(rounded, nullptr);
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    // d.ddde±xx: the digits and where the point goes.
    std::string_view sci(buf, size_t(result.ptr - buf));
    const bool negative = sci.front() == '-';
    if (negative)
        sci.remove_prefix(1);
    const size_t e = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e))
        if (c != '.')
            digits += c;
    // The exponent reads like "+02" or "-07", which atoi takes with its sign.
    const int exponent = std::atoi(std::string(sci.substr(e + 1)).c_str());
    const int k = int(digits.size());
    // The number of digits before the decimal point; zero or less means the number starts with
    // "0.".
    const int n = exponent + 1;
    std::string out = negative ? "-" : "";
    // 1500 has digits 15 and n = 4, so two zeros are added. 12.5 has digits 125 and n = 2, so the
    // point goes after the second.
    if (k <= n && n <= 21) {
        out += digits + std::string(size_t(n - k), '0');
    } else if (0 < n && n <= 21) {
        out += digits.substr(0, size_t(n)) + '.' + digits.substr(size_t(n));
    } else if (-6 < n && n <= 0) {
        // 0.00012 has digits 12 and n = -3, so three zeros follow the point. 0.000001 is the
        // smallest power of ten written this way; the next is 1E-7.
        out += "0." + std::string(size_t(-n), '0') + digits;
    } else {
        // The rest take an exponent: 1.5e22 gives "1.5E+22", while a single digit gets no point,
        // as in "1E+21".
        out += digits.substr(0, 1);
        if (k > 1)
            out += '.' + digits.substr(1);
        out += (exponent < 0 ? "E-" : "E+") + std::to_string(std::abs(exponent));
    }
    return QString::fromLatin1(out);
}

// Looks at the suffix alone, in capitals or not. Workbook decides by the content which of the
// formats it has.
bool isSpreadsheetPath(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == u"xlsx" || suffix == u"xlsm" || suffix == u"ods";
}

Workbook::~Workbook() = default;

// The error text is written in either case: empty with a workbook returned, or the reason with
// null.
std::unique_ptr<Workbook> Workbook::open(const QString& path, QString* error)
{
    std::unique_ptr<Workbook> book(new Workbook);
    *error = book->m_zip.open(path);
    if (error->isEmpty())
        *error = book->start();
    return error->isEmpty() ? std::move(book) : nullptr;
}

// Like open, for a workbook already in memory; the bytes are handed over to the zip reader.
std::unique_ptr<Workbook> Workbook::fromBytes(QByteArray bytes, QString* error)
{
    std::unique_ptr<Workbook> book(new Workbook);
    *error = book->m_zip.openBytes(std::move(bytes));
    if (error->isEmpty())
        *error = book->start();
    return error->isEmpty() ? std::move(book) : nullptr;
}

// The entries tell the format: content.xml means OpenDocument, anything else is tried as Office
// Open XML, whatever the file is called.
QString Workbook::start()
{
    if (m_zip.contains(u"content.xml"_s)) {
        m_kind = Kind::Ods;
        QString error;
        if (m_zip.contains(u"mimetype"_s)) {
            const std::optional<QByteArray> mime = m_zip.read(u"mimetype"_s, &error);
            if (!mime)
                return error;
            // Text documents and drawings have a content.xml too, so the stated type has to be
            // that of a spreadsheet. Comparing the beginning lets spreadsheet templates through. A
            // package without the entry is not refused for that.
            if (!mime->trimmed().startsWith("application/vnd.oasis.opendocument.spreadsheet"))
                return notWorkbookMessage();
        }
        std::optional<QByteArray> content = m_zip.read(u"content.xml"_s, &error);
        if (!content)
            return error;
        // Kept unpacked, because read() walks the same bytes again for the rows.
        m_content = std::move(*content);
        QXmlStreamReader xml(m_content);
        // With no feed and -1 as the wanted table this walk only collects names.
        walkOds(xml, &m_names, -1, nullptr);
        if (xml.hasError())
            return xmlErrorMessage(u"content.xml"_s, xml);
        return m_names.isEmpty() ? notWorkbookMessage() : QString();
    }
    m_kind = Kind::Xlsx;
    return startXlsx();
}

QString Workbook::startXlsx()
{
    QString error;
    // The package names its workbook entry; xl/workbook.xml is where every writer puts it.
    QString workbookEntry = u"xl/workbook.xml"_s;
    if (m_zip.contains(u"_rels/.rels"_s)) {
        const std::optional<QByteArray> rels = m_zip.read(u"_rels/.rels"_s, &error);
        if (!rels)
            return error;
        // Types are compared by their ending, as the strict variant has other addresses before it.
        for (const Relationship& r : relationships(*rels, QString()))
            if (r.type.endsWith(u"/officeDocument"))
                workbookEntry = r.target;
    }
    if (!m_zip.contains(workbookEntry))
        return notWorkbookMessage();
    const std::optional<QByteArray> workbook = m_zip.read(workbookEntry, &error);
    if (!workbook)
        return error;
    std::vector<Relationship> rels;
    if (m_zip.contains(relsOf(workbookEntry))) {
        const std::optional<QByteArray> bytes = m_zip.read(relsOf(workbookEntry), &error);
        if (!bytes)
            return error;
        rels = relationships(*bytes, folderOf(workbookEntry));
    }
    const QString folder = folderOf(workbookEntry);
    // The usual places, used unless the relationships below name others.
    m_sharedStringsEntry = folder + u"sharedStrings.xml"_s;
    m_stylesEntry = folder + u"styles.xml"_s;
    for (const Relationship& r : rels) {
        if (r.type.endsWith(u"/sharedStrings"))
            m_sharedStringsEntry = r.target;
        else if (r.type.endsWith(u"/styles"))
            m_stylesEntry = r.target;
    }

    QXmlStreamReader xml(*workbook);
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"workbookPr") {
            const QStringView v = a.value("date1904"_L1);
            // Decides how each date of the workbook is counted; serialText gets it through
            // XlsxSheet.
            m_date1904 = v == u"1" || v == u"true";
        } else if (xml.name() == u"sheet") {
            // The relationship id is r:id, under a namespace that the strict variant changes.
            QString id;
            for (const QXmlStreamAttribute& attr : a)
                if (attr.name() == u"id" && !attr.namespaceUri().isEmpty())
                    id = attr.value().toString();
            const auto it = std::find_if(rels.cbegin(), rels.cend(),
                                         [&id](const Relationship& r) { return r.id == id; });
            // Chart sheets and dialog sheets hold no cells.
            if (it == rels.cend() || !it->type.endsWith(u"/worksheet"))
                continue;
            // Both lists grow together, so that an index into the names is also the index of the
            // sheet's entry.
            m_names.append(a.value("name"_L1).toString());
            m_sheetEntries.append(it->target);
        }
    }
    if (xml.hasError())
        return xmlErrorMessage(workbookEntry, xml);
    return m_names.isEmpty() ? notWorkbookMessage() : QString();
}

QString Workbook::read(const SheetChoice& which, const csv::RecordSink& sink)
{
    int index = which.index;
    // A name, when given, goes before the index.
    if (!which.name.isEmpty()) {
        index = int(m_names.indexOf(which.name));
        if (index < 0)
            return messages::NoSheetNamed.arg(which.name);
    }
    // The index counts from 0, the message from 1 as people count sheets.
    if (index < 0 || index >= m_names.size())
        return messages::NoSheetNumbered.arg(index + 1);
    if (m_kind == Kind::Xlsx)
        return readXlsx(index, sink);
    RowFeed feed(sink);
    QXmlStreamReader xml(m_content);
    walkOds(xml, nullptr, index, &feed);
    // When the sink has stopped, the rest of the document was not wanted, so damage there is no
    // error.
    if (xml.hasError() && !feed.stopped())
        return xmlErrorMessage(u"content.xml"_s, xml);
    return {};
}

QString Workbook::readXlsx(int sheet, const csv::RecordSink& sink)
{
    QString error;
    std::vector<QString> strings;
    // A workbook without shared strings is sound, for instance one of numbers alone, so a missing
    // entry is no error; the same goes for the styles.
    if (m_zip.contains(m_sharedStringsEntry)) {
        const std::optional<QByteArray> bytes = m_zip.read(m_sharedStringsEntry, &error);
        if (!bytes)
            return error;
        strings = sharedStrings(*bytes, &error, m_sharedStringsEntry);
        if (!error.isEmpty())
            return error;
    }
    std::vector<Shown> formats;
    if (m_zip.contains(m_stylesEntry)) {
        const std::optional<QByteArray> bytes = m_zip.read(m_stylesEntry, &error);
        if (!bytes)
            return error;
        formats = cellFormats(*bytes);
    }
    const QString& entry = m_sheetEntries[sheet];
    const std::optional<QByteArray> bytes = m_zip.read(entry, &error);
    if (!bytes)
        return error;
    RowFeed feed(sink);
    XmlScan xml(*bytes);
    // The merged ranges are an argument, so they are complete before the first row is read. Rows
    // go to the sink while scanning, and damage further down is reported after the rows above it
    // have been given.
    XlsxSheet(strings, formats, m_date1904).read(xml, feed, mergedRanges(*bytes));
    if (xml.failed() && !feed.stopped())
        return scanErrorMessage(entry, xml);
    return {};
}

QString read(const QString& path, csv::RosterRecords& records, const SheetChoice& which)
{
    QString error;
    const std::unique_ptr<Workbook> book = Workbook::open(path, &error);
    if (!book)
        return error;
    // The answer of add() goes back as the sink's, so the records decide when reading stops. The
    // line number is not used here.
    return book->read(
        which, [&records](QStringList&& record, int) { return records.add(std::move(record)); });
}

} // namespace spreadsheet
