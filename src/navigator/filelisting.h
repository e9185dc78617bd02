#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// What the navigator lists: the saved files of one folder with the title each carries, and the
// search over them. Plain functions, so that listing and search are checked without a window.
namespace navigator {

struct ListEntry
{
    QString fileName; // without the folder
    QString title;    // from the file's header; empty when it has none or cannot be read
};

// The names of the ordinary files of `folder` (no folders, no hidden files, not recursive) whose
// names end exactly in ".tvd", sorted without regard to letter case. A folder that does not exist
// lists nothing.
QStringList tvdFileNames(const QString& folder);

struct Listing
{
    std::vector<ListEntry> entries;
    QStringList unreadable; // files listed with an empty title because their header is damaged
                            // or they could not be opened
};

// Lists `folder` and reads each title from the file's header only. A file that cannot be read or
// whose header is damaged is listed with an empty title and named in `unreadable`; the listing
// goes on with the others.
Listing makeListing(const QString& folder);

// The notice about the files makeListing could not read: the first few by name, one a line, and
// how many more there are, so that a folder full of damaged files still gives a box that fits
// on the screen with its button.
QString unreadableNotice(const QStringList& unreadable);

// The indices of the entries whose file name contains `nameText` and whose title contains
// `titleText`, in listing order. An empty text matches everything. Plain, case-sensitive
// substring tests.
std::vector<int> search(const std::vector<ListEntry>& entries, const QString& nameText,
                        const QString& titleText);

} // namespace navigator
