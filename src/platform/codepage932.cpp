#include "platform/codepage932.h"

#include <QList>
#include <QStringDecoder>
#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <iconv.h>
#include <vector>

namespace platform {

namespace {

// The Unicode characters Linux input gives for symbols that Windows keeps at other code points.
char32_t windowsEquivalent(char32_t c)
{
    switch (c) {
    case 0x301C:
        return 0xFF5E; // WAVE DASH -> FULLWIDTH TILDE (0x8160)
    case 0x2212:
        return 0xFF0D; // MINUS SIGN -> FULLWIDTH HYPHEN-MINUS (0x817C)
    case 0x2016:
        return 0x2225; // DOUBLE VERTICAL LINE -> PARALLEL TO (0x8161)
    case 0x00A2:
        return 0xFFE0; // CENT SIGN (0x8191)
    case 0x00A3:
        return 0xFFE1; // POUND SIGN (0x8192)
    case 0x00AC:
        return 0xFFE2; // NOT SIGN (0x81CA)
    default:
        return c;
    }
}

class Iconv
{
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (m_cd != iconv_t(-1))
            iconv_close(m_cd);
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;
    bool ok() const { return m_cd != iconv_t(-1); }
    iconv_t get() const { return m_cd; }

private:
    iconv_t m_cd;
};

// The code page as lookup tables, built once from the system's converter: every one- and
// two-byte sequence decoded and every character of the Basic Multilingual Plane encoded, one at a
// time. Converting a whole file is then one pass over it with a table look-up per character,
// which is many times faster than feeding the converter buffer by buffer, and it gives exactly
// the converter's mapping by construction.
class Tables
{
public:
    static const Tables& get()
    {
        static const Tables tables;
        return tables;
    }

    // Not representable; no code of the page has 0xFF as its second byte.
    static constexpr uint16_t NoCode = 0xFFFF;
    // The code of "&", one byte 0x26, which the lossless form must look at: marked with a
    // code of no character, so that the loop over a text tests for it at no extra cost.
    static constexpr uint16_t Ampersand = 0xFFFE;
    // Not a character on its own or as a pair.
    static constexpr char16_t NoChar = 0;

    bool isLead(uint8_t b) const { return m_lead[b]; }
    char16_t single(uint8_t b) const { return m_single[b]; }
    char16_t pair(uint8_t lead, uint8_t trail) const
    {
        return m_pairs[size_t(m_leadIndex[lead]) * 256 + trail];
    }
    // The code of a character: below 0x100 one byte, otherwise two bytes high first; NoCode and
    // Ampersand above all of them.
    uint16_t code(char16_t c) const { return m_codes[c]; }

private:
    Tables()
    {
        m_codes.assign(0x10000, NoCode);
        Iconv decoder("UTF-16LE", "CP932");
        Iconv encoder("CP932", "UTF-32LE");
        if (!decoder.ok() || !encoder.ok()) {
            // glibc always has CP932; without it only ASCII is kept.
            for (int b = 0; b < 0x80; ++b) {
                m_single[b] = char16_t(b);
                m_codes[size_t(b)] = uint16_t(b);
            }
            m_codes[u'&'] = Ampersand;
            return;
        }

        int leads = 0;
        for (int b = 0; b < 256; ++b) {
            const uint8_t byte[1] = {uint8_t(b)};
            const Decoded one = decode(decoder, byte, 1);
            if (one.incomplete) {
                m_lead[b] = true;
                m_leadIndex[b] = uint8_t(leads++);
            } else {
                m_single[b] = one.ok ? one.c : char16_t(0xFFFD);
            }
        }
        m_pairs.assign(size_t(leads) * 256, NoChar);
        for (int lead = 0; lead < 256; ++lead) {
            if (!m_lead[lead])
                continue;
            for (int trail = 0; trail < 256; ++trail) {
                const uint8_t bytes[2] = {uint8_t(lead), uint8_t(trail)};
                const Decoded two = decode(decoder, bytes, 2);
                if (two.ok && two.used == 2)
                    m_pairs[size_t(m_leadIndex[lead]) * 256 + size_t(trail)] = two.c;
            }
        }

        for (char32_t c = 0; c < 0x10000; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            const char32_t unit = windowsEquivalent(c);
            char* in = const_cast<char*>(reinterpret_cast<const char*>(&unit));
            size_t inLeft = sizeof unit;
            char out[8];
            char* dst = out;
            size_t outLeft = sizeof out;
            iconv(encoder.get(), nullptr, nullptr, nullptr, nullptr);
            if (iconv(encoder.get(), &in, &inLeft, &dst, &outLeft) == size_t(-1))
                continue;
            const auto* u = reinterpret_cast<const uint8_t*>(out);
            if (dst - out == 1)
                m_codes[c] = u[0];
            else if (dst - out == 2)
                m_codes[c] = uint16_t(u[0] << 8 | u[1]);
        }
        m_codes[u'&'] = Ampersand;
    }

    struct Decoded
    {
        bool ok = false;
        bool incomplete = false;
        char16_t c = 0;
        size_t used = 0;
    };
    static Decoded decode(const Iconv& cd, const uint8_t* bytes, size_t n)
    {
        Decoded d;
        char* in = const_cast<char*>(reinterpret_cast<const char*>(bytes));
        size_t inLeft = n;
        char16_t out[4];
        char* dst = reinterpret_cast<char*>(out);
        size_t outLeft = sizeof out;
        iconv(cd.get(), nullptr, nullptr, nullptr, nullptr);
        const size_t r = iconv(cd.get(), &in, &inLeft, &dst, &outLeft);
        const size_t units = (sizeof out - outLeft) / sizeof(char16_t);
        d.used = n - inLeft;
        if (r == size_t(-1) && errno == EINVAL && units == 0)
            d.incomplete = true;
        else if (r != size_t(-1) && units == 1)
            d.ok = true, d.c = out[0];
        return d;
    }

    bool m_lead[256] = {};
    uint8_t m_leadIndex[256] = {};
    char16_t m_single[256] = {};
    std::vector<char16_t> m_pairs;
    std::vector<uint16_t> m_codes;
};

// The character a well-formed numeric character reference at p names, and just past its ";";
// no end when there is none at p. Six digits reach 10FFFF; more make no reference, and are not
// read on, so a long run of digits cannot overflow.
struct Reference
{
    char32_t c = 0;
    const char16_t* end = nullptr;
};
Reference referenceAt(const char16_t* p, const char16_t* end)
{
    if (end - p < 5 || p[0] != u'&' || p[1] != u'#' || p[2] != u'x')
        return {};
    char32_t value = 0;
    const char16_t* q = p + 3;
    for (; q < end && q - p <= 9; ++q) {
        const char16_t h = *q;
        if (h >= u'0' && h <= u'9')
            value = value * 16 + (h - u'0');
        else if (h >= u'A' && h <= u'F')
            value = value * 16 + (h - u'A' + 10);
        else if (h >= u'a' && h <= u'f')
            value = value * 16 + (h - u'a' + 10);
        else
            break;
    }
    const auto digits = q - p - 3;
    if (digits == 0 || digits > 6 || q == end || *q != u';')
        return {};
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return {};
    return {value, q + 1};
}

// "&#x" and the code point in upper-case hexadecimal digits, then ";".
char* writeReference(char* d, char32_t c)
{
    static constexpr char Digits[] = "0123456789ABCDEF";
    *d++ = '&';
    *d++ = '#';
    *d++ = 'x';
    int shift = 20;
    while (shift > 0 && (c >> shift) == 0)
        shift -= 4;
    for (; shift >= 0; shift -= 4)
        *d++ = Digits[(c >> shift) & 0xF];
    *d++ = ';';
    return d;
}

// Writes the reference to c at d in out, with room left after it for `left` more characters at
// two bytes each; returns where the next byte goes. Apart from the loop below, so that the loop
// keeps its pointers in registers.
[[gnu::noinline]] char* appendReference(QByteArray& out, char* d, qsizetype left, char32_t c)
{
    const qsizetype done = d - out.data();
    // A reference takes up to ten bytes, for one or two characters.
    const qsizetype needed = done + 10 + 2 * left;
    if (needed > out.size())
        out.resize(std::max(needed, out.size() + out.size() / 2));
    return writeReference(out.data() + done, c);
}

// With Lossless, what the code page lacks and an "&" that starts a reference become
// references; the plain form stays the loop it always was.
template <bool Lossless> void append(QByteArray& out, QStringView text)
{
    const Tables& t = Tables::get();
    const qsizetype at = out.size();
    out.resize(at + text.size() * 2);
    char* d = out.data() + at;
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* end = p + text.size();
    while (p < end) {
        const char16_t c = *p++;
        if (QChar::isSurrogate(c)) [[unlikely]] {
            const bool pair = QChar::isHighSurrogate(c) && p < end && QChar::isLowSurrogate(*p);
            if (Lossless && pair) {
                const char32_t full = QChar::surrogateToUcs4(c, *p++);
                d = appendReference(out, d, end - p, full);
                continue;
            }
            // A character outside the plane (or a lone half of one) is one "?".
            if (pair)
                ++p;
            *d++ = '?';
            continue;
        }
        const uint16_t code = t.code(c);
        if (code >= Tables::Ampersand) [[unlikely]] {
            const bool ampersand = code == Tables::Ampersand;
            if (Lossless && (!ampersand || referenceAt(p - 1, end).end))
                d = appendReference(out, d, end - p, c);
            else
                *d++ = ampersand ? '&' : '?';
        } else if (code < 0x100) {
            *d++ = char(code);
        } else {
            *d++ = char(code >> 8);
            *d++ = char(code & 0xFF);
        }
    }
    out.truncate(d - out.data());
}

} // namespace

QByteArray toCp932(const QString& text)
{
    QByteArray out;
    appendCp932(out, text);
    return out;
}

void appendCp932(QByteArray& out, QStringView text)
{
    append<false>(out, text);
}

QByteArray toCp932Lossless(const QString& text)
{
    QByteArray out;
    appendCp932Lossless(out, text);
    return out;
}

void appendCp932Lossless(QByteArray& out, QStringView text)
{
    append<true>(out, text);
}

QString resolveCharacterReferences(const QString& text)
{
    if (!text.contains(QStringLiteral("&#x")))
        return text;
    // A reference is never shorter than what it stands for, so the text only shrinks.
    QString out(text.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    const char16_t* p = reinterpret_cast<const char16_t*>(text.constData());
    const char16_t* end = p + text.size();
    while (p < end) {
        const Reference r = *p == u'&' ? referenceAt(p, end) : Reference{};
        if (!r.end) {
            *d++ = *p++;
            continue;
        }
        if (QChar::requiresSurrogates(r.c)) {
            *d++ = QChar::highSurrogate(r.c);
            *d++ = QChar::lowSurrogate(r.c);
        } else {
            *d++ = char16_t(r.c);
        }
        p = r.end;
    }
    out.truncate(d - reinterpret_cast<char16_t*>(out.data()));
    return out;
}

QString fromCp932(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder dec(QStringDecoder::Utf16LE);
        return dec(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(QStringDecoder::Utf16BE);
        return dec(bytes.mid(2));
    }
    return fromCp932Block(bytes);
}

QString fromCp932Block(const QByteArray& bytes)
{
    const Tables& t = Tables::get();
    QString out(bytes.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(out.data());
    const auto* p = reinterpret_cast<const uint8_t*>(bytes.constData());
    const uint8_t* end = p + bytes.size();
    while (p < end) {
        const uint8_t b = *p;
        if (!t.isLead(b)) {
            *d++ = t.single(b);
            ++p;
            continue;
        }
        // A lead byte: with its trail a character; a pair that is none, or a lead cut off at the
        // end, is one U+FFFD for the lead alone, and the next byte starts afresh.
        const char16_t c = p + 1 < end ? t.pair(b, p[1]) : Tables::NoChar;
        if (c != Tables::NoChar) {
            *d++ = c;
            p += 2;
        } else {
            *d++ = char16_t(0xFFFD);
            ++p;
        }
    }
    out.truncate(d - reinterpret_cast<char16_t*>(out.data()));
    return out;
}

} // namespace platform
