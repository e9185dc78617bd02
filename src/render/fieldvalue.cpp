/*
 * Turns a list field into the string it shows, or into the name its edit-mode tag carries. Both
 * fieldText and fieldTagName read the field's style and split on its source: a column source reads
 * the roster, any other source goes to computed or sourceName. An absent optional means there is
 * nothing to show, which callers can tell apart from an empty text.
 */
#include "render/fieldvalue.h"

#include "model/fieldformat.h"

namespace render {

QString sourceName(field::Source source)
{
    switch (source) {
    case field::Source::Column:
        return QString();
    case field::Source::Today:
        return QStringLiteral("今日の日付");
    case field::Source::Row:
        return QStringLiteral("行番号");
    case field::Source::Serial:
        return QStringLiteral("通し番号");
    case field::Source::Page:
        return QStringLiteral("ページ番号");
    case field::Source::Sheet:
        return QStringLiteral("用紙の番号");
    }
    return QString();
}

std::optional<QString> fieldTagName(const Model& model, const RPaperData& e)
{
    const field::Style style = field::styleOf(e);
    if (style.source != field::Source::Column)
        return sourceName(style.source);
    // Roster row 0 holds the column names, so the tag of a column-bound field is the cell in that
    // row.
    if (!model.roster.contains(0, e.ListCol))
        return std::nullopt;
    return model.roster.text(0, e.ListCol).toString();
}

namespace {

QString computed(const field::Style& style, int row, const RunPlace& place)
{
    // Without a run index the roster row stands in: row 5 gives index 4, and row 0 is held at 0
    // rather than -1.
    const int rowIndex = place.rowIndex >= 0 ? place.rowIndex : std::max(0, row - 1);
    qint64 n = 0;
    switch (style.source) {
    case field::Source::Column:
        return QString();
    case field::Source::Today: {
        const QDate today = place.today.isValid() ? place.today : QDate::currentDate();
        return field::formatDate(today, style.format.date);
    }
    case field::Source::Row:
        n = row;
        break;
    case field::Source::Serial:
        // Widened before multiplying, so the product is not formed in int. Start 100, step 10,
        // index 3 gives 130.
        n = qint64(style.serialStart) + qint64(style.serialStep) * rowIndex;
        break;
    case field::Source::Page:
        n = place.document + 1;
        break;
    case field::Source::Sheet:
        n = place.sheet + 1;
        break;
    }
    return QString::number(n);
}

} // namespace

std::optional<QString> fieldText(const Model& model, const RPaperData& e, int row,
                                 const RunPlace& place)
{
    const field::Style style = field::styleOf(e);
    QString raw;
    if (style.source == field::Source::Column) {
        // Existence is tested first, so kind is asked only of a cell that is there.
        if (!model.roster.contains(row, e.ListCol) || model.roster.kind(row, e.ListCol) == 1)
            return std::nullopt;
        raw = model.roster.text(row, e.ListCol).toString();
    } else {
        raw = computed(style, row, place);
        // Today's date is formatted already; its prefix and suffix still apply.
        if (style.source == field::Source::Today) {
            if (style.format.kind == field::FormatKind::None)
                return raw;
            return style.format.prefix + raw + style.format.suffix;
        }
    }
    if (style.format.kind == field::FormatKind::None)
        return raw;
    return field::applyFormat(style.format, raw).text;
}

} // namespace render
