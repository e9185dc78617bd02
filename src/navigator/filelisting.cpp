/*
 * Builds the navigator's list from a folder and searches it. makeListing takes the filtered,
 * sorted names and opens each file in turn, so its entries keep that order and search can hand
 * back plain indices into them. Files that fail go by name into a second list, which
 * unreadableNotice turns into one message.
 */
#include "navigator/filelisting.h"

#include "common/messages.h"
#include "model/tvdformat.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace navigator {

QStringList tvdFileNames(const QString& folder)
{
    if (folder.isEmpty())
        return {};
    const QDir dir(folder);
    if (!dir.exists())
        return {};
    // QDir::Files leaves out folders; without QDir::Hidden, dot files are left out too.
    QStringList names = dir.entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString& n) {
                                   return !n.endsWith(QStringLiteral(".tvd"), Qt::CaseSensitive);
                               }),
                names.end());
    // Names that differ only in case tie in the first comparison; the exact one then settles them,
    // so "A.tvd" comes before "a.tvd" whatever order the folder gave.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

Listing makeListing(const QString& folder)
{
    Listing listing;
    const QDir dir(folder);
    for (const QString& name : tvdFileNames(folder)) {
        ListEntry entry{name, QString()};
        QFile file(dir.filePath(name));
        if (!file.exists()) {
            // Gone since the folder was read: listed without a title, and nothing to report.
        } else if (!file.open(QIODevice::ReadOnly)) {
            listing.unreadable << name;
        } else if (const std::optional<QString> title = ReadTvdTitle(file.read(TvdTitleBytes))) {
            // A header that parses to an empty title lands here too and isn't reported; only a
            // missing result counts as unreadable.
            entry.title = *title;
        } else {
            listing.unreadable << name;
        }
        listing.entries.push_back(std::move(entry));
    }
    return listing;
}

std::vector<int> search(const std::vector<ListEntry>& entries, const QString& nameText,
                        const QString& titleText)
{
    std::vector<int> found;
    for (size_t i = 0; i < entries.size(); ++i) {
        const bool name = nameText.isEmpty() || entries[i].fileName.contains(nameText);
        const bool title = titleText.isEmpty() || entries[i].title.contains(titleText);
        if (name && title)
            found.push_back(int(i));
    }
    return found;
}

QString unreadableNotice(const QStringList& unreadable)
{
    constexpr qsizetype shown = 10;
    const QString crlf = QStringLiteral("\r\n");
    QString text = messages::DamagedFile;
    for (qsizetype i = 0; i < std::min(shown, unreadable.size()); ++i)
        text += crlf + unreadable.at(i);
    // With 13 names, ten are written out and the last line carries the number 3; with exactly ten
    // there is no such line.
    if (unreadable.size() > shown)
        text += crlf + messages::AndMore.arg(unreadable.size() - shown);
    return text;
}

} // namespace navigator
