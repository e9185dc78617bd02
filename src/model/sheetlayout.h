#pragma once

#include <QLine>
#include <QRect>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// Many documents on one sheet of card or label stock (面付け). Lengths are whole tenths of a
// millimetre, the precision stock is sold in, so that the arithmetic is exact and a layout
// written and read again is the same layout.
namespace sheet {

struct Layout
{
    QString name;
    int paperWidth = 2100; // A4 portrait
    int paperHeight = 2970;
    int columns = 1;
    int rows = 1;
    int left = 0; // the first cell's left and top edges on the sheet
    int top = 0;
    int pitchX = 0; // from one cell's left edge to the next one's
    int pitchY = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    int radius = 0; // only for the outline guide drawn around a cell

    bool operator==(const Layout&) const = default;
    int cellsPerSheet() const { return columns * rows; }
};

// One document per sheet of its own size: what a document the size of its paper prints.
Layout onePerSheet(int width, int height);

// Why a layout cannot be used (Japanese, for a message), or nothing when it can: at least one
// cell, cells of some size that neither overlap nor leave the paper.
std::optional<QString> problemOf(const Layout& layout);

// The layouts of common card and label stock, named by their layout, never by a product.
const std::vector<Layout>& builtInLayouts();
// A built-in or one of `own` by its name.
std::optional<Layout> findLayout(const QString& name, const std::vector<Layout>& own = {});

enum class Order { AcrossThenDown, DownThenAcross };

// How a run puts the rows on sheets.
struct Imposition
{
    Order order = Order::AcrossThenDown;
    int start = 1;  // the first cell to use on the first sheet, counted from 1 in `order`
    int copies = 1; // of each row, side by side
    bool cutMarks = false;
    int offsetX = 0; // printer feed correction, tenths of a millimetre, added to every cell
    int offsetY = 0;

    bool operator==(const Imposition&) const = default;
};

// A run's documents are its rows in order, each row's copies one after another.
int documentCount(const Imposition& run, int rows);
// Which of the run's rows (counted from 0) the n-th document shows.
int rowOfDocument(const Imposition& run, int n);
// What a document prints on, kept with it: one document per sheet of its own paper (today's
// print), or the cells of a layout filled as the imposition says.
struct SheetSetup
{
    bool imposed = false;
    Layout layout;
    Imposition run;

    bool operator==(const SheetSetup&) const = default;
};

// Where the n-th document of a run lands.
struct Slot
{
    int sheet = 0;
    int cell = 0; // on that sheet, in the order the cells fill
};
Slot slotOf(const Layout& layout, const Imposition& run, int n);
// The sheets a run of `documents` documents takes.
int sheetCount(const Layout& layout, const Imposition& run, int documents);

// A cell's rectangle on the sheet in tenths of a millimetre, the cell counted in `order`.
QRect cellRect(const Layout& layout, int cell, Order order);
// A rectangle in tenths of a millimetre in device pixels at the given resolution, moved by the
// printer's feed correction and back by the part of the paper the device cannot reach
// (its printable area's top-left corner, in device pixels).
QRect toDevice(const QRect& tenths, double dpiX, double dpiY, QPoint correction = {},
               QPoint unreachable = {});

// Cut marks: short lines in the margins, outside every cell, in line with the cells' edges.
std::vector<QLine> cutMarks(const Layout& layout);

// A layout as one line of text and back: the form the data folder and the file keep.
QString toText(const Layout& layout);
std::optional<Layout> fromText(const QString& line);

// A document's setup as the file keeps it, after everything a reader of the older format
// reads, so that such a reader never meets it: a tag line and "key=value" lines in UTF-8.
// Keys it does not know are skipped, so later additions stay readable here.
QByteArray setupBlock(const SheetSetup& setup);
// Nothing when the block is not a setup or does not hold a layout that can be used.
std::optional<SheetSetup> readSetupBlock(const QByteArray& block);

// The user's own layouts: one per line of a UTF-8 text file in the data folder. Lines that do
// not read as a layout are skipped rather than losing the rest.
std::vector<Layout> readOwnLayouts(const QString& path);
// Empty on success, otherwise why the file could not be written.
QString writeOwnLayouts(const QString& path, const std::vector<Layout>& layouts);

} // namespace sheet
