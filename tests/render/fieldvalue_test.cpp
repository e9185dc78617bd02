/*
 * Prints list fields that are computed or formatted and compares the words on each sheet with the
 * expected ones. A field::Style is written into an element with applyStyle(), the element goes
 * into a Model, and renderSheets() or renderImposed() draws the chosen rows onto a RecordingSheets
 * target. Its texts come in drawing order, so the expected lists follow the order of the elements.
 * One test asks for the edit mode tag directly and prints nothing.
 */
#include "model/fieldstyle.h"
#include "model/sheetlayout.h"
#include "pagefixtures.h"
#include "recordingsheets.h"
#include "render/fieldvalue.h"
#include "render/pagecomposer.h"
#include "render/sheetbatch.h"

#include <gtest/gtest.h>

#include <numeric>

using namespace render;

namespace {

// The style is a copy, and its source is overwritten by the argument, so callers set only format
// or serial values in it.
RPaperData computedField(int y, field::Source source, field::Style style = {})
{
    RPaperData e = listField(10, y, 200, 24, 0);
    style.source = source;
    field::applyStyle(e, style);
    return e;
}

} // namespace

TEST(ComputedFields, CountTheRunsRowsDocumentsAndSheetsAndShareOneDate)
{
    // Three rows, two cards each, from the ninth cell of a ten-up sheet: cards 1-2 on the
    // first sheet, 3-6 on the second.
    Model model;
    fillRoster(model, 2, 3);
    field::Style serial;
    // Rows 1, 2 and 3 get 101, 111 and 121.
    serial.serialStart = 101;
    serial.serialStep = 10;
    field::Style today;
    today.format.kind = field::FormatKind::Date;
    today.format.date = field::DateStyle::SeirekiSlash;
    model.document.setElements(
        {computedField(0, field::Source::Serial, serial), computedField(30, field::Source::Page),
         computedField(60, field::Source::Sheet), computedField(90, field::Source::Row),
         computedField(120, field::Source::Today, today)});
    fillListFieldSizes(model, {});
    sheet::Imposition run;
    // Starting at cell 9 of ten leaves room for two cards; the other four of 3 x 2 = 6 go to the
    // next sheet.
    run.start = 9;
    run.copies = 2;
    RecordingSheets target;
    ASSERT_EQ(renderImposed(model, {1, 2, 3}, documentPageSize(model, 96), QSizeF(91, 55),
                            *sheet::findLayout(QStringLiteral("A4 10面 91×55mm")), run, target)
                  .status,
              SheetRunResult::Status::Done);
    ASSERT_EQ(target.sheets.size(), 2u);
    const QString date = QDate::currentDate().toString(QStringLiteral("yyyy/M/d"));
    // serial, page, sheet, row, date per card; both copies of a row share its serial.
    const auto card = [&date](int serialNo, int page, int sheetNo, int row) {
        return QStringList{QString::number(serialNo), QString::number(page),
                           QString::number(sheetNo), QString::number(row), date};
    };
    // The page number counts cards and runs on from 1 to 6 across the sheets, while serial and row
    // change only with every second card.
    EXPECT_EQ(target.sheets[0].texts, card(101, 1, 1, 1) + card(101, 2, 1, 1));
    EXPECT_EQ(target.sheets[1].texts,
              card(111, 3, 2, 2) + card(111, 4, 2, 2) + card(121, 5, 2, 3) + card(121, 6, 2, 3));
}

TEST(ComputedFields, ARunThatContinuesALongerOneCountsOn)
{
    Model model;
    fillRoster(model, 2, 5);
    model.document.setElements({computedField(0, field::Source::Serial)});
    fillListFieldSizes(model, {});
    RecordingSheets target;
    // The last argument says that three rows went before, so the serials go on at 4 instead of
    // starting afresh.
    ASSERT_EQ(renderSheets(model, {4, 5}, documentPageSize(model, 96), target, {}, 3).status,
              SheetRunResult::Status::Done);
    // Asserted first, because the lines below index both sheets.
    ASSERT_EQ(target.sheets.size(), 2u);
    EXPECT_EQ(target.sheets[0].texts, QStringList{"4"});
    EXPECT_EQ(target.sheets[1].texts, QStringList{"5"});
}

TEST(ComputedFields, TheEditModeTagNamesWhatIsComputed)
{
    Model model;
    fillRoster(model, 2, 2);
    // A computed field is named by what it computes, a bound one by the cell in row 0 of its
    // column. Column 7 is beyond this roster and gives no name.
    EXPECT_EQ(fieldTagName(model, computedField(0, field::Source::Today)),
              QStringLiteral("今日の日付"));
    EXPECT_EQ(fieldTagName(model, listField(0, 0, 10, 10, 1)), model.roster.text(0, 1));
    EXPECT_EQ(fieldTagName(model, listField(0, 0, 10, 10, 7)), std::nullopt);
}

TEST(FormattedFields, ASheetShowsTheCellUnderItsFormatOrAsItStands)
{
    Model model;
    fillRoster(model, 2, 2);
    // The first day of the Reiwa era: its year 1 must be written 元年, not 1年.
    model.roster.setText(1, 1, QStringLiteral("2019/5/1"));
    // Not a date, so it is printed unchanged and without the suffix.
    model.roster.setText(2, 1, QStringLiteral("未定"));
    field::Style issued;
    issued.format.kind = field::FormatKind::Date;
    issued.format.date = field::DateStyle::Wareki;
    issued.format.suffix = QStringLiteral(" 発行");
    RPaperData e = listField(10, 10, 300, 24, 1);
    field::applyStyle(e, issued);
    model.document.setElements({e});
    fillListFieldSizes(model, {});
    RecordingSheets target;
    ASSERT_EQ(renderSheets(model, {1, 2}, documentPageSize(model, 96), target).status,
              SheetRunResult::Status::Done);
    ASSERT_EQ(target.sheets.size(), 2u);
    EXPECT_EQ(target.sheets[0].texts, QStringList{QStringLiteral("令和元年5月1日 発行")});
    EXPECT_EQ(target.sheets[1].texts, QStringList{QStringLiteral("未定")});
}
