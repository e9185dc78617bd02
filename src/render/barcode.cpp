#include "render/barcode.h"

#include "common/messages.h"
#include "platform/colors.h"
#include "platform/drawing.h"
#include "render/pagecanvas.h"
#include "render/pagecomposer.h"
#include "render/textlayout.h"

#include <QByteArray>
#include <QFont>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <zint.h>

namespace barcode {

namespace {

// The library keeps all its state in the symbol, so one symbol per call is safe from any thread.
struct ZintDeleter
{
    void operator()(zint_symbol* s) const { ZBarcode_Delete(s); }
};
using ZintSymbol = std::unique_ptr<zint_symbol, ZintDeleter>;

// ECI 26 tells a reader the bytes are UTF-8; without it most readers guess Shift JIS or
// Latin-1 and Japanese text comes back garbled.
constexpr int Utf8Eci = 26;

// Quiet zones in modules each side: readers need that much light space to find the symbol.
constexpr int QrQuietZone = 4;
constexpr int DataMatrixQuietZone = 1;
constexpr int LinearQuietZone = 10;

const QString Code39Characters = QStringLiteral("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%");
const QString CodabarCharacters = QStringLiteral("0123456789-$:/.+");
const QString CodabarStartStop = QStringLiteral("ABCD");

Symbol failed(const QString& problem)
{
    Symbol s;
    s.problem = problem;
    return s;
}

bool isAscii(QStringView data)
{
    return std::all_of(data.begin(), data.end(), [](QChar c) { return c.unicode() < 0x80; });
}

bool allDigits(QStringView data)
{
    return std::all_of(data.begin(), data.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString levelName(int qrLevel)
{
    static const char* const names[] = {"L", "M", "Q", "H"};
    return QString::fromLatin1(names[std::clamp(qrLevel, 0, 3)]);
}

// The symbology's name before a particle: a Latin name is set off by a space, a Japanese one
// runs on ("Code 39 に", "データマトリックスに").
QString subject(Symbology s)
{
    const QString name = symbologyName(s);
    return name.back().unicode() < 0x80 ? name + u' ' : name;
}

QString tooLong(const Settings& s)
{
    if (s.symbology == Symbology::QrCode)
        return messages::QrTooLong.arg(levelName(s.qrLevel));
    return messages::BarcodeTooLong.arg(subject(s.symbology));
}

// The first character of data not in `allowed`, as the user should see it (a whole surrogate
// pair, not half of one).
std::optional<QString> firstNotIn(QStringView data, const QString& allowed)
{
    for (qsizetype i = 0; i < data.size(); ++i) {
        if (allowed.contains(data[i]))
            continue;
        const qsizetype n = data[i].isHighSurrogate() && i + 1 < data.size() ? 2 : 1;
        return data.mid(i, n).toString();
    }
    return std::nullopt;
}

std::optional<QString> firstNonAscii(QStringView data)
{
    const auto it =
        std::find_if(data.begin(), data.end(), [](QChar c) { return c.unicode() >= 0x80; });
    if (it == data.end())
        return std::nullopt;
    const qsizetype i = it - data.begin();
    return data.mid(i, data[i].isHighSurrogate() && i + 1 < data.size() ? 2 : 1).toString();
}

QString unusable(Symbology s, const QString& character)
{
    // A space or control character is invisible in the message; its code is not.
    const QString shown = character.size() == 1 && character[0].unicode() <= 0x20
                              ? messages::CharacterCode.arg(character[0].unicode())
                              : QStringLiteral("「%1」").arg(character);
    return messages::BarcodeUnusableCharacter.arg(subject(s), shown);
}

// The library's error codes in words the user can act on; its own English text is added only
// where no code says more.
QString zintProblem(const Settings& s, int code, const char* errtxt)
{
    switch (code) {
    case ZINT_ERROR_TOO_LONG:
        return tooLong(s);
    case ZINT_ERROR_INVALID_DATA:
        return messages::BarcodeUnusableData.arg(subject(s.symbology));
    case ZINT_ERROR_INVALID_CHECK:
        return messages::CheckDigitWrong;
    default:
        return messages::BarcodeNotMade.arg(subject(s.symbology), QString::fromUtf8(errtxt));
    }
}

struct Prepared
{
    QString problem;
    int zintSymbology = 0;
    QByteArray bytes;
    int inputMode = DATA_MODE;
    int eci = 0;
    int option1 = -1;
    int option3 = 0;
    int quietZone = LinearQuietZone;
    QString text;
};

Prepared prepareEan(Symbology symbology, const QString& data)
{
    const bool thirteen = symbology == Symbology::Ean13;
    const int body = thirteen ? 12 : 7;
    Prepared p;
    if (!allDigits(data) || (data.size() != body && data.size() != body + 1)) {
        p.problem = messages::EanDigits.arg(subject(symbology)).arg(body).arg(body + 1);
        return p;
    }
    const int check = eanCheckDigit(QStringView(data).left(body));
    if (data.size() == body + 1 && data[body].digitValue() != check) {
        p.problem = messages::CheckDigitShouldBe.arg(check);
        return p;
    }
    // The library picks the EAN length from the number of digits; only the two checked above
    // reach it, so it cannot make an EAN-8 of digits meant for an EAN-13.
    p.zintSymbology = BARCODE_EANX;
    p.bytes = data.left(body).toLatin1();
    p.text = data.left(body) + QString::number(check);
    return p;
}

Prepared prepare(const Settings& s, const QString& data)
{
    Prepared p;
    if (data.isEmpty()) {
        p.problem = messages::BarcodeDataEmpty;
        return p;
    }
    switch (s.symbology) {
    case Symbology::QrCode:
    case Symbology::DataMatrix: {
        const bool qr = s.symbology == Symbology::QrCode;
        p.zintSymbology = qr ? BARCODE_QRCODE : BARCODE_DATAMATRIX;
        p.inputMode = UNICODE_MODE;
        p.eci = isAscii(data) ? 0 : Utf8Eci;
        p.bytes = data.toUtf8();
        p.quietZone = qr ? QrQuietZone : DataMatrixQuietZone;
        if (qr)
            p.option1 = std::clamp(s.qrLevel, 0, 3) + 1;
        else
            // A square keeps its modules largest in the square boxes codes are usually given.
            p.option3 = DM_SQUARE;
        return p;
    }
    case Symbology::Ean13:
    case Symbology::Ean8:
        return prepareEan(s.symbology, data);
    default:
        break;
    }

    if (const auto bad = firstNonAscii(data)) {
        p.problem = unusable(s.symbology, *bad);
        return p;
    }
    QString encoded = data;
    if (s.symbology == Symbology::Code39) {
        if (const auto bad = firstNotIn(data, Code39Characters)) {
            p.problem = unusable(s.symbology, *bad);
            return p;
        }
        p.zintSymbology = BARCODE_CODE39;
        p.text = u'*' + data + u'*';
    } else if (s.symbology == Symbology::Codabar) {
        // Every NW-7 symbol starts and ends with one of A to D; readers drop them, so most data
        // comes without them. Data that brings its own pair (a system printing "A1234B") keeps
        // it; other data gets the usual A at both ends.
        const bool ownPair = data.size() >= 2 && CodabarStartStop.contains(data.front()) &&
                             CodabarStartStop.contains(data.back());
        if (!ownPair)
            encoded = u'A' + data + u'A';
        if (const auto bad =
                firstNotIn(QStringView(encoded).mid(1, encoded.size() - 2), CodabarCharacters)) {
            p.problem = unusable(s.symbology, *bad);
            return p;
        }
        p.zintSymbology = BARCODE_CODABAR;
        p.text = encoded;
    } else {
        p.zintSymbology = BARCODE_CODE128;
        p.text = data;
        // Control characters encode but print as nothing useful.
        for (QChar& c : p.text)
            if (c.unicode() < 0x20 || c.unicode() == 0x7F)
                c = u' ';
    }
    p.bytes = encoded.toLatin1();
    return p;
}

} // namespace

int eanCheckDigit(QStringView digits)
{
    if ((digits.size() != 7 && digits.size() != 12) || !allDigits(digits))
        return -1;
    // Weights 3 and 1 alternate from the rightmost digit, whatever the length.
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const int fromRight = int(digits.size() - 1 - i);
        sum += digits[i].digitValue() * (fromRight % 2 == 0 ? 3 : 1);
    }
    return (10 - sum % 10) % 10;
}

Symbol encode(const Settings& settings, const QString& data)
{
    const Prepared p = prepare(settings, data);
    if (!p.problem.isEmpty())
        return failed(p.problem);

    const ZintSymbol z(ZBarcode_Create());
    if (!z)
        return failed(messages::BarcodeNoMemory);
    z->symbology = p.zintSymbology;
    z->input_mode = p.inputMode;
    z->eci = p.eci;
    if (p.option1 >= 0)
        z->option_1 = p.option1;
    if (p.option3 != 0)
        z->option_3 = p.option3;
    z->show_hrt = 0;
    const int code = ZBarcode_Encode(
        z.get(), reinterpret_cast<const unsigned char*>(p.bytes.data()), int(p.bytes.size()));
    if (code >= ZINT_ERROR)
        return failed(zintProblem(settings, code, z->errtxt));

    constexpr int MaxRows = int(sizeof z->encoded_data / sizeof z->encoded_data[0]);
    constexpr int MaxColumns = int(sizeof z->encoded_data[0]) * 8;
    if (z->rows < 1 || z->width < 1 || z->rows > MaxRows || z->width > MaxColumns)
        return failed(tooLong(settings));

    Symbol s;
    s.matrix = isMatrix(settings.symbology);
    s.columns = z->width;
    s.rows = z->rows;
    s.quietZone = p.quietZone;
    s.text = s.matrix ? QString() : p.text;
    s.dark.resize(size_t(s.rows) * size_t(s.columns));
    // The library packs each row's modules eight to a byte, lowest bit first.
    for (int row = 0; row < s.rows; ++row)
        for (int col = 0; col < s.columns; ++col)
            s.dark[size_t(row) * s.columns + col] =
                uint8_t((z->encoded_data[row][col >> 3] >> (col & 7)) & 1);
    return s;
}

Geometry layout(const Symbol& symbol, const QRectF& box, double textHeight, bool snap)
{
    Geometry g;
    if (!symbol.ok() || symbol.columns < 1 || symbol.rows < 1 ||
        symbol.dark.size() != size_t(symbol.rows) * size_t(symbol.columns) || !(box.width() > 0) ||
        !(box.height() > 0))
        return g;

    const bool withText = !symbol.matrix && !symbol.text.isEmpty() && textHeight > 0;
    const double textSpace = withText ? textHeight : 0.0;
    const int across = symbol.columns + 2 * symbol.quietZone;
    const int down = symbol.matrix ? symbol.rows + 2 * symbol.quietZone : 0;

    double module = box.width() / across;
    if (symbol.matrix)
        module = std::min(module, box.height() / down);
    double barsHeight = symbol.matrix ? module * symbol.rows : box.height() - textSpace;
    if (snap && barsHeight > 0 && !symbol.matrix)
        barsHeight = std::floor(barsHeight);
    if (!(barsHeight > 0))
        return g;

    const bool whole = snap && std::floor(module) >= 1;
    g.fits = !snap || whole;
    if (whole) {
        module = std::floor(module);
        if (symbol.matrix)
            barsHeight = module * symbol.rows;
    }

    const double width = module * across;
    const double height = symbol.matrix ? module * down : barsHeight;
    double left = box.left() + (box.width() - width) / 2;
    double top = symbol.matrix ? box.top() + (box.height() - height) / 2 : box.top();
    if (whole) {
        left = std::floor(left);
        top = std::floor(top);
    }
    g.symbol = QRectF(left, top, width, height);

    const double x0 = left + symbol.quietZone * module;
    const double y0 = symbol.matrix ? top + symbol.quietZone * module : top;
    const double rowHeight = symbol.matrix ? module : barsHeight / symbol.rows;
    for (int row = 0; row < symbol.rows; ++row) {
        int col = 0;
        while (col < symbol.columns) {
            if (!symbol.isDark(row, col)) {
                ++col;
                continue;
            }
            const int start = col;
            while (col < symbol.columns && symbol.isDark(row, col))
                ++col;
            g.bars.emplace_back(x0 + start * module, y0 + row * rowHeight, (col - start) * module,
                                rowHeight);
        }
    }
    if (withText)
        g.text = QRectF(box.left(), top + barsHeight, box.width(), box.bottom() - top - barsHeight);
    return g;
}

namespace {

// Why nothing can be encoded when the element's data cannot even be read.
QString missingSourceProblem(const Model& model, const Settings& s, int row)
{
    if (!model.roster.contains(0, s.column))
        return messages::BarcodeNoColumn.arg(s.column);
    if (row < 1 || !model.roster.contains(row, s.column))
        return messages::BarcodeNoRow;
    return messages::BarcodePictureCell;
}

// A value quoted in a message is cut short; the row and the problem matter, not all of it.
QString quoted(const QString& value)
{
    constexpr int Most = 30;
    return value.size() <= Most ? value : value.left(Most) + u'…';
}

} // namespace

QString problemFor(const Model& model, const RPaperData& e, int row)
{
    const Settings s = settingsOf(e);
    const std::optional<QString> data = dataFor(model, e, row);
    if (!data)
        return missingSourceProblem(model, s, row);
    return encode(s, *data).problem;
}

std::vector<RowProblem> problemsOf(const Model& model, const std::vector<int>& rows)
{
    std::vector<RowProblem> out;
    const int count = int(model.document.elements().size());
    for (int row : rows) {
        for (int r = 0; r < count; ++r) {
            const RPaperData& e = model.document.element(r);
            if (e.Syu != ElementKind::Barcode)
                continue;
            QString problem = problemFor(model, e, row);
            if (!problem.isEmpty())
                out.push_back({row, r, std::move(problem)});
        }
    }
    return out;
}

QStringList problemLines(const Model& model, const std::vector<RowProblem>& problems, int limit)
{
    QStringList lines;
    const int shown = std::clamp(limit, 0, int(problems.size()));
    for (int i = 0; i < shown; ++i) {
        const RowProblem& p = problems[size_t(i)];
        QString line = messages::BarcodeProblemLine.arg(p.row).arg(p.problem);
        if (p.element >= 0 && p.element < int(model.document.elements().size())) {
            const std::optional<QString> data =
                dataFor(model, model.document.element(p.element), p.row);
            if (data && !data->isEmpty())
                line += messages::BarcodeValue.arg(quoted(*data));
        }
        lines << line;
    }
    if (int(problems.size()) > shown)
        lines << messages::AndMore.arg(int(problems.size()) - shown);
    return lines;
}

namespace {

platform::FontStyle styleOf(const RPaperData& e)
{
    return {e.FontBold == 1, e.FontItalic == 1, e.FontUnderLine == 1, e.FontStrike == 1};
}

// Grey, crossed and captioned: nobody takes it for a code, and it says what is missing.
void drawPlaceholder(render::PageCanvas& canvas, const QRect& device, const QString& message,
                     const QString& fontName)
{
    QPainter& painter = canvas.painter();
    painter.save();
    painter.setClipRect(device, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(device, QColor(0xE4, 0xE4, 0xE4));
    QPen pen(QColor(0x80, 0x80, 0x80));
    pen.setWidth(std::max(1, canvas.deviceLength(1)));
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRect inside = device.adjusted(0, 0, -1, -1);
    painter.drawRect(inside);
    painter.drawLine(inside.topLeft(), inside.bottomRight());
    painter.drawLine(inside.topRight(), inside.bottomLeft());

    QFont font(fontName);
    font.setPixelSize(std::max(1, canvas.deviceLength(11)));
    painter.setFont(font);
    const int margin = canvas.deviceLength(2);
    const QRect area = device.adjusted(margin, margin, -margin, -margin);
    const int flags = Qt::AlignCenter | Qt::TextWordWrap;
    // The caption stands on the grey, not on the cross, so it reads at any size.
    const QRect used = painter.boundingRect(area, flags, message).intersected(area);
    painter.fillRect(used.adjusted(-margin, 0, margin, 0), QColor(0xE4, 0xE4, 0xE4));
    painter.setPen(QColor(0x30, 0x30, 0x30));
    painter.drawText(area, flags, message);
    painter.restore();
}

} // namespace

void drawBarcodeElement(const Model& model, int r, render::PageCanvas& canvas,
                        const render::CompositionState& state)
{
    const RPaperData& e = model.document.element(r);
    const QRect device = canvas.deviceRect(e.X1, e.Y1, e.X2, e.Y2);
    // The digits go through the text path, which keeps to the page range; bars and placeholder
    // keep to it too, so a code is never printed without them or they without it.
    if (device.width() < 1 || device.height() < 1 || !canvas.drawsPage(0))
        return;
    const Settings settings = settingsOf(e);

    QString problem;
    std::optional<QString> data;
    if (settings.fromColumn && state.currentRow < 1) {
        // Without a row there is no value yet; the designer shows where one will go.
        if (!state.editMode)
            return;
        const QString name = sourceName(model, e);
        problem =
            name.isEmpty()
                ? messages::BarcodeNoColumn.arg(settings.column)
                : QStringLiteral("%1\n列「%2」の値").arg(symbologyName(settings.symbology), name);
    } else {
        data = dataFor(model, e, state.currentRow);
        if (!data)
            problem = missingSourceProblem(model, settings, state.currentRow);
    }
    Symbol symbol = data ? encode(settings, *data) : failed(problem);

    if (e.BackColorB == 1)
        canvas.fillDeviceRects({QRectF(device)}, e.BackColor, 0);
    if (!symbol.ok()) {
        drawPlaceholder(canvas, device, symbol.problem, e.FontName);
        return;
    }

    const int left = std::min(e.X1, e.X2), right = std::max(e.X1, e.X2);
    const int top = std::min(e.Y1, e.Y2), bottom = std::max(e.Y1, e.Y2);
    int textHeight = 0;
    if (!symbol.matrix && settings.showText && !symbol.text.isEmpty()) {
        textHeight = render::measureText(platform::CellFont(e.FontName, e.FontHeight, styleOf(e)),
                                         symbol.text)
                         .H;
        // Digits that would leave no room for bars are left out rather than the bars.
        if (textHeight >= bottom - top)
            textHeight = 0;
    }
    const int textTop = bottom - textHeight;
    const double deviceTextHeight =
        textHeight > 0 ? canvas.deviceRect(left, textTop, right, bottom).height() : 0.0;
    const Geometry g = layout(symbol, QRectF(device), deviceTextHeight, true);
    if (g.bars.empty()) {
        drawPlaceholder(canvas, device, QStringLiteral("枠が小さすぎます"), e.FontName);
        return;
    }
    canvas.fillDeviceRects(g.bars, e.ForeColor, 0);
    if (!g.text.isEmpty())
        canvas.FDrawText(left, textTop, right, bottom, bottom, symbol.text, e.FontName,
                         e.FontHeight, platform::DT_CENTER | platform::DT_SINGLELINE, e.ForeColor,
                         e.BackColor, 0, e.FontBold, e.FontItalic, e.FontUnderLine, e.FontStrike,
                         0);
}

} // namespace barcode
