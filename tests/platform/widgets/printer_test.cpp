#include "platform/fakeprinter.h"
#include "platform/widgets/qtprinter.h"

#include <QPageSize>
#include <QPrinterInfo>
#include <gtest/gtest.h>

using namespace platform;

TEST(FakePrinter, IsA4PortraitAt600DpiAndTurnsWithItsOrientation)
{
    FakePrinter p;
    EXPECT_EQ(p.paperCode(), 9);
    EXPECT_EQ(p.orientationCode(), 1);
    EXPECT_EQ(p.physicalPageSize(), QSize(4960, 7015));
    p.setPaper(9, 2);
    EXPECT_EQ(p.physicalPageSize(), QSize(7015, 4960));
    p.setPaper(9, 0); // not an orientation: kept
    EXPECT_EQ(p.orientationCode(), 2);
    EXPECT_FALSE(p.pageSetupDialog(nullptr));
}

TEST(QtPrinter, PaperCodesAreWindowsPaperNumbers)
{
    QtPrinter p;
    p.setPaper(9, 1);
    EXPECT_EQ(p.paperCode(), 9);
    EXPECT_EQ(p.orientationCode(), 1);
    const QSize portrait = p.physicalPageSize();
    const QPoint dpi = p.resolution();
    ASSERT_GT(dpi.x(), 0);
    // A4 is 210 mm wide, whatever the resolution.
    EXPECT_NEAR(portrait.width() * 25.4 / dpi.x(), 210.0, 0.6);
    EXPECT_GT(portrait.height(), portrait.width());

    p.setPaper(9, 2);
    EXPECT_EQ(p.orientationCode(), 2);
    EXPECT_GT(p.physicalPageSize().width(), p.physicalPageSize().height());

    // A code the platform does not know keeps the paper.
    p.setPaper(8, 1);
    EXPECT_EQ(p.paperCode(), QPageSize(QPageSize::A3).windowsId());
    p.setPaper(123456, 1);
    EXPECT_EQ(p.paperCode(), QPageSize(QPageSize::A3).windowsId());
    const QPoint offset = p.printableOffset();
    EXPECT_GE(offset.x(), 0);
    EXPECT_GE(offset.y(), 0);
}

TEST(QtPrinter, WithoutInstalledPrintersStartsWithA4Portrait)
{
    if (!QPrinterInfo::availablePrinters().isEmpty())
        GTEST_SKIP() << "a printer is installed";
    QtPrinter p;
    EXPECT_EQ(p.paperCode(), 9);
    EXPECT_EQ(p.orientationCode(), 1);
}
