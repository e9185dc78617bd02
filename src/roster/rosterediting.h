#pragma once

#include "model/roster.h"
#include "roster/gridgeometry.h"

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

// The roster's table commands as functions of the table, so that they can be tested and
// measured without a window: copy, cut, paste of text and pictures, delete, growing the table
// and making a new one. Texts in the table hold CR LF line breaks.
namespace roster {

// A pending cut: the rectangle is emptied by the next paste.
struct RCutData
{
    bool b = false;
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

// The picture part of the last copy or cut, by offset from the copied block's top-left corner.
// The pictures are shared with the copied cells.
struct RCopyData
{
    bool b = false;
    std::vector<std::vector<PictureRef>> BMData;
};

// The clipboard text of the selected block (TAB between cells, CR LF after each row) and the
// picture buffer beside it. A cell whose text holds a quote, a line break or a TAB is written
// quoted, with its quotes doubled, the way spreadsheets exchange such cells, so that every cell
// comes back from a paste exactly as it was. Nothing when there is no selection.
QString CopySelection(const Roster& t, const Selection& s, RCopyData& copy);

// Empties every cell of a pending cut (that still lies in the table) and forgets the cut.
void CarryOutCut(Roster& t, RCutData& cut);

// Cuts clipboard text into rows of fields. A row ends at CR LF or at a lone LF (what Linux
// clipboards give); a field ends at TAB. A field that begins with a double quote, ends with a
// quote right before a TAB, a line break or the end, and holds a line break, a TAB or a (doubled)
// quote in between is one quoted cell: the outer quotes go, doubled quotes become single ones
// and its line breaks become CR LF. Any other field is taken as it stands. An empty piece after
// the last line break is dropped.
std::vector<QStringList> SplitClipboardText(const QString& text);

// The next row number and the next item number, as a new row or column would get them.
QString GetNewNo(const Roster& t);
QString GetNewKomoku(const Roster& t);

// Grows the table one row or one column at a time and numbers the new rows and columns. It keeps
// the largest row number and item number as it goes, so that growing by many rows stays linear.
class TableGrower
{
public:
    explicit TableGrower(Roster& t) : m_t(t) {}
    void ensureRow(int row);
    void ensureColumn(int col);
    // A text about to be stored: keeps the numbering right when it lands in column 0 or row 0.
    void store(int row, int col, const QString& text);
    bool grew() const { return m_grew; }

private:
    void countRows();
    void countItems();
    static bool itemValue(const QString& text, int* value);
    Roster& m_t;
    bool m_grew = false;
    bool m_rowsCounted = false;
    bool m_itemsCounted = false;
    std::map<int, int> m_rowNumbers; // value -> how many number cells hold it
    std::map<int, int> m_itemNumbers;
};

// Pastes clipboard text at (SX1, SY1), growing the table as needed, then lays the buffered
// pictures onto the pasted area where no non-empty text landed. Returns the selection's new
// far corner; `grew` tells whether rows or columns were added.
struct PasteResult
{
    int SX2 = 0;
    int SY2 = 0;
    bool grew = false;
};
PasteResult PasteText(Roster& t, int SX1, int SY1, const QString& text, RCopyData& copy);

// A bitmap pasted into a data cell makes it a picture cell; header and number cells stay.
void PasteBitmap(Roster& t, int SX1, int SY1, const PictureRef& picture);

// Empties the texts of the selected cells; picture cells keep their pictures.
void DeleteTexts(Roster& t, const Selection& s);

// A new roster of R data rows and C data columns.
void MakeNewTable(Roster& t, int R, int C, int DWidth, int DHeight);

// Line breaks at the edges: the table holds CR LF, editors and Linux clipboards use LF.
QString toModelLineBreaks(const QString& text);
QString toEditorLineBreaks(const QString& text);

} // namespace roster
