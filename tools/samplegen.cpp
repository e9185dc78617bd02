// Makes the sample files shipped in samples/ (the navigator's "Navi" folder) from the program's
// own model and file writer, with pictures drawn here, so that every picture in them is the
// project's own. Run: build/tools/tavelin-samplegen samples
#include "model/barcodeelement.h"
#include "model/fieldstyle.h"
#include "model/model.h"
#include "model/picture.h"
#include "model/sheetlayout.h"
#include "model/tvdformat.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <cstdio>

namespace {

const QString Gothic = QStringLiteral("ＭＳ Ｐゴシック");
const QString Mincho = QStringLiteral("ＭＳ Ｐ明朝");

// Colours as the file keeps them: 0x00BBGGRR.
constexpr int rgb(int r, int g, int b)
{
    // Red lands in the low byte, so rgb(0xd2, 0x5a, 0x7e) gives 0x7E5AD2. Nothing is clamped: a
    // component above 255 would spill into the next one. White and black read the same in either
    // byte order, which is why those two are written as plain numbers below.
    return r | (g << 8) | (b << 16);
}

// Sets a position but no W or H. A text that needs a box, such as a vertical one, gets it from
// styled().
RPaperData text(int x, int y, const QString& t, int height, const QString& font = Gothic,
                int colour = 0, bool bold = false)
{
    RPaperData e;
    e.Syu = ElementKind::Text;
    e.X1 = x;
    e.Y1 = y;
    e.Text = t;
    e.FontHeight = height;
    e.FontName = font;
    e.ForeColor = colour;
    e.FontBold = bold ? 1 : 0;
    e.BackColor = 0xFFFFFF;
    return e;
}

// col counts roster columns as setRoster() lays them out: 0 is the running number and 1 the first
// named column. The far corner is derived from the size, so field(148, 119, 106, 16, ...) ends at
// 254, 135.
RPaperData field(int x, int y, int w, int h, int col, int height, int lcr = 0, int tcb = 1,
                 const QString& font = Gothic, int colour = 0)
{
    RPaperData e;
    e.Syu = ElementKind::List;
    e.X1 = x;
    e.Y1 = y;
    e.W = w;
    e.H = h;
    e.X2 = x + w;
    e.Y2 = y + h;
    e.ListCol = col;
    e.ListLCR = uint8_t(lcr);
    e.ListTCB = uint8_t(tcb);
    e.FontHeight = height;
    e.FontName = font;
    e.ForeColor = colour;
    e.BackColor = 0xFFFFFF;
    return e;
}

// Takes two corners, where field() and picture() take a corner and a size. A frame around a field
// therefore needs the sum: the field at 12, 50 of 76 by 100 is framed by box(12, 50, 88, 150,
// ...).
RPaperData box(int x1, int y1, int x2, int y2, int line, int width, int fill = -1)
{
    RPaperData e;
    e.Syu = ElementKind::Box;
    e.X1 = x1;
    e.Y1 = y1;
    e.X2 = x2;
    e.Y2 = y2;
    e.ForeColor = line;
    e.LineSize = width;
    // A negative fill means none, because 0 is a real colour, black. BackColorB is set together
    // with the colour, so an unfilled box keeps the element's defaults for both.
    if (fill >= 0) {
        e.BackColor = fill;
        e.BackColorB = 1;
    }
    return e;
}

RPaperData line(int x1, int y1, int x2, int y2, int colour, int width)
{
    RPaperData e;
    e.Syu = ElementKind::Line;
    e.X1 = x1;
    e.Y1 = y1;
    e.X2 = x2;
    e.Y2 = y2;
    e.ForeColor = colour;
    e.LineSize = width;
    return e;
}

// Element e with a style: a format or a computed value, vertical writing, a box to fit.
RPaperData styled(RPaperData e, const field::Style& style, int w = 0, int h = 0)
{
    // Without a width the element keeps the box it came with, and h is ignored too. That suits
    // field(), which has set its own; text() sets none, so the vertical texts pass both numbers.
    if (w > 0) {
        e.W = w;
        e.H = h;
    }
    field::applyStyle(e, style);
    return e;
}

// With Source::Today the date does not come from the roster, so the callers give such a field
// column 0 merely to fill the argument.
field::Style dateIn(field::DateStyle date, field::Source source = field::Source::Column)
{
    field::Style s;
    s.source = source;
    s.format.kind = field::FormatKind::Date;
    s.format.date = date;
    return s;
}

field::Style vertical(bool fit = false)
{
    field::Style s;
    s.vertical = true;
    s.fit = fit;
    return s;
}

// A QR code of roster column col, for the reception desk's scanner.
RPaperData code(int x1, int y1, int x2, int y2, int col)
{
    // Corners come in and the size is worked out: 262, 50 to 334, 122 makes a square of 72 by 72.
    // The white background is switched on here, unlike in text() and field(), which set the colour
    // alone.
    RPaperData e;
    e.Syu = ElementKind::Barcode;
    e.X1 = x1;
    e.Y1 = y1;
    e.X2 = x2;
    e.Y2 = y2;
    e.W = x2 - x1;
    e.H = y2 - y1;
    e.FontName = Gothic;
    e.FontHeight = 10;
    e.BackColor = 0xFFFFFF;
    e.BackColorB = 1;
    barcode::Settings s;
    // The content is taken from the roster row, so each printed card carries its own number. No
    // symbol type is chosen here; the defaults of barcode::Settings decide it.
    s.fromColumn = true;
    s.column = col;
    barcode::applySettings(e, s);
    return e;
}

// The image is used for its pixel size alone. The pixels that get printed are those added to the
// document with addPicture(), and picNo is the place in that order, starting at 0. Pass the same
// drawing in both places, or W0 and H0 will describe another picture.
RPaperData picture(int x, int y, int w, int h, const QImage& image, int picNo)
{
    RPaperData e;
    e.Syu = ElementKind::Picture;
    e.X1 = x;
    e.Y1 = y;
    e.W = w;
    e.H = h;
    e.X2 = x + w;
    e.Y2 = y + h;
    e.W0 = image.width();
    e.H0 = image.height();
    e.PicNo = picNo;
    return e;
}

// A head-and-shoulders drawing, different for each seed: background, clothes, skin and hair.
QImage portrait(int seed)
{
    // The lists have different lengths and are stepped through by remainder, so the combination
    // repeats only after 60 seeds. Seeds 0 and 5 share background and clothes but differ in skin
    // and hair. The seed must not be negative, as the remainder would then index before the start
    // of a list.
    const QColor backgrounds[] = {{0xcf, 0xe4, 0xf6},
                                  {0xf6, 0xe3, 0xcf},
                                  {0xdc, 0xf0, 0xd8},
                                  {0xea, 0xdc, 0xf4},
                                  {0xf4, 0xf0, 0xd0}};
    const QColor clothes[] = {{0x2e, 0x4a, 0x7a},
                              {0x7a, 0x2e, 0x3c},
                              {0x3c, 0x6a, 0x46},
                              {0x55, 0x55, 0x5c},
                              {0x8a, 0x6a, 0x2e}};
    const QColor skins[] = {{0xf5, 0xd6, 0xb8}, {0xee, 0xc8, 0xa4}, {0xe0, 0xb4, 0x8e}};
    const QColor hairs[] = {
        {0x22, 0x1a, 0x14}, {0x4a, 0x32, 0x22}, {0x6e, 0x4c, 0x30}, {0x30, 0x2c, 0x2c}};
    QImage image(240, 300, QImage::Format_RGB32);
    image.fill(backgrounds[seed % 5]);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Multiplying by 3 keeps clothes and background from moving in step while still reaching all
    // five colours: seed 1 takes background 1 and clothes 3, seed 2 takes background 2 and clothes
    // 1.
    p.setBrush(clothes[(seed * 3) % 5]);
    // The shape runs down to y 335 in a picture 300 high, so its lower rounded corners are cut off
    // and only the shoulders show.
    p.drawRoundedRect(QRectF(30, 215, 180, 120), 70, 60);
    p.setBrush(skins[seed % 3]);
    // The neck reaches from 175 to 225, overlapping both the clothes (from 215) and the head (down
    // to 196), so no background shows between them. It is painted after the clothes for the same
    // reason.
    p.drawRect(QRectF(102, 175, 36, 50));
    p.drawEllipse(QRectF(68, 70, 104, 126));
    p.setBrush(hairs[seed % 4]);
    QPainterPath hair;
    const bool longHair = seed % 2 == 1;
    // The outline goes up over the crown to the right side and comes back along the forehead to
    // its starting point. All three uses of the side height must agree, or the path closes with a
    // slanted edge.
    hair.moveTo(64, longHair ? 190 : 130);
    hair.cubicTo(58, 40, 182, 40, 176, longHair ? 190 : 130);
    hair.cubicTo(170, 110, 150, 96, 120, 98);
    hair.cubicTo(90, 96, 70, 110, 64, longHair ? 190 : 130);
    p.drawPath(hair);
    p.setBrush(QColor(0x33, 0x2a, 0x26));
    p.drawEllipse(QRectF(96, 128, 9, 11));
    p.drawEllipse(QRectF(135, 128, 9, 11));
    p.setPen(QPen(QColor(0xb0, 0x60, 0x58), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt counts arcs in sixteenths of a degree, anticlockwise from three o'clock. From 200 over
    // 140 degrees is the lower part of the ellipse, which gives a smile.
    p.drawArc(QRectF(104, 150, 32, 18), 200 * 16, 140 * 16);
    return image;
}

// A club emblem: a ring with a racket-like oval and the club's initial.
QImage emblem()
{
    QImage image(200, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xd2, 0x5a, 0x7e), 10));
    p.setBrush(QColor(0xfc, 0xe8, 0xee));
    p.drawEllipse(QRectF(10, 10, 180, 180));
    p.setPen(QPen(QColor(0xd2, 0x5a, 0x7e), 6));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(60, 40, 80, 100));
    p.drawLine(QPointF(100, 140), QPointF(100, 175));
    p.setPen(QPen(QColor(0xd2, 0x5a, 0x7e), 2));
    // Four strings each way, at x 76, 92, 108 and 124 and at y 60, 80, 100 and 120. Steps 0 and 5
    // would fall on the oval's own edges, so they are left out.
    for (int i = 1; i < 5; ++i) {
        p.drawLine(QPointF(60 + 16 * i, 44), QPointF(60 + 16 * i, 136));
        p.drawLine(QPointF(62, 40 + 20 * i), QPointF(138, 40 + 20 * i));
    }
    return image;
}

// A round red seal reading 修了.
QImage seal()
{
    QImage image(180, 180, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor red(0xc8, 0x28, 0x28);
    p.setPen(QPen(red, 9));
    p.drawEllipse(QRectF(10, 10, 160, 160));
    p.setPen(QPen(red, 3));
    p.drawEllipse(QRectF(24, 24, 132, 132));
    QFont f(QStringLiteral("IPAMincho"));
    // A size in pixels keeps the characters in proportion to the rings whatever resolution the
    // platform reports.
    f.setPixelSize(54);
    f.setBold(true);
    p.setFont(f);
    p.setPen(red);
    // The two characters are placed one above the other by hand, since drawText writes along a
    // line. Their boxes centre on y 60 and 118, about evenly around the middle of the seal at 90.
    p.drawText(QRectF(10, 30, 160, 60), Qt::AlignCenter, QStringLiteral("修"));
    p.drawText(QRectF(10, 88, 160, 60), Qt::AlignCenter, QStringLiteral("了"));
    return image;
}

// A flourish band for the certificate's top and bottom: waves of gold.
QImage ornament()
{
    QImage image(600, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(0xb8, 0x93, 0x3a), 3));
    QPainterPath wave;
    wave.moveTo(0, 20);
    // Each turn adds one full wave of 40 pixels, and 15 of them end exactly at the right edge. A
    // quadratic curve goes halfway to its control point, so the crests lie at y 12 and 28, not at
    // 4 and 36.
    for (int x = 0; x < 600; x += 40) {
        wave.quadTo(x + 10, 4, x + 20, 20);
        wave.quadTo(x + 30, 36, x + 40, 20);
    }
    p.drawPath(wave);
    // The brush is set only after the wave is drawn; set earlier, it would fill the path's hollows
    // with gold. The dots sit where the wave crosses its middle line, at x 20, 100 and so on to
    // 580.
    p.setBrush(QColor(0xb8, 0x93, 0x3a));
    for (int x = 20; x < 600; x += 80)
        p.drawEllipse(QPointF(x, 20), 4, 4);
    return image;
}

// Turns a plain table into the roster's layout: row 0 holds the headings and column 0 the running
// number, so names[0] becomes column 1 and rows[0] row 1. widths must have an entry for each name,
// as it is indexed unchecked. The column numbers given to field() and code() depend on this shift.
void setRoster(Model& m, const QStringList& names, const std::vector<int>& widths,
               const std::vector<QStringList>& rows, int rowHeight)
{
    const int cols = int(names.size()) + 1;
    Roster& t = m.roster;
    t.resize(cols, int(rows.size()) + 1);
    for (int r = 1; r < t.rowCount(); ++r)
        t.setRowHeight(r, rowHeight);
    t.setRowHeight(0, 20);
    t.setColumn(0, RColSet{36, 1, 1});
    t.setText(0, 0, QStringLiteral("No"));
    for (int c = 1; c < cols; ++c) {
        t.setColumn(c, RColSet{widths[size_t(c - 1)], 0, 1});
        t.setText(0, c, names[c - 1]);
    }
    for (int r = 1; r < t.rowCount(); ++r) {
        const QStringList& values = rows[size_t(r - 1)];
        t.setText(r, 0, QString::number(r));
        // A row may have fewer values than there are columns; the cells left over get no text. The
        // membership list relies on it: five values for six columns, the sixth being filled with
        // photos afterwards.
        for (int c = 1; c < cols && c - 1 < values.size(); ++c)
            t.setText(r, c, values[c - 1]);
    }
}

bool save(const Model& m, const QString& path)
{
    QString error;
    const QByteArray bytes = WriteTvd(m, &error);
    QFile f(path);
    // The order matters: if the model could not be written, the file is never opened, so an
    // existing sample is not emptied. A short write counts as a failure as well.
    if (!error.isEmpty() || !f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error + f.errorString()));
        return false;
    }
    return true;
}

Model membershipCards()
{
    Model m;
    m.roster.setTitle(QStringLiteral("さくらテニスクラブ 会員名簿"));
    const std::vector<QStringList> members = {
        {"山田 太郎", "やまだ たろう", "S-0101", "2019年4月1日", "一般"},
        {"佐藤 花子", "さとう はなこ", "S-0102", "2019年6月15日", "一般"},
        {"鈴木 一郎", "すずき いちろう", "S-0108", "2020年1月10日", "シニア"},
        {"高橋 美咲", "たかはし みさき", "S-0115", "2021年5月3日", "ジュニア"},
        {"田中 健太", "たなか けんた", "S-0120", "2022年9月1日", "一般"},
        {"伊藤 陽子", "いとう ようこ", "S-0124", "2023年4月8日", "一般"},
        {"渡辺 翔", "わたなべ しょう", "S-0131", "2024年2月20日", "ジュニア"},
        {"中村 由美", "なかむら ゆみ", "S-0137", "2025年7月12日", "シニア"},
        {"小川 大地", "おがわ だいち", "S-0142", "2026年4月5日", "一般"},
        {"石井 結衣", "いしい ゆい", "S-0146", "2026年10月18日", "ジュニア"},
        {"岡本 浩", "おかもと ひろし", "S-0150", "2026年11月1日", "シニア"},
    };
    // Rows are 72 high here, against 24 in the other samples, to give the photos room.
    setRoster(m, {"氏名", "ふりがな", "会員番号", "入会日", "区分", "写真"},
              {100, 130, 80, 110, 70, 60}, members, 72);
    // The column is read, changed and put back so that the width set by setRoster() survives.
    RColSet photoColumn = m.roster.column(6);
    photoColumn.Align = 1;
    m.roster.setColumn(6, photoColumn);
    // The row index is the portrait's seed, so the eleven members all look different. Row 0 is the
    // heading, hence r + 1.
    for (int r = 0; r < int(members.size()); ++r)
        m.roster.setPicture(r + 1, 6, Picture::fromImage(portrait(r)));
    // The card is the document: 91 x 55 mm, ten to a sheet of A4 card stock.
    RPaperSettingTexts paper = m.document.paperSetting();
    // The card's size is kept twice, as the texts of the paper settings and as numbers in the
    // paper size below; change both together.
    paper.MemoPaperSize = QStringLiteral("256");
    paper.MemoPaperOri = QStringLiteral("2");
    paper.MemoWmm = QStringLiteral("91");
    paper.MemoHmm = QStringLiteral("55");
    m.document.setPaperSetting(paper);
    RPaperSize size = m.document.paperSize();
    size.WidthMM = Decimal::fromInt(91);
    size.HeightMM = Decimal::fromInt(55);
    // 91 / 25.4 * 600 is 2149.6 and 55 / 25.4 * 600 is 1299.2, each rounded to the nearest dot.
    size.WidthP = Decimal::fromInt(2150); // at 600 dpi
    size.HeightP = Decimal::fromInt(1299);
    m.document.setPaperSize(size);
    sheet::SheetSetup cards;
    cards.imposed = true;
    // The result is dereferenced straight away, so the name must be one that findLayout() knows,
    // down to the × sign. The guide's picture tool looks for the same name in its fill-rows step.
    cards.layout = *sheet::findLayout(QStringLiteral("A4 10面 91×55mm"));
    m.document.setSheetSetup(cards);

    const int pink = rgb(0xd2, 0x5a, 0x7e);
    const int grey = rgb(0x66, 0x66, 0x66);
    m.document.addPicture(Picture::fromImage(emblem()));
    // Positions are in units of 1/96 inch: the card is about 344 by 208, so the outer box leaves a
    // margin of some 3 units. The guide's picture tool clicks at 298, 86 for the QR code, its
    // exact centre, and at 200, 127 for the date in column 4; moving either element means changing
    // those points too.
    m.document.setElements({
        box(3, 3, 341, 205, pink, 2, rgb(0xff, 0xf7, 0xf9)),
        box(3, 3, 341, 40, pink, 1, pink),
        picture(9, 7, 28, 28, emblem(), 0),
        text(44, 11, QStringLiteral("さくらテニスクラブ"), 18, Gothic, 0xFFFFFF, true),
        text(276, 13, QStringLiteral("会員証"), 15, Gothic, 0xFFFFFF, true),
        field(12, 50, 76, 100, 6, 14, 1, 1),
        box(12, 50, 88, 150, rgb(0x99, 0x99, 0x99), 1),
        field(98, 50, 156, 14, 2, 10, 0, 1),
        field(98, 64, 156, 28, 1, 20, 0, 1),
        line(98, 94, 254, 94, pink, 1),
        text(98, 102, QStringLiteral("会員番号"), 10, Gothic, grey),
        field(148, 99, 106, 16, 3, 13),
        text(98, 122, QStringLiteral("入会日"), 10, Gothic, grey),
        field(148, 119, 106, 16, 4, 11),
        text(98, 142, QStringLiteral("区分"), 10, Gothic, grey),
        field(148, 139, 106, 16, 5, 11),
        code(262, 50, 334, 122, 3),
        text(12, 164, QStringLiteral("この会員証はクラブハウスへの入館時にご提示ください。"), 9),
        text(12, 182, QStringLiteral("有効期限: 2027年3月31日"), 10, Gothic, pink),
    });
    return m;
}

Model nameTags()
{
    Model m;
    m.roster.setTitle(QStringLiteral("地域防災フェア 2026 参加者名札"));
    const std::vector<QStringList> people = {
        {"小林 誠", "こばやし まこと", "市役所 防災課", "運営"},
        {"加藤 恵", "かとう めぐみ", "消防団 第三分団", "講師"},
        {"吉田 大輔", "よしだ だいすけ", "町内会 東一丁目", "参加"},
        {"山本 さくら", "やまもと さくら", "赤十字奉仕団", "救護"},
        {"松本 拓也", "まつもと たくや", "中学校 PTA", "参加"},
        {"井上 直子", "いのうえ なおこ", "福祉センター", "受付"},
        {"木村 亮", "きむら りょう", "自主防災会", "運営"},
        {"林 真理", "はやし まり", "町内会 西二丁目", "参加"},
        {"清水 誠司", "しみず せいじ", "気象台", "講師"},
        {"森 あかね", "もり あかね", "高校 ボランティア部", "参加"},
    };
    setRoster(m, {"氏名", "ふりがな", "所属", "役割"}, {110, 130, 160, 60}, people, 24);
    const int orange = rgb(0xe8, 0x6a, 0x1a);
    // No paper is set for this sample, so the document's default applies. The tag is 600 by 400
    // units. The role field at 546, 410 of 130 by 50 covers exactly the tinted box listed before
    // it, so the two have to be moved together.
    m.document.setElements({
        box(96, 80, 696, 480, rgb(0x44, 0x44, 0x44), 2),
        box(96, 80, 696, 150, orange, 1, orange),
        text(128, 98, QStringLiteral("地域防災フェア 2026"), 32, Gothic, 0xFFFFFF, true),
        text(560, 106, QStringLiteral("NAME"), 20, Gothic, 0xFFFFFF, true),
        field(116, 176, 560, 28, 2, 20, 1, 1),
        field(116, 208, 560, 90, 1, 72, 1, 1),
        line(156, 312, 636, 312, orange, 3),
        field(116, 330, 560, 40, 3, 28, 1, 1),
        box(546, 410, 676, 460, orange, 2, rgb(0xff, 0xf0, 0xe4)),
        field(546, 410, 130, 50, 4, 26, 1, 1, Gothic, orange),
        text(116, 428, QStringLiteral("2026年3月15日(日)  市民体育館"), 16, Gothic,
             rgb(0x55, 0x55, 0x55)),
    });
    return m;
}

Model certificates()
{
    Model m;
    m.roster.setTitle(QStringLiteral("普通救命講習 修了証 発行名簿"));
    const std::vector<QStringList> people = {
        {"岡田 浩二", "普通救命講習 I", "2026年1月18日", "第2026-001号"},
        {"前田 千尋", "普通救命講習 I", "2026年1月18日", "第2026-002号"},
        {"藤田 隆", "普通救命講習 II", "2026年2月8日", "第2026-003号"},
        {"後藤 彩", "普通救命講習 I", "2026年2月8日", "第2026-004号"},
        {"長谷川 光", "普通救命講習 II", "2026年3月1日", "第2026-005号"},
        {"村上 和也", "普通救命講習 I", "2026年3月1日", "第2026-006号"},
    };
    setRoster(m, {"氏名", "講習名", "修了日", "証書番号"}, {110, 130, 120, 110}, people, 24);
    const int gold = rgb(0xb8, 0x93, 0x3a);
    // The order fixes the numbers used below: the seal is picture 0 and the ornament picture 1.
    // verticalCertificates() builds on this model and places the seal by the same number.
    m.document.addPicture(Picture::fromImage(seal()));
    m.document.addPicture(Picture::fromImage(ornament()));
    // On A4, about 794 by 1123 units, the outer frame leaves a margin of roughly 40 on all sides.
    // The name field ends at x 600 and the honorific is a separate text at 610, so it stays put
    // whatever the length of the name.
    m.document.setElements({
        box(40, 40, 753, 1082, gold, 6),
        box(56, 56, 737, 1066, gold, 1),
        picture(96, 80, 600, 40, ornament(), 1),
        field(520, 140, 200, 24, 4, 16, 2, 0, Mincho),
        text(226, 200, QStringLiteral("修　了　証"), 64, Mincho, 0, true),
        field(160, 340, 440, 56, 1, 40, 1, 2, Mincho),
        text(610, 362, QStringLiteral("殿"), 28, Mincho),
        line(160, 400, 640, 400, 0, 1),
        text(120, 470,
             QStringLiteral("あなたは下記の講習の全課程を修了したことを\r\nここに証します。"), 26,
             Mincho),
        text(180, 620, QStringLiteral("講習名"), 22, Mincho),
        field(300, 612, 360, 36, 2, 26, 0, 1, Mincho),
        text(180, 680, QStringLiteral("修了日"), 22, Mincho),
        styled(field(300, 672, 360, 36, 3, 26, 0, 1, Mincho), dateIn(field::DateStyle::Wareki)),
        styled(field(300, 800, 360, 30, 0, 22, 0, 1, Mincho),
               dateIn(field::DateStyle::Wareki, field::Source::Today)),
        text(180, 806, QStringLiteral("発行日"), 22, Mincho),
        text(300, 860, QStringLiteral("みどり市消防本部"), 28, Mincho),
        text(300, 910, QStringLiteral("消防長　緑川 正"), 28, Mincho),
        picture(560, 850, 110, 110, seal(), 0),
        picture(96, 1000, 600, 40, ornament(), 1),
    });
    return m;
}

// The same certificate set vertically, as certificates are traditionally written: columns
// from right to left, the dates in kanji numerals.
Model verticalCertificates()
{
    // Starts from the horizontal certificate to keep its roster rows and pictures; the title and
    // the elements are replaced below. A column added to or moved in certificates() therefore
    // shifts the fields here as well.
    Model m = certificates();
    m.roster.setTitle(QStringLiteral("普通救命講習 修了証（縦書き） 発行名簿"));
    const int gold = rgb(0xb8, 0x93, 0x3a);
    field::Style name = vertical(true);
    name.format.kind = field::FormatKind::Text;
    // The honorific is part of the name's format here, so it follows directly after a short or a
    // long name instead of standing at a fixed place.
    name.format.suffix = QStringLiteral("　殿");
    field::Style completed = dateIn(field::DateStyle::WarekiKanji);
    // dateIn() leaves the direction alone, so both date styles are turned vertical by hand.
    completed.vertical = true;
    field::Style issued = dateIn(field::DateStyle::WarekiKanji, field::Source::Today);
    issued.vertical = true;
    // Falling x values give the reading order, from the title at 630 to the signatory at 60. Each
    // vertical text is given a tall box through styled(), such as 80 by 420 for the title.
    m.document.setElements({
        box(40, 40, 753, 1082, gold, 6),
        box(56, 56, 737, 1066, gold, 1),
        field(96, 80, 200, 24, 4, 16, 0, 0, Mincho),
        styled(text(630, 120, QStringLiteral("修了証"), 64, Mincho, 0, true), vertical(), 80, 420),
        styled(field(520, 150, 80, 640, 1, 48, 0, 0, Mincho), name),
        styled(text(340, 150,
                    QStringLiteral("あなたは下記の講習の全課程を修了したことを\r\n"
                                   "ここに証します。"),
                    30, Mincho),
               vertical(), 140, 820),
        styled(text(270, 190, QStringLiteral("講習名"), 24, Mincho), vertical(), 40, 120),
        styled(field(270, 330, 40, 520, 2, 26, 0, 0, Mincho), vertical(true)),
        styled(text(210, 190, QStringLiteral("修了日"), 24, Mincho), vertical(), 40, 120),
        styled(field(210, 330, 40, 520, 3, 26, 0, 0, Mincho), completed),
        styled(text(150, 190, QStringLiteral("発行日"), 24, Mincho), vertical(), 40, 120),
        styled(field(150, 330, 40, 400, 0, 22, 0, 0, Mincho), issued),
        styled(text(100, 560, QStringLiteral("みどり市消防本部"), 28, Mincho), vertical(), 44, 320),
        styled(text(56 + 4, 560, QStringLiteral("消防長　緑川 正"), 28, Mincho), vertical(), 44,
               320),
        picture(90, 900, 110, 110, seal(), 0),
    });
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    // Needed before any drawing, because seal() writes text and fonts require the application
    // object. It also takes Qt's own options, such as -platform, out of argc and argv, so the
    // count below sees just what is left.
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: tavelin-samplegen FOLDER\n");
        return 2;
    }
    // The folder is not created here; if it is missing, opening the files fails and the run
    // returns 1.
    const QDir out(QString::fromLocal8Bit(argv[1]));
    bool ok = save(membershipCards(), out.filePath(QStringLiteral("会員証.tvd")));
    // save() stands on the left of && so that it runs even after an earlier failure: one bad file
    // does not stop the others, yet still makes the result 1.
    ok = save(nameTags(), out.filePath(QStringLiteral("イベント名札.tvd"))) && ok;
    ok = save(certificates(), out.filePath(QStringLiteral("修了証.tvd"))) && ok;
    ok = save(verticalCertificates(), out.filePath(QStringLiteral("修了証（縦書き）.tvd"))) && ok;
    return ok ? 0 : 1;
}
