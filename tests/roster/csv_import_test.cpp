#include "model/csv.h"
#include "model/outputfile.h"
#include "model/tformdata.h"
#include "platform/scripteddialogs.h"
#include "roster/gridgeometry.h"
#include "roster/tformlist.h"

#include "zipfixture.h"
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QUndoStack>
#include <cerrno>
#include <gtest/gtest.h>
#include <variant>

namespace {

using Records = std::vector<QStringList>;

const QString Filter = QStringLiteral("CSV (*.csv)|*.csv");
const QString DataFilter =
    QStringLiteral("名簿のデータ (*.csv;*.xlsx;*.ods)|*.csv;*.xlsx;*.ods|CSV (*.csv)|*.csv|"
                   "Excel ブック (*.xlsx)|*.xlsx|OpenDocument スプレッドシート (*.ods)|*.ods");

class RosterCsv : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        list = std::make_unique<TFormList>(model, data, dialogs);
        list->resize(800, 600);
        list->show();
        list->SyokiForm();
        // As the document window redraws on every change.
        redraws =
            data.follow([this](TFormData::Change) { ++documentRedraws; }, TFormData::Order::Redraw);
        data.OpenFileName = dir.filePath("open.tvd");
        // A roster the user has shaped: a wide, right-aligned first column and a typed cell.
        table().setColumn(1, RColSet{150, 2, 1});
        table().setText(1, 1, QStringLiteral("元の値"));
        // As a file opened so: a changed one would be asked about before anything is read.
        data.startHistory();
    }
    void TearDown() override { EXPECT_EQ(dialogs.verify(), QString()); }

    Roster& table() { return model.roster; }
    Records texts() const
    {
        Records out;
        const Roster& t = model.roster;
        for (int row = 0; row < t.rowCount(); ++row) {
            QStringList r;
            for (int col = 0; col < t.colCount(); ++col)
                r << t.text(row, col).toString();
            out.push_back(r);
        }
        return out;
    }
    // Chooses a "ファイル" menu item as the menu does.
    void choose(const QString& item)
    {
        QMenu* file = list->menus().value(0);
        ASSERT_NE(file, nullptr);
        emit file->aboutToShow();
        for (QAction* a : file->actions())
            if (a->text() == item && a->isVisible() && a->isEnabled()) {
                a->trigger();
                return;
            }
        ADD_FAILURE() << "no menu item " << item.toStdString();
    }
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    void import(const QString& path)
    {
        dialogs.expectOpenFile(path);
        choose(QStringLiteral("データを読み込む..."));
    }

    QTemporaryDir dir;
    Model model;
    platform::ScriptedDialogs dialogs;
    TFormData data{model, dialogs};
    std::unique_ptr<TFormList> list;
    int documentRedraws = 0;
    TFormData::Following redraws;
};

TEST_F(RosterCsv, ImportReplacesTheCellsAsOneStepOfTheOpenFile)
{
    list->grid()->setSelection({2, 3, 2, 3});
    const Records before = texts();
    const QString path = writeFile("会員.csv", QStringLiteral("氏名,住所,電話\r\n"
                                                              "山田,\"東京都\r\n千代田区\"\r\n"
                                                              "鈴木\r\n")
                                                   .toUtf8());
    import(path);

    EXPECT_EQ(texts(), (Records{{"No", "氏名", "住所", "電話"},
                                {"1", "山田", "東京都\r\n千代田区", ""},
                                {"2", "鈴木", "", ""}}));
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].filter, DataFilter);
    // The user's column stays as shaped; the rows take the window's heights.
    EXPECT_EQ(table().column(1).Width, 150);
    EXPECT_EQ(table().column(1).Align, 2);
    EXPECT_EQ(table().rowHeights(),
              (std::vector<int>{list->headerRowHeight(), list->headerRowHeight(),
                                list->headerRowHeight()}));
    // A change of the open file: marked, saved where it was opened from, and undone in one.
    EXPECT_TRUE(model.FileData.HensyuB);
    EXPECT_EQ(data.OpenFileName, dir.filePath("open.tvd"));
    EXPECT_GT(documentRedraws, 0);
    // The grid follows the new shape, with nothing selected.
    EXPECT_EQ(list->grid()->selection().SX1, -1);
    EXPECT_EQ(list->grid()->pictureWidth(), roster::tableWidth(table()));
    EXPECT_EQ(list->grid()->pictureHeight(), roster::tableHeight(table()));
    EXPECT_EQ(list->grid()->columnEdges().size(), 5u);

    data.history().undo();
    EXPECT_EQ(texts(), before);
    EXPECT_FALSE(model.FileData.HensyuB);
    EXPECT_EQ(list->grid()->pictureWidth(), roster::tableWidth(table()));
}

TEST_F(RosterCsv, BrokenBytesInUtfEightAreToldByLineAndTheRestIsRead)
{
    QByteArray bytes = QStringLiteral("氏名,住所\r\n山田,東京都\r\n佐藤,大阪府\r\n").toUtf8();
    bytes += "\xFF\xFE,x\r\n";
    QString warning;
    ASSERT_FALSE(std::holds_alternative<csv::ParseError>(csv::parse(bytes, &warning)));
    ASSERT_TRUE(warning.contains(QStringLiteral("4 行目"))) << warning.toStdString();
    dialogs.expectOpenFile(writeFile("lossy.csv", bytes));
    dialogs.expectMessage(warning, platform::Answer::Ok);
    choose(QStringLiteral("データを読み込む..."));
    EXPECT_EQ(texts(), (Records{{"No", "氏名", "住所"},
                                {"1", "山田", "東京都"},
                                {"2", "佐藤", "大阪府"},
                                {"3", "\uFFFD\uFFFD", "x"}}));
    EXPECT_TRUE(model.FileData.HensyuB);
}

TEST_F(RosterCsv, AMalformedFileIsNamedByLineAndChangesNothing)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QString firstLine;
    };
    const Case cases[] = {
        {"an unclosed quote", "a,b\r\nc,d\r\n\"e,f\r\ng\r\n",
         QStringLiteral("CSVファイルの3行目を読み込めません。")},
        {"bytes of no encoding", "a,b\r\n\x81\x20\r\n",
         QStringLiteral("CSVファイルの2行目を読み込めません。")},
    };
    const Records before = texts();
    const std::vector<RColSet> columns = table().columns();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parsed = csv::parse(c.bytes);
        ASSERT_TRUE(std::holds_alternative<csv::ParseError>(parsed));
        dialogs.expectOpenFile(writeFile("broken.csv", c.bytes));
        // The reason reading gave, on a line of its own.
        dialogs.expectMessage(c.firstLine + "\r\n" + std::get<csv::ParseError>(parsed).message,
                              platform::Answer::Ok);
        choose(QStringLiteral("データを読み込む..."));
        EXPECT_EQ(texts(), before);
        EXPECT_EQ(table().columns().size(), columns.size());
        EXPECT_FALSE(model.FileData.HensyuB);
        EXPECT_EQ(data.OpenFileName, dir.filePath("open.tvd"));
    }
}

TEST_F(RosterCsv, CancellingTheFileDialogChangesNothingAndNothingIsAskedFirst)
{
    // Taking a list in is a step that undo takes back: a changed file is not asked about.
    model.FileData.HensyuB = true;
    const Records before = texts();
    dialogs.expectOpenFile(std::nullopt);
    choose(QStringLiteral("データを読み込む..."));

    EXPECT_EQ(texts(), before);
    EXPECT_TRUE(model.FileData.HensyuB);
    EXPECT_EQ(data.OpenFileName, dir.filePath("open.tvd"));
}

TEST_F(RosterCsv, ExportWritesWhatParseReadsBack)
{
    table().setText(0, 2, QStringLiteral("住所, 番地"));
    table().setText(2, 2, QStringLiteral("say \"hi\"\r\nbye"));
    table().setKind(3, 1, 1); // a picture cell goes out empty
    table().setText(3, 1, QStringLiteral("not text"));
    table().setTitle(QStringLiteral("会員/名簿"));
    // Opened in this state: writing a CSV is no change of the file.
    data.startHistory();

    dialogs.expectSaveFile(dir.filePath("out"));
    choose(QStringLiteral("CSVに書き出す..."));

    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].filter, Filter);
    EXPECT_EQ(dialogs.fileRequests[0].fileName, QStringLiteral("会員_名簿.csv"));
    QFile f(dir.filePath("out.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    auto parsed = csv::parse(f.readAll());
    ASSERT_TRUE(std::holds_alternative<Records>(parsed));
    Records expected = texts();
    expected[3][1].clear();
    for (QStringList& row : expected)
        row.removeFirst();
    EXPECT_EQ(std::get<Records>(parsed), expected);
    EXPECT_FALSE(model.FileData.HensyuB);
}

TEST_F(RosterCsv, ExportAsksBeforeReplacingAFile)
{
    const QString path = writeFile("old.csv", "keep me");
    const QString question = QStringLiteral("old.csvは、すでに存在します。\r\n上書きしますか？");

    dialogs.expectSaveFile(path);
    dialogs.expectMessage(question, platform::Answer::No);
    choose(QStringLiteral("CSVに書き出す..."));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "keep me");
    f.close();

    dialogs.expectSaveFile(path);
    dialogs.expectMessage(question, platform::Answer::Yes);
    choose(QStringLiteral("CSVに書き出す..."));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), csv::writeRoster(table()));
}

TEST_F(RosterCsv, ExportToAnUnwritableFolderSaysSoAndLeavesNoFile)
{
    // A folder that cannot exist: a plain file stands where it would be. Permissions would not
    // stop a test run as root.
    writeFile("plain", "x");
    const QString path = dir.filePath("plain/roster.csv");
    QFile probe(path);
    ASSERT_FALSE(probe.open(QIODevice::WriteOnly));
    dialogs.expectSaveFile(path);
    // The cause, in Japanese, follows the path.
    dialogs.expectMessage(QStringLiteral("ファイルを保存できませんでした。\r\n") + path + "\r\n" +
                              writeFailureReason(ENOTDIR),
                          platform::Answer::Ok);
    choose(QStringLiteral("CSVに書き出す..."));

    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
              QStringList({"plain"}));
}

} // namespace

TEST_F(RosterCsv, ASpreadsheetsFirstSheetIsTakenInAsACsvWouldBe)
{
    const QByteArray sheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="inlineStr"><is><t>氏名</t></is></c><c r="B1" t="inlineStr"><is><t>会員番号</t></is></c></row>
<row r="2"><c r="A2" t="inlineStr"><is><t>山田 太郎</t></is></c><c r="B2"><v>101</v></c></row>
</sheetData></worksheet>)";
    const QByteArray xlsx = zipOf({
        {"[Content_Types].xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="xml" ContentType="application/xml"/></Types>)"},
        {"_rels/.rels", R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)"},
        {"xl/workbook.xml", R"(<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheets><sheet name="会員" sheetId="1" r:id="rId1"/></sheets></workbook>)"},
        {"xl/_rels/workbook.xml.rels", R"(<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/></Relationships>)"},
        {"xl/worksheets/sheet1.xml", sheet},
    });
    // Into a new file, which is then proposed the list's name.
    data.OpenFileName.clear();
    import(writeFile("会員.xlsx", xlsx));
    EXPECT_EQ(texts(), (Records{{"No", "氏名", "会員番号"}, {"1", "山田 太郎", "101"}}));
    EXPECT_EQ(data.SaveDialogPath, dir.filePath("会員.tvd"));

    // A file that is no workbook is refused with the reader's reason, and nothing changes.
    const QString broken = writeFile("壊れた.xlsx", "not a zip");
    dialogs.expectOpenFile(broken);
    dialogs.expectMessage(
        QStringLiteral(
            "ファイルが壊れているか、表計算のファイルではありません（ZIP として読めません）。"),
        platform::Answer::Ok);
    choose(QStringLiteral("データを読み込む..."));
    EXPECT_EQ(texts(), (Records{{"No", "氏名", "会員番号"}, {"1", "山田 太郎", "101"}}));
    EXPECT_TRUE(dialogs.verify().isEmpty()) << dialogs.verify().toStdString();
}
