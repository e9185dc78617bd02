#include "app/commandline.h"
#include "app/tform99.h"
#include "platform/drawing.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <cstdio>

namespace {

void setNames()
{
    QCoreApplication::setApplicationName(QStringLiteral("Vantory Tavelin"));
    QCoreApplication::setOrganizationName(QStringLiteral("Vantory"));
    QCoreApplication::setApplicationVersion(SoftVersion);
}

void writeLine(FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    if (!text.endsWith(QLatin1Char('\n')))
        std::fputc('\n', stream);
    std::fflush(stream);
}

// Qt's own notes (a missing runtime folder, a font fallback) would mix English lines into the
// one line a batch run promises for each error; only its fatal messages are let through.
void quietQtMessages(QtMsgType type, const QMessageLogContext&, const QString& message)
{
    if (type == QtFatalMsg || type == QtCriticalMsg)
        writeLine(stderr, message);
}

// The command line draws sheets with no window: the offscreen platform needs no display, and no
// widget is ever made, so a shell or a server without a desktop can run it.
int runBatch(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(quietQtMessages);
    QGuiApplication app(argc, argv);
    setNames();
    platform::installFontSubstitutions();
    app::CommandLineIo io;
    io.out = [](const QString& text) { writeLine(stdout, text); };
    io.err = [](const QString& text) { writeLine(stderr, text); };
    return app::runCommandLine(QCoreApplication::arguments(), io);
}

} // namespace

int main(int argc, char** argv)
{
    if (app::wantsCommandLine(argc, argv))
        return runBatch(argc, argv);

    QApplication app(argc, argv);
    setNames();
    // Ties the window to its menu entry and icon on desktops that match them by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("jp.example.vantory.Tavelin"));

    // Every text of the program is Japanese; Qt's own buttons follow (はい / いいえ / キャンセル).
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_ja"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&qtTranslator);
    platform::installFontSubstitutions();

    TForm99 startUp;
    startUp.start(QApplication::arguments());
    return app.exec();
}
