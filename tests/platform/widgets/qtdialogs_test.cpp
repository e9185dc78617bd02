/*
 * Checks the conversion of a filter string, made of description and pattern pairs separated by
 * bars, into the form Qt's file dialog reads. One test asks a real dialog which patterns it would
 * list, the other compares the converted text.
 */
#include "platform/widgets/qtdialogs.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What the file dialog really lists under each of its filters: the patterns its own file model
// is given when the filter is chosen.
QStringList patternsShownFor(const QString& filter, const QString& nameFilter)
{
    QFileDialog dialog(nullptr, QString(), QString(), platform::toQtFilter(filter));
    // The file model is part of Qt's own dialog; a native one would leave nothing to find below.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.selectNameFilter(nameFilter);
    const auto* model = dialog.findChild<QFileSystemModel*>();
    return model ? model->nameFilters() : QStringList{QStringLiteral("no file model")};
}

TEST(ToQtFilter, EveryPatternOfAFilterIsListedOnItsOwn)
{
    const QString pictures = QStringLiteral("すべて (*.gif;*.png;*.jpg)|*.gif;*.png;*.jpg|"
                                            "GIF 画像 (*.gif)|*.gif|"
                                            "Portable Network Graphics|*.png");
    const QStringList filters = platform::toQtFilter(pictures).split(QStringLiteral(";;"));
    // The cases index entries 0 to 2, so a shorter list must stop here.
    ASSERT_EQ(filters.size(), 3);

    struct Case
    {
        int filter;
        QStringList patterns;
    };
    // Qt splits the bracketed patterns at spaces, so semicolons left there would make one pattern
    // of the three. The last filter has no brackets in its description.
    const Case cases[] = {
        {0, {"*.gif", "*.png", "*.jpg"}},
        {1, {"*.gif"}},
        {2, {"*.png"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(patternsShownFor(pictures, filters[c.filter]), c.patterns)
            << filters[c.filter].toStdString();
}

TEST(ToQtFilter, TheDescriptionReadsAsWritten)
{
    EXPECT_EQ(platform::toQtFilter(QStringLiteral("すべて (*.gif;*.png)|*.gif;*.png|"
                                                  "Vantory Tavelin (*.tvd)|*.tvd")),
              QStringLiteral("すべて (*.gif *.png);;Vantory Tavelin (*.tvd)"));
}

} // namespace
