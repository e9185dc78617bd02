/*
 * Holds each row's texts joined in one string, with the cells' end offsets for all rows in one
 * array, row after row. Kinds and pictures lie in sparse maps whose key has the row in the upper
 * 32 bits and the column in the lower. A setter returns early when nothing would differ; a cell
 * edit is announced to the recorder while the old values can still be read, then made, then
 * reported through changed().
 */
#include "model/roster.h"

#include <algorithm>

// Setters use these comparisons to skip edits that change nothing, so a field left out here could
// no longer be changed on its own.
bool operator==(const RPaperSettingTexts& a, const RPaperSettingTexts& b)
{
    return a.MemoPaperSize == b.MemoPaperSize && a.MemoPaperOri == b.MemoPaperOri &&
           a.MemoWmm == b.MemoWmm && a.MemoHmm == b.MemoHmm && a.MemoWidthP == b.MemoWidthP &&
           a.MemoHeightP == b.MemoHeightP;
}

bool operator==(const RRosterSettings& a, const RRosterSettings& b)
{
    return a.Title == b.Title && a.FontSize == b.FontSize && a.FontName == b.FontName &&
           a.FixColor == b.FixColor;
}

bool operator==(const RColSet& a, const RColSet& b)
{
    return a.Width == b.Width && a.Align == b.Align && a.TCB == b.TCB;
}

namespace {
// Returned by reference for cells and columns that have no entry, so they must outlive the call.
const PictureRef NoPicture;
const RColSet NoColumn;
} // namespace

Roster::Roster(const Roster& other)
{
    takeValues(other);
}

Roster::Roster(Roster&& other) noexcept
    : m_rows(std::move(other.m_rows)), m_ends(std::move(other.m_ends)),
      m_kinds(std::move(other.m_kinds)), m_pictures(std::move(other.m_pictures)),
      m_heights(std::move(other.m_heights)), m_cols(std::move(other.m_cols)),
      m_settings(std::move(other.m_settings)), m_printPaper(std::move(other.m_printPaper))
{
}

Roster& Roster::operator=(const Roster& other)
{
    if (this != &other)
        takeValues(other);
    return *this;
}

Roster& Roster::operator=(Roster&& other) noexcept
{
    m_rows = std::move(other.m_rows);
    m_ends = std::move(other.m_ends);
    m_kinds = std::move(other.m_kinds);
    m_pictures = std::move(other.m_pictures);
    m_heights = std::move(other.m_heights);
    m_cols = std::move(other.m_cols);
    m_settings = std::move(other.m_settings);
    m_printPaper = std::move(other.m_printPaper);
    return *this;
}

// Shared by copy construction and copy assignment. m_recorder is left out, as it is in the moves:
// a roster assigned to keeps its own recorder, and the assignment itself is not announced to it.
void Roster::takeValues(const Roster& other)
{
    m_rows = other.m_rows;
    m_ends = other.m_ends;
    m_kinds = other.m_kinds;
    m_pictures = other.m_pictures;
    m_heights = other.m_heights;
    m_cols = other.m_cols;
    m_settings = other.m_settings;
    m_printPaper = other.m_printPaper;
}

QStringView Roster::text(int row, int col) const
{
    if (!contains(row, col))
        return {};
    // With ends 2, 5, 9, column 1 starts at 2 and is 3 characters long.
    const uint32_t b = begin(row, col);
    return QStringView(m_rows[size_t(row)]).sliced(b, end(row, col) - b);
}

int Roster::kind(int row, int col) const
{
    const auto it = m_kinds.find(key(row, col));
    return it == m_kinds.end() ? 0 : it->second;
}

const PictureRef& Roster::picture(int row, int col) const
{
    const auto it = m_pictures.find(key(row, col));
    return it == m_pictures.end() ? NoPicture : it->second;
}

qsizetype Roster::textLength() const
{
    qsizetype n = 0;
    for (const QString& row : m_rows)
        n += row.size();
    return n;
}

RListCell Roster::cell(int row, int col) const
{
    return RListCell{kind(row, col), text(row, col).toString(), picture(row, col)};
}

std::vector<std::pair<int, int>> Roster::cellsOfKind(int kind) const
{
    std::vector<std::pair<int, int>> cells;
    // The key 0x200000003 unpacks to row 2, column 3. Sorting afterwards gives row order, then
    // column order, whatever order the map has.
    for (const auto& [k, v] : m_kinds)
        if (v == kind)
            cells.emplace_back(int(k >> 32), int(uint32_t(k)));
    std::sort(cells.begin(), cells.end());
    return cells;
}

std::vector<std::pair<int, int>> Roster::nonTextCells() const
{
    std::vector<std::pair<int, int>> cells;
    for (const auto& [k, v] : m_kinds)
        cells.emplace_back(int(k >> 32), int(uint32_t(k)));
    // setKind leaves the picture alone, so a cell of kind 0 can still hold one. Cells already
    // listed for their kind are passed over to keep each cell single.
    for (const auto& [k, v] : m_pictures)
        if (!m_kinds.count(k))
            cells.emplace_back(int(k >> 32), int(uint32_t(k)));
    std::sort(cells.begin(), cells.end());
    return cells;
}

int Roster::rowHeight(int row) const
{
    return row >= 0 && row < int(m_heights.size()) ? m_heights[size_t(row)] : 0;
}

const RColSet& Roster::column(int col) const
{
    return col >= 0 && col < colCount() ? m_cols[size_t(col)] : NoColumn;
}

// Must be called before the edit, as the recorder is handed the roster itself to read from.
// CellRect takes the column before the row, and the width before the height.
void Roster::willChange(int row, int col, int rows, int cols)
{
    if (m_recorder)
        m_recorder->willChangeCells(*this, CellRect{col, row, cols, rows});
}

// Cell setters pass true for row 0, so an edit there is reported like a change of size.
void Roster::changed(bool shape)
{
    if (m_recorder)
        m_recorder->rosterChanged(shape);
}

// Replaces one cell's part of the row string and shifts the ends of that cell and those after it.
// With ends 2, 5, 9, putting 5 characters into column 1 gives a delta of 2 and ends 2, 7, 11. The
// row and column must be in range; the callers check that.
void Roster::writeText(int row, int col, QStringView text)
{
    // Another cell's text of the same row lives in the string about to change.
    const QString& line = m_rows[size_t(row)];
    // Such a view could be overwritten or left dangling by the replace, so it is copied first. The
    // copy has its own buffer, so the second call goes straight on.
    if (!text.isEmpty() && text.data() >= line.constData() &&
        text.data() < line.constData() + line.size()) {
        writeText(row, col, text.toString());
        return;
    }
    const uint32_t b = begin(row, col);
    const uint32_t e = end(row, col);
    m_rows[size_t(row)].replace(qsizetype(b), qsizetype(e - b), text.data(), text.size());
    // Signed, because a shorter text makes the difference negative.
    const int64_t delta = int64_t(text.size()) - int64_t(e - b);
    uint32_t* ends = m_ends.data() + size_t(row) * m_cols.size();
    for (size_t c = size_t(col); c < m_cols.size(); ++c)
        ends[c] = uint32_t(int64_t(ends[c]) + delta);
}

void Roster::setText(int row, int col, QStringView text)
{
    if (!contains(row, col) || this->text(row, col) == text)
        return;
    willChange(row, col, 1, 1);
    writeText(row, col, text);
    changed(row == 0);
}

void Roster::setPicture(int row, int col, const PictureRef& picture)
{
    // The kind is compared too: a text cell given a null picture still has to become a picture
    // cell.
    if (!contains(row, col) || (kind(row, col) == 1 && this->picture(row, col) == picture))
        return;
    willChange(row, col, 1, 1);
    m_kinds[key(row, col)] = 1;
    if (picture)
        m_pictures[key(row, col)] = picture;
    else
        m_pictures.erase(key(row, col));
    changed(row == 0);
}

void Roster::setKind(int row, int col, int kind)
{
    // Kind 0 is stored as no entry at all, which keeps the map down to the cells that are not
    // plain text.
    if (!contains(row, col) || this->kind(row, col) == kind)
        return;
    willChange(row, col, 1, 1);
    if (kind == 0)
        m_kinds.erase(key(row, col));
    else
        m_kinds[key(row, col)] = kind;
    changed(row == 0);
}

void Roster::setCell(int row, int col, int kind, QStringView text, const PictureRef& picture)
{
    if (!contains(row, col) || (this->kind(row, col) == kind && this->text(row, col) == text &&
                                this->picture(row, col) == picture))
        return;
    // One announcement covers text, kind and picture, so the recorder gets the cell as a single
    // change.
    willChange(row, col, 1, 1);
    writeText(row, col, text);
    if (kind == 0)
        m_kinds.erase(key(row, col));
    else
        m_kinds[key(row, col)] = kind;
    if (picture)
        m_pictures[key(row, col)] = picture;
    else
        m_pictures.erase(key(row, col));
    changed(row == 0);
}

void Roster::clearCell(int row, int col)
{
    setCell(row, col, RListCell{});
}

void Roster::setRowTexts(int row, QString texts, std::span<const uint32_t> ends)
{
    // Only the number of ends is checked. The caller must give ends that never fall, with the last
    // equal to the length of texts.
    if (row < 0 || row >= rowCount() || ends.size() != m_cols.size())
        return;
    // The string alone does not tell the cells apart: "abc" with ends 1, 3 differs from "abc" with
    // ends 2, 3.
    const uint32_t* now = m_ends.data() + size_t(row) * m_cols.size();
    if (texts == m_rows[size_t(row)] && std::equal(ends.begin(), ends.end(), now))
        return;
    willChange(row, 0, 1, colCount());
    m_rows[size_t(row)] = std::move(texts);
    std::copy(ends.begin(), ends.end(), m_ends.begin() + ptrdiff_t(size_t(row) * m_cols.size()));
    changed(row == 0);
}

void Roster::resize(int cols, int rows)
{
    cols = std::max(cols, 0);
    rows = std::max(rows, 0);
    const int oldCols = colCount();
    const int oldRows = rowCount();
    if (cols == oldCols && rows == oldRows)
        return;
    // Named before anything changes, so that the recorder knows the size the edit began with.
    willChange(0, 0, 0, 0);
    // The cells that go are recorded so that undo brings them back.
    if (rows < oldRows)
        willChange(rows, 0, oldRows - rows, oldCols);
    // Limited to the rows that stay, so the corner is not announced twice. Going from 5 rows and 4
    // columns to 3 and 3 announces rows 3 and 4 in full, then column 3 of rows 0 to 2.
    if (cols < oldCols)
        willChange(0, cols, std::min(rows, oldRows), oldCols - cols);
    // The range leaves out its end, as in setRowHeight.
    if (rows < oldRows && m_recorder)
        m_recorder->willChangeHeights(*this, rows, oldRows);

    // Going on from the iterator that erase returns keeps the loop valid while entries are
    // removed.
    const auto dropOutside = [&](auto& map) {
        for (auto it = map.begin(); it != map.end();) {
            const int r = int(it->first >> 32);
            const int c = int(uint32_t(it->first));
            it = (r >= rows || c >= cols) ? map.erase(it) : std::next(it);
        }
    };
    if (rows < oldRows || cols < oldCols) {
        dropOutside(m_kinds);
        dropOutside(m_pictures);
    }
    m_rows.resize(size_t(rows));
    // The place of a row's ends depends on the column count, so a new width means laying out the
    // whole array again. When only the rows change, it is enough to cut or extend its tail.
    if (cols != oldCols) {
        std::vector<uint32_t> ends(size_t(rows) * size_t(cols), 0);
        for (int r = 0; r < std::min(rows, oldRows); ++r) {
            const uint32_t* from = m_ends.data() + size_t(r) * size_t(oldCols);
            uint32_t* to = ends.data() + size_t(r) * size_t(cols);
            const int kept = std::min(cols, oldCols);
            std::copy(from, from + kept, to);
            // Added columns repeat the last kept end, which makes them empty: 2, 5, 9 widened to
            // four columns becomes 2, 5, 9, 9. Narrowed to two, the row string is cut to 5
            // characters; with no columns left it becomes empty.
            const uint32_t last = kept > 0 ? to[kept - 1] : 0;
            std::fill(to + kept, to + cols, last);
            m_rows[size_t(r)].truncate(qsizetype(last));
        }
        m_ends = std::move(ends);
    } else {
        m_ends.resize(size_t(rows) * size_t(cols), 0);
    }
    m_heights.resize(size_t(rows), 0);
    m_cols.resize(size_t(cols));
    changed(true);
}

void Roster::setRowHeight(int row, int height)
{
    if (row < 0 || row >= int(m_heights.size()) || m_heights[size_t(row)] == height)
        return;
    // Heights have their own announcement, apart from willChange, and it too must come before the
    // old value is overwritten.
    if (m_recorder)
        m_recorder->willChangeHeights(*this, row, row + 1);
    m_heights[size_t(row)] = height;
    changed(false);
}

void Roster::setColumn(int col, const RColSet& setting)
{
    if (col < 0 || col >= colCount() || m_cols[size_t(col)] == setting)
        return;
    // Column settings, like the title, font, colour and paper below, are only reported after the
    // change; the recorder gets no call beforehand.
    m_cols[size_t(col)] = setting;
    changed(false);
}

void Roster::setTitle(const QString& title)
{
    if (m_settings.Title == title)
        return;
    m_settings.Title = title;
    changed(false);
}

void Roster::setFontName(const QString& name)
{
    if (m_settings.FontName == name)
        return;
    m_settings.FontName = name;
    changed(false);
}

void Roster::setFontSize(const QString& size)
{
    if (m_settings.FontSize == size)
        return;
    m_settings.FontSize = size;
    changed(false);
}

void Roster::setFixColor(int colour)
{
    if (m_settings.FixColor == colour)
        return;
    m_settings.FixColor = colour;
    changed(false);
}

void Roster::setPrintPaper(const RPaperSettingTexts& paper)
{
    if (m_printPaper == paper)
        return;
    m_printPaper = paper;
    changed(false);
}
