/*
 * Turns a handle drag into new corner coordinates for one element, and carries out the commands
 * that straighten a line or restore a picture's proportions. For a box, dragHandle first writes
 * the pointer position to the corner, then CheckPicSize pushes that corner back if the box got too
 * small, and last followCorners derives W and H; taking the size earlier would record one the
 * limit then changes. Nothing is kept between calls.
 */
#include "designer/handlegeometry.h"

#include <cstdint>

namespace designer {

namespace {

// Keeps the low 32 bits of v read as signed, so 2147483648 comes back as -2147483648.
int32_t wrap(int64_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
}

// A picture and a barcode are boxes that keep their size in W and H beside their corners.
bool sizedBox(CaretKind kind)
{
    return kind == CaretKind::Picture || kind == CaretKind::Barcode;
}

void followCorners(RPaperData& e)
{
    e.W = wrap(int64_t(e.X2) - e.X1);
    e.H = wrap(int64_t(e.Y2) - e.Y1);
}

} // namespace

QPoint handleTopLeft(int x, int y)
{
    // PSWidth / 2 is 5 in whole numbers: the point (100, 50) gives (95, 45), and the square covers
    // 95 to 105 across.
    return QPoint(wrap(int64_t(x) - PSWidth / 2), wrap(int64_t(y) - PSWidth / 2));
}

QPoint handlePoint(const RPaperData& e, int n)
{
    switch (n) {
    case 1:
        return {e.X1, e.Y1};
    case 2:
        return {e.X2, e.Y1};
    case 3:
        return {e.X2, e.Y2};
    default:
        return {e.X1, e.Y2};
    }
}

bool dragHandle(RPaperData& e, int n, CaretKind kind, int x, int y)
{
    switch (n) {
    case 1:
        if (kind != CaretKind::Line && !sizedBox(kind))
            return false;
        e.X1 = x;
        e.Y1 = y;
        if (sizedBox(kind)) {
            CheckPicSize(e, 1);
            followCorners(e);
        }
        return true;
    case 2:
        e.X2 = x;
        e.Y1 = y;
        // No kind check here: the overlay hides handles 2 and 4 for a line, so its drags do not
        // bring a line to this size limit.
        CheckPicSize(e, 2);
        followCorners(e);
        return true;
    case 3:
        if (kind != CaretKind::Line && !sizedBox(kind))
            return false;
        e.X2 = x;
        e.Y2 = y;
        if (sizedBox(kind))
            CheckPicSize(e, 3);
        followCorners(e);
        return true;
    case 4:
        e.X1 = x;
        e.Y2 = y;
        CheckPicSize(e, 4);
        followCorners(e);
        return true;
    default:
        return false;
    }
}

void CheckPicSize(RPaperData& e, int r)
{
    // A width of exactly 10 passes. With X1 = 100 and X2 = 104, handles 1 and 4 set X1 to 94,
    // handles 2 and 3 set X2 to 110.
    if (wrap(int64_t(e.X2) - MinPictureSide) < e.X1) {
        if (r == 1 || r == 4)
            e.X1 = wrap(int64_t(e.X2) - MinPictureSide);
        else
            e.X2 = wrap(int64_t(e.X1) + MinPictureSide);
    }
    if (wrap(int64_t(e.Y2) - MinPictureSide) < e.Y1) {
        if (r == 1 || r == 2)
            e.Y1 = wrap(int64_t(e.Y2) - MinPictureSide);
        else
            e.Y2 = wrap(int64_t(e.Y1) + MinPictureSide);
    }
}

void makeLineHorizontal(RPaperData& e)
{
    if (e.Y1 < e.Y2)
        e.Y2 = e.Y1;
    else
        e.Y1 = e.Y2;
}

void makeLineVertical(RPaperData& e)
{
    if (e.X1 < e.X2)
        e.X2 = e.X1;
    else
        e.X1 = e.X2;
}

void restorePictureAspect(RPaperData& e)
{
    // A natural side of 0 has no proportions to restore.
    if (e.W0 == 0 || e.H0 == 0)
        return;
    const double natural = double(e.W0) / double(e.H0);
    bool wider; // the shown box is wider than the natural proportions
    if (e.H != 0)
        wider = natural < double(e.W) / double(e.H);
    else
        wider = e.W > 0; // W / 0 is +infinity for W > 0; 0 / 0 compares false
    // A natural 400 x 300 shown at 200 x 100 is wider (1.33 < 2), so W becomes 400 * 100 / 300 =
    // 133, the fraction cut off. Shown at 200 x 200 it is not, and H becomes 150.
    if (wider) {
        e.W = int(double(wrap(int64_t(e.W0) * e.H)) / double(e.H0));
        e.X2 = wrap(int64_t(e.X1) + e.W);
    } else {
        e.H = int(double(wrap(int64_t(e.H0) * e.W)) / double(e.W0));
        e.Y2 = wrap(int64_t(e.Y1) + e.H);
    }
}

} // namespace designer
