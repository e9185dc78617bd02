/*
 * Holds the text helpers to tables of literal inputs and results: whole numbers through FVal and
 * IVal, four-decimal values through CVal, cutting through Split and SplitW, and file name endings
 * through CheckKaku and Kakutyusi. The whole-number inputs go through one parameterized test fed
 * by two tables, so a new input there is one more IntCase. The other tests loop over local arrays
 * or state their inputs directly, and share no state with each other.
 */
#include "common/helpers.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

struct IntCase
{
    const char* text;
    int expected;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of IntCase. Without it a failing case would be shown as raw bytes, including the pointer,
// instead of the text.
void PrintTo(const IntCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class FValTest : public ::testing::TestWithParam<IntCase>
{
};

TEST_P(FValTest, ReturnsTheNumberTheTextBeginsWith)
{
    const IntCase c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    // Both functions are held to the same number, so an input on which they may differ has no
    // place in these tables.
    EXPECT_EQ(FVal(text), c.expected);
    EXPECT_EQ(IVal(text), c.expected);
}

// Eight hexadecimal digits fill the 32 bits: $FFFFFFFF reads as -1, and the ninth digit of
// $123456789 is left out.
INSTANTIATE_TEST_SUITE_P(
    Examples, FValTest,
    ::testing::Values(IntCase{"42", 42}, IntCase{"  -7", -7}, IntCase{"12a", 12},
                      // Stopping at anything but the end drops the sign.
                      IntCase{"-5 ", 5}, IntCase{"1.5", 1}, IntCase{"-1.5", 1}, IntCase{"+8", 8},
                      IntCase{"abc", 0}, IntCase{"-", 0}, IntCase{"", 0}, IntCase{" ", 0},
                      // Only the space counts as a blank.
                      IntCase{"\t5", 0},
                      // Hexadecimal prefixes, letters in either case.
                      IntCase{"$1F", 31}, IntCase{"$1f", 31}, IntCase{"0x10", 16},
                      IntCase{"0X10", 16}, IntCase{"x10", 16}, IntCase{"X1a", 26},
                      IntCase{"-$10", -16}, IntCase{"-0x10", -16}, IntCase{"$G", 0},
                      IntCase{"$1G", 1}, IntCase{"$7FFFFFFF", 2147483647}, IntCase{"$FFFFFFFF", -1},
                      IntCase{"$123456789", 0x12345678},
                      // A lone zero is not a prefix.
                      IntCase{"0", 0}, IntCase{"007", 7}));

// The smallest int is written as -2147483647 - 1 because C++ has no negative literals: 2147483648
// would be read first, and it does not fit an int.
INSTANTIATE_TEST_SUITE_P(
    Overflow, FValTest,
    ::testing::Values(
        IntCase{"2147483647", 2147483647}, IntCase{"-2147483647", -2147483647},
        IntCase{"-2147483648", -2147483647 - 1},
        // Reaching 2^31 without a sign wraps to the most negative value.
        IntCase{"2147483648", -2147483647 - 1},
        // Any other ten-digit text above the largest value gives its first nine digits.
        IntCase{"2147483649", 214748364}, IntCase{"2147483650", 214748365},
        IntCase{"3000000000", 300000000}, IntCase{"9999999999", 999999999},
        IntCase{"-9999999999", 999999999}, IntCase{"12345678901", 1234567890}));

TEST(CVal, ConvertsToFourDecimalsRoundingHalfToEven)
{
    const struct
    {
        const char* text;
        // The value times 10000, so 0.5 is 5000. In 1.00005 the rest is exactly half and goes to
        // the even 10000, in 1.00015 to 10002, while 1.000051 is past half and gives 10001.
        int64_t raw;
    } cases[] = {
        {"", 0},
        {"0.5", 5000},
        {"0.2", 2000},
        {"210", 2100000},
        {"-3.25", -32500},
        {"+1.5", 15000},
        {".5", 5000},
        {"5.", 50000},
        {"1.00005", 10000},
        {"1.00015", 10002},
        {"1.000051", 10001},
        {"1.00004999", 10000},
        {"-1.00015", -10002},
        {"2.22224999", 22222},
        {"0.00005", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CVal(QString::fromUtf8(c.text)).raw(), c.raw) << c.text;
}

TEST(CVal, NonNumbersThrowConversionErrorNamingTheText)
{
    for (const char* text : {"abc", "0.5a", "-", ".", "1.2.3", "1,5", "0x10", "Ver0.5"}) {
        try {
            CVal(QString::fromUtf8(text));
            // Reached when CVal returns normally. Without it a missing exception would pass
            // unnoticed, since the other check sits in the catch block.
            ADD_FAILURE() << "no error for " << text;
        } catch (const ConversionError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(text))) << text;
        }
    }
}

TEST(CVal, OutOfRangeIsAConversionError)
{
    // Twenty digits are a well-formed number, but times 10000 they are far beyond what the 64-bit
    // raw value can hold.
    EXPECT_THROW(CVal(QStringLiteral("99999999999999999999")), ConversionError);
}

TEST(Split, CutsAtEveryDelimiterKeepingEmptyPieces)
{
    const struct
    {
        QString text;
        QString delimiter;
        QStringList pieces;
    } cases[] = {
        {"a,b,", ",", {"a", "b", ""}},
        {"", ",", {""}},
        {"abc", ",", {"abc"}},
        {",,", ",", {"", "", ""}},
        {"C:\\Users\\x.tvd", "\\", {"C:", "Users", "x.tvd"}},
        {"a\tb", "\t", {"a", "b"}},
        // A delimiter of several characters never matches.
        {"a,,b", ",,", {"a,,b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Split(c.text, c.delimiter), c.pieces) << c.text.toStdString();
}

// Unlike Split, which gives one empty piece for empty text, this gives none. In "a\r\r\nb" the
// first CR is not followed by LF and stays; the second one starts the line break.
TEST(SplitW, CutsIntoLinesWithoutATrailingEmptyPiece)
{
    const QChar cr('\r'), lf('\n');
    const struct
    {
        QString text;
        QStringList pieces;
    } cases[] = {
        {"a\r\nb", {"a", "b"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"", {}},
        {"\r\n", {""}},
        // Lone CR and LF stay in the text.
        {"a\rb\nc\n\rd", {"a\rb\nc\n\rd"}},
        {"a\r\r\nb", {"a\r", "b"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitW(c.text, cr, lf), c.pieces) << c.text.toStdString();
}

TEST(CheckKaku, AppendsTheExtensionUnlessPresentCaseSensitively)
{
    EXPECT_EQ(CheckKaku("名簿", ".tvd"), QStringLiteral("名簿.tvd"));
    EXPECT_EQ(CheckKaku("名簿.tvd", ".tvd"), QStringLiteral("名簿.tvd"));
    EXPECT_EQ(CheckKaku("名簿.TVD", ".tvd"), QStringLiteral("名簿.TVD.tvd"));
    EXPECT_EQ(CheckKaku("", ".tvd"), QStringLiteral(".tvd"));
    EXPECT_EQ(CheckKaku("photo.jpeg", ".jpeg"), QStringLiteral("photo.jpeg"));
}

TEST(Kakutyusi, TextAfterTheLastFullStopLowerCased)
{
    EXPECT_EQ(Kakutyusi("Photo.JPG"), QStringLiteral("jpg"));
    EXPECT_EQ(Kakutyusi("a.tar.GZ"), QStringLiteral("gz"));
    EXPECT_EQ(Kakutyusi("README"), QStringLiteral("readme"));
    // Qt compares a null and an empty QString as equal, so this accepts either.
    EXPECT_EQ(Kakutyusi("name."), QString());
    // Folders are not special: a full stop in the folder part is still the last one.
    EXPECT_EQ(Kakutyusi("C:\\My.Pictures\\Photo"), QStringLiteral("pictures\\photo"));
    EXPECT_EQ(Kakutyusi("/home/u/my.dir/File"), QStringLiteral("dir/file"));
}

} // namespace
