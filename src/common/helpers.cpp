#include "common/helpers.h"

#include "common/messages.h"

#include <climits>

ConversionError::ConversionError(const QString& text)
    : std::runtime_error("conversion error"), m_message(messages::NotANumber.arg(text))
{
}

namespace {

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

int FVal(const QString& text)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < n && text[i] == QLatin1Char('-')) {
        negative = true;
        ++i;
    } else if (i < n && text[i] == QLatin1Char('+')) {
        ++i;
    }

    bool hex = false;
    if (i < n && (text[i] == QLatin1Char('$') || text[i] == QLatin1Char('x') ||
                  text[i] == QLatin1Char('X'))) {
        hex = true;
        ++i;
    } else if (i + 1 < n && text[i] == QLatin1Char('0') &&
               (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        hex = true;
        i += 2;
    }

    // Kept as the 32-bit pattern the digits build; the caller sees it as a signed value.
    uint32_t value = 0;
    for (; i < n; ++i) {
        if (hex) {
            const int d = hexDigit(text[i]);
            if (d < 0 || value > 0x0FFFFFFFu)
                return int32_t(value);
            value = value * 16 + uint32_t(d);
        } else {
            const char16_t u = text[i].unicode();
            if (u < '0' || u > '9' || value > 214748364u)
                return int32_t(value);
            const uint64_t next = uint64_t(value) * 10 + (u - '0');
            if (next > 2147483648ull)
                return int32_t(value);
            value = uint32_t(next);
        }
    }
    return negative ? int32_t(uint32_t(0) - value) : int32_t(value);
}

Decimal CVal(const QString& text)
{
    if (text.isEmpty())
        return Decimal();
    const QString t = text.trimmed();
    qsizetype i = 0;
    const qsizetype n = t.size();
    bool negative = false;
    if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    __int128 whole = 0;
    int digits = 0;
    for (; i < n && t[i].isDigit() && t[i].unicode() < 128; ++i, ++digits) {
        whole = whole * 10 + (t[i].unicode() - '0');
        if (whole > (__int128(1) << 100))
            throw ConversionError(text);
    }
    // Ten-thousandths, then whatever lies beyond them decides the rounding.
    int64_t fraction = 0;
    int fractionDigits = 0;
    int beyondFirst = -1;    // the fifth decimal digit
    bool beyondRest = false; // any non-zero digit after the fifth
    if (i < n && t[i] == QLatin1Char('.')) {
        ++i;
        for (; i < n && t[i].isDigit() && t[i].unicode() < 128; ++i, ++digits) {
            const int d = t[i].unicode() - '0';
            if (fractionDigits < 4) {
                fraction = fraction * 10 + d;
                ++fractionDigits;
            } else if (beyondFirst < 0) {
                beyondFirst = d;
            } else if (d != 0) {
                beyondRest = true;
            }
        }
    }
    if (digits == 0 || i != n)
        throw ConversionError(text);
    for (; fractionDigits < 4; ++fractionDigits)
        fraction *= 10;
    __int128 raw = whole * Decimal::Scale + fraction;
    if (beyondFirst > 5 || (beyondFirst == 5 && (beyondRest || raw % 2 != 0)))
        raw += 1;
    if (raw > INT64_MAX)
        throw ConversionError(text);
    return Decimal::fromRaw(negative ? -int64_t(raw) : int64_t(raw));
}

QStringList Split(const QString& text, const QString& delimiter)
{
    QStringList pieces;
    if (delimiter.size() != 1)
        return {text};
    const QChar d = delimiter[0];
    // Pieces are cut out of the text whole rather than grown a character at a time: a file of a
    // hundred thousand lines is split in one pass with one allocation per piece.
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == d) {
            pieces.append(text.sliced(start, i - start));
            start = i + 1;
        }
    }
    pieces.append(text.sliced(start));
    return pieces;
}

QStringList SplitW(const QString& text, QChar first, QChar second)
{
    QStringList pieces;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == first && i + 1 < n && text[i + 1] == second) {
            pieces.append(text.sliced(start, i - start));
            ++i;
            start = i + 1;
        }
    }
    if (start < n)
        pieces.append(text.sliced(start));
    return pieces;
}

QString CheckKaku(const QString& name, const QString& extension)
{
    // Compares as many characters as the extension has: ".tvd" is four, but ".jpeg" must not
    // be appended to a name that already ends in it.
    if (name.right(extension.size()) == extension)
        return name;
    return name + extension;
}

QString Kakutyusi(const QString& name)
{
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return (dot < 0 ? name : name.mid(dot + 1)).toLower();
}
