#pragma once

#include "common/defaults.h"
#include "model/roster.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <variant>
#include <vector>

// The roster as comma-separated text, for spreadsheets and mail merges.
namespace csv {

// The roster as CSV: fields quoted when they hold a comma, quote, CR or LF, quotes doubled;
// UTF-8 with a byte-order mark so that spreadsheets take it as UTF-8; CR LF line ends, also for
// line breaks inside a cell. The first line holds the column names (row 0), then the data rows;
// the number column (column 0) is left out and picture cells are empty fields.
QByteArray writeRoster(const Roster& table);

// Where reading went wrong: the 1-based physical line of the file and a Japanese reason.
struct ParseError
{
    int line = 0;
    QString message;
};

// How a CSV file was read, besides its records.
struct ReadInfo
{
    // For the user when bytes were replaced (UTF-8 with a few broken bytes), naming their
    // lines; empty otherwise.
    QString warning;
};

// The most cells a roster taken from CSV may have (rows times columns, the number column
// included): every cell costs memory, and a new roster is bounded alike.
constexpr qint64 MaxCells = MaxRosterCells;
// The reason given when a file passes MaxCells.
QString tooManyCellsMessage();

// Receives each record with the physical line it started on; returning false stops reading.
using RecordSink = std::function<bool(QStringList&& record, int line)>;

// The records of a CSV file, read block by block so that a large file never needs to be held
// whole, decoded or not. The encoding is decided over the whole file first (the device is read
// twice, so it must be able to seek back to its start):
// - a UTF-8 byte-order mark: UTF-8;
// - all of it well-formed UTF-8: UTF-8;
// - UTF-8 but for a few broken bytes (at most one in five of its non-ASCII sequences): UTF-8,
//   each broken byte becoming U+FFFD, with a warning naming their lines. Such a file may also
//   decode as code page 932, but as mojibake in every cell;
// - else code page 932, when every byte decodes; else an error naming the first line that
//   does not decode (in UTF-8 when the file holds UTF-8 sequences, else in code page 932).
// A UTF-8 or UTF-16 byte-order mark is honoured. Quoted fields may hold commas, doubled quotes
// and CR LF, LF or CR line breaks, which come back as CR LF as the roster holds them; an
// unclosed quote is an error naming the line it opened on. Ragged records come back as they
// are (the caller pads); a trailing line break adds no record, and an empty file gives none.
std::variant<ReadInfo, ParseError> read(QIODevice& in, const RecordSink& sink);

// The same over bytes in memory, collecting the records.
std::variant<std::vector<QStringList>, ParseError> parse(const QByteArray& bytes,
                                                         QString* warning = nullptr);

// Collects records for a roster, as read() hands them over, straight into the cells the roster
// will hold, within a bound on the number of cells.
class RosterRecords
{
public:
    explicit RosterRecords(qint64 maxCells = MaxCells) : m_maxCells(maxCells) {}
    // False once the records would pass the bound; nothing more is taken then.
    bool add(QStringList&& record);
    bool tooMany() const { return m_tooMany; }
    bool empty() const { return m_rows.empty(); }
    // The first record's fields: a CSV's column names.
    QStringList header() const;
    // Replaces the roster's cells with the records, as takeIntoRoster does.
    void takeInto(Roster& table, int defaultWidth, int defaultHeight, int headerHeight);

private:
    // A record's fields end to end, and where each ends.
    struct Row
    {
        QString texts;
        std::vector<uint32_t> ends;
    };
    std::vector<Row> m_rows;
    qsizetype m_fields = 0;
    qint64 m_maxCells;
    bool m_tooMany = false;
};

// Replaces the roster's cells with `records`: the first record gives the column names (row 0),
// each next record a data row. Ragged records are padded with empty fields, column 0 is
// numbered 1..n, and each column keeps its Width/Align/TCB where its index still exists (new
// columns get defaultWidth, left and top), so the document's list fields, which name columns
// by index, keep pointing at the same places. Every data row is defaultHeight high and row 0
// headerHeight high. Picture cells become empty text cells.
void takeIntoRoster(Roster& table, const std::vector<QStringList>& records, int defaultWidth,
                    int defaultHeight, int headerHeight);

} // namespace csv
