#pragma once

#include "model/csv.h"
#include "model/ziparchive.h"

#include <QString>
#include <QStringList>
#include <memory>

// Workbooks (.xlsx and .ods) read into the same records as a CSV file, so that a roster can be
// taken from a spreadsheet wherever it can be taken from CSV.
//
// Cells come back as the sheet shows them where that is what a document wants: a number as the
// shortest text that reads back the value the sheet shows (15 significant digits: 45000, 0.3),
// a date as yyyy/M/d (with H:mm or H:mm:ss when the cell's format shows a time), booleans as
// TRUE and FALSE, line breaks as CR LF as the roster holds them.
//
// Rows: the first row holding anything is the header. Empty rows before it and at the end are
// dropped, and so are empty cells at the right end of each row; an empty row between others
// stays, as an empty record. A header cell merged over several columns names them all: "住所"
// over three columns gives 住所, 住所2, 住所3 (skipping a name the header already has), so
// that each of those columns can be bound by its name. Elsewhere a merged cell's text is in its
// first column only, as the sheet stores it.
namespace spreadsheet {

// Which sheet to read: the one of that name when a name is given, else by 0-based position.
struct SheetChoice
{
    int index = 0;
    QString name;
};

// Whether the file's name says it is a workbook this reader takes.
bool isSpreadsheetPath(const QString& path);

class Workbook
{
public:
    // Opens the workbook and reads its sheets' names; null with *error set (in Japanese) when
    // it is not a workbook, is damaged, or expands past ZipArchive's bounds.
    static std::unique_ptr<Workbook> open(const QString& path, QString* error);
    static std::unique_ptr<Workbook> fromBytes(QByteArray bytes, QString* error);
    ~Workbook();

    // In the order the workbook shows them, for a chooser.
    const QStringList& sheetNames() const { return m_names; }

    // Hands the chosen sheet's rows to the sink (the line is the row's number in the sheet),
    // stopping when it returns false. The Japanese reason when reading fails, else empty.
    QString read(const SheetChoice& which, const csv::RecordSink& sink);

private:
    enum class Kind { Xlsx, Ods };
    Workbook() = default;
    QString start();
    QString startXlsx();
    QString readXlsx(int sheet, const csv::RecordSink& sink);

    ZipArchive m_zip;
    Kind m_kind = Kind::Xlsx;
    QStringList m_names;
    // .xlsx: each sheet's entry, and the entries every sheet shares.
    QStringList m_sheetEntries;
    QString m_sharedStringsEntry;
    QString m_stylesEntry;
    bool m_date1904 = false;
    // .ods: the whole workbook is one entry, kept from listing the sheets to reading one.
    QByteArray m_content;
};

// Reads one sheet of the workbook at path into records, as csv::read does for a CSV file; the
// Japanese reason when it cannot, else empty. records.tooMany() tells when the sheet passed the
// roster's bound (reading stopped there).
QString read(const QString& path, csv::RosterRecords& records, const SheetChoice& which = {});

// The text a sheet shows for a number: at most 15 significant digits, no trailing zeros, and
// positional notation from 1e-7 to 1e21.
QString numberText(double value);

} // namespace spreadsheet
