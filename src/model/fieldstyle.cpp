/*
 * Converts between a Style and the element fields that carry it, in both directions. styleOf
 * unpacks the LineSyu bits and H0 and, for a list element, passes Text to decodeSpec; applyStyle
 * writes the same fields back, with encodeSpec building Text. Both directions look names up in the
 * same tables, so a word written by one is readable by the other. Decoding overwrites only what it
 * can read, so the defaults come from the fresh Style that styleOf starts with.
 */
#include "model/fieldstyle.h"

#include <QUrl>

#include <algorithm>

namespace field {

namespace {

constexpr int FlagVertical = 1;
constexpr int FlagFit = 2;
constexpr int FlagCondense = 4;

template <typename E> struct Named
{
    E value;
    const char* name;
};

// The words in these tables are stored in saved elements: changing one makes existing text with
// the old word fall back to the default.
constexpr Named<FormatKind> FormatKinds[] = {{FormatKind::None, "none"},
                                             {FormatKind::Date, "date"},
                                             {FormatKind::Number, "number"},
                                             {FormatKind::Text, "text"}};
constexpr Named<DateStyle> DateStyles[] = {{DateStyle::Seireki, "seireki"},
                                           {DateStyle::SeirekiSlash, "seireki-slash"},
                                           {DateStyle::Wareki, "wareki"},
                                           {DateStyle::WarekiKanji, "wareki-kanji"},
                                           {DateStyle::WarekiShort, "wareki-short"}};
constexpr Named<Width> Widths[] = {
    {Width::Keep, "keep"}, {Width::Full, "full"}, {Width::Half, "half"}};
constexpr Named<Source> Sources[] = {{Source::Column, "column"}, {Source::Today, "today"},
                                     {Source::Row, "row"},       {Source::Serial, "serial"},
                                     {Source::Page, "page"},     {Source::Sheet, "sheet"}};

template <typename E, size_t N> QString nameOf(const Named<E> (&table)[N], E value)
{
    for (const Named<E>& n : table)
        if (n.value == value)
            return QString::fromLatin1(n.name);
    return {};
}

// An unknown name leaves `to` as it was, which is how an unfamiliar value ends up as the default.
template <typename E, size_t N>
void readName(const Named<E> (&table)[N], const QString& name, E& to)
{
    for (const Named<E>& n : table)
        if (name == QLatin1String(n.name))
            to = n.value;
}

// Values may hold any character; the three that structure the text are escaped.
QString escaped(const QString& value)
{
    // Non-ASCII characters are escaped too, as UTF-8 bytes: 様 becomes %E6%A7%98, and "a;b" becomes
    // "a%3Bb".
    return QString::fromLatin1(QUrl::toPercentEncoding(value, QByteArray(), "%;="));
}

// A number outside low..high is ignored, not clamped: digits=31 leaves digits at its earlier
// value.
bool readInt(const QString& text, int& to, int low, int high)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (ok && v >= low && v <= high)
        to = v;
    return ok;
}

} // namespace

// Writes only the settings that take effect, so a plain column without a format gives an empty
// string, and a prefix kept under FormatKind::None is not stored. A serial from 5 in steps of 10
// gives "source=serial;start=5;step=10".
QString encodeSpec(const Style& s)
{
    const Format& f = s.format;
    QStringList pairs;
    const auto add = [&pairs](const char* key, const QString& value) {
        pairs << QString::fromLatin1(key) + u'=' + escaped(value);
    };
    if (s.source != Source::Column)
        add("source", nameOf(Sources, s.source));
    if (s.source == Source::Serial) {
        add("start", QString::number(s.serialStart));
        add("step", QString::number(s.serialStep));
    }
    if (f.kind != FormatKind::None)
        add("format", nameOf(FormatKinds, f.kind));
    // Today's date is written in a date style whatever the format.
    if (f.kind == FormatKind::Date || s.source == Source::Today)
        add("date", nameOf(DateStyles, f.date));
    // False and 0 are the defaults of Format, so leaving them out reads back the same.
    if (f.kind == FormatKind::Number) {
        if (f.thousands)
            add("thousands", QStringLiteral("1"));
        if (f.digits > 0)
            add("digits", QString::number(f.digits));
        if (f.fullWidthDigits)
            add("fullwidth", QStringLiteral("1"));
    }
    if (f.kind != FormatKind::None) {
        if (!f.prefix.isEmpty())
            add("prefix", f.prefix);
        if (!f.suffix.isEmpty())
            add("suffix", f.suffix);
    }
    if (f.kind == FormatKind::Text && f.width != Width::Keep)
        add("width", nameOf(Widths, f.width));
    return pairs.join(u';');
}

// Changes only the settings the text names, so s must already hold the defaults. Pairs may come in
// any order; when a key is repeated, the last readable value wins.
void decodeSpec(const QString& text, Style& s)
{
    Format& f = s.format;
    for (const QString& pair : text.split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = pair.left(eq);
        // Unescaped only after the split at ';' and '=', so that "prefix=a%3Bb" gives the prefix
        // "a;b" rather than ending the pair early.
        const QString value = QUrl::fromPercentEncoding(pair.mid(eq + 1).toUtf8());
        if (key == u"source")
            readName(Sources, value, s.source);
        else if (key == u"start")
            readInt(value, s.serialStart, -1'000'000'000, 1'000'000'000);
        else if (key == u"step")
            readInt(value, s.serialStep, -1'000'000, 1'000'000);
        else if (key == u"format")
            readName(FormatKinds, value, f.kind);
        else if (key == u"date")
            readName(DateStyles, value, f.date);
        else if (key == u"thousands")
            f.thousands = value == u"1";
        else if (key == u"digits")
            readInt(value, f.digits, 0, 30);
        else if (key == u"fullwidth")
            f.fullWidthDigits = value == u"1";
        else if (key == u"prefix")
            f.prefix = value;
        else if (key == u"suffix")
            f.suffix = value;
        else if (key == u"width")
            readName(Widths, value, f.width);
    }
}

Style styleOf(const RPaperData& e)
{
    Style s;
    s.vertical = (e.LineSyu & FlagVertical) != 0;
    s.fit = (e.LineSyu & FlagFit) != 0;
    s.condense = (e.LineSyu & FlagCondense) != 0;
    // A negative height becomes 0, which stands for the default smallest height.
    s.minFontHeight = std::clamp(e.H0, 0, 1000);
    // In other kinds Text is not a spec, and it must not be parsed as one.
    if (e.Syu == ElementKind::List)
        decodeSpec(e.Text, s);
    return s;
}

void applyStyle(RPaperData& e, const Style& s)
{
    // The whole field is replaced, so bits other than these three do not survive. Vertical with
    // condense gives 1 | 4 = 5.
    e.LineSyu =
        (s.vertical ? FlagVertical : 0) | (s.fit ? FlagFit : 0) | (s.condense ? FlagCondense : 0);
    e.H0 = std::max(0, s.minFontHeight);
    if (e.Syu == ElementKind::List)
        e.Text = encodeSpec(s);
}

} // namespace field
