/*
 * Turns a pattern and a set of roster rows into PDF file names. namesFor drives it: unknownColumns
 * first checks the placeholders against the roster, then nameFor fills in and cleans one name per
 * row, and distinctNames settles clashes over the whole list. The check and the substitution share
 * one expression, so they agree on what a placeholder is.
 */
#include "model/filenamepattern.h"

#include "model/roster.h"

#include <QRegularExpression>
#include <set>

namespace rowfiles {

namespace {

// Matches innermost braces only: in "{{a}}" the placeholder is {a} and the outer braces stay as
// text. "{}" counts as a column with an empty name.
const QRegularExpression& field()
{
    static const QRegularExpression re(QStringLiteral("\\{([^{}]*)\\}"));
    return re;
}

// Linux takes 255 bytes for a name; the number a duplicate gets must still fit.
constexpr qsizetype MaxNameBytes = 255 - 12;

// Measured in UTF-8 bytes, not characters: 243 bytes hold 81 kanji of three bytes each. With
// ".pdf" added, 8 bytes remain, enough for " (99999)".
QString fitted(QString stem)
{
    while (stem.toUtf8().size() > MaxNameBytes) {
        stem.chop(1);
        // The chop may have taken the second half of a surrogate pair; the first half cannot stand
        // alone, so it goes too.
        if (!stem.isEmpty() && stem.back().isHighSurrogate())
            stem.chop(1);
    }
    return stem;
}

} // namespace

QStringList unknownColumns(const QString& pattern, const QStringList& columns)
{
    QStringList unknown;
    for (auto it = field().globalMatch(pattern); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!columns.contains(name) && !unknown.contains(name))
            unknown << name;
    }
    return unknown;
}

QString nameFor(const QString& pattern, const std::function<QString(const QString&)>& value,
                const QString& fallback)
{
    QString name;
    qsizetype at = 0;
    // Only the pattern is scanned, so a cell that itself contains "{x}" is inserted as it stands.
    for (auto it = field().globalMatch(pattern); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        name += QStringView(pattern).sliced(at, m.capturedStart() - at);
        name += value(m.captured(1));
        at = m.capturedEnd();
    }
    name += QStringView(pattern).sliced(at);

    // Applied after the cells are inserted, so a slash from the data is replaced as well: "A/B"
    // becomes "A_B".
    static const QString forbidden = QStringLiteral("/\\:*?\"<>|");
    for (QChar& c : name)
        if (forbidden.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f)
            c = QLatin1Char('_');
    // Removed here because the ending is added again below; a pattern that already has it would
    // otherwise give ".pdf.pdf".
    if (name.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        name.chop(4);
    // Leading and trailing spaces and dots make names that are hidden, or that cannot be told
    // from "." and "..".
    while (!name.isEmpty() &&
           (name.front() == QLatin1Char(' ') || name.front() == QLatin1Char('.')))
        name.remove(0, 1);
    while (!name.isEmpty() && (name.back() == QLatin1Char(' ') || name.back() == QLatin1Char('.')))
        name.chop(1);
    if (name.isEmpty())
        name = fallback;
    // The ending is added after shortening, so a long name cannot lose it.
    return fitted(name) + QStringLiteral(".pdf");
}

std::vector<QString> distinctNames(const std::vector<QString>& names)
{
    // For a.pdf, a.pdf, a (2).pdf the second becomes a (3).pdf, since a (2).pdf is already in this
    // set.
    std::set<QString> taken(names.begin(), names.end());
    std::set<QString> used;
    std::vector<QString> out;
    out.reserve(names.size());
    for (const QString& name : names) {
        QString chosen = name;
        if (used.count(chosen)) {
            const QString stem = name.endsWith(QStringLiteral(".pdf")) ? name.chopped(4) : name;
            // Past every name of the run, so that a numbered name never takes one a later
            // row has as its own.
            for (int n = 2;; ++n) {
                chosen = stem + QStringLiteral(" (%1).pdf").arg(n);
                if (!used.count(chosen) && !taken.count(chosen))
                    break;
            }
        }
        used.insert(chosen);
        out.push_back(chosen);
    }
    return out;
}

// The first item is column 1, not column 0. Without a name for it the pattern is plain text, and
// distinctNames alone tells the rows apart: 行.pdf, 行 (2).pdf.
QString defaultPattern(const Roster& roster)
{
    const QString first = roster.colCount() > 1 ? roster.columnName(1).toString() : QString();
    return first.isEmpty() ? QStringLiteral("行") : QStringLiteral("{%1}").arg(first);
}

RowNames namesFor(const Roster& roster, const std::vector<int>& rows, const QString& pattern)
{
    RowNames out;
    QStringList columns;
    for (int c = 0; c < roster.colCount(); ++c)
        columns << roster.columnName(c).toString();
    out.unknown = unknownColumns(pattern, columns);
    if (!out.unknown.isEmpty())
        return out;
    out.names.reserve(rows.size());
    for (int row : rows)
        out.names.push_back(nameFor(
            pattern,
            [&](const QString& column) {
                // indexOf always finds the column, because a pattern with unknown ones has
                // returned above. Of columns with equal names, the first is read.
                return roster.text(row, int(columns.indexOf(column))).toString();
            },
            QStringLiteral("行%1").arg(row)));
    // Done last, since cleaning and shortening can make different cells equal: "A/B" and "A:B"
    // both give "A_B".
    out.names = distinctNames(out.names);
    return out;
}

} // namespace rowfiles
