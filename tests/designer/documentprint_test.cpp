#include "designer/tformpaper.h"
#include "ink.h"
#include "model/tformdata.h"
#include "pagefixtures.h"
#include "platform/fakeprinter.h"
#include "platform/scripteddialogs.h"
#include "platform/widgets/modalguard.h"

#include <QComboBox>
#include <QMenu>
#include <QPaintEngine>
#include <QPicture>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Replays a recorded sheet and keeps the strings it draws, so a test can tell which roster
// row was printed without reading glyphs.
class TextRecorder : public QPaintDevice
{
public:
    QStringList texts;

    QPaintEngine* paintEngine() const override { return &m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
        case PdmHeight:
            return 10000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 600;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        explicit Engine(QStringList& texts) : QPaintEngine(AllFeatures), m_texts(texts) {}
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState&) override {}
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        // The defaults of these two call each other.
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawPath(const QPainterPath&) override {}
        void drawTextItem(const QPointF&, const QTextItem& item) override
        {
            m_texts.append(item.text());
        }
        Type type() const override { return User; }

    private:
        QStringList& m_texts;
    };
    mutable Engine m_engine{texts};
};

constexpr double Shrink = 8; // the sheet is inspected at an eighth of its device size

class DocumentPrint : public ::testing::Test
{
protected:
    DocumentPrint() : data(model, dialogs), form(model, data, dialogs, printer)
    {
        form.resize(1000, 800);
        form.hooks.rosterFileNew = [this] {
            fillRoster(model, 3, 5);
            form.NewPaper();
        };
        form.SyokiForm();
        // As in the program: every modal window disables the document window while it is up.
        platform::ModalGuard::setGuardedWidget(&form);
    }
    ~DocumentPrint() override { platform::ModalGuard::setGuardedWidget(nullptr); }

    // A text, a line, an outlined box, a picture and a list field, each in its own part of the
    // page, with the page rectangle where each must leave ink.
    struct Placed
    {
        const char* what;
        QRect onPage;
    };
    std::vector<Placed> placeElements()
    {
        RPaperData text;
        text.Syu = ElementKind::Text;
        text.X1 = 100;
        text.Y1 = 100;
        text.Text = QStringLiteral("印刷");
        text.FontHeight = 40;
        text.FontName = QStringLiteral("ＭＳ Ｐゴシック");
        RPaperData line;
        line.Syu = ElementKind::Line;
        line.X1 = 100;
        line.Y1 = 400;
        line.X2 = 600;
        line.Y2 = 400;
        line.LineSize = 3;
        RPaperData outline = box(100, 600, 400, 800, 0xFFFFFF);
        outline.BackColorB = 0;
        outline.LineSize = 2;
        QImage red(10, 10, QImage::Format_RGB32);
        red.fill(Qt::red);
        model.document.setPictures({Picture::fromImage(red)});
        model.document.setElements({text, line, outline, pictureElement(500, 600, 100, 100),
                                    listField(100, 900, 200, 40, 1)});
        data.startHistory(); // as a file opened with these elements
        form.SrcImageP(false);
        return {{"text", QRect(100, 100, 80, 40)},
                {"line", QRect(100, 398, 500, 6)},
                {"box top edge", QRect(100, 598, 300, 6)},
                {"picture", QRect(500, 600, 100, 100)},
                {"list field", QRect(100, 900, 200, 40)}};
    }

    void answerPrintDialog(int from, int to)
    {
        printer.onPrintDialog = [from, to](platform::FakePrinter&, const platform::PrintRange& o) {
            platform::PrintRange chosen = o;
            chosen.fromPage = from;
            chosen.toPage = to;
            return std::optional(chosen);
        };
    }

    // The printed sheet on white paper at an eighth of its size, the sheet's corner at (0, 0).
    QImage sheetImage(const QPicture& sheet) const
    {
        QImage image(qCeil(printer.sheet.width() / Shrink), qCeil(printer.sheet.height() / Shrink),
                     QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        painter.scale(1 / Shrink, 1 / Shrink);
        painter.translate(printer.offset); // the recording's origin is the printable corner
        const_cast<QPicture&>(sheet).play(&painter);
        return image;
    }

    // Where a page rectangle lands on the shrunk sheet image, a little wider for rounding.
    static QRect onSheet(const QRect& page, double bai)
    {
        const double f = bai / Shrink;
        return QRect(QPoint(int(page.left() * f) - 2, int(page.top() * f) - 2),
                     QPoint(int((page.right() + 1) * f) + 2, int((page.bottom() + 1) * f) + 2));
    }

    QWindow* window()
    {
        if (!form.isVisible()) {
            form.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&form));
        }
        return form.windowHandle();
    }

    Model model;
    platform::ScriptedDialogs dialogs;
    platform::FakePrinter printer;
    TFormData data;
    TFormPaper form;
};

} // namespace

TEST_F(DocumentPrint, SetsA4PortraitBeforeTheDialogAndScalesThePageToTheSheetHeight)
{
    printer.setPaper(8, 2); // A3 landscape left over from another print
    int paperAtDialog = 0, orientationAtDialog = 0;
    printer.onPrintDialog = [&](platform::FakePrinter& p, const platform::PrintRange& offer) {
        paperAtDialog = p.paper;
        orientationAtDialog = p.orientation;
        return std::optional(offer);
    };
    form.PrinterOut();

    EXPECT_EQ(paperAtDialog, 9);
    EXPECT_EQ(orientationAtDialog, 1);
    EXPECT_EQ(printer.lastOffer.minPage, 1);
    EXPECT_EQ(printer.lastOffer.maxPage, 1);
    EXPECT_EQ(printer.lastOffer.fromPage, 1);
    EXPECT_EQ(printer.lastOffer.toPage, 1);
    // 7015 device pixels over a page 1122 pixels high.
    ASSERT_EQ(form.page()->height(), 1122);
    EXPECT_EQ(form.printerScale.PrinterBai.toString(), "6.2522");
    EXPECT_EQ(form.printerScale.poffset, printer.offset);
    EXPECT_EQ(form.printerScale.FromPg, 0);
    EXPECT_EQ(form.printerScale.ToPg, 0);
    EXPECT_EQ(form.printerPainter, nullptr); // the job's painter is not kept past the job
    EXPECT_TRUE(dialogs.verify().isEmpty()) << dialogs.verify().toStdString();
}

TEST_F(DocumentPrint, SendsOneSheetWithEveryElementWhateverTheRangeOrTheRoster)
{
    struct Case
    {
        int from, to; // what the dialog returns; 0, 0 is "all pages"
        int rows;
    } cases[] = {{1, 1, 5}, {0, 0, 5}, {1, 1, 300}, {0, 0, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to << ", " << c.rows << " rows");
        fillRoster(model, 3, c.rows);
        form.rosterShapeChanged();
        const std::vector<Placed> placed = placeElements();
        printer.jobs.clear();
        answerPrintDialog(c.from, c.to);
        form.PrinterOut();

        ASSERT_EQ(printer.jobs.size(), 1u);
        const platform::FakePrinter::Job& job = printer.jobs[0];
        EXPECT_EQ(job.title, "Vantory Tavelin");
        EXPECT_TRUE(job.ended);
        ASSERT_EQ(job.sheets.size(), 1u);

        const QImage sheet = sheetImage(job.sheets[0]);
        for (const Placed& p : placed) {
            SCOPED_TRACE(p.what);
            EXPECT_FALSE(inkWithin(form.page()->Image->bitmap, p.onPage).isNull());
            EXPECT_FALSE(inkWithin(sheet, onSheet(p.onPage, 6.2522)).isNull());
        }
        // Paper stays white where the page is blank.
        EXPECT_TRUE(inkWithin(sheet, onSheet(QRect(450, 100, 300, 250), 6.2522)).isNull());
        EXPECT_TRUE(inkWithin(sheet, onSheet(QRect(100, 1000, 600, 100), 6.2522)).isNull());
    }
    EXPECT_TRUE(dialogs.verify().isEmpty()) << dialogs.verify().toStdString();
}

TEST_F(DocumentPrint, PrintsTheRosterRowTheDesignerShows)
{
    placeElements();
    form.Browse->ComboBoxKensaku2->setCurrentIndex(2);
    form.ComboBoxKensaku2Change();
    answerPrintDialog(1, 1);
    form.PrinterOut();

    ASSERT_EQ(printer.jobs.size(), 1u);
    TextRecorder recorder;
    {
        QPainter painter(&recorder);
        printer.jobs[0].sheets[0].play(&painter);
    }
    EXPECT_TRUE(recorder.texts.contains(QStringLiteral("3-1")))
        << recorder.texts.join(',').toStdString();
    EXPECT_FALSE(recorder.texts.contains(QStringLiteral("1-1")));
    EXPECT_TRUE(recorder.texts.contains(QStringLiteral("印刷")));
}

TEST_F(DocumentPrint, CancelledOrImpossiblePrintsNothingAndSaysWhy)
{
    placeElements();
    const auto before = model.document.elements();

    // Cancelled: no job and no message.
    form.PrinterOut();
    EXPECT_EQ(printer.printDialogCount, 1);
    EXPECT_TRUE(printer.jobs.empty());

    // A printer that takes no job.
    answerPrintDialog(1, 1);
    printer.refuseJobs = true;
    dialogs.expectMessage(
        QStringLiteral("印刷を開始できませんでした。プリンターを確認してください。"),
        platform::Answer::Ok);
    form.PrinterOut();
    EXPECT_TRUE(printer.jobs.empty());
    printer.refuseJobs = false;

    // A page 0 pixels high (from a damaged file) gives no scale to print at.
    model.document.setPagePixels(model.document.paperSetting().MemoWidthP, QStringLiteral("0"));
    form.ClearPanelPaper();
    form.SetPanelPaper();
    ASSERT_EQ(form.page()->height(), 0);
    dialogs.expectMessage(QStringLiteral("印刷する書類のページがありません。"),
                          platform::Answer::Ok);
    form.PrinterOut();
    EXPECT_TRUE(printer.jobs.empty());

    EXPECT_EQ(model.document.elements(), before);
    EXPECT_FALSE(model.FileData.HensyuB); // printing changes nothing in the file
    EXPECT_TRUE(dialogs.verify().isEmpty()) << dialogs.verify().toStdString();
}

TEST_F(DocumentPrint, MenuItemAndPrintBarButtonPrint)
{
    answerPrintDialog(1, 1);
    QWindow* w = window();

    // The print bar's button, clicked where the window shows it.
    ASSERT_TRUE(form.ToolButtonPrint->isVisible());
    QTest::mouseClick(w, Qt::LeftButton, {},
                      form.ToolButtonPrint->mapTo(&form, form.ToolButtonPrint->rect().center()));
    EXPECT_EQ(printer.jobs.size(), 1u);

    // The "印刷" item of the file menu, chosen in the open menu.
    QMenu* file = form.menus().value(0);
    ASSERT_NE(file, nullptr);
    QAction* item = nullptr;
    for (QAction* a : file->actions())
        if (a->text() == QStringLiteral("印刷"))
            item = a;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->statusTip(), "書類を印刷");
    file->popup(form.mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    QTest::mouseClick(file->windowHandle(), Qt::LeftButton, {},
                      file->actionGeometry(item).center());
    for (int i = 0; i < 100 && printer.jobs.size() < 2; ++i)
        QTest::qWait(20);
    EXPECT_EQ(printer.jobs.size(), 2u);
    EXPECT_FALSE(file->isVisible());
    EXPECT_TRUE(dialogs.verify().isEmpty()) << dialogs.verify().toStdString();
}
