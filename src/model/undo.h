#pragma once

#include "model/model.h"
#include "model/roster.h"

#include <optional>
#include <vector>

// The parts of the open file an undo step keeps: only what one command changed, so that the
// history of a big roster costs about what its edits touched, never a copy of the roster.
namespace undo {

using ::CellRect;

// What a roster command is about to change: rectangles of cells and a run of row heights
// [heightsFrom, heightsTo). Growth of the table is found by the sizes before and after.
struct RosterScope
{
    std::vector<CellRect> cells;
    int heightsFrom = 0;
    int heightsTo = 0;
};

// The cells of a rectangle, row by row. Their texts are kept end to end in one string, and
// each cell's length in seven bits a byte (a byte below 128 ends it), so a block of short
// cells costs its characters and about one byte a cell; the rare picture cell is kept whole
// beside them.
struct CellBlock
{
    CellRect rect; // clipped to the table it was taken from
    QString texts;
    std::vector<uint8_t> lengths;
    std::vector<std::pair<int, RListCell>> pictures; // by index in the block

    // Gives back what growing the block left unused.
    void squeeze();
};

// The cells and row heights of a scope as they stood, with the table's size.
struct RosterPart
{
    int cols = 0;
    int rows = 0;
    std::vector<CellBlock> blocks;
    int heightsFrom = 0;
    std::vector<int> heights;
};

// The cells of a rectangle as they stand.
CellBlock takeBlock(const Roster& t, const CellRect& rect);
// Adds a block to the blocks of one edit, joined to the last one where it continues it.
void addBlock(std::vector<CellBlock>& blocks, CellBlock&& block);

RosterPart captureRoster(const Roster& t, const RosterScope& scope);
// The same scope after the command, together with every cell and row height the table gained
// beyond before's size, so that a redo can grow the table again.
RosterPart captureRosterAfter(const Roster& t, const RosterScope& scope, const RosterPart& before);
// Widens part's run of row heights to cover other's too, taking the heights part lacks from
// other: for two captures of one state, or of states that differ only where part has its own.
void joinHeights(RosterPart& part, const RosterPart& other);
// True when two captures of the same scope hold the same size, cells and heights.
bool samePart(const RosterPart& a, const RosterPart& b);
// Gives the table the part's size and puts its cells and heights back.
void restoreRoster(Roster& t, const RosterPart& part);

// The roster's title, font, column settings and print paper: small, so kept whole and compared.
struct RosterLook
{
    RRosterSettings settings;
    std::vector<RColSet> cols;
    RPaperSettingTexts printPaper;
};
RosterLook lookOf(const Roster& r);
bool sameLook(const RosterLook& a, const RosterLook& b);
void restoreLook(Roster& r, const RosterLook& look);

// The document as the file holds it: elements, pictures and paper.
using DocumentPart = Document;
DocumentPart documentOf(const Model& m);

// The elements, pictures and paper that differ between two states of the document. Which
// element is selected is no change of the file and is left out.
struct DocumentDiff
{
    size_t countBefore = 0;
    size_t countAfter = 0;
    std::vector<size_t> indices;    // ascending
    std::vector<RPaperData> before; // beside indices; default where index >= countBefore
    std::vector<RPaperData> after;  // beside indices; default where index >= countAfter
    std::optional<std::vector<PictureRef>> picsBefore, picsAfter;
    std::optional<RPaperSize> sizeBefore, sizeAfter;
    std::optional<RPaperSettingTexts> settingBefore, settingAfter;
    std::optional<sheet::SheetSetup> sheetBefore, sheetAfter;

    bool empty() const;
    // Folds a later diff of the same document into this one (one drag, one run of keys).
    void append(const DocumentDiff& later);
};
DocumentDiff diffDocument(const DocumentPart& before, const Model& now);
// Writes one side of the diff into the model; which element is selected stays as it is.
void applyDocument(Model& m, const DocumentDiff& d, bool after);

} // namespace undo
