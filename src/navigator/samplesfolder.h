#pragma once

#include <QString>
#include <functional>

namespace navigator {

// The folder holding the shipped samples, found from the program's own folder so that neither a
// build tree nor an installed copy needs a path compiled in. In the build tree (and a program
// folder copied as a whole) the samples sit beside the program as "Navi"; under an installation
// prefix the program is in <prefix>/bin and the samples in <prefix>/share/vantory-tavelin/Navi.
// The folder beside the program wins when both exist, so a build run from its own tree never
// picks up an older installed copy. When neither exists the folder beside the program is
// returned; the navigator then lists nothing, as for any missing folder.
QString samplesFolderFor(const QString& executableFolder,
                         const std::function<bool(const QString&)>& isFolder);

// The same, looking at the file system.
QString samplesFolderFor(const QString& executableFolder);

} // namespace navigator
