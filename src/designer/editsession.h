#pragma once

// The designer's interaction state, kept apart from the window so that what a press, a move
// or a release does to it can be reasoned about (and tested) without one.
namespace designer {

// The placement tool armed on the edit toolbar; Select when none is.
enum class Tool {
    Select,
    Text,
    List,
    Picture,
    Line,
    Box,
};

// What the caret shows on the page.
enum class CaretKind {
    None,
    Cross,   // the insertion point of a new text
    Frame,   // the frame around a selected text or list field
    List,    // a list field being placed
    Box,     // a box being placed or selected
    Line,    // a line being placed or selected
    Picture, // a picture being placed or selected
};

} // namespace designer
