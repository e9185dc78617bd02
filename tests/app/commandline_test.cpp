/*
 * Runs the program's command line inside the test process and checks its exit status, the lines it
 * writes and the files it leaves. The fixture gives each test a temporary folder holding a small
 * document, and run() collects standard output and errors afresh for each call. Where the content
 * of sheets matters, the sheet target is replaced by a recording one and the texts drawn on it are
 * compared; elsewhere real files are written and read back. The status is 0 for success, 1 for a
 * run that fails and 2 for an option that can't be understood. Many tests also check that a failed
 * run leaves earlier files and the folder as they were.
 */
#include "app/commandline.h"
#include "model/barcodeelement.h"
#include "model/csv.h"
#include "model/outputfile.h"
#include "model/sheetlayout.h"
#include "model/tvdformat.h"
#include "outputtargets.h"
#include "pagefixtures.h"
#include "recordingsheets.h"
#include "testfiles.h"
#include "zipfixture.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <set>

namespace {

// Counts the page objects in the PDF's raw bytes. The lookahead keeps "/Type /Pages", the page
// tree's node, from being counted as a page. Latin-1 maps each byte to one character, so binary
// streams in between do no harm. This works only while page objects are stored uncompressed.
int pdfPageCount(const QByteArray& pdf)
{
    static const QRegularExpression pageObject(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return int(QString::fromLatin1(pdf).count(pageObject));
}

// Five members; rows 2 and 4 were never filled in. The document shows 氏名 and 住所.
Model members()
{
    // Four columns and five member rows, with the headings in row 0. The tests rely on the filled
    // cells reading "row-column", so the name of member 3 is "3-1".
    Model model;
    fillRoster(model, 4, 5);
    Roster& t = model.roster;
    t.setText(0, 1, QStringLiteral("氏名"));
    t.setText(0, 2, QStringLiteral("住所"));
    t.setText(0, 3, QStringLiteral("電話"));
    for (int row : {2, 4})
        for (int c = 1; c < 4; ++c)
            t.setText(row, c, {});
    for (int r = 0; r < model.roster.rowCount(); ++r)
        model.roster.setRowHeight(r, 20);
    // Only the width is changed; alignment and TCB are handed back as they were.
    for (int c = 0; c < model.roster.colCount(); ++c)
        model.roster.setColumn(c, {90, model.roster.column(c).Align, model.roster.column(c).TCB});
    // The last argument is the roster column a field shows, so each sheet says column 1 and then
    // column 2. Column 3 is on no sheet, which the barcode test makes use of.
    model.document.setElements({listField(10, 50, 200, 30, 1), listField(10, 90, 200, 30, 2)});
    return model;
}

// Each test starts from a freshly written members.tvd in a folder of its own, which goes away with
// the fixture, so tests may overwrite or damage the document freely.
class CommandLine : public ::testing::Test
{
protected:
    CommandLine()
    {
        tvd = path("members.tvd");
        writeAll(tvd, WriteTvd(members()));
    }

    // Names are decoded as UTF-8 because some tests use Japanese file names.
    QString path(const char* name) const { return dir.filePath(QString::fromUtf8(name)); }

    // Runs the command line with the program name in front; out and err collect the lines.
    int run(QStringList args, bool record = false)
    {
        // Cleared on each call, so out and err speak of the latest run only; a check on an earlier
        // run has to come before the next one.
        out.clear();
        err.clear();
        app::CommandLineIo io;
        io.out = [this](const QString& t) { out << t; };
        io.err = [this](const QString& t) { err << t; };
        // A recorded run draws into memory and ignores the output path, though --pdf is still
        // needed to ask for sheets. A new recorder is made each time so that sheets don't pile up;
        // a run without recording leaves the last one in place.
        if (record) {
            recorded = std::make_unique<RecordingSheets>();
            io.makeSheetTarget = [this](const QString&, const Model&) {
                return std::unique_ptr<render::SheetTarget>(new Forward(*recorded));
            };
        }
        args.prepend(QStringLiteral("tavelin"));
        return app::runCommandLine(args, io);
    }

    // What each sheet of the last recorded run says.
    std::vector<QStringList> sheetTexts() const
    {
        std::vector<QStringList> texts;
        if (recorded)
            for (const RecordingSheets::Sheet& s : recorded->sheets)
                texts.push_back(s.texts);
        return texts;
    }

    QTemporaryDir dir;
    QString tvd;
    QStringList out;
    QStringList err;
    std::unique_ptr<RecordingSheets> recorded;

private:
    // The command line owns the target it is given; the recording outlives it here.
    class Forward : public render::SheetTarget
    {
    public:
        // Holds only a reference: destroying the target at the end of the run leaves the recorded
        // sheets to be read afterwards.
        explicit Forward(RecordingSheets& to) : m_to(to) {}
        QPainter* begin() override { return m_to.begin(); }
        bool nextSheet() override { return m_to.nextSheet(); }
        bool finish() override { return m_to.finish(); }
        void abandon() override { m_to.abandon(); }
        render::PrinterScale scaleFor(int h) const override { return m_to.scaleFor(h); }
        QSize sheetPixels() const override { return m_to.sheetPixels(); }

    private:
        RecordingSheets& m_to;
    };
};

} // namespace

// Decides from the arguments alone whether the program runs without its window, before any option
// is carried out.
TEST(CommandLineChoice, OnlyTheProgramsOwnOptionsLeaveTheWindowOut)
{
    struct Case
    {
        std::vector<const char*> args;
        bool commandLine;
    };
    // Options of Qt itself, such as -platform, -style and --reverse, leave the window in place.
    // Unknown ones, such as the mistyped --pfd, count as command line, so that they are refused
    // with a message instead of opening a window. After "--" even a name starting with a hyphen is
    // a file.
    const Case cases[] = {
        {{"tavelin"}, false},
        {{"tavelin", "会員証.tvd"}, false},
        {{"tavelin", "-platform", "offscreen", "会員証.tvd"}, false},
        {{"tavelin", "--pdf", "out.pdf", "会員証.tvd"}, true},
        {{"tavelin", "--pdf=out.pdf", "会員証.tvd"}, true},
        {{"tavelin", "会員証.tvd", "--rows", "1-2"}, true},
        {{"tavelin", "-h"}, true},
        {{"tavelin", "-style", "fusion", "--reverse", "会員証.tvd"}, false},
        {{"tavelin", "--pfd", "out.pdf", "会員証.tvd"}, true},
        {{"tavelin", "-x", "会員証.tvd"}, true},
        {{"tavelin", "--", "-会員証.tvd"}, false},
        {{"tavelin", "--version"}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::wantsCommandLine(int(c.args.size()), c.args.data()), c.commandLine)
            << c.args.back();
}

// The help arrives as one piece of output, so it is searched as a single string. No document is
// given in either run, and both still succeed.
TEST_F(CommandLine, HelpAndVersionAreJapaneseAndNeedNoFile)
{
    EXPECT_EQ(run({"--help"}), 0);
    ASSERT_EQ(out.size(), 1);
    EXPECT_TRUE(out[0].contains("使い方")) << out[0].toStdString();
    for (const char* option : {"--pdf", "--rows", "--include-empty", "--data", "--print-roster",
                               "--export-csv", "--import-csv", "--into", "--layout", "--start",
                               "--copies", "--cut-marks", "--pdf-each", "--name", "--overwrite"})
        EXPECT_TRUE(out[0].contains(QLatin1String(option))) << option;
    // Every built-in layout is named, so that --layout can be typed from the help.
    EXPECT_TRUE(out[0].contains(QStringLiteral("A4 10面 91×55mm")));
    EXPECT_EQ(run({"--version"}), 0);
    EXPECT_EQ(out, QStringList{"Vantory Tavelin 0.5"});
    EXPECT_TRUE(err.isEmpty());
}

// The guide's page on the command line and --help name the same options: an option added to
// the program but not to the page, or one the page still names after it went, is caught here.
TEST_F(CommandLine, TheGuidesPageNamesEveryOptionOfTheHelpAndNoOther)
{
    ASSERT_EQ(run({"--help"}), 0);
    QFile page(QStringLiteral(TAVELIN_SOURCE_DIR "/data/guide/commandline.html"));
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    const auto optionsIn = [](const QString& text) {
        // Matches one or two hyphens followed by a lower-case letter. The lookbehind refuses a
        // match that starts inside a word or after another hyphen, so "--cut-marks" is found once
        // and whole, and not again as "-marks".
        static const QRegularExpression option(QStringLiteral("(?<![\\w-])--?[a-z][a-z-]*"));
        std::set<QString> found;
        for (auto it = option.globalMatch(text); it.hasNext();)
            found.insert(it.next().captured());
        return found;
    };
    const std::set<QString> help = optionsIn(out.join(QLatin1Char('\n')));
    // Guards the comparison below: if the pattern stopped matching, two empty sets would be equal
    // and the test would pass without checking anything.
    ASSERT_TRUE(help.count(QStringLiteral("--pdf")) && help.count(QStringLiteral("-h")));
    // Tags out: attribute values (class names, file names) are no options.
    QString text = html;
    // Each tag becomes a space rather than nothing, since text run together, as in "see--pdf",
    // would no longer match.
    text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    // Comparing sets works in both directions and ignores how often an option is mentioned.
    EXPECT_EQ(optionsIn(text), help);
    // The untouched HTML is searched here, since the <code> tags are gone from the other text.
    for (const QString& option : help)
        EXPECT_TRUE(html.contains(QStringLiteral("<code>") + option)) << option.toStdString();
}

// Rows 1, 3 and 5 have content, giving three pages; --include-empty adds the blank rows 2 and 4.
// The second run also shows that an existing PDF is replaced without asking.
TEST_F(CommandLine, PdfHasOnePagePerNonEmptyRow)
{
    const QString pdf = path("out.pdf");
    ASSERT_EQ(run({"--pdf", pdf, tvd}), 0) << err.join('\n').toStdString();
    EXPECT_EQ(pdfPageCount(readAll(pdf)), 3);
    EXPECT_TRUE(err.isEmpty());
    ASSERT_EQ(run({"--pdf", pdf, "--include-empty", tvd}), 0);
    EXPECT_EQ(pdfPageCount(readAll(pdf)), 5);
}

TEST_F(CommandLine, SheetsHoldTheChosenRowsValues)
{
    struct Case
    {
        QStringList options;
        std::vector<QStringList> sheets;
    };
    // Rows are counted from 1 without the heading. "2-4" leaves only row 3, as its neighbours are
    // blank; "4-" runs to the end; "3-9" reaches past the fifth and last row and simply stops
    // there. With --include-empty, row 4 takes a sheet of its own.
    const Case cases[] = {
        {{}, {{"1-1", "1-2"}, {"3-1", "3-2"}, {"5-1", "5-2"}}},
        {{"--rows", "2-4"}, {{"3-1", "3-2"}}},
        {{"--rows", "4-"}, {{"5-1", "5-2"}}},
        {{"--rows", "3-9", "--include-empty"}, {{"3-1", "3-2"}, {"", ""}, {"5-1", "5-2"}}},
    };
    for (const Case& c : cases) {
        QStringList args = c.options;
        args << "--pdf" << path("out.pdf") << tvd;
        ASSERT_EQ(run(args, true), 0) << err.join('\n').toStdString();
        // Empty cells draw no text at all.
        std::vector<QStringList> expected = c.sheets;
        // The expected {"", ""} becomes an empty list, but it stays in the vector: a blank row
        // must still produce a sheet.
        for (QStringList& s : expected)
            s.removeAll(QString());
        EXPECT_EQ(sheetTexts(), expected) << c.options.join(' ').toStdString();
    }
}

TEST_F(CommandLine, DataFromCsvIsMatchedByNameElseByPosition)
{
    // The CSV names every column the document uses, in another order: matched by name.
    const QString byName = path("byname.csv");
    // The line of commas alone is a blank row and gets no sheet. The values come out in the
    // document's order, name and then address, although the CSV has them the other way round.
    writeAll(byName, "住所,番号,氏名\r\n東京,7,山田\r\n,,\r\n大阪,8,田中\r\n");
    ASSERT_EQ(run({"--pdf", path("out.pdf"), "--data", byName, tvd}, true), 0);
    EXPECT_TRUE(err.isEmpty()) << err.join('\n').toStdString();
    EXPECT_EQ(sheetTexts(), (std::vector<QStringList>{{"山田", "東京"}, {"田中", "大阪"}}));

    // A CSV without the document's names is taken column by column, with a warning.
    const QString byPosition = path("bypos.csv");
    // 名前 is not the document's 氏名, so the first CSV column goes to the first roster column. The
    // warning has to name the heading that was missed and not 住所, which is there.
    writeAll(byPosition, "名前,住所\r\n鈴木,京都\r\n");
    ASSERT_EQ(run({"--pdf", path("out.pdf"), "--data", byPosition, tvd}, true), 0);
    EXPECT_EQ(sheetTexts(), (std::vector<QStringList>{{"鈴木", "京都"}}));
    ASSERT_EQ(err.size(), 1);
    EXPECT_TRUE(err[0].contains("氏名")) << err[0].toStdString();
    EXPECT_FALSE(err[0].contains("住所")) << err[0].toStdString();
}

// Runs a table of bad inputs and bad combinations, each of which must end with status 1, exactly
// one line of error, nothing on standard output and no output file.
TEST_F(CommandLine, EveryErrorIsOneLineAndLeavesNoFile)
{
    // Cut off after 100 bytes, the document starts correctly but is incomplete.
    writeAll(path("damaged.tvd"), readAll(tvd).left(100));
    writeAll(path("open.csv"), "氏名\r\n\"unclosed\r\n");
    writeAll(path("broken.xlsx"), "not a zip");
    // A document that can be read but holds nothing to print, unlike the damaged one.
    writeAll(path("empty.tvd"), WriteTvd(Model()));
    const QString pdf = path("out.pdf");
    const QString csvOut = path("out.csv");
    const QString tvdOut = path("new.tvd");
    struct Case
    {
        QStringList args;
        QString output; // must not exist afterwards
    };
    // Besides unreadable files, the table covers values out of range and options that don't go
    // together. "3-1" runs backwards, "9-12" lies past the five rows, and --start 11 asks for a
    // cell that a sheet of ten doesn't have. --start without --layout, --name without --pdf-each,
    // two documents, and --rows with no output asked for are refused as well.
    const Case cases[] = {
        {{"--pdf", pdf, path("missing.tvd")}, pdf},
        {{"--pdf", pdf, path("damaged.tvd")}, pdf},
        {{"--pdf", pdf, "--rows", "3-1", tvd}, pdf},
        {{"--pdf", pdf, "--rows", "x", tvd}, pdf},
        {{"--pdf", pdf, "--rows", "9-12", tvd}, pdf},
        {{"--pdf", pdf, "--rows", "2", tvd}, pdf}, // only an empty row
        {{"--pdf", pdf, "--data", path("open.csv"), tvd}, pdf},
        {{"--pdf", pdf, "--data", path("missing.csv"), tvd}, pdf},
        {{"--pdf", pdf, "--data", path("missing.xlsx"), tvd}, pdf},
        {{"--import-csv", path("broken.xlsx"), tvdOut}, tvdOut},
        {{"--pdf", path("no/such/folder/out.pdf"), tvd}, path("no/such/folder/out.pdf")},
        {{"--pdf", pdf, path("empty.tvd")}, pdf},
        {{"--pdf", pdf}, pdf},
        {{"--pdf", pdf, tvd, tvd}, pdf},
        {{"--pdf", pdf, "--into", tvd, tvd}, pdf},
        {{"--pdf", pdf, "--layout", "A4 99面", tvd}, pdf},
        {{"--pdf", pdf, "--layout", "A4 10面 91×55mm", "--start", "11", tvd}, pdf},
        {{"--pdf", pdf, "--layout", "A4 10面 91×55mm", "--copies", "0", tvd}, pdf},
        {{"--pdf", pdf, "--start", "2", tvd}, pdf},
        {{"--pdf", pdf, "--name", "{氏名}", tvd}, pdf},
        {{"--pdf-each", path("no-folder"), tvd}, path("no-folder")},
        {{"--pdf-each", dir.path(), "--name", "{年齢}", tvd}, path("1-1.pdf")},
        {{"--pdf", pdf, "--print-roster", pdf, tvd}, pdf},
        {{tvd, "--rows", "1-2"}, pdf},
        {{"--print-roster", pdf, path("damaged.tvd")}, pdf},
        {{"--print-roster", pdf, path("empty.tvd")}, pdf},
        {{"--export-csv", csvOut, path("missing.tvd")}, csvOut},
        {{"--import-csv", path("open.csv"), tvdOut}, tvdOut},
        {{"--import-csv", path("missing.csv"), tvdOut}, tvdOut},
        {{"--import-csv", path("open.csv"), "--into", path("damaged.tvd"), tvdOut}, tvdOut},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.args), 1) << c.args.join(' ').toStdString();
        EXPECT_EQ(err.size(), 1) << c.args.join(' ').toStdString();
        // Reading the first line of an empty list would abort the whole test program, so a missing
        // message is reported by the size check alone.
        if (!err.isEmpty()) {
            EXPECT_FALSE(err[0].isEmpty());
            EXPECT_FALSE(err[0].contains('\n')) << err[0].toStdString();
        }
        EXPECT_FALSE(QFile::exists(c.output)) << c.args.join(' ').toStdString();
        EXPECT_TRUE(out.isEmpty());
    }
    // Nothing else was left in the folder: no temporary files either.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              QStringList({"broken.xlsx", "damaged.tvd", "empty.tvd", "members.tvd", "open.csv"}));
    // A missing workbook is named once, as a missing CSV is.
    run({"--pdf", pdf, "--data", path("missing.xlsx"), tvd});
    EXPECT_EQ(err,
              QStringList{
                  QStringLiteral("ファイル \"%1\" が見つかりません。").arg(path("missing.xlsx"))});
}

// Mistakes in the options themselves give status 2, apart from the 1 of a run that was understood
// but failed. The message quotes the option without its value, so "--bogus=1" is named as
// "--bogus", and it points to --help.
TEST_F(CommandLine, AMistypedOptionIsRefusedInJapaneseWithStatusTwo)
{
    const QString pdf = path("out.pdf");
    struct Case
    {
        QStringList args;
        QString named;
    };
    const Case cases[] = {
        {{"--pfd", pdf, tvd}, "\"--pfd\""},
        {{"--pdf", pdf, "--bogus=1", tvd}, "\"--bogus\""},
        {{"-x", tvd}, "\"-x\""},
        {{"--pdf"}, "値がありません"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        EXPECT_EQ(run(c.args), 2);
        ASSERT_EQ(err.size(), 1);
        EXPECT_TRUE(err[0].contains(c.named)) << err[0].toStdString();
        EXPECT_TRUE(err[0].contains(QStringLiteral("--help"))) << err[0].toStdString();
        EXPECT_FALSE(QFile::exists(pdf));
    }
}

// Limits the size of file the process may write, which makes writing fail midway as a full disk
// would. Each kind of output must then report the system's reason and leave the earlier file
// whole.
TEST_F(CommandLine, AFullDiskFailsEveryOutputWithTheReasonAndKeepsTheEarlierFile)
{
    struct Case
    {
        QStringList args;
        QString target;
    };
    const QString pdf = path("out.pdf");
    const QString csvOut = path("out.csv");
    const QString tvdOut = path("out.tvd");
    // Two thousand rows, about 30 kB of CSV, so that the document made from them is not a tiny
    // one.
    writeAll(path("in.csv"), QString(QStringLiteral("氏名,住所\r\n") +
                                     QStringLiteral("山田,東京\r\n").repeated(2000))
                                 .toUtf8());
    const Case cases[] = {
        {{"--pdf", pdf, "--include-empty", tvd}, pdf},
        {{"--print-roster", pdf, tvd}, pdf},
        {{"--export-csv", csvOut, tvd}, csvOut},
        {{"--import-csv", path("in.csv"), tvdOut}, tvdOut},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        // Known content in the target shows whether the failed run cut it short or replaced it.
        writeAll(c.target, "earlier");
        int status = 0;
        {
            // The limit is confined to this block, so the files the test writes and reads itself
            // are not affected by it.
            FileSizeLimit full(60);
            ASSERT_TRUE(full.active());
            status = run(c.args);
        }
        EXPECT_EQ(status, 1);
        EXPECT_EQ(readAll(c.target), "earlier");
        ASSERT_EQ(err.size(), 1);
        EXPECT_TRUE(err[0].contains(writeFailureReason(EFBIG))) << err[0].toStdString();
        // Removed so that the listing at the end holds only the inputs and would show any
        // temporary file left by a run.
        QFile::remove(c.target);
    }
    // Nothing half written was left beside the targets.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList({"in.csv", "members.tvd"}));
}

// Writing to a temporary file and renaming it over the target would put an ordinary file in the
// pipe's place. The run has to write into the pipe itself, which must still be a pipe afterwards.
TEST_F(CommandLine, OutputIntoAPipeLeavesThePipe)
{
    for (const char* option : {"--pdf", "--print-roster", "--export-csv"}) {
        SCOPED_TRACE(option);
        const QString fifo = path("out.fifo");
        // The reader is set up before the run, because opening a pipe for writing normally waits
        // until someone reads from it.
        PipeReader reader(fifo);
        ASSERT_TRUE(reader.made());
        EXPECT_EQ(run({QString::fromLatin1(option), fifo, tvd}), 0) << err.join('\n').toStdString();
        const QByteArray got = reader.received();
        EXPECT_TRUE(PipeReader::isPipe(fifo));
        // A CSV starts with the UTF-8 byte order mark and the headings. A PDF must have both its
        // header and its end marker, which shows that the whole stream came through; trimmed()
        // allows for a line break after the marker.
        if (QByteArray(option) == "--export-csv")
            EXPECT_TRUE(got.startsWith("\xEF\xBB\xBF氏名,住所,電話\r\n"));
        else
            EXPECT_TRUE(got.startsWith("%PDF") && got.trimmed().endsWith("%%EOF")) << got.size();
        QFile::remove(fifo);
    }
}

TEST_F(CommandLine, ACsvPastTheRostersBoundIsRefusedNotAllocated)
{
    // 4,001 short lines and one of 5,001 fields: 20 million cells once every row is padded.
    QByteArray bytes = QByteArray("a\n").repeated(4000) + QByteArray(5000, ',') + "\n";
    writeAll(path("wide.csv"), bytes);
    // This path hides the fixture's list of output lines, so "out" means the file name for the
    // rest of the test.
    const QString out = path("wide.tvd");
    EXPECT_EQ(run({"--import-csv", path("wide.csv"), out}), 1);
    ASSERT_EQ(err.size(), 1);
    EXPECT_TRUE(err[0].contains(csv::tooManyCellsMessage())) << err[0].toStdString();
    // The same bound has to hold when the list is only borrowed for printing and no document is
    // made from it.
    EXPECT_EQ(run({"--pdf", path("out.pdf"), "--data", path("wide.csv"), tvd}), 1);
    ASSERT_EQ(err.size(), 1);
    EXPECT_TRUE(err[0].contains(csv::tooManyCellsMessage())) << err[0].toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

TEST_F(CommandLine, BrokenBytesInAUtfEightCsvAreWarnedAboutByLine)
{
    QByteArray bytes = QStringLiteral("氏名,住所\r\n山田,東京都\r\n佐藤,大阪府\r\n").toUtf8();
    // The byte 0xFF can't occur in UTF-8. It stands on the fourth line of the file, counting the
    // heading, and that is the number the warning must give.
    bytes += "\xFF,x\r\n";
    writeAll(path("in.csv"), bytes);
    // Unreadable bytes are a warning and not a failure: the status is 0 and the document is
    // written.
    ASSERT_EQ(run({"--import-csv", path("in.csv"), path("new.tvd")}), 0);
    ASSERT_EQ(err.size(), 1);
    EXPECT_TRUE(err[0].startsWith(QStringLiteral("警告: "))) << err[0].toStdString();
    EXPECT_TRUE(err[0].contains(QStringLiteral("4 行目"))) << err[0].toStdString();
    QString error;
    const std::optional<Model> made = app::loadDocument(path("new.tvd"), &error);
    ASSERT_TRUE(made) << error.toStdString();
    EXPECT_EQ(made->roster.text(1, 1), QStringLiteral("山田"));
    // The replacement character has no code in the file's code page: it is kept as a reference.
    EXPECT_EQ(made->roster.text(3, 1), QStringLiteral("\uFFFD"));
}

// Covers two ways to lose data: an old PDF when the new run fails, and the input document when it
// is named as the output too.
TEST_F(CommandLine, AFailedRunKeepsAnEarlierFileAndTheInput)
{
    const QString pdf = path("out.pdf");
    writeAll(pdf, "earlier");
    // The document has five rows, so this range selects nothing and the run fails.
    EXPECT_EQ(run({"--pdf", pdf, "--rows", "9-12", tvd}), 1);
    EXPECT_EQ(readAll(pdf), "earlier");
    // Asked to write the PDF over the document it reads, it refuses.
    const QByteArray document = readAll(tvd);
    EXPECT_EQ(run({"--pdf", tvd, tvd}), 1);
    EXPECT_EQ(run({"--export-csv", tvd, tvd}), 1);
    EXPECT_EQ(readAll(tvd), document);
}

TEST_F(CommandLine, PrintsTheRosterAsPages)
{
    Model big = members();
    // Refills the roster to 200 rows, the once blank rows 2 and 4 included. Heights and widths are
    // set again afterwards so that the added rows have them too.
    fillRoster(big, 4, 200);
    for (int r = 0; r < big.roster.rowCount(); ++r)
        big.roster.setRowHeight(r, 20);
    for (int c = 0; c < big.roster.colCount(); ++c)
        big.roster.setColumn(c, {90, big.roster.column(c).Align, big.roster.column(c).TCB});
    const QString bigTvd = path("big.tvd");
    writeAll(bigTvd, WriteTvd(big));
    const QString pdf = path("roster.pdf");
    ASSERT_EQ(run({"--print-roster", pdf, bigTvd}), 0) << err.join('\n').toStdString();
    // 200 rows of 20 pixels do not fit on one A4 page.
    const int pages = pdfPageCount(readAll(pdf));
    // Only bounds are checked, so the test doesn't depend on exactly how many rows fit on a page.
    EXPECT_GT(pages, 1);
    EXPECT_LT(pages, 10);
    EXPECT_TRUE(err.isEmpty()) << "a short run stays quiet";
}

// Progress goes to the error output, so standard output stays free. It is reported at every
// hundredth page and at the end, and short runs such as the one above say nothing.
TEST_F(CommandLine, ALongRosterPrintReportsItsProgress)
{
    Model big = members();
    fillRoster(big, 2, 240);
    for (int r = 0; r < big.roster.rowCount(); ++r)
        big.roster.setRowHeight(r, 600); // a row a page
    const QString bigTvd = path("long.tvd");
    writeAll(bigTvd, WriteTvd(big));
    ASSERT_EQ(run({"--print-roster", path("roster.pdf"), bigTvd}), 0)
        << err.join('\n').toStdString();
    const int pages = pdfPageCount(readAll(path("roster.pdf")));
    // Makes sure the run is long enough for its first and last reports to be different lines.
    ASSERT_GE(pages, 200);
    // arg() replaces both places marked %1, so 240 pages would give "240 / 240 ページ".
    const QString last = QStringLiteral("%1 / %1 ページ").arg(pages);
    ASSERT_FALSE(err.isEmpty());
    EXPECT_EQ(err.first(), QStringLiteral("100 / %1 ページ").arg(pages));
    EXPECT_EQ(err.last(), last);
}

TEST_F(CommandLine, CsvOutAndBackIntoTheDocument)
{
    const QString csvPath = path("members.csv");
    ASSERT_EQ(run({"--export-csv", csvPath, tvd}), 0) << err.join('\n').toStdString();
    // The export starts with roster column 1; column 0 is left out. Row 0 supplies the heading
    // line.
    EXPECT_TRUE(readAll(csvPath).startsWith("\xEF\xBB\xBF氏名,住所,電話\r\n1-1,1-2,1-3\r\n"));

    // A changed list comes back into the same document and paper.
    writeAll(csvPath, "氏名,住所,電話\r\n佐藤,\"札幌, 北区\",011\r\n");
    const QString made = path("made.tvd");
    ASSERT_EQ(run({"--import-csv", csvPath, "--into", tvd, made}), 0)
        << err.join('\n').toStdString();
    QString error;
    const std::optional<Model> model = app::loadDocument(made, &error);
    ASSERT_TRUE(model) << error.toStdString();
    // The heading and one member: the import replaces the five old rows and doesn't add to them.
    ASSERT_EQ(model->roster.rowCount(), 2);
    EXPECT_EQ(model->roster.text(1, 1), u"佐藤");
    EXPECT_EQ(model->roster.text(1, 2), u"札幌, 北区");
    // The fields come from the --into document, compared with a freshly built copy of it.
    EXPECT_EQ(model->document.elements(), members().document.elements());

    // Without --into the roster stands alone in a new document.
    ASSERT_EQ(run({"--import-csv", csvPath, path("alone.tvd")}), 0);
    const std::optional<Model> alone = app::loadDocument(path("alone.tvd"), &error);
    ASSERT_TRUE(alone) << error.toStdString();
    EXPECT_EQ(alone->roster.text(0, 3), u"電話");
    EXPECT_TRUE(alone->document.elements().empty());
}

TEST_F(CommandLine, ALayoutPutsTheRowsOnSheetsOfCards)
{
    // Three non-empty members, two cards each, from the ninth cell: two on the first sheet and
    // four on the second, each card with its member's values.
    ASSERT_EQ(run({"--pdf", path("cards.pdf"), "--layout", "A4 10面 91×55mm", "--start", "9",
                   "--copies", "2", "--cut-marks", tvd},
                  true),
              0)
        << err.join('\n').toStdString();
    // Cells 9 and 10 of the first sheet take the two cards of member 1; members 3 and 5 fill the
    // first four cells of the next. Copies of one member therefore stay side by side instead of
    // the whole list being repeated.
    EXPECT_EQ(sheetTexts(),
              (std::vector<QStringList>{{"1-1", "1-2", "1-1", "1-2"},
                                        {"3-1", "3-2", "3-1", "3-2", "5-1", "5-2", "5-1", "5-2"}}));
    // The fields draw text only, so lines on the sheet come from --cut-marks.
    EXPECT_GT(recorded->sheets[0].lines, 0);

    // Written as a PDF: two A4 pages.
    const QString pdf = path("cards.pdf");
    ASSERT_EQ(
        run({"--pdf", pdf, "--layout", "A4 10面 91×55mm", "--start", "9", "--copies", "2", tvd}),
        0);
    EXPECT_EQ(pdfPageCount(readAll(pdf)), 2);
    // A4 is 210 mm wide, which is 595.28 points; matching only the start leaves the fraction and
    // the height open.
    EXPECT_TRUE(readAll(pdf).contains("/MediaBox [0 0 595"));

    // A layout written on one line of a file is taken too.
    writeAll(path("own.txt"),
             sheet::toText(*sheet::findLayout(QStringLiteral("A4 12面 86.4×42.3mm"))).toUtf8());
    // Three cards fit on a sheet of twelve, so one page is enough. The layout file is told from a
    // built-in name by the same option.
    ASSERT_EQ(run({"--pdf", pdf, "--layout", path("own.txt"), tvd}), 0);
    EXPECT_EQ(pdfPageCount(readAll(pdf)), 1);
}

TEST_F(CommandLine, APdfPerRowIsNamedFromItsCellsAndNeverOverwrittenUnasked)
{
    QDir(dir.path()).mkdir(QStringLiteral("each"));
    const QString folder = path("each");
    // Each name in braces is replaced by that row's cell, and the blank rows 2 and 4 produce no
    // file.
    ASSERT_EQ(run({"--pdf-each", folder, "--name", "{氏名}_{住所}", tvd}), 0)
        << err.join('\n').toStdString();
    EXPECT_EQ(QDir(folder).entryList(QDir::Files, QDir::Name),
              QStringList({"1-1_1-2.pdf", "3-1_3-2.pdf", "5-1_5-2.pdf"}));
    EXPECT_EQ(pdfPageCount(readAll(QDir(folder).filePath("3-1_3-2.pdf"))), 1);

    // Run again: refused, the files as they were; with --overwrite, written again.
    writeAll(QDir(folder).filePath("3-1_3-2.pdf"), "earlier");
    EXPECT_EQ(run({"--pdf-each", folder, "--name", "{氏名}_{住所}", tvd}), 1);
    ASSERT_EQ(err.size(), 1);
    EXPECT_TRUE(err[0].contains("--overwrite")) << err[0].toStdString();
    EXPECT_EQ(readAll(QDir(folder).filePath("3-1_3-2.pdf")), "earlier");
    ASSERT_EQ(run({"--pdf-each", folder, "--name", "{氏名}_{住所}", "--overwrite", tvd}), 0);
    EXPECT_EQ(pdfPageCount(readAll(QDir(folder).filePath("3-1_3-2.pdf"))), 1);
}

TEST_F(CommandLine, RowsWhoseBarcodesCannotBeEncodedAreListedAndStopAStrictRun)
{
    // An EAN-13 of the 電話 column: only member 3 has a number it can take.
    Model model = members();
    // Twelve digits are enough for an EAN-13, whose thirteenth is a check digit computed from
    // them. The other members still hold texts such as "1-3", which can't be encoded.
    model.roster.setText(3, 3, QStringLiteral("490123456789"));
    model.document.addElement(columnBarcode(10, 140, 250, 220, 3, barcode::Symbology::Ean13));
    writeAll(tvd, WriteTvd(model));

    const QString pdf = path("cards.pdf");
    // Without --strict such rows are only a warning: the status is 0 and all three pages are
    // written, the two with a failing barcode included.
    ASSERT_EQ(run({"--pdf", pdf, tvd}), 0) << err.join('\n').toStdString();
    EXPECT_EQ(pdfPageCount(readAll(pdf)), 3);
    const QString said = err.join('\n');
    EXPECT_TRUE(said.contains(QStringLiteral("1行目"))) << said.toStdString();
    EXPECT_TRUE(said.contains(QStringLiteral("5行目"))) << said.toStdString();
    EXPECT_FALSE(said.contains(QStringLiteral("3行目"))) << said.toStdString();

    // Strict: nothing is written, and the rows are named all the same.
    QFile::remove(pdf);
    // The same rows now fail the run. The old PDF was removed first, so finding no file proves
    // that none was written.
    EXPECT_EQ(run({"--pdf", pdf, "--strict", tvd}), 1);
    EXPECT_FALSE(QFile::exists(pdf));
    EXPECT_TRUE(err.join('\n').contains(QStringLiteral("5行目")));
    EXPECT_EQ(run({"--pdf-each", dir.path(), "--strict", tvd}), 1);

    // Data taken in by column name moves the barcode with its column.
    writeAll(path("data.csv"), QStringLiteral("電話,氏名,住所\r\n4901234567894,a,b\r\n").toUtf8());
    // The telephone column is number 3 in the document but 1 in this CSV. The strict run succeeds
    // only if the barcode follows its column by name, since the third CSV column holds "b". The
    // number has all thirteen digits, and its last, 4, is the right check digit.
    ASSERT_EQ(run({"--pdf", pdf, "--strict", "--data", path("data.csv"), tvd}), 0)
        << err.join('\n').toStdString();
}

TEST_F(CommandLine, AListsPhotosBecomePicturesAndAListTakenAgainKeepsThemByKey)
{
    // The unusual size identifies the picture later, when it has to be found again in another row
    // of another document.
    QImage photo(30, 40, QImage::Format_RGB32);
    photo.fill(Qt::darkRed);
    ASSERT_TRUE(photo.save(path("101.jpg")));
    const QString list = path("会員.csv");
    // 102.jpg is never created, so one photo name can be loaded and the other can't.
    writeAll(list, "会員番号,氏名,写真\r\n101,山田,101.jpg\r\n102,鈴木,102.jpg\r\n");
    ASSERT_EQ(run({"--import-csv", list, "--photos", "写真", path("first.tvd")}), 0);
    // A photo that can't be read is a warning of two lines, a heading and the place. The number is
    // the member's row, heading not counted, and the cell keeps the file name as text.
    EXPECT_EQ(err,
              (QStringList{"警告: 次の写真を読み込めなかったため、ファイル名のまま残しました。",
                           "  2行目「写真」: 102.jpg（ファイルが見つかりません。）"}));
    QString error;
    std::optional<Model> first = app::loadDocument(path("first.tvd"), &error);
    ASSERT_TRUE(first) << error.toStdString();
    ASSERT_TRUE(first->roster.picture(1, 3));
    EXPECT_EQ(first->roster.picture(1, 3)->size(), QSize(30, 40));
    EXPECT_EQ(first->roster.text(2, 3), u"102.jpg");

    // The list again, sorted otherwise and without photo names: 101 keeps its picture.
    writeAll(list, "会員番号,氏名,写真\r\n102,鈴木,\r\n101,山田,\r\n");
    // --key names the column whose value identifies a member. Number 101 has moved from row 1 to
    // row 2, so matching by position would give its picture to 102.
    ASSERT_EQ(run({"--import-csv", list, "--into", path("first.tvd"), "--key", "会員番号",
                   path("second.tvd")}),
              0)
        << err.join('\n').toStdString();
    std::optional<Model> second = app::loadDocument(path("second.tvd"), &error);
    ASSERT_TRUE(second) << error.toStdString();
    EXPECT_EQ(second->roster.text(2, 1), u"101");
    ASSERT_TRUE(second->roster.picture(2, 3));
    EXPECT_EQ(second->roster.picture(2, 3)->size(), QSize(30, 40));
    // Member 102 had only a file name in this cell and never a picture, so none may appear.
    EXPECT_FALSE(second->roster.picture(1, 3));

    // A column that is not there stops the run before anything is written.
    const struct
    {
        QStringList args;
        QString message;
    } refused[] = {
        {{"--import-csv", list, "--photos", "顔写真", path("x.tvd")},
         QStringLiteral("\"%1\" に列「顔写真」がありません（--photos）。").arg(list)},
        {{"--import-csv", list, "--into", path("first.tvd"), "--key", "番号", path("x.tvd")},
         QStringLiteral("列「番号」が \"%1\" と --into のファイルの両方にありません（--key）。")
             .arg(list)},
        {{"--import-csv", list, "--key", "会員番号", path("x.tvd")},
         QStringLiteral("--key は --import-csv と --into と一緒に指定してください。")},
        {{"--export-csv", path("x.csv"), "--photos", "写真", tvd},
         QStringLiteral("--photos は --import-csv か --data と一緒に指定してください。")},
    };
    for (const auto& c : refused) {
        EXPECT_EQ(run(c.args), 1) << c.args.join(' ').toStdString();
        // The whole error output is compared, so a second line or a differently worded message
        // fails too.
        EXPECT_EQ(err, QStringList{c.message});
        EXPECT_FALSE(QFile::exists(path("x.tvd")));
        EXPECT_FALSE(QFile::exists(path("x.csv")));
    }
}

// The two sheets have the same heading and differ only in the name below it, so that name tells
// which one was read. The workbook is then asked for a sheet it doesn't have, under the name of
// its own file.
TEST_F(CommandLine, ASheetOfAWorkbookIsChosenByName)
{
    const QString book = path("名簿.xlsx");
    writeAll(book, xlsxOf({{"一般", {{"氏名"}, {"山田"}}}, {"役員", {{"氏名"}, {"鈴木"}}}}));
    ASSERT_EQ(run({"--import-csv", book, "--sheet", "役員", path("board.tvd")}), 0)
        << err.join('\n').toStdString();
    QString error;
    const std::optional<Model> board = app::loadDocument(path("board.tvd"), &error);
    ASSERT_TRUE(board) << error.toStdString();
    EXPECT_EQ(board->roster.text(1, 1), u"鈴木");
    EXPECT_EQ(run({"--import-csv", book, "--sheet", "名簿", path("x.tvd")}), 1);
    ASSERT_EQ(err.size(), 1);
    EXPECT_TRUE(err[0].contains("名簿")) << err[0].toStdString();
}
