#include "app/tform1.h"
#include "app/tform99.h"
#include "designer/tformpaper.h"
#include "designer/tmypanel.h"
#include "model/tvdformat.h"
#include "platform/fakeprinter.h"
#include "platform/scripteddialogs.h"
#include "platform/widgets/modalguard.h"
#include "roster/gridgeometry.h"
#include "roster/tformlist.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

class StartUpTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        home = qgetenv("HOME");
        xdg = qgetenv("XDG_DATA_HOME");
        qputenv("HOME", dir.path().toUtf8());
        qputenv("XDG_DATA_HOME", dir.filePath(QStringLiteral("data")).toUtf8());
    }
    void TearDown() override
    {
        qputenv("HOME", home);
        if (xdg.isEmpty())
            qunsetenv("XDG_DATA_HOME");
        else
            qputenv("XDG_DATA_HOME", xdg);
    }

    // A list field in the face the samples use, showing roster column 1.
    static RPaperData listField(QRect at, int fontHeight)
    {
        RPaperData field;
        field.Syu = ElementKind::List;
        field.X1 = at.x();
        field.Y1 = at.y();
        field.W = at.width();
        field.H = at.height();
        field.ListCol = 1;
        field.FontHeight = fontHeight;
        field.FontName = QStringLiteral("ＭＳ Ｐゴシック");
        return field;
    }
    // Writes a file as the program saves it and returns its path.
    QString saveAs(const Model& saved, const QString& name)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(WriteTvd(saved));
        return path;
    }

    QTemporaryDir dir;
    QByteArray home, xdg;
    platform::ScriptedDialogs dialogs;
    platform::FakePrinter printer;
};

} // namespace

TEST_F(StartUpTest, WithoutArgumentsShowsANewRosterAndDocument)
{
    TForm99 app(&dialogs, &printer);
    app.start({QStringLiteral("tavelin")});
    EXPECT_TRUE(app.Form1->isVisible());
    EXPECT_EQ(app.Form1->windowTitle(), QStringLiteral("Vantory Tavelin"));
    EXPECT_EQ(app.model.TableData.rowCount(), 31);
    EXPECT_EQ(app.model.TableData.colCount(), 11);
    EXPECT_TRUE(app.model.PaperData.empty());
    EXPECT_FALSE(app.model.FileData.HensyuB);
    EXPECT_EQ(app.listWindow->windowTitle(), QStringLiteral("名簿"));
    EXPECT_EQ(app.paperWindow->windowTitle(), QStringLiteral("書類"));
    EXPECT_TRUE(app.listWindow->isVisible());
    EXPECT_TRUE(app.paperWindow->isVisible());
    // The roster sits on the left of the first arrangement.
    EXPECT_EQ(app.listWindow->x(), 0);
    EXPECT_GT(app.paperWindow->x(), 0);
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(StartUpTest, OpensTheFileNamedFirstOnTheCommandLine)
{
    Model saved;
    ResizeTable(saved.TableData, 3, 3);
    saved.TableData.Row = {20, 25, 25};
    saved.TableData.Col = {{36, 0, 0}, {90, 0, 0}, {120, 1, 0}};
    saved.TableData.ListCell[0][1].TextData = QStringLiteral("氏名");
    saved.TableData.ListCell[1][1].TextData = QStringLiteral("山田太郎");
    saved.Roster.Title = QStringLiteral("会員名簿");
    saved.PaperData = {listField(QRect(40, 60, 200, 30), 20)};
    const QString path = saveAs(saved, QStringLiteral("kaiin.tvd"));

    TForm99 app(&dialogs, &printer);
    app.start({QStringLiteral("tavelin"), path, QStringLiteral("second.tvd")});
    EXPECT_EQ(app.model.TableData.rowCount(), 3);
    EXPECT_EQ(app.model.TableData.ListCell[1][1].TextData, QStringLiteral("山田太郎"));
    EXPECT_EQ(app.model.Roster.Title, QStringLiteral("会員名簿"));
    EXPECT_EQ(app.data().OpenFileName, path);
    ASSERT_EQ(app.model.PaperData.size(), 1u);
    EXPECT_FALSE(app.model.FileData.HensyuB);
    EXPECT_FALSE(app.FormPaper->editMode());
    EXPECT_EQ(app.FormPaper->currentRow(), 1);
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(StartUpTest, ADamagedCommandLineFileLeavesTheNewRoster)
{
    const QString path = dir.filePath(QStringLiteral("bad.tvd"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a roster at all");
    }
    dialogs.expectMessage(DamagedFileMessage, platform::Answer::Ok);
    TForm99 app(&dialogs, &printer);
    app.start({QStringLiteral("tavelin"), path});
    EXPECT_EQ(app.model.TableData.rowCount(), 31);
    EXPECT_TRUE(app.Form1->isVisible());
    EXPECT_EQ(dialogs.verify(), QString());
}

TEST_F(StartUpTest, TheDocumentWindowIsDisabledWhileAModalWindowIsShown)
{
    TForm99 app(&dialogs, &printer);
    app.start({QStringLiteral("tavelin")});
    EXPECT_TRUE(app.FormPaper->isEnabled());
    {
        platform::ModalScope outer;
        platform::ModalScope inner;
        EXPECT_FALSE(app.FormPaper->isEnabled());
    }
    EXPECT_TRUE(app.FormPaper->isEnabled());
}

TEST_F(StartUpTest, TheDesignersBrowseBoxesFollowTheRostersNamesAndRows)
{
    TForm99 app(&dialogs, &printer);
    app.start({QStringLiteral("tavelin")});
    TFormList* list = app.FormList;
    QWindow* window = app.Form1->windowHandle();
    // Type onto the first item's name in its header cell, as a user would.
    const QPoint header(roster::cellLeft(app.model.TableData, 0, 1) + 10, 10);
    QTest::mouseClick(window, Qt::LeftButton, {}, list->ImageList->mapTo(app.Form1, header));
    for (const char c : {'N', 'a', 'm', 'e'})
        QTest::keyClick(window, c);
    QTest::keyClick(window, Qt::Key_Return);
    EXPECT_EQ(app.FormPaper->Browse->ComboBoxKensaku1->itemText(1), QStringLiteral("項目1Name"));

    // Paste 1,000 rows under it: the value box reaches the last of them.
    QStringList rows;
    for (int r = 1; r <= 1000; ++r)
        rows << QStringLiteral("member %1").arg(r);
    QGuiApplication::clipboard()->setText(rows.join(QLatin1Char('\n')));
    const QPoint first(roster::cellLeft(app.model.TableData, 0, 1) + 10,
                       roster::cellTop(app.model.TableData, 0, 1, list->DHeight) + 10);
    QTest::mouseClick(window, Qt::LeftButton, {}, list->ImageList->mapTo(app.Form1, first));
    QTest::keyClick(window, Qt::Key_Escape);
    list->PasteItemClick();
    ASSERT_EQ(app.model.TableData.rowCount(), 1001);
    QComboBox* values = app.FormPaper->Browse->ComboBoxKensaku2;
    EXPECT_EQ(values->count(), 1000);
    EXPECT_EQ(app.FormPaper->Browse->ComboBoxKensaku1->itemText(1), QStringLiteral("項目1Name"));
}

TEST_F(StartUpTest, TypingIntoARosterCellRedrawsTheDocumentShowingIt)
{
    // A list field shows column 1 of the document's row 1; the page is in display mode.
    Model saved;
    ResizeTable(saved.TableData, 2, 2);
    saved.TableData.Row = {20, 25};
    saved.TableData.Col = {{36, 0, 0}, {120, 0, 0}};
    saved.TableData.ListCell[0][1].TextData = QStringLiteral("氏名");
    const RPaperData field = listField(QRect(40, 60, 300, 40), 30);
    saved.PaperData = {field};
    const QString path = saveAs(saved, QStringLiteral("one.tvd"));
    TForm99 app(&dialogs, &printer);
    app.start({QStringLiteral("tavelin"), path});
    ASSERT_FALSE(app.FormPaper->editMode());
    ASSERT_EQ(app.FormPaper->currentRow(), 1);
    ASSERT_NE(app.FormPaper->page(), nullptr);
    const QImage before = app.FormPaper->page()->Image->bitmap.copy();
    const QRect fieldArea(field.X1, field.Y1, field.W, field.H);

    QWindow* window = app.Form1->windowHandle();
    const QPoint cell(roster::cellLeft(app.model.TableData, 0, 1) + 10,
                      roster::cellTop(app.model.TableData, 0, 1, app.FormList->DHeight) + 10);
    QTest::mouseClick(window, Qt::LeftButton, {}, app.FormList->ImageList->mapTo(app.Form1, cell));
    for (const char c : {'W', 'M'})
        QTest::keyClick(window, c);
    ASSERT_EQ(app.model.TableData.ListCell[1][1].TextData, QStringLiteral("WM"));

    // The typed text reaches the page's field, and only that part of the page changes.
    const QImage after = app.FormPaper->page()->Image->bitmap;
    EXPECT_NE(after.copy(fieldArea), before.copy(fieldArea));
    EXPECT_EQ(after.copy(0, 0, after.width(), field.Y1),
              before.copy(0, 0, before.width(), field.Y1));
}
