#include "render/verticallayout.h"

#include "render/textlayout.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>
#include <algorithm>
#include <limits>
#include <memory>
#include <string_view>

namespace render {

namespace {

// The vertical presentation forms a font may carry in place of turning or moving a character.
char32_t presentationForm(char32_t c)
{
    switch (c) {
    case U'，':
        return U'\uFE10';
    case U'、':
        return U'\uFE11';
    case U'。':
        return U'\uFE12';
    case U'：':
        return U'\uFE13';
    case U'；':
        return U'\uFE14';
    case U'！':
        return U'\uFE15';
    case U'？':
        return U'\uFE16';
    case U'〖':
        return U'\uFE17';
    case U'〗':
        return U'\uFE18';
    case U'…':
        return U'\uFE19';
    case U'‥':
        return U'\uFE30';
    case U'—':
        return U'\uFE31';
    case U'–':
        return U'\uFE32';
    case U'（':
        return U'\uFE35';
    case U'）':
        return U'\uFE36';
    case U'｛':
        return U'\uFE37';
    case U'｝':
        return U'\uFE38';
    case U'〔':
        return U'\uFE39';
    case U'〕':
        return U'\uFE3A';
    case U'【':
        return U'\uFE3B';
    case U'】':
        return U'\uFE3C';
    case U'《':
        return U'\uFE3D';
    case U'》':
        return U'\uFE3E';
    case U'〈':
        return U'\uFE3F';
    case U'〉':
        return U'\uFE40';
    case U'「':
        return U'\uFE41';
    case U'」':
        return U'\uFE42';
    case U'『':
        return U'\uFE43';
    case U'』':
        return U'\uFE44';
    case U'［':
        return U'\uFE47';
    case U'］':
        return U'\uFE48';
    default:
        return 0;
    }
}

bool isCorner(char32_t c)
{
    return c == U'、' || c == U'。' || c == U'，' || c == U'．';
}

bool isSmallKana(char32_t c)
{
    static const std::u32string_view small = U"ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ";
    return small.find(c) != std::u32string_view::npos;
}

// Characters whose horizontal shape runs along the line: standing them upright in a column
// would lay them across it.
bool isTurned(char32_t c)
{
    static const std::u32string_view turned =
        U"「」『』（）【】〈〉《》［］｛｝〔〕〖〗ー～〜…‥–—―";
    return turned.find(c) != std::u32string_view::npos;
}

bool isAscii(QChar c)
{
    return c.unicode() >= 0x20 && c.unicode() <= 0x7E;
}

struct Token
{
    QString text;
    VerticalForm form = VerticalForm::Upright;
    bool asciiRun = false; // its length along the column is its advance, not a cell
};

std::vector<Token> tokenize(const QString& line, const VerticalMetrics& m)
{
    std::vector<Token> tokens;
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (i < n) {
        if (isAscii(line.at(i))) {
            qsizetype j = i;
            while (j < n && isAscii(line.at(j)))
                ++j;
            const QString run = line.mid(i, j - i);
            i = j;
            const bool digits =
                std::all_of(run.begin(), run.end(), [](QChar c) { return c.isDigit(); });
            if (run.size() <= 2 && digits)
                tokens.push_back({run, VerticalForm::Paired});
            else if (run.size() == 1)
                tokens.push_back({run, VerticalForm::Upright});
            else
                tokens.push_back({run, VerticalForm::Rotated, true});
            continue;
        }
        const qsizetype len = line.at(i).isHighSurrogate() && i + 1 < n ? 2 : 1;
        const char32_t c = len == 2 ? QChar::surrogateToUcs4(line.at(i), line.at(i + 1))
                                    : char32_t(line.at(i).unicode());
        Token t{line.mid(i, len)};
        i += len;
        // Combining marks (a separate dakuten) stay with the character they mark.
        while (i < n && line.at(i).isMark())
            t.text += line.at(i++);
        const char32_t form = presentationForm(c);
        if (form && m.hasGlyph && m.hasGlyph(form)) {
            t.text = QString::fromUcs4(&form, 1);
            t.form = VerticalForm::Substituted;
        } else if (isCorner(c)) {
            t.form = VerticalForm::Corner;
        } else if (isSmallKana(c)) {
            t.form = VerticalForm::SmallKana;
        } else if (isTurned(c)) {
            t.form = VerticalForm::Rotated;
        }
        tokens.push_back(std::move(t));
    }
    return tokens;
}

// Places a token at y0 of a column whose left edge is x = 0, `length` being its extent along
// the column.
VerticalRun placeRun(const Token& t, const VerticalMetrics& m, double y0, double length,
                     double squeeze)
{
    const double c = m.cell;
    const double advance = m.advance(t.text);
    VerticalRun r;
    r.text = t.text;
    r.form = t.form;
    r.cell = QRectF(0, y0, c, length);
    r.scaleY = squeeze;
    switch (t.form) {
    case VerticalForm::Upright:
    case VerticalForm::Substituted:
        r.origin = QPointF((c - advance) / 2, y0);
        break;
    case VerticalForm::Paired:
        // Two wide digits are narrowed to the cell rather than spill into the next column.
        r.scaleX = advance > c ? c / advance : 1.0;
        r.origin = QPointF((c - advance * r.scaleX) / 2, y0);
        break;
    case VerticalForm::Corner:
    case VerticalForm::SmallKana: {
        // Horizontal fonts sit these low and left in the cell; a vertical font mirrors that
        // place through the cell's centre. A font that centres its small kana across the line
        // still has them moved towards the upper right, nearer the character they follow.
        const double left = (c - advance) / 2;
        const QRectF ink = m.ink ? m.ink(t.text) : QRectF();
        const QPointF centre = ink.isValid() ? QPointF(left + ink.center().x(), ink.center().y())
                                             : QPointF(c / 4, c * 3 / 4);
        double dx = c - 2 * centre.x();
        double dy = c - 2 * centre.y();
        if (t.form == VerticalForm::SmallKana) {
            dx = std::max(dx, c / 8);
            dy = std::min(dy, -c / 8);
        }
        r.origin = QPointF(left + dx, y0 + dy * squeeze);
        break;
    }
    case VerticalForm::Rotated:
        r.rotated = true;
        r.scaleX = squeeze;
        r.scaleY = 1.0;
        // Turned clockwise, the top of the horizontal text faces the right of the column.
        r.origin = QPointF(c, t.asciiRun ? y0 : y0 + (c - advance) / 2 * squeeze);
        break;
    }
    return r;
}

} // namespace

VerticalMetrics verticalMetrics(const QString& fontName, int fontHeight, platform::FontStyle style)
{
    const platform::CellFont font(fontName, fontHeight, style);
    // The face CellFont draws with, at a size where the engine's rounding does not show; the
    // ink and the characters it has are read from it and brought to the cell's scale.
    QFont face(fontName);
    face.setPixelSize(256);
    face.setBold(style.bold);
    face.setItalic(style.italic);
    face.setHintingPreference(QFont::PreferNoHinting);
    const QFontMetricsF fm(face);
    const double ascent = fm.ascent();
    const double k = ascent > 0 ? font.ascent() / ascent : 0.0;
    const auto raw = std::make_shared<QRawFont>(QRawFont::fromFont(face));

    VerticalMetrics m;
    m.cell = font.lineHeight();
    m.advance = [font](const QString& s) { return font.advance(s); };
    m.ink = [face, ascent, k](const QString& s) {
        const QRectF r = QFontMetricsF(face).tightBoundingRect(s);
        return QRectF(r.x() * k, (r.y() + ascent) * k, r.width() * k, r.height() * k);
    };
    m.hasGlyph = [raw](char32_t c) { return raw->isValid() && raw->supportsCharacter(c); };
    return m;
}

VerticalLayout layOutVertical(const QString& text, const VerticalMetrics& metrics, const QRect& box,
                              const VerticalOptions& options)
{
    VerticalLayout layout;
    const double c = metrics.cell;
    const double q = options.squeeze;
    const double room = box.height();
    // A run ending exactly at the bottom still fits; scaling leaves a hair either way.
    const double slack = 1e-6;
    std::vector<double> lengths;

    for (const QString& line : textLines(text)) {
        lengths.push_back(0);
        double y = 0;
        const auto newColumn = [&] {
            lengths.back() = y;
            lengths.push_back(0);
            y = 0;
        };
        const auto place = [&](const Token& t, double length) {
            VerticalRun r = placeRun(t, metrics, y, length, q);
            r.column = int(lengths.size()) - 1;
            layout.runs.push_back(std::move(r));
            y += length;
        };
        for (const Token& t : tokenize(line, metrics)) {
            if (!t.asciiRun) {
                if (options.wrap && y > 0 && y + c * q > room + slack)
                    newColumn();
                place(t, c * q);
                continue;
            }
            // A word longer than what is left of the column goes on in the next one, broken
            // between letters only when it is longer than a whole column.
            QString rest = t.text;
            while (!rest.isEmpty()) {
                qsizetype k = rest.size();
                const double whole = metrics.advance(rest) * q;
                if (options.wrap && y > 0 && y + whole > room + slack && whole <= room + slack) {
                    newColumn();
                    continue;
                }
                if (options.wrap) {
                    while (k > 0 && y + metrics.advance(rest.left(k)) * q > room + slack)
                        --k;
                    if (k == 0 && y > 0) {
                        newColumn();
                        continue;
                    }
                    k = std::max<qsizetype>(k, 1);
                }
                Token piece = t;
                piece.text = rest.left(k);
                place(piece, metrics.advance(piece.text) * q);
                rest = rest.mid(k);
            }
        }
        lengths.back() = y;
    }

    layout.columns = int(lengths.size());
    for (double l : lengths)
        layout.longest = std::max(layout.longest, l);

    // The block of columns; one wider than the box keeps its first column, where reading
    // starts, inside it and lets the last ones go past the left edge.
    const double blockWidth = layout.columns * c;
    double right = box.x() + box.width();
    if (blockWidth <= box.width()) {
        if (options.lcr == 0)
            right = box.x() + blockWidth;
        else if (options.lcr == 1)
            right = box.x() + int(box.width() + blockWidth) / 2;
    }
    for (VerticalRun& r : layout.runs) {
        const double length = lengths[size_t(r.column)];
        double top = 0;
        if (length < room) {
            if (options.tcb == 1)
                top = int(room - length) / 2;
            else if (options.tcb == 2)
                top = room - length;
        }
        const QPointF shift(right - (r.column + 1) * c, box.y() + top);
        r.cell.translate(shift);
        r.origin += shift;
        layout.extent = layout.extent.isNull() ? r.cell : layout.extent.united(r.cell);
    }
    return layout;
}

FittedFont fitVerticalText(const QString& text, const QString& fontName, int fontHeight,
                           platform::FontStyle style, QSize box, const FitLimits& limits)
{
    const QStringList lines = textLines(text);
    if (lines.isEmpty())
        return {fontHeight, 1.0, true};
    const int start =
        fontHeight > 0 ? fontHeight : platform::CellFont(fontName, fontHeight, style).lineHeight();
    // Each line is measured as one unbroken column: a fitted text is never carried over.
    const QRect tall(0, 0, box.width(), std::numeric_limits<int>::max() / 2);
    const auto along = [&](int h) {
        VerticalOptions o;
        o.wrap = false;
        return layOutVertical(text, verticalMetrics(fontName, h, style), tall, o).longest;
    };
    const auto across = [&](int h) {
        return int(lines.size()) * platform::CellFont(fontName, h, style).lineHeight();
    };
    FittedFont f = fitFont(start, limits, box.height(), box.width(), along, across);
    if (f.height == start && f.stretch == 1.0)
        f.height = fontHeight;
    return f;
}

} // namespace render
