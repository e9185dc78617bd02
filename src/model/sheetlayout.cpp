/*
 * Works out where the documents of a print run land on sheets of card or label stock, and keeps
 * layouts and run settings as text. A document number goes through slotOf to a sheet and cell,
 * through cellRect to a rectangle in tenths of a millimetre, and through toDevice to pixels. The
 * geometry functions hold no state and do not validate the layout they are given. problemOf is the
 * gate for that: fromText applies it, so layouts read from a file or a setup block have passed it.
 */
#include "model/sheetlayout.h"

#include "common/messages.h"
#include "model/tformdata.h"

#include <QFile>
#include <QStringDecoder>
#include <algorithm>
#include <cmath>
#include <set>

namespace sheet {

namespace {

// More cells than any stock has: a typing slip must not make a run of millions of cells.
constexpr int MaxCells = 1000;
// Cut marks start this far outside the cells and are this long.
constexpr int MarkGap = 10;
// Like the layouts these are tenths of a millimetre: the gap is 1 mm and a full mark 5 mm.
constexpr int MarkLength = 50;

// The arguments follow the order of Layout's members, which the braces below fill by position.
// Nearly all are int, so reordering the members would still compile and quietly mix up the
// built-in table.
Layout layout(const char* name, int paperWidth, int paperHeight, int columns, int rows, int left,
              int top, int pitchX, int pitchY, int cellWidth, int cellHeight, int radius = 0)
{
    return {QString::fromUtf8(name),
            paperWidth,
            paperHeight,
            columns,
            rows,
            left,
            top,
            pitchX,
            pitchY,
            cellWidth,
            cellHeight,
            radius};
}

// 2100 gives "210" and 423 gives "42.3". The sign is taken off first because -5 / 10 is 0 and
// would lose its minus; this way -5 gives "-0.5".
QString millimetres(int tenths)
{
    const QString sign = tenths < 0 ? QStringLiteral("-") : QString();
    tenths = std::abs(tenths);
    return tenths % 10 == 0 ? sign + QString::number(tenths / 10)
                            : sign + QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10);
}

// Millimetres with at most one decimal, as written by millimetres(); nothing for anything else.
std::optional<int> tenthsOf(const QString& text)
{
    const QString t = text.trimmed();
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    bool ok = false;
    // Without a point the text is whole millimetres: "210" gives 2100. The limit of 100000 keeps
    // the multiplication by ten well inside an int.
    if (dot < 0) {
        const int whole = t.toInt(&ok);
        if (!ok || std::abs(whole) > 100000)
            return std::nullopt;
        return whole * 10;
    }
    // Exactly one digit must follow the point, so "42." and "42.30" are refused rather than
    // rounded.
    if (t.size() - dot != 2 || !t.at(dot + 1).isDigit())
        return std::nullopt;
    // The minus is read from the text, since "-0" converts to plain 0. "-0.5" has whole 0 and
    // tenth 5 and comes out as -5; without the flag it would be +5.
    const QString wholePart = t.left(dot);
    const bool negative = wholePart.startsWith(QLatin1Char('-'));
    const int whole = wholePart.toInt(&ok);
    if (!ok || std::abs(whole) > 100000)
        return std::nullopt;
    const int tenth = t.at(dot + 1).digitValue();
    return whole * 10 + (negative ? -tenth : tenth);
}

} // namespace

// The single cell covers the whole paper: one column, one row and the zero margins come from
// Layout's defaults.
Layout onePerSheet(int width, int height)
{
    Layout l;
    l.name = QStringLiteral("1面");
    l.paperWidth = l.cellWidth = l.pitchX = width;
    l.paperHeight = l.cellHeight = l.pitchY = height;
    return l;
}

// The checks build on each other: the counts are known to be at least one before the edges are
// worked out from columns - 1 and rows - 1. The first problem found is the one reported.
std::optional<QString> problemOf(const Layout& l)
{
    if (l.columns < 1 || l.rows < 1)
        return messages::CellsBelowOne;
    // Multiplied in 64 bits, since 50000 by 50000 would overflow an int before it could be
    // compared with the limit.
    if (int64_t(l.columns) * l.rows > MaxCells)
        return messages::TooManyCellsOnSheet.arg(MaxCells);
    if (l.paperWidth <= 0 || l.paperHeight <= 0)
        return messages::PaperSizeMissing;
    if (l.cellWidth <= 0 || l.cellHeight <= 0)
        return messages::CellSizeMissing;
    // The pitch matters only when there is a second cell in that direction, so a layout of one
    // column may leave pitchX at 0.
    if ((l.columns > 1 && l.pitchX < l.cellWidth) || (l.rows > 1 && l.pitchY < l.cellHeight))
        return messages::CellsOverlap;
    // The far edges of the last column and row. For the first built-in layout, 140 + 1 * 910 + 910
    // = 1960 fits in 2100, and 110 + 4 * 550 + 550 = 2860 fits in 2970.
    const int64_t right = int64_t(l.left) + int64_t(l.columns - 1) * l.pitchX + l.cellWidth;
    const int64_t bottom = int64_t(l.top) + int64_t(l.rows - 1) * l.pitchY + l.cellHeight;
    if (l.left < 0 || l.top < 0 || right > l.paperWidth || bottom > l.paperHeight)
        return messages::CellsOffPaper;
    return std::nullopt;
}

const std::vector<Layout>& builtInLayouts()
{
    // Lengths in tenths of a millimetre. Sheets of cards cut apart along their edges have no
    // gaps; labels on a backing sheet may have them.
    static const std::vector<Layout> layouts = {
        layout("A4 10面 91×55mm", 2100, 2970, 2, 5, 140, 110, 910, 550, 910, 550),
        layout("A4 10面 86×54mm", 2100, 2970, 2, 5, 140, 95, 960, 560, 860, 540, 30),
        layout("A4 12面 86.4×42.3mm", 2100, 2970, 2, 6, 186, 212, 864, 423, 864, 423),
        layout("A4 8面 90×60mm", 2100, 2970, 2, 4, 150, 285, 900, 600, 900, 600),
        layout("A4 2面 100×148mm", 2100, 2970, 2, 1, 50, 745, 1000, 1480, 1000, 1480),
        layout("A4 21面 70×42.3mm", 2100, 2970, 3, 7, 0, 4, 700, 423, 700, 423),
        layout("A4 24面 70×33.9mm", 2100, 2970, 3, 8, 0, 129, 700, 339, 700, 339),
        layout("A4 4面 105×148.5mm", 2100, 2970, 2, 2, 0, 0, 1050, 1485, 1050, 1485),
        layout("Letter 10面 88.9×50.8mm", 2159, 2794, 2, 5, 191, 127, 889, 508, 889, 508),
        layout("Letter 6面 101.6×76.2mm", 2159, 2794, 2, 3, 64, 254, 1016, 762, 1016, 762),
        layout("Letter 30面 66.7×25.4mm", 2159, 2794, 3, 10, 48, 127, 699, 254, 667, 254, 20),
    };
    // Built at the first call and shared from then on, so the reference stays good for the
    // program's life.
    return layouts;
}

// The user's own layouts are searched first, so one named like a built-in layout hides it. Of two
// with the same name in one list the earlier wins.
std::optional<Layout> findLayout(const QString& name, const std::vector<Layout>& own)
{
    for (const std::vector<Layout>* list : {&own, &builtInLayouts()})
        for (const Layout& l : *list)
            if (l.name == name)
                return l;
    return std::nullopt;
}

// The cells before the start are skipped on the first sheet alone. With 10 cells a sheet and start
// 4, document 0 lands on sheet 0, cell 3, and document 7 gives 3 + 7 = 10, which is sheet 1, cell
// 0. A start beyond the sheet counts as its last cell, and the minimum of one cell avoids a
// division by zero.
Slot slotOf(const Layout& l, const Imposition& run, int n)
{
    const int per = std::max(l.cellsPerSheet(), 1);
    const int first = std::clamp(run.start, 1, per) - 1;
    const int at = first + n;
    return {at / per, at % per};
}

// Copies below 1 count as 1. rowOfDocument must use the same rule, or document numbers and rows
// would drift apart.
int documentCount(const Imposition& run, int rows)
{
    return rows * std::max(run.copies, 1);
}

// With 2 copies, documents 0 and 1 show row 0 and documents 2 and 3 show row 1.
int rowOfDocument(const Imposition& run, int n)
{
    return n / std::max(run.copies, 1);
}

// One more than the sheet of the last document, so cells skipped at the start count too: 8
// documents from cell 4 of 10 take two sheets.
int sheetCount(const Layout& l, const Imposition& run, int documents)
{
    // An empty run needs its own answer: document -1 would divide down to sheet 0 and claim one
    // sheet.
    if (documents <= 0)
        return 0;
    return slotOf(l, run, documents - 1).sheet + 1;
}

// On 3 columns by 7 rows, cell 4 is column 1, row 1 when filling across, and column 0, row 4 when
// filling down. The cell number is not checked against the layout; slotOf gives numbers below
// cellsPerSheet.
QRect cellRect(const Layout& l, int cell, Order order)
{
    const int cols = std::max(l.columns, 1);
    const int rows = std::max(l.rows, 1);
    const int col = order == Order::AcrossThenDown ? cell % cols : cell / rows;
    const int row = order == Order::AcrossThenDown ? cell / cols : cell % rows;
    return {l.left + col * l.pitchX, l.top + row * l.pitchY, l.cellWidth, l.cellHeight};
}

QRect toDevice(const QRect& tenths, double dpiX, double dpiY, QPoint correction, QPoint unreachable)
{
    // Both edges are rounded, not the size, so that cells side by side share their edge.
    const auto x = [&](int t) { return int(std::lround((t + correction.x()) * dpiX / 254.0)); };
    // An inch is 254 tenths of a millimetre. The correction is added before scaling because it is
    // in tenths too, while the unreachable margin is in pixels and comes off at the end.
    const auto y = [&](int t) { return int(std::lround((t + correction.y()) * dpiY / 254.0)); };
    const int left = x(tenths.left());
    const int top = y(tenths.top());
    // Left plus width is used because QRect::right() is one less than that. At 300 dpi a cell from
    // 140, 910 wide, ends at 1050 * 300 / 254 = 1240, just where its neighbour starting at 1050
    // begins.
    const int right = x(tenths.left() + tenths.width());
    const int bottom = y(tenths.top() + tenths.height());
    return QRect(left, top, right - left, bottom - top).translated(-unreachable);
}

// Needs at least one column and one row, as the outer edges are read from the sets without asking
// whether they are empty. The sets merge edges that touching cells share: the first built-in
// layout has x edges 140, 1050 and 1960, so each cut gets one mark at either end.
std::vector<QLine> cutMarks(const Layout& l)
{
    std::set<int> xs;
    std::set<int> ys;
    for (int c = 0; c < l.columns; ++c) {
        xs.insert(l.left + c * l.pitchX);
        xs.insert(l.left + c * l.pitchX + l.cellWidth);
    }
    for (int r = 0; r < l.rows; ++r) {
        ys.insert(l.top + r * l.pitchY);
        ys.insert(l.top + r * l.pitchY + l.cellHeight);
    }
    const int gridLeft = *xs.begin();
    const int gridRight = *xs.rbegin();
    const int gridTop = *ys.begin();
    const int gridBottom = *ys.rbegin();
    std::vector<QLine> marks;
    // Each mark runs from the paper's edge at most MarkLength towards the cells and stops
    // MarkGap short of them; a margin too narrow for it gets none.
    const auto along = [&](int from, int to, auto make) {
        if (to - from > 0)
            marks.push_back(make(from, to));
    };
    // Marks stand in the four outer margins, none in the gaps between cells. A grid starting at
    // 110 gets marks from 50 to 100 above it; one starting at 4 would need 0 to -6 and gets none.
    for (int x : xs) {
        along(std::max(gridTop - MarkGap - MarkLength, 0), gridTop - MarkGap,
              [x](int a, int b) { return QLine(x, a, x, b); });
        along(gridBottom + MarkGap, std::min(gridBottom + MarkGap + MarkLength, l.paperHeight),
              [x](int a, int b) { return QLine(x, a, x, b); });
    }
    for (int y : ys) {
        along(std::max(gridLeft - MarkGap - MarkLength, 0), gridLeft - MarkGap,
              [y](int a, int b) { return QLine(a, y, b, y); });
        along(gridRight + MarkGap, std::min(gridRight + MarkGap + MarkLength, l.paperWidth),
              [y](int a, int b) { return QLine(a, y, b, y); });
    }
    return marks;
}

// Tab separates the fields and a line break ends the layout, so a name holding either would spoil
// the line; they become spaces. The order of the fields is the one fromText reads.
QString toText(const Layout& l)
{
    QString name = l.name;
    name.replace(QLatin1Char('\t'), QLatin1Char(' '));
    name.replace(QLatin1Char('\n'), QLatin1Char(' '));
    name.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return QStringList{name,
                       millimetres(l.paperWidth),
                       millimetres(l.paperHeight),
                       QString::number(l.columns),
                       QString::number(l.rows),
                       millimetres(l.left),
                       millimetres(l.top),
                       millimetres(l.pitchX),
                       millimetres(l.pitchY),
                       millimetres(l.cellWidth),
                       millimetres(l.cellHeight),
                       millimetres(l.radius)}
        .join(QLatin1Char('\t'));
}

// A line must have exactly the 12 fields of toText. One bad field refuses the line as a whole, so
// no half-filled layout with default values gets out.
std::optional<Layout> fromText(const QString& line)
{
    const QStringList f = line.split(QLatin1Char('\t'));
    if (f.size() != 12 || f[0].trimmed().isEmpty())
        return std::nullopt;
    Layout l;
    l.name = f[0].trimmed();
    bool okCols = false;
    bool okRows = false;
    l.columns = f[3].toInt(&okCols);
    l.rows = f[4].toInt(&okRows);
    if (!okCols || !okRows)
        return std::nullopt;
    int* const lengths[] = {&l.paperWidth, &l.paperHeight, &l.left,       &l.top,   &l.pitchX,
                            &l.pitchY,     &l.cellWidth,   &l.cellHeight, &l.radius};
    // These are the field numbers for the members in the table above, pair by pair. Fields 3 and 4
    // are missing because they are the counts, read above as plain integers.
    const int fields[] = {1, 2, 5, 6, 7, 8, 9, 10, 11};
    for (size_t i = 0; i < std::size(fields); ++i) {
        const std::optional<int> t = tenthsOf(f[fields[i]]);
        if (!t)
            return std::nullopt;
        *lengths[i] = *t;
    }
    // Text that reads well can still describe cells that overlap or leave the paper, so the result
    // is checked before anyone prints with it.
    if (problemOf(l))
        return std::nullopt;
    return l;
}

namespace {
// The first line of a setup block. readSetupBlock refuses a block that starts otherwise, so
// changing this makes saved setups unreadable.
const QByteArray SetupTag = "Vantory Tavelin,SheetSetup";
} // namespace

// The imposed flag is not written: having a block at all means it is set, and the reader sets it
// again.
QByteArray setupBlock(const SheetSetup& setup)
{
    const Imposition& r = setup.run;
    QStringList lines = {QString::fromLatin1(SetupTag),
                         QStringLiteral("layout=") + toText(setup.layout),
                         QStringLiteral("order=%1").arg(r.order == Order::DownThenAcross ? 1 : 0),
                         QStringLiteral("start=%1").arg(r.start),
                         QStringLiteral("copies=%1").arg(r.copies),
                         QStringLiteral("cutMarks=%1").arg(r.cutMarks ? 1 : 0),
                         QStringLiteral("offsetX=%1").arg(r.offsetX),
                         QStringLiteral("offsetY=%1").arg(r.offsetY)};
    return lines.join(QStringLiteral("\r\n")).toUtf8() + "\r\n";
}

std::optional<SheetSetup> readSetupBlock(const QByteArray& block)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(block);
    if (utf8.hasError())
        return std::nullopt;
    QStringList lines = text.split(QStringLiteral("\r\n"));
    if (lines.isEmpty() || lines.front() != QString::fromLatin1(SetupTag))
        return std::nullopt;
    SheetSetup s;
    bool hasLayout = false;
    for (const QString& line : lines.mid(1)) {
        // The first equals sign splits the line, so a layout name may hold more of them. A line
        // without one is skipped, as is the empty piece after the last line break.
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        const QString key = line.left(eq);
        const QString value = line.mid(eq + 1);
        // Stays true for an unknown key, which is thereby skipped; a known key whose value is not
        // a number refuses the whole block.
        bool ok = true;
        if (key == QStringLiteral("layout")) {
            const std::optional<Layout> l = fromText(value);
            if (!l)
                return std::nullopt;
            s.layout = *l;
            hasLayout = true;
        } else if (key == QStringLiteral("order")) {
            s.run.order = value.toInt(&ok) == 1 ? Order::DownThenAcross : Order::AcrossThenDown;
        } else if (key == QStringLiteral("start")) {
            // Out-of-range numbers are pulled in rather than refused: start=5000 becomes 1000. The
            // start may still exceed the layout's cells here, since the layout line may come
            // later; slotOf limits it again.
            s.run.start = std::clamp(value.toInt(&ok), 1, MaxCells);
        } else if (key == QStringLiteral("copies")) {
            s.run.copies = std::clamp(value.toInt(&ok), 1, 99);
        } else if (key == QStringLiteral("cutMarks")) {
            s.run.cutMarks = value.toInt(&ok) == 1;
        } else if (key == QStringLiteral("offsetX")) {
            // The feed correction is kept within 20 mm either way.
            s.run.offsetX = std::clamp(value.toInt(&ok), -200, 200);
        } else if (key == QStringLiteral("offsetY")) {
            s.run.offsetY = std::clamp(value.toInt(&ok), -200, 200);
        }
        if (!ok)
            return std::nullopt;
    }
    if (!hasLayout)
        return std::nullopt;
    s.imposed = true;
    return s;
}

// A file that cannot be opened gives an empty list, the same as a file without a usable line.
std::vector<Layout> readOwnLayouts(const QString& path)
{
    std::vector<Layout> layouts;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return layouts;
    // A hand-made file of any size is read no further than a reasonable list.
    const QByteArray bytes = file.read(1 << 20);
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8(bytes);
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        QString l = line;
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
        if (const std::optional<Layout> layout = fromText(l))
            layouts.push_back(*layout);
    }
    return layouts;
}

// The layouts are not checked here: one that problemOf refuses is written all the same and skipped
// at the next reading.
QString writeOwnLayouts(const QString& path, const std::vector<Layout>& layouts)
{
    QByteArray bytes;
    for (const Layout& l : layouts)
        bytes += toText(l).toUtf8() + '\n';
    return writeWholeFile(path, bytes);
}

} // namespace sheet
