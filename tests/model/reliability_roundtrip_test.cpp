// Random rosters and documents written and read back: every text, number, picture and element
// comes back, a character code page 932 cannot hold too (as a reference in the file), line breaks
// as CR LF. The roster's texts also survive a CSV export and import.
#include "model/csv.h"
#include "model/tvdformat.h"
#include "platform/codepage932.h"
#include "platform/imagecodec.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

// Characters of every kind a user can type or paste: the format's own separators and escape
// characters, line breaks of every system, full- and half-width Japanese, and characters code
// page 932 has no place for (accented Latin, Hangul, a character outside the BMP).
const QString Pool = QStringLiteral("aZ09 ,\"'&;%\t\r\n\\/-_.~"
                                    "あア亜漢字髙﨑①Ⅱ㈱～－￥ｱｶﾞ｡"
                                    "é한€\u00A0\u3000\uFEFF") +
                     QString::fromUcs4(U"\U0001F600\U00020BB7");

QString randomText(QRandomGenerator& random, int maxLength)
{
    QString t;
    const int n = random.bounded(maxLength + 1);
    while (t.size() < n) {
        const int i = random.bounded(int(Pool.size()));
        if (Pool[i].isHighSurrogate() || Pool[i].isLowSurrogate()) {
            const int high = Pool[i].isHighSurrogate() ? i : i - 1;
            t += Pool.mid(high, 2);
            continue;
        }
        // "&h" followed by four digits and "&" is the file's own escape: a text holding it
        // literally reads back as what it stands for, as it always has.
        if (Pool[i] == QLatin1Char('h') && t.endsWith(QLatin1Char('&')))
            continue;
        if (random.bounded(8) == 0)
            t += QStringLiteral("\r\n");
        t += Pool[i];
    }
    return t;
}

// What a text reads back as: each character through code page 932 on its own (a surrogate pair
// being one character; one the page lacks is kept whole), and every line break CR LF.
QString expectedBack(const QString& text)
{
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            out += QStringLiteral("\r\n");
            continue;
        }
        const qsizetype len = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        out += platform::resolveCharacterReferences(
            platform::fromCp932(platform::toCp932Lossless(text.mid(i, len))));
        i += len - 1;
    }
    return out;
}

QString lineBreaksAsCrLf(const QString& text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    t.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return t;
}

PictureRef randomPicture(QRandomGenerator& random)
{
    switch (random.bounded(3)) {
    case 0:
        return nullptr;
    case 1: {
        QImage img(1 + random.bounded(16), 1 + random.bounded(16), QImage::Format_RGB32);
        img.fill(QColor::fromRgb(random.generate()));
        return Picture::fromJpeg(platform::encodeJpeg(img));
    }
    default: { // bytes that are no picture: kept all the same
        QByteArray bytes(1 + random.bounded(64), Qt::Uninitialized);
        for (char& b : bytes)
            b = char(random.bounded(256));
        return Picture::fromJpeg(bytes);
    }
    }
}

Model randomModel(QRandomGenerator& random)
{
    Model m;
    const int cols = 1 + random.bounded(5);
    const int rows = 1 + random.bounded(6);
    m.roster.resize(cols, rows);
    // The file keeps one height for every data row, as the roster gives them.
    const int height = random.bounded(200);
    for (int r = 0; r < rows; ++r)
        m.roster.setRowHeight(r, height);
    for (int c = 0; c < cols; ++c)
        m.roster.setColumn(c, {random.bounded(500), random.bounded(3), random.bounded(3)});
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (r > 0 && c > 0 && random.bounded(5) == 0)
                m.roster.setPicture(r, c, randomPicture(random));
            else
                m.roster.setText(r, c, randomText(random, 12));
        }
    }
    m.roster.setTitle(randomText(random, 20));
    m.roster.setFontSize(QString::number(random.bounded(1, 72)));

    const int pictures = random.bounded(4);
    for (int i = 0; i < pictures; ++i)
        m.document.addPicture(randomPicture(random));
    const ElementKind kinds[] = {ElementKind::Deleted, ElementKind::Text, ElementKind::List,
                                 ElementKind::Box,     ElementKind::Line, ElementKind::Picture};
    const int elements = random.bounded(8);
    for (int i = 0; i < elements; ++i) {
        RPaperData e;
        e.ID = i;
        e.Syu = kinds[random.bounded(6)];
        for (int* v : {&e.X1, &e.Y1, &e.X2, &e.Y2, &e.W0, &e.H0, &e.W, &e.H})
            *v = random.bounded(-50, 3000);
        e.Text = randomText(random, 30);
        e.ListCol = random.bounded(cols);
        e.ListLCR = uint8_t(random.bounded(3));
        e.PicNo = random.bounded(std::max(pictures, 1));
        e.FontHeight = random.bounded(200);
        e.FontName = random.bounded(2) ? QStringLiteral("ＭＳ 明朝") : QStringLiteral("IPAGothic");
        for (int* v : {&e.FontBold, &e.FontItalic, &e.FontUnderLine, &e.FontStrike, &e.BackColorB})
            *v = random.bounded(2);
        e.ForeColor = random.bounded(0x1000000);
        e.BackColor = random.bounded(0x1000000);
        e.LineSize = random.bounded(20);
        e.Lock = uint8_t(random.bounded(2));
        e.ListTCB = uint8_t(random.bounded(3));
        m.document.addElement(e);
    }
    return m;
}

} // namespace

TEST(RoundTrip, RandomFilesReadBackAsWritten)
{
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed));
    QRandomGenerator random(seed);
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE("file " + std::to_string(i));
        const Model m = randomModel(random);
        const int headerHeight = 1 + random.bounded(60);
        const TvdResult read = ReadTvd(WriteTvd(m), headerHeight);
        const auto* c = std::get_if<TvdContent>(&read);
        ASSERT_TRUE(c) << std::get<TvdError>(read).message.toStdString();

        EXPECT_EQ(c->Title, expectedBack(m.roster.title()));
        EXPECT_EQ(c->roster.fontSize(), m.roster.fontSize());
        const Roster& t = c->roster;
        ASSERT_EQ(t.rowCount(), m.roster.rowCount());
        ASSERT_EQ(t.colCount(), m.roster.colCount());
        EXPECT_EQ(t.rowHeight(0), headerHeight);
        for (int r = 1; r < t.rowCount(); ++r)
            EXPECT_EQ(t.rowHeight(r), m.roster.rowHeight(r)) << "row " << r;
        for (int col = 0; col < t.colCount(); ++col) {
            EXPECT_EQ(t.column(col).Width, m.roster.column(col).Width);
            EXPECT_EQ(t.column(col).Align, m.roster.column(col).Align);
            EXPECT_EQ(t.column(col).TCB, m.roster.column(col).TCB);
        }
        for (int r = 0; r < t.rowCount(); ++r) {
            for (int col = 0; col < t.colCount(); ++col) {
                const RListCell was = m.roster.cell(r, col);
                const RListCell is = t.cell(r, col);
                SCOPED_TRACE("cell " + std::to_string(r) + "," + std::to_string(col));
                EXPECT_EQ(is.Syu, was.Syu);
                EXPECT_EQ(is.TextData, expectedBack(was.TextData));
                const QByteArray wasBytes = was.BMPData ? was.BMPData->jpegBytes() : QByteArray();
                const QByteArray isBytes = is.BMPData ? is.BMPData->jpegBytes() : QByteArray();
                EXPECT_EQ(isBytes, wasBytes);
            }
        }

        // Deleted elements are dropped; the others come back in order, texts as code page 932
        // holds them.
        std::vector<RPaperData> kept;
        for (RPaperData e : m.document.elements()) {
            if (e.Syu == ElementKind::Deleted)
                continue;
            e.Text = expectedBack(e.Text);
            kept.push_back(e);
        }
        EXPECT_EQ(c->PaperData, kept);
        ASSERT_EQ(c->PicData.size(), m.document.pictures().size());
        for (size_t p = 0; p < m.document.pictures().size(); ++p) {
            const QByteArray was =
                m.document.pictures()[p] ? m.document.pictures()[p]->jpegBytes() : QByteArray();
            const QByteArray is = c->PicData[p] ? c->PicData[p]->jpegBytes() : QByteArray();
            EXPECT_EQ(is, was) << "picture " << p;
        }
    }
}

TEST(RoundTrip, RandomRosterTextsSurviveCsvExportAndImport)
{
    const quint32 seed = QRandomGenerator::global()->generate();
    SCOPED_TRACE("seed " + std::to_string(seed));
    QRandomGenerator random(seed);
    for (int i = 0; i < 200; ++i) {
        SCOPED_TRACE("roster " + std::to_string(i));
        Model m = randomModel(random);
        if (m.roster.colCount() < 2)
            m.roster.resize(2, m.roster.rowCount());
        const auto parsed = csv::parse(csv::writeRoster(m.roster));
        const auto* records = std::get_if<std::vector<QStringList>>(&parsed);
        ASSERT_TRUE(records) << std::get<csv::ParseError>(parsed).message.toStdString();

        Roster back;
        csv::takeIntoRoster(back, *records, 90, 20, 20);
        ASSERT_EQ(back.rowCount(), m.roster.rowCount());
        ASSERT_EQ(back.colCount(), m.roster.colCount());
        for (int r = 0; r < back.rowCount(); ++r) {
            for (int col = 1; col < back.colCount(); ++col) {
                const RListCell was = m.roster.cell(r, col);
                // CSV is UTF-8: every character survives; picture cells come back empty.
                const QString expected = was.Syu == 0 ? lineBreaksAsCrLf(was.TextData) : QString();
                EXPECT_EQ(back.text(r, col), expected) << "cell " << r << "," << col;
            }
        }
    }
}

TEST(RoundTrip, ATextStartingWithAByteOrderMarkCharacterSurvivesCsv)
{
    // The file's own byte-order mark is taken off once; the same character starting the first
    // cell after it is the cell's own.
    Roster t;
    csv::takeIntoRoster(t, {{QStringLiteral("\uFEFF名前"), QStringLiteral("b")}, {"1", "2"}}, 90,
                        20, 20);
    const QByteArray written = csv::writeRoster(t);
    ASSERT_TRUE(written.startsWith("\xEF\xBB\xBF\xEF\xBB\xBF"));
    const auto parsed = csv::parse(written);
    const auto* records = std::get_if<std::vector<QStringList>>(&parsed);
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 2u);
    EXPECT_EQ(records->front().value(0), QStringLiteral("\uFEFF名前"));
}
