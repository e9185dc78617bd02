#pragma once

#include "model/model.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <map>
#include <vector>

// Rules of taking a list (CSV or spreadsheet) into the open file: which columns name photo
// files and loading them, which settings and pictures of the roster being replaced carry over,
// and how the document's fields meet the new columns. Plain functions over rosters, so that the
// window and the command line do the same and tests need no window.
namespace dataimport {

// Whether a file name ends as a picture file we take in (BMP, JPEG, PNG, GIF, WebP, TIFF, HEIC),
// in either case.
bool namesPictureFile(QStringView name);

// The file a cell names: absolute as it stands, else relative to folder (the list's own). A
// list made on Windows writes its separators as backslashes; they are taken as separators.
// Empty when the cell is empty.
QString photoPath(QStringView cell, const QString& folder);

// A column most of whose filled data cells name existing picture files.
struct PhotoColumn
{
    int column = 0; // roster column (the number column is 0)
    int filled = 0; // data cells that are not empty
    int found = 0;  // of those, the ones naming a picture file that exists
};
std::vector<PhotoColumn> photoColumns(const Roster& table, const QString& folder);

// The column named name (trimmed), or -1.
int columnNamed(const Roster& table, QStringView name);

// The longest side of a photo taken from a list: a photo of a row fills a box on a card or a
// list, and 2000 pixels print 17 cm at 300 dpi. It keeps 40 phone photos near 1 MB each, and a
// 12-megapixel photo is decoded at half scale, without scaling after.
constexpr int PhotoMaxSide = 2000;

// A cell whose photo could not be loaded: it keeps its file name.
struct PhotoProblem
{
    int row = 0;
    int column = 0;
    QString path;
    QString reason;
};

// Called as photos are done; false stops loading (the cells not reached keep their names).
using Progress = std::function<bool(int done, int total)>;

// Loads the photos that the cells of columns name into those cells, upright and at most
// PhotoMaxSide, as a picture placed by hand is stored. Photos are decoded on every core at once;
// progress is called on the calling thread. Cells that are empty stay so; cells whose file is
// missing or no picture keep their text and are returned, in row order.
std::vector<PhotoProblem> loadPhotos(Roster& table, const std::vector<int>& columns,
                                     const QString& folder, const Progress& progress = {});

// The problems as lines for the user, at most `most` of them and then a count of the rest.
QStringList photoProblemLines(const Roster& table, const std::vector<PhotoProblem>& problems,
                              int most = 20);

// Columns of fresh that can match its rows to those of old: named as a column of old, every
// data value filled and different. Those named as a number or a code (会員番号, ID) first.
std::vector<int> keyColumns(const Roster& old, const Roster& fresh);

// Carries the pictures of old's rows to the rows of fresh with the same value in the key column
// (a column of fresh, matched to old's by name), into the columns of the same name. A picture
// goes only into a cell that holds none and whose text is empty or a picture file's name (a
// photo that could not be loaded), so a new photo or a new value is never covered. A row keeps
// old's height when it is taller. Returns the pictures carried.
int keepPictures(const Roster& old, Roster& fresh, int keyColumn);

// The height most data rows of table have, for the rows of a list that replaces its cells (a
// roster whose rows were made tall for photos keeps them so); fallback when it has none.
int usualRowHeight(const Roster& table, int fallback);

// Column settings (width, alignment) follow their names: a column of fresh named as one of old
// takes that one's settings, wherever it now stands.
void carryColumns(const Roster& old, Roster& fresh);

// How the columns of a list meet the document's list fields and barcodes: by name when every
// column name the document uses is in the list's first line, otherwise by position.
struct ColumnMatch
{
    bool byName = false;
    std::map<int, int> column; // roster column named now -> column of the list (index + 1)
    QStringList missing;       // the names not found, when matching by position
};
ColumnMatch matchColumns(const Model& model, const QStringList& header);
// Points the document's fields at their columns, when matched by name.
void pointFields(Document& document, const ColumnMatch& match);

// Puts fresh's cells, kinds, pictures, row heights and column settings in place of table's,
// through its mutators, so that an open edit records the whole change as one step. Title, font
// and print paper stay table's.
void replaceCells(Roster& table, const Roster& fresh);

} // namespace dataimport
