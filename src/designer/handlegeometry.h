#pragma once

#include "designer/editsession.h"
#include "model/records.h"

#include <QPoint>

// The handles of a selected line, picture or barcode and the geometry commands of the line and
// picture panel, as plain rules on one element.
namespace designer {

// Side of a handle square.
constexpr int PSWidth = 11;
// Smallest picture side its handles leave.
constexpr int MinPictureSide = 10;

// Top-left corner of the handle for the point (x, y): its centre pixel lies on the point.
QPoint handleTopLeft(int x, int y);

// The point handle n (1 top-left or start, 2 top-right, 3 bottom-right or end, 4 bottom-left)
// stands for.
QPoint handlePoint(const RPaperData& e, int n);

// Moves the point of handle n to (x, y). kind is the caret's kind of the selection (a line,
// a picture or a barcode); handles 1 and 3 act only for those, 2 and 4 always. A line's W and
// H follow its end point only; a picture or a barcode keeps at least 10 x 10 and W, H follow
// its corners.
// False when nothing was written.
bool dragHandle(RPaperData& e, int n, CaretKind kind, int x, int y);

// After handle r moved: the moved side gives way so that the picture stays 10 x 10 at least.
void CheckPicSize(RPaperData& e, int r);

// Both ends take the smaller y (horizontal) or the smaller x (vertical).
void makeLineHorizontal(RPaperData& e);
void makeLineVertical(RPaperData& e);

// Shrinks the picture about its top-left corner to the largest box of its natural
// proportions W0 x H0 inside W x H. A picture without a natural size is left alone.
void restorePictureAspect(RPaperData& e);

} // namespace designer
