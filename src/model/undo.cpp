/*
 * Holds the before and after states an undo step needs, as small as it can, and puts them back.
 * For the roster, chosen cell rectangles and row heights are copied out before an edit and again
 * after it, and restoring writes either copy over the table. For the document, a copy taken before
 * the edit is compared with the model, only the differences are kept, and one function applies
 * either side of them. Several edits can become one step, because neighbouring cell blocks, height
 * ranges and document differences can each be joined. Selection is left out of the document's
 * differences, so it neither makes a step nor changes with one.
 */
#include "model/undo.h"

#include <algorithm>
#include <map>

namespace undo {

namespace {

// The part of the rectangle inside the table, with its far edge worked out before the near edge is
// moved to 0. Column -2 with 5 columns therefore becomes column 0 with 3, not 5. A rectangle
// wholly outside gets a width or height of 0, never a negative one.
CellRect clipped(const Roster& t, const CellRect& r)
{
    const int c1 = std::max(r.col, 0);
    const int r1 = std::max(r.row, 0);
    const int c2 = std::min(r.col + r.cols, t.colCount());
    const int r2 = std::min(r.row + r.rows, t.rowCount());
    return {c1, r1, std::max(c2 - c1, 0), std::max(r2 - r1, 0)};
}

// The range is half open: to is the first row not taken. A range empty after clamping leaves no
// heights, which joinHeights and restoreRoster take as nothing to do.
void takeHeights(const Roster& t, int from, int to, RosterPart& part)
{
    const std::vector<int>& heights = t.rowHeights();
    from = std::max(from, 0);
    to = std::min(to, int(heights.size()));
    part.heightsFrom = from;
    part.heights.clear();
    if (from < to)
        part.heights.assign(heights.begin() + from, heights.begin() + to);
}

// The first element is taken by value so that its selection can be overwritten; two elements that
// differ in nothing else count as equal.
bool sameElement(RPaperData a, const RPaperData& b)
{
    a.Select = b.Select;
    return a == b;
}

// Seven bits to a byte, lowest first, the top bit set while more follow: 300 is stored as 0xAC
// 0x02. A length below 128, zero included, takes one byte.
void appendLength(std::vector<uint8_t>& to, qsizetype length)
{
    auto n = uint64_t(length);
    while (n >= 0x80) {
        to.push_back(uint8_t(0x80 | (n & 0x7f)));
        n >>= 7;
    }
    to.push_back(uint8_t(n));
}

// Moves p past the length it reads. Nothing marks the end of the data, so it may be called only as
// many times as lengths were appended.
qsizetype readLength(const uint8_t*& p)
{
    uint64_t n = 0;
    for (int shift = 0;; shift += 7) {
        const uint8_t b = *p++;
        n |= uint64_t(b & 0x7f) << shift;
        if (b < 0x80)
            return qsizetype(n);
    }
}

} // namespace

void CellBlock::squeeze()
{
    texts.squeeze();
    lengths.shrink_to_fit();
    pictures.shrink_to_fit();
}

// Runs through the rectangle row by row. Plain text goes into one shared string with its length
// beside it, which spares a cell object for each; other cells are kept whole with their running
// index in the block.
CellBlock takeBlock(const Roster& t, const CellRect& r)
{
    CellBlock b;
    b.rect = clipped(t, r);
    b.lengths.reserve(size_t(b.rect.cols) * size_t(b.rect.rows));
    int i = 0;
    for (int y = b.rect.row; y < b.rect.row + b.rect.rows; ++y)
        for (int x = b.rect.col; x < b.rect.col + b.rect.cols; ++x, ++i) {
            // Text alone describes a cell of kind 0 without a picture, and restoreRoster rebuilds
            // it from that.
            if (t.kind(y, x) == 0 && !t.picture(y, x)) {
                const QStringView text = t.text(y, x);
                b.texts += text;
                appendLength(b.lengths, text.size());
            } else {
                b.pictures.emplace_back(i, t.cell(y, x));
                // The zero keeps one length per cell, so restoreRoster can read the lengths in
                // step with the cells.
                appendLength(b.lengths, 0);
            }
        }
    b.squeeze();
    return b;
}

// Joins b to the end of a if the row by row order survives it. When it returns false neither block
// has been touched, which lets addBlock go on using a block it has already passed as an rvalue.
bool extend(CellBlock& a, CellBlock&& b)
{
    const CellRect& x = a.rect;
    const CellRect& y = b.rect;
    // Blocks are kept row by row, so a run along one row, or rows of the same columns one
    // under the other, join by putting one after the other.
    const bool along = x.rows == 1 && y.rows == 1 && y.row == x.row && y.col == x.col + x.cols;
    const bool under = y.col == x.col && y.cols == x.cols && y.row == x.row + x.rows;
    if (!along && !under)
        return false;
    // Counted before the rectangle grows, since x refers to a.rect itself. With a block of 3
    // columns and 2 rows in a, the picture at index 1 of b moves to index 7.
    const int cells = x.cols * x.rows;
    a.texts += b.texts;
    a.lengths.insert(a.lengths.end(), b.lengths.begin(), b.lengths.end());
    for (auto& [i, cell] : b.pictures)
        a.pictures.emplace_back(i + cells, std::move(cell));
    if (along)
        a.rect.cols += y.cols;
    else
        a.rect.rows += y.rows;
    return true;
}

// Cells arriving one at a time along each row grow into one rectangle. For a 2 by 2 area, the
// first two cells make a row, the third starts a new block because its width differs, and the
// fourth completes that row, which then joins the one above.
void addBlock(std::vector<CellBlock>& blocks, CellBlock&& block)
{
    if (block.rect.cols <= 0 || block.rect.rows <= 0)
        return;
    if (!blocks.empty() && extend(blocks.back(), std::move(block))) {
        // A row just completed may now sit right under the one before it.
        while (blocks.size() >= 2 && extend(blocks[blocks.size() - 2], std::move(blocks.back())))
            blocks.pop_back();
        return;
    }
    blocks.push_back(std::move(block));
}

// A rectangle clipped to nothing still adds its empty block, so blocks match the scope's
// rectangles in number and order.
RosterPart captureRoster(const Roster& t, const RosterScope& scope)
{
    RosterPart part;
    part.cols = t.colCount();
    part.rows = t.rowCount();
    for (const CellRect& r : scope.cells)
        part.blocks.push_back(takeBlock(t, r));
    takeHeights(t, scope.heightsFrom, scope.heightsTo, part);
    return part;
}

// The state after an edit, with the cells the edit added to the table. Growing from 3 columns and
// 4 rows to 5 and 6 adds rows 4 and 5 over all five columns, then columns 3 and 4 of rows 0 to 3,
// so no new cell is taken twice.
RosterPart captureRosterAfter(const Roster& t, const RosterScope& scope, const RosterPart& before)
{
    RosterScope grown = scope;
    // New rows whole, and the new columns of the rows that were there already.
    if (t.rowCount() > before.rows)
        grown.cells.push_back({0, before.rows, t.colCount(), t.rowCount() - before.rows});
    if (t.colCount() > before.cols)
        grown.cells.push_back({before.cols, 0, t.colCount() - before.cols, before.rows});
    if (t.rowCount() > before.rows) {
        // An empty range may start anywhere, often at 0; left alone, it would pull the minimum
        // below down and take heights nobody asked for.
        if (grown.heightsFrom >= grown.heightsTo)
            grown.heightsFrom = before.rows;
        grown.heightsFrom = std::min(grown.heightsFrom, before.rows);
        grown.heightsTo = t.rowCount();
    }
    return captureRoster(t, grown);
}

// Widens part to cover both ranges: rows 2 to 3 joined with rows 3 to 5 give rows 2 to 5.
void joinHeights(RosterPart& part, const RosterPart& other)
{
    if (other.heights.empty())
        return;
    if (part.heights.empty()) {
        part.heightsFrom = other.heightsFrom;
        part.heights = other.heights;
        return;
    }
    const int from = std::min(part.heightsFrom, other.heightsFrom);
    const int to = std::max(part.heightsFrom + int(part.heights.size()),
                            other.heightsFrom + int(other.heights.size()));
    std::vector<int> joined(size_t(to - from), 0);
    for (size_t i = 0; i < other.heights.size(); ++i)
        joined[size_t(other.heightsFrom - from) + i] = other.heights[i];
    // Written second, so where the ranges overlap the heights part already had win.
    for (size_t i = 0; i < part.heights.size(); ++i)
        joined[size_t(part.heightsFrom - from) + i] = part.heights[i];
    part.heightsFrom = from;
    part.heights = std::move(joined);
}

// Compares the stored form, not the cells it stands for: the same cells divided into different
// blocks count as different. The number of blocks is checked first because the loop indexes both
// lists.
bool samePart(const RosterPart& a, const RosterPart& b)
{
    const auto sameCell = [](const std::pair<int, RListCell>& x,
                             const std::pair<int, RListCell>& y) {
        return x.first == y.first && x.second.Syu == y.second.Syu &&
               x.second.TextData == y.second.TextData && x.second.BMPData == y.second.BMPData;
    };
    if (a.cols != b.cols || a.rows != b.rows || a.heightsFrom != b.heightsFrom ||
        a.heights != b.heights || a.blocks.size() != b.blocks.size())
        return false;
    for (size_t i = 0; i < a.blocks.size(); ++i) {
        const CellBlock& x = a.blocks[i];
        const CellBlock& y = b.blocks[i];
        if (x.texts != y.texts || x.lengths != y.lengths ||
            !std::equal(x.pictures.begin(), x.pictures.end(), y.pictures.begin(), y.pictures.end(),
                        sameCell))
            return false;
    }
    return true;
}

// The table gets its size first, so that the cells and rows written afterwards exist.
void restoreRoster(Roster& t, const RosterPart& part)
{
    t.resize(part.cols, part.rows);
    // Later blocks of one edit may name cells an earlier block already holds; the earliest
    // capture is the true earlier state, so blocks are put back last to first.
    for (auto b = part.blocks.rbegin(); b != part.blocks.rend(); ++b) {
        int i = 0;
        qsizetype start = 0;
        const uint8_t* length = b->lengths.data();
        auto picture = b->pictures.begin();
        for (int y = b->rect.row; y < b->rect.row + b->rect.rows; ++y)
            for (int x = b->rect.col; x < b->rect.col + b->rect.cols; ++x, ++i) {
                // Read for picture cells too, where it is 0, to keep the pointer on the next
                // cell's length.
                const qsizetype n = readLength(length);
                // Pictures lie in ascending index order, as takeBlock and extend append them, so
                // one forward pass finds them all.
                if (picture != b->pictures.end() && picture->first == i) {
                    t.setCell(y, x, picture->second);
                    ++picture;
                } else {
                    t.setCell(y, x, 0, QStringView(b->texts).sliced(start, n), nullptr);
                }
                start += n;
            }
    }
    for (size_t i = 0; i < part.heights.size(); ++i)
        t.setRowHeight(part.heightsFrom + int(i), part.heights[i]);
}

RosterLook lookOf(const Roster& r)
{
    return {r.settings(), r.columns(), r.printPaper()};
}

bool sameLook(const RosterLook& a, const RosterLook& b)
{
    return a.settings == b.settings && a.printPaper == b.printPaper && a.cols == b.cols;
}

void restoreLook(Roster& r, const RosterLook& look)
{
    r.setTitle(look.settings.Title);
    r.setFontName(look.settings.FontName);
    r.setFontSize(look.settings.FontSize);
    r.setFixColor(look.settings.FixColor);
    r.setPrintPaper(look.printPaper);
    // The column count follows the cells, which the roster part has restored already.
    for (size_t i = 0; i < look.cols.size(); ++i)
        r.setColumn(int(i), look.cols[i]);
}

DocumentPart documentOf(const Model& m)
{
    return m.document;
}

bool DocumentDiff::empty() const
{
    return countBefore == countAfter && indices.empty() && !picsBefore && !sizeBefore &&
           !settingBefore && !sheetBefore;
}

// Elements are compared by position, not matched up. Removing A from A, B, C records A to B, B to
// C, and C to an empty element. Where one side has no element a default one stands in, keeping
// indices, before and after the same length.
DocumentDiff diffDocument(const DocumentPart& before, const Model& model)
{
    const Document& now = model.document;
    DocumentDiff d;
    d.countBefore = before.size();
    d.countAfter = now.size();
    const size_t n = std::max(d.countBefore, d.countAfter);
    for (size_t i = 0; i < n; ++i) {
        const bool inBefore = i < d.countBefore;
        const bool inAfter = i < d.countAfter;
        if (inBefore && inAfter && sameElement(before.element(i), now.element(i)))
            continue;
        d.indices.push_back(i);
        d.before.push_back(inBefore ? before.element(i) : RPaperData{});
        d.after.push_back(inAfter ? now.element(i) : RPaperData{});
    }
    if (before.pictures() != now.pictures()) {
        d.picsBefore = before.pictures();
        d.picsAfter = now.pictures();
    }
    if (!(before.paperSize() == now.paperSize())) {
        d.sizeBefore = before.paperSize();
        d.sizeAfter = now.paperSize();
    }
    if (!(before.paperSetting() == now.paperSetting())) {
        d.settingBefore = before.paperSetting();
        d.settingAfter = now.paperSetting();
    }
    if (!(before.sheetSetup() == now.sheetSetup())) {
        d.sheetBefore = before.sheetSetup();
        d.sheetAfter = now.sheetSetup();
    }
    return d;
}

// Joins a difference that starts from the state this one ends in. An element going from 1 to 2
// here and from 2 to 3 in later ends up as 1 to 3: the earlier before and the later after are
// kept. The map brings the indices back into ascending order.
void DocumentDiff::append(const DocumentDiff& later)
{
    std::map<size_t, std::pair<RPaperData, RPaperData>> merged;
    for (size_t k = 0; k < indices.size(); ++k)
        merged[indices[k]] = {before[k], after[k]};
    for (size_t k = 0; k < later.indices.size(); ++k) {
        auto [it, inserted] = merged.try_emplace(later.indices[k], later.before[k], later.after[k]);
        if (!inserted)
            it->second.second = later.after[k];
    }
    indices.clear();
    before.clear();
    after.clear();
    for (auto& [i, pair] : merged) {
        indices.push_back(i);
        before.push_back(pair.first);
        after.push_back(pair.second);
    }
    countAfter = later.countAfter;
    if (later.picsAfter) {
        if (!picsBefore)
            picsBefore = later.picsBefore;
        picsAfter = later.picsAfter;
    }
    if (later.sizeAfter) {
        if (!sizeBefore)
            sizeBefore = later.sizeBefore;
        sizeAfter = later.sizeAfter;
    }
    if (later.settingAfter) {
        if (!settingBefore)
            settingBefore = later.settingBefore;
        settingAfter = later.settingAfter;
    }
    if (later.sheetAfter) {
        if (!sheetBefore)
            sheetBefore = later.sheetBefore;
        sheetAfter = later.sheetAfter;
    }
}

// Goes to the later state when after is true, otherwise to the earlier one. Only differences are
// written, so the document must be in the state at the other end.
void applyDocument(Model& m, const DocumentDiff& d, bool after)
{
    Document& doc = m.document;
    const size_t count = after ? d.countAfter : d.countBefore;
    doc.resize(count);
    const std::vector<RPaperData>& side = after ? d.after : d.before;
    for (size_t k = 0; k < d.indices.size(); ++k) {
        const size_t i = d.indices[k];
        // This element does not exist on the side being applied; the resize has already dropped
        // it.
        if (i >= count)
            continue;
        RPaperData e = side[k];
        // The selection in force now stays, rather than the one stored with the difference.
        e.Select = doc.element(i).Select;
        doc.setElement(i, e);
    }
    // Testing the before side is enough, because both sides are always set together.
    if (d.picsBefore)
        doc.setPictures(after ? *d.picsAfter : *d.picsBefore);
    if (d.sizeBefore)
        doc.setPaperSize(after ? *d.sizeAfter : *d.sizeBefore);
    if (d.settingBefore)
        doc.setPaperSetting(after ? *d.settingAfter : *d.settingBefore);
    if (d.sheetBefore)
        doc.setSheetSetup(after ? *d.sheetAfter : *d.sheetBefore);
}

} // namespace undo
