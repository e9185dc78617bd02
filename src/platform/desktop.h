#pragma once

#include <QString>

namespace platform {

// The user's roaming application-data folder (no trailing separator).
QString applicationDataFolder();
// The user's documents folder.
QString documentsFolder();
// The folder of the running executable.
QString executableFolder();
// Creates one folder whose parent exists; true when it exists afterwards.
bool createFolder(const QString& path);
// The screen's logical pixels per inch (96 under the offscreen platform).
int screenPixelsPerInch();
// Asks the desktop to open a web address.
bool openWebAddress(const QString& url);

} // namespace platform
