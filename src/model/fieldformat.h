#pragma once

#include "model/fieldstyle.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <optional>
#include <vector>

struct Model;

// Formatting a list field's value: dates in the forms people type and spreadsheets export,
// written in the Western or the Japanese era form; numbers; text affixes and widths. Pure
// functions, so that the screen, the printer, the PDF and the tests agree.
namespace field {

// A date in any of the forms people type or spreadsheets export: 2026/12/15, 2026-12-15,
// 2026.12.15, 2026年12月15日, R8.12.15, R8/12/15, 令和8年12月15日, 令和元年5月1日,
// 令和八年十二月十五日, 二〇二六年十二月十五日, H31.4.30, S64.1.7, T15.12.25, M45.7.30, R元.5.1,
// and a spreadsheet serial number (45000 is 2023-03-15; the serial system counts the 29th of
// February 1900 that never was, so 60 is not a date and serials from 61 on are one day past a
// plain count; a fraction, the time of day, is dropped; 1 to 2958465, the last being
// 9999-12-31). A time after a Western date (2026/12/15 0:00:00, 2026-12-15T09:30) is dropped
// too, as spreadsheets export it. Full-width characters, era letters in either case and
// surrounding spaces are accepted. None for anything else, or a day that does not exist or lies
// outside its era (2026/2/30, 平成31年5月1日, 平成32年1月1日, 令和元年4月30日).
std::optional<QDate> parseDate(QStringView text);

// A date in a style; empty for an invalid date. A date before the Meiji era began (1868-10-23)
// has no era name and is written in the Western form whatever the style: the era styles give
// 1868年1月1日, the short one 1868/1/1.
QString formatDate(const QDate& date, DateStyle style);

// A number from 0 to 99 in kanji numerals as era dates write them: 八, 十, 十二, 二十一,
// 三十一, 六十四; 0 is 〇. Other numbers are written in digits.
QString kanjiNumber(int n);

// ASCII letters, digits and signs (0x21 to 0x7E) to their full-width forms and the space to the
// ideographic space; half-width katakana become full-width too, a voiced mark joining the kana
// before it (ｶﾞ is ガ). toHalfWidth takes the full-width ASCII forms and the ideographic space
// back and leaves kana alone.
QString toFullWidth(QStringView text);
QString toHalfWidth(QStringView text);

// A cell's text under a format. ok is false when the cell does not read under it (a date
// format on "未定", a number format on "abc"): the text is then the cell as it stands, which
// is printed so that nothing is dropped, and the run lists the cell. An empty cell is ok and
// stays empty (no prefix or suffix on nothing); so does one of spaces only.
//
// Numbers are read whole, in ASCII or full-width, with or without a sign, thousands separators
// (which must then group by three) and a decimal part, and written from the digits read, never
// through a floating-point value: leading zeros to `digits` (more digits are kept), the
// separators, and, with fullWidthDigits, every character of the number full-width
// (－１，２３４．５). The width applies to text formats only, and to the cell, not to the prefix or
// suffix the user typed as they want them printed.
struct Formatted
{
    QString text;
    bool ok = true;
};
Formatted applyFormat(const Format& format, QStringView cell);

// The cells of the given rows that a list field's format cannot read, rows in the order given
// (the run's) and each row's fields in element order, and the lines a user reads at the end of a
// run ("3行目「入会日」: 「未定」は日付と して読めません"), at most `limit` and then "ほか N 件"
// for the rest. Only list fields that show their roster cell with a format count; picture cells and
// cells outside the roster are skipped.
struct CellProblem
{
    int row = 0;
    int element = 0;
    QString cell;
};
std::vector<CellProblem> formatProblemsOf(const Model& model, const std::vector<int>& rows);
QStringList formatProblemLines(const Model& model, const std::vector<CellProblem>& problems,
                               int limit = 20);

} // namespace field
