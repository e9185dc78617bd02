#pragma once

#include <QString>
#include <cstdint>

// A fixed-point number: a signed 64-bit count of ten-thousandths. Paper sizes, scale factors and
// version numbers use it, because binary doubles truncate wrongly (1000 / (1000 / 300.0) -> 299).
// Every assignment from a computed value rounds half to even to four decimals.
class Decimal
{
public:
    static constexpr int64_t Scale = 10000;

    constexpr Decimal() = default;
    static constexpr Decimal fromRaw(int64_t raw)
    {
        Decimal d;
        d.m_raw = raw;
        return d;
    }
    static constexpr Decimal fromInt(int64_t v) { return fromRaw(v * Scale); }
    // Rounds half to even to four decimals, as the hardware does in its default mode.
    static Decimal fromDouble(double v);

    constexpr int64_t raw() const { return m_raw; }
    double toDouble() const { return double(m_raw) / Scale; }
    // Whole part rounded half to even, and truncated toward zero.
    int64_t round() const;
    int64_t trunc() const { return m_raw / Scale; }

    // The shortest text: "0.5", "210", "-3.25".
    QString toString() const;

    friend Decimal operator+(Decimal a, Decimal b) { return fromRaw(a.m_raw + b.m_raw); }
    friend Decimal operator-(Decimal a, Decimal b) { return fromRaw(a.m_raw - b.m_raw); }
    // Products and quotients are taken exactly and then rounded half to even to four decimals.
    friend Decimal operator*(Decimal a, Decimal b);
    friend Decimal operator/(Decimal a, Decimal b);
    friend constexpr auto operator<=>(Decimal a, Decimal b) = default;

private:
    int64_t m_raw = 0;
};
