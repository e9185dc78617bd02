#include "common/decimal.h"

#include <cmath>
#include <limits>

namespace {

// Divides with rounding half to even; den is never 0 here.
int64_t divideHalfEven(__int128 num, __int128 den)
{
    if (den < 0) {
        num = -num;
        den = -den;
    }
    __int128 q = num / den;
    __int128 r = num % den;
    if (r < 0) {
        q -= 1;
        r += den;
    }
    // q is now the floor; decide whether to go up.
    const __int128 twice = 2 * r;
    if (twice > den || (twice == den && (q % 2) != 0))
        q += 1;
    // Sizes read from a damaged file can multiply past the range: stop at its ends rather
    // than wrap round to a value of the other sign.
    if (q > std::numeric_limits<int64_t>::max())
        return std::numeric_limits<int64_t>::max();
    if (q < std::numeric_limits<int64_t>::min())
        return std::numeric_limits<int64_t>::min();
    return int64_t(q);
}

} // namespace

Decimal Decimal::fromDouble(double v)
{
    // Converting a double outside the int64 range (or NaN) is undefined; keep to the ends.
    const double scaled = std::nearbyint(v * double(Scale));
    if (std::isnan(scaled))
        return Decimal();
    if (scaled >= 9223372036854775808.0)
        return fromRaw(std::numeric_limits<int64_t>::max());
    if (scaled < -9223372036854775808.0)
        return fromRaw(std::numeric_limits<int64_t>::min());
    return fromRaw(int64_t(scaled));
}

int64_t Decimal::round() const
{
    return divideHalfEven(m_raw, Scale);
}

QString Decimal::toString() const
{
    const bool negative = m_raw < 0;
    const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(m_raw) : uint64_t(m_raw);
    QString text = QString::number(magnitude / Scale);
    uint64_t fraction = magnitude % Scale;
    if (fraction != 0) {
        QString digits = QString::number(fraction).rightJustified(4, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    return negative ? QLatin1Char('-') + text : text;
}

Decimal operator*(Decimal a, Decimal b)
{
    return Decimal::fromRaw(divideHalfEven(__int128(a.m_raw) * b.m_raw, Decimal::Scale));
}

Decimal operator/(Decimal a, Decimal b)
{
    if (b.m_raw == 0)
        return Decimal();
    return Decimal::fromRaw(divideHalfEven(__int128(a.m_raw) * Decimal::Scale, b.m_raw));
}
