#include "platform/widgets/qtprinter.h"

#include "platform/widgets/modalguard.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPageSize>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRadioButton>
#include <QSet>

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

// Follows one of Qt's paper or print dialogs while it is up. Qt fills a paper box with the CUPS
// queue's default size rather than the printer's paper (the print dialog makes its box only when
// its properties are opened, or when it is confirmed), so each paper box is set to the printer's
// paper when it appears, and the boxes, orientation buttons and printer list the user works are
// noted for paperAfterDialog. The names are those of Qt's own dialog forms.
class DialogWatch : public QObject
{
public:
    DialogWatch(QDialog& dialog, const QPageSize& paper) : m_dialog(dialog), m_paper(paper)
    {
        take(dialog);
        qApp->installEventFilter(this);
    }
    ~DialogWatch() override { qApp->removeEventFilter(this); }

    DialogChoices picked;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && watched->isWidgetType() && inside(watched))
            take(*static_cast<QWidget*>(watched));
        return false;
    }

private:
    // The properties window of the print dialog is a window of its own, so isAncestorOf, which
    // stops at a window, does not reach it.
    bool inside(const QObject* object) const
    {
        for (; object; object = object->parent())
            if (object == &m_dialog)
                return true;
        return false;
    }

    void take(QWidget& root)
    {
        QList<QComboBox*> boxes = root.findChildren<QComboBox*>(QStringLiteral("pageSizeCombo"));
        if (auto* box = qobject_cast<QComboBox*>(&root);
            box && box->objectName() == QStringLiteral("pageSizeCombo"))
            boxes.append(box);
        for (QComboBox* box : boxes) {
            if (!firstTime(box))
                continue;
            showPaper(*box);
            connect(box, &QComboBox::activated, this, [this] { picked.paper = true; });
        }
        for (const QString& name : {QStringLiteral("portrait"), QStringLiteral("landscape")})
            for (QRadioButton* button : root.findChildren<QRadioButton*>(name))
                if (firstTime(button))
                    connect(button, &QRadioButton::clicked, this,
                            [this] { picked.orientation = true; });
        for (QComboBox* list : root.findChildren<QComboBox*>(QStringLiteral("printers")))
            if (firstTime(list))
                connect(list, &QComboBox::activated, this, [this] { picked.printer = true; });
    }

    bool firstTime(QObject* object)
    {
        if (m_seen.contains(object))
            return false;
        m_seen.insert(object);
        return true;
    }

    // Setting the box as a program (not the user) does not count as a pick, and Qt takes the
    // size shown into what the dialog applies when confirmed.
    void showPaper(QComboBox& box) const
    {
        for (int i = 0; i < box.count(); ++i) {
            const QVariant data = box.itemData(i);
            if (data.canConvert<QPageSize>() && data.value<QPageSize>().isEquivalentTo(m_paper)) {
                if (box.currentIndex() != i)
                    box.setCurrentIndex(i);
                return;
            }
        }
    }

    QDialog& m_dialog;
    QPageSize m_paper;
    QSet<QObject*> m_seen;
};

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

void QtPrinter::setPaperMm(QSizeF size)
{
    // Given portrait with the orientation saying which side is fed first, so that a card wider
    // than tall is turned the way a printer expects it.
    const bool landscape = size.width() > size.height();
    const QSizeF portrait = landscape ? size.transposed() : size;
    m_printer->setPageSize(
        QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch));
    m_printer->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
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
    const PaperChoice opened{paperCode(), orientationCode()};
    DialogWatch watch(dialog, m_printer->pageLayout().pageSize());
    const ModalScope scope;
    if (dialog.exec() != QDialog::Accepted)
        return false;
    keepPaper(opened, watch.picked);
    return true;
}

void QtPrinter::keepPaper(const PaperChoice& opened, const DialogChoices& picked)
{
    const PaperChoice confirmed{paperCode(), orientationCode()};
    const PaperChoice kept = paperAfterDialog(opened, confirmed, picked);
    if (kept != confirmed)
        setPaper(kept.paperCode, kept.orientationCode);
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
    const PaperChoice opened{paperCode(), orientationCode()};
    DialogWatch watch(dialog, m_printer->pageLayout().pageSize());
    const ModalScope scope;
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    keepPaper(opened, watch.picked);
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
