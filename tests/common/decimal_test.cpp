/*
 * Checks a fixed-point number that stores a 64-bit count of ten-thousandths. Most cases build
 * operands with the two helpers below, run one operation and compare the raw count, which shows
 * rounding exactly; others compare text or whole numbers. Products, quotients, conversion from
 * double and round() send ties to the even neighbour, and results out of range stop at the 64-bit
 * limits.
 */
#include "common/decimal.h"

#include <cmath>
#include <gtest/gtest.h>
#include <ostream>

namespace {

// Takes the stored count itself: d(5000) is 0.5, while n(1) below has the raw value 10000.
Decimal d(int64_t raw)
{
    return Decimal::fromRaw(raw);
}
Decimal n(int64_t whole)
{
    return Decimal::fromInt(whole);
}

TEST(Decimal, QuotientsRoundHalfToEvenToFourPlaces)
{
    EXPECT_EQ((n(20) / n(9)).raw(), 22222); // 2.22222...
    EXPECT_EQ((n(2) / n(3)).raw(), 6667);
    EXPECT_EQ((n(-2) / n(3)).raw(), -6667);
    EXPECT_EQ((n(1) / n(-3)).raw(), -3333);
    // Exactly half a ten-thousandth goes to the even neighbour.
    EXPECT_EQ((d(1) / n(2)).raw(), 0);
    // The exact results are 1.5 and, two lines down, 2.5 raw units; both give 2, so ties do not
    // simply round up.
    EXPECT_EQ((d(3) / n(2)).raw(), 2);
    EXPECT_EQ((d(-3) / n(2)).raw(), -2);
    EXPECT_EQ((d(5) / n(2)).raw(), 2);
    // Screen pixels per centimetre: 567 twips per cm against 1440 twips per inch.
    EXPECT_EQ((n(567) / (n(1440) / n(96))).toString(), QStringLiteral("37.8"));
    EXPECT_EQ((n(567) / (n(1440) / n(120))).toString(), QStringLiteral("47.25"));
    EXPECT_EQ((n(567) / (n(1440) / n(144))).toString(), QStringLiteral("56.7"));
}

TEST(Decimal, ProductsRoundHalfToEvenToFourPlaces)
{
    EXPECT_EQ((d(25) * d(5000)).raw(), 12); // 0.0025 * 0.5 = 0.00125 -> 0.0012
    EXPECT_EQ((d(35) * d(5000)).raw(), 18); // 0.00175 -> 0.0018
    EXPECT_EQ((d(-35) * d(5000)).raw(), -18);
    EXPECT_EQ((d(25001) * d(25001)).raw(), 62505); // 6.25050001 -> 6.2505
    // Page sizes: millimetres times pixels per centimetre / 10 keep their fraction.
    EXPECT_EQ((n(21) * d(378000)).toString(), QStringLiteral("793.8"));
    EXPECT_EQ((d(297000) * d(378000)).toString(), QStringLiteral("1122.66"));
    // 2.5 * 2.5009 = 6.25225 -> 6.2522 (half to even)
    EXPECT_EQ((d(25000) * d(25009)).raw(), 62522);
    // 2.5 * 2.5011 = 6.25275 -> 6.2528
    EXPECT_EQ((d(25000) * d(25011)).raw(), 62528);
}

TEST(Decimal, DoesNotTruncateBelowTheExactValue)
{
    // With binary doubles 1000 / (1000 / 300.0) truncates to 299.
    const Decimal scale = n(1000) / n(300);
    // The scale is rounded down to 3.3333, so 1000 / 3.3333 gives 300.003 and truncation still
    // yields 300.
    EXPECT_EQ(scale.raw(), 33333);
    EXPECT_EQ((n(1000) / scale).trunc(), 300);
    // A4 at 600 dpi: 4960 device pixels * 25.4 / 600.
    EXPECT_EQ((n(4960) * d(254000) / n(600)).round(), 210);
    EXPECT_EQ((n(7015) * d(254000) / n(600)).round(), 297);
}

TEST(Decimal, RoundIsHalfToEvenAndTruncIsTowardZero)
{
    // Raw 25000 is 2.5 and rounds to 2, while 25001 is past the tie and gives 3. Raw 2099999 is
    // 209.9999: 210 rounded, 209 truncated.
    const struct
    {
        int64_t raw;
        int64_t rounded;
        int64_t truncated;
    } cases[] = {
        {5000, 0, 0},  {15000, 2, 1},    {25000, 2, 2},       {25001, 3, 2},
        {-5000, 0, 0}, {-15000, -2, -1}, {-25000, -2, -2},    {-25001, -3, -2},
        {-4999, 0, 0}, {-9999, -1, 0},   {2099999, 210, 209}, {0, 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(d(c.raw).round(), c.rounded) << c.raw;
        EXPECT_EQ(d(c.raw).trunc(), c.truncated) << c.raw;
    }
}

TEST(Decimal, ToStringGivesTheShortestText)
{
    // INT64_MIN has no positive counterpart in 64 bits, so its text cannot be made by negating it
    // in that type.
    const struct
    {
        int64_t raw;
        const char* text;
    } cases[] = {
        {7938000, "793.8"}, {11226600, "1122.66"},
        {5000, "0.5"},      {2100000, "210"},
        {-32500, "-3.25"},  {-5000, "-0.5"},
        {1, "0.0001"},      {0, "0"},
        {10010, "1.001"},   {INT64_MIN, "-922337203685477.5808"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(d(c.raw).toString(), QString::fromLatin1(c.text)) << c.raw;
}

TEST(Decimal, FromDoubleRoundsToFourPlaces)
{
    EXPECT_EQ(Decimal::fromDouble(37.8).raw(), 378000);
    EXPECT_EQ(Decimal::fromDouble(-0.33334).raw(), -3333);
    EXPECT_EQ(Decimal::fromDouble(2.5 / 10000).raw(), 2); // exactly half: to even
}

TEST(Decimal, OutOfRangeResultsStopAtTheEndsInsteadOfWrapping)
{
    // 2^31 squared is about 4.6e18, while the largest whole part that fits is about 9.2e14.
    const Decimal big = n(int64_t(1) << 31);
    EXPECT_EQ((big * big).raw(), INT64_MAX);
    EXPECT_EQ((big * n(-1) * big).raw(), INT64_MIN);
    EXPECT_EQ((n(int64_t(1) << 40) / d(1)).raw(), INT64_MAX);
    EXPECT_EQ(Decimal::fromDouble(1e300).raw(), INT64_MAX);
    EXPECT_EQ(Decimal::fromDouble(-1e300).raw(), INT64_MIN);
    EXPECT_EQ(Decimal::fromDouble(std::nan("")).raw(), 0);
    // Callers skip a zero divisor; should one slip through it gives 0 rather than a crash.
    EXPECT_EQ((n(5) / Decimal()).raw(), 0);
}

TEST(Decimal, SumsAndComparisons)
{
    EXPECT_EQ((d(5000) + d(2000)).toString(), QStringLiteral("0.7"));
    // The whole part is 0 here, so the sign must come from the raw value -5000.
    EXPECT_EQ((d(5000) - n(1)).toString(), QStringLiteral("-0.5"));
    EXPECT_LT(d(2000), d(5000));
    EXPECT_GT(d(5000), d(4999));
    EXPECT_EQ(d(5000), n(1) / n(2));
}

} // namespace
