// The IPA fonts the sheets are drawn with lack characters that rosters hold, such as the 𠮷 of
// 𠮷田. Qt takes them from Noto CJK (which the package depends on for this), on the screen and in
// a PDF alike: never the box that stands for a glyph no font has.
#include "ink.h"
#include "pagefixtures.h"
#include "platform/drawing.h"
#include "render/pagecomposer.h"
#include "render/sheetbatch.h"

#include <QDir>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextLayout>
#include <gtest/gtest.h>

using namespace render;

namespace {

const QString Gothic = QStringLiteral("ＭＳ Ｐゴシック");
const QString Mincho = QStringLiteral("ＭＳ 明朝");
const QString Yoshi = QString::fromUcs4(U"\U00020BB7");
// Unassigned in Unicode, so in no font: what is drawn for it is the missing-glyph box.
const QString NoGlyph = QString(QChar(0x0378));

// A line of text as it is shaped: each glyph and the family of the font it comes from (in lower
// case, as Qt names some of them). Glyph 0 of every font is its missing-glyph box.
struct Shaped
{
    QList<quint32> glyphs;
    QStringList families;
};
Shaped shaped(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    Shaped s;
    for (const QGlyphRun& run : layout.glyphRuns())
        for (quint32 glyph : run.glyphIndexes()) {
            s.glyphs << glyph;
            s.families << run.rawFont().familyName().toLower();
        }
    return s;
}

// A list field showing column 1 large: 𠮷 in row 1, the character no font has in row 2.
Model yoshiAndNoGlyph(const QString& face)
{
    Model model;
    fillRoster(model, 2, 2);
    model.roster.setText(1, 1, Yoshi);
    model.roster.setText(2, 1, NoGlyph);
    RPaperData field = listField(20, 20, 200, 100, 1);
    field.FontHeight = 80;
    field.FontName = face;
    model.document.setElements({field});
    fillListFieldSizes(model, {});
    return model;
}

QImage composed(const Model& model, int row)
{
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    PageCanvas canvas(painter);
    CompositionState state;
    state.currentRow = row;
    state.pageWidth = image.width();
    state.pageHeight = image.height();
    composePage(model, canvas, state);
    return image;
}

// The pages of a PDF as pictures, drawn by another program.
std::vector<QImage> pdfPages(const QString& pdf, const QTemporaryDir& dir)
{
    QProcess raster;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    raster.start(QStringLiteral("pdftoppm"),
                 {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"), pdf, prefix});
    if (!raster.waitForFinished(60000) || raster.exitCode() != 0)
        return {};
    std::vector<QImage> pages;
    for (const QString& f :
         QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name))
        pages.push_back(QImage(dir.filePath(f)).convertToFormat(QImage::Format_RGB32));
    return pages;
}

} // namespace

TEST(GlyphFallback, ACharacterTheIpaFontsLackComesFromNotoInTheSameStyle)
{
    const struct
    {
        QString face;
        QString ipa;
        QString noto;
    } cases[] = {
        {Gothic, QStringLiteral("IPAPGothic"), QStringLiteral("Noto Sans CJK JP")},
        {Mincho, QStringLiteral("IPAMincho"), QStringLiteral("Noto Serif CJK JP")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.face.toStdString());
        const QFont font = platform::fontWithHeight(c.face, 40);
        const Shaped s = shaped(Yoshi + QStringLiteral("田"), font);
        // The runs of each font come in no particular order.
        ASSERT_EQ(s.glyphs.size(), 2);
        EXPECT_TRUE(s.families.contains(c.noto.toLower())) << s.families.join(u',').toStdString();
        EXPECT_TRUE(s.families.contains(c.ipa.toLower())) << s.families.join(u',').toStdString();
        EXPECT_FALSE(s.glyphs.contains(0u));
        // The same look-up does see the box.
        EXPECT_EQ(shaped(NoGlyph, font).glyphs, QList<quint32>{0u});
    }
}

TEST(GlyphFallback, ACharacterTheIpaFontsLackIsNoBoxOnTheScreenOrInAPdf)
{
    for (const QString& face : {Gothic, Mincho}) {
        SCOPED_TRACE(face.toStdString());
        const Model model = yoshiAndNoGlyph(face);
        const QImage yoshi = composed(model, 1);
        EXPECT_FALSE(inkWithin(yoshi).isEmpty());
        EXPECT_TRUE(yoshi != composed(model, 2)) << "drawn as the missing-glyph box";

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("yoshi.pdf"));
        PdfSheets target(path, documentPaperMm(model), QStringLiteral("t"));
        ASSERT_EQ(renderSheets(model, {1, 2}, documentPageSize(model, 96), target).status,
                  SheetRunResult::Status::Done);
        const std::vector<QImage> pages = pdfPages(path, dir);
        ASSERT_EQ(pages.size(), 2u) << "pdftoppm (poppler-utils) is needed";
        EXPECT_FALSE(inkWithin(pages[0]).isEmpty());
        EXPECT_TRUE(pages[0] != pages[1]) << "drawn as the missing-glyph box";
    }
}
