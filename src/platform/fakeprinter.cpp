/*
 * Stands in for a real printer by recording each sheet of a job as a QPicture and by letting
 * callbacks answer the dialogs. The painter exists only between beginJob and endJob and so marks
 * an open job.
 */
#include "platform/fakeprinter.h"

namespace platform {

void FakePrinter::setPaper(int paperCode, int orientationCode)
{
    paper = paperCode;
    // Swapping only on a real change keeps a repeated call from turning the sheet back.
    if ((orientationCode == 1 || orientationCode == 2) && orientationCode != orientation) {
        orientation = orientationCode;
        sheet.transpose();
        offset = QPoint(offset.y(), offset.x());
    }
}

void FakePrinter::setPaperMm(QSizeF size)
{
    paper = 256;
    orientation = size.width() > size.height() ? 2 : 1;
    // Fractions are cut off: 210 mm at 600 dpi is 4960.6, stored as 4960.
    sheet = QSize(int(size.width() / 25.4 * dpi.x()), int(size.height() / 25.4 * dpi.y()));
}

bool FakePrinter::pageSetupDialog(QWidget* parent)
{
    ++pageSetupCount;
    pageSetupParent = parent;
    return onPageSetup ? onPageSetup(*this) : false;
}

std::optional<PrintRange> FakePrinter::printDialog(QWidget*, const PrintRange& offer)
{
    ++printDialogCount;
    lastOffer = offer;
    return onPrintDialog ? onPrintDialog(*this, offer) : std::nullopt;
}

QPainter* FakePrinter::beginJob(const QString& title)
{
    if (refuseJobs || m_painter)
        return nullptr;
    jobs.push_back(Job{title, {}, false});
    jobs.back().sheets.emplace_back();
    m_painter = std::make_unique<QPainter>(&jobs.back().sheets.back());
    return m_painter.get();
}

bool FakePrinter::newSheet()
{
    if (!m_painter)
        return false;
    // The painter must leave the finished picture before it can begin the next; callers keep the
    // same pointer until endJob.
    m_painter->end();
    jobs.back().sheets.emplace_back();
    return m_painter->begin(&jobs.back().sheets.back());
}

bool FakePrinter::endJob()
{
    if (!m_painter)
        return false;
    m_painter->end();
    m_painter.reset();
    jobs.back().ended = true;
    return true;
}

} // namespace platform
