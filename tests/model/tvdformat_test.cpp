/*
 * Checks the .tvd roster format from both ends: models are written and compared with bytes
 * assembled by hand, hand-built bytes are read and compared with expected values, and round trips
 * feed WriteTvd's output back into ReadTvd. The helpers int32, block and sjis build
 * length-prefixed blocks without the writer, so a mistake made alike in writer and reader still
 * shows. smallModel and smallModelBytes describe one file twice and have to be changed together.
 * Many tests start from them and alter one thing, then use content to unwrap the read result.
 */
#include "model/barcodeelement.h"
#include "model/bytesource.h"
#include "model/tvdformat.h"
#include "pagefixtures.h"

#include "platform/codepage932.h"
#include "platform/imagecodec.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

const QString CRLF = QStringLiteral("\r\n");

// Lengths and counts are stored as four little-endian bytes whatever the host's byte order. The
// explicit size 4 matters: most values contain zero bytes, which would end a C string early.
QByteArray int32(qint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    return QByteArray(b, 4);
}

// The prefix counts encoded bytes, not characters, and leaves out its own four bytes, so text must
// already be in the file's encoding when it gets here.
QByteArray block(const QByteArray& text)
{
    return int32(qint32(text.size())) + text;
}

// The literals here are UTF-8 while the blocks are normally code page 932, so non-ASCII text has
// to pass through this before block measures it.
QByteArray sjis(const char* utf8)
{
    return platform::toCp932(QString::fromUtf8(utf8));
}

QImage solidImage(int w, int h, QColor color)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(color);
    return img;
}

// A small open file: 2 columns, 2 rows (item row and one data row), one picture cell,
// two elements of which one is deleted, two pictures of which one is empty.
Model smallModel()
{
    Model m;
    // The arguments are columns, then rows, whereas the cell calls below take row, then column.
    m.roster.resize(2, 2);
    // Row 0's height is not part of the file: only row 1's 24 shows up in smallModelBytes, and a
    // reader is told the height of row 0 by its caller.
    m.roster.setRowHeight(0, 20);
    m.roster.setRowHeight(1, 24);
    m.roster.setColumn(0, {36, 0, 0});
    m.roster.setColumn(1, {90, 1, 2});
    m.roster.setText(0, 0, QStringLiteral("No"));
    m.roster.setText(0, 1, QStringLiteral("氏名"));
    m.roster.setText(1, 0, QStringLiteral("1"));
    m.roster.setKind(1, 1, 1);
    m.roster.setPicture(1, 1, Picture::fromJpeg("CELLJPEG"));
    // The comma and the line break are deliberate. Both are separators in the file, so the title
    // comes out right only if each is escaped.
    m.roster.setTitle(QStringLiteral("名簿,一\r\n二"));
    m.roster.setFontSize(QStringLiteral("14"));
    m.roster.setFontName(QStringLiteral("ＭＳ Ｐゴシック"));

    RPaperData text;
    text.Syu = ElementKind::Text;
    text.X1 = 10;
    text.Y1 = 20;
    text.Text = QStringLiteral("a,b");
    text.FontHeight = 16;
    text.FontName = QStringLiteral("ＭＳ 明朝");
    text.ForeColor = 255;
    text.Lock = 1;
    text.ListTCB = 2;
    RPaperData deleted; // empty kind: not written
    deleted.X1 = 99;
    m.document.setElements({deleted, text});
    // The null entry still takes up number 1, because elements refer to pictures by position.
    m.document.setPictures({Picture::fromJpeg("PIC0"), nullptr});
    setPaperText(m, &RPaperSettingTexts::MemoPaperSize, QStringLiteral("9"));
    // The settings are copied, changed and set back, so the texts not named here keep their
    // defaults, such as the "---" expected in the bytes.
    RPaperSettingTexts list = m.roster.printPaper();
    list.MemoPaperOri = QStringLiteral("2");
    list.MemoWmm = QStringLiteral("297");
    list.MemoHmm = QStringLiteral("210");
    m.roster.setPrintPaper(list);
    return m;
}

QByteArray smallModelBytes()
{
    QByteArray out;
    // In the title a comma becomes &h0044& and a CR LF pair becomes &h1310&, which keeps it on one
    // line as a single field.
    out += block(sjis("Vantory,Tavel\r\n0.5\r\n名簿&h0044&一&h1310&二\r\n0\r\n0\r\n"));
    // After name and version come the row count, column count and data row height, then one line
    // each for widths, Align and TCB, then the font. The following 2 says how many lines of cell
    // kinds come next; the cell texts close the block. The picture cell at row 1, column 1 has
    // kind 1 and an empty text.
    out += block(sjis("Vantory,DataList\r\n0.5\r\n2\r\n2\r\n24\r\n36,90,\r\n0,1,\r\n0,2,\r\n"
                      "14,ＭＳ Ｐゴシック,12639424,\r\n2\r\n0,0,\r\n0,1,\r\nNo,氏名,\r\n1,,\r\n"));
    // A picture cell's bytes follow the roster block as a block of their own, so the kinds must be
    // known before this point can be read.
    out += block("CELLJPEG");
    // The element count is 1, not 2, since the deleted element is left out. Each element is one
    // line of 29 comma-ended fields: the kind code is the second, the text the twelfth and ListTCB
    // the last.
    out += block(sjis(
        "Vantory,DataPaper\r\n0.5\r\n1\r\n"
        "0,1,0,10,20,0,0,0,0,0,0,a&h0044&b,0,0,0,16,ＭＳ 明朝,0,0,0,0,255,0,0,0,0,1,0,2,\r\n"));
    // The picture count comes first, then for each picture its number and its length-prefixed
    // bytes. The empty picture 1 is written as a length of 0 with nothing after it.
    out += int32(2) + int32(0) + block("PIC0") + int32(1) + int32(0);
    out += block("Vantory Tavelin,PrinterSettingPaper\r\n0.5\r\n---\r\n9\r\n1\r\n210\r\n297\r\n");
    out += block("Vantory Tavelin,PrinterSettingList\r\n0.5\r\n---\r\n9\r\n2\r\n297\r\n210\r\n");
    return out;
}

// The reference points into r, so r has to outlive it. ADD_FAILURE only records the reader's
// message; on an error std::get then throws, which ends the test before it can look at missing
// content.
const TvdContent& content(const TvdResult& r)
{
    if (const auto* e = std::get_if<TvdError>(&r))
        ADD_FAILURE() << "read failed: " << e->message.toStdString();
    return std::get<TvdContent>(r);
}

} // namespace

TEST(TvdWriter, WritesTheLayoutByteForByte)
{
    EXPECT_EQ(WriteTvd(smallModel()), smallModelBytes());
}

TEST(TvdReader, ReadsTheHandBuiltFile)
{
    // 21 is the height for row 0, chosen to differ from the model's 20 so that the check of
    // rowHeights shows where the value came from.
    const TvdResult r = ReadTvd(smallModelBytes(), 21);
    const TvdContent& c = content(r);
    EXPECT_EQ(c.FileHeaderSoftName, QStringLiteral("Vantory,Tavel"));
    EXPECT_EQ(c.FileHeaderVer, QStringLiteral("0.5"));
    EXPECT_EQ(c.Title, QStringLiteral("名簿,一\r\n二"));
    ASSERT_EQ(c.roster.rowCount(), 2);
    ASSERT_EQ(c.roster.colCount(), 2);
    EXPECT_EQ(c.roster.rowHeights(), (std::vector<int>{21, 24}));
    EXPECT_EQ(c.roster.column(1).Width, 90);
    EXPECT_EQ(c.roster.column(1).Align, 1);
    EXPECT_EQ(c.roster.column(1).TCB, 2);
    EXPECT_EQ(c.roster.text(0, 1), QStringLiteral("氏名"));
    EXPECT_EQ(c.roster.kind(1, 1), 1);
    ASSERT_TRUE(c.roster.picture(1, 1));
    EXPECT_EQ(c.roster.picture(1, 1)->jpegBytes(), QByteArray("CELLJPEG"));
    EXPECT_EQ(c.undecodablePictures, 2); // the cell picture and PIC0
    ASSERT_EQ(c.PaperData.size(), 1u);
    // The text element was number 1 in the model and is number 0 here, because the deleted one
    // before it was never written.
    EXPECT_EQ(c.PaperData[0], smallModel().document.element(1));
    ASSERT_EQ(c.PicData.size(), 2u);
    // Bytes that do not decode as an image are counted in undecodablePictures but still kept, so
    // saving again would not lose them.
    EXPECT_EQ(c.PicData[0]->jpegBytes(), QByteArray("PIC0"));
    EXPECT_FALSE(c.PicData[1]);
    EXPECT_EQ(c.MemoPrinterNamePaper, QStringLiteral("---"));
    EXPECT_TRUE(c.hasListSetting);
    EXPECT_EQ(c.roster.printPaper().MemoPaperOri, QStringLiteral("2"));
    EXPECT_EQ(c.roster.printPaper().MemoWmm, QStringLiteral("297"));
}

TEST(TvdFormat, TextsSurviveARoundTrip)
{
    struct Case
    {
        QString written;
        QString readBack;
    };
    // The two columns differ where reading cannot give back the exact input: line ends are
    // normalised to CR LF, and the wave dash group comes back as the full-width characters that
    // code page 932 has in their place.
    const Case cases[] = {
        {QStringLiteral("a,b,,c"), QStringLiteral("a,b,,c")},
        {QStringLiteral("一行目\r\n二行目\r\n"), QStringLiteral("一行目\r\n二行目\r\n")},
        // A literal escape reads back as what it stands for.
        {QStringLiteral("x&h0044&y"), QStringLiteral("x,y")},
        // Linux input: lone LF and lone CR become CR LF instead of breaking the file's lines.
        {QStringLiteral("a\nb\rc"), QStringLiteral("a\r\nb\r\nc")},
        // Outside code page 932: kept as references.
        {QStringLiteral("A😀B丂"), QStringLiteral("A😀B丂")},
        {QStringLiteral("〜−‖¢£¬"), QStringLiteral("～－∥￠￡￢")},
    };
    // Each text goes into the title, a cell and an element, since a separator that slipped through
    // unescaped would shift different data in each block.
    for (const Case& tc : cases) {
        Model m = smallModel();
        m.roster.setTitle(tc.written);
        m.roster.setText(0, 1, tc.written);
        m.document.change(1, [&](RPaperData& e) { e.Text = tc.written; });
        const TvdResult r = ReadTvd(WriteTvd(m), 20);
        const TvdContent& c = content(r);
        EXPECT_EQ(c.Title, tc.readBack) << tc.written.toStdString();
        EXPECT_EQ(c.roster.text(0, 1), tc.readBack) << tc.written.toStdString();
        EXPECT_EQ(c.PaperData[0].Text, tc.readBack) << tc.written.toStdString();
        // The lines after the texts are still in place.
        EXPECT_EQ(c.roster.text(1, 0), QStringLiteral("1"));
        // ListTCB is the last field of the element line, so an unescaped comma in the text would
        // push a wrong value into it.
        EXPECT_EQ(c.PaperData[0].ListTCB, 2);
    }
}

TEST(TvdFormat, CharactersOutsideTheCodePageAreSavedAsReferencesAndReadBackWhole)
{
    // 𠮷 needs two UTF-16 units, ♫ has no code, 😀 is both; a typed "&#x41;" must not come
    // back as "A", and a plain "&" stays one byte for any other reader.
    const QString yoshida = QString::fromUcs4(U"\U00020BB7田");
    const QString text = yoshida + QStringLiteral(" ♫ 😀 &#x41; a & b");
    // The typed "&#x41;" is kept apart from a real reference by writing its ampersand as &#x26;.
    // Reading turns that into "&" and leaves the "#x41;" behind it alone, so the text returns
    // unchanged. The ampersand in "a & b" starts no reference and needs no escape.
    const QByteArray written = sjis("&#x20BB7;田 &#x266B; &#x1F600; &#x26;#x41; a & b");
    Model m = smallModel();
    m.roster.setTitle(text);
    m.roster.setText(0, 1, yoshida); // a column's name
    m.roster.setText(1, 0, text);
    m.roster.setFontName(QStringLiteral("♫ゴシック"));
    m.document.change(1, [&](RPaperData& e) {
        e.Text = text;
        e.FontName = QStringLiteral("♫明朝");
    });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("roster.tvd"));
    ASSERT_EQ(SaveTvd(m, path), QString());

    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // Any reader of code page 932 finds the references as ASCII text, in the title, the cell
    // and the document's text, and nothing lost to "?".
    const qint32 headerLength = qFromLittleEndian<qint32>(bytes.constData());
    // The header length is taken from the file itself, so this also checks that it was measured
    // after the references had lengthened the title.
    EXPECT_EQ(bytes.mid(4, headerLength), "Vantory,Tavel\r\n0.5\r\n" + written + "\r\n0\r\n0\r\n");
    // Title, cell and element text make three. The column name holds only the first character
    // pair, so it does not match the whole text.
    EXPECT_EQ(bytes.count(written), 3);
    EXPECT_TRUE(bytes.contains("No," + sjis("&#x20BB7;田,")));
    EXPECT_TRUE(bytes.contains("14," + sjis("&#x266B;ゴシック,")));
    EXPECT_TRUE(bytes.contains(sjis(",&#x266B;明朝,")));

    const TvdResult r = ReadTvd(FileSource::open(path), 20);
    const TvdContent& c = content(r);
    EXPECT_EQ(c.Title, text);
    EXPECT_EQ(c.roster.text(0, 1), yoshida);
    EXPECT_EQ(c.roster.text(1, 0), text);
    EXPECT_EQ(c.roster.fontName(), QStringLiteral("♫ゴシック"));
    ASSERT_EQ(c.PaperData.size(), 1u);
    EXPECT_EQ(c.PaperData[0].Text, text);
    EXPECT_EQ(c.PaperData[0].FontName, QStringLiteral("♫明朝"));
    // The start of the file is enough for the title, and references are resolved there just as in
    // a full read.
    EXPECT_EQ(ReadTvdTitle(bytes.left(TvdTitleBytes)), text);
}

TEST(TvdReader, AReferenceIsResolvedWithinItsFieldAndOnlyWhenWellFormed)
{
    // Written by another program: a reference to a comma or a line break is text of its cell,
    // never a field or a line of its own, and what is not a reference stays as it was.
    const QString yoshi = QString::fromUcs4(U"\U00020BB7");
    const struct
    {
        QByteArray field;
        QString text;
    } cases[] = {
        {"&#x20bb7;&#x20BB7;", yoshi + yoshi},
        {"a&#x2C;b", QStringLiteral("a,b")},
        {"&#xD;&#xA;", QStringLiteral("\r\n")},
        {"&#xD800; &#x110000; &#x41 &#x;", QStringLiteral("&#xD800; &#x110000; &#x41 &#x;")},
    };
    // The row count follows the number of cases, so a new case needs no other change. The 0 that
    // ends the fixed part means no lines of cell kinds, and the texts start right after it.
    QByteArray body = "Vantory,DataList\r\n0.5\r\n" + QByteArray::number(std::size(cases)) +
                      "\r\n2\r\n20\r\n36,90,\r\n0,0,\r\n0,0,\r\n14,f,0,\r\n0\r\n";
    // The second field proves that the first one ended where it should: had "&#x2C;" been resolved
    // before the line was split, "next" would have moved one column on.
    for (const auto& c : cases)
        body += c.field + ",next,\r\n";
    // One block serves as both the paper and the list setting. Its first two lines are not the
    // usual name and version, and the reader takes it all the same.
    const QByteArray printer = block("a\r\nb\r\n---\r\n9\r\n1\r\n210\r\n297\r\n");
    const TvdResult r =
        ReadTvd(block("Vantory,Tavel\r\n0.5\r\nt\r\n0\r\n0\r\n") + block(body) +
                    block("Vantory,DataPaper\r\n0.5\r\n0\r\n") + int32(0) + printer + printer,
                20);
    const TvdContent& c = content(r);
    for (int row = 0; row < int(std::size(cases)); ++row) {
        EXPECT_EQ(c.roster.text(row, 0), cases[row].text) << cases[row].field.constData();
        EXPECT_EQ(c.roster.text(row, 1), QStringLiteral("next")) << cases[row].field.constData();
    }
}

TEST(TvdFormat, PicturesKeepTheirBytesAndDeletedElementsAreDropped)
{
    Model m = smallModel();
    // A real JPEG is needed where the picture must decode; the placeholder bytes in smallModel
    // would add to undecodablePictures.
    const QByteArray real = platform::encodeJpeg(solidImage(8, 6, Qt::red));
    m.roster.setPicture(1, 1, Picture::fromJpeg(real));
    // A cell picture made from an image (pasted) is encoded on save.
    m.roster.resize(3, 2);
    m.roster.setKind(1, 2, 1);
    m.roster.setPicture(1, 2, Picture::fromImage(solidImage(5, 4, Qt::blue)));
    RPaperData pic;
    pic.Syu = ElementKind::Picture;
    // The picture added next lands at 2, after "PIC0" and the empty entry. The link holds after
    // saving only if neither of those two is dropped or closed up.
    pic.PicNo = 2;
    m.document.addPicture(Picture::fromJpeg(real));
    m.document.addElement(pic);
    m.document.addElement(RPaperData{}); // a second deleted element

    const TvdResult r = ReadTvd(WriteTvd(m), 20);
    const TvdContent& c = content(r);
    EXPECT_EQ(c.undecodablePictures, 1); // the document's "PIC0"
    EXPECT_EQ(c.roster.picture(1, 1)->jpegBytes(), real);
    const QImage pasted = c.roster.picture(1, 2)->image();
    // Only the size is compared, since JPEG is lossy and the pixels need not match the source
    // exactly.
    EXPECT_EQ(pasted.size(), QSize(5, 4));
    ASSERT_EQ(c.PaperData.size(), 2u);
    EXPECT_EQ(c.PaperData[0].Syu, ElementKind::Text);
    EXPECT_EQ(c.PaperData[1].PicNo, 2);
    // The orphan picture 0 and the empty entry 1 keep their places.
    ASSERT_EQ(c.PicData.size(), 3u);
    EXPECT_EQ(c.PicData[0]->jpegBytes(), QByteArray("PIC0"));
    EXPECT_FALSE(c.PicData[1]);
    EXPECT_EQ(c.PicData[2]->image().size(), QSize(8, 6));
}

TEST(TvdFormat, ElementKindsTravelAsTheirCodes)
{
    struct Case
    {
        ElementKind kind;
        const char* code;
    };
    const Case cases[] = {
        {ElementKind::Text, "1"},     {ElementKind::OldList, "11"}, {ElementKind::List, "18"},
        {ElementKind::Box, "21"},     {ElementKind::Line, "22"},    {ElementKind::Picture, "31"},
        {ElementKind::Barcode, "41"},
    };
    for (const Case& k : cases) {
        Model m = smallModel();
        RPaperData e;
        // An ID other than 0 makes the start of this element's line, "\r\n7,", easy to find in the
        // bytes.
        e.ID = 7;
        e.Syu = k.kind;
        m.document.setElements({e});
        const QByteArray bytes = WriteTvd(m);
        EXPECT_TRUE(bytes.contains("\r\n7," + QByteArray(k.code) + ",0,")) << k.code;
        const TvdResult r = ReadTvd(bytes, 20);
        ASSERT_EQ(content(r).PaperData.size(), 1u) << k.code;
        EXPECT_EQ(content(r).PaperData[0].Syu, k.kind) << k.code;
    }
}

TEST(TvdFormat, AnUnknownElementKindIsWrittenBackAsRead)
{
    Model m = smallModel();
    const QByteArray written = WriteTvd(m);
    // The same file with its text element's code replaced by one this version does not know.
    QByteArray later = written;
    // The leading line break and the coordinates pin this to the element line; "0,1," alone would
    // also match the row of cell kinds in the roster block.
    const qsizetype at = later.indexOf("\r\n0,1,0,10,20,");
    ASSERT_GE(at, 0);
    // Counting from the line break, offset 2 is the ID 0 and offsets 3 to 5 are ",1,", so three
    // bytes are replaced by four.
    later.replace(at + 3, 3, ",51,");
    // The block length in front of the element block grows by the one byte added.
    const qsizetype blockStart = later.lastIndexOf("Vantory,DataPaper", at) - 4;
    qint32 len = qFromLittleEndian<qint32>(later.constData() + blockStart);
    later.replace(blockStart, 4, int32(len + 1));
    const TvdResult r = ReadTvd(later, 20);
    const TvdContent& c = content(r);
    ASSERT_FALSE(c.PaperData.empty());
    EXPECT_EQ(c.PaperData[0].Syu, ElementKind::Unknown);
    Model again = smallModel();
    // Only the elements are carried over, so the 51 in the new bytes must have travelled inside
    // the element, although its Syu says just Unknown.
    again.document.setElements(c.PaperData);
    EXPECT_TRUE(WriteTvd(again).contains("\r\n0,51,0,10,20,"));
}

TEST(TvdFormat, BarcodeSettingsRideInTheElementLineAndReadBackAsWritten)
{
    struct Case
    {
        barcode::Settings settings;
    };
    barcode::Settings url;
    url.fromColumn = true;
    url.column = 2;
    url.prefix = QStringLiteral("https://example.jp/v?id=");
    // The comma and line break in the suffix are the hard part: unescaped, they would break the
    // 29-field line checked below.
    url.suffix = QStringLiteral(",末尾\r\n");
    url.qrLevel = 3;
    barcode::Settings fixed;
    fixed.symbology = barcode::Symbology::Ean13;
    fixed.fixedData = QStringLiteral("490123456789");
    fixed.showText = false;
    barcode::Settings codabar;
    codabar.symbology = barcode::Symbology::Codabar;
    codabar.fromColumn = true;
    codabar.column = 3;
    for (const barcode::Settings& s : {url, fixed, codabar}) {
        Model m = smallModel();
        RPaperData e;
        e.Syu = ElementKind::Barcode;
        e.X1 = 10;
        e.Y1 = 20;
        // The nested assignments set the size and the far corner together: W is 80 and X2 is 90, H
        // is 80 and Y2 is 100.
        e.X2 = e.X1 + (e.W = 80);
        e.Y2 = e.Y1 + (e.H = 80);
        e.ForeColor = 0x112233;
        e.BackColor = 0xFFFFFF;
        e.BackColorB = 1;
        // The settings are stored in the element's existing fields, and settingsOf recovers them
        // from there, so the line needs no new field.
        barcode::applySettings(e, s);
        m.document.setElements({e});
        const QByteArray bytes = WriteTvd(m);
        // A copy, not a reference, because the result of ReadTvd is a temporary that is gone after
        // this statement.
        const TvdContent c = content(ReadTvd(bytes, 20));
        ASSERT_EQ(c.PaperData.size(), 1u);
        EXPECT_EQ(c.PaperData[0], e);
        EXPECT_EQ(barcode::settingsOf(c.PaperData[0]), s);
        // The line keeps the format's shape: 29 fields, each ended by a comma, on one line.
        const qsizetype start = bytes.indexOf("\r\n0,41,") + 2;
        const QByteArray line = bytes.mid(start, bytes.indexOf("\r\n", start) - start);
        EXPECT_EQ(line.count(','), 29) << line.constData();
        EXPECT_TRUE(line.endsWith(','));
    }
}

TEST(TvdReader, ReadsVersion01)
{
    QByteArray f;
    f += block("Vantory,Tavel\r\n0.1\r\nold\r\n0\r\n0\r\n");
    // In version 0.1 the widths are followed directly by the cell texts. Align, TCB, font and cell
    // kinds are absent, and the checks below show the values that stand in for them.
    f += block("Vantory,DataList\r\n0.1\r\n2\r\n2\r\n30\r\n40,80,\r\nNo,name,\r\n1,x&h0044&y,\r\n");
    f += block("Vantory,DataPaper\r\n0.1\r\n2\r\n"
               "7,11,0,1,2,3,4,5,6,7,8,t,1,2,0,12,f,0,0,0,0,0,0,0,3,1,0,0,\r\nshort,line,\r\n");
    f += int32(0);
    // Version 0.1 ends after this block. With no list block, hasListSetting stays false.
    f += block("Vantory Tavelin,PrinterSettingPaper\r\n0.1\r\n---\r\n8\r\n2\r\n420\r\n297\r\n");
    const TvdResult r = ReadTvd(f, 20);
    const TvdContent& c = content(r);
    EXPECT_EQ(c.Title, QStringLiteral("old"));
    EXPECT_EQ(c.roster.column(1).Width, 80);
    EXPECT_EQ(c.roster.column(1).Align, 0);
    EXPECT_EQ(c.roster.column(1).TCB, 0);
    EXPECT_EQ(c.roster.fontSize(), QStringLiteral("14"));
    EXPECT_EQ(c.roster.fontName(), QStringLiteral("ＭＳ Ｐゴシック"));
    EXPECT_EQ(c.roster.text(1, 1), QStringLiteral("x,y"));
    EXPECT_EQ(c.roster.kind(1, 1), 0);
    ASSERT_EQ(c.PaperData.size(), 2u);
    EXPECT_EQ(c.PaperData[0].Syu, ElementKind::OldList); // 28 fields: ListTCB 0
    EXPECT_EQ(c.PaperData[0].ListCol, 1);
    EXPECT_EQ(c.PaperData[0].ListLCR, 2);
    EXPECT_EQ(c.PaperData[0].LineSize, 1);
    EXPECT_EQ(c.PaperData[0].ListTCB, 0);
    EXPECT_TRUE(c.PaperData[1].Syu == ElementKind::Deleted); // too few fields: a deleted element
    EXPECT_EQ(c.PaperSetting.MemoPaperSize, QStringLiteral("8"));
    EXPECT_EQ(c.PaperSetting.MemoWmm, QStringLiteral("420"));
    EXPECT_FALSE(c.hasListSetting);
}

TEST(TvdReader, ReadsVersion03WithBomBlock)
{
    QByteArray f;
    // A header with only two lines keeps the open title; a UTF-8 block is honoured.
    f += block("Vantory,Tavel\r\n0.3\r\n");
    // Version 0.3 has an Align line and a font line but no TCB line or cell kinds. The byte order
    // mark makes this block UTF-8, while the others are read as usual.
    f += block("\xEF\xBB\xBFVantory,DataList\r\n0.3\r\n1\r\n2\r\n30\r\n36,90,\r\n1,2,\r\n"
               "12,IPAGothic,0,\r\n" +
               QString::fromUtf8("番号,名前,\r\n").toUtf8());
    f += block("Vantory,DataPaper\r\n0.3\r\n0\r\n");
    f += int32(0);
    f += block("a\r\nb\r\n---\r\n9\r\n1\r\n210\r\n297\r\n");
    f += block("a\r\nb\r\n---\r\n9\r\n2\r\n297\r\n210\r\n");
    const TvdResult r = ReadTvd(f, 20);
    const TvdContent& c = content(r);
    // A missing title is reported as no value, which lets the caller tell it from a title that is
    // present.
    EXPECT_FALSE(c.Title.has_value());
    EXPECT_EQ(c.roster.column(1).Align, 2);
    EXPECT_EQ(c.roster.column(1).TCB, 0);
    EXPECT_EQ(c.roster.fontSize(), QStringLiteral("12"));
    EXPECT_EQ(c.roster.fontName(), QStringLiteral("IPAGothic"));
    EXPECT_EQ(c.roster.text(0, 1), QStringLiteral("名前"));
    EXPECT_TRUE(c.hasListSetting);
    EXPECT_EQ(c.roster.printPaper().MemoPaperOri, QStringLiteral("2"));
}

TEST(TvdReader, RefusesANewerVersionAndBadVersions)
{
    QByteArray newer = smallModelBytes();
    // The version starts after the 4-byte length and the 15 bytes of "Vantory,Tavel" with its line
    // end. The new text is also three bytes long, so the length prefix stays right.
    newer.replace(4 + 15, 3, "0.6");
    const TvdResult r = ReadTvd(newer, 20);
    ASSERT_TRUE(std::holds_alternative<TvdError>(r));
    EXPECT_EQ(std::get<TvdError>(r).kind, TvdError::NewerVersion);
    EXPECT_EQ(
        std::get<TvdError>(r).message,
        QStringLiteral(
            "このファイルは、\r\nVantory Tavelin Ver0.5\r\nでは、読み込むことができません。"));

    QByteArray notNumber = smallModelBytes();
    notNumber.replace(4 + 15, 3, "abc");
    // A version that is not a number is a Conversion error, not NewerVersion, since there is
    // nothing to compare.
    const TvdResult r2 = ReadTvd(notNumber, 20);
    ASSERT_TRUE(std::holds_alternative<TvdError>(r2));
    EXPECT_EQ(std::get<TvdError>(r2).kind, TvdError::Conversion);
}

TEST(TvdReader, EveryCutShortFileIsDamaged)
{
    const QByteArray whole = smallModelBytes();
    // The loop stops one byte short of the whole file. It includes cuts exactly between blocks, so
    // a version 0.5 file without its list setting is damaged too, unlike one of version 0.1.
    for (qsizetype n = 0; n < whole.size(); ++n) {
        const TvdResult r = ReadTvd(whole.left(n), 20);
        ASSERT_TRUE(std::holds_alternative<TvdError>(r)) << "cut at " << n;
        EXPECT_EQ(std::get<TvdError>(r).kind, TvdError::Damaged) << "cut at " << n;
    }
}

TEST(TvdReader, LyingLengthsAndCountsAreDamaged)
{
    auto header = block("Vantory,Tavel\r\n0.5\r\nt\r\n0\r\n0\r\n");
    // Builds a one-column roster whose counts and widths can be set apart from the lines really
    // present, which is how the cases below make a count lie.
    auto roster = [](const char* rows, const char* cols, const char* widths) {
        return block(QByteArray("Vantory,DataList\r\n0.5\r\n") + rows + "\r\n" + cols +
                     "\r\n20\r\n" + widths + "\r\n0,\r\n0,\r\n14,f,0,\r\n1\r\n0,\r\nx,\r\n");
    };
    const QByteArray paperAndRest = block("Vantory,DataPaper\r\n0.5\r\n0\r\n") + int32(0) +
                                    block("a\r\nb\r\n---\r\n9\r\n1\r\n210\r\n297\r\n") +
                                    block("a\r\nb\r\n---\r\n9\r\n1\r\n210\r\n297\r\n");
    // The well-formed file first, so the damaged ones differ in one thing only.
    ASSERT_TRUE(std::holds_alternative<TvdContent>(
        ReadTvd(header + roster("1", "1", "36,") + paperAndRest, 20)));
    // A stated size has to be checked against the bytes or lines at hand before it is used: some
    // of these would otherwise ask for hundreds of millions of rows or pictures.
    const QByteArray damaged[] = {
        int32(1001) + QByteArray(1001, 'a'),                     // header too long
        int32(0),                                                // header empty
        int32(-5) + QByteArray(8, 'a'),                          // negative length
        header + int32(0x7fffffff) + "Vantory",                  // block past the end
        header + roster("100000000", "1", "36,") + paperAndRest, // rows beyond the lines
        header + roster("1", "5000000", "36,") + paperAndRest,   // columns beyond widths
        header + roster("-1", "1", "36,") + paperAndRest,
        header + roster("1", "1", "36,") + block("Vantory,DataPaper\r\n0.5\r\n900000000\r\n") +
            int32(0), // elements beyond lines
        header + roster("1", "1", "36,") + block("Vantory,DataPaper\r\n0.5\r\n0\r\n") +
            int32(0x10000000) + int32(0), // pictures beyond the file
    };
    for (const QByteArray& f : damaged) {
        const TvdResult r = ReadTvd(f, 20);
        ASSERT_TRUE(std::holds_alternative<TvdError>(r)) << f.left(80).toStdString();
        EXPECT_EQ(std::get<TvdError>(r).kind, TvdError::Damaged);
    }
}

TEST(TvdReader, ShortRowsCannotClaimMillionsOfCells)
{
    // 3000 lines and 3000 widths, but only a few kilobytes: R x C far beyond the block.
    QByteArray widths;
    // The widths take 6000 bytes and the blank rows another 6000, yet together they describe 9
    // million cells. Each count is backed by real lines here, so checking rows and columns
    // separately would not catch it.
    for (int i = 0; i < 3000; ++i)
        widths += "9,";
    QByteArray body = "Vantory,DataList\r\n0.1\r\n3000\r\n3000\r\n20\r\n" + widths + "\r\n";
    for (int i = 0; i < 3000; ++i)
        body += "\r\n";
    const QByteArray f = block("Vantory,Tavel\r\n0.1\r\n\r\n0\r\n0\r\n") + block(body) +
                         block("Vantory,DataPaper\r\n0.1\r\n0\r\n") + int32(0) +
                         block("a\r\nb\r\n---\r\n9\r\n1\r\n210\r\n297\r\n");
    const TvdResult r = ReadTvd(f, 20);
    ASSERT_TRUE(std::holds_alternative<TvdError>(r));
}

TEST(TvdWriter, BoundsTheTitleSoItsOwnReaderAcceptsIt)
{
    Model m = smallModel();
    // That is 4000 bytes, far over the 1000 a header may hold. The other header lines take 28
    // bytes, leaving at most 972 for the title, or 486 of these characters.
    m.roster.setTitle(QString(2000, QChar(0x3042))); // two bytes each in code page 932
    const QByteArray bytes = WriteTvd(m);
    const qint32 headerLength = qFromLittleEndian<qint32>(bytes.constData());
    EXPECT_LE(headerLength, 1000);
    // The lower bound makes sure that the title is cut only as far as needed, not dropped or
    // shortened severely.
    EXPECT_GT(headerLength, 990);
    const TvdResult r = ReadTvd(bytes, 20);
    const TvdContent& c = content(r);
    // A cut through the middle of a two-byte character would leave a last character that is not in
    // the original, and this check would fail.
    EXPECT_TRUE(m.roster.title().startsWith(*c.Title));
}

TEST(TvdWriter, RostersWithoutDataRowsReadBack)
{
    // With 0 rows the columns go as well; with 1 row only the item row is left. The element that
    // follows must still be found in both cases.
    for (int rows : {0, 1}) {
        Model m = smallModel();
        m.roster.resize(rows == 0 ? 0 : 2, rows);
        const TvdResult r = ReadTvd(WriteTvd(m), 20);
        const TvdContent& c = content(r);
        EXPECT_EQ(c.roster.rowCount(), rows);
        EXPECT_EQ(c.PaperData.size(), 1u);
    }
}

TEST(TvdFormat, LinesEndAtCrLfOrLoneCrOrLf)
{
    // CR LF counts as one line end, not two. The blank line is kept as an empty entry, but the
    // line end that closes the text does not open another line.
    EXPECT_EQ(blockLines(QStringLiteral("a\r\nb\rc\nd\r\n\r\n")),
              (QStringList{"a", "b", "c", "d", ""}));
    EXPECT_EQ(blockLines(QStringLiteral("x")), QStringList{"x"});
    EXPECT_TRUE(blockLines(QString()).isEmpty());
}

TEST(TvdReader, TheShippedSamplesOpenAndSaveBackUnchanged)
{
    const QDir samples(QStringLiteral(TAVELIN_SOURCE_DIR "/samples"));
    const QStringList files = samples.entryList({QStringLiteral("*.tvd")}, QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile f(samples.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = f.readAll();
        const TvdResult r = ReadTvd(bytes, 20);
        const TvdContent& c = content(r);
        EXPECT_EQ(c.undecodablePictures, 0) << name.toStdString();
        // Taken into a model and written again, the file is the same byte for byte.
        Model m;
        // content gives a const reference, and TakeTvdContent wants something it can move from,
        // hence the copy.
        TvdContent taken = c;
        TakeTvdContent(std::move(taken), m);
        EXPECT_EQ(WriteTvd(m), bytes) << name.toStdString();
    }
}

TEST(TvdTitle, ComesFromTheHeaderAloneWhateverFollows)
{
    Model m;
    m.roster.setTitle(QStringLiteral("会員名簿,第2版"));
    const QByteArray file = WriteTvd(m);
    // Only the first TvdTitleBytes bytes are passed, so a list of files can show titles without
    // loading rosters and pictures.
    EXPECT_EQ(ReadTvdTitle(file.left(TvdTitleBytes)), QStringLiteral("会員名簿,第2版"));

    struct Case
    {
        const char* what;
        QByteArray bytes;
        std::optional<QString> title;
    };
    auto block = [](const QByteArray& text) {
        QByteArray out(4, '\0');
        qToLittleEndian<qint32>(qint32(text.size()), out.data());
        return out + text;
    };
    // The title reader is more lenient than ReadTvd about versions: 9.9 still gives its title.
    // With a version line but no title line the result is an empty title, while a header of one
    // line, a bad length or a cut block gives no value at all.
    const Case cases[] = {
        {"later version still listed", block("Vantory,Tavel\r\n9.9\r\nnew\r\n0\r\n0\r\n"),
         QStringLiteral("new")},
        {"no title line", block("Vantory,Tavel\r\n0.5\r\n"), QString()},
        {"one line", block("Vantory,Tavel\r\n"), std::nullopt},
        {"length 0", block(""), std::nullopt},
        {"length over 1000", block(QByteArray(1001, 'a')), std::nullopt},
        {"cut short", block("Vantory,Tavel\r\n0.5\r\nxyz\r\n").left(10), std::nullopt},
        {"empty", QByteArray(), std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ReadTvdTitle(c.bytes), c.title) << c.what;
}

TEST(Samples, EachShippedSampleHasATitleThatTheNavigatorFinds)
{
    const QDir samples(QStringLiteral(TAVELIN_SOURCE_DIR "/samples"));
    const QStringList files = samples.entryList({QStringLiteral("*.tvd")}, QDir::Files);
    // The minimum count keeps the loop from passing on an empty or wrongly located samples folder.
    ASSERT_GE(files.size(), 3);
    for (const QString& name : files) {
        QFile f(samples.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const std::optional<QString> title = ReadTvdTitle(f.read(TvdTitleBytes));
        ASSERT_TRUE(title) << name.toStdString();
        EXPECT_FALSE(title->isEmpty()) << name.toStdString();
    }
}

TEST(TvdReader, CellsAreWhatTheWholeBlockDecodesTo)
{
    // Lines and fields are found in the bytes: a lead byte cut off by a comma, a line end or an
    // escape, lone CRs and LFs, single-byte katakana and escapes must read as they would from
    // the block decoded whole.
    const QByteArray cells[] = {
        "\x82,\x82\xA0,x&h0044&y,\r\n",  // a lead before a comma, a pair, an escape
        "\x82&h1310&,\xB1\xB2,\x82\r\n", // a lead before an escape and before CR LF
        "a\x82\rb,\x82\n",               // lone CR, then a lead before a lone LF
        "p,q,r,s,\r\n",                  // more fields than columns
        "abcdefgh\x82\xA0ijk,lmnopq&h0044&rstuvwxyz,0123456789,\r\n", // long fields
        "\x82\x82,\x81\x7F,t", // a lead before a lead, a bad pair, no comma at the end
    };
    QByteArray body = "Vantory,DataList\r\n0.5\r\n7\r\n3\r\n20\r\n36,90,90,\r\n0,0,0,\r\n0,0,0,\r\n"
                      "14,f,0,\r\n0\r\n";
    for (const QByteArray& line : cells)
        body += line;
    const QByteArray f = block("Vantory,Tavel\r\n0.5\r\nt\r\n0\r\n0\r\n") + block(body) +
                         block("Vantory,DataPaper\r\n0.5\r\n0\r\n") + int32(0) +
                         block("a\r\nb\r\n---\r\n9\r\n1\r\n210\r\n297\r\n") +
                         block("a\r\nb\r\n---\r\n9\r\n1\r\n210\r\n297\r\n");
    const TvdResult r = ReadTvd(f, 20);
    const TvdContent& c = content(r);

    // The expected cells come from the simple route: decode the whole block, split it into lines,
    // then into fields. The 10 skips the fixed lines from the block's name to the 0 for cell
    // kinds.
    const QStringList lines = blockLines(platform::fromCp932(body)).mid(10);
    ASSERT_EQ(lines.size(), 7);
    ASSERT_EQ(c.roster.rowCount(), 7);
    for (int row = 0; row < 7; ++row) {
        QStringList fields = lines[row].split(QLatin1Char(','));
        // What follows the last comma is not a field. In the last row this drops "t", so its third
        // cell is expected to be empty; in "a\x82", which has no comma, nothing is left.
        fields.removeLast(); // only comma-ended fields count
        for (int col = 0; col < 3; ++col) {
            SCOPED_TRACE(testing::Message() << "row " << row << " column " << col);
            // Escapes are undone after the split, so the comma from &h0044& stays inside its cell.
            // The fourth field of "p,q,r,s," is never asked for, as there are only three columns.
            const QString expected = col < fields.size() ? ReturnFileData(fields[col]) : QString();
            EXPECT_EQ(c.roster.text(row, col), expected);
        }
    }
    // A lead byte takes no partner from the separators: it becomes one replacement character, and
    // the comma after it still ends the field.
    EXPECT_EQ(c.roster.text(0, 0), QString(QChar(0xFFFD)));
    EXPECT_EQ(c.roster.text(0, 2), QStringLiteral("x,y"));
    EXPECT_EQ(c.roster.text(5, 1), QStringLiteral("lmnopq,rstuvwxyz"));
}

TEST(TvdFormat, ASheetSetupTravelsPastTheEndOfTheFormatWhereNoReaderOfItLooks)
{
    Model model;
    fillRoster(model, 3, 4);
    model.document.setElements({listField(10, 10, 100, 20, 1)});
    // Written before any sheet setup is set, this is the baseline for the part of the file that
    // the setup must leave untouched.
    const QByteArray plain = WriteTvd(model);
    sheet::SheetSetup cards;
    cards.imposed = true;
    cards.layout = *sheet::findLayout(QStringLiteral("A4 10面 91×55mm"));
    cards.run.copies = 2;
    cards.run.cutMarks = true;
    model.document.setSheetSetup(cards);
    const QByteArray bytes = WriteTvd(model);

    // On a failed read this records the failure and returns empty content, so the calls below can
    // go on without an exception.
    const auto read = [](const QByteArray& b) {
        TvdResult r = ReadTvd(b, 20);
        EXPECT_TRUE(std::holds_alternative<TvdContent>(r));
        return std::holds_alternative<TvdContent>(r) ? std::get<TvdContent>(std::move(r))
                                                     : TvdContent{};
    };
    const TvdContent whole = read(bytes);
    EXPECT_EQ(whole.sheetSetup, cards);
    // A reader that stops where the format ends meets exactly the file it always read: the
    // same bytes as without the setup, the same roster and document.
    ASSERT_GT(whole.formatEnd, 0);
    // formatEnd is the offset where the known blocks stop, and what lies behind it is the setup.
    // Equality with plain shows that no length, count or field before that point changed.
    EXPECT_EQ(bytes.left(whole.formatEnd), plain);
    const TvdContent formatOnly = read(bytes.left(whole.formatEnd));
    EXPECT_EQ(formatOnly.sheetSetup, sheet::SheetSetup{});
    Model a;
    Model b;
    // Both models are filled through TakeTvdContent, so the comparison covers what an opened
    // document holds, not just what the reader returns.
    TakeTvdContent(read(bytes), a);
    TakeTvdContent(read(bytes.left(whole.formatEnd)), b);
    EXPECT_EQ(a.document.elements(), b.document.elements());
    EXPECT_EQ(a.roster.text(4, 2), b.roster.text(4, 2));
    EXPECT_EQ(a.document.sheetSetup(), cards);
    // Whatever else may follow the format is ignored, as it always was.
    EXPECT_EQ(read(plain + "trailing bytes").sheetSetup, sheet::SheetSetup{});
}
