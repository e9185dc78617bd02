// Pictures of the program's own windows for the user guide and the software centre.
//
// The windows are made and wired by the start-up sequence itself (TForm99), the membership card
// sample is opened as from the command line, and every window is reached the way a user reaches
// it: a menu item or tool bar button triggered, a button or the page clicked through the frame's
// window. So the pictures show what the program shows, and they change when it does. Run on the
// offscreen platform, at one frame size, with the IPA fonts and in a home folder of its own, the
// pictures come out the same on any machine.
//
//   tavelin-shots OUTPUT-FOLDER
//
// writes main-window.png, navigator.png, roster-preview.png, designer-edit.png,
// format-dialog.png, barcode-dialog.png, fillrows-dialog.png, import-dialog.png and
// cards-imported.png into OUTPUT-FOLDER.

#include "app/tform1.h"
#include "app/tform99.h"
#include "designer/barcodedialog.h"
#include "designer/fieldstyledialog.h"
#include "designer/fillrowsdialog.h"
#include "designer/propertypanels.h"
#include "designer/tformpaper.h"
#include "designer/tmypanel.h"
#include "navigator/samplesfolder.h"
#include "navigator/tformnavi.h"
#include "platform/desktop.h"
#include "platform/drawing.h"
#include "platform/scripteddialogs.h"
#include "printing/tformpreview.h"
#include "roster/dataimportdialog.h"
#include "roster/tformlist.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageWriter>
#include <QLibraryInfo>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTranslator>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

// The frame's size in every picture of it: wide enough for the roster's six columns and the
// card side by side, small enough for a page of the guide.
constexpr QSize FrameSize(1240, 760);
constexpr QSize DesignerFrameSize(880, 440);

// A step that waits for a window longer than this has gone wrong; the run stops with a message
// rather than leave a script hanging.
constexpr int ModalWaitMs = 10000;
constexpr int WholeRunSeconds = 120;

[[noreturn]] void fail(const QString& why)
{
    std::fprintf(stderr, "tavelin-shots: %s\n", qPrintable(why));
    std::fflush(stderr);
    std::_Exit(1);
}

QString outFolder;

void save(const QPixmap& picture, const QString& name)
{
    // Opaque: an alpha channel the windows never use would only make the files larger.
    const QImage image = picture.toImage().convertToFormat(QImage::Format_RGB32);
    QImageWriter writer(outFolder + QLatin1Char('/') + name, "png");
    writer.setQuality(0); // Qt's PNG writer takes the lowest quality as the strongest compression
    if (!writer.write(image))
        fail(name + QStringLiteral(": ") + writer.errorString());
}

// A window as a desktop shows it: its caption in a title bar over its contents. The offscreen
// platform draws no window frames; the bar is the style's, as on the frame's own children.
QPixmap framed(QWidget* window)
{
    const QPixmap inside = window->grab();
    QStyleOptionTitleBar bar;
    bar.initFrom(window);
    bar.text = window->windowTitle();
    bar.titleBarFlags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint;
    bar.subControls = QStyle::SC_TitleBarLabel | QStyle::SC_TitleBarCloseButton;
    bar.state |= QStyle::State_Active;
    bar.titleBarState = QStyle::State_Active;
    bar.palette.setCurrentColorGroup(QPalette::Active);
    QStyle* style = window->style();
    const int height = style->pixelMetric(QStyle::PM_TitleBarHeight, &bar, window);
    constexpr int Border = 1;
    QPixmap out(inside.width() + 2 * Border, height + inside.height() + Border);
    out.fill(window->palette().color(QPalette::Dark));
    QPainter p(&out);
    bar.rect = QRect(Border, Border, inside.width(), height - Border);
    QFont caption = window->font();
    caption.setBold(true);
    p.setFont(caption);
    style->drawComplexControl(QStyle::CC_TitleBar, &bar, &p, window);
    p.drawPixmap(Border, height, inside);
    return out;
}

// Lets pending layouts, paints and timers run, as the desktop would before anyone looks.
void settle()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::processEvents();
        QTest::qWait(20);
    }
}

QAction* menuItem(const QList<QMenu*>& menus, const QString& text)
{
    for (QMenu* menu : menus)
        for (QAction* a : menu->actions())
            if (a->text() == text)
                return a;
    fail(QStringLiteral("no menu item ") + text);
}

// The user's click, sent through the window the widget is in.
void click(QWidget* widget, QPoint at)
{
    QWidget* top = widget->window();
    if (!QTest::qWaitForWindowExposed(top->windowHandle()))
        fail(QStringLiteral("window not shown: ") + top->windowTitle());
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, widget->mapTo(top, at));
    settle();
}

void click(QWidget* widget)
{
    click(widget, widget->rect().center());
}

// `open` shows a modal window and waits in it. Once that window is up, `use` is handed it (to
// set it up and take its picture) and gives back the button that closes it, which is clicked.
template <class Modal>
void throughModal(const std::function<void()>& open, const std::function<QWidget*(Modal*)>& use)
{
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QElapsedTimer waited;
    waited.start();
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* top = QApplication::activeModalWidget();
        if (!top) {
            if (waited.elapsed() > ModalWaitMs)
                fail(QStringLiteral("no modal window came up"));
            return;
        }
        poll.stop();
        auto* modal = qobject_cast<Modal*>(top);
        if (!modal)
            fail(QStringLiteral("unexpected window: ") + top->windowTitle());
        seen = true;
        if (!QTest::qWaitForWindowExposed(modal->windowHandle()))
            fail(QStringLiteral("window not shown: ") + modal->windowTitle());
        settle();
        if (QWidget* closer = use(modal))
            click(closer);
        if (modal->isVisible())
            fail(QStringLiteral("did not close: ") + modal->windowTitle());
    });
    poll.start();
    open();
    poll.stop();
    if (!seen)
        fail(QStringLiteral("the command opened no window"));
}

// The dialog's button of that role (its OK, its キャンセル), made by Qt or named by the dialog.
QAbstractButton* dialogButton(QWidget* dialog, QDialogButtonBox::ButtonRole role)
{
    for (QDialogButtonBox* box : dialog->findChildren<QDialogButtonBox*>())
        for (QAbstractButton* b : box->buttons())
            if (box->buttonRole(b) == role)
                return b;
    fail(QStringLiteral("no button in ") + dialog->windowTitle());
}

// ------------------------------------------------------------- a club's list with its photos

// A portrait as a member might hand in: a studio backdrop, head and shoulders. Unlike the
// sample's drawn faces, so that the card plainly shows the photo the list brought.
QImage photo(int seed)
{
    const QColor backdrops[] = {
        {0x9f, 0xb8, 0xd0}, {0xc9, 0xbf, 0xae}, {0xa9, 0xc4, 0xb0}, {0xc4, 0xb2, 0xc8}};
    const QColor jackets[] = {
        {0x22, 0x2c, 0x44}, {0x5a, 0x5a, 0x60}, {0x3a, 0x4e, 0x3a}, {0x6a, 0x32, 0x30}};
    const QColor skins[] = {{0xf1, 0xd0, 0xb4}, {0xe6, 0xbf, 0x9c}, {0xd9, 0xab, 0x86}};
    const QColor hairs[] = {{0x1c, 0x16, 0x12}, {0x3e, 0x2a, 0x1c}, {0x5c, 0x40, 0x2a}};
    QImage image(360, 450, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient backdrop(QPointF(180, 170), 330);
    backdrop.setColorAt(0, backdrops[seed % 4].lighter(125));
    backdrop.setColorAt(1, backdrops[seed % 4].darker(115));
    p.fillRect(image.rect(), backdrop);
    p.setPen(Qt::NoPen);
    // Shoulders, a shirt collar and the neck.
    QPainterPath shoulders;
    shoulders.moveTo(20, 450);
    shoulders.cubicTo(30, 350, 100, 330, 180, 330);
    shoulders.cubicTo(260, 330, 330, 350, 340, 450);
    shoulders.closeSubpath();
    p.setBrush(jackets[(seed + 1) % 4]);
    p.drawPath(shoulders);
    p.setBrush(QColor(0xf4, 0xf4, 0xf0));
    QPolygonF collar;
    collar << QPointF(140, 330) << QPointF(180, 400) << QPointF(220, 330);
    p.drawPolygon(collar);
    const QColor skin = skins[seed % 3];
    p.setBrush(skin.darker(108));
    p.drawRect(QRectF(156, 260, 48, 80));
    p.setBrush(skin);
    p.drawEllipse(QRectF(112, 110, 136, 170));
    p.setBrush(hairs[seed % 3]);
    QPainterPath hair;
    const bool longHair = seed % 2 == 0;
    hair.moveTo(106, longHair ? 300 : 190);
    hair.cubicTo(96, 60, 264, 60, 254, longHair ? 300 : 190);
    hair.cubicTo(246, 160, 220, 138, 180, 140);
    hair.cubicTo(140, 138, 114, 160, 106, longHair ? 300 : 190);
    p.drawPath(hair);
    p.setBrush(QColor(0x2a, 0x22, 0x20));
    p.drawEllipse(QRectF(146, 186, 12, 9));
    p.drawEllipse(QRectF(202, 186, 12, 9));
    p.setPen(QPen(skin.darker(135), 3, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    p.drawArc(QRectF(160, 222, 40, 18), 210 * 16, 120 * 16);
    return image;
}

// The club's list for the new season, as a spreadsheet would export it: photo file names as
// Windows writes them, beside the list. A member with no new photo keeps the card's one.
QString writeList(const QString& folder)
{
    struct Member
    {
        const char* cells;
        int photo; // -1: none handed in
    };
    const Member members[] = {
        {"山田 太郎,やまだ たろう,S-0101,2019年4月1日,一般", 1},
        {"佐藤 花子,さとう はなこ,S-0102,2019年6月15日,一般", -1},
        {"鈴木 一郎,すずき いちろう,S-0108,2020年1月10日,シニア", 3},
        {"高橋 美咲,たかはし みさき,S-0115,2021年5月3日,ジュニア", 2},
        {"森田 さやか,もりた さやか,S-0151,2027年1月9日,ジュニア", 4},
        {"上野 健,うえの けん,S-0152,2027年1月16日,一般", 5},
    };
    QDir(folder).mkpath(QStringLiteral("photos"));
    QByteArray csv("\xEF\xBB\xBF氏名,ふりがな,会員番号,入会日,区分,写真\r\n");
    for (const Member& m : members) {
        QString line = QString::fromUtf8(m.cells);
        const QString number = line.section(QLatin1Char(','), 2, 2);
        line += QLatin1Char(',');
        if (m.photo >= 0) {
            const QString name = number + QStringLiteral(".jpg");
            if (!photo(m.photo).save(folder + QStringLiteral("/photos/") + name, "jpg", 85))
                fail(QStringLiteral("cannot write a photo into ") + folder);
            line += QStringLiteral("photos\\") + name;
        }
        csv += line.toUtf8() + "\r\n";
    }
    const QString path = folder + QStringLiteral("/会員名簿2027.csv");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(csv) != csv.size())
        fail(QStringLiteral("cannot write ") + path);
    return path;
}

// ------------------------------------------------------------------------- the pictures

struct Shots
{
    TForm99& app;
    platform::ScriptedDialogs& dialogs;
    QString listFolder;

    TForm1& frame() { return *app.Form1; }
    TFormPaper& paper() { return *app.FormPaper; }

    void activate(QMdiSubWindow* child)
    {
        frame().mdiArea()->setActiveSubWindow(child);
        settle();
    }
    void sideBySide()
    {
        frame().commands().tileSideBySide->trigger();
        settle();
    }
    // A click on the document's page at a point of the page.
    void clickOnPage(QPoint at)
    {
        TMyPanel* page = paper().page();
        if (!page)
            fail(QStringLiteral("the document has no page"));
        click(page->Image, at);
    }

    void mainWindow()
    {
        sideBySide();
        activate(app.paperWindow);
        save(framed(&frame()), QStringLiteral("main-window.png"));
    }

    void navigator()
    {
        throughModal<TFormNavi>([this] { frame().commands().navi->trigger(); },
                                [](TFormNavi* navi) -> QWidget* {
                                    // The samples, which the home page's first button lists.
                                    click(navi->ButtonManual);
                                    save(framed(navi), QStringLiteral("navigator.png"));
                                    return navi->ButtonX; // 閉じる
                                });
    }

    void rosterPreview()
    {
        activate(app.listWindow);
        throughModal<TFormPreView>([this] { app.FormList->previewButton()->trigger(); },
                                   [](TFormPreView* preview) -> QWidget* {
                                       save(framed(preview), QStringLiteral("roster-preview.png"));
                                       preview->ToolButton2->trigger(); // キャンセル
                                       return nullptr;
                                   });
    }

    // The document alone in the frame, in edit mode: the QR code picked, with its handles and
    // its bar, and the dialogs the bars open.
    void documentEditing()
    {
        // Smaller than the other pictures of the frame: the card is shown at its printed size,
        // and the bars fit on one line each.
        frame().resize(DesignerFrameSize);
        frame().commands().showDocument->trigger();
        settle();
        click(paper().SpeedButtonKirikae); // モード切替
        if (!paper().editMode())
            fail(QStringLiteral("the mode switch left the document in data display"));

        // The QR code of the member number.
        clickOnPage({298, 86});
        requireSelected(ElementKind::Barcode);
        pointerAway();
        save(framed(&frame()), QStringLiteral("designer-edit.png"));
        throughModal<designer::BarcodeDialog>(
            [this] { click(paper().PanelBarcode->SpeedButtonModify); }, // 修正
            [](designer::BarcodeDialog* dialog) -> QWidget* {
                save(framed(dialog), QStringLiteral("barcode-dialog.png"));
                return dialogButton(dialog, QDialogButtonBox::RejectRole);
            });

        // 入会日 given a date format.
        clickOnPage({200, 127});
        requireSelected(ElementKind::List);
        throughModal<designer::FieldStyleDialog>(
            [this] { click(paper().PanelFont->SpeedButtonStyle); },
            [](designer::FieldStyleDialog* dialog) -> QWidget* {
                dialog->ComboFormat->setCurrentIndex(
                    dialog->ComboFormat->findText(QStringLiteral("日付")));
                settle();
                save(framed(dialog), QStringLiteral("format-dialog.png"));
                return dialogButton(dialog, QDialogButtonBox::RejectRole);
            });

        click(paper().SpeedButtonKirikae); // back to data display
        frame().resize(FrameSize);
        sideBySide();
        pointerAway();
    }

    // A hint of the last button clicked stays in the status bar until a real pointer moves on;
    // the clicks sent here leave no pointer behind.
    void pointerAway()
    {
        frame().statusBar()->clearMessage();
        settle();
    }

    void requireSelected(ElementKind kind)
    {
        const RPaperData* e = paper().selectedElement();
        if (!e || e->Syu != kind)
            fail(QStringLiteral("the click on the page picked another element"));
    }

    void fillRows()
    {
        activate(app.paperWindow);
        throughModal<designer::FillRowsDialog>(
            [this] { menuItem(paper().menus(), QStringLiteral("すべての行を印刷..."))->trigger(); },
            [](designer::FillRowsDialog* dialog) -> QWidget* {
                const QString cards = QStringLiteral("A4 10面 91×55mm");
                const int index = dialog->ComboLayout->findText(cards);
                if (index < 0)
                    fail(QStringLiteral("no layout ") + cards);
                if (dialog->ComboLayout->currentIndex() != index) {
                    dialog->ComboLayout->setCurrentIndex(index);
                    settle();
                }
                save(framed(dialog), QStringLiteral("fillrows-dialog.png"));
                return dialogButton(dialog, QDialogButtonBox::RejectRole);
            });
    }

    void importList()
    {
        activate(app.listWindow);
        dialogs.expectOpenFile(writeList(listFolder));
        throughModal<roster::DataImportDialog>(
            [this] {
                menuItem(app.FormList->menus(), QStringLiteral("データを読み込む..."))->trigger();
            },
            [](roster::DataImportDialog* dialog) -> QWidget* {
                if (dialog->CheckPhotos.isEmpty())
                    fail(QStringLiteral("the list's photo column was not offered"));
                save(framed(dialog), QStringLiteral("import-dialog.png"));
                return dialogButton(dialog, QDialogButtonBox::AcceptRole);
            });
        settle();
        activate(app.paperWindow);
        save(framed(&frame()), QStringLiteral("cards-imported.png"));
    }
};

QtMessageHandler qtMessages = nullptr;

// The offscreen platform says for every dialog that it cannot pass size hints on, which no
// picture depends on; everything else Qt has to say is let through.
void dropOffscreenNotes(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.contains(QLatin1String("propagateSizeHints")))
        qtMessages(type, context, message);
}

// The program's own application settings (main.cpp): its names, Japanese for Qt's own buttons
// and the font substitutions the sheets are drawn with.
void setUpApplication(QApplication& app, QTranslator& translator)
{
    QCoreApplication::setApplicationName(QStringLiteral("Vantory Tavelin"));
    QCoreApplication::setOrganizationName(QStringLiteral("Vantory"));
    QCoreApplication::setApplicationVersion(SoftVersion);
    QGuiApplication::setDesktopFileName(QStringLiteral("jp.example.vantory.Tavelin"));
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    if (translator.load(QStringLiteral("qtbase_ja"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&translator);
    platform::installFontSubstitutions();
    // The desktop's own font would differ from machine to machine.
    QApplication::setFont(QFont(QStringLiteral("IPAPGothic"), 9));
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: tavelin-shots OUTPUT-FOLDER\n");
        return 2;
    }
    // Before Qt starts: no display, and nothing of the user's (settings, data folder, working
    // folder, printers) reaches the windows.
    QTemporaryDir home;
    if (!home.isValid())
        fail(QStringLiteral("no temporary folder"));
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("HOME", home.path().toUtf8());
    for (const char* xdg : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        qunsetenv(xdg);
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime));
    // A printer installed on this machine would bring its own paper; with none the program
    // prints to PDF on A4.
    qputenv("CUPS_SERVER", QFile::encodeName(home.filePath(QStringLiteral("no-cups"))));

    std::thread([] {
        std::this_thread::sleep_for(std::chrono::seconds(WholeRunSeconds));
        fail(QStringLiteral("the run took too long"));
    }).detach();

    qtMessages = qInstallMessageHandler(dropOffscreenNotes);
    QApplication app(argc, argv);
    QTranslator translator;
    setUpApplication(app, translator);

    outFolder = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    if (!QDir().mkpath(outFolder))
        fail(QStringLiteral("cannot make ") + outFolder);
    const QString sample =
        navigator::samplesFolderFor(platform::executableFolder()) + QStringLiteral("/会員証.tvd");
    if (!QFile::exists(sample))
        fail(sample + QStringLiteral(" not found"));

    platform::ScriptedDialogs dialogs;
    TForm99 program(&dialogs);
    program.start({QStringLiteral("tavelin"), sample});
    program.Form1->resize(FrameSize);
    if (!QTest::qWaitForWindowExposed(program.Form1))
        fail(QStringLiteral("the frame was not shown"));
    settle();

    Shots shots{program, dialogs, home.filePath(QStringLiteral("list"))};
    shots.mainWindow();
    shots.navigator();
    shots.rosterPreview();
    shots.documentEditing();
    shots.fillRows();
    shots.importList();

    // Any question or notice the steps did not expect means a picture may show the wrong thing.
    const QString unexpected = dialogs.verify();
    if (!unexpected.isEmpty())
        fail(unexpected);
    return 0;
}
