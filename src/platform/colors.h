#pragma once

#include <QColor>

namespace platform {

// System colour codes as they occur in saved colours (0x80000000 + index).
namespace SysColor {
constexpr int ActiveCaption = int(0x80000002u);
constexpr int Window = int(0x80000005u);
constexpr int WindowText = int(0x80000008u);
constexpr int AppWorkspace = int(0x8000000Cu);
constexpr int Highlight = int(0x8000000Du);
constexpr int HighlightText = int(0x8000000Eu);
constexpr int BtnFace = int(0x8000000Fu);
constexpr int BtnShadow = int(0x80000010u);
constexpr int HotLight = int(0x8000001Au);
constexpr int GradientInactiveCaption = int(0x8000001Cu);
} // namespace SysColor

// A colour value with red in the low byte (0x00BBGGRR), or a system colour code.
QColor toQColor(int value);
// The 0x00BBGGRR value of a colour.
int fromQColor(const QColor& color);

} // namespace platform
