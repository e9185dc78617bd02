#include "model/tvdformat.h"

#include "common/defaults.h"
#include "common/messages.h"
#include "model/sheetlayout.h"

#include "common/helpers.h"
#include "model/bytesource.h"
#include "model/outputfile.h"
#include "platform/codepage932.h"

#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

const QString CRLF = QStringLiteral("\r\n");
constexpr int MaxHeaderBytes = 1000;

// ---- writing ----

// Where the writer's bytes go: the file's bytes in memory, or a device handed them in pieces of
// about a megabyte, so that what is in memory at once is the block being made.
class Sink
{
public:
    static constexpr qsizetype PieceBytes = 1 << 20;

    explicit Sink(QByteArray& bytes) : m_bytes(bytes) {}
    explicit Sink(QIODevice& device) : m_bytes(m_own), m_device(&device)
    {
        m_own.reserve(PieceBytes + PieceBytes / 4);
    }

    bool toDevice() const { return m_device != nullptr; }
    // Where the next byte goes in the file.
    qint64 position() const { return m_handed + m_bytes.size(); }
    // The device refused a write.
    bool failed() const { return m_failed; }
    // What is not handed on yet; into memory, the whole file so far.
    QByteArray& bytes() { return m_bytes; }

    void appendInt(qint32 value)
    {
        char bytes[4];
        qToLittleEndian(value, bytes);
        m_bytes.append(bytes, 4);
    }
    void append(const QByteArray& bytes)
    {
        m_bytes.append(bytes);
        spill();
    }
    void appendBlock(const QByteArray& block)
    {
        appendInt(qint32(block.size()));
        append(block);
    }
    // A block made in place in bytes(), with room for about `expected` bytes; its length goes in
    // front of it at endBlock.
    void beginBlock(qsizetype expected)
    {
        spill(0);
        m_blockAt = m_bytes.size();
        m_bytes.reserve(m_blockAt + 4 + expected);
        appendInt(0);
    }
    void endBlock()
    {
        qToLittleEndian(qint32(m_bytes.size() - m_blockAt - 4), m_bytes.data() + m_blockAt);
        m_blockAt = -1;
        spill(0);
        // The room a large block took is not kept for the pictures after it.
        if (m_device && m_bytes.capacity() > 4 * PieceBytes) {
            m_bytes = QByteArray();
            m_bytes.reserve(PieceBytes + PieceBytes / 4);
        }
    }
    // n bytes at the end to be filled in.
    char* grow(qsizetype n)
    {
        const qsizetype at = m_bytes.size();
        m_bytes.resize(at + n);
        return m_bytes.data() + at;
    }
    // Hands on what has gathered once it is at least `over` bytes.
    void spill(qsizetype over = PieceBytes)
    {
        if (!m_device || m_blockAt >= 0 || m_bytes.isEmpty() || m_bytes.size() < over)
            return;
        if (!m_failed && m_device->write(m_bytes) != m_bytes.size())
            m_failed = true;
        m_handed += m_bytes.size();
        m_bytes.resize(0);
    }
    void flush() { spill(0); }

private:
    QByteArray m_own;
    QByteArray& m_bytes;
    QIODevice* m_device = nullptr;
    qint64 m_handed = 0;
    qsizetype m_blockAt = -1;
    bool m_failed = false;
};

// A picture left in a file is copied across in pieces of this size.
constexpr qint64 CopyPieceBytes = Sink::PieceBytes;

// Every text of the file is written losslessly: what code page 932 lacks (𠮷, emoji) becomes a
// numeric character reference, which this reader resolves and any other shows as it is.
QByteArray encodeLines(const QStringList& lines)
{
    QString text;
    for (const QString& line : lines)
        text += line + CRLF;
    return platform::toCp932Lossless(text);
}

// A line whose every field, the last one included, ends with a comma.
template <typename Range, typename Fn> QString fieldLine(const Range& range, Fn field)
{
    QString line;
    for (const auto& item : range)
        line += field(item) + QLatin1Char(',');
    return line;
}

QByteArray headerBlock(const QString& title)
{
    return encodeLines({QStringLiteral("Vantory,Tavel"), SoftVersion, HenkanFileData(title),
                        QStringLiteral("0"), QStringLiteral("0")});
}

QByteArray makeHeader(const QString& title)
{
    QByteArray block = headerBlock(title);
    if (block.size() <= MaxHeaderBytes)
        return block;
    // Longest prefix of the title that still fits; never cut a surrogate pair apart.
    qsizetype lo = 0, hi = title.size();
    while (lo < hi) {
        const qsizetype mid = (lo + hi + 1) / 2;
        if (headerBlock(title.left(mid)).size() <= MaxHeaderBytes)
            lo = mid;
        else
            hi = mid - 1;
    }
    if (lo > 0 && title[lo - 1].isHighSurrogate())
        --lo;
    return headerBlock(title.left(lo));
}

// One roster row's line as text: its cells, escaped, each ended by a comma, then CR LF. Each
// cell is copied and looked at for what needs an escape in one pass; the rare cell that has
// one is copied again, escaped.
class RowLine
{
public:
    void clear() { m_size = 0; }
    void addCell(QStringView text)
    {
        char16_t* d = room(text.size() + 1);
        const auto* from = reinterpret_cast<const char16_t*>(text.utf16());
        bool escape = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const char16_t u = from[i];
            escape |= u == u',' || u == u'\r' || u == u'\n';
            d[i] = u;
        }
        if (escape) {
            const QString escaped = HenkanFileData(text.toString());
            d = room(escaped.size() + 1);
            std::copy_n(reinterpret_cast<const char16_t*>(escaped.utf16()), escaped.size(), d);
            m_size += escaped.size();
        } else {
            m_size += text.size();
        }
        m_text[m_size++] = u',';
    }
    void end()
    {
        char16_t* d = room(2);
        d[0] = u'\r';
        d[1] = u'\n';
        m_size += 2;
    }
    QStringView text() const { return QStringView(m_text.data(), m_size); }

private:
    // Room for n more characters at the end.
    char16_t* room(qsizetype n)
    {
        if (m_size + n > qsizetype(m_text.size()))
            m_text.resize(size_t(std::max(m_size + n, 2 * qsizetype(m_text.size()))));
        return m_text.data() + m_size;
    }
    std::vector<char16_t> m_text = std::vector<char16_t>(256);
    qsizetype m_size = 0;
};

// Appends the roster block's bytes (without its length) to out.
void appendRosterBlock(QByteArray& out, const Model& model)
{
    const Roster& t = model.roster;
    const int rows = t.rowCount();
    // A table without rows was read with its columns' settings but is written without them.
    const int cols = rows == 0 ? 0 : t.colCount();
    QStringList lines;
    lines << QStringLiteral("Vantory,DataList") << SoftVersion << QString::number(rows)
          << QString::number(cols);
    // One height stands for every data row; without data rows the header row's (or the
    // default) height is written so the line is still a number.
    int rowHeight = 20;
    if (rows > 1)
        rowHeight = t.rowHeight(1);
    else if (rows == 1)
        rowHeight = t.rowHeight(0);
    lines << QString::number(rowHeight);
    const auto cs = std::vector<RColSet>(t.columns().begin(), t.columns().begin() + cols);
    lines << fieldLine(cs, [](const RColSet& c) { return QString::number(c.Width); });
    lines << fieldLine(cs, [](const RColSet& c) { return QString::number(c.Align); });
    lines << fieldLine(cs, [](const RColSet& c) { return QString::number(c.TCB); });
    lines << t.fontSize() + QLatin1Char(',') + t.fontName() + QLatin1Char(',') +
                 QString::number(t.fixColor()) + QLatin1Char(',');
    lines << QString::number(rows);
    // The kind and text lines are most of a file: each row is encoded as it is made, so that
    // a large roster is never held a second time as one text.
    out += encodeLines(lines);
    // The kind lines are ASCII digits, the same bytes in code page 932. Nearly every kind is 0:
    // a row of only those is the same line each time, and the others are few, found in order.
    const QByteArray noKinds = QByteArray("0,").repeated(cols) + "\r\n";
    const std::vector<std::pair<int, int>> others = t.nonTextCells();
    auto other = others.begin();
    for (int r = 0; r < rows; ++r) {
        while (other != others.end() && other->first < r)
            ++other;
        if (other == others.end() || other->first != r) {
            out += noKinds;
            continue;
        }
        for (int c = 0; c < cols; ++c) {
            int kind = 0;
            if (other != others.end() && other->first == r && other->second == c) {
                kind = t.kind(r, c);
                ++other;
            }
            if (kind == 0)
                out += "0,";
            else
                out += QByteArray::number(kind) + ',';
        }
        out += "\r\n";
    }
    // A row's line is gathered as text and encoded at once, not cell by cell.
    RowLine line;
    for (int r = 0; r < rows; ++r) {
        line.clear();
        for (int c = 0; c < cols; ++c)
            line.addCell(t.text(r, c));
        line.end();
        platform::appendCp932Lossless(out, line.text());
    }
}

// The element kinds and their codes in the file; a kind read from no code here is Unknown.
struct KindCode
{
    ElementKind kind;
    const char* code;
};
constexpr KindCode KindCodes[] = {
    {ElementKind::Deleted, ""},   {ElementKind::Text, "1"},     {ElementKind::OldList, "11"},
    {ElementKind::List, "18"},    {ElementKind::Box, "21"},     {ElementKind::Line, "22"},
    {ElementKind::Picture, "31"}, {ElementKind::Barcode, "41"},
};

QString kindCode(const RPaperData& e)
{
    for (const KindCode& k : KindCodes)
        if (k.kind == e.Syu)
            return QString::fromLatin1(k.code);
    return e.UnknownSyu;
}

void readKind(RPaperData& e, const QString& code)
{
    for (const KindCode& k : KindCodes)
        if (code == QLatin1String(k.code)) {
            e.Syu = k.kind;
            return;
        }
    e.Syu = ElementKind::Unknown;
    e.UnknownSyu = code;
}

QString elementLine(const RPaperData& e)
{
    const QStringList fields = {
        QString::number(e.ID),
        kindCode(e),
        QString::number(e.Page),
        QString::number(e.X1),
        QString::number(e.Y1),
        QString::number(e.X2),
        QString::number(e.Y2),
        QString::number(e.W0),
        QString::number(e.H0),
        QString::number(e.W),
        QString::number(e.H),
        HenkanFileData(e.Text),
        QString::number(e.ListCol),
        QString::number(e.ListLCR),
        QString::number(e.PicNo),
        QString::number(e.FontHeight),
        e.FontName,
        QString::number(e.FontBold),
        QString::number(e.FontItalic),
        QString::number(e.FontUnderLine),
        QString::number(e.FontStrike),
        QString::number(e.ForeColor),
        QString::number(e.BackColor),
        QString::number(e.BackColorB),
        QString::number(e.LineSyu),
        QString::number(e.LineSize),
        QString::number(e.Lock),
        QString::number(e.Select),
        QString::number(e.ListTCB),
    };
    return fieldLine(fields, [](const QString& f) { return f; });
}

QByteArray makePaperBlock(const Model& model)
{
    QStringList elements;
    for (const RPaperData& e : model.document.elements())
        if (e.Syu != ElementKind::Deleted)
            elements << elementLine(e);
    QStringList lines;
    lines << QStringLiteral("Vantory,DataPaper") << SoftVersion << QString::number(elements.size());
    lines << elements;
    return encodeLines(lines);
}

QByteArray makePrinterBlock(const QString& name, const RPaperSettingTexts& s)
{
    return encodeLines({name, SoftVersion, QStringLiteral("---"), s.MemoPaperSize, s.MemoPaperOri,
                        s.MemoWmm, s.MemoHmm});
}

// ---- reading ----

// A text field as the writer left it: the references to characters code page 932 lacks are
// resolved field by field, so that one read from elsewhere can never add a comma or a line.
QString resolved(const QString& field)
{
    return platform::resolveCharacterReferences(field);
}

struct Damaged
{
};

// Reads the container through its source; every length is checked against what remains of the
// file before anything is allocated or read.
class Cursor
{
public:
    explicit Cursor(std::shared_ptr<const ByteSource> source)
        : m_source(std::move(source)), m_size(m_source->size())
    {
    }
    qint64 remaining() const { return m_size - m_pos; }
    qint64 position() const { return m_pos; }
    qint32 readInt()
    {
        char bytes[4];
        if (remaining() < 4 || m_source->read(m_pos, bytes, 4) != 4)
            throw Damaged{};
        m_pos += 4;
        return qFromLittleEndian<qint32>(bytes);
    }
    // Valid while the source is: a source in memory hands out its own bytes.
    QByteArray readBytes(qint32 length)
    {
        if (length < 0 || length > remaining())
            throw Damaged{};
        QByteArray out = m_source->block(m_pos, length);
        // A file shortened while it is read.
        if (out.size() != length)
            throw Damaged{};
        m_pos += length;
        return out;
    }
    // A picture's entry, left where it is: null when the entry is empty.
    PictureRef readPicture()
    {
        const qint32 length = readInt();
        if (length < 0 || length > remaining())
            throw Damaged{};
        if (length == 0)
            return nullptr;
        PictureRef picture = Picture::inSource(m_source, m_pos, length);
        m_pos += length;
        return picture;
    }
    QStringList readBlockLines() { return blockLines(platform::fromCp932(readBytes(readInt()))); }

private:
    const std::shared_ptr<const ByteSource> m_source;
    const qint64 m_size;
    qint64 m_pos = 0;
};

const QString& lineAt(const QStringList& lines, qsizetype i)
{
    if (i < 0 || i >= lines.size())
        throw Damaged{};
    return lines[i];
}

// The fields of a comma line, without the empty piece after the last comma.
QStringList fieldsOf(const QString& line)
{
    QStringList pieces = Split(line, QStringLiteral(","));
    pieces.removeLast();
    return pieces;
}

// The roster block's lines as views into its bytes. Code page 932 never uses the bytes of CR,
// LF, ',' or '&' in a double-byte character, so lines and fields are found in the bytes and only
// what is kept is decoded, the cells straight into their rows: the block is never decoded whole
// first. A block with a byte order mark is another encoding; its lines are views into its text.
// Either way a line decodes to what it is in the decoded block.
template <typename View> class BlockLines
{
public:
    explicit BlockLines(const QString& text)
    {
        const QChar* d = text.constData();
        const qsizetype n = text.size();
        qsizetype start = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t ch = d[i].unicode();
            if (ch == u'\r' || ch == u'\n') {
                m_views.emplace_back(d + start, i - start);
                if (ch == u'\r' && i + 1 < n && d[i + 1] == u'\n')
                    ++i;
                start = i + 1;
            }
        }
        if (start < n)
            m_views.emplace_back(d + start, n - start);
    }
    // The bytes' lines are found with memchr: they end with CR LF as a rule, so a lone CR is
    // looked for only before each LF.
    explicit BlockLines(const QByteArray& bytes)
    {
        const char* p = bytes.constData();
        const char* const end = p + bytes.size();
        while (p < end) {
            const char* lf = static_cast<const char*>(std::memchr(p, '\n', size_t(end - p)));
            const char* stop = lf ? lf : end;
            // Lone CRs before the LF end lines of their own; a CR just before it is its pair.
            const char* cr;
            while ((cr = static_cast<const char*>(std::memchr(p, '\r', size_t(stop - p))))) {
                if (cr + 1 == lf)
                    break;
                m_views.emplace_back(p, cr - p);
                p = cr + 1;
            }
            if (!lf) {
                if (p < end)
                    m_views.emplace_back(p, end - p);
                break;
            }
            m_views.emplace_back(p, (cr ? cr : lf) - p);
            p = lf + 1;
        }
    }
    qsizetype size() const { return qsizetype(m_views.size()); }
    View view(qsizetype i) const
    {
        if (i < 0 || i >= size())
            throw Damaged{};
        return m_views[size_t(i)];
    }
    QString text(qsizetype i) const { return decoded(view(i)); }

    static char16_t unit(char c) { return uchar(c); }
    static char16_t unit(QChar c) { return c.unicode(); }
    static QString decoded(QByteArrayView v)
    {
        return platform::fromCp932Block(QByteArray::fromRawData(v.data(), v.size()));
    }
    static QString decoded(QStringView v) { return v.toString(); }
    static bool equals(QByteArrayView v, const QByteArray& ascii) { return v == ascii; }
    static bool equals(QStringView v, const QByteArray& ascii)
    {
        return v == QLatin1StringView(ascii);
    }

private:
    std::vector<View> m_views;
};

// What fromCp932 reads as UTF-8 or UTF-16 rather than code page 932.
bool hasByteOrderMark(const QByteArray& bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") || bytes.startsWith("\xFF\xFE") ||
           bytes.startsWith("\xFE\xFF");
}

// Where the first commas of a row lie, at most commas.size(), and whether the row holds an '&'
// (which only an escape has). Where the processor can, eight characters are looked at at once:
// most of a row is text between them.
qsizetype findCommas(const char16_t* d, qsizetype n, std::vector<qsizetype>& commas,
                     bool* ampersand)
{
    const qsizetype wanted = qsizetype(commas.size());
    qsizetype found = 0;
    bool any = false;
    qsizetype j = 0;
#if defined(__SSE2__)
    const __m128i comma = _mm_set1_epi16(u',');
    const __m128i amp = _mm_set1_epi16(u'&');
    for (; j + 8 <= n && found < wanted; j += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + j));
        any |= _mm_movemask_epi8(_mm_cmpeq_epi16(units, amp)) != 0;
        // Two bits a character.
        for (auto bits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(units, comma)));
             bits != 0 && found < wanted; bits &= bits - 1, bits &= bits - 1)
            commas[size_t(found++)] = j + std::countr_zero(bits) / 2;
    }
#endif
    for (; j < n && found < wanted; ++j) {
        if (d[j] == u',')
            commas[size_t(found++)] = j;
        else
            any |= d[j] == u'&';
    }
    *ampersand = any;
    return found;
}

// A row's comma-ended fields (at most one a column) unescaped in place, end to end, and where
// each ends. Unescaping only ever shortens a field, so the text moves towards the front of its
// own string.
void takeRowFields(QString& row, std::vector<uint32_t>& ends, std::vector<qsizetype>& commas)
{
    char16_t* d = reinterpret_cast<char16_t*>(row.data());
    bool ampersand = false;
    const qsizetype fields = findCommas(d, row.size(), commas, &ampersand);
    qsizetype kept = 0;
    qsizetype start = 0;
    for (qsizetype i = 0; i < fields; ++i) {
        const qsizetype end = commas[size_t(i)];
        if (ampersand && std::find(d + start, d + end, u'&') != d + end) {
            const QString plain = ReturnFileData(
                resolved(QString(reinterpret_cast<const QChar*>(d + start), end - start)));
            std::copy_n(reinterpret_cast<const char16_t*>(plain.utf16()), plain.size(), d + kept);
            kept += plain.size();
        } else {
            if (kept != start)
                std::copy(d + start, d + end, d + kept);
            kept += end - start;
        }
        ends[size_t(i)] = uint32_t(kept);
        start = end + 1;
    }
    std::fill(ends.begin() + fields, ends.end(), uint32_t(kept));
    row.truncate(kept);
}

template <typename View>
void readRosterLines(const BlockLines<View>& lines, qint32 blockLength, const Decimal headerVersion,
                     int headerRowHeight, TvdContent& c)
{
    const Decimal version = CVal(lines.text(1));
    const int rows = FVal(lines.text(2));
    const int cols = FVal(lines.text(3));
    const int rowHeight = FVal(lines.text(4));
    qsizetype next = 5;
    const QStringList widths = fieldsOf(lines.text(next++));
    // Counts are bounded by what the block really holds: a row needs its line, a column its
    // width, and every written row carries a comma per cell.
    if (rows < 0 || cols < 0 || rows > lines.size() || cols > widths.size() ||
        qint64(rows) * cols > qint64(blockLength))
        throw Damaged{};

    Roster& t = c.roster;
    t.resize(cols, rows);
    for (int r = 0; r < rows; ++r)
        t.setRowHeight(r, r == 0 ? headerRowHeight : rowHeight);
    std::vector<RColSet> settings(static_cast<size_t>(cols));
    for (int i = 0; i < cols; ++i)
        settings[size_t(i)].Width = FVal(widths[i]);

    auto readColumnLine = [&](auto assign) {
        const QStringList f = fieldsOf(lines.text(next++));
        for (int i = 0; i < cols && i < f.size(); ++i)
            assign(settings[size_t(i)], FVal(f[i]));
    };
    if (version >= CVal(QStringLiteral("0.2")))
        readColumnLine([](RColSet& col, int v) { col.Align = v; });
    if (version >= CVal(QStringLiteral("0.4")))
        readColumnLine([](RColSet& col, int v) { col.TCB = v; });
    for (int i = 0; i < cols; ++i)
        t.setColumn(i, settings[size_t(i)]);
    if (version >= CVal(QStringLiteral("0.2"))) {
        const QStringList font = Split(lines.text(next++), QStringLiteral(","));
        if (font.size() < 2)
            throw Damaged{};
        t.setFontSize(resolved(font[0]));
        t.setFontName(resolved(font[1]));
    } else {
        t.setFontSize(QStringLiteral("14"));
        t.setFontName(DefaultFontName);
    }
    using Lines = BlockLines<View>;
    if (headerVersion >= CVal(QStringLiteral("0.4"))) {
        const int kindRows = FVal(lines.text(next++));
        if (kindRows < 0 || kindRows > rows)
            throw Damaged{};
        // Nearly every kind is 0, which the roster holds without a word: a line of only those
        // is passed over whole, and only the other kinds are decoded and read as numbers.
        const QByteArray noKinds = QByteArray("0,").repeated(cols);
        for (int r = 0; r < kindRows; ++r) {
            const View line = lines.view(next++);
            if (Lines::equals(line, noKinds))
                continue;
            qsizetype start = 0;
            int i = 0;
            for (qsizetype j = 0; j < line.size() && i < cols; ++j) {
                if (Lines::unit(line[j]) != u',')
                    continue;
                const View field = line.sliced(start, j - start);
                if (field.size() != 1 || Lines::unit(field[0]) != u'0')
                    t.setKind(r, i, FVal(Lines::decoded(field)));
                ++i;
                start = j + 1;
            }
        }
    }
    // The cell lines are most of a file: each row is decoded into the one string the roster
    // keeps for it, its fields unescaped in place. Only comma-ended fields count, as in fieldsOf.
    std::vector<uint32_t> ends(static_cast<size_t>(cols));
    std::vector<qsizetype> commas(static_cast<size_t>(cols));
    for (int r = 0; r < rows && next < lines.size(); ++r) {
        QString texts = lines.text(next++);
        takeRowFields(texts, ends, commas);
        // The decoded line had room for a character a byte and its commas: the row keeps a copy
        // of its own size, so an opened roster costs its characters. A copy rather than a
        // shrink in place, whose leftovers would lie between the rows.
        if (texts.capacity() > texts.size() + 8)
            texts = QString(texts.constData(), texts.size());
        t.setRowTexts(r, std::move(texts), ends);
    }
}

void readRosterBlock(Cursor& in, const Decimal headerVersion, int headerRowHeight, TvdContent& c)
{
    const qint32 length = in.readInt();
    const QByteArray bytes = in.readBytes(length);
    if (hasByteOrderMark(bytes)) {
        const QString text = platform::fromCp932(bytes);
        readRosterLines(BlockLines<QStringView>(text), length, headerVersion, headerRowHeight, c);
    } else {
        readRosterLines(BlockLines<QByteArrayView>(bytes), length, headerVersion, headerRowHeight,
                        c);
    }
}

void readRosterPictures(Cursor& in, TvdContent& c)
{
    for (const auto& [row, col] : c.roster.cellsOfKind(1)) {
        PictureRef picture = in.readPicture();
        if (!picture)
            continue;
        if (!picture->isDecodable())
            ++c.undecodablePictures;
        c.roster.setPicture(row, col, picture);
    }
}

void readPaperBlock(Cursor& in, TvdContent& c)
{
    const QStringList lines = in.readBlockLines();
    lineAt(lines, 1);
    const int n = FVal(lineAt(lines, 2));
    if (n < 0 || n > lines.size() - 3)
        throw Damaged{};
    c.PaperData.assign(size_t(n), RPaperData{});
    for (int i = 0; i < n; ++i) {
        const QStringList f = Split(lines[3 + i], QStringLiteral(","));
        if (f.size() < 28)
            continue; // stays zeroed: reads as a deleted element
        RPaperData& e = c.PaperData[size_t(i)];
        auto num = [&](int k) { return FVal(f[k]); };
        auto byte = [&](int k) { return uint8_t(FVal(f[k])); };
        e.ID = num(0);
        readKind(e, resolved(f[1]));
        e.Page = num(2);
        e.X1 = num(3);
        e.Y1 = num(4);
        e.X2 = num(5);
        e.Y2 = num(6);
        e.W0 = num(7);
        e.H0 = num(8);
        e.W = num(9);
        e.H = num(10);
        e.Text = ReturnFileData(resolved(f[11]));
        e.ListCol = num(12);
        e.ListLCR = byte(13);
        e.PicNo = num(14);
        e.FontHeight = num(15);
        e.FontName = resolved(f[16]);
        e.FontBold = num(17);
        e.FontItalic = num(18);
        e.FontUnderLine = num(19);
        e.FontStrike = num(20);
        e.ForeColor = num(21);
        e.BackColor = num(22);
        e.BackColorB = num(23);
        e.LineSyu = num(24);
        e.LineSize = num(25);
        e.Lock = byte(26);
        e.Select = byte(27);
        if (f.size() > 28)
            e.ListTCB = byte(28);
    }
}

void readPictureStore(Cursor& in, TvdContent& c)
{
    const qint32 count = in.readInt();
    // Every entry takes at least its number and its length.
    if (count < 0 || qint64(count) * 8 > in.remaining())
        throw Damaged{};
    c.PicData.assign(size_t(count), nullptr);
    for (qint32 i = 0; i < count; ++i) {
        in.readInt(); // the position number; entries are placed in file order
        PictureRef picture = in.readPicture();
        if (!picture)
            continue;
        c.PicData[size_t(i)] = std::move(picture);
        if (!c.PicData[size_t(i)]->isDecodable())
            ++c.undecodablePictures;
    }
}

void readPrinterBlock(Cursor& in, QString& name, RPaperSettingTexts& s)
{
    const QStringList lines = in.readBlockLines();
    name = resolved(lineAt(lines, 2));
    s.MemoPaperSize = resolved(lineAt(lines, 3));
    s.MemoPaperOri = resolved(lineAt(lines, 4));
    s.MemoWmm = resolved(lineAt(lines, 5));
    s.MemoHmm = resolved(lineAt(lines, 6));
}

} // namespace

QString newerVersionMessage()
{
    return messages::NewerVersion.arg(SoftWareName, SoftVersion);
}

bool TitleFitsHeader(const QString& title)
{
    return headerBlock(title).size() <= MaxHeaderBytes;
}

QString HenkanFileData(const QString& text)
{
    // Most cells hold nothing to escape: they are shared as they are, not copied.
    const auto needsEscape = [](QChar c) {
        return c == QLatin1Char('\r') || c == QLatin1Char('\n') || c == QLatin1Char(',');
    };
    if (std::none_of(text.begin(), text.end(), needsEscape))
        return text;
    QString t = text;
    t.replace(CRLF, QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QStringLiteral("&h1310&"));
    t.replace(QLatin1Char(','), QStringLiteral("&h0044&"));
    return t;
}

QString ReturnFileData(const QString& text)
{
    if (!text.contains(QLatin1Char('&')))
        return text;
    QString t = text;
    t.replace(QStringLiteral("&h1310&"), CRLF);
    t.replace(QStringLiteral("&h0044&"), QStringLiteral(","));
    return t;
}

QStringList blockLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    const QChar* d = text.constData();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t ch = d[i].unicode();
        if (ch == u'\r' || ch == u'\n') {
            lines.append(text.sliced(start, i - start));
            if (ch == u'\r' && i + 1 < n && d[i + 1] == QLatin1Char('\n'))
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines.append(text.sliced(start));
    return lines;
}

TvdResult ReadTvd(const QByteArray& bytes, int headerRowHeight)
{
    return ReadTvd(std::make_shared<MemorySource>(bytes), headerRowHeight);
}

TvdResult ReadTvd(std::shared_ptr<const ByteSource> source, int headerRowHeight)
{
    TvdContent c;
    Cursor in(std::move(source));
    try {
        if (in.remaining() < 4)
            throw Damaged{};
        const qint32 headerLength = in.readInt();
        if (headerLength > MaxHeaderBytes || headerLength < 1)
            throw Damaged{};
        const QStringList header = blockLines(platform::fromCp932(in.readBytes(headerLength)));
        c.FileHeaderSoftName = lineAt(header, 0);
        c.FileHeaderVer = lineAt(header, 1);
        if (header.size() > 2)
            c.Title = ReturnFileData(resolved(header[2]));
        const Decimal headerVersion = CVal(c.FileHeaderVer);
        if (headerVersion > CVal(SoftVersion))
            return TvdError{TvdError::NewerVersion, newerVersionMessage()};

        readRosterBlock(in, headerVersion, headerRowHeight, c);
        readRosterPictures(in, c);
        readPaperBlock(in, c);
        readPictureStore(in, c);
        readPrinterBlock(in, c.MemoPrinterNamePaper, c.PaperSetting);
        if (headerVersion >= CVal(QStringLiteral("0.2"))) {
            RPaperSettingTexts list;
            readPrinterBlock(in, c.MemoPrinterNameList, list);
            c.roster.setPrintPaper(list);
            c.hasListSetting = true;
            // The format ends here. What this program keeps beyond it, a reader of the format
            // never meets.
            c.formatEnd = in.position();
            // Bytes there were always ignored: anything that is not a setup block still is.
            if (in.remaining() >= 4) {
                const qint32 length = in.readInt();
                if (length >= 0 && length <= in.remaining())
                    if (const std::optional<sheet::SheetSetup> setup =
                            sheet::readSetupBlock(in.readBytes(length)))
                        c.sheetSetup = *setup;
            }
        }
    } catch (const Damaged&) {
        return TvdError{TvdError::Damaged, DamagedFileMessage};
    } catch (const ConversionError& e) {
        return TvdError{TvdError::Conversion, e.message()};
    }
    return c;
}

void TakeTvdContent(TvdContent&& c, Model& model)
{
    // The file does not set the fixed colour, nor the paper texts it does not carry.
    Roster& r = c.roster;
    r.setTitle(c.Title ? *c.Title : model.roster.title());
    r.setFixColor(model.roster.fixColor());
    RPaperSettingTexts printPaper = model.roster.printPaper();
    // The paper's sizes are the printer's, not the file's.
    Document document = model.document;
    document.setElements(std::move(c.PaperData));
    document.setPictures(std::move(c.PicData));
    RPaperSettingTexts paper = document.paperSetting();
    auto takeTexts = [](RPaperSettingTexts& to, const RPaperSettingTexts& from) {
        to.MemoPaperSize = from.MemoPaperSize;
        to.MemoPaperOri = from.MemoPaperOri;
        to.MemoWmm = from.MemoWmm;
        to.MemoHmm = from.MemoHmm;
    };
    takeTexts(paper, c.PaperSetting);
    document.setPaperSetting(paper);
    document.setSheetSetup(c.sheetSetup);
    if (c.hasListSetting)
        takeTexts(printPaper, c.roster.printPaper());
    r.setPrintPaper(printPaper);
    model.roster = std::move(r);
    model.document = std::move(document);
}

std::optional<QString> ReadTvdTitle(const QByteArray& firstBytes)
{
    Cursor in(std::make_shared<MemorySource>(firstBytes));
    try {
        const qint32 headerLength = in.readInt();
        if (headerLength > MaxHeaderBytes || headerLength < 1)
            return std::nullopt;
        const QStringList header = blockLines(platform::fromCp932(in.readBytes(headerLength)));
        if (header.size() < 2)
            return std::nullopt;
        return header.size() > 2 ? ReturnFileData(resolved(header[2])) : QString();
    } catch (const Damaged&) {
        return std::nullopt;
    }
}

namespace {

// The pictures the file holds, in its order: the roster's picture cells row by row (null for a
// cell without one), then the document's store.
template <typename Fn> void forEachPicture(const Model& model, Fn fn)
{
    for (const auto& [row, col] : model.roster.cellsOfKind(1))
        fn(model.roster.picture(row, col));
    for (const PictureRef& picture : model.document.pictures())
        fn(picture);
}

// Writes one picture's entry, its length and its bytes. The reason it could not be written
// (encoded, or read from its file), empty when it was.
QString appendPicture(Sink& out, const PictureRef& picture, std::vector<TvdPicturePlace>* placed)
{
    if (!picture) {
        out.appendInt(0);
        return {};
    }
    QString error;
    if (!picture->source()) {
        const QByteArray bytes = picture->jpegBytes(&error);
        out.appendBlock(bytes);
        return error;
    }
    const qint64 length = picture->storedLength();
    out.appendInt(qint32(length));
    const qint64 at = out.position();
    for (qint64 done = 0; done < length;) {
        const qint64 piece = std::min(length - done, CopyPieceBytes);
        if (!picture->readStored(done, out.grow(qsizetype(piece)), piece, &error))
            return error;
        done += piece;
        out.spill();
    }
    if (placed)
        placed->push_back(TvdPicturePlace{picture, at});
    return {};
}

// The whole file into out. Into memory every entry is written, a picture that fails as an empty
// one; into a device the first failure stops it. Returns the first failure's reason.
QString writeTvd(const Model& model, Sink& out, std::vector<TvdPicturePlace>* placed)
{
    QString firstError;
    const auto stopped = [&] { return out.toDevice() && (!firstError.isEmpty() || out.failed()); };
    const auto picture = [&](const PictureRef& p) {
        if (stopped())
            return;
        const qsizetype entryAt = out.bytes().size();
        const QString error = appendPicture(out, p, placed);
        if (error.isEmpty())
            return;
        if (firstError.isEmpty())
            firstError = error;
        if (!out.toDevice()) {
            out.bytes().truncate(entryAt);
            out.appendInt(0);
        }
    };

    out.appendBlock(makeHeader(model.roster.title()));
    // Made in place, its length filled in afterwards, so that the largest block is not copied
    // again. Room for it at once (two bytes a character in code page 932 but for the rare
    // reference, a kind and two commas a cell): growing a large block step by step copies it
    // again and again.
    const Roster& t = model.roster;
    out.beginBlock(qsizetype(2 * t.textLength() + 4 * qint64(t.rowCount()) * t.colCount() + 4096));
    appendRosterBlock(out.bytes(), model);
    out.endBlock();
    for (const auto& [row, col] : t.cellsOfKind(1))
        picture(t.picture(row, col));
    if (stopped())
        return firstError;
    out.appendBlock(makePaperBlock(model));
    const std::vector<PictureRef>& pictures = model.document.pictures();
    out.appendInt(qint32(pictures.size()));
    for (size_t i = 0; i < pictures.size(); ++i) {
        out.appendInt(qint32(i));
        picture(pictures[i]);
    }
    if (stopped())
        return firstError;
    out.appendBlock(makePrinterBlock(QStringLiteral("Vantory Tavelin,PrinterSettingPaper"),
                                     model.document.paperSetting()));
    out.appendBlock(makePrinterBlock(QStringLiteral("Vantory Tavelin,PrinterSettingList"),
                                     model.roster.printPaper()));
    // Past the end of the format, and only when there is something to keep: a file printed
    // one document per sheet stays byte for byte what it always was.
    if (model.document.sheetSetup().imposed)
        out.appendBlock(sheet::setupBlock(model.document.sheetSetup()));
    out.flush();
    return firstError;
}

} // namespace

QByteArray WriteTvd(const Model& model, QString* pictureError)
{
    QByteArray bytes;
    Sink out(bytes);
    const QString error = writeTvd(model, out, nullptr);
    if (pictureError && pictureError->isEmpty())
        *pictureError = error;
    return bytes;
}

TvdStreamed WriteTvd(const Model& model, QIODevice& device)
{
    TvdStreamed result;
    Sink out(device);
    result.error = writeTvd(model, out, &result.placed);
    result.size = out.position();
    result.complete = result.error.isEmpty() && !out.failed();
    return result;
}

QString SaveTvd(const Model& model, const QString& path)
{
    // Pictures held in memory are encoded first: one that cannot be fails the save before the
    // disk is touched.
    QString error;
    forEachPicture(model, [&error](const PictureRef& picture) {
        if (picture && !picture->source() && error.isEmpty())
            picture->jpegBytes(&error);
    });
    if (!error.isEmpty())
        return error;

    OutputFile file(path);
    if (!file.openForWriting())
        return file.reason();
    const TvdStreamed written = WriteTvd(model, file);
    if (!written.complete) {
        file.cancel();
        return written.error.isEmpty() ? file.reason() : written.error;
    }
    if (!file.commit())
        return file.reason();
    // A device or a pipe cannot be read back; the pictures stay where they were.
    if (file.writesInPlace())
        return {};
    // The file just put in place holds every picture now; the one they were read from can go.
    // Should it not read back as written (another program got there first), they stay.
    const std::shared_ptr<FileSource> saved = FileSource::open(path);
    if (saved && saved->size() == written.size)
        for (const TvdPicturePlace& place : written.placed)
            place.picture->moveTo(saved, place.offset);
    return {};
}
