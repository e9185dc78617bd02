/*
 * Styles are applied to an element, read back from it, and read back once more after the model has
 * gone through the file format. A list field keeps its format as key=value parts in its Text,
 * whereas a fixed text needs Text for its own words. The tests therefore also cover separators
 * inside values, and parts the reader does not know.
 */
#include "model/fieldstyle.h"
#include "model/tvdformat.h"
#include "pagefixtures.h"

#include <gtest/gtest.h>

TEST(FieldStyle, EverySettingReadsBackFromTheElementAndTheFile)
{
    field::Style date;
    date.format.kind = field::FormatKind::Date;
    date.format.date = field::DateStyle::WarekiKanji;
    // Contains the characters that part keys and values, plus a percent sign. Unescaped, the
    // semicolon would end the prefix early.
    date.format.prefix = QStringLiteral("発行日;=%");
    date.fit = true;
    date.minFontHeight = 9;
    field::Style serial;
    serial.source = field::Source::Serial;
    serial.serialStart = 1001;
    serial.serialStep = -2;
    serial.format.kind = field::FormatKind::Number;
    serial.format.digits = 6;
    serial.format.thousands = true;
    serial.format.fullWidthDigits = true;
    // A comma and a line break must survive both the element's Text and the file.
    serial.format.suffix = QStringLiteral("号,\r\n");
    serial.vertical = true;
    serial.condense = true;
    field::Style today;
    today.source = field::Source::Today;
    // Sets a date style without setting a format kind; the date style must still be kept.
    today.format.date = field::DateStyle::SeirekiSlash;
    field::Style name;
    name.format.kind = field::FormatKind::Text;
    name.format.suffix = QStringLiteral(" 様");
    name.format.width = field::Width::Full;
    // The default style at the end checks that having no settings also reads back equal.
    for (const field::Style& s : {date, serial, today, name, field::Style{}}) {
        RPaperData e = listField(10, 20, 200, 40, 1);
        field::applyStyle(e, s);
        EXPECT_EQ(field::styleOf(e), s);
        Model m;
        fillRoster(m, 2, 2);
        m.document.setElements({e});
        const TvdResult r = ReadTvd(WriteTvd(m), 20);
        ASSERT_TRUE(std::holds_alternative<TvdContent>(r));
        // Refers into r, which must outlive it.
        const TvdContent& c = std::get<TvdContent>(r);
        ASSERT_EQ(c.PaperData.size(), 1u);
        EXPECT_EQ(field::styleOf(c.PaperData[0]), s);
    }
}

TEST(FieldStyle, AFixedTextKeepsItsTextAndUnknownKeysAreIgnored)
{
    RPaperData text;
    text.Syu = ElementKind::Text;
    text.Text = QStringLiteral("修了証");
    field::Style s;
    s.vertical = true;
    s.format.kind = field::FormatKind::Date; // not a fixed text's
    field::applyStyle(text, s);
    EXPECT_EQ(text.Text, QStringLiteral("修了証"));
    EXPECT_TRUE(field::styleOf(text).vertical);
    // The date format is dropped, because writing it into Text would overwrite 修了証; vertical is
    // kept.
    EXPECT_EQ(field::styleOf(text).format.kind, field::FormatKind::None);

    RPaperData later = listField(0, 0, 10, 10, 1);
    // One bad part must not stop those after it: the date style follows an unknown key and is
    // still read. A part without = is skipped, and digits=x leaves digits at 0.
    later.Text = QStringLiteral("format=date;colour=red;date=seireki-slash;nonsense;digits=x");
    const field::Style read = field::styleOf(later);
    EXPECT_EQ(read.format.kind, field::FormatKind::Date);
    EXPECT_EQ(read.format.date, field::DateStyle::SeirekiSlash);
    EXPECT_EQ(read.format.digits, 0);
}
