#include "render/textfit.h"

#include "model/fieldstyle.h"

#include <algorithm>
#include <cmath>

namespace render {

namespace {

// The whole pixels a length needs, as CellFont::width rounds an advance: scaling leaves a hair
// above a whole value that must not cost a pixel.
int wholePixels(double length)
{
    return int(std::ceil(length - 1e-6));
}

// The largest h in [low, high] for which `ok` holds, `ok` holding for every height below one
// for which it holds; none (low - 1) when it fails at low already.
template <typename Ok> int largestHeight(int low, int high, Ok ok)
{
    if (high < low || !ok(low))
        return low - 1;
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (ok(mid))
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

// The stretch that narrows `length` to `room`, nudged down until its rounded length fits.
double stretchInto(double length, int room)
{
    double s = double(room) / length;
    while (s > 0 && wholePixels(length * s) > room)
        s *= 1.0 - 1e-9;
    return s;
}

} // namespace

FittedFont fitFont(int startHeight, const FitLimits& limits, int alongRoom, int acrossRoom,
                   const std::function<double(int)>& along, const std::function<int(int)>& across)
{
    const int minimum =
        limits.minFontHeight > 0 ? limits.minFontHeight : field::DefaultMinFontHeight;
    // A font already below the minimum is never grown to it.
    const int low = std::max(1, std::min(minimum, startHeight));
    const int high = std::max(low, startHeight);

    const auto alongFits = [&](int h, double stretch) {
        return wholePixels(along(h) * stretch) <= alongRoom;
    };
    if (across(high) <= acrossRoom && alongFits(high, 1.0))
        return {high, 1.0, true};

    // Condensing does nothing for the depth of the lines, so that alone may force a smaller font.
    int h = largestHeight(low, high, [&](int v) { return across(v) <= acrossRoom; });
    const bool deepFits = h >= low;
    if (!deepFits)
        h = low;

    if (!limits.condense) {
        const int fit = largestHeight(low, h, [&](int v) { return alongFits(v, 1.0); });
        if (fit < low)
            return {low, 1.0, false};
        return {fit, 1.0, deepFits};
    }

    const double length = along(h);
    if (alongFits(h, 1.0))
        return {h, 1.0, deepFits};
    if (length > 0 && double(alongRoom) / length >= MinCondense)
        return {h, stretchInto(length, alongRoom), deepFits};
    // Condensed as far as it goes, the text is then made smaller.
    const int fit = largestHeight(low, h, [&](int v) { return alongFits(v, MinCondense); });
    if (fit < low)
        return {low, MinCondense, false};
    return {fit, MinCondense, deepFits};
}

FittedText fitText(const QString& text, const QString& fontName, int fontHeight,
                   platform::FontStyle style, QSize box, const FitLimits& limits)
{
    FittedText fitted;
    const platform::CellFont own(fontName, fontHeight, style);
    if (textLines(text).isEmpty()) {
        fitted.font = {fontHeight, 1.0, true};
        fitted.metrics = measureText(own, text);
        return fitted;
    }
    // A height of 0 or below names the default or an em size; the search runs on cell heights.
    const int start = fontHeight > 0 ? fontHeight : own.lineHeight();
    const QStringList lines = textLines(text);
    const auto along = [&](int h) {
        const platform::CellFont font(fontName, h, style);
        double longest = 0;
        for (const QString& line : lines)
            longest = std::max(longest, font.advance(line));
        return longest;
    };
    const auto across = [&](int h) {
        return int(lines.size()) * platform::CellFont(fontName, h, style).lineHeight();
    };
    fitted.font = fitFont(start, limits, box.width(), box.height(), along, across);
    if (fitted.font.height == start && fitted.font.stretch == 1.0)
        fitted.font.height = fontHeight; // drawn exactly as an unfitted text
    const platform::CellFont font(fontName, fitted.font.height, style);
    fitted.metrics = measureText(font, text);
    if (fitted.font.stretch != 1.0) {
        int w = 0;
        for (const QString& line : lines)
            w = std::max(w, wholePixels(font.advance(line) * fitted.font.stretch));
        fitted.metrics.W = w;
    }
    return fitted;
}

} // namespace render
