#include "render/pagecomposer.h"

#include "model/fieldstyle.h"
#include "platform/colors.h"
#include "platform/drawing.h"
#include "render/barcode.h"
#include "render/picturefit.h"
#include "render/textfit.h"
#include "render/verticallayout.h"

#include <QSize>
#include <optional>

namespace render {

namespace {

platform::FontStyle styleOf(const RPaperData& e)
{
    return {e.FontBold == 1, e.FontItalic == 1, e.FontUnderLine == 1, e.FontStrike == 1};
}

TextMetrics measureElement(const RPaperData& e, const QString& text)
{
    return measureText(platform::CellFont(e.FontName, e.FontHeight, styleOf(e)), text);
}

bool drawTextElement(PageCanvas& canvas, const RPaperData& e, int x1, int y1, int x2, int y2,
                     int allH, const QString& text, int foreColor, int backColor, int backColorB)
{
    return canvas.FDrawText(x1, y1, x2, y2, allH, text, e.FontName, e.FontHeight,
                            platform::DT_SINGLELINE, foreColor, backColor, backColorB, e.FontBold,
                            e.FontItalic, e.FontUnderLine, e.FontStrike, 0);
}

// A fixed text with fit or vertical writing is set in its W x H box; without one it is drawn
// as any fixed text.
bool hasOwnBox(const RPaperData& e, const field::Style& style)
{
    return (style.fit || style.vertical) && e.W >= 1 && e.H >= 1;
}

// A text shrunk to its box or written vertically in it. lcr and tcb place it as a list field's
// value is placed; for vertical writing lcr places the block of columns and tcb each column.
void drawBoxedText(PageCanvas& canvas, const RPaperData& e, const field::Style& style,
                   const QRect& box, const QString& text, int lcr, int tcb)
{
    const platform::FontStyle font = styleOf(e);
    const FitLimits limits{style.minFontHeight, style.condense};
    TextPaint paint{e.FontName, e.FontHeight, font, e.ForeColor, e.BackColor, e.BackColorB == 1};
    if (style.vertical) {
        VerticalOptions options;
        options.lcr = lcr;
        options.tcb = tcb;
        if (style.fit) {
            const FittedFont fitted =
                fitVerticalText(text, e.FontName, e.FontHeight, font, box.size(), limits);
            paint.fontHeight = fitted.height;
            options.squeeze = fitted.stretch;
            // A fitted line keeps to one column; what cannot fit even at the smallest height
            // runs past the box's bottom and is clipped, never into a column of its own.
            options.wrap = false;
        }
        const VerticalLayout layout =
            layOutVertical(text, verticalMetrics(e.FontName, paint.fontHeight, font), box, options);
        canvas.FDrawVerticalText(box, layout, paint, 0);
        return;
    }
    const FittedText fitted = fitText(text, e.FontName, e.FontHeight, font, box.size(), limits);
    paint.fontHeight = fitted.font.height;
    // The whole block is placed, so a centred block of several lines stays inside the box.
    const Ltrb at = listFieldTextRect(box.x(), box.y(), box.width(), box.height(), fitted.metrics.W,
                                      fitted.metrics.AllH, lcr, tcb);
    canvas.FDrawFittedText(box, at.left, at.top, fitted.metrics.W, fitted.metrics.AllH, text, paint,
                           fitted.font.stretch, 0);
}

// In edit mode a list field is a solid caption-coloured box with its column's name at the
// top-left, clipped only by the page.
void drawNameTag(PageCanvas& canvas, const RPaperData& e, int w, int h, const QString& name,
                 const CompositionState& state)
{
    canvas.FDrawBox(e.X1, e.Y1, e.X1 + w, e.Y1 + h, platform::SysColor::ActiveCaption, 0, 1, 0,
                    platform::SysColor::ActiveCaption, 1, 0);
    drawTextElement(canvas, e, e.X1, e.Y1, state.pageWidth, state.pageHeight, 0, name,
                    platform::SysColor::HighlightText, e.BackColor, 0);
}

// The roster cells behind list field e in this state: none when the field is drawn as nothing;
// a null value cell with a header when only its edit-mode name tag can be drawn.
struct ListFieldCells
{
    RListCell header;
    std::optional<RListCell> value;
};

std::optional<ListFieldCells> listFieldCells(const Model& model, const RPaperData& e,
                                             const CompositionState& state)
{
    const std::optional<QString> tag = fieldTagName(model, e);
    if (!tag)
        return std::nullopt;
    RListCell header;
    header.TextData = *tag;
    std::optional<RListCell> cell;
    if (state.currentRow >= 1 && state.currentRow < model.roster.rowCount()) {
        if (field::styleOf(e).source == field::Source::Column)
            cell = rosterCell(model, state.currentRow, e.ListCol);
        else
            cell = RListCell{};
        // A picture cell is drawn as a picture; a text shows its formatted or computed value.
        if (cell && cell->Syu != 1)
            cell->TextData =
                fieldText(model, e, state.currentRow, state.place ? *state.place : RunPlace{})
                    .value_or(QString());
    }
    // Without a current row an edit-mode name tag still shows; a value cannot.
    if (!cell && !state.editMode)
        return std::nullopt;
    return ListFieldCells{std::move(header), std::move(cell)};
}

// A text list field's box: a side below 1 is not sized yet and is measured from the column name.
QSize listFieldBox(const RPaperData& e, const RListCell& header)
{
    int w = e.W;
    int h = e.H;
    if (w < 1 || h < 1) {
        const TextMetrics byName = measureElement(e, header.TextData);
        if (w < 1)
            w = byName.W;
        if (h < 1)
            h = byName.H;
    }
    return {w, h};
}

void drawPictureListField(const RPaperData& e, const RListCell& cell, PageCanvas& canvas)
{
    if (!cell.BMPData)
        return;
    const Picture& picture = *cell.BMPData;
    const std::optional<QSize> fitted = fitPicture(picture.width(), picture.height(), e.W, e.H);
    if (!fitted)
        return;
    const QRect at = placeFitted(e.X1, e.Y1, e.W, e.H, *fitted, e.ListLCR, e.ListTCB);
    canvas.FDrawImage(at.x(), at.y(), at.width(), at.height(),
                      picture.image(canvas.deviceSize(at.width(), at.height())));
}

} // namespace

std::optional<RListCell> rosterCell(const Model& model, int row, int column)
{
    if (!model.roster.contains(row, column))
        return std::nullopt;
    return model.roster.cell(row, column);
}

TextMetrics GetTextWidthHeight(const Model& model, int r, bool byName, int currentRow)
{
    if (r < 0 || r >= int(model.document.elements().size()))
        return {};
    const RPaperData& e = model.document.element(r);
    if (e.Syu == ElementKind::Text) {
        // A text set in its own box takes the whole box, whatever size it is drawn at.
        if (hasOwnBox(e, field::styleOf(e)))
            return {e.W, e.H, e.H};
        return measureElement(e, e.Text);
    }
    if (e.Syu == ElementKind::List) {
        if (byName) {
            const std::optional<QString> tag = fieldTagName(model, e);
            return tag ? measureElement(e, *tag) : TextMetrics{};
        }
        if (currentRow < 1)
            return {};
        const std::optional<QString> value = fieldText(model, e, currentRow, {});
        return value ? measureElement(e, *value) : TextMetrics{};
    }
    return {};
}

void drawFixedText(const Model& model, int r, PageCanvas& canvas)
{
    const RPaperData& e = model.document.element(r);
    const field::Style style = field::styleOf(e);
    if (hasOwnBox(e, style)) {
        // A fixed text has no alignment of its own: it starts where reading starts, the top
        // left of a horizontal box and the top right of a vertical one.
        drawBoxedText(canvas, e, style, QRect(e.X1, e.Y1, e.W, e.H), e.Text, style.vertical ? 2 : 0,
                      0);
        return;
    }
    const TextMetrics m = measureElement(e, e.Text);
    drawTextElement(canvas, e, e.X1, e.Y1, e.X1 + m.W, e.Y1 + m.H, e.Y1 + m.AllH, e.Text,
                    e.ForeColor, e.BackColor, e.BackColorB);
}

void drawListField(const Model& model, int r, PageCanvas& canvas, const CompositionState& state)
{
    const RPaperData& e = model.document.element(r);
    const std::optional<ListFieldCells> cells = listFieldCells(model, e, state);
    if (!cells)
        return;
    const RListCell* header = &cells->header;
    const RListCell* cell = cells->value ? &*cells->value : nullptr;

    if (cell && cell->Syu == 1) {
        if (state.editMode)
            drawNameTag(canvas, e, e.W, e.H, header->TextData, state);
        else
            drawPictureListField(e, *cell, canvas);
        return;
    }

    const QSize box = listFieldBox(e, *header);
    const int w = box.width();
    const int h = box.height();

    if (state.editMode) {
        drawNameTag(canvas, e, w, h, header->TextData, state);
        return;
    }
    const QString& text = cell->TextData;
    const field::Style style = field::styleOf(e);
    if (style.fit || style.vertical) {
        drawBoxedText(canvas, e, style, QRect(e.X1, e.Y1, w, h), text, e.ListLCR, e.ListTCB);
        return;
    }
    const TextMetrics value = measureElement(e, text);
    const Ltrb at = listFieldTextRect(e.X1, e.Y1, w, h, value.W, value.H, e.ListLCR, e.ListTCB);
    drawTextElement(canvas, e, at.left, at.top, at.right, at.bottom, at.top + value.AllH, text,
                    e.ForeColor, e.BackColor, e.BackColorB);
}

void drawPictureElement(const Model& model, int r, PageCanvas& canvas)
{
    const RPaperData& e = model.document.element(r);
    if (e.PicNo < 0 || e.PicNo >= int(model.document.pictures().size()) ||
        !model.document.pictures()[e.PicNo])
        return;
    canvas.FDrawImage(e.X1, e.Y1, e.W, e.H,
                      model.document.pictures()[e.PicNo]->image(canvas.deviceSize(e.W, e.H)));
}

namespace {

// A text or a list field is laid out from its corner by adding sizes to it. A file may put that
// corner anywhere an int reaches; one further out than any paper is not drawn nor sized, so no
// sum can run past the int range.
constexpr int Reach = 1'000'000;

bool withinReach(int x, int y)
{
    return x >= -Reach && x <= Reach && y >= -Reach && y <= Reach;
}

bool placedWithinReach(const RPaperData& e)
{
    return withinReach(e.X1, e.Y1);
}

// A barcode is fitted into its whole box, so its far corner must lie within reach too.
bool boxWithinReach(const RPaperData& e)
{
    return withinReach(e.X1, e.Y1) && withinReach(e.X2, e.Y2);
}

} // namespace

void composePage(const Model& model, PageCanvas& canvas, const CompositionState& state)
{
    for (int r = 0; r < int(model.document.elements().size()); ++r) {
        const RPaperData& e = model.document.element(r);
        if ((e.Syu == ElementKind::Text || e.Syu == ElementKind::List) && !placedWithinReach(e))
            continue;
        if (e.Syu == ElementKind::Text)
            drawFixedText(model, r, canvas);
        else if (e.Syu == ElementKind::List)
            drawListField(model, r, canvas, state);
        else if (e.Syu == ElementKind::Box)
            canvas.FDrawBox(e.X1, e.Y1, e.X2, e.Y2, e.ForeColor, 0, e.LineSize, 0, e.BackColor,
                            e.BackColorB, 0);
        else if (e.Syu == ElementKind::Line)
            canvas.FDrawLine(e.X1, e.Y1, e.X2, e.Y2, e.ForeColor, 0, e.LineSize, 0, 0);
        else if (e.Syu == ElementKind::Picture)
            drawPictureElement(model, r, canvas);
        else if (e.Syu == ElementKind::Barcode && boxWithinReach(e))
            barcode::drawBarcodeElement(model, r, canvas, state);
    }
}

void fillListFieldSizes(Model& model, const CompositionState& state)
{
    for (size_t i = 0; i < model.document.size(); ++i) {
        const RPaperData& e = model.document.element(i);
        if (e.Syu != ElementKind::List || !placedWithinReach(e))
            continue;
        const std::optional<ListFieldCells> cells = listFieldCells(model, e, state);
        // A picture cell is fitted into the box as it stands, so it sizes nothing.
        if (!cells || (cells->value && cells->value->Syu == 1))
            continue;
        const QSize box = listFieldBox(e, cells->header);
        model.document.setMeasuredBox(i, box.width(), box.height());
    }
}

} // namespace render
