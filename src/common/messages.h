#pragma once

#include <QString>
#include <vector>

// Every text the program shows in a message box, lead lines and the reasons shown under them,
// in one place: the guide's page of messages (data/guide/messages.html) explains each, and a
// test holds the two together. Templates keep their %1, filled in where they are shown. Defined
// here, the lowest layer, so that the model's reasons and the windows' questions share it.
namespace messages {

// -------------------------------------------------------------------- files (.tvd, CSV, PDF)
inline const QString SaveChanges = QStringLiteral("変更内容を保存しますか？");
// %1 is the file's name.
inline const QString Overwrite = QStringLiteral("%1は、すでに存在します。\r\n上書きしますか？");
// %1 is the path, %2 the reason.
inline const QString SaveFailed = QStringLiteral("ファイルを保存できませんでした。\r\n%1\r\n%2");
// A lead line; the reason follows on the next line. %1 is the path.
inline const QString CannotOpen = QStringLiteral("ファイル \"%1\" を開くことができません。");
inline const QString FileNotFound = QStringLiteral("ファイル \"%1\" が見つかりません。");
inline const QString NotAFile =
    QStringLiteral("ファイルではないため、位置を指定して読むことができません。");
inline const QString DamagedFile =
    QStringLiteral("ファイルが壊れています。読み込むことができません。");
// %1 is the program's name, %2 its version.
inline const QString NewerVersion =
    QStringLiteral("このファイルは、\r\n%1 Ver%2\r\nでは、読み込むことができません。");
inline const QString UndecodablePictures =
    QStringLiteral("読み込めない画像が %1 個ありました。\r\n"
                   "その画像は表示されませんが、データは保存されます。");
// %1 is the text that should have been a number.
inline const QString NotANumber = QStringLiteral("'%1' は正しい数値ではありません。");
// The last line of a list cut short.
inline const QString AndMore = QStringLiteral("ほか %1 件");

// -------------------------------------------------------------------- why a file was not written
inline const QString DiskFull = QStringLiteral("ディスクの空き容量が足りません");
inline const QString QuotaExceeded = QStringLiteral("ディスクの使用量の上限を超えました");
inline const QString FileTooBig = QStringLiteral(
    "ファイルの大きさの上限を超えました。ディスクの空き容量が足りない可能性があります");
inline const QString WriteNotAllowed = QStringLiteral("書き込みが許されていません");
inline const QString ReadOnlyPlace = QStringLiteral("読み取り専用の場所には書き込めません");
inline const QString NoFolder = QStringLiteral("フォルダーがありません");
inline const QString FolderOfThatName = QStringLiteral("同じ名前のフォルダーがあります");
inline const QString NameTooLong = QStringLiteral("ファイル名が長すぎます");
inline const QString DiskIoFailed = QStringLiteral("ディスクの読み書きに失敗しました");
inline const QString WriteFailed = QStringLiteral("書き込みに失敗しました");
// %1 is the system's own words.
inline const QString WriteFailedBecause = QStringLiteral("書き込みに失敗しました: %1");

// -------------------------------------------------------------------- the roster
inline const QString TwoOrMoreDropped =
    QStringLiteral("２つ以上のファイルを、ドラッグドロップすることは、できません。");
inline const QString NoCellForPicture =
    QStringLiteral("画像を入力するセルが、選択されていません。");

// -------------------------------------------------------------------- taking data in
// %1 is the line; the reason follows on the next line.
inline const QString CsvLineUnreadable = QStringLiteral("CSVファイルの%1行目を読み込めません。");
inline const QString CsvUnclosedQuote = QStringLiteral("引用符（\"）が閉じられていません。");
inline const QString CsvUnknownEncoding =
    QStringLiteral("UTF-8としてもシフトJIS（CP932）としても読めない文字があります。");
inline const QString CsvCannotReread = QStringLiteral("ファイルを読み直せません。");
// %1 is the number of bytes, %2 the lines ("3、7 行目").
inline const QString CsvBytesReplaced = QStringLiteral(
    "UTF-8として読めないバイトが %1 個あったため、「\uFFFD」に置き換えて読み込みました（%2）。");
inline const QString TooManyCells = QStringLiteral("行数または列数が大きすぎます。");
inline const QString SheetWithoutItems = QStringLiteral("シートに項目がありません。");
inline const QString CsvWithoutItems = QStringLiteral("CSVファイルに項目がありません。");
// %1 is the missing names, each in 「」.
inline const QString MatchedByOrder = QStringLiteral(
    "データの 1 行目に書類の項目名 %1 が見つからないため、列の順番で対応させました。");
inline const QString PhotosLeftAsNames =
    QStringLiteral("次の写真を読み込めなかったため、ファイル名のまま残しました。");
inline const QString PhotoNotFound = QStringLiteral("ファイルが見つかりません。");
inline const QString NotWorkbook =
    QStringLiteral("表計算のファイル（.xlsx または .ods）として読めません。");
// %1 is the part of the workbook, %2 its line.
inline const QString WorkbookLineDamaged =
    QStringLiteral("ファイルが壊れています（%1 の %2 行目が読めません）。");
inline const QString NoSheetNamed = QStringLiteral("シート \"%1\" がありません。");
inline const QString NoSheetNumbered = QStringLiteral("%1 番目のシートがありません。");
inline const QString NotZip = QStringLiteral(
    "ファイルが壊れているか、表計算のファイルではありません（ZIP として読めません）。");
inline const QString ZipPartDamaged =
    QStringLiteral("ファイルが壊れています（%1 の中身が正しくありません）。");
inline const QString ZipPartMissing = QStringLiteral("ファイルが壊れています（%1 がありません）。");
inline const QString ZipTooLarge =
    QStringLiteral("ファイルが大きすぎるか壊れています（展開後の大きさが上限を超えます）");

// -------------------------------------------------------------------- pictures
inline const QString PictureLoadFailed =
    QStringLiteral("この画像ファイルをよみこむことができませんでした。");
inline const QString PictureSaveFailed = QStringLiteral("画像を保存できませんでした。");
inline const QString ImageCannotOpen = QStringLiteral("ファイルを開けませんでした。");
inline const QString ImageDamaged =
    QStringLiteral("画像ファイルが壊れているか、途中で切れています。");
inline const QString ImageUnknownFormat =
    QStringLiteral("対応していない形式のファイルです。読み込める画像は BMP, JPEG, PNG, GIF, WebP, "
                   "TIFF, HEIC です。");
// %1 × %2 is the picture's size in pixels.
inline const QString ImageTooLargeSized =
    QStringLiteral("画像が大きすぎて読み込めません（%1 × %2 ピクセル）。");
inline const QString ImageTooLarge = QStringLiteral("画像が大きすぎて読み込めません。");
inline const QString ImageDataTooLarge = QStringLiteral("画像が大きすぎます。");
inline const QString ImageDataShort = QStringLiteral("画像データが足りません。");
inline const QString ImageDataEmpty = QStringLiteral("画像データがありません。");
inline const QString ImageDataCut = QStringLiteral("画像データが途中で切れています。");

// -------------------------------------------------------------------- printing
inline const QString PreviewPaperTooLarge =
    QStringLiteral("用紙が大きすぎるため、印刷プレビューを作成できません。");
inline const QString PrintNotStarted = QStringLiteral("印刷を開始できませんでした。");
inline const QString PrintNotStartedCheckPrinter =
    QStringLiteral("印刷を開始できませんでした。プリンターを確認してください。");
inline const QString PrintFailed = QStringLiteral("印刷できませんでした。");
inline const QString NoPageToPrint = QStringLiteral("印刷する書類のページがありません。");

// -------------------------------------------------------------------- printing and PDF by rows
inline const QString NoShownRow = QStringLiteral("表示中の行がありません。");
inline const QString RangeStartBelowOne = QStringLiteral("範囲の始めは 1 以上にしてください。");
inline const QString RangeReversed = QStringLiteral("範囲の始めが終わりより後ろにあります。");
// %1-%2 is the range, %3 the roster's rows.
inline const QString RangeOutsideRoster =
    QStringLiteral("範囲 %1-%2 に名簿の行がありません（名簿は %3 行です）。");
inline const QString RosterWithoutRows = QStringLiteral("名簿に行がありません。");
inline const QString ChosenRowsEmpty =
    QStringLiteral("出力する行がありません（選んだ行はすべて空です）。");
// %1 is what was typed.
inline const QString RangeUnreadable = QStringLiteral("行の範囲 \"%1\" が読めません（例: 1-10）。");
inline const QString NoRowToOutput = QStringLiteral("出力する行がありません。");
inline const QString DocumentPaperInvalid =
    QStringLiteral("書類の用紙の大きさが正しくありません。");
// %1 is the path, %2 the reason.
inline const QString CannotWriteFile = QStringLiteral("ファイル \"%1\" に書き込めません（%2）。");
inline const QString PdfNotMade = QStringLiteral("PDF を作れません");
inline const QString SheetNotOutput = QStringLiteral("%1 枚目を出力できませんでした。");
inline const QString CellsBelowOne = QStringLiteral("列と行の数は 1 以上にしてください。");
// %1 is the most a sheet holds.
inline const QString TooManyCellsOnSheet = QStringLiteral("1 枚の面の数は %1 までです。");
inline const QString PaperSizeMissing = QStringLiteral("用紙の大きさを入力してください。");
inline const QString CellSizeMissing = QStringLiteral("1 面の大きさを入力してください。");
inline const QString CellsOverlap =
    QStringLiteral("面が重なっています。間隔を 1 面の大きさ以上にしてください。");
inline const QString CellsOffPaper = QStringLiteral("面が用紙からはみ出しています。");
inline const QString BarcodeRowsFramed =
    QStringLiteral("次の行はバーコードにできなかったため、代わりの枠を出力しました。");
inline const QString ValuesAsTyped =
    QStringLiteral("次の値は書式どおりに読めなかったため、そのまま出力しました。");
// %1 is the path, %2 the reason.
inline const QString LayoutsNotSaved = QStringLiteral("面付けを保存できませんでした。\r\n%1\r\n%2");
// %1 is the unknown names, joined by "}、{".
inline const QString UnknownNameItems =
    QStringLiteral("ファイル名の {%1} にあたる項目が名簿にありません。");
inline const QString FilesExist =
    QStringLiteral("%1 個のファイルがすでにあります。\r\n上書きしますか？");

// -------------------------------------------------------------------- barcodes and formats
// One line of a list under BarcodeRowsFramed: %1 is the row, %2 the problem; the value follows.
inline const QString BarcodeProblemLine = QStringLiteral("%1行目: %2");
inline const QString BarcodeValue = QStringLiteral("（値: %1）");
// %1 is the error correction level (L, M, Q, H).
inline const QString QrTooLong = QStringLiteral("QRコード（誤り訂正 %1）には長すぎます");
// %1 is the kind of barcode, as in "Code 39 " or "データマトリックス".
inline const QString BarcodeTooLong = QStringLiteral("%1には長すぎます");
// %2 is the character in 「」, or its code.
inline const QString BarcodeUnusableCharacter = QStringLiteral("%1に使えない文字があります（%2）");
inline const QString CharacterCode = QStringLiteral("コード %1");
inline const QString BarcodeUnusableData = QStringLiteral("%1に使えないデータです");
inline const QString CheckDigitWrong = QStringLiteral("チェックディジットが違います");
// %2 is the encoder's own words.
inline const QString BarcodeNotMade = QStringLiteral("%1を作れませんでした（%2）");
inline const QString EanDigits = QStringLiteral("%1には数字%2桁か%3桁が必要です");
inline const QString CheckDigitShouldBe =
    QStringLiteral("チェックディジットが違います（正しくは %1）");
inline const QString BarcodeDataEmpty = QStringLiteral("データが空です");
inline const QString BarcodeNoMemory = QStringLiteral("メモリが足りません");
inline const QString BarcodeNoColumn = QStringLiteral("列 %1 がありません");
inline const QString BarcodeNoRow = QStringLiteral("行がありません");
inline const QString BarcodePictureCell = QStringLiteral("画像のセルはバーコードにできません");
// One line of a list under ValuesAsTyped: %1 the row, %2 the item, %3 the value, %4 what it
// should have been (FormatAsDate, FormatAsNumber).
inline const QString FormatProblemLine = QStringLiteral("%1行目「%2」: 「%3」は%4として読めません");
inline const QString FormatAsDate = QStringLiteral("日付");
inline const QString FormatAsNumber = QStringLiteral("数値");
inline const QString FormatAsValue = QStringLiteral("値");
// An item without a name, by its column.
inline const QString ColumnNumbered = QStringLiteral("%1列目");
// One line of a list under PhotosLeftAsNames: %1 the row, %2 the item, %3 the file, %4 why.
inline const QString PhotoProblemLine = QStringLiteral("%1行目「%2」: %3（%4）");

// -------------------------------------------------------------------- the navigator
// Lead lines; the path and the reason follow, each on a line of its own.
inline const QString NaviOptionUnread = QStringLiteral("ナビゲーションの設定を読み込めません。");
inline const QString NaviOptionUnsaved = QStringLiteral("ナビゲーションの設定を保存できません。");

struct Entry
{
    const QString& text;
    // Where it comes up, as the guide's page groups it.
    const char* where;
};

// All of the above, in the order of the guide's page.
const std::vector<Entry>& all();

} // namespace messages
