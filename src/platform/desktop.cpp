/*
 * Answers questions about the user's desktop through Qt's static services and keeps no state of
 * its own.
 */
#include "platform/desktop.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QStandardPaths>
#include <QUrl>

namespace platform {

QString applicationDataFolder()
{
    // This location is shared by all programs, so a caller has to add a subfolder of its own.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
}

QString documentsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString executableFolder()
{
    return QCoreApplication::applicationDirPath();
}

bool createFolder(const QString& path)
{
    if (path.isEmpty())
        return false;
    QDir dir;
    if (dir.exists(path))
        return true;
    // mkdir makes the last path component only and fails when the parent is missing.
    return dir.mkdir(path);
}

int screenPixelsPerInch()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return 96;
    // Rounded to the nearest whole number, so 95.6 counts as 96.
    const int dpi = qRound(screen->logicalDotsPerInch());
    return dpi > 0 ? dpi : 96;
}

bool openWebAddress(const QString& url)
{
    return QDesktopServices::openUrl(QUrl(url));
}

} // namespace platform
