#pragma once

#include <optional>

#include "model/model.h"
#include "render/fieldvalue.h"
#include "render/pagecanvas.h"
#include "render/textlayout.h"

// Composing the document's page from its element list, shared by the screen and the printer.
namespace render {

// What the composition needs to know of the designer beside the model.
struct CompositionState
{
    bool editMode = false; // list fields as name tags rather than roster values
    int currentRow = 0;    // the roster row shown in data display mode; below 1: none
    int pageWidth = 0;     // the page image's size, the clip of name tags
    int pageHeight = 0;
    // Where in a run the page is, for computed fields; none on the screen, where a field
    // computes as for the current row alone.
    const RunPlace* place = nullptr;
};

// The roster cell behind a list field, or none when its column or the row is missing.
std::optional<RListCell> rosterCell(const Model& model, int row, int column);

// Measures element r at scale 1: kind "1" its text (its whole W x H box when it is fitted to it
// or written vertically in it), kind "18" its column's name (byName) or the
// current row's value; any other kind, or a missing cell, measures 0 x 0.
TextMetrics GetTextWidthHeight(const Model& model, int r, bool byName, int currentRow);

// Draws every element of the list in order, later elements over earlier ones. Drawing never
// changes the model: a list field whose box is not sized yet is drawn at its column name's size.
// An element that cannot be drawn (a list field whose column or row is missing, a picture
// number without a decodable picture, a box of no size) is skipped and the rest drawn.
void composePage(const Model& model, PageCanvas& canvas, const CompositionState& state);

// The list fields that a composition in this state would draw as text keep the size they are
// drawn at: a box side below 1 takes the size of the column's name at the field's font, and
// X2, Y2 follow the box. The designer runs it before each composition, so the size a field was
// first shown at is the one saved and hit-tested, and does not change with the row shown.
void fillListFieldSizes(Model& model, const CompositionState& state);

// The element kinds, each on its own; composePage calls them.
void drawFixedText(const Model& model, int r, PageCanvas& canvas);
void drawListField(const Model& model, int r, PageCanvas& canvas, const CompositionState& state);
void drawPictureElement(const Model& model, int r, PageCanvas& canvas);

} // namespace render
