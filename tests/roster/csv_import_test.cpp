/*
 * Drives the roster window's import and export commands end to end, from the menu item to the
 * cells, the undo history and the files on disk. A fixture builds a real model, data object and
 * window over scripted file and message dialogs, with a temporary folder for the files. A test
 * queues the dialog answers first, then triggers the menu item, then compares the roster with
 * expected rows. The import options dialog is a real modal window, so tests that meet it register
 * a handler before the command starts.
 */
#include "model/csv.h"
#include "model/outputfile.h"
#include "model/picture.h"
#include "model/tformdata.h"
#include "platform/scripteddialogs.h"
#include "roster/dataimportdialog.h"
#include "roster/gridgeometry.h"
#include "roster/tformlist.h"

#include "modalwaits.h"
#include "zipfixture.h"
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUndoStack>
#include <cerrno>
#include <gtest/gtest.h>
#include <map>
#include <variant>

namespace {

using Records = std::vector<QStringList>;

// Filter is what the export hands to the save dialog, DataFilter what the import hands to the open
// dialog. Both alternate a label with its patterns, separated by bars.
const QString Filter = QStringLiteral("CSV (*.csv)|*.csv");
const QString DataFilter =
    QStringLiteral("名簿のデータ (*.csv;*.xlsx;*.ods)|*.csv;*.xlsx;*.ods|CSV (*.csv)|*.csv|"
                   "Excel ブック (*.xlsx)|*.xlsx|OpenDocument スプレッドシート (*.ods)|*.ods");

// Declaration order matters here: data is built from model and dialogs, and list from all three,
// so they must be declared in this order. Destruction then runs backwards and takes the window
// down before the objects it was given.
class RosterCsv : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure here makes the test framework skip the test body, though TearDown still
        // runs.
        ASSERT_TRUE(dir.isValid());
        list = std::make_unique<TFormList>(model, data, dialogs);
        list->resize(800, 600);
        list->show();
        list->SyokiForm();
        // As the document window redraws on every change.
        redraws =
            data.follow([this](TFormData::Change) { ++documentRedraws; }, TFormData::Order::Redraw);
        // Only a name: nothing writes this file. Tests compare the path to see whether a command
        // changed which file counts as open.
        data.OpenFileName = dir.filePath("open.tvd");
        // A roster the user has shaped: a wide, right-aligned first column and a typed cell.
        table().setColumn(1, RColSet{150, 2, 1});
        table().setText(1, 1, QStringLiteral("元の値"));
        // As a file opened so: a changed one would be asked about before anything is read.
        data.startHistory();
    }
    // Runs after each test, so a non-empty report from the scripted dialogs fails even a test
    // whose own checks passed.
    void TearDown() override { EXPECT_EQ(dialogs.verify(), QString()); }

    Roster& table() { return model.roster; }
    // Takes the whole table, including header row 0 and number column 0, which is why expected
    // rows begin with "No", "1", "2". Only text is compared; pictures need their own checks.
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
        // value(0) gives null instead of failing when the window has no menu. The assertion then
        // leaves only this helper, and the calling test goes on.
        QMenu* file = list->menus().value(0);
        ASSERT_NE(file, nullptr);
        // Lets whatever prepares the menu on opening run first, because the loop below accepts an
        // item only if it is visible and enabled at that moment.
        emit file->aboutToShow();
        for (QAction* a : file->actions())
            if (a->text() == item && a->isVisible() && a->isEnabled()) {
                a->trigger();
                // Stops at the first match. Without the return the loop would go on over the
                // actions and end in the failure below.
                return;
            }
        ADD_FAILURE() << "no menu item " << item.toStdString();
    }
    // Writes the bytes as given, so a test controls encoding and line ends exactly. The file is
    // closed when f goes out of scope, before the caller can use the path.
    QString writeFile(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // The answer has to be queued before the menu item is triggered, since the command asks for
    // the file while it runs. A test that also expects a message queues both itself and calls
    // choose directly.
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
    // Selects a cell first, so that the later check for -1 shows the import cleared the selection.
    list->grid()->setSelection({2, 3, 2, 3});
    const Records before = texts();
    // The rows have three, two and one fields, and one field holds a line break inside quotes. The
    // result must be three rows, not four, with the short ones padded by empty cells to the
    // header's width.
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
    // Four columns, the number column and three imported ones, have five edges.
    EXPECT_EQ(list->grid()->columnEdges().size(), 5u);

    // A single undo must bring back the cells, the unchanged mark and the grid's size together.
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
    // Parsing directly first yields the exact warning, which is then expected word for word from
    // the import. A warning comes with records; only a ParseError means that nothing was read.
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
        // Parsed here as well to obtain the reason, so the expected message follows the parser's
        // wording while the line number is fixed by the table.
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
    // An empty optional stands for the user cancelling the file dialog.
    dialogs.expectOpenFile(std::nullopt);
    choose(QStringLiteral("データを読み込む..."));

    EXPECT_EQ(texts(), before);
    EXPECT_TRUE(model.FileData.HensyuB);
    EXPECT_EQ(data.OpenFileName, dir.filePath("open.tvd"));
}

TEST_F(RosterCsv, ExportWritesWhatParseReadsBack)
{
    // These cells need quoting to survive: a comma in the header, then quotes and a line break in
    // a data cell.
    table().setText(0, 2, QStringLiteral("住所, 番地"));
    table().setText(2, 2, QStringLiteral("say \"hi\"\r\nbye"));
    table().setKind(3, 1, 1); // a picture cell goes out empty
    table().setText(3, 1, QStringLiteral("not text"));
    table().setTitle(QStringLiteral("会員/名簿"));
    // Opened in this state: writing a CSV is no change of the file.
    data.startHistory();

    // The chosen name has no extension. The export must add .csv, as the file is opened below as
    // out.csv.
    dialogs.expectSaveFile(dir.filePath("out"));
    choose(QStringLiteral("CSVに書き出す..."));

    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].filter, Filter);
    // The proposed name comes from the title, with the slash replaced because it would separate
    // folders.
    EXPECT_EQ(dialogs.fileRequests[0].fileName, QStringLiteral("会員_名簿.csv"));
    QFile f(dir.filePath("out.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    auto parsed = csv::parse(f.readAll());
    ASSERT_TRUE(std::holds_alternative<Records>(parsed));
    Records expected = texts();
    // Clear the picture cell before the number column is dropped; afterwards the same cell would
    // be at index 0. The export leaves that column out.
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
    // QFile will not open again while it is open, and the second read must see the replaced
    // contents.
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
    // Proves the setup works: a path that runs through a plain file cannot be opened. The system
    // reports this as ENOTDIR, the code used for the expected reason below.
    ASSERT_FALSE(probe.open(QIODevice::WriteOnly));
    dialogs.expectSaveFile(path);
    // The cause, in Japanese, follows the path.
    dialogs.expectMessage(QStringLiteral("ファイルを保存できませんでした。\r\n") + path + "\r\n" +
                              writeFailureReason(ENOTDIR),
                          platform::Answer::Ok);
    choose(QStringLiteral("CSVに書き出す..."));

    EXPECT_FALSE(QFile::exists(path));
    // Listing the folder also catches a partial file left under another name.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot),
              QStringList({"plain"}));
}

} // namespace

TEST_F(RosterCsv, ASpreadsheetsFirstSheetIsTakenInAsACsvWouldBe)
{
    // Inline strings keep the text in the sheet itself, so the workbook needs no shared string
    // part. B2 is a numeric cell and must arrive as the text "101".
    const QByteArray sheet = R"(<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1" t="inlineStr"><is><t>氏名</t></is></c><c r="B1" t="inlineStr"><is><t>会員番号</t></is></c></row>
<row r="2"><c r="A2" t="inlineStr"><is><t>山田 太郎</t></is></c><c r="B2"><v>101</v></c></row>
</sheetData></worksheet>)";
    // The smallest chain of parts that leads to the sheet: the root relationships name the
    // workbook, its sheet entry carries rId1, and the workbook's own relationships resolve rId1 to
    // sheet1.xml.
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

namespace {

// Gives null if the dialog has no button box or the box lacks that button; click turns this into a
// test failure.
QPushButton* buttonOf(QDialog* dialog, QDialogButtonBox::StandardButton which)
{
    auto* box = dialog->findChild<QDialogButtonBox*>();
    return box ? box->button(which) : nullptr;
}

// Clicks a button of the dialog as the pointer would, through the dialog's window.
void click(QDialog* dialog, QAbstractButton* button)
{
    ASSERT_NE(button, nullptr);
    // The click is sent through the button's window, so a button belonging to another window would
    // not test this dialog.
    ASSERT_EQ(button->window(), dialog);
    clickThroughWindow(button);
}

} // namespace

TEST_F(RosterCsv, PhotosNamedInTheListBecomePicturesAndThoseMissingAreListed)
{
    ASSERT_TRUE(QDir(dir.path()).mkdir("photos"));
    // The second photo lies in a subfolder with an upper-case extension, and the list names it
    // with a backslash, so the import has to treat that as a folder separator.
    for (const char* name : {"101.jpg", "photos/102.JPG"}) {
        QImage photo(60, 80, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        ASSERT_TRUE(photo.save(dir.filePath(name), "JPEG"));
    }
    const Records before = texts();
    const QString path = writeFile("会員.csv", "会員番号,氏名,写真\r\n"
                                               "101,山田,101.jpg\r\n"
                                               "102,鈴木,photos\\102.JPG\r\n"
                                               "103,佐藤,103.jpg\r\n");
    QString offered;
    // Registered before the command because the modal dialog blocks it until closed. The handler
    // runs in the meantime, and offered carries the check box text out to be compared afterwards.
    onNextModal([&](QWidget* w) {
        auto* dialog = qobject_cast<roster::DataImportDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->ComboSheet->isHidden()); // a CSV file has no sheets
        EXPECT_TRUE(dialog->GroupKey->isHidden());   // no pictures to keep
        ASSERT_EQ(dialog->CheckPhotos.size(), 1);
        EXPECT_TRUE(dialog->CheckPhotos[0]->isChecked());
        offered = dialog->CheckPhotos[0]->text();
        click(dialog, buttonOf(dialog, QDialogButtonBox::Ok));
    });
    dialogs.expectOpenFile(path);
    dialogs.expectMessage(
        QStringLiteral("次の写真を読み込めなかったため、ファイル名のまま残しました。\r\n\r\n"
                       "3行目「写真」: 103.jpg（ファイルが見つかりません。）"),
        platform::Answer::Ok);
    choose(QStringLiteral("データを読み込む..."));

    EXPECT_EQ(offered,
              QStringLiteral(
                  "「写真」の列のファイル名から写真を読み込む（3 件中 2 件が見つかりました）"));
    // Column 3 is the photo column, as the number column takes index 0.
    for (const int row : {1, 2}) {
        ASSERT_TRUE(table().picture(row, 3)) << row;
        EXPECT_EQ(table().picture(row, 3)->size(), QSize(60, 80));
    }
    EXPECT_EQ(table().text(3, 3), QStringLiteral("103.jpg"));
    // The list, its photos and all, is one step.
    data.history().undo();
    EXPECT_EQ(texts(), before);
    EXPECT_FALSE(table().picture(1, 3));
}

TEST_F(RosterCsv, ImportedAgainTheRowsKeepTheirPicturesByTheirKeyInOneStep)
{
    // A roster whose members have photos placed by hand.
    for (const auto& [row, texts] :
         std::vector<std::pair<int, QStringList>>{{0, {"会員番号", "氏名", "写真"}},
                                                  {1, {"101", "山田", ""}},
                                                  {2, {"102", "鈴木", ""}},
                                                  {3, {"103", "佐藤", ""}}}) {
        // Adds rows only when the starting table is too short, and never narrows it below the four
        // columns used here.
        if (table().rowCount() <= row)
            table().resize(std::max(table().colCount(), 4), row + 1);
        for (int c = 0; c < texts.size(); ++c)
            table().setText(row, c + 1, texts[c]);
    }
    std::map<QString, PictureRef> photos;
    for (int row = 1; row <= 3; ++row) {
        QImage image(10, 10, QImage::Format_RGB32);
        // Hues 100, 200 and 300 give each member a different picture, so a mix-up between rows
        // would show.
        image.fill(QColor::fromHsv(row * 100, 255, 255));
        photos[table().text(row, 1).toString()] = Picture::fromImage(image);
        // Kind 1 marks a picture cell. Its text is left empty, so texts() shows "" for it and the
        // pictures are compared separately.
        table().setCell(row, 3, 1, {}, photos[table().text(row, 1).toString()]);
    }
    // Restarts the history after the setup, so that the later count of 1 covers the import alone.
    data.startHistory(dir.filePath("open.tvd"));
    const Records before = texts();

    // The updated list: 102 left, 104 joined, the rows sorted otherwise, a column added.
    const QString path = writeFile("会員.csv", "氏名,会員番号,電話,写真\r\n"
                                               "佐藤,103,03-1,\r\n"
                                               "田中,104,03-2,\r\n"
                                               "山田,101,03-3,\r\n");
    onNextModal([&](QWidget* w) {
        auto* dialog = qobject_cast<roster::DataImportDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->GroupKey->isHidden());
        EXPECT_EQ(dialog->ComboKey->currentText(), QStringLiteral("会員番号"));
        click(dialog, buttonOf(dialog, QDialogButtonBox::Ok));
    });
    import(path);

    EXPECT_EQ(texts(), (Records{{"No", "氏名", "会員番号", "電話", "写真"},
                                {"1", "佐藤", "103", "03-1", ""},
                                {"2", "田中", "104", "03-2", ""},
                                {"3", "山田", "101", "03-3", ""}}));
    // Each picture follows its member number, not its row: 103 moves from row 3 to row 1 and 101
    // from row 1 to row 3, both from column 3 to 4. The new member 104 gets none.
    EXPECT_EQ(table().picture(1, 4), photos["103"]);
    EXPECT_FALSE(table().picture(2, 4));
    EXPECT_EQ(table().picture(3, 4), photos["101"]);
    EXPECT_EQ(data.history().count(), 1);
    data.history().undo();
    EXPECT_EQ(texts(), before);
    // Column 1 holds the member numbers again only after the undo, since the imported list has
    // names there. That makes it usable as the key into photos.
    for (int row = 1; row <= 3; ++row)
        EXPECT_EQ(table().picture(row, 3), photos[table().text(row, 1).toString()]);
}

TEST_F(RosterCsv, AWorkbookOfSeveralSheetsAsksWhichAndTakesTheOneChosen)
{
    // The sheets differ in width and row count, so taking the wrong one, or joining both, would
    // give a different table.
    const QString path = writeFile(
        "名簿.xlsx", xlsxOf({{"一般", {{"氏名"}, {"山田"}}},
                             {"役員", {{"氏名", "役職"}, {"鈴木", "会長"}, {"佐藤", "会計"}}}}));
    QStringList sheets;
    onNextModal([&](QWidget* w) {
        auto* dialog = qobject_cast<roster::DataImportDialog*>(w);
        ASSERT_NE(dialog, nullptr);
        ASSERT_FALSE(dialog->ComboSheet->isHidden());
        for (int i = 0; i < dialog->ComboSheet->count(); ++i)
            sheets << dialog->ComboSheet->itemText(i);
        // The second sheet chosen with the keyboard, as a user would.
        dialog->ComboSheet->setFocus();
        // The key goes to the window, which passes it to the focused widget, hence the setFocus
        // before it. One press moves from index 0 to 1.
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Down);
        EXPECT_EQ(dialog->ComboSheet->currentIndex(), 1);
        click(dialog, buttonOf(dialog, QDialogButtonBox::Ok));
    });
    import(path);
    EXPECT_EQ(sheets, (QStringList{"一般", "役員"}));
    EXPECT_EQ(texts(),
              (Records{{"No", "氏名", "役職"}, {"1", "鈴木", "会長"}, {"2", "佐藤", "会計"}}));
}
