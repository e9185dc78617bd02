#pragma once

#include <QRect>
#include <QSize>
#include <optional>

// Fitting a roster cell's picture into a list field's box.
namespace render {

// The size of a picture of pictureWidth x pictureHeight scaled, enlarged or reduced, to fit
// inside boxWidth x boxHeight with its proportions kept. The scale factor is held with four
// decimals and the sides are the exact quotients truncated, so a 300 x 200 picture in a 100 x 80
// box is 100 x 66 and 1152 x 1023 in 276 x 113 is 127 x 112.
// Nothing fits (no value) when any side is 0 or less.
std::optional<QSize> fitPicture(int pictureWidth, int pictureHeight, int boxWidth, int boxHeight);

// Where a fitted picture of size `fitted` sits in the box at (x, y) of boxWidth x boxHeight.
// lcr: 0 left, 1 centre, 2 right; tcb: 0 top, 1 middle, 2 bottom.
QRect placeFitted(int x, int y, int boxWidth, int boxHeight, QSize fitted, int lcr, int tcb);

} // namespace render
