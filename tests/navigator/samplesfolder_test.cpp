#include "model/tformdata.h"
#include "navigator/samplesfolder.h"
#include "navigator/tformnavi.h"
#include "platform/scripteddialogs.h"
#include "widgets/guidewindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using navigator::samplesFolderFor;

TEST(SamplesFolder, BesideTheProgramWinsThenTheInstalledShareFolder)
{
    const QString exe = QStringLiteral("/opt/t/bin");
    const QString beside = QStringLiteral("/opt/t/bin/Navi");
    const QString installed = QStringLiteral("/opt/t/share/vantory-tavelin/Navi");
    struct Case
    {
        QSet<QString> folders;
        QString expected;
    };
    const Case cases[] = {
        {{beside}, beside},
        {{installed}, installed},
        {{beside, installed}, beside}, // a build tree never picks up an older installed copy
        {{}, beside},                  // nothing shipped: lists the (missing) folder, i.e. nothing
        // Only the exact installed path counts, not another program's share folder.
        {{QStringLiteral("/opt/t/share/Navi")}, beside},
    };
    for (const Case& c : cases) {
        QStringList asked;
        const QString got = samplesFolderFor(exe, [&](const QString& p) {
            asked << p;
            return c.folders.contains(p);
        });
        EXPECT_EQ(got, c.expected) << asked.join(QStringLiteral(", ")).toStdString();
    }
}

TEST(SamplesFolder, FindsTheShareFolderOfARealPrefixAndIgnoresAFileNamedNavi)
{
    QTemporaryDir prefix;
    ASSERT_TRUE(QDir().mkpath(prefix.filePath(QStringLiteral("bin"))));
    const QString share = prefix.filePath(QStringLiteral("share/vantory-tavelin/Navi"));
    ASSERT_TRUE(QDir().mkpath(share));
    // A stray file where the folder would be is not a samples folder.
    QFile stray(prefix.filePath(QStringLiteral("bin/Navi")));
    ASSERT_TRUE(stray.open(QIODevice::WriteOnly));
    stray.close();

    EXPECT_EQ(samplesFolderFor(prefix.filePath(QStringLiteral("bin"))), QDir::cleanPath(share));
}

// Run by the install check with the test program copied into <prefix>/bin: the real navigator,
// with nothing but its own location to go on, lists the installed samples with their titles.
TEST(InstalledProgram, TheSamplesButtonListsTheInstalledSamples)
{
    const QString prefix = qEnvironmentVariable("TAVELIN_INSTALLED_PREFIX");
    if (prefix.isEmpty())
        GTEST_SKIP() << "only run against an installation (scripts/check-install.sh)";
    ASSERT_EQ(QDir(QCoreApplication::applicationDirPath()).canonicalPath(),
              QDir(prefix + QStringLiteral("/bin")).canonicalPath())
        << "copy the test program into the prefix's bin folder first";

    Model model;
    platform::ScriptedDialogs dialogs;
    TFormData data{model, dialogs};
    QTemporaryDir dataDir;
    data.DataDir = dataDir.path();
    TFormNavi navi(data, dialogs);
    navi.SyokiForm();
    navi.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&navi));
    navi.ButtonManual->click();

    EXPECT_EQ(QDir(navi.folder).canonicalPath(),
              QDir(prefix + QStringLiteral("/share/vantory-tavelin/Navi")).canonicalPath());
    ASSERT_FALSE(navi.listing.empty());
    for (const auto& entry : navi.listing)
        EXPECT_FALSE(entry.title.isEmpty()) << entry.fileName.toStdString();
    EXPECT_EQ(navi.found.size(), navi.listing.size());
    EXPECT_EQ(dialogs.verify(), QString());
}

// Run by the install check as the test above: the guide the navigator's first-steps button opens
// is read from the installation, not from the source tree the program was built from.
TEST(InstalledProgram, TheGuideIsReadFromTheInstallation)
{
    const QString prefix = qEnvironmentVariable("TAVELIN_INSTALLED_PREFIX");
    if (prefix.isEmpty())
        GTEST_SKIP() << "only run against an installation (scripts/check-install.sh)";
    const QString installed = prefix + QStringLiteral("/share/vantory-tavelin/guide");
    EXPECT_EQ(QDir(widgets::guideFolder()).canonicalPath(), QDir(installed).canonicalPath());
    EXPECT_TRUE(QFileInfo::exists(installed + QStringLiteral("/index.html")));
}
