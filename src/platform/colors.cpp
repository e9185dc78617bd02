/*
 * Converts between integer colours with red in the low byte and QColor, taking system colour codes
 * from a fixed palette rather than the desktop's theme; the way back gives plain values only, so a
 * system code does not survive a round trip.
 */
#include "platform/colors.h"

namespace platform {

QColor toQColor(int value)
{
    const uint32_t v = uint32_t(value);
    // Only a top byte of exactly 0x80 marks a system code.
    if ((v & 0xFF000000u) == 0x80000000u) {
        switch (int(v)) {
        case SysColor::BtnFace:
            return QColor(240, 240, 240);
        case SysColor::BtnShadow:
            return QColor(160, 160, 160);
        case SysColor::Highlight:
            return QColor(0, 120, 215);
        case SysColor::HighlightText:
            return QColor(255, 255, 255);
        case SysColor::ActiveCaption:
            return QColor(153, 180, 209);
        case SysColor::GradientInactiveCaption:
            return QColor(215, 228, 242);
        case SysColor::AppWorkspace:
            return QColor(171, 171, 171);
        case SysColor::HotLight:
            return QColor(0, 102, 204);
        case SysColor::Window:
            return QColor(255, 255, 255);
        case SysColor::WindowText:
            return QColor(0, 0, 0);
        default:
            return QColor(0, 0, 0);
        }
    }
    // Any other top byte is dropped: 0x00D77800 gives (0, 120, 215).
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

int fromQColor(const QColor& color)
{
    return color.red() | (color.green() << 8) | (color.blue() << 16);
}

} // namespace platform
