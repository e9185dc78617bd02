#include "designer/tformpaper.h"

#include "common/messages.h"
#include "model/model.h"
#include "platform/dialogs.h"
#include "platform/printer.h"

#include <QPainter>

namespace {

// Paper code and orientation the document is always printed on: the page is laid out for A4
// portrait whatever paper the printer last held.
constexpr int A4PaperCode = 9;
constexpr int PortraitCode = 1;

} // namespace

void TFormPaper::PrinterOut()
{
    m_printer.setPaper(A4PaperCode, PortraitCode);
    const std::optional<platform::PrintRange> chosen =
        m_printer.printDialog(window(), platform::PrintRange{1, 1, 1, 1});
    if (!chosen)
        return;

    // "All pages" comes back as 0 to 0. Taken literally the range would become -1 to -1 and
    // the texts, lines and boxes, which obey it, would vanish while the pictures still print.
    const int from = chosen->fromPage > 0 ? chosen->fromPage : 1;
    const int to = chosen->toPage > 0 ? chosen->toPage : from;

    TMyPanel* panel = page();
    if (!panel || panel->height() <= 0) {
        m_dialogs.notice(messages::NoPageToPrint, platform::Icon::Warning);
        return;
    }
    printerScale.FromPg = from - 1;
    printerScale.ToPg = to - 1;
    printerScale.poffset = m_printer.printableOffset();
    // One factor for both directions, so the page's height fills the sheet's height.
    printerScale.PrinterBai =
        Decimal::fromInt(m_printer.physicalPageSize().height()) / Decimal::fromInt(panel->height());

    QPainter* painter = m_printer.beginJob(SoftWareName);
    if (!painter) {
        m_dialogs.notice(messages::PrintNotStartedCheckPrinter, platform::Icon::Error);
        return;
    }
    printerPainter = painter;
    SrcImageP(true);
    printerPainter = nullptr;
    if (!m_printer.endJob())
        m_dialogs.notice(messages::PrintFailed, platform::Icon::Error);
}
