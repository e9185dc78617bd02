#pragma once

#include "model/model.h"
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
};

// The roster cell behind a list field, or none when its column or the row is missing.
const RListCell* rosterCell(const Model& model, int row, int column);

// Measures element r at scale 1: kind "1" its text, kind "18" its column's name (byName) or the
// current row's value; any other kind, or a missing cell, measures 0 x 0.
TextMetrics GetTextWidthHeight(const Model& model, int r, bool byName, int currentRow);

// Draws every element of the list in order, later elements over earlier ones. A list field's
// box size is filled in from its column's name when not yet set, and its X2, Y2 follow its box.
// An element that cannot be drawn (a list field whose column or row is missing, a picture
// number without a decodable picture, a box of no size) is skipped and the rest drawn.
void composePage(Model& model, PageCanvas& canvas, const CompositionState& state);

// The element kinds, each on its own; composePage calls them.
void drawFixedText(Model& model, int r, PageCanvas& canvas);
void drawListField(Model& model, int r, PageCanvas& canvas, const CompositionState& state);
void drawPictureElement(Model& model, int r, PageCanvas& canvas);

} // namespace render
