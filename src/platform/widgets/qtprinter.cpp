#include "platform/widgets/qtprinter.h"

#include "platform/widgets/modalguard.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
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

QtPrinter::~QtPrinter() = default;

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
    QPageSetupDialog dialog(m_printer.get(), parent);
    dialog.setWindowTitle(QStringLiteral("用紙設定"));
    // The orientation group carries the program's own caption, whatever Qt's translation says.
    const QString orientation = QCoreApplication::translate("QPageSetupWidget", "Orientation");
    for (QGroupBox* group : dialog.findChildren<QGroupBox*>())
        if (group->title() == orientation)
            group->setTitle(QStringLiteral("用紙の向き"));
    const ModalScope scope;
    return dialog.exec() == QDialog::Accepted;
}

} // namespace platform
