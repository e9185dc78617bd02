#include "ink.h"
#include "model/picturecache.h"
#include "pagefixtures.h"
#include "platform/drawing.h"
#include "platform/imagecodec.h"
#include "render/rosterpages.h"

#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

using namespace render;

namespace {

// A roster with the given column widths and row heights (row 0, the names, first); every cell
// is empty text. The input prints it on A4 portrait at 96 dpi with the usual margins.
struct PrintedRoster
{
    PrintedRoster(const std::vector<int>& widths, const std::vector<int>& heights)
    {
        t.resize(int(widths.size()), int(heights.size()));
        for (size_t c = 0; c < widths.size(); ++c)
            t.setColumn(int(c), RColSet{widths[c], 0, 0});
        for (size_t r = 0; r < heights.size(); ++r)
            t.setRowHeight(int(r), heights[r]);
    }
    PrintedRoster(const PrintedRoster&) = delete;

    // Column c's horizontal and vertical alignment; its width stays.
    void align(int c, int horizontal, int vertical)
    {
        t.setColumn(c, RColSet{t.column(c).Width, horizontal, vertical});
    }

    RosterPrintInput input() const
    {
        RosterPrintInput in;
        in.table = &t;
        in.fontName = DefaultFontName;
        in.fontSize = QStringLiteral("16");
        in.title = QStringLiteral("名簿");
        in.paperWidth = 793;
        in.paperHeight = 1122;
        return in;
    }

    Roster t;
};

QImage paint(const RosterPrintInput& in, const RosterPage& page)
{
    QImage image(in.paperWidth, in.paperHeight, QImage::Format_RGB32);
    image.fill(Qt::black); // the page must paint its own white
    QPainter p(&image);
    paintRosterPage(p, in, layoutRoster(in), page);
    return image;
}

// The bounds of the pixels inside `area` for which `match` holds.
QRect boundsOf(const QImage& image, const QRect& area, const std::function<bool(QRgb)>& match)
{
    QRect found;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (match(image.pixel(x, y)))
                found |= QRect(x, y, 1, 1);
    return found;
}

bool isRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 80 && qBlue(c) < 80;
}

PictureRef redPicture(int w, int h)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(qRgb(255, 0, 0));
    return Picture::fromJpeg(platform::encodeJpeg(image));
}

std::vector<int> repeat(int n, int v)
{
    return std::vector<int>(size_t(n), v);
}

std::vector<int> withNames(std::vector<int> heights)
{
    heights.insert(heights.begin(), 20);
    return heights;
}

} // namespace

TEST(RosterPages, LayoutMarginsWidthAndReduction)
{
    struct Case
    {
        const char* name;
        int paperWidth;
        std::vector<int> widths;
        int ww, wwK;
        Decimal pp;
    };
    const Case cases[] = {
        // 793 - 68 - 68 = 657 usable; 1314 is twice that.
        {"wide table on A4", 793, {114, 600, 600}, 657, 1314, Decimal::fromRaw(5000)},
        {"narrow table keeps its width", 793, {50, 350}, 400, 400, Decimal::fromInt(1)},
        {"four decimals", 793, {1000}, 657, 1000, Decimal::fromRaw(6570)},
        {"table of no width", 793, {0, 0}, 0, 0, Decimal::fromInt(1)},
        {"paper narrower than its margins", 100, {50, 150}, 0, 200, Decimal::fromInt(0)},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        PrintedRoster roster(tc.widths, {20});
        RosterPrintInput in = roster.input();
        in.paperWidth = tc.paperWidth;
        const RosterLayout L = layoutRoster(in);
        // 18 mm and 10 mm at 96 dpi are 68.03 and 37.79 pixels.
        EXPECT_EQ(L.xx0, 68);
        EXPECT_EQ(L.xx99, 68);
        EXPECT_EQ(L.yy0, 37);
        EXPECT_EQ(L.yy99, 68);
        EXPECT_EQ(L.ww, tc.ww);
        EXPECT_EQ(L.wwK, tc.wwK);
        EXPECT_EQ(L.pp, tc.pp);
        EXPECT_EQ(L.X.front(), 0);
        EXPECT_EQ(L.X.back(), tc.wwK);
        EXPECT_EQ(L.X.size(), tc.widths.size() + 1);
    }
}

TEST(RosterPages, PaginationFillsPagesRowByRow)
{
    // On A4 at 96 dpi rows start at 37 + 40 + 20 = 97 and must end above 1122 - 68 = 1054.
    struct Case
    {
        const char* name;
        int tableWidth;
        std::vector<int> heights; // data rows
        std::vector<std::pair<int, int>> pages;
    };
    const Case cases[] = {
        {"nine rows of 100 a page", 400, repeat(25, 100), {{1, 10}, {10, 19}, {19, 26}}},
        {"only the name row", 400, {}, {{1, 1}}},
        {"a row ending exactly at the margin moves on", 400, {900, 57}, {{1, 2}, {2, 3}}},
        {"a row ending a pixel above it stays", 400, {900, 56}, {{1, 3}}},
        {"a row taller than a page goes alone", 400, {100, 5000, 100}, {{1, 2}, {2, 3}, {3, 4}}},
        // At pp 0.5 rows start at 87 and each takes 50: 19 fit below 1054.
        {"reduced rows", 1314, repeat(40, 100), {{1, 20}, {20, 39}, {39, 41}}},
        {"rows of height 0", 400, repeat(3, 0), {{1, 4}}},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        PrintedRoster roster({30, tc.tableWidth - 30}, withNames(tc.heights));
        const RosterPrintInput in = roster.input();
        std::vector<std::pair<int, int>> got;
        for (const RosterPage& page : paginateRoster(in, layoutRoster(in)))
            got.emplace_back(page.firstRow, page.endRow);
        EXPECT_EQ(got, tc.pages);
    }
}

TEST(RosterPages, PaginationEndsOnAPaperTooSmallForTheHeader)
{
    // Not even the title and the header band fit: every row goes alone on its page.
    PrintedRoster roster({30, 300}, withNames(repeat(5, 20)));
    RosterPrintInput in = roster.input();
    in.paperHeight = 50;
    const std::vector<RosterPage> pages = paginateRoster(in, layoutRoster(in));
    ASSERT_EQ(pages.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(pages[size_t(i)].firstRow, i + 1);
        EXPECT_EQ(pages[size_t(i)].endRow, i + 2);
    }
    paint(in, pages.front()); // and painting such a page neither divides by 0 nor hangs
}

TEST(RosterPages, HeaderBandAndRowLinesSpanTheDrawnTable)
{
    struct Case
    {
        const char* name;
        std::vector<int> widths;
        int ww, bandH, rowH;
    };
    const Case cases[] = {
        {"narrow, at full size", {50, 350}, 400, 20, 100},
        {"wide, halved", {114, 600, 600}, 657, 10, 50},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        PrintedRoster roster(tc.widths, {20, 100, 100});
        RosterPrintInput in = roster.input();
        in.FixColor = 0x0000FF; // red
        const QImage image = paint(in, {1, 3});
        const int yy = 37 + 40; // the band's top
        // The band: the fix colour over the table's drawn width, grid lines aside.
        const QRect band =
            boundsOf(image, QRect(0, yy - 5, 793, tc.bandH + 6), [](QRgb c) { return isRed(c); });
        EXPECT_EQ(band, QRect(68 + 1, yy + 1, tc.ww - 1, tc.bandH - 1));
        // The line under the last row: grey from xx0 to xx0 + ww, no further.
        const int lineY = yy + tc.bandH + 2 * tc.rowH;
        const QRect line = boundsOf(image, QRect(0, lineY, 793, 1),
                                    [](QRgb c) { return c == qRgb(160, 160, 160); });
        EXPECT_EQ(line, QRect(68, lineY, tc.ww, 1));
        EXPECT_EQ(image.pixel(68 + tc.ww, lineY), qRgb(255, 255, 255));
    }
}

TEST(RosterPages, PictureFittedAndAlignedInItsCell)
{
    // Column 1 starts at X = 30, 98 on the page; row 1 starts at y = 97 and is 60 high.
    struct Case
    {
        const char* name;
        QSize picture;
        int align, tcb;
        QRect drawn; // from (X + xx0 + 1 + px, yy + py + 1) to (X + w + xx0 - 1 + px, yy + h + py)
    };
    const Case cases[] = {
        // B = 40 / 160 = 0.25, but 30 / 0.25 = 120 > 60, so B = 0.5: 80 x 60.
        {"centred", {40, 30}, 1, 0, QRect(QPoint(99 + 40, 98), QPoint(98 + 80 - 2 + 40, 156))},
        {"left", {40, 30}, 0, 0, QRect(QPoint(99, 98), QPoint(98 + 80 - 2, 156))},
        {"right", {40, 30}, 2, 0, QRect(QPoint(99 + 80, 98), QPoint(98 + 80 - 2 + 80, 156))},
        // 60 x 20 fits 160 x 53: 7 pixels left under it.
        {"middle",
         {60, 20},
         0,
         1,
         QRect(QPoint(99, 98 + 3), QPoint(98 + 160 - 2, 97 + 53 + 3 - 1))},
        {"bottom",
         {60, 20},
         0,
         2,
         QRect(QPoint(99, 98 + 7), QPoint(98 + 160 - 2, 97 + 53 + 7 - 1))},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        PrintedRoster roster({30, 160}, {20, 60});
        roster.align(1, tc.align, tc.tcb);
        roster.t.setPicture(1, 1, redPicture(tc.picture.width(), tc.picture.height()));
        const QImage image = paint(roster.input(), {1, 2});
        EXPECT_EQ(boundsOf(image, image.rect(), isRed), tc.drawn);
    }
}

TEST(RosterPages, PicturesAreDecodedOnceAtTheDevicePixelsTheyCover)
{
    // A 400 x 300 photo fitted 80 x 60 is stretched over 78 x 59 page pixels; a painter scaled
    // for a printer needs that many times more pixels for a sharp picture, and no more.
    struct Case
    {
        int scale;
        QSize decoded;
    };
    const Case cases[] = {{1, {78, 59}}, {4, {312, 236}}};
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.scale);
        PrintedRoster roster({30, 160}, {20, 60});
        roster.t.setPicture(1, 1, redPicture(400, 300));
        const RosterPrintInput in = roster.input();
        PictureCache& cache = PictureCache::instance();
        cache.clear();
        QImage sheet(800, 700, QImage::Format_RGB32);
        for (int paintings = 0; paintings < 2; ++paintings) {
            QPainter p(&sheet);
            p.scale(tc.scale, tc.scale);
            paintRosterPage(p, in, layoutRoster(in), {1, 2});
            EXPECT_EQ(cache.bytes(), 4 * qint64(tc.decoded.width()) * tc.decoded.height());
        }
        EXPECT_TRUE(isRed(sheet.pixel(tc.scale * 120, tc.scale * 120)));
    }
}

TEST(RosterPages, CellsWithoutSizeDrawNoPicture)
{
    struct Case
    {
        const char* name;
        int width, height;
        PictureRef picture;
    };
    const Case cases[] = {
        {"column of width 0", 0, 60, redPicture(40, 30)},
        {"row of height 0", 160, 0, redPicture(40, 30)},
        {"picture that cannot be read", 160, 60, Picture::fromJpeg(QByteArray("not a picture"))},
        {"no bytes at all", 160, 60, Picture::fromJpeg(QByteArray())},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        PrintedRoster roster({30, tc.width, 100}, {tc.height, tc.height, tc.height});
        roster.t.setPicture(0, 1, tc.picture);
        roster.t.setPicture(1, 1, tc.picture);
        roster.t.setPicture(2, 1, tc.picture);
        RosterPrintInput in = roster.input();
        const auto pages = paginateRoster(in, layoutRoster(in));
        ASSERT_EQ(pages.size(), 1u);
        const QImage image = paint(in, pages.front());
        EXPECT_TRUE(boundsOf(image, image.rect(), isRed).isEmpty());
    }
}

TEST(RosterPages, VerticalAlignmentOffsetsTextByTheHeightOfAnA)
{
    // Three columns of 100 with the same text, top, middle and bottom, in a row 40 high.
    PrintedRoster roster({30, 100, 100, 100}, {20, 40});
    for (int c = 1; c <= 3; ++c) {
        roster.align(c, 0, c - 1);
        roster.t.setText(1, c, QStringLiteral("あ"));
    }
    const RosterPrintInput in = roster.input();
    const QImage image = paint(in, {1, 2});
    const int th =
        platform::textExtent(platform::CellFont(in.fontName, 16), QStringLiteral("あ"), true)
            .height();
    ASSERT_EQ(th, 16);
    const int yy = 97;
    auto inkTop = [&](int c) {
        const int left = 68 + 30 + (c - 1) * 100;
        return inkWithin(image, QRect(left + 1, yy + 1, 98, 38)).top();
    };
    const int top = inkTop(1);
    EXPECT_EQ(inkTop(2) - top, (40 - th) / 2); // 12
    EXPECT_EQ(inkTop(3) - top, 40 - th - 4);   // 20
}

TEST(RosterPages, TooWideHeaderNameShrinksAndTheNextStartsAgain)
{
    const QString longName = QStringLiteral("あいうえおかきくけこ");
    const QString shortName = QStringLiteral("あい");
    // Column 1 is too narrow for the long name at 16 pixels; column 2 is wide.
    auto header = [&](const QString& first) {
        PrintedRoster roster({30, 60, 200}, {30, 40});
        roster.t.setText(0, 1, first);
        roster.t.setText(0, 2, shortName);
        RosterPrintInput in = roster.input();
        in.DHeight = 30;
        in.FixColor = 0xFFFFFF; // so the names' ink stands alone
        return paint(in, {1, 1});
    };
    const int yy = 77;
    const QRect col1(68 + 30 + 1, yy + 1, 58, 28), col2(68 + 90 + 1, yy + 1, 198, 28);
    const QImage shrunk = header(longName);
    const QImage plain = header(shortName);

    const QRect longInk = inkWithin(shrunk, col1);
    ASSERT_FALSE(longInk.isEmpty());
    EXPECT_LE(longInk.width(), 60 - 4);
    EXPECT_LT(longInk.height(), inkWithin(plain, col1).height());
    // The column after the shrunk one draws its name exactly as it does after a short name.
    EXPECT_EQ(inkWithin(shrunk, col2), inkWithin(plain, col2));
    EXPECT_EQ(shrunk.copy(col2), plain.copy(col2));
}

TEST(RosterPages, RowTallerThanThePageIsCutAtTheBottomMargin)
{
    PrintedRoster roster({30, 300}, {20, 5000});
    RosterPrintInput in = roster.input();
    in.FixColor = 0x0000FF;
    const auto pages = paginateRoster(in, layoutRoster(in));
    ASSERT_EQ(pages.size(), 1u);
    const QImage image = paint(in, pages.front());
    // Column 0 is filled red down to the bottom margin, not beyond.
    const QRect red = boundsOf(image, image.rect(), isRed);
    EXPECT_EQ(red.bottom(), 1122 - 68 - 1);
    EXPECT_EQ(inkWithin(image, QRect(0, 1122 - 68, 793, 68)), QRect());
}

TEST(RosterPages, EachPageDrawsItsOwnRowsUnderTheHeader)
{
    // Rows of differing heights, so that a page drawing other rows than its own would show it:
    // column 0, filled red, reaches exactly as far down as the page's rows.
    std::vector<int> heights;
    for (int r = 1; r <= 30; ++r)
        heights.push_back(60 + 10 * (r % 5));
    PrintedRoster roster({30, 300}, withNames(heights));
    RosterPrintInput in = roster.input();
    in.FixColor = 0x0000FF;
    const auto pages = paginateRoster(in, layoutRoster(in));
    ASSERT_GT(pages.size(), 2u);
    for (const RosterPage& page : pages) {
        SCOPED_TRACE(page.firstRow);
        int height = 0;
        for (int r = page.firstRow; r < page.endRow; ++r)
            height += roster.t.rowHeight(r);
        const QImage image = paint(in, page);
        const QRect red = boundsOf(image, QRect(68, 97, 30, 1122 - 97), isRed);
        EXPECT_EQ(red.top(), 97 + 1);
        EXPECT_EQ(red.bottom(), 97 + height - 1);
    }
}
