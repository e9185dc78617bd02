/*
 * Turns blocks of table cells into clipboard text and back, and numbers the rows and columns of
 * new or growing tables. Copying fills an RCopyData buffer beside the text, and PasteText later
 * lays its pictures over cells whose pasted field was empty. On the way in, SplitClipboardText
 * cuts the text into rows of fields, and a TableGrower makes room before it stores each one. A
 * pending cut has to be carried out before the paste writes, or it would empty cells just pasted.
 * Row 0 holds the item names and column 0 the row numbers, so pictures are kept out of both.
 */
#include "roster/rosterediting.h"

#include "common/helpers.h"

#include <algorithm>

namespace roster {

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString Komoku = QStringLiteral("項目");

// Takes the row before the column, as the Roster cell calls do, whereas PasteText and PasteBitmap
// take the column (SX1) first. Swapped arguments would still compile.
bool inTable(const Roster& t, int row, int col)
{
    return row >= 0 && col >= 0 && row < t.rowCount() && col < t.colCount();
}

// A quote anywhere in a cell has to be protected as well as TAB and line breaks: a plain cell
// that begins with a quote would otherwise be read as a quoted field running on to a quote in a
// later cell or row, merging cells and shifting every row after it.
bool needsQuoting(const QString& text)
{
    for (const QChar c : text)
        if (c == QLatin1Char('"') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
            c == QLatin1Char('\n'))
            return true;
    return false;
}

QString clipboardCell(const QString& text)
{
    if (!needsQuoting(text))
        return text;
    QString quoted = text;
    // Inner quotes are doubled before the outer pair goes on, so that the outer ones stay single:
    // a"b becomes "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// A CR counts only together with the LF after it; a lone CR is ordinary text and stays inside its
// field.
bool isLineBreakAt(const QString& text, qsizetype i)
{
    return i < text.size() &&
           (text[i] == QLatin1Char('\n') || (text[i] == QLatin1Char('\r') && i + 1 < text.size() &&
                                             text[i + 1] == QLatin1Char('\n')));
}

bool isFieldEnd(const QString& text, qsizetype i)
{
    return i >= text.size() || text[i] == QLatin1Char('\t') || isLineBreakAt(text, i);
}

} // namespace

QString toModelLineBreaks(const QString& text)
{
    QString out;
    out.reserve(text.size() + 8);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // CR LF is consumed as one break and a lone CR is completed to CR LF, so text already in
        // the table's form passes through unchanged.
        if (c == QLatin1Char('\r')) {
            out += CrLf;
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (c == QLatin1Char('\n') || c == QChar(0x2029)) {
            out += CrLf;
        } else {
            out += c;
        }
    }
    return out;
}

QString toEditorLineBreaks(const QString& text)
{
    QString out = text;
    // The pairs go first: replacing single CRs before them would turn each CR LF into two line
    // breaks.
    out.replace(CrLf, QStringLiteral("\n"));
    out.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return out;
}

QString CopySelection(const Roster& t, const Selection& s, RCopyData& copy)
{
    if (!s.valid())
        return {};
    QString text;
    for (int y = s.SY1; y <= s.SY2; ++y) {
        for (int x = s.SX1; x <= s.SX2; ++x) {
            // A position outside the table adds no text but still gets its separator, so the block
            // keeps its shape and the offsets match those of the picture buffer.
            if (inTable(t, y, x))
                text += clipboardCell(t.text(y, x).toString());
            text += x < s.SX2 ? QStringLiteral("\t") : CrLf;
        }
    }
    copy.b = true;
    // The buffer is replaced even when the block holds no picture; otherwise a later paste would
    // lay pictures from an earlier copy.
    copy.BMData.assign(size_t(s.SY2 - s.SY1 + 1),
                       std::vector<PictureRef>(size_t(s.SX2 - s.SX1 + 1)));
    for (int y = s.SY1; y <= s.SY2; ++y)
        for (int x = s.SX1; x <= s.SX2; ++x)
            if (inTable(t, y, x) && t.kind(y, x) == 1)
                copy.BMData[size_t(y - s.SY1)][size_t(x - s.SX1)] = t.picture(y, x);
    return text;
}

void CarryOutCut(Roster& t, RCutData& cut)
{
    if (!cut.b)
        return;
    // The table may have changed since the cut was made, so the rectangle is clipped to its
    // present size.
    for (int y = std::max(cut.y1, 0); y <= cut.y2 && y < t.rowCount(); ++y)
        for (int x = std::max(cut.x1, 0); x <= cut.x2 && x < t.colCount(); ++x)
            t.clearCell(y, x);
    // Forgetting the cut lets the same clipboard be pasted again without emptying the old place a
    // second time.
    cut.b = false;
}

std::vector<QStringList> SplitClipboardText(const QString& text)
{
    std::vector<QStringList> rows;
    QStringList fields;
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        QString field;
        bool quoted = false;
        if (text[i] == QLatin1Char('"')) {
            // Look for the closing quote: a quote not doubled, followed by a field end.
            qsizetype j = i + 1;
            bool closed = false;
            while (j < n) {
                if (text[j] == QLatin1Char('"')) {
                    if (j + 1 < n && text[j + 1] == QLatin1Char('"')) {
                        j += 2;
                        continue;
                    }
                    // The first quote that is not doubled decides. If more text follows it, as in
                    // "a"b, the field is not a quoted one and is read again below as plain text,
                    // starting with its opening quote.
                    closed = isFieldEnd(text, j + 1);
                    break;
                }
                ++j;
            }
            if (closed) {
                const QString inner = text.mid(i + 1, j - i - 1);
                // Only a field that needed its quotes is unquoted: plain text such as "abc"
                // from an editor keeps its quotes. Any quote inside is a doubled one here.
                if (needsQuoting(inner)) {
                    field = toModelLineBreaks(
                        QString(inner).replace(QStringLiteral("\"\""), QStringLiteral("\"")));
                    quoted = true;
                    // Moves to just behind the closing quote, which isFieldEnd has already found
                    // to be a TAB, a line break or the end of the text.
                    i = j + 1;
                }
            }
        }
        if (!quoted) {
            const qsizetype start = i;
            while (!isFieldEnd(text, i))
                ++i;
            field = text.mid(start, i - start);
        }
        fields << field;
        // Only text without a final separator ends its last row here. With a TAB b CR LF the line
        // break below pushes the row and the loop stops, leaving one row of two fields.
        if (i >= n) {
            rows.push_back(fields);
            fields.clear();
            break;
        }
        if (text[i] == QLatin1Char('\t')) {
            ++i;
            if (i >= n) {
                // A trailing TAB ends the row with an empty last field.
                fields << QString();
                rows.push_back(fields);
                fields.clear();
            }
            continue;
        }
        // A line break ends the row.
        i += text[i] == QLatin1Char('\r') ? 2 : 1;
        rows.push_back(fields);
        fields.clear();
    }
    return rows;
}

// Takes the largest value in column 0 plus one, and 1 for an empty table. The first value read
// replaces the starting 0, so a column holding only -5 gives -4. The sum is made in 64 bits so
// that the largest int does not overflow.
QString GetNewNo(const Roster& t)
{
    int best = 0;
    bool any = false;
    for (int r = 0; r < t.rowCount() && t.colCount() > 0; ++r) {
        const int v = IVal(t.text(r, 0).toString());
        best = any ? std::max(best, v) : v;
        any = true;
    }
    return QString::number(int64_t(best) + 1);
}

// Returns the number alone, without the prefix. Headings that do not start with the prefix are
// passed over: with 項目3, 項目7 and a renamed one, the result is 8.
QString GetNewKomoku(const Roster& t)
{
    int best = 0;
    bool any = false;
    if (t.rowCount() > 0) {
        for (int c = 0; c < t.colCount(); ++c) {
            const QStringView name = t.text(0, c);
            if (!name.startsWith(Komoku))
                continue;
            const int v = IVal(name.mid(2).toString());
            best = any ? std::max(best, v) : v;
            any = true;
        }
    }
    return QString::number(any ? int64_t(best) + 1 : 1);
}

bool TableGrower::itemValue(const QString& text, int* value)
{
    if (!text.startsWith(Komoku))
        return false;
    *value = IVal(text.mid(2));
    return true;
}

void TableGrower::countRows()
{
    if (m_rowsCounted)
        return;
    // The column is scanned once per grower; from then on ensureRow and store keep the counts in
    // step with the table.
    m_rowsCounted = true;
    for (int r = 0; r < m_t.rowCount() && m_t.colCount() > 0; ++r)
        ++m_rowNumbers[IVal(m_t.text(r, 0).toString())];
}

void TableGrower::countItems()
{
    if (m_itemsCounted)
        return;
    m_itemsCounted = true;
    int v = 0;
    for (int c = 0; c < m_t.colCount() && m_t.rowCount() > 0; ++c)
        if (itemValue(m_t.text(0, c).toString(), &v))
            ++m_itemNumbers[v];
}

// Adds rows until index `row` exists. With 3 rows and 2 as the largest number, ensureRow(4) adds
// rows 3 and 4, numbered 3 and 4. Each new row takes the height of the one before it.
void TableGrower::ensureRow(int row)
{
    while (m_t.rowCount() <= row) {
        countRows();
        const int cols = m_t.colCount();
        // The map is sorted by value, so its last key is the largest number still in use.
        const int64_t next = m_rowNumbers.empty() ? 1 : int64_t(m_rowNumbers.rbegin()->first) + 1;
        const int rows = m_t.rowCount();
        const int height = m_t.rowHeight(rows - 1);
        m_t.resize(cols, rows + 1);
        m_t.setRowHeight(rows, height);
        if (cols > 0) {
            const QString number = QString::number(next);
            m_t.setText(rows, 0, number);
            // The new number is counted at once, so the next pass of the loop continues from it.
            ++m_rowNumbers[IVal(number)];
        }
        m_grew = true;
    }
}

void TableGrower::ensureColumn(int col)
{
    while (int(m_t.colCount()) <= col) {
        countItems();
        const int64_t next = m_itemNumbers.empty() ? 1 : int64_t(m_itemNumbers.rbegin()->first) + 1;
        const int cols = m_t.colCount();
        RColSet set;
        // Only the width is taken over from the last column; the rest of the format starts at its
        // defaults.
        set.Width = m_t.column(cols - 1).Width;
        m_t.resize(cols + 1, m_t.rowCount());
        m_t.setColumn(cols, set);
        if (m_t.rowCount() > 0) {
            const QString name = Komoku + QString::number(next);
            m_t.setText(0, cols, name);
            int v = 0;
            if (itemValue(name, &v))
                ++m_itemNumbers[v];
        }
        m_grew = true;
    }
}

void TableGrower::store(int row, int col, const QString& text)
{
    if (!inTable(m_t, row, col))
        return;
    const QString old = m_t.text(row, col).toString();
    // A value leaves the map when its last holder goes; a key left with a count of 0 would still
    // pass for the largest number.
    auto forget = [](std::map<int, int>& counts, int v) {
        auto it = counts.find(v);
        if (it != counts.end() && --it->second == 0)
            counts.erase(it);
    };
    // Before the first count nothing needs adjusting, since the later scan reads the stored text
    // from the table itself. Cell (0, 0) belongs to both maps, so the two checks are independent.
    if (col == 0 && m_rowsCounted) {
        forget(m_rowNumbers, IVal(old));
        ++m_rowNumbers[IVal(text)];
    }
    int v = 0;
    if (row == 0 && m_itemsCounted) {
        if (itemValue(old, &v))
            forget(m_itemNumbers, v);
        if (itemValue(text, &v))
            ++m_itemNumbers[v];
    }
    m_t.setCell(row, col, 0, text, nullptr);
}

PasteResult PasteText(Roster& t, int SX1, int SY1, const QString& text, RCopyData& copy)
{
    PasteResult result;
    result.SX2 = SX1;
    result.SY2 = SY1;
    const std::vector<QStringList> lines = SplitClipboardText(text);
    if (lines.empty())
        return result;

    // Text pasted into a place takes precedence over the buffered picture for that place, in
    // this paste and in later ones: the entry is dropped from the buffer.
    const size_t bufRows = copy.BMData.size();
    const size_t bufCols = bufRows ? copy.BMData[0].size() : 0;

    TableGrower grower(t);
    // Every field makes its own room, so rows of unequal length work. A pasted number counts for
    // rows added later: after 50 lands in column 0, the next new row starts out as 51.
    for (size_t j = 0; j < lines.size(); ++j) {
        const int i = SY1 + int(j);
        const QStringList& fields = lines[j];
        for (qsizetype l = 0; l < fields.size(); ++l) {
            const int k = SX1 + int(l);
            grower.ensureRow(i);
            grower.ensureColumn(k);
            grower.store(i, k, fields[l]);
            // An empty field leaves its buffered picture alone, which is how a copied picture cell
            // comes back.
            if (!fields[l].isEmpty() && j < bufRows && size_t(l) < copy.BMData[j].size())
                copy.BMData[j][size_t(l)].reset();
        }
    }
    // Both corners are inclusive: 2 rows of 3 fields pasted at column 1, row 1 end at SX2 = 3 and
    // SY2 = 2.
    result.SY2 = SY1 + int(lines.size()) - 1;
    result.SX2 = SX1 + int(lines.back().size()) - 1;
    result.grew = grower.grew();

    if (copy.b) {
        const size_t rowsLaid = std::min(bufRows, lines.size());
        const size_t colsLaid = std::min(bufCols, size_t(lines.back().size()));
        // Runs after all text is stored, so the table has its final size and no later field can
        // overwrite a picture.
        for (size_t l = 0; l < rowsLaid; ++l) {
            for (size_t c = 0; c < colsLaid && c < copy.BMData[l].size(); ++c) {
                const PictureRef& pic = copy.BMData[l][c];
                const int row = SY1 + int(l);
                const int col = SX1 + int(c);
                if (!pic || row < 1 || col < 1 || !inTable(t, row, col))
                    continue;
                t.setCell(row, col, 1, {}, pic);
            }
        }
    }
    return result;
}

void PasteBitmap(Roster& t, int SX1, int SY1, const PictureRef& picture)
{
    if (SY1 > 0 && SX1 > 0 && inTable(t, SY1, SX1) && picture) {
        t.setCell(SY1, SX1, 1, {}, picture);
    }
}

void DeleteTexts(Roster& t, const Selection& s)
{
    if (!s.valid())
        return;
    for (int y = s.SY1; y <= s.SY2 && y < t.rowCount(); ++y)
        for (int x = s.SX1; x <= s.SX2 && x < t.colCount(); ++x)
            t.setText(y, x, {});
}

void MakeNewTable(Roster& t, int R, int C, int DWidth, int DHeight)
{
    R = std::max(R, 0);
    C = std::max(C, 0);
    t.resize(0, 0);
    // One more each way for the number column and the heading row: R = 30 and C = 10 give 31 rows
    // and 11 columns, and 0 for both leaves the single "No" cell.
    t.resize(C + 1, R + 1);
    t.setText(0, 0, QStringLiteral("No"));
    for (int i = 1; i <= C; ++i)
        t.setText(0, i, Komoku + QString::number(i));
    for (int r = 1; r <= R; ++r)
        t.setText(r, 0, QString::number(r));
    // The number column has its own fixed width; DWidth applies to the data columns only.
    t.setColumn(0, RColSet{36, 0, 0});
    for (int i = 1; i <= C; ++i)
        t.setColumn(i, RColSet{DWidth, 0, 0});
    for (int r = 0; r <= R; ++r)
        t.setRowHeight(r, DHeight);
}

} // namespace roster
