#include "model/sheetlayout.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>

using sheet::Imposition;
using sheet::Layout;
using sheet::Order;

namespace {

Layout named(const char* name)
{
    const std::optional<Layout> l = sheet::findLayout(QString::fromUtf8(name));
    if (!l)
        ADD_FAILURE() << "no layout " << name;
    return l.value_or(Layout{});
}

} // namespace

TEST(SheetLayout, EveryBuiltInLayoutFitsItsPaperAndReadsBackFromItsText)
{
    std::set<QString> names;
    for (const Layout& l : sheet::builtInLayouts()) {
        SCOPED_TRACE(l.name.toStdString());
        EXPECT_EQ(sheet::problemOf(l), std::nullopt);
        EXPECT_TRUE(names.insert(l.name).second) << "named twice";
        EXPECT_EQ(sheet::fromText(sheet::toText(l)), l);
    }
}

TEST(SheetLayout, CellsLandOnTheirPrinterPixels)
{
    // A4 10面 91×55mm at 14/11 mm margins, on a 600 dpi printer: 14 mm is 330.7 pixels.
    const struct
    {
        const char* layout;
        int cell;
        Order order;
        QRect pixels;
    } cases[] = {
        {"A4 10面 91×55mm", 0, Order::AcrossThenDown, QRect(QPoint(331, 260), QPoint(2480, 1559))},
        {"A4 10面 91×55mm", 1, Order::AcrossThenDown, QRect(QPoint(2480, 260), QPoint(4630, 1559))},
        {"A4 10面 91×55mm", 1, Order::DownThenAcross, QRect(QPoint(331, 1559), QPoint(2480, 2858))},
        {"A4 10面 91×55mm", 9, Order::AcrossThenDown,
         QRect(QPoint(2480, 5457), QPoint(4630, 6756))},
        // 42.3 mm rows: tenths keep the pitch exact, so the sixth row is where it should be.
        {"A4 12面 86.4×42.3mm", 11, Order::AcrossThenDown,
         QRect(QPoint(2480, 5497), QPoint(4521, 6496))},
        // Letter 30面: 1/8-inch gaps between columns.
        {"Letter 30面 66.7×25.4mm", 2, Order::AcrossThenDown,
         QRect(QPoint(3416, 300), QPoint(4991, 900))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " cell " + std::to_string(c.cell));
        const QRect device =
            sheet::toDevice(sheet::cellRect(named(c.layout), c.cell, c.order), 600, 600);
        // QRect's right and bottom are one short of the next cell's edge.
        EXPECT_EQ(device.topLeft(), c.pixels.topLeft());
        EXPECT_EQ(device.bottomRight() + QPoint(1, 1), c.pixels.bottomRight());
    }
    // The feed correction (1 mm right, 0.5 mm up) moves every cell; the paper the printer
    // cannot reach moves it back.
    const QRect cell = sheet::cellRect(named("A4 10面 91×55mm"), 0, Order::AcrossThenDown);
    EXPECT_EQ(sheet::toDevice(cell, 600, 600, QPoint(10, -5), QPoint(100, 100)).topLeft(),
              QPoint(354 - 100, 248 - 100));
}

TEST(SheetLayout, RowsFillTheCellsFromTheStartCellWithTheirCopies)
{
    const Layout ten = named("A4 10面 91×55mm");
    const struct
    {
        int start;
        int copies;
        int rows;
        int sheets;
        int lastSheet;
        int lastCell;
    } cases[] = {
        {1, 1, 40, 4, 3, 9}, {1, 1, 41, 5, 4, 0},
        {8, 1, 3, 1, 0, 9},  // the three cells left on a used sheet
        {8, 1, 4, 2, 1, 0},  // and one more on the next
        {1, 2, 40, 8, 7, 9}, // a tag for the table and one for the chest
        {0, 1, 10, 1, 0, 9}, // a start before the first cell is the first
        {99, 1, 1, 1, 0, 9}, // and one past the last is the last
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("start " + std::to_string(c.start) + " copies " + std::to_string(c.copies) +
                     " rows " + std::to_string(c.rows));
        Imposition run;
        run.start = c.start;
        run.copies = c.copies;
        const int documents = sheet::documentCount(run, c.rows);
        EXPECT_EQ(sheet::sheetCount(ten, run, documents), c.sheets);
        const sheet::Slot last = sheet::slotOf(ten, run, documents - 1);
        EXPECT_EQ(last.sheet, c.lastSheet);
        EXPECT_EQ(last.cell, c.lastCell);
        EXPECT_EQ(sheet::rowOfDocument(run, documents - 1), c.rows - 1);
    }
    Imposition two;
    two.copies = 2;
    EXPECT_EQ(sheet::rowOfDocument(two, 0), 0);
    EXPECT_EQ(sheet::rowOfDocument(two, 1), 0);
    EXPECT_EQ(sheet::rowOfDocument(two, 2), 1);
    EXPECT_EQ(sheet::sheetCount(ten, {}, 0), 0);
}

TEST(SheetLayout, CutMarksStayOutsideEveryCellAndOnThePaper)
{
    for (const Layout& l : sheet::builtInLayouts()) {
        SCOPED_TRACE(l.name.toStdString());
        // A mark may run to the paper's very edge.
        const QRect paper(0, 0, l.paperWidth + 1, l.paperHeight + 1);
        for (const QLine& mark : sheet::cutMarks(l)) {
            EXPECT_TRUE(paper.contains(mark.p1()) && paper.contains(mark.p2()));
            const QRect span = QRect(mark.p1(), mark.p2()).normalized();
            for (int cell = 0; cell < l.cellsPerSheet(); ++cell)
                EXPECT_FALSE(sheet::cellRect(l, cell, Order::AcrossThenDown).intersects(span));
        }
    }
    // Cards of A4 10面 are cut along three vertical and six horizontal lines, each marked at
    // both ends; a sheet with no margin has no room for marks.
    EXPECT_EQ(sheet::cutMarks(named("A4 10面 91×55mm")).size(), 2u * 3 + 2u * 6);
    EXPECT_TRUE(sheet::cutMarks(named("A4 4面 105×148.5mm")).empty());
}

TEST(SheetLayout, ProblemsAreNamedAndBrokenTextIsRefused)
{
    Layout ok = named("A4 10面 91×55mm");
    const auto with = [&](auto change) {
        Layout l = ok;
        change(l);
        return sheet::problemOf(l).has_value();
    };
    EXPECT_TRUE(with([](Layout& l) { l.columns = 0; }));
    EXPECT_TRUE(with([](Layout& l) { l.pitchX = 900; }));   // overlapping cells
    EXPECT_TRUE(with([](Layout& l) { l.left = 300; }));     // past the right edge
    EXPECT_TRUE(with([](Layout& l) { l.top = -1; }));       // above the top
    EXPECT_TRUE(with([](Layout& l) { l.cellHeight = 0; })); // no size
    EXPECT_TRUE(with([](Layout& l) { l.rows = 100000; }));  // a slip of the keyboard
    EXPECT_FALSE(with([](Layout& l) { l.columns = 1; }));   // one pitch less is fine

    const QString text = sheet::toText(ok);
    EXPECT_TRUE(text.contains(QStringLiteral("\t91\t55\t")));
    for (const QString& broken :
         {QString(), QStringLiteral("名前だけ"), QString(text).replace("\t91\t", "\t9x\t"),
          QString(text).replace("\t91\t", "\t91.25\t"), text + QStringLiteral("\t0")})
        EXPECT_EQ(sheet::fromText(broken), std::nullopt) << broken.toStdString();
    EXPECT_EQ(sheet::fromText(QString(text).replace("\t55\t", "\t55.0\t")), ok);
}

TEST(SheetLayout, OwnLayoutsAreKeptAndABadLineLosesOnlyItself)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("layouts.txt"));
    Layout mine = named("A4 10面 91×55mm");
    mine.name = QStringLiteral("会の名札 A4 8面");
    mine.rows = 4;
    mine.top = 285;
    mine.pitchY = 600;
    mine.cellHeight = 600;
    ASSERT_EQ(sheet::writeOwnLayouts(path, {mine, named("A4 12面 86.4×42.3mm")}), QString());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::Append));
    file.write("壊れた行\r\n");
    file.close();
    const std::vector<Layout> read = sheet::readOwnLayouts(path);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[0], mine);
    EXPECT_EQ(sheet::findLayout(mine.name, read), mine);
    EXPECT_TRUE(sheet::readOwnLayouts(dir.filePath(QStringLiteral("none.txt"))).empty());
}

TEST(SheetLayout, TheSetupBlockReadsBackAndSkipsWhatItDoesNotKnow)
{
    sheet::SheetSetup setup;
    setup.imposed = true;
    setup.layout = named("Letter 30面 66.7×25.4mm");
    setup.layout.name = QStringLiteral("会の名札 😀"); // beyond code page 932
    setup.run = {Order::DownThenAcross, 7, 2, true, -5, 12};
    const QByteArray block = sheet::setupBlock(setup);
    EXPECT_EQ(sheet::readSetupBlock(block), setup);
    // A later version's keys are skipped.
    EXPECT_EQ(sheet::readSetupBlock(block + "barcodeQuiet=4\r\n"), setup);
    for (const QByteArray& broken :
         {QByteArray(), QByteArray("Vantory Tavelin,Other\r\n"),
          QByteArray(block).replace("copies=2", "copies=x"),
          QByteArray(block).replace("layout=", "layout=\t"),
          QByteArray(block).replace("layout=", "nolayout="), block + "\xff\xfe"})
        EXPECT_EQ(sheet::readSetupBlock(broken), std::nullopt) << broken.toStdString();
}
