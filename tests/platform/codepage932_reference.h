#pragma once

// The code page 932 converter as it was before the table codec: glibc's iconv fed buffer by
// buffer. Kept as the reference the table codec is compared with, character by character.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringDecoder>
#include <cerrno>
#include <iconv.h>
#include <vector>

namespace reference {

namespace detail {

// The Unicode characters Linux input gives for symbols that Windows keeps at other code points.
inline char32_t windowsEquivalent(char32_t c)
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

} // namespace detail

using namespace detail;

inline QByteArray referenceToCp932(const QString& text)
{
    QByteArray out;
    if (text.isEmpty())
        return out;
    Iconv cd("CP932", "UTF-32LE");
    if (!cd.ok())
        return text.toLatin1(); // glibc always has CP932; this only keeps ASCII intact

    std::vector<char32_t> units;
    units.reserve(size_t(text.size()));
    for (char32_t c : text.toUcs4())
        units.push_back(windowsEquivalent(c));

    out.reserve(text.size() * 2);
    char buffer[256];
    char* in = reinterpret_cast<char*>(units.data());
    size_t inLeft = units.size() * sizeof(char32_t);
    while (inLeft > 0) {
        char* dst = buffer;
        size_t outLeft = sizeof buffer;
        const size_t r = iconv(cd.get(), &in, &inLeft, &dst, &outLeft);
        out.append(buffer, qsizetype(dst - buffer));
        if (r == size_t(-1)) {
            if (errno == E2BIG)
                continue;
            // Not representable (or a lone surrogate): one "?" for the character.
            out.append('?');
            in += sizeof(char32_t);
            inLeft -= sizeof(char32_t);
        }
    }
    char* dst = buffer;
    size_t outLeft = sizeof buffer;
    iconv(cd.get(), nullptr, nullptr, &dst, &outLeft);
    out.append(buffer, qsizetype(dst - buffer));
    return out;
}

inline QString referenceFromCp932(const QByteArray& bytes)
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

    Iconv cd("UTF-16LE", "CP932");
    if (!cd.ok())
        return QString::fromLatin1(bytes);
    QString out;
    out.reserve(bytes.size());
    QByteArray copy = bytes;
    char* in = copy.data();
    size_t inLeft = size_t(copy.size());
    alignas(char16_t) char buffer[512];
    while (inLeft > 0) {
        char* dst = buffer;
        size_t outLeft = sizeof buffer;
        const size_t r = iconv(cd.get(), &in, &inLeft, &dst, &outLeft);
        out.append(
            QStringView(reinterpret_cast<const char16_t*>(buffer), qsizetype(dst - buffer) / 2));
        if (r == size_t(-1)) {
            if (errno == E2BIG)
                continue;
            // An invalid or cut-off byte: mark it and go on with the next one.
            out.append(QChar(0xFFFD));
            ++in;
            --inLeft;
        }
    }
    return out;
}

} // namespace reference
