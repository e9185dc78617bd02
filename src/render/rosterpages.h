#pragma once

#include "common/decimal.h"
#include "common/defaults.h"
#include "model/roster.h"
#include "platform/colors.h"

#include <QPainter>
#include <QString>
#include <vector>

// The roster printed as a table: a title, a header band with the column names, then as many rows
// as fit on each page, continued on the next. Pagination is a pure function of the row heights
// and the paper; the painter draws any one page from it, so the preview paints only the pages in
// view and a print job streams page by page, with nothing kept from one page to the next.
// Everything is in screen pixels of the roster paper; the caller scales the painter onto a screen
// image or a printer sheet.
namespace render {

struct RosterPrintInput
{
    const Roster* table = nullptr;  // row 0 holds the column names; column 0 the numbers
    int DHeight = 20;               // the header band's height (the standard row height)
    int FixColor = DefaultFixColor; // header band and column 0 fill, 0x00BBGGRR
    int LineColor = platform::SysColor::BtnShadow; // grid lines
    QString fontName;                              // the roster's font face
    QString fontSize;                              // the roster's font size text, read through FVal
    QString title;                                 // the roster's title
    int paperWidth = 0;                            // ListSize.WidthSrc, screen pixels
    int paperHeight = 0;                           // ListSize.HeightSrc
    int screenDpi = 96;                            // P
    // Margins in millimetres.
    Decimal marginLeft = Decimal::fromInt(18);
    Decimal marginRight = Decimal::fromInt(18);
    Decimal marginTop = Decimal::fromInt(10);
    Decimal marginBottom = Decimal::fromInt(18);
};

struct RosterLayout
{
    int xx0 = 0, yy0 = 0, xx99 = 0, yy99 = 0; // margins in screen pixels
    int ww = 0;                               // the table's drawn width
    int wwK = 0;                              // the table's full width
    Decimal pp = Decimal::fromInt(1);         // reduction of the whole table, never above 1
    std::vector<int> X; // column edges: X[0] = 0, the last entry the table's right edge
};

RosterLayout layoutRoster(const RosterPrintInput& in);

// Rows [firstRow, endRow) of the table.
struct RosterPage
{
    int firstRow = 1;
    int endRow = 1;
};

// Every page in order, each starting with the first row the previous one could not hold. One
// page with no rows for a roster with only its name row; a row taller than an empty page goes
// alone on its page. Always ends, in time linear in the rows.
std::vector<RosterPage> paginateRoster(const RosterPrintInput& in, const RosterLayout& layout);

// The y below the header band, where the first row of every page starts.
int rosterRowsTop(const RosterPrintInput& in, const RosterLayout& layout);

// Draws one page over (0, 0)-(paperWidth, paperHeight). A row taller than the page is clipped at
// the bottom margin.
void paintRosterPage(QPainter& p, const RosterPrintInput& in, const RosterLayout& layout,
                     const RosterPage& page);

} // namespace render
