// The sheet renderer and the roster page painter on whatever a fuzzed file holds: row heights,
// column widths, picture sizes, font heights and page sizes of 0 or huge. Pages are drawn onto a
// small image, scaled as a printer sheet would be, so a huge page costs no memory.
#include "fuzzmodel.h"

#include "common/helpers.h"
#include "render/pagecomposer.h"
#include "render/rosterpages.h"
#include "render/sheetbatch.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

constexpr int Side = 96;

class ImageSheets : public render::SheetTarget
{
public:
    QPainter* begin() override
    {
        m_image.fill(Qt::white);
        m_painter.begin(&m_image);
        return &m_painter;
    }
    bool nextSheet() override
    {
        m_image.fill(Qt::white);
        return true;
    }
    bool finish() override
    {
        m_painter.end();
        return true;
    }
    void abandon() override
    {
        if (m_painter.isActive())
            m_painter.end();
    }
    render::PrinterScale scaleFor(int pageHeight) const override
    {
        render::PrinterScale scale;
        if (pageHeight > 0)
            scale.PrinterBai = Decimal::fromInt(Side) / Decimal::fromInt(pageHeight);
        return scale;
    }
    QSize sheetPixels() const override { return m_image.size(); }

private:
    QImage m_image{Side, Side, QImage::Format_RGB32};
    QPainter m_painter;
};

void renderDocument(Model& model)
{
    const QSize page = render::documentPageSize(model, 96);
    render::CompositionState state;
    state.currentRow = 1;
    state.pageWidth = page.width();
    state.pageHeight = page.height();
    render::fillListFieldSizes(model, state);

    // Edit mode on the screen canvas: name tags clipped to the page.
    QImage screen(Side, Side, QImage::Format_RGB32);
    {
        QPainter p(&screen);
        render::PageCanvas canvas(p);
        state.editMode = true;
        render::composePage(model, canvas, state);
    }

    // Data display mode through the sheet run, for at most the first few rows.
    render::RowChoice choice;
    choice.skipEmpty = false;
    render::RowSelection rows = render::selectRows(model.roster, choice);
    if (!rows.ok())
        return;
    rows.rows.resize(std::min<size_t>(rows.rows.size(), 3));
    ImageSheets sheets;
    render::renderSheets(model, rows.rows, page, sheets);
}

void renderRoster(const Model& model)
{
    render::RosterPrintInput in;
    in.table = &model.roster;
    in.fontName = model.roster.fontName();
    in.fontSize = model.roster.fontSize();
    in.title = model.roster.title();
    // The roster paper from the file's list paper texts, as millimetres at 4 pixels each, so the
    // fuzzer reaches paper of no size and paper far larger than any sheet.
    in.paperWidth = std::clamp(FVal(model.roster.printPaper().MemoWmm), -100000, 100000) * 4;
    in.paperHeight = std::clamp(FVal(model.roster.printPaper().MemoHmm), -100000, 100000) * 4;
    const render::RosterLayout layout = render::layoutRoster(in);
    const std::vector<render::RosterPage> pages = render::paginateRoster(in, layout);
    if (pages.empty())
        return;
    QImage image(Side, Side, QImage::Format_RGB32);
    QPainter p(&image);
    if (in.paperWidth > 0 && in.paperHeight > 0)
        p.scale(double(Side) / in.paperWidth, double(Side) / in.paperHeight);
    render::paintRosterPage(p, in, layout, pages.front());
    if (pages.size() > 1)
        render::paintRosterPage(p, in, layout, pages.back());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzzing::startApplication();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TvdResult read = ReadTvd(bytes, 20);
    auto* content = std::get_if<TvdContent>(&read);
    if (!content)
        return 0;
    Model model = fuzzing::modelFrom(std::move(*content));
    renderDocument(model);
    renderRoster(model);
    return 0;
}
