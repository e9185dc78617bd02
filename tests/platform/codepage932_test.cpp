#include "platform/codepage932.h"

#include "codepage932_reference.h"

#include <gtest/gtest.h>
#include <ostream>
#include <random>

namespace {

using platform::fromCp932;
using platform::toCp932;

QByteArray hex(const char* digits)
{
    return QByteArray::fromHex(digits);
}

TEST(CodePage932, JapaneseTextRoundTrips)
{
    // Kanji, hiragana, katakana, half-width kana, full-width and ASCII symbols, the NEC and
    // IBM extensions Windows adds (①, 髙), and the backslash of paths that must stay one.
    const QString text = QStringLiteral("名簿 ふりがな カタカナ ｶﾀｶﾅｰ ＡＢＣ１２３ ①Ⅱ 髙橋 "
                                        "C:\\Users\\a,b&h1310& ~!\"#$%'()=|{}[]<>?_");
    const QByteArray bytes = toCp932(text);
    EXPECT_EQ(fromCp932(bytes), text);
    // Spot checks of the bytes Windows writes.
    EXPECT_TRUE(bytes.startsWith(hex("96bc95eb20"))); // 名簿, then a blank
    EXPECT_TRUE(bytes.contains(hex("b6c0b6c5b0")));   // ｶﾀｶﾅｰ: one byte each
    EXPECT_TRUE(bytes.contains(hex("87408755")));     // ①Ⅱ
    EXPECT_TRUE(bytes.contains(hex("fbfc8bb4")));     // 髙橋
    EXPECT_TRUE(bytes.contains("C:\\Users\\a,b"));
}

TEST(CodePage932, EmptyTextGivesNoBytes)
{
    EXPECT_TRUE(toCp932(QString()).isEmpty());
    EXPECT_TRUE(fromCp932(QByteArray()).isEmpty());
}

TEST(CodePage932, LinuxInputSymbolsAreWrittenAsWindowsWritesThem)
{
    const struct
    {
        char16_t typed;
        char16_t windows;
        const char* bytes;
    } cases[] = {
        {u'〜', u'～', "8160"}, {u'−', u'－', "817c"}, {u'‖', u'∥', "8161"},
        {u'¢', u'￠', "8191"},  {u'£', u'￡', "8192"}, {u'¬', u'￢', "81ca"},
    };
    for (const auto& c : cases) {
        const QByteArray expected = hex(c.bytes);
        EXPECT_EQ(toCp932(QString(QChar(c.typed))), expected) << c.bytes;
        EXPECT_EQ(toCp932(QString(QChar(c.windows))), expected) << c.bytes;
        // Reading gives the character Windows means by those bytes.
        EXPECT_EQ(fromCp932(expected), QString(QChar(c.windows))) << c.bytes;
    }
    EXPECT_EQ(toCp932(QStringLiteral("1〜2")), hex("31816032"));
}

TEST(CodePage932, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach)
{
    // 丂 is a CJK ideograph that code page 932 lacks; 😀 needs two UTF-16 units but is one
    // character; é and the lone surrogate have no place either.
    EXPECT_EQ(toCp932(QStringLiteral("丂")), QByteArray("?"));
    EXPECT_EQ(toCp932(QStringLiteral("a😀b")), QByteArray("a?b"));
    EXPECT_EQ(toCp932(QStringLiteral("😀😀")), QByteArray("??"));
    EXPECT_EQ(toCp932(QStringLiteral("名é簿")), hex("96bc3f95eb"));
    EXPECT_EQ(toCp932(QString(QChar(0xD800)) + QLatin1Char('x')), QByteArray("?x"));
}

TEST(CodePage932, TheLosslessFormWritesWhatThePageLacksAsReferences)
{
    struct Case
    {
        QString text;
        QByteArray bytes;
    };
    const Case cases[] = {
        {QString::fromUcs4(U"\U00020BB7田"), "&#x20BB7;" + hex("9363")},
        {QStringLiteral("♫♪"), "&#x266B;" + hex("81f4")},
        {QStringLiteral("a😀b丂"), "a&#x1F600;b&#x4E02;"},
        // A typed reference must not come back as the character it names.
        {QStringLiteral("&#x41;&#x10FFFF;"), "&#x26;#x41;&#x26;#x10FFFF;"},
        // Nothing here is a reference: every "&" stays one byte.
        {QStringLiteral("a & b &#x; &#x41 &#X41; &#xD800; &#x110000; &#x0000041;"),
         "a & b &#x; &#x41 &#X41; &#xD800; &#x110000; &#x0000041;"},
        {QStringLiteral("名簿①〜"), hex("96bc95eb87408160")},
    };
    for (const Case& c : cases) {
        const QByteArray bytes = platform::toCp932Lossless(c.text);
        EXPECT_EQ(bytes, c.bytes) << c.text.toStdString();
        EXPECT_EQ(platform::resolveCharacterReferences(fromCp932(bytes)),
                  QString(c.text).replace(u'〜', u'～'))
            << c.text.toStdString();
    }
    // A lone half of a surrogate pair is no character to refer to.
    EXPECT_EQ(platform::toCp932Lossless(QString(QChar(0xD800)) + QLatin1Char('x')), "?x");
}

TEST(CodePage932, OnlyWellFormedReferencesToCharactersAreResolved)
{
    const struct
    {
        QString text;
        QString resolved;
    } cases[] = {
        {QStringLiteral("&#x41;&#x6d;&#x00004A;"), QStringLiteral("AmJ")},
        {QStringLiteral("&#x1F600;&#x20bb7;"), QString::fromUcs4(U"😀\U00020BB7")},
        // Read once, left to right: an escaped "&" does not start another reference.
        {QStringLiteral("&#x26;#x41;&&#x41;"), QStringLiteral("&#x41;&A")},
        {QStringLiteral("&#x; &#x41 &#X41; &#x4G; & #x41; &#x 41;"),
         QStringLiteral("&#x; &#x41 &#X41; &#x4G; & #x41; &#x 41;")},
        // Surrogates and values past 10FFFF are no characters; seven digits are too many.
        {QStringLiteral("&#xD800;&#xDFFF;&#x110000;&#x0000041;&#xFFFFFFFF;"),
         QStringLiteral("&#xD800;&#xDFFF;&#x110000;&#x0000041;&#xFFFFFFFF;")},
        {QStringLiteral("tail &#x41"), QStringLiteral("tail &#x41")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::resolveCharacterReferences(c.text), c.resolved) << c.text.toStdString();
}

TEST(CodePage932, EveryTextComesBackFromItsLosslessForm)
{
    // Texts made of the pieces of references and of characters the page lacks, so that typed
    // references, written ones and their neighbours meet in every order.
    const QStringList pieces = QStringLiteral("& &#x # x 4 1 D800 ; 名 ♫ 𠮷").split(u' ');
    std::mt19937 random(932);
    std::uniform_int_distribution<int> length(0, 12);
    std::uniform_int_distribution<int> piece(0, int(pieces.size()) - 1);
    for (int i = 0; i < 20000; ++i) {
        QString text;
        for (int n = length(random); n > 0; --n)
            text += pieces[piece(random)];
        const QByteArray bytes = platform::toCp932Lossless(text);
        ASSERT_FALSE(bytes.contains('?')) << text.toStdString();
        ASSERT_EQ(platform::resolveCharacterReferences(platform::fromCp932Block(bytes)), text)
            << text.toStdString();
    }
}

TEST(CodePage932, LongTextsSurviveWholeAcrossBufferBoundaries)
{
    QString text;
    for (int i = 0; i < 3000; ++i)
        text += (i % 7 == 0) ? QStringLiteral("丂") : QStringLiteral("名ｱa");
    const QByteArray bytes = toCp932(text);
    QString expected = text;
    expected.replace(QStringLiteral("丂"), QStringLiteral("?"));
    EXPECT_EQ(fromCp932(bytes), expected);
}

TEST(CodePage932, ByteOrderMarksSelectTheirEncoding)
{
    const QString text = QStringLiteral("Vantory,Tavel\r\n名簿😀");
    EXPECT_EQ(fromCp932(QByteArray("\xEF\xBB\xBF") + text.toUtf8()), text);

    QByteArray le("\xFF\xFE"), be("\xFE\xFF");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        le.append(char(u & 0xFF)).append(char(u >> 8));
        be.append(char(u >> 8)).append(char(u & 0xFF));
    }
    EXPECT_EQ(fromCp932(le), text);
    EXPECT_EQ(fromCp932(be), text);
}

TEST(CodePage932, DamagedBytesNeverStopTheDecoding)
{
    // A lead byte followed by an invalid trail, bytes no code page 932 text holds, a lead
    // byte cut off at the end: each is replaced and the rest still decodes.
    const QString decoded = fromCp932(hex("41"
                                          "81"
                                          "20"
                                          "42"
                                          "ff"
                                          "43"
                                          "96bc"
                                          "96"));
    EXPECT_TRUE(decoded.startsWith(QLatin1Char('A'))) << decoded.toStdString();
    EXPECT_TRUE(decoded.contains(QLatin1Char('B')));
    EXPECT_TRUE(decoded.contains(QStringLiteral("C名")));
    EXPECT_TRUE(decoded.endsWith(QChar(0xFFFD)));

    // Malformed UTF-8 and an odd-length UTF-16 block behind their marks.
    EXPECT_EQ(fromCp932(hex("efbbbf41c3")).left(1), QStringLiteral("A"));
    EXPECT_EQ(fromCp932(hex("fffe410042")).left(1), QStringLiteral("A"));
    EXPECT_EQ(fromCp932(hex("feff00410042")).left(1), QStringLiteral("A"));

    // Every byte pair decodes to something, and nothing else happens.
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        for (int j = 0; j < 256; j += 17)
            all.append(char(i)).append(char(j));
    EXPECT_FALSE(fromCp932(all).isEmpty());
}

} // namespace

// The table codec against the converter it was built from, exhaustively: every character of the
// Basic Multilingual Plane (and some beyond it) encoded alone and in one long text, every one-
// and two-byte sequence decoded alone and all of them in one long block.
TEST(CodePage932, EncodesEveryCharacterAsTheConverterDoes)
{
    QString all;
    for (char32_t c = 0; c < 0x10000; ++c) {
        if (c >= 0xD800 && c <= 0xDFFF)
            continue;
        const QString one = QString::fromUcs4(&c, 1);
        ASSERT_EQ(toCp932(one), reference::referenceToCp932(one))
            << "U+" << std::hex << uint32_t(c);
        all += one;
    }
    for (char32_t c : {char32_t(0x1F600), char32_t(0x20B9F), char32_t(0x10FFFF)})
        all += QString::fromUcs4(&c, 1);
    all += QChar(0xD800); // a lone half
    all += QStringLiteral("x");
    EXPECT_EQ(toCp932(all), reference::referenceToCp932(all));
}

TEST(CodePage932, DecodesEveryOneAndTwoByteSequenceAsTheConverterDoes)
{
    QByteArray all;
    for (int a = 0; a < 256; ++a) {
        const QByteArray one(1, char(a));
        ASSERT_EQ(fromCp932(one), reference::referenceFromCp932(one)) << std::hex << a;
        for (int b = 0; b < 256; ++b) {
            QByteArray two(2, char(a));
            two[1] = char(b);
            if (two.startsWith("\xFF\xFE") || two.startsWith("\xFE\xFF"))
                continue; // byte-order marks, not code page bytes
            ASSERT_EQ(fromCp932(two), reference::referenceFromCp932(two))
                << std::hex << a << " " << b;
            all += two;
        }
    }
    all.prepend('A');
    EXPECT_EQ(fromCp932(all), reference::referenceFromCp932(all));
}
