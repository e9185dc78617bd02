/*
 * Chooses between two candidate folders placed relative to the program's own; the one-argument
 * form hands the other a test against the real file system.
 */
#include "navigator/samplesfolder.h"

#include <QDir>
#include <QFileInfo>

namespace navigator {

QString samplesFolderFor(const QString& executableFolder,
                         const std::function<bool(const QString&)>& isFolder)
{
    const QString beside = QDir::cleanPath(executableFolder + QStringLiteral("/Navi"));
    if (isFolder(beside))
        return beside;
    // Cleaned so that the browser and any message show /usr/share/..., not /usr/bin/../share/...
    const QString installed =
        QDir::cleanPath(executableFolder + QStringLiteral("/../share/vantory-tavelin/Navi"));
    if (isFolder(installed))
        return installed;
    return beside;
}

QString samplesFolderFor(const QString& executableFolder)
{
    // isDir follows symbolic links, so a link to a folder counts, while a plain file of that name
    // does not.
    return samplesFolderFor(executableFolder,
                            [](const QString& path) { return QFileInfo(path).isDir(); });
}

} // namespace navigator
