#include "app/tform99.h"
#include "platform/drawing.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantory Tavelin"));
    QApplication::setOrganizationName(QStringLiteral("Vantory"));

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
