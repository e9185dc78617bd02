#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class Roster;

// File names made from a pattern with roster columns, such as "{氏名}_{会員番号}.pdf", one
// per row. A cell's text is the user's data, not a path: whatever it holds, the name stays one
// file inside the chosen folder.
namespace rowfiles {

// The column names a pattern refers to that the roster does not have.
QStringList unknownColumns(const QString& pattern, const QStringList& columns);

// The name for one row: each {column} replaced by value(column), characters no file name may
// hold replaced by "_", ending in ".pdf", and no longer than a file name may be. A name that
// comes out empty becomes fallback (for example "行12").
QString nameFor(const QString& pattern, const std::function<QString(const QString&)>& value,
                const QString& fallback);

// The names made distinct in order: a repeated name gets " (2)", " (3)", ... before ".pdf".
// Names differing only in case are distinct, as the file system keeps them.
std::vector<QString> distinctNames(const std::vector<QString>& names);

// The pattern offered when the user names none: the first item's value.
QString defaultPattern(const Roster& roster);

// One distinct name per row of the roster, from the pattern, or the columns the pattern names
// that the roster lacks (and no names).
struct RowNames
{
    std::vector<QString> names;
    QStringList unknown;
};
RowNames namesFor(const Roster& roster, const std::vector<int>& rows, const QString& pattern);

} // namespace rowfiles
