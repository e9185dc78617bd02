/*
 * Turns a roster cell's text into the form a field's format asks for, and lists the cells that
 * cannot be turned. For a date, the text is first brought to ASCII digits, then tried as a
 * spreadsheet serial, a western date and an era date, and the resulting QDate is written in the
 * chosen style. Numbers stay strings of digits throughout, so no precision is lost. applyFormat is
 * the common entry, and formatProblemsOf runs it over the document's list fields to find failures,
 * which formatProblemLines words for the user.
 */
#include "model/fieldformat.h"

#include "common/messages.h"
#include "model/model.h"

#include <QRegularExpression>

#include <algorithm>
#include <iterator>

namespace field {

namespace {

// One row of the table behind both reading and writing: the name, letter and ligature are accepted
// when parsing, and the name or letter is printed.
struct Era
{
    int year, month, day; // the era's first day
    const char16_t* name;
    char16_t letter;
    char16_t ligature; // the one-character form some fonts and exports use (㍻)
};

// Newest last: a date belongs to the last era that began on or before it.
constexpr Era Eras[] = {
    {1868, 10, 23, u"明治", u'M', u'\u337E'}, {1912, 7, 30, u"大正", u'T', u'\u337D'},
    {1926, 12, 25, u"昭和", u'S', u'\u337C'}, {1989, 1, 8, u"平成", u'H', u'\u337B'},
    {2019, 5, 1, u"令和", u'R', u'\u32FF'},
};
constexpr int EraCount = int(std::size(Eras));

// The index must lie within Eras; callers rule out -1 first.
QDate firstDay(int era)
{
    return QDate(Eras[era].year, Eras[era].month, Eras[era].day);
}

// -1 before the first era.
int eraOf(const QDate& date)
{
    // Searched from the newest back, so the first hit is the right era: 1989-01-07 is still 昭和,
    // 1989-01-08 is 平成.
    for (int i = EraCount - 1; i >= 0; --i)
        if (date >= firstDay(i))
            return i;
    return -1;
}

// Takes the full name, the letter in either case or the ligature, and gives the index into Eras or
// -1.
int eraNamed(QStringView name)
{
    for (int i = 0; i < EraCount; ++i) {
        const Era& e = Eras[i];
        if (name == QStringView(e.name) ||
            (name.size() == 1 &&
             (name[0].toUpper() == QChar(e.letter) || name[0] == QChar(e.ligature))))
            return i;
    }
    return -1;
}

// An era date exists only between the era's first day and the day before the next began, so
// 平成31年5月1日 is refused rather than quietly read as a 令和 day.
std::optional<QDate> eraDate(int era, int year, int month, int day)
{
    if (era < 0 || year < 1)
        return std::nullopt;
    // Year 1 is the calendar year the era began in, hence the minus one: 平成31 is 1989 + 31 - 1 =
    // 2019.
    const QDate date(Eras[era].year + year - 1, month, day);
    if (!date.isValid() || date < firstDay(era) ||
        (era + 1 < EraCount && date >= firstDay(era + 1)))
        return std::nullopt;
    return date;
}

// A digit's position is its value; kanjiDigit reads the table one way and kanjiNumber the other.
constexpr char16_t KanjiDigits[] = u"〇一二三四五六七八九";

int kanjiDigit(QChar c)
{
    for (int d = 0; d < 10; ++d)
        if (c == QChar(KanjiDigits[d]))
            return d;
    return -1;
}

// 十二 is 12 and 二十一 21, while 二〇二六 reads digit by digit as years are written; -1 for a
// run that is neither (十十, 〇十).
int kanjiValue(QStringView run)
{
    const qsizetype ten = run.indexOf(u'十');
    if (ten < 0) {
        int v = 0;
        for (QChar c : run)
            v = v * 10 + kanjiDigit(c);
        // Without 十 the run is read by position, for up to four digits, the length of a year.
        return run.size() <= 4 ? v : -1;
    }
    const QStringView before = run.left(ten), after = run.mid(ten + 1);
    if (before.size() > 1 || after.size() > 1)
        return -1;
    const int tens = before.isEmpty() ? 1 : kanjiDigit(before[0]);
    const int units = after.isEmpty() ? 0 : kanjiDigit(after[0]);
    // A missing digit before 十 means one ten and a missing one after it no units, but a written 〇
    // on either side is refused.
    if (tens < 1 || (!after.isEmpty() && units < 1))
        return -1;
    return tens * 10 + units;
}

// The text with full-width forms made ASCII and kanji numerals made digits, so that one set of
// patterns reads every form.
QString normalisedDate(QStringView text)
{
    const QString half = toHalfWidth(text).trimmed();
    QString out;
    out.reserve(half.size());
    for (qsizetype i = 0; i < half.size();) {
        if (kanjiDigit(half[i]) < 0 && half[i] != u'十') {
            out += half[i++];
            continue;
        }
        // The whole run of numerals is taken at once, since 二十一 has a value only as a unit: 昭和五十年
        // becomes 昭和50年.
        qsizetype j = i;
        while (j < half.size() && (kanjiDigit(half[j]) >= 0 || half[j] == u'十'))
            ++j;
        const QStringView run = QStringView(half).mid(i, j - i);
        const int v = kanjiValue(run);
        // A run that is no number stays as it was, so that the date patterns then refuse the text.
        if (v < 0)
            out += run;
        else
            out += QString::number(v);
        i = j;
    }
    return out;
}

// Reads a bare number as a spreadsheet's day count; a fraction, which is the time of day, is
// dropped. The pattern stops at seven digits, so 20240501 is not taken for a serial.
std::optional<QDate> serialDate(const QString& text)
{
    static const QRegularExpression pattern(QStringLiteral(R"(^(\d{1,7})(?:\.\d+)?$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int n = m.captured(1).toInt();
    // 60 is the 29th of February 1900, a day that did not exist. The upper limit falls on
    // 9999-12-31.
    if (n < 1 || n > 2958465 || n == 60)
        return std::nullopt;
    // Serial 1 is 1900-01-01; from 61 on the phantom 29th of February is counted.
    return QDate(1899, 12, n < 60 ? 31 : 30).addDays(n);
}

// The \2 in the pattern demands the same separator twice, so 2024/5-1 is refused. The time is
// matched by shape only.
std::optional<QDate> westernDate(const QString& text)
{
    // Spreadsheets export dates with the time of day, which a certificate does not print.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^(\d{4})(?:([/\-.])(\d{1,2})\2(\d{1,2})|\s*年\s*(\d{1,2})\s*月\s*(\d{1,2})\s*日?))"
        R"((?:(?:\s+|T)\d{1,2}:\d{2}(?::\d{2}(?:\.\d+)?)?)?$)"));
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    // The separator group is empty when the 年月日 branch matched, and month and day are then in
    // groups 5 and 6 instead of 3 and 4.
    const bool kanji = m.capturedLength(2) == 0;
    const QDate date(m.captured(1).toInt(), m.captured(kanji ? 5 : 3).toInt(),
                     m.captured(kanji ? 6 : 4).toInt());
    if (!date.isValid())
        return std::nullopt;
    return date;
}

// Accepts forms such as H31.4.30, 令和元年5月1日 and the ligatures. The pattern checks the shape;
// eraDate decides whether the day exists within that era.
std::optional<QDate> japaneseDate(const QString& text)
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^(明治|大正|昭和|平成|令和|[MTSHR\x{337B}-\x{337E}\x{32FF}])\s*)"
                       R"((\d{1,3}|元)(?:\s*([/\-.])\s*(\d{1,2})\s*\3\s*(\d{1,2})|)"
                       R"(\s*年\s*(\d{1,2})\s*月\s*(\d{1,2})\s*日?)$)"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = pattern.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const QString year = m.captured(2);
    // As in westernDate, an empty separator group tells which branch of the pattern holds month
    // and day.
    const bool kanji = m.capturedLength(3) == 0;
    return eraDate(eraNamed(m.capturedView(1)), year == u"元" ? 1 : year.toInt(),
                   m.captured(kanji ? 6 : 4).toInt(), m.captured(kanji ? 7 : 5).toInt());
}

// A number as its digits rather than a double, so that 1.50 keeps its last zero and long numbers
// are not rounded.
struct Number
{
    bool negative = false;
    QString whole; // digits, no leading zeros but a lone 0
    QString fraction;
};

std::optional<Number> parseNumber(QStringView text)
{
    // Commas must group by threes or be absent: 1,234 passes and 12,34 does not. The minus sign
    // U+2212 counts as a minus.
    static const QRegularExpression pattern(
        QStringLiteral(R"(^([+\-\x{2212}])?(\d{1,3}(?:,\d{3})+|\d+)(?:\.(\d+))?$)"));
    const QRegularExpressionMatch m = pattern.match(toHalfWidth(text).trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    Number n;
    n.whole = m.captured(2).remove(u',');
    // The last digit is never removed, so 0007 becomes 7 and 000 becomes 0.
    const qsizetype zeros = n.whole.size() - 1;
    qsizetype lead = 0;
    while (lead < zeros && n.whole[lead] == u'0')
        ++lead;
    n.whole.remove(0, lead);
    n.fraction = m.captured(3);
    // Zero carries no sign: -0.00 is written as 0.00.
    const bool zero = n.whole == u"0" && std::all_of(n.fraction.begin(), n.fraction.end(),
                                                     [](QChar c) { return c == u'0'; });
    n.negative = m.capturedLength(1) > 0 && m.captured(1) != u"+" && !zero;
    return n;
}

// Pads before grouping, so 1234 with six digits and thousands gives 001,234. The sign and the
// fraction do not count towards the digits.
QString writeNumber(const Number& n, const Format& f)
{
    QString whole = n.whole;
    if (whole.size() < f.digits)
        whole.prepend(QString(f.digits - whole.size(), u'0'));
    // Commas go in from the right so that the positions still to come do not shift: 1234567 gets
    // one at 4, then one at 1.
    if (f.thousands)
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, u',');
    QString out = (n.negative ? QStringLiteral("-") : QString()) + whole;
    if (!n.fraction.isEmpty())
        out += u'.' + n.fraction;
    return f.fullWidthDigits ? toFullWidth(out) : out;
}

// Long or multi-line cells would swamp the list of problems.
QString shortCell(QStringView cell)
{
    QString s = cell.toString().simplified();
    constexpr int Max = 30;
    // The ellipsis counts towards the limit: 29 characters and the mark make 30.
    if (s.size() > Max)
        s = s.left(Max - 1) + u'…';
    return s;
}

} // namespace

// The three forms cannot be confused: a serial is digits with at most a fraction, a western date
// has a separator or 年 after four digits, and an era date starts with its era.
std::optional<QDate> parseDate(QStringView text)
{
    const QString t = normalisedDate(text);
    if (t.isEmpty())
        return std::nullopt;
    if (auto d = serialDate(t))
        return d;
    if (auto d = westernDate(t))
        return d;
    return japaneseDate(t);
}

// Writes 10 as 十, 21 as 二十一 and 40 as 四十, the forms kanjiValue reads back. Outside 0 to 99 the
// number comes out in ASCII digits.
QString kanjiNumber(int n)
{
    if (n < 0 || n > 99)
        return QString::number(n);
    if (n < 10)
        return QString(QChar(KanjiDigits[n]));
    QString s;
    if (n >= 20)
        s += QChar(KanjiDigits[n / 10]);
    s += u'十';
    if (n % 10)
        s += QChar(KanjiDigits[n % 10]);
    return s;
}

QString formatDate(const QDate& date, DateStyle style)
{
    if (!date.isValid())
        return {};
    const int era = eraOf(date);
    // A date before the first era has no era name, so the era styles fall back to western ones.
    // This also keeps the -1 from indexing Eras below.
    if (era < 0 && style != DateStyle::SeirekiSlash)
        style = style == DateStyle::WarekiShort ? DateStyle::SeirekiSlash : DateStyle::Seireki;
    const int y = date.year(), m = date.month(), d = date.day();
    // 2019-05-01 gives 2019 - 2019 + 1 = 1, which the long styles print as 元 and the short one as
    // R1.
    const int eraYear = era < 0 ? 0 : y - Eras[era].year + 1;
    switch (style) {
    case DateStyle::Seireki:
        return QStringLiteral("%1年%2月%3日").arg(y).arg(m).arg(d);
    case DateStyle::SeirekiSlash:
        return QStringLiteral("%1/%2/%3").arg(y).arg(m).arg(d);
    case DateStyle::Wareki:
        return QString::fromUtf16(Eras[era].name) +
               (eraYear == 1 ? QStringLiteral("元") : QString::number(eraYear)) +
               QStringLiteral("年%1月%2日").arg(m).arg(d);
    case DateStyle::WarekiKanji:
        return QString::fromUtf16(Eras[era].name) +
               (eraYear == 1 ? QStringLiteral("元") : kanjiNumber(eraYear)) + u'年' +
               kanjiNumber(m) + u'月' + kanjiNumber(d) + u'日';
    case DateStyle::WarekiShort:
        return QStringLiteral("%1%2.%3.%4").arg(QChar(Eras[era].letter)).arg(eraYear).arg(m).arg(d);
    }
    return {};
}

QString toFullWidth(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c >= 0x21 && c <= 0x7E) {
            // The full-width forms stand in ASCII order at a fixed distance: A is U+0041 and its
            // wide form U+FF21.
            out += QChar(char16_t(c + 0xFEE0));
        } else if (c == u' ') {
            out += QChar(u'\u3000');
        } else if (c >= 0xFF61 && c <= 0xFF9F) {
            // Compatibility normalisation maps each half-width kana to its full-width form and
            // joins a voiced mark with the kana before it; a mark with nothing to join keeps
            // its spacing form.
            qsizetype j = i;
            // The run is normalised as a whole, because a voiced mark is a character of its own in
            // half width: ｶﾞ has to reach the normaliser together to become ガ.
            while (j < text.size() && text[j].unicode() >= 0xFF61 && text[j].unicode() <= 0xFF9F)
                ++j;
            QString run = text.mid(i, j - i).toString().normalized(QString::NormalizationForm_KC);
            run.replace(u'\u3099', u'\u309B').replace(u'\u309A', u'\u309C');
            out += run;
            // Steps back to the run's last character, as the loop's own increment moves past it.
            i = j - 1;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Undoes toFullWidth for ASCII and the space but not for kana, which stay full width.
// normalisedDate and parseNumber rely on it to read full-width digits and signs.
QString toHalfWidth(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= 0xFF01 && c <= 0xFF5E)
            out += QChar(char16_t(c - 0xFEE0));
        else if (c == u'\u3000')
            out += u' ';
        else
            out += ch;
    }
    return out;
}

// A cell that cannot be read comes back unchanged with ok false, without prefix or suffix. A blank
// cell gives an empty result, so a prefix or suffix does not stand alone on the page.
Formatted applyFormat(const Format& format, QStringView cell)
{
    if (format.kind == FormatKind::None)
        return {cell.toString(), true};
    if (cell.trimmed().isEmpty())
        return {};
    QString value;
    switch (format.kind) {
    case FormatKind::None:
        break;
    case FormatKind::Date: {
        const std::optional<QDate> date = parseDate(cell);
        if (!date)
            return {cell.toString(), false};
        value = formatDate(*date, format.date);
        break;
    }
    case FormatKind::Number: {
        const std::optional<Number> n = parseNumber(cell);
        if (!n)
            return {cell.toString(), false};
        value = writeNumber(*n, format);
        break;
    }
    case FormatKind::Text:
        value = format.width == Width::Full   ? toFullWidth(cell)
                : format.width == Width::Half ? toHalfWidth(cell)
                                              : cell.toString();
        break;
    }
    return {format.prefix + value + format.suffix, true};
}

std::vector<CellProblem> formatProblemsOf(const Model& model, const std::vector<int>& rows)
{
    const std::vector<RPaperData>& elements = model.document.elements();
    // Decoded once: a roster of thousands of rows would otherwise decode each field per row.
    std::vector<std::pair<int, Format>> checked;
    for (int i = 0; i < int(elements.size()); ++i) {
        const RPaperData& e = elements[size_t(i)];
        if (e.Syu != ElementKind::List)
            continue;
        const Style s = styleOf(e);
        // Fields without a format are left out, since applyFormat accepts any cell for them.
        if (s.source == Source::Column && s.format.kind != FormatKind::None)
            checked.emplace_back(i, s.format);
    }
    std::vector<CellProblem> problems;
    if (checked.empty())
        return problems;
    const Roster& roster = model.roster;
    for (int row : rows) {
        for (const auto& [i, format] : checked) {
            const int col = elements[size_t(i)].ListCol;
            // Skips columns outside the roster and cells of kind 1, the kind under which
            // loadPhotos stores pictures.
            if (!roster.contains(row, col) || roster.kind(row, col) == 1)
                continue;
            const QStringView cell = roster.text(row, col);
            if (!applyFormat(format, cell).ok)
                problems.push_back({row, i, cell.toString()});
        }
    }
    return problems;
}

QStringList formatProblemLines(const Model& model, const std::vector<CellProblem>& problems,
                               int limit)
{
    const std::vector<RPaperData>& elements = model.document.elements();
    QStringList lines;
    // A negative limit counts as 0, which leaves just the closing line with the count.
    const int shown = std::min(int(problems.size()), std::max(limit, 0));
    for (int k = 0; k < shown; ++k) {
        const CellProblem& p = problems[size_t(k)];
        QString item, as = messages::FormatAsValue;
        // An index that no longer fits the document still gives a line, with an empty column name
        // and the general wording.
        if (p.element >= 0 && p.element < int(elements.size())) {
            const RPaperData& e = elements[size_t(p.element)];
            item = model.roster.columnName(e.ListCol).toString();
            if (item.isEmpty())
                item = messages::ColumnNumbered.arg(e.ListCol);
            const FormatKind kind = styleOf(e).format.kind;
            as = kind == FormatKind::Date     ? messages::FormatAsDate
                 : kind == FormatKind::Number ? messages::FormatAsNumber
                                              : as;
        }
        lines << messages::FormatProblemLine.arg(p.row).arg(item, shortCell(p.cell), as);
    }
    if (int(problems.size()) > shown)
        lines << messages::AndMore.arg(int(problems.size()) - shown);
    return lines;
}

} // namespace field
