#include "platform/widgets/qtprinter.h"

#include "platform/widgets/modalguard.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace platform {

namespace {

QPrinterInfo chosenPrinter()
{
    QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        const QList<QPrinterInfo> all = QPrinterInfo::availablePrinters();
        if (!all.isEmpty())
            info = all.first();
    }
    return info;
}

} // namespace

QtPrinter::QtPrinter()
{
    const QPrinterInfo info = chosenPrinter();
    if (info.isNull()) {
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
        m_printer->setOutputFormat(QPrinter::PdfFormat);
        m_printer->setPageSize(QPageSize(QPageSize::A4));
        m_printer->setPageOrientation(QPageLayout::Portrait);
    } else {
        m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    }
}

QtPrinter::~QtPrinter()
{
    // A job still open when the program ends is finished rather than left to the printer's
    // destructor, which would print whatever half a sheet it holds without being asked.
    if (m_painter)
        endJob();
}

QString QtPrinter::printerName() const
{
    return m_printer->printerName();
}

int QtPrinter::paperCode() const
{
    return m_printer->pageLayout().pageSize().windowsId();
}

int QtPrinter::orientationCode() const
{
    return m_printer->pageLayout().orientation() == QPageLayout::Landscape ? 2 : 1;
}

void QtPrinter::setPaper(int paperCode, int orientationCode)
{
    const QPageSize::PageSizeId id = QPageSize::id(paperCode);
    if (id != QPageSize::Custom)
        m_printer->setPageSize(QPageSize(id));
    if (orientationCode == 1)
        m_printer->setPageOrientation(QPageLayout::Portrait);
    else if (orientationCode == 2)
        m_printer->setPageOrientation(QPageLayout::Landscape);
}

QPoint QtPrinter::resolution() const
{
    return QPoint(m_printer->logicalDpiX(), m_printer->logicalDpiY());
}

QSize QtPrinter::physicalPageSize() const
{
    const QRectF paper = m_printer->paperRect(QPrinter::DevicePixel);
    return QSize(qRound(paper.width()), qRound(paper.height()));
}

QPoint QtPrinter::printableOffset() const
{
    const QPointF offset = m_printer->pageRect(QPrinter::DevicePixel).topLeft() -
                           m_printer->paperRect(QPrinter::DevicePixel).topLeft();
    return QPoint(qRound(offset.x()), qRound(offset.y()));
}

bool QtPrinter::pageSetupDialog(QWidget* parent)
{
    QPageSetupDialog dialog(m_printer.get(), ModalGuard::dialogParent(parent));
    dialog.setWindowTitle(QStringLiteral("用紙設定"));
    // The orientation group carries the program's own caption, whatever Qt's translation says.
    const QString orientation = QCoreApplication::translate("QPageSetupWidget", "Orientation");
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
        if (group->title() == orientation)
            group->setTitle(QStringLiteral("用紙の向き"));
    const ModalScope scope;
    return dialog.exec() == QDialog::Accepted;
}

std::optional<PrintRange> QtPrinter::printDialog(QWidget* parent, const PrintRange& offer)
{
    QPrintDialog dialog(m_printer.get(), ModalGuard::dialogParent(parent));
    dialog.setWindowTitle(QStringLiteral("印刷"));
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setMinMax(offer.minPage, offer.maxPage);
    if (offer.fromPage > 0 && offer.toPage > 0) {
        m_printer->setFromTo(offer.fromPage, offer.toPage);
        m_printer->setPrintRange(QPrinter::PageRange);
    } else {
        m_printer->setPrintRange(QPrinter::AllPages);
    }
    const ModalScope scope;
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    PrintRange chosen = offer;
    if (m_printer->printRange() == QPrinter::PageRange) {
        chosen.fromPage = m_printer->fromPage();
        chosen.toPage = m_printer->toPage();
    } else {
        chosen.fromPage = chosen.toPage = 0;
    }
    return chosen;
}

QPainter* QtPrinter::beginJob(const QString& title)
{
    if (m_painter)
        return nullptr;
    m_printer->setDocName(title);
    m_printer->setFullPage(false);
    auto painter = std::make_unique<QPainter>();
    if (!painter->begin(m_printer.get()))
        return nullptr;
    m_painter = std::move(painter);
    return m_painter.get();
}

bool QtPrinter::newSheet()
{
    return m_painter && m_printer->newPage();
}

bool QtPrinter::endJob()
{
    if (!m_painter)
        return false;
    const bool ended = m_painter->end();
    m_painter.reset();
    return ended && m_printer->printerState() != QPrinter::Error;
}

} // namespace platform
