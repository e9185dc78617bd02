#pragma once

#include <QString>

// The navigator's start-up option, kept in the small file "Navi.csv" of the data folder: three
// CR LF lines, "Vantory,Pagora", "3,0", then "1" to open the navigator at start-up or "0" not to.
namespace navigator {

inline const QString OptionFileName = QStringLiteral("Navi.csv");

struct StartOption
{
    bool on = true; // a missing file counts as on
    QString error;  // why an existing file could not be read; empty when it was
};

StartOption readStartOption(const QString& path);
// Writes the file whole (a failed write leaves the old one); the reason when it failed.
QString writeStartOption(const QString& path, bool on);

} // namespace navigator
