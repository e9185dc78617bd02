#pragma once

// Lets GoogleTest print Qt text as text, so a failed comparison of a message or a cell shows the
// words instead of a dump of UTF-16 units. Every test file gets it through the build.
#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}
