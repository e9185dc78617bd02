/*
 * Runs the program without a window: it turns arguments into one of five jobs that fill PDFs,
 * print the roster, or move it to and from CSV. wantsCommandLine looks at the raw arguments first
 * and decides between window and terminal. runCommandLine then parses them, refuses combinations
 * that make no sense and an output that is also an input, and hands over to one method of Run. The
 * jobs load their document through loadDocument; prepare adds replacement data and picks the rows,
 * and takeList serves both --data and --import-csv. Problems are reported through the caller's io
 * object, and the exit status travels back as the return value.
 */
#include "app/commandline.h"

#include "common/helpers.h"
#include "model/barcodeelement.h"
#include "model/bytesource.h"
#include "model/csv.h"
#include "model/dataimport.h"
#include "model/fieldformat.h"
#include "model/filenamepattern.h"
#include "model/sheetlayout.h"
#include "model/spreadsheet.h"
#include "model/tformdata.h"
#include "model/tvdformat.h"
#include "platform/desktop.h"
#include "printing/previewlayout.h"
#include "render/barcode.h"
#include "render/pagecomposer.h"
#include "render/rosterpages.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPaintDevice>
#include <QPainter>

namespace app {

namespace {

// A roster taken in from CSV gets the sizes a new roster has.
constexpr int NewColumnWidth = DefaultColumnWidth;
// Used only when a list replaces the roster; a roster loaded from a .tvd goes through ReadTvd
// instead.
constexpr int NewRowHeight = DefaultRowHeight;
// Handed to ReadTvd, to takeInto and to the roster print as DHeight, so all three work with the
// same header height.
constexpr int HeaderRowHeight = DefaultRowHeight;

// The roster print's paper on the command line: A4 portrait, the whole sheet printable.
const QSizeF RosterPaperMm(210, 297);

// One line for the terminal: a message box text may hold line breaks.
QString oneLine(QString text)
{
    // The pair goes first: replaced one by one, "a\r\nb" would end up with two spaces instead of
    // one.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    text.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return text.trimmed();
}

// The built-in layouts, one line each, indented under the option.
QString layoutNames()
{
    // Each name ends in its own line break, which is why the help text has nothing between %2 and
    // the line after it. The leading spaces line the names up with the option descriptions.
    QString names;
    for (const sheet::Layout& l : sheet::builtInLayouts())
        names += QStringLiteral("                              %1\n").arg(l.name);
    return names;
}

QString helpText(const QString& program)
{
    const QString p = program;
    // %1 is the program name throughout and %2 the layout list. Both go into a single arg() call,
    // which replaces them in one pass, so a program name that happens to contain "%2" is not
    // expanded again. A literal percent sign followed by a digit must not be added to this text.
    return QStringLiteral(
               "使い方:\n"
               "  %1 ファイル.tvd\n"
               "      ファイルをウィンドウで開きます。\n"
               "  %1 --pdf 出力.pdf [--rows A-B] [--include-empty] [--data 入力.csv] [--strict] "
               "ファイル.tvd\n"
               "      名簿の行ごとに書類を差し込み、1 行 1 ページの PDF に出力します。\n"
               "  %1 --pdf 出力.pdf --layout \"A4 10面 91×55mm\" [--start N] [--copies N] "
               "[--cut-marks] ファイル.tvd\n"
               "      名刺やラベルの用紙に、1 枚に何面も並べて PDF に出力します。\n"
               "  %1 --pdf-each フォルダー [--name \"{氏名}\"] [--overwrite] ファイル.tvd\n"
               "      名簿の行ごとに別の PDF をフォルダーに出力します。\n"
               "  %1 --print-roster 出力.pdf ファイル.tvd\n"
               "      名簿を表の形で A4 の PDF に出力します。\n"
               "  %1 --export-csv 出力.csv ファイル.tvd\n"
               "      名簿を CSV（UTF-8）に書き出します。\n"
               "  %1 --import-csv 入力.csv [--into 元.tvd [--key 列]] [--sheet シート] "
               "[--photos 列] 出力.tvd\n"
               "      CSV を名簿として読み込み、.tvd ファイルを作ります。\n"
               "\n"
               "オプション:\n"
               "  --pdf <出力.pdf>          差し込んだ書類を PDF に出力します。\n"
               "  --rows <A-B>              出力する行の範囲（1 から数えます）。例: 1-10、5、20-\n"
               "  --include-empty           空の行も出力します（既定では出力しません）。\n"
               "  --data <入力.csv>         名簿の代わりに CSV（.xlsx、.ods "
               "のシートも可）の\n"
               "                            データを差し込みます。CSV の 1 行目の\n"
               "                            項目名が書類の項目名をすべて含むときは項目名で、\n"
               "                            そうでないときは列の順番で対応させます。\n"
               "  --layout <面付け>         用紙 1 枚に並べる面付けの名前、または面付けを 1 行で\n"
               "                            書いたファイル。名前は次のとおりです:\n"
               "%2"
               "                            "
               "指定しないときは、ファイルに保存された面付けで出力します。\n"
               "  --start <N>               面付けで、用紙の N 面目から出力します（1 から）。\n"
               "  --copies <N>              面付けで、1 行を N 面ずつ出力します。\n"
               "  --cut-marks               面付けで、トンボ（切り取り線）を付けます。\n"
               "  --pdf-each <フォルダー>   行ごとに別の PDF をフォルダーに出力します。\n"
               "  --name <パターン>         --pdf-each のファイル名。{列名} "
               "がその行の値になります。\n"
               "                            既定は最初の項目の値です。\n"
               "  --overwrite               --pdf-each で、同じ名前のファイルを上書きします。\n"
               "  --strict                  バーコードにできない行や書式どおりに読めない値が\n"
               "                            あれば、何も出力せずに終了コード 1 で終わります\n"
               "                            （既定では代わりの枠や元の値を出力し、その行を\n"
               "                            標準エラー出力に一覧します）。\n"
               "  --print-roster <出力.pdf> 名簿を表として PDF に出力します。\n"
               "  --export-csv <出力.csv>   名簿を CSV に書き出します。\n"
               "  --import-csv <入力.csv>   CSV（.xlsx、.ods のシートも可）を名簿として\n"
               "                            読み込みます。\n"
               "  --into <元.tvd>           --import-csv "
               "で、書類と用紙をこのファイルから引き継ぎます。\n"
               "  --key <列>                --into で、この列の値が同じ行の写真を元の名簿から\n"
               "                            引き継ぎます（例: --key 会員番号）。\n"
               "  --sheet <シート>          .xlsx、.ods で読み込むシートの名前（既定は最初の\n"
               "                            シート）。--import-csv、--data と一緒に使います。\n"
               "  --photos <列>             この列のファイル名（データのファイルからの相対パス\n"
               "                            か絶対パス）の写真を読み込んで画像にします。\n"
               "                            何度でも指定できます。読めない写真は一覧し、\n"
               "                            ファイル名のまま残します。\n"
               "  -h, --help                この説明を表示します。\n"
               "  -v, --version             バージョンを表示します。\n"
               "\n"
               "エラーのときは標準エラー出力に理由を一行で表示し、終了コード 1 で終わります。\n"
               "不明なオプションや値のないオプションは終了コード 2 で終わります。\n"
               "出力ファイルは途中で失敗しても作られず、同じ名前の既存のファイルはそのまま残ります"
               "。\n")
        .arg(p, layoutNames());
}

QString sameFileMessage()
{
    return QStringLiteral("出力先が入力ファイルと同じです。別の名前を指定してください。");
}

// Tells whether two paths lead to one file, before anything is read or written. Two existing files
// are compared by canonical path, which resolves links and "..".
bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    // canonicalFilePath() is empty for a file that does not exist, so two different missing files
    // would compare equal. When either is missing, the usual case for a new output, the absolute
    // paths are compared as text.
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// Opened to be read in place: its pictures stay in it until they are drawn.
std::shared_ptr<const ByteSource> openTvd(const QString& path, QString* error)
{
    // Checked apart from opening so that a wrong name and a file that cannot be opened give
    // different messages.
    if (!QFile::exists(path)) {
        *error = QStringLiteral("ファイル \"%1\" が見つかりません。").arg(path);
        return nullptr;
    }
    std::shared_ptr<const ByteSource> file = openByteSource(path);
    if (!file)
        *error = QStringLiteral("ファイル \"%1\" を開くことができません。").arg(path);
    return file;
}

// Written next to the target and renamed over it, so a failure leaves an earlier file whole.
bool writeBytes(const QString& path, const QByteArray& bytes, QString* error)
{
    // writeWholeFile answers with the reason for a failure; an empty answer means the bytes are
    // written.
    const QString reason = writeWholeFile(path, bytes);
    if (reason.isEmpty())
        return true;
    *error = QStringLiteral("ファイル \"%1\" に書き込めません（%2）。").arg(path, oneLine(reason));
    return false;
}

// Read block by block straight into roster cells, within the window's bound, so that a large
// file is never held whole, as bytes, as text and as cells at once.
std::optional<csv::RosterRecords> readCsv(const QString& path, const QString& sheet, QString* error,
                                          QString* warning)
{
    // Opened for a workbook too, although spreadsheet::read takes the path: this way a missing or
    // unreadable file gives the same messages for both kinds of list.
    QFile file(path);
    if (!file.exists()) {
        *error = QStringLiteral("ファイル \"%1\" が見つかりません。").arg(path);
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("ファイル \"%1\" を開くことができません。").arg(path);
        return std::nullopt;
    }
    if (spreadsheet::isSpreadsheetPath(path)) {
        // A workbook's sheet (the first unless named), taken in as its CSV would be.
        csv::RosterRecords records;
        // Sheet index 0 is passed along with the name from --sheet. This branch leaves *warning
        // untouched; only the CSV reader below fills it.
        const QString reason = spreadsheet::read(path, records, {0, sheet});
        if (!reason.isEmpty()) {
            *error = QStringLiteral("\"%1\": %2").arg(path, reason);
            return std::nullopt;
        }
        // Too many cells is not part of the reader's reason, so it has to be asked of the records
        // separately, here and after the CSV read. Without this a list cut off at the bound would
        // pass for a complete one.
        if (records.tooMany()) {
            *error = QStringLiteral("\"%1\": %2").arg(path, csv::tooManyCellsMessage());
            return std::nullopt;
        }
        return records;
    }
    csv::RosterRecords records;
    // Each record is moved into the roster cells as soon as it is parsed, and the answer of add()
    // goes back to the reader.
    const auto read = csv::read(
        file, [&records](QStringList&& record, int) { return records.add(std::move(record)); });
    // Asked before the parse result: a read that broke off can leave half a record behind, and the
    // user should hear of the device error rather than of a bad line.
    if (file.error() != QFileDevice::NoError) {
        *error = QStringLiteral("ファイル \"%1\" を読み込めません。").arg(path);
        return std::nullopt;
    }
    // Once ParseError is ruled out here, the std::get for ReadInfo further down can take the other
    // result; std::get throws if the variant holds something else.
    if (const auto* e = std::get_if<csv::ParseError>(&read)) {
        *error = QStringLiteral("\"%1\" の %2 行目: %3").arg(path).arg(e->line).arg(e->message);
        return std::nullopt;
    }
    if (records.tooMany()) {
        *error = QStringLiteral("\"%1\": %2").arg(path, csv::tooManyCellsMessage());
        return std::nullopt;
    }
    *warning = std::get<csv::ReadInfo>(read).warning;
    return records;
}

// One run of one command. The public jobs return the exit status, 0 when done and 1 when not. The
// private helpers report a failure themselves and put the status into *status, so a caller just
// returns it and must not print a second message.
class Run
{
public:
    Run(const QCommandLineParser& parser, const CommandLineIo& io) : m_parser(parser), m_io(io) {}

    // Returns 1 so that a job can print its reason and leave in a single return statement.
    int fail(const QString& message) const
    {
        m_io.err(oneLine(message));
        return 1;
    }
    // Only prints: a run with warnings still ends with status 0 if nothing else goes wrong.
    void warn(const QString& message) const
    {
        m_io.err(QStringLiteral("警告: ") + oneLine(message));
    }

    int pdf(const QString& out, const QString& in) const;
    int pdfEach(const QString& folder, const QString& in) const;
    int printRoster(const QString& out, const QString& in) const;
    int exportCsv(const QString& out, const QString& in) const;
    int importCsv(const QString& csvPath, const QString& out) const;

private:
    // The document with its data taken in, and the rows chosen; nothing with *status set when
    // the run cannot start.
    std::optional<std::pair<Model, std::vector<int>>> prepare(const QString& in, int* status) const;
    // The rows whose barcodes cannot be encoded. With --strict they stop the run before
    // anything is written (*status set, true returned); otherwise they are listed at its end.
    bool refuseUnencodable(const Model& model, const std::vector<int>& rows, int* status) const;
    void listUnencodable(const Model& model, const std::vector<int>& rows) const;
    // The sheets the run fills: the file's own or those the options ask for. Nothing with
    // *status set when the options cannot be used.
    std::optional<sheet::SheetSetup> sheetSetup(const Model& model, int* status) const;
    // The list of --data or --import-csv read into the model's roster, its photos loaded (--photos)
    // and, with old given, old's pictures kept by --key. False with *status set when it cannot.
    bool takeList(const QString& listPath, Model& model, const Roster* old, int* status) const;

    // Both are references to objects of the caller, so a Run must not outlive the parser and the
    // io object it was built from.
    const QCommandLineParser& m_parser;
    const CommandLineIo& m_io;
};

// The order matters: the document is loaded, --data replaces its roster, and only then are rows
// chosen, so --rows counts rows of the new list and not of the one saved in the file.
std::optional<std::pair<Model, std::vector<int>>> Run::prepare(const QString& in, int* status) const
{
    QString error;
    std::optional<Model> model = loadDocument(in, &error);
    if (!model) {
        *status = fail(error);
        return std::nullopt;
    }
    // No old roster is passed: with --data nothing is carried over from the saved one. takeList
    // has already reported its failure and set *status.
    if (m_parser.isSet(QStringLiteral("data")) &&
        !takeList(m_parser.value(QStringLiteral("data")), *model, nullptr, status))
        return std::nullopt;

    render::RowChoice choice;
    // Empty rows are skipped unless asked for, and this holds together with --rows: the range
    // narrows the choice but does not bring empty rows back by itself.
    choice.skipEmpty = !m_parser.isSet(QStringLiteral("include-empty"));
    if (m_parser.isSet(QStringLiteral("rows"))) {
        const render::RowRangeText range =
            render::parseRowRange(m_parser.value(QStringLiteral("rows")));
        // The parser of the range reports through its error text, so from and to are used only
        // when that text is empty.
        if (!range.error.isEmpty()) {
            *status = fail(range.error);
            return std::nullopt;
        }
        choice.which = render::RowChoice::Which::Range;
        choice.from = range.from;
        choice.to = range.to;
    }
    // The result is a list of row indexes into the roster. Everything later, from problem lists to
    // file names, works on this list and not on the whole roster.
    render::RowSelection selection = render::selectRows(model->roster, choice);
    if (!selection.ok()) {
        *status = fail(selection.error);
        return std::nullopt;
    }
    // List field sizes are filled in here, before the model is handed out, because the jobs then
    // use it as const. The state stands on the first chosen row; front() relies on an accepted
    // selection holding at least one row.
    const QSize page = render::documentPageSize(*model, platform::screenPixelsPerInch());
    render::CompositionState state;
    state.currentRow = selection.rows.front();
    state.pageWidth = page.width();
    state.pageHeight = page.height();
    render::fillListFieldSizes(*model, state);
    // Both parts are moved out, so the roster and the chosen rows are not copied on their way to
    // the job.
    return std::make_pair(std::move(*model), std::move(selection.rows));
}

bool Run::refuseUnencodable(const Model& model, const std::vector<int>& rows, int* status) const
{
    // Without --strict nothing is scanned here; the same two checks then run once in
    // listUnencodable after the output is made.
    if (!m_parser.isSet(QStringLiteral("strict")))
        return false;
    // Both kinds of problem are gathered before deciding, so one strict run shows every bad
    // barcode and every unreadable value of the chosen rows together instead of stopping at the
    // first kind.
    const std::vector<barcode::RowProblem> codes = barcode::problemsOf(model, rows);
    const std::vector<field::CellProblem> cells = field::formatProblemsOf(model, rows);
    if (codes.empty() && cells.empty())
        return false;
    m_io.err(QStringLiteral("バーコードにできない行か、書式どおりに読めない値があるため、出力しま"
                            "せんでした（--strict）。"));
    // The lines are indented by two spaces under the message above them, the same form
    // listUnencodable uses.
    for (const QString& line :
         barcode::problemLines(model, codes) + field::formatProblemLines(model, cells))
        m_io.err(QStringLiteral("  ") + oneLine(line));
    *status = 1;
    return true;
}

// Runs the checks of refuseUnencodable again, but as warnings after the output exists. It prints
// nothing when both lists are empty, which is also the outcome after a --strict run that got this
// far.
void Run::listUnencodable(const Model& model, const std::vector<int>& rows) const
{
    const std::vector<barcode::RowProblem> codes = barcode::problemsOf(model, rows);
    if (!codes.empty()) {
        warn(QStringLiteral("次の行はバーコードにできなかったため、代わりの枠を出力しました。"));
        for (const QString& line : barcode::problemLines(model, codes))
            m_io.err(QStringLiteral("  ") + oneLine(line));
    }
    const std::vector<field::CellProblem> cells = field::formatProblemsOf(model, rows);
    if (!cells.empty()) {
        warn(QStringLiteral("次の値は書式どおりに読めなかったため、そのまま出力しました。"));
        for (const QString& line : field::formatProblemLines(model, cells))
            m_io.err(QStringLiteral("  ") + oneLine(line));
    }
}

// Starts from the setup saved in the document and lets options override it piece by piece. An
// option that is not given leaves the saved value alone.
std::optional<sheet::SheetSetup> Run::sheetSetup(const Model& model, int* status) const
{
    sheet::SheetSetup setup = model.document.sheetSetup();
    if (m_parser.isSet(QStringLiteral("layout"))) {
        const QString given = m_parser.value(QStringLiteral("layout"));
        std::optional<sheet::Layout> layout = sheet::findLayout(given);
        // A built-in name wins over a file of the same name. Only when no layout has that name is
        // the text taken as a path, and from a file with several layouts the first is used.
        if (!layout && QFileInfo(given).isFile()) {
            const std::vector<sheet::Layout> read = sheet::readOwnLayouts(given);
            if (!read.empty())
                layout = read.front();
        }
        if (!layout) {
            *status =
                fail(QStringLiteral("面付け \"%1\" がありません。--help で名前の一覧を表示します。")
                         .arg(given));
            return std::nullopt;
        }
        // Naming a layout switches imposition on even if the document was saved without it. The
        // run settings in setup.run stay as saved until the options below change them.
        setup.imposed = true;
        setup.layout = *layout;
    }
    // Reads one whole-number option into the given field. It returns true both when the option is
    // absent, leaving the field as it was, and when the number fits; text that is no number, such
    // as "abc", and values outside 1 to max are reported and give false.
    const auto count = [&](const char* option, int& to, int max) {
        if (!m_parser.isSet(QString::fromLatin1(option)))
            return true;
        bool ok = false;
        const int n = m_parser.value(QString::fromLatin1(option)).toInt(&ok);
        if (!ok || n < 1 || n > max) {
            *status = fail(QStringLiteral("--%1 には 1 から %2 までの数を指定してください。")
                               .arg(QString::fromLatin1(option))
                               .arg(max));
            return false;
        }
        to = n;
        return true;
    };
    // Without imposition these three options would have no effect, so they are refused instead of
    // being dropped in silence. They do work without --layout when the document itself was saved
    // with an imposed layout.
    if (!setup.imposed) {
        for (const char* o : {"start", "copies", "cut-marks"})
            if (m_parser.isSet(QString::fromLatin1(o))) {
                *status = fail(QStringLiteral("--%1 は --layout と一緒に指定してください。")
                                   .arg(QString::fromLatin1(o)));
                return std::nullopt;
            }
        return setup;
    }
    // Checked only now because the limit depends on the layout finally chosen: with 10 cells on a
    // sheet, --start 10 is accepted and --start 11 refused. The || stops at the first bad option,
    // so just one error is printed.
    if (!count("start", setup.run.start, setup.layout.cellsPerSheet()) ||
        !count("copies", setup.run.copies, 99))
        return std::nullopt;
    // The option can only turn the marks on. Marks saved in the document stay on when it is
    // absent.
    if (m_parser.isSet(QStringLiteral("cut-marks")))
        setup.run.cutMarks = true;
    return setup;
}

// Fills all chosen rows into a single PDF, either one sheet per row or several documents on a
// sheet. Everything that can refuse the run comes before the target is made, so a bad option or a
// strict refusal creates no output.
int Run::pdf(const QString& out, const QString& in) const
{
    int status = 0;
    std::optional<std::pair<Model, std::vector<int>>> prepared = prepare(in, &status);
    if (!prepared)
        return status;
    const Model& model = prepared->first;
    const std::vector<int>& rows = prepared->second;
    const std::optional<sheet::SheetSetup> setup = sheetSetup(model, &status);
    // Both helpers have set status by the time they stop the run. The sheet options are looked at
    // first, so a wrong layout is reported without scanning the rows.
    if (!setup || refuseUnencodable(model, rows, &status))
        return status;

    const QSize page = render::documentPageSize(model, platform::screenPixelsPerInch());
    // The layout keeps its paper in tenths of a millimetre while the PDF wants millimetres: a
    // width of 2100 becomes 210. Without imposition the document's own paper is used.
    const QSizeF paper = setup->imposed
                             ? QSizeF(setup->layout.paperWidth, setup->layout.paperHeight) / 10.0
                             : render::documentPaperMm(model);
    // A caller may supply its own target through the io object; it is then used in place of the
    // PDF writer and gets the model instead of paper and title. An untitled roster gives the PDF
    // the program's name as title.
    std::unique_ptr<render::SheetTarget> target =
        m_io.makeSheetTarget
            ? m_io.makeSheetTarget(out, model)
            : std::make_unique<render::PdfSheets>(
                  out, paper, model.roster.title().isEmpty() ? SoftWareName : model.roster.title());
    // Counts sheets, not rows, because progress is reported in sheets. With imposition the number
    // depends on the start cell and the copies as well as on the rows.
    const int total = setup->imposed
                          ? sheet::sheetCount(setup->layout, setup->run,
                                              sheet::documentCount(setup->run, int(rows.size())))
                          : int(rows.size());
    // Long runs say how far they are, about twenty times; short ones stay quiet.
    const int step = total >= 100 ? std::max(100, total / 20) : 0;
    // A step of 0, for fewer than 100 sheets, keeps it silent. With 250 sheets the step is 100 and
    // lines appear at 100, 200 and 250; with 10000 it is 500, which makes twenty lines. The last
    // sheet is reported even when it is no multiple of the step. It returns true on every call, as
    // the terminal run offers no cancelling.
    const auto progress = [this, step](int done, int all) {
        if (step > 0 && (done % step == 0 || done == all))
            m_io.err(QStringLiteral("%1 / %2 枚").arg(done).arg(all));
        return true;
    };
    const render::SheetRunResult result =
        setup->imposed ? render::renderImposed(model, rows, page, render::documentPaperMm(model),
                                               setup->layout, setup->run, *target, progress)
                       : render::renderSheets(model, rows, page, *target, progress);
    // Rows with substitute frames are listed only after a finished run, since the warning says
    // that the frames were put out.
    if (result.status != render::SheetRunResult::Status::Done)
        return fail(result.error);
    listUnencodable(model, rows);
    return 0;
}

// Writes one PDF for each chosen row. The saved sheet setup is not consulted: each file has the
// document's own paper, even if the document was saved with a layout of many cells.
int Run::pdfEach(const QString& folder, const QString& in) const
{
    // The folder has to exist already; it is not created here. Tested before loading, so a
    // mistyped folder costs no time on a large document.
    if (!QFileInfo(folder).isDir())
        return fail(QStringLiteral("フォルダー \"%1\" がありません。").arg(folder));
    int status = 0;
    std::optional<std::pair<Model, std::vector<int>>> prepared = prepare(in, &status);
    if (!prepared)
        return status;
    const Model& model = prepared->first;
    const std::vector<int>& rows = prepared->second;
    const Roster& roster = model.roster;
    const QString pattern = m_parser.isSet(QStringLiteral("name"))
                                ? m_parser.value(QStringLiteral("name"))
                                : rowfiles::defaultPattern(roster);
    // The names run parallel to rows: names[i] belongs to rows[i], and the loop below depends on
    // this.
    const rowfiles::RowNames named = rowfiles::namesFor(roster, rows, pattern);
    // The join text closes one brace and opens the next, so unknown names A and B appear as
    // {A}、{B} inside the braces of the message.
    if (!named.unknown.isEmpty())
        return fail(QStringLiteral("--name の {%1} にあたる項目が名簿にありません。")
                        .arg(named.unknown.join(QStringLiteral("}、{"))));
    const std::vector<QString>& names = named.names;
    if (refuseUnencodable(model, rows, &status))
        return status;
    const QDir dir(folder);
    // All names are tested before the first file is written, so a name that is taken stops the run
    // with the folder unchanged rather than half filled.
    if (!m_parser.isSet(QStringLiteral("overwrite"))) {
        for (const QString& name : names)
            if (QFileInfo::exists(dir.filePath(name)))
                return fail(QStringLiteral("\"%1\" がすでにあります。上書きするときは --overwrite "
                                           "を指定してください。")
                                .arg(dir.filePath(name)));
    }
    const QSize page = render::documentPageSize(model, platform::screenPixelsPerInch());
    const QString title = roster.title().isEmpty() ? SoftWareName : roster.title();
    const int total = int(rows.size());
    // The same rule as for --pdf, counted in files: 99 files give no progress lines, 250 give
    // lines at 100, 200 and 250.
    const int step = total >= 100 ? std::max(100, total / 20) : 0;
    // Each pass makes a fresh target and drops it at the end, so only one output is open at a time
    // however many rows there are.
    for (int i = 0; i < total; ++i) {
        const QString path = dir.filePath(names[size_t(i)]);
        std::unique_ptr<render::SheetTarget> target =
            m_io.makeSheetTarget
                ? m_io.makeSheetTarget(path, model)
                : std::make_unique<render::PdfSheets>(path, render::documentPaperMm(model), title);
        // The row list has a single entry and the progress callback is empty: progress is counted
        // here per file, not inside the renderer.
        const render::SheetRunResult result =
            render::renderSheets(model, {rows[size_t(i)]}, page, *target, {}, i);
        // A failure ends the run at this file. Those finished in earlier passes stay in the
        // folder.
        if (result.status != render::SheetRunResult::Status::Done)
            return fail(result.error);
        if (step > 0 && ((i + 1) % step == 0 || i + 1 == total))
            m_io.err(QStringLiteral("%1 / %2 件").arg(i + 1).arg(total));
    }
    listUnencodable(model, rows);
    return 0;
}

// Prints the roster itself as a table, so it loads the document directly and does without prepare:
// there is no row choice and no document page. The steps are fixed: begin the PDF, measure its
// sheet, lay out, split into pages, paint, finish.
int Run::printRoster(const QString& out, const QString& in) const
{
    QString error;
    const std::optional<Model> model = loadDocument(in, &error);
    if (!model)
        return fail(error);
    // Tested before the PDF is begun, so a roster without columns leaves no output behind.
    if ((model->roster.colCount() == 0))
        return fail(QStringLiteral("名簿に列がないため、出力できません。"));

    render::PdfSheets pdf(out, RosterPaperMm,
                          model->roster.title().isEmpty() ? SoftWareName : model->roster.title());
    // begin() has to come before measuring, because the sheet size in pixels is read from the
    // painter's device.
    QPainter* painter = pdf.begin();
    if (!painter)
        return fail(pdf.errorString());
    const QSize sheet(painter->device()->width(), painter->device()->height());
    const int screenDpi = platform::screenPixelsPerInch();
    const std::optional<printing::RosterPaper> paper = printing::rosterPaperFromPrinter(
        QPoint(render::PdfSheets::Resolution, render::PdfSheets::Resolution), sheet, screenDpi);
    // Both sizes are divisors in the scaling below, so zero must not get through. From here on the
    // PDF is open, and each early exit first calls abandon().
    if (!paper || paper->WidthSrc <= 0 || paper->HeightSrc <= 0) {
        pdf.abandon();
        return fail(QStringLiteral("用紙が大きすぎるため、名簿を出力できません。"));
    }

    // The layout and the painting both read this one input, so it must not change between them. It
    // points to the model's roster without copying it, and the model lives until the end of the
    // method.
    render::RosterPrintInput input;
    input.table = &model->roster;
    input.DHeight = HeaderRowHeight;
    input.FixColor = model->roster.fixColor();
    input.fontName = model->roster.fontName();
    input.fontSize = model->roster.fontSize();
    input.title = model->roster.title();
    input.paperWidth = paper->WidthSrc;
    input.paperHeight = paper->HeightSrc;
    input.screenDpi = screenDpi;
    // The layout is worked out once for the whole roster; the page split and each painted page
    // then share it.
    const render::RosterLayout layout = render::layoutRoster(input);
    const std::vector<render::RosterPage> pages = render::paginateRoster(input, layout);
    // Long runs say how far they are, about twenty times, as --pdf does.
    const int total = int(pages.size());
    // Fewer than 100 pages stay quiet; 3000 pages give a step of 150 and so twenty lines.
    const int step = total >= 100 ? std::max(100, total / 20) : 0;
    for (size_t i = 0; i < pages.size(); ++i) {
        // begin() has already opened the first sheet, so a new one is asked for only from the
        // second page on. Asking for it on page one would leave a blank sheet in front.
        if (i > 0 && !pdf.nextSheet()) {
            pdf.abandon();
            return fail(QStringLiteral("ファイル \"%1\" に書き込めません。").arg(out));
        }
        // Each page is stretched over the whole sheet, as the roster print does.
        painter->save();
        // Pages are laid out in paperWidth by paperHeight units and stretched to device pixels: a
        // sheet 5000 pixels wide with a paperWidth of 1000 is drawn at five times the size. The
        // save and restore around it keep the factor from multiplying up from page to page.
        painter->scale(double(sheet.width()) / input.paperWidth,
                       double(sheet.height()) / input.paperHeight);
        render::paintRosterPage(*painter, input, layout, pages[i]);
        painter->restore();
        const int done = int(i) + 1;
        if (step > 0 && (done % step == 0 || done == total))
            m_io.err(QStringLiteral("%1 / %2 ページ").arg(done).arg(total));
    }
    // The end of the PDF can still fail, so the status waits for finish() instead of being taken
    // from the painting.
    if (!pdf.finish())
        return fail(pdf.errorString());
    return 0;
}

// Writes the roster as it is stored. The whole CSV is built in memory first, and a failed load
// returns before the output is touched.
int Run::exportCsv(const QString& out, const QString& in) const
{
    QString error;
    const std::optional<Model> model = loadDocument(in, &error);
    if (!model)
        return fail(error);
    if (!writeBytes(out, csv::writeRoster(model->roster), &error))
        return fail(error);
    return 0;
}

// Shared by --data and --import-csv. A list that cannot be read, is empty or lacks a named column
// stops the run; lossy text, fields matched by position and missing photos are only warned about.
// The model may already hold the new list when this returns false, so the caller must drop it
// then.
bool Run::takeList(const QString& listPath, Model& model, const Roster* old, int* status) const
{
    QString error;
    QString lossy;
    std::optional<csv::RosterRecords> records =
        readCsv(listPath, m_parser.value(QStringLiteral("sheet")), &error, &lossy);
    if (!records) {
        *status = fail(error);
        return false;
    }
    // An empty list is refused before it touches the model, which would otherwise lose its roster
    // for nothing.
    if (records->empty()) {
        *status = fail(QStringLiteral("\"%1\" にデータがありません。").arg(listPath));
        return false;
    }
    if (!lossy.isEmpty())
        warn(QStringLiteral("\"%1\": %2").arg(listPath, lossy));
    // The records are moved in and the previous roster in the model is replaced. Whatever is still
    // needed from it has to come from old, which the caller copied beforehand.
    const QString warning = takeDataIntoDocument(model, std::move(*records));
    if (!warning.isEmpty())
        warn(warning);
    Roster& table = model.roster;
    // Comes after the new data is in, because it works on the columns the list brought along.
    if (old)
        dataimport::carryColumns(*old, table);

    // Named columns must all exist before any photo is read: a typo stops the run at once.
    std::vector<int> photoColumns;
    // values() returns one entry for each time the option was given, so --photos can name several
    // columns.
    for (const QString& name : m_parser.values(QStringLiteral("photos"))) {
        // Names are looked up in the new table, not in the old roster; a negative index means
        // there is no such column.
        const int column = dataimport::columnNamed(table, name);
        if (column < 0) {
            *status = fail(
                QStringLiteral("\"%1\" に列「%2」がありません（--photos）。").arg(listPath, name));
            return false;
        }
        photoColumns.push_back(column);
    }
    int key = -1;
    if (m_parser.isSet(QStringLiteral("key"))) {
        const QString name = m_parser.value(QStringLiteral("key"));
        key = dataimport::columnNamed(table, name);
        // Reading *old needs no null test here: runCommandLine lets --key through only with
        // --import-csv and --into, and importCsv passes an old roster exactly when --into is
        // given.
        if (key < 0 || dataimport::columnNamed(*old, name) < 0) {
            *status =
                fail(QStringLiteral(
                         "列「%1」が \"%2\" と --into のファイルの両方にありません（--key）。")
                         .arg(name, listPath));
            return false;
        }
    }
    // Relative photo names are resolved against the folder of the list, not the working directory,
    // so a list and its photos can be moved together.
    const QString folder = QFileInfo(listPath).absolutePath();
    // Pictures go straight into the table. Cells whose photo could not be loaded come back as
    // problems and do not end the run.
    std::vector<dataimport::PhotoProblem> problems =
        dataimport::loadPhotos(table, photoColumns, folder);
    if (key > 0)
        dataimport::keepPictures(*old, table, key);
    // A cell that holds a picture by now is taken off the list, so the warning names only cells
    // that still show a file name.
    std::erase_if(problems, [&table](const dataimport::PhotoProblem& p) {
        return bool(table.picture(p.row, p.column));
    });
    if (!problems.empty()) {
        warn(QStringLiteral("次の写真を読み込めなかったため、ファイル名のまま残しました。"));
        for (const QString& line : dataimport::photoProblemLines(table, problems))
            m_io.err(QStringLiteral("  ") + line);
    }
    return true;
}

// Makes a .tvd from a list. With --into the document and paper come from that file and its roster
// is replaced; without it the list goes into a new, empty model.
int Run::importCsv(const QString& csvPath, const QString& out) const
{
    QString error;
    std::optional<Model> base;
    if (m_parser.isSet(QStringLiteral("into"))) {
        std::optional<Model> loaded = loadDocument(m_parser.value(QStringLiteral("into")), &error);
        if (!loaded)
            return fail(error);
        base.emplace(std::move(*loaded));
    }
    // The loaded model is moved, not copied. The copy of its roster is made afterwards from this
    // model, and it has to be made before takeList overwrites the roster.
    Model model = base ? std::move(*base) : Model();
    // What the list replaces, for the settings and pictures that follow their names and keys.
    const std::optional<Roster> old =
        m_parser.isSet(QStringLiteral("into")) ? std::optional<Roster>(model.roster) : std::nullopt;
    int status = 0;
    // The pointer refers to the local copy, which lasts until the method returns; null tells
    // takeList that there is nothing to carry over.
    if (!takeList(csvPath, model, old ? &*old : nullptr, &status))
        return status;
    // Written as it is made, the pictures of --into copied across from their file.
    if (const QString reason = SaveTvd(model, out); !reason.isEmpty())
        return fail(
            QStringLiteral("ファイル \"%1\" に書き込めません（%2）。").arg(out, oneLine(reason)));
    return 0;
}

} // namespace

// Decides from the raw arguments whether to run in the terminal. One option that is not Qt's is
// enough for true; file names alone, or Qt options with them, give false and so open the window.
bool wantsCommandLine(int argc, const char* const* argv)
{
    // Qt's own options (-platform, -style, ...) still reach the window; any other option is the
    // command line's, and one it does not know is refused there in Japanese rather than starting
    // a window that ignores it.
    static const QStringList qtWithValue = {
        QStringLiteral("platform"),
        QStringLiteral("platformpluginpath"),
        QStringLiteral("platformtheme"),
        QStringLiteral("plugin"),
        QStringLiteral("qwindowgeometry"),
        QStringLiteral("geometry"),
        QStringLiteral("qwindowtitle"),
        QStringLiteral("title"),
        QStringLiteral("qwindowicon"),
        QStringLiteral("icon"),
        QStringLiteral("session"),
        QStringLiteral("display"),
        QStringLiteral("name"),
        QStringLiteral("style"),
        QStringLiteral("stylesheet"),
        QStringLiteral("qmljsdebugger"),
    };
    // These take no value, so the argument after them is examined as usual. In the list above, a
    // missing entry would make its option count as one of the command line's.
    static const QStringList qtFlags = {
        QStringLiteral("reverse"), QStringLiteral("testability"), QStringLiteral("widgetcount"),
        QStringLiteral("nograb"),  QStringLiteral("dograb"),      QStringLiteral("sync"),
    };
    // Starts at 1 because argv[0] is the program itself.
    for (int i = 1; i < argc; ++i) {
        QString arg = QString::fromLocal8Bit(argv[i]);
        // After a bare "--" everything is a file name by convention, so options further on no
        // longer count.
        if (arg == QStringLiteral("--"))
            return false;
        // A lone "-" is treated as a plain argument, not as an option.
        if (!arg.startsWith(QLatin1Char('-')) || arg.size() == 1)
            continue;
        // Qt takes its options with one dash or two, so both spellings are cut down to the bare
        // name before the lookup.
        arg.remove(0, arg.startsWith(QStringLiteral("--")) ? 2 : 1);
        // Must be noted before the next line cuts the value off: "-style=fusion" carries its value
        // with it, while "-style fusion" has it in the next argument.
        const bool hasValue = arg.contains(QLatin1Char('='));
        arg = arg.section(QLatin1Char('='), 0, 0);
        if (qtWithValue.contains(arg)) {
            // Steps over the value so that it is not examined itself. For "-platform offscreen
            // --pdf a.pdf" the loop sees platform, skips offscreen, and returns true at --pdf.
            if (!hasValue)
                ++i;
            continue;
        }
        if (!qtFlags.contains(arg))
            return true;
    }
    return false;
}

// Loads a .tvd into a fresh model, or fills *error and returns nothing. All jobs that need a
// document come through here, so a change to what loading does applies to each of them.
std::optional<Model> loadDocument(const QString& path, QString* error)
{
    std::shared_ptr<const ByteSource> file = openTvd(path, error);
    if (!file)
        return std::nullopt;
    // Ownership of the opened file passes to the reader. It stays shared because pictures are
    // fetched from it later, so the file has to remain readable while the model is in use.
    TvdResult result = ReadTvd(std::move(file), HeaderRowHeight);
    if (const auto* e = std::get_if<TvdError>(&result)) {
        *error = QStringLiteral("\"%1\": %2").arg(path, e->message);
        return std::nullopt;
    }
    Model model;
    TakeTvdContent(std::move(std::get<TvdContent>(result)), model);
    // List fields of older files are drawn as list fields, as the designer takes them in.
    Document& doc = model.document;
    // Elements are changed in place by index and their number stays the same, so the loop can run
    // over the document while editing it.
    for (size_t i = 0; i < doc.size(); ++i)
        if (doc.element(i).Syu == ElementKind::OldList)
            doc.change(i, [](RPaperData& e) { e.Syu = ElementKind::List; });
    model.FileData.FileName = path;
    return model;
}

// Replaces the roster with the records and ties the document's fields to the new columns, by name
// if possible. Returns a warning to show, or an empty string when the names matched; it has no
// failure of its own.
QString takeDataIntoDocument(Model& model, csv::RosterRecords&& records)
{
    // Matched first, while the model still has its old roster and the records still have their
    // header; the next line moves the records away and replaces the roster.
    const dataimport::ColumnMatch match = dataimport::matchColumns(model, records.header());
    records.takeInto(model.roster, NewColumnWidth, NewRowHeight, HeaderRowHeight);
    // Without a full match by name the fields are left as they are, so each keeps its column
    // number and takes whatever the list has there. The missing names are quoted in the warning.
    if (!match.byName) {
        QStringList quoted;
        for (const QString& name : match.missing)
            quoted << QStringLiteral("「%1」").arg(name);
        return QStringLiteral(
                   "CSV の 1 行目に書類の項目名 %1 が見つからないため、列の順番で差し込みます。")
            .arg(quoted.join(QString()));
    }
    // Done after the new roster is in place: from now on the fields refer to the list's column
    // numbers.
    dataimport::pointFields(model.document, match);
    return {};
}

// Parses and checks everything before a file is read, then starts one job. Status 2 is kept for
// unknown options and option values that do not parse; options that parse but do not go together
// return 1, like a failed run.
int runCommandLine(const QStringList& arguments, const CommandLineIo& io)
{
    QCommandLineParser parser;
    // Makes "-pdf" mean the same as "--pdf". In Qt's default mode a single dash would be read as
    // the separate short options p, d and f.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QString file = QStringLiteral("ファイル");
    // An option with a value name takes a value; one without is a plain flag. The descriptions
    // stay empty because helpText is written by hand, so a new option has to be added there as
    // well.
    parser.addOptions({
        {QStringLiteral("pdf"), QString(), file},
        {QStringLiteral("pdf-each"), QString(), QStringLiteral("フォルダー")},
        {QStringLiteral("name"), QString(), QStringLiteral("パターン")},
        {QStringLiteral("overwrite"), QString()},
        {QStringLiteral("layout"), QString(), QStringLiteral("面付け")},
        {QStringLiteral("start"), QString(), QStringLiteral("N")},
        {QStringLiteral("copies"), QString(), QStringLiteral("N")},
        {QStringLiteral("cut-marks"), QString()},
        {QStringLiteral("rows"), QString(), QStringLiteral("A-B")},
        {QStringLiteral("include-empty"), QString()},
        {QStringLiteral("strict"), QString()},
        {QStringLiteral("data"), QString(), file},
        {QStringLiteral("print-roster"), QString(), file},
        {QStringLiteral("export-csv"), QString(), file},
        {QStringLiteral("import-csv"), QString(), file},
        {QStringLiteral("into"), QString(), file},
        {QStringLiteral("sheet"), QString(), QStringLiteral("シート")},
        {QStringLiteral("photos"), QString(), QStringLiteral("列")},
        {QStringLiteral("key"), QString(), QStringLiteral("列")},
        {{QStringLiteral("h"), QStringLiteral("help")}, QString()},
        {{QStringLiteral("v"), QStringLiteral("version")}, QString()},
    });
    parser.addPositionalArgument(file, QString());

    // Only the file name of the program is shown in help and messages, without its folder.
    const QString program =
        arguments.isEmpty() ? QStringLiteral("tavelin") : QFileInfo(arguments.front()).fileName();
    // Does the same as Run::fail, for the checks that come before there is a Run.
    auto fail = [&io](const QString& message) {
        io.err(oneLine(message));
        return 1;
    };
    const QString seeHelp = QStringLiteral("（%1 --help で使い方を表示します）").arg(program);
    // A mistyped command line is told apart from a failed run by its status, as shells do.
    constexpr int UsageError = 2;
    // parse() only reports failure, unlike process(), which would print its own text and end the
    // program.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            // As typed (--pfd), not as the parser names it (pfd).
            QString typed = unknown.front();
            // Looks for the argument that ends in a dash and the unknown name once its value is
            // cut off. For "--pfd=a.pdf" the parser names pfd, "--pfd" ends in "-pfd", and so
            // "--pfd" is shown.
            for (const QString& a : arguments.mid(1))
                if (a.startsWith(QLatin1Char('-')) &&
                    a.section(QLatin1Char('='), 0, 0).endsWith(QLatin1Char('-') + typed))
                    typed = a.section(QLatin1Char('='), 0, 0);
            // Called for its message only; the 1 it returns is dropped in favour of the usage
            // status.
            fail(QStringLiteral("不明なオプション \"%1\" です。").arg(typed) + seeHelp);
            return UsageError;
        }
        // No name was unknown, so the trouble lies with an option's value.
        fail(QStringLiteral("オプションの値がありません。") + seeHelp);
        return UsageError;
    }
    // Help and version come before the checks on commands and files, so they work alone or beside
    // any other options that parse. They go to io.out, while errors go to io.err.
    if (parser.isSet(QStringLiteral("help"))) {
        io.out(helpText(program));
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        io.out(QStringLiteral("%1 %2").arg(SoftWareName, SoftVersion));
        return 0;
    }

    const QStringList commands = {QStringLiteral("pdf"), QStringLiteral("pdf-each"),
                                  QStringLiteral("print-roster"), QStringLiteral("export-csv"),
                                  QStringLiteral("import-csv")};
    QStringList chosen;
    for (const QString& c : commands)
        if (parser.isSet(c))
            chosen << c;
    // No command and two commands are refused alike, so front() below has exactly one to return.
    if (chosen.size() != 1)
        return fail(QStringLiteral("--pdf、--pdf-each、--print-roster、--export-csv、--import-csv "
                                   "のどれか一つを指定してください。") +
                    seeHelp);
    const QString command = chosen.front();
    // The two commands that fill the document with rows; row choice, --data and --strict make
    // sense only for them.
    const bool fills = command == QStringLiteral("pdf") || command == QStringLiteral("pdf-each");
    // From here to --key, an option that the chosen command would not use is refused rather than
    // ignored, so nobody takes it to have worked. The first misplaced option ends the run.
    for (const QString& o : {QStringLiteral("rows"), QStringLiteral("include-empty"),
                             QStringLiteral("data"), QStringLiteral("strict")})
        if (parser.isSet(o) && !fills)
            return fail(QStringLiteral("--%1 は --pdf と一緒に指定してください。").arg(o));
    for (const QString& o : {QStringLiteral("layout"), QStringLiteral("start"),
                             QStringLiteral("copies"), QStringLiteral("cut-marks")})
        if (parser.isSet(o) && command != QStringLiteral("pdf"))
            return fail(QStringLiteral("--%1 は --pdf と一緒に指定してください。").arg(o));
    for (const QString& o : {QStringLiteral("name"), QStringLiteral("overwrite")})
        if (parser.isSet(o) && command != QStringLiteral("pdf-each"))
            return fail(QStringLiteral("--%1 は --pdf-each と一緒に指定してください。").arg(o));
    if (parser.isSet(QStringLiteral("into")) && command != QStringLiteral("import-csv"))
        return fail(QStringLiteral("--into は --import-csv と一緒に指定してください。"));
    // True when a list is read from a file, which is what --sheet and --photos act on. --data
    // counts only together with a command that fills.
    const bool readsList =
        command == QStringLiteral("import-csv") || (fills && parser.isSet(QStringLiteral("data")));
    for (const QString& o : {QStringLiteral("sheet"), QStringLiteral("photos")})
        if (parser.isSet(o) && !readsList)
            return fail(
                QStringLiteral("--%1 は --import-csv か --data と一緒に指定してください。").arg(o));
    // Both conditions are needed: takeList looks the key up in the roster of --into and reads it
    // without a null test.
    if (parser.isSet(QStringLiteral("key")) &&
        !(command == QStringLiteral("import-csv") && parser.isSet(QStringLiteral("into"))))
        return fail(QStringLiteral("--key は --import-csv と --into と一緒に指定してください。"));

    const QStringList files = parser.positionalArguments();
    const bool writesTvd = command == QStringLiteral("import-csv");
    if (files.size() != 1)
        return fail((writesTvd ? QStringLiteral("出力するファイル（.tvd）を一つ指定してください。")
                               : QStringLiteral("入力ファイル（.tvd）を一つ指定してください。")) +
                    seeHelp);
    const QString tvd = files.front();
    // The value of the command option changes its role: it is the list to read for --import-csv,
    // and the output file or folder for the other commands. The positional file is the opposite
    // end.
    const QString given = parser.value(command);
    // Never write a result over a file the run reads.
    QStringList inputs;
    // For an import the .tvd is the output, so the list and the --into file are compared with it.
    // --into therefore cannot name the output file itself.
    if (writesTvd) {
        inputs << given;
        if (parser.isSet(QStringLiteral("into")))
            inputs << parser.value(QStringLiteral("into"));
        for (const QString& in : inputs)
            if (sameFile(in, tvd))
                return fail(sameFileMessage());
    } else {
        // Here the .tvd and the --data list are the inputs, compared with the path given to the
        // command.
        inputs << tvd;
        if (parser.isSet(QStringLiteral("data")))
            inputs << parser.value(QStringLiteral("data"));
        for (const QString& in : inputs)
            if (sameFile(in, given))
                return fail(sameFileMessage());
    }

    // Holds references to the parser and io above; it is used up within this function, so they
    // outlive it.
    const Run run(parser, io);
    if (command == QStringLiteral("pdf"))
        return run.pdf(given, tvd);
    if (command == QStringLiteral("pdf-each"))
        return run.pdfEach(given, tvd);
    if (command == QStringLiteral("print-roster"))
        return run.printRoster(given, tvd);
    if (command == QStringLiteral("export-csv"))
        return run.exportCsv(given, tvd);
    // Only --import-csv is left, since exactly one of the five commands was chosen. A command
    // added to the list above needs its own branch before this line, or it would run as an import.
    return run.importCsv(given, tvd);
}

} // namespace app
