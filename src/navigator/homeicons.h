#pragma once

#include <QImage>

namespace navigator {

enum class HomeIcon { Samples, Installed, Saved };

// The pictures of the home page's three buttons, 64 x 64, drawn for the program.
QImage homeIcon(HomeIcon icon);

} // namespace navigator
