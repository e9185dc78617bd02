#pragma once

#include <QIcon>
#include <QPixmap>

// The program's icon, drawn rather than shipped: a sheet with a roster grid.
QPixmap programPixmap(int size);
QIcon programIcon();
