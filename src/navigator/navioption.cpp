/*
 * Keeps one start-up flag in a small text file, reporting a failed read or write as error text for
 * the caller to show.
 */
#include "navigator/navioption.h"

#include <QFile>
#include <QSaveFile>

namespace navigator {

StartOption readStartOption(const QString& path)
{
    StartOption option;
    QFile file(path);
    if (!file.exists())
        return option;
    if (!file.open(QIODevice::ReadOnly)) {
        option.error = file.errorString();
        return option;
    }
    // A missing third line counts as not "1".
    const QList<QByteArray> lines = file.readAll().split('\n');
    option.on = lines.size() > 2 && lines[2].trimmed() == "1";
    return option;
}

QString writeStartOption(const QString& path, bool on)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // readStartOption looks at index 2 after splitting at LF and trims the CR, so two lines must
    // stay ahead of the flag.
    const QByteArray text = QByteArray("Vantory,Pagora\r\n3,0\r\n") + (on ? "1" : "0") + "\r\n";
    if (file.write(text) != text.size() || !file.commit())
        return file.errorString();
    return QString();
}

} // namespace navigator
