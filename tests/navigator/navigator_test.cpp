/*
 * Drives the navigator's file list at two levels. Plain tests call the listing, search, scroll,
 * notice and option functions directly, on files written into temporary folders. The fixture tests
 * build a real window over a model and scripted dialogs, then go through its buttons, keys and
 * wheel. A window test prepares its folder and the expected message first, calls SyokiForm, lists
 * a folder by MakeList or a button, and then reads the window's public state. Where a message is
 * expected, dialogs.verify() closes the test and must return an empty text.
 */
#include "model/tformdata.h"
#include "model/tvdformat.h"
#include "navigator/filelisting.h"
#include "navigator/imagebox.h"
#include "navigator/listpane.h"
#include "navigator/navioption.h"
#include "navigator/tformnavi.h"
#include "platform/scripteddialogs.h"
#include "platform/widgets/vclscrollbar.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <gtest/gtest.h>

using namespace navigator;

namespace {

// Returns void because ASSERT_TRUE needs that; a failed open leaves this helper but does not stop
// the calling test. The QFile destructor closes the file, so the bytes are on disk by the time the
// caller lists the folder.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Builds the bytes of a readable file through the real writer, so the title read back in a listing
// has gone through the actual format.
QByteArray savedWithTitle(const QString& title)
{
    Model m;
    m.roster.resize(2, 2);
    m.roster.setTitle(title);
    return WriteTvd(m);
}

} // namespace

TEST(FileListing, ListsOnlyDotTvdFilesSortedWithoutRegardToCase)
{
    QTemporaryDir dir;
    // Three names must drop out: c.TVD because the suffix is matched by case, .hidden.tvd because
    // it is hidden, and notes.txt for its suffix.
    for (const char* name : {"b.tvd", "A.tvd", "c.TVD", ".hidden.tvd", "notes.txt", "a2.tvd"})
        writeFile(dir.filePath(QString::fromUtf8(name)), savedWithTitle(QStringLiteral("t")));
    // A folder may carry the suffix too, and must not be taken for a file.
    QDir(dir.path()).mkdir(QStringLiteral("folder.tvd"));
    EXPECT_EQ(
        tvdFileNames(dir.path()),
        (QStringList{QStringLiteral("A.tvd"), QStringLiteral("a2.tvd"), QStringLiteral("b.tvd")}));
    EXPECT_TRUE(tvdFileNames(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

TEST(FileListing, ADamagedFileInTheMiddleIsListedWithoutTitleAndTheRestGoOn)
{
    QTemporaryDir dir;
    writeFile(dir.filePath(QStringLiteral("1.tvd")), savedWithTitle(QStringLiteral("会員名簿")));
    // The explicit length 12 is the four leading bytes plus the eight of " garbage", without the
    // literal's closing zero.
    writeFile(dir.filePath(QStringLiteral("2.tvd")), QByteArray("\xff\xff\xff\x7f garbage", 12));
    writeFile(dir.filePath(QStringLiteral("3.tvd")), savedWithTitle(QStringLiteral("名札")));
    const Listing listing = makeListing(dir.path());
    // Stops the test here on a wrong count, since the lines below index the entries.
    ASSERT_EQ(listing.entries.size(), 3u);
    EXPECT_EQ(listing.entries[0].title, QStringLiteral("会員名簿"));
    EXPECT_EQ(listing.entries[1].title, QString());
    EXPECT_EQ(listing.entries[2].title, QStringLiteral("名札"));
    EXPECT_EQ(listing.unreadable, QStringList{QStringLiteral("2.tvd")});
}

TEST(FileListing, SearchNeedsBothTextsAndAnEmptyTextMatchesAll)
{
    const std::vector<ListEntry> entries = {
        {QStringLiteral("2024会員.tvd"), QStringLiteral("会員名簿")},
        {QStringLiteral("2025会員.tvd"), QStringLiteral("会員証")},
        {QStringLiteral("名札.tvd"), QStringLiteral("イベント名札 2025")},
        {QStringLiteral("Card.tvd"), QStringLiteral("card")},
    };
    struct Case
    {
        const char* name;
        const char* title;
        // Indexes into entries, in list order. For 会員 with 証, the names of 0 and 1 match but only
        // title 1 holds 証, which gives {1}.
        std::vector<int> found;
    };
    const Case cases[] = {
        {"", "", {0, 1, 2, 3}},
        // Four digits in the name only: the title's 2025 does not count.
        {"2025", "", {1}},
        {"会員", "証", {1}},
        {"", "2025", {2}},
        {"card", "", {}}, // case-sensitive
        {"Card", "card", {3}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(search(entries, QString::fromUtf8(c.name), QString::fromUtf8(c.title)), c.found)
            << c.name << " / " << c.title;
}

TEST(ListPane, ScrollRangeAndClicksFollowTheFoundFiles)
{
    // A pane 300 high shows 11 bands (the heading's included).
    EXPECT_EQ(visibleBands(300), 11);
    // Five files and the heading need 6 bands of the 11 shown, so the bar is off and the requested
    // position 3 falls back to 0.
    const ListScroll few = listScroll(5, 300, 3);
    EXPECT_FALSE(few.enabled);
    EXPECT_EQ(few.position, 0);
    // The requested position 100 is past the end and is pulled back to 31, where the last page of
    // 11 rows ends exactly at 41.
    const ListScroll many = listScroll(40, 300, 100);
    EXPECT_TRUE(many.enabled);
    EXPECT_EQ(many.max, 41); // the heading row counts
    EXPECT_EQ(many.pageSize, 11);
    EXPECT_EQ(many.position, 41 - 11 + 1);

    // Arguments are the y position, the scroll position and the number of found files. Band 0 is
    // the heading, so at scroll 0 a y in band 5 gives index 4; at scroll 10 band 1 gives index 10.
    EXPECT_EQ(foundAt(10, 0, 5), -1);           // the heading
    EXPECT_EQ(foundAt(HeiL + 1, 0, 5), 0);      // the first file
    EXPECT_EQ(foundAt(HeiL * 5 + 29, 0, 5), 4); // the last file
    EXPECT_EQ(foundAt(HeiL * 6 + 1, 0, 5), -1); // below the last
    EXPECT_EQ(foundAt(HeiL + 1, 10, 40), 10);   // scrolled
    // The split does not grow in proportion: three times the width moves it only from 200 to 300.
    EXPECT_EQ(columnSplit(300), 200);
    EXPECT_EQ(columnSplit(900), 300);
}

TEST(StartOption, FirstStartZeroAndUnwritable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(OptionFileName);
    EXPECT_TRUE(readStartOption(path).on) << "a missing file counts as on";
    // An empty text means success; on failure the returned text is the reason, which the window
    // puts into its message.
    EXPECT_EQ(writeStartOption(path, false), QString());
    EXPECT_FALSE(readStartOption(path).on);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("Vantory,Pagora\r\n3,0\r\n0\r\n"));
    // A file that exists but lacks the third line reads as off, unlike a missing file, which reads
    // as on.
    writeFile(path, "Vantory,Pagora\r\n3,0\r\n");
    EXPECT_FALSE(readStartOption(path).on) << "a missing third line is not 1";
    // A folder where the file should be cannot be written, whoever runs the test.
    EXPECT_NE(writeStartOption(dir.filePath(QStringLiteral("no/such/folder/Navi.csv")), true),
              QString());
}

namespace {

struct NavigatorWindow : ::testing::Test
{
    QTemporaryDir dir;
    Model model;
    platform::ScriptedDialogs dialogs;
    TFormData data{model, dialogs};
    // Declared last so that it is destroyed first, while the data and dialogs it was built with
    // still exist.
    std::unique_ptr<TFormNavi> navi;

    void SetUp() override
    {
        // Set before the window is built, and kept apart from the folder of listed files so the
        // option file never mixes with them.
        data.DataDir = dir.filePath(QStringLiteral("data"));
        QDir().mkpath(data.DataDir);
        navi = std::make_unique<TFormNavi>(data, dialogs);
    }
    QString folderOf(int files)
    {
        const QString folder = dir.filePath(QStringLiteral("files"));
        QDir().mkpath(folder);
        // Numbers are padded to three digits, so name order equals number order: file 7 is 007.tvd
        // with the title 名簿7.
        for (int i = 0; i < files; ++i)
            writeFile(folder + QStringLiteral("/%1.tvd").arg(i, 3, 10, QLatin1Char('0')),
                      savedWithTitle(QStringLiteral("名簿%1").arg(i)));
        return folder;
    }
};

} // namespace

TEST_F(NavigatorWindow, TheStartUpOptionIsWrittenOnlyWhenItsBoxChanges)
{
    navi->SyokiForm();
    EXPECT_TRUE(navi->CheckBoxNavi->isChecked());
    const QString path = navi->optionFilePath();
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().endsWith("\r\n1\r\n"));
    f.close();

    navi->CheckBoxNavi->setChecked(false); // the user unchecks it: written at once
    EXPECT_FALSE(readStartOption(path).on);

    // A data folder that cannot take the file: one message, and nothing stops.
    data.DataDir = dir.filePath(QStringLiteral("gone/away"));
    // Must be registered before the box changes. The same failing write is made here to obtain the
    // system's error text, so the expectation does not depend on its wording.
    dialogs.expectMessage(QStringLiteral("ナビゲーションの設定を保存できません。\r\n") +
                              navi->optionFilePath() + QStringLiteral("\r\n") +
                              writeStartOption(navi->optionFilePath(), true),
                          platform::Answer::Ok);
    navi->CheckBoxNavi->setChecked(true);
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(NavigatorWindow, AMissingFolderShowsTheEmptyTextAndADisabledBar)
{
    navi->SyokiForm();
    navi->show();
    navi->MakeList(dir.filePath(QStringLiteral("no-such-folder")));
    EXPECT_TRUE(navi->found.empty());
    EXPECT_FALSE(navi->SBList->isEnabled());
}

TEST_F(NavigatorWindow, TheWheelScrollsTheListOneRowPerNotchAndAClickBelowSelectsNothing)
{
    model.MyDir = folderOf(40);
    navi->SyokiForm();
    navi->show();
    // Mouse and wheel events below are sent to the native window, which has to be on screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(navi.get()));
    navi->ButtonOpen->click();
    ASSERT_EQ(navi->found.size(), 40u);
    EXPECT_TRUE(navi->SBList->isEnabled());
    EXPECT_EQ(navi->SBList->Max(), 41);

    QWindow* w = navi->windowHandle();
    const QPoint over = navi->ImageList->mapTo(navi.get(), QPoint(100, 100));
    // An angle of -240 is two notches of 120 downwards, hence position 2. Sending it to the window
    // lets Qt find the widget under the pointer, as with a real wheel.
    QWheelEvent down(over, w->mapToGlobal(over), {}, {0, -240}, Qt::NoButton, {}, Qt::NoScrollPhase,
                     false);
    QCoreApplication::sendEvent(w, &down);
    EXPECT_EQ(navi->SBList->Position(), 2);

    // Searching down to ten files: a click under the last one clears the selection.
    navi->EditName->setText(QStringLiteral("00"));
    QTest::keyClick(navi->EditName, Qt::Key_Return);
    ASSERT_EQ(navi->found.size(), 10u); // 000 to 009
    EXPECT_FALSE(navi->SBList->isEnabled());
    // Set by hand so that the click has a selection to clear.
    navi->selected = QStringLiteral("001.tvd");
    // The heading and ten files fill bands 0 to 10, so this point in band 11 is the first one
    // below the list.
    const QPoint below = navi->ImageList->mapTo(navi.get(), QPoint(100, HeiL * 11 + 5));
    QTest::mouseMove(w, below);
    QTest::mouseClick(w, Qt::LeftButton, {}, below);
    EXPECT_EQ(navi->selected, QString());
    EXPECT_EQ(data.OpenFileName, QString());
}

TEST_F(NavigatorWindow, ADamagedFileGivesOneMessageNamingItAndIsStillListed)
{
    const QString folder = folderOf(2);
    // Too short to be a readable file; with 000 and 001 it makes the three entries expected below.
    writeFile(folder + QStringLiteral("/000b.tvd"), "short");
    dialogs.expectMessage(
        QStringLiteral("ファイルが壊れています。読み込むことができません。\r\n000b.tvd"),
        platform::Answer::Ok);
    navi->SyokiForm();
    navi->MakeList(folder);
    EXPECT_EQ(navi->found.size(), 3u);
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST(FileListing, TheDamagedFilesNoticeNamesTheFirstTenAndCountsTheRest)
{
    const QString head = QStringLiteral("ファイルが壊れています。読み込むことができません。");
    auto names = [](int n) {
        QStringList list;
        for (int i = 1; i <= n; ++i)
            list << QStringLiteral("%1.tvd").arg(i, 3, 10, QLatin1Char('0'));
        return list;
    };
    struct Case
    {
        int files;
        QString expected;
    };
    // Ten names are the limit: 10 files give no counting line, 11 give one for the 1 left over,
    // and 200 give one for 190.
    const QString ten = names(10).join(QStringLiteral("\r\n"));
    const Case cases[] = {
        {1, head + QStringLiteral("\r\n001.tvd")},
        {10, head + QStringLiteral("\r\n") + ten},
        {11, head + QStringLiteral("\r\n") + ten + QStringLiteral("\r\nほか 1 件")},
        {200, head + QStringLiteral("\r\n") + ten + QStringLiteral("\r\nほか 190 件")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(unreadableNotice(names(c.files)), c.expected) << c.files;
}

TEST_F(NavigatorWindow, AFolderOfManyDamagedFilesGivesANoticeOfTwelveLines)
{
    // Hides the fixture's folder of the same name, so the listing holds nothing but the 30 damaged
    // files.
    QTemporaryDir dir;
    for (int i = 0; i < 30; ++i)
        writeFile(dir.filePath(QStringLiteral("%1.tvd").arg(i, 2, 10, QLatin1Char('0'))), "short");
    QStringList lines{QStringLiteral("ファイルが壊れています。読み込むことができません。")};
    for (int i = 0; i < 10; ++i)
        lines << QStringLiteral("%1.tvd").arg(i, 2, 10, QLatin1Char('0'));
    // One heading, ten names and this line make twelve; 30 files less the 10 named leave 20.
    lines << QStringLiteral("ほか 20 件");
    dialogs.expectMessage(lines.join(QStringLiteral("\r\n")), platform::Answer::Ok);
    navi->SyokiForm();
    navi->MakeList(dir.path());
    EXPECT_EQ(navi->found.size(), 30u);
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(NavigatorWindow, HomePageButtonsListTheirFoldersAndTheBackButtonReturns)
{
    navi->SyokiForm();
    navi->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(navi.get()));
    QWindow* w = navi->windowHandle();
    // Clicks the widget's centre through the window rather than calling click(), so a button that
    // is hidden or covered would not react.
    auto clickOn = [&](QWidget* widget) {
        QTest::mouseClick(w, Qt::LeftButton, {},
                          widget->mapTo(navi.get(), widget->rect().center()));
    };
    clickOn(navi->ButtonDownload);
    EXPECT_EQ(navi->folder, data.DataDir + QStringLiteral("/TavelinFile"));
    EXPECT_TRUE(navi->PanelBrowser->isVisible());
    EXPECT_FALSE(navi->PanelHome->isVisible());
    // Going back also hides the back button itself, as the last check shows.
    clickOn(navi->ButtonTop);
    EXPECT_TRUE(navi->PanelHome->isVisible());
    EXPECT_FALSE(navi->ButtonTop->isVisible());
}
