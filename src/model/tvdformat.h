#pragma once

#include "common/messages.h"
#include "model/model.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>
#include <variant>

class ByteSource;
class QIODevice;

// The .tvd file: length-prefixed blocks of code page 932 comma text and embedded JPEG files.
// A character the code page lacks is kept in its text as a numeric character reference
// (platform::toCp932Lossless), which other readers of the format show as it is.
// Reading is a pure function from a file's bytes to a complete new content, so a damaged file
// can never leave the open roster and document half replaced. The text blocks are read and
// decoded; the pictures are left where they are (see Picture), only their headers read.

// Everything a file replaces when it is taken.
struct TvdContent
{
    QString FileHeaderSoftName;
    QString FileHeaderVer;
    std::optional<QString> Title; // absent when the header has only two lines

    // With the font the file names and, when it has them, the roster print's paper texts; the
    // title is apart.
    Roster roster;

    std::vector<RPaperData> PaperData;
    std::vector<PictureRef> PicData;

    QString MemoPrinterNamePaper;
    RPaperSettingTexts PaperSetting; // only the four texts the file carries are meaningful
    bool hasListSetting = false;     // files before 0.2 end after the document settings
    QString MemoPrinterNameList;

    // How the rows fill a sheet of stock, kept after the end of the format; one document per
    // sheet when the file keeps none.
    sheet::SheetSetup sheetSetup;
    // Where the format ends: a reader of the format reads nothing beyond this offset.
    qint64 formatEnd = 0;

    // Roster and document pictures that cannot be shown (found from their headers and the size
    // of their data, without decoding them): they keep their bytes and draw nothing.
    int undecodablePictures = 0;
};

struct TvdError
{
    enum Kind {
        Damaged,      // cut short, lying about a length, missing lines, header out of range
        Conversion,   // a version that is not a number
        NewerVersion, // written by a later version of the program
    };
    Kind kind = Damaged;
    QString message;
};

using TvdResult = std::variant<TvdContent, TvdError>;

inline const QString DamagedFileMessage = messages::DamagedFile;
QString newerVersionMessage();

// headerRowHeight is the roster's current header row height, given to row 0. The pictures read
// keep the source, an open file staying open for as long as any of them is left.
TvdResult ReadTvd(std::shared_ptr<const ByteSource> source, int headerRowHeight);
// A file already in memory (the fuzzer, tests): its pictures keep the bytes.
TvdResult ReadTvd(const QByteArray& bytes, int headerRowHeight);

// Puts what a read file replaces into the model: roster, title and font, elements, pictures and
// the printer-setting texts the file carries (the roster print's only when the file has them).
// What the file does not hold (folders, fixed colours, paper sizes) stays as it was.
void TakeTvdContent(TvdContent&& content, Model& model);

// The title from the first bytes of a file (the header block only; nothing after it is needed,
// and the version is not checked, so files of later versions are listed too). Empty when the
// header has no title line; nothing when the header block is damaged (its length out of range,
// cut short, or fewer than two lines).
std::optional<QString> ReadTvdTitle(const QByteArray& firstBytes);
// How many bytes of a file ReadTvdTitle can need.
constexpr int TvdTitleBytes = 4 + 1000;

// Writes the open file. The title is shortened if needed so that the header block stays
// within the 1000 bytes every reader accepts. A picture that cannot be encoded, or read from
// its file, is written as an empty entry and its reason put into *pictureError, so a caller
// that saves can refuse the bytes.
QByteArray WriteTvd(const Model& model, QString* pictureError = nullptr);

// Where the writer put the bytes of a picture left in a file.
struct TvdPicturePlace
{
    PictureRef picture;
    qint64 offset = 0;
};
struct TvdStreamed
{
    bool complete = false; // every byte was handed to the device
    QString error;         // why not, for a picture; a write refused is the device's to tell
    qint64 size = 0;       // bytes handed on
    std::vector<TvdPicturePlace> placed; // where each picture left in a file went
};
// The same bytes written into out block by block, the pictures left in a file copied across in
// pieces, so that neither the file nor its pictures are ever whole in memory. Stops at the
// first picture that cannot be encoded or read, or the first write out refuses.
TvdStreamed WriteTvd(const Model& model, QIODevice& out);

// Saves the open file to path through OutputFile: complete or not at all, an earlier file left
// as it was on failure. Afterwards the pictures left in the file they were read from are read
// from the file just written, so that the earlier one (replaced, still open) can go. Returns the
// reason of a failure in Japanese, empty on success; a failed save changes nothing.
QString SaveTvd(const Model& model, const QString& path);
// Whether the title is saved whole: escaped and in code page 932 it leaves the header block
// within those 1000 bytes.
bool TitleFitsHeader(const QString& title);

// The escapes of texts that may hold line breaks or commas. Lone CR or LF become CR LF first,
// because a reader ends a line at either.
QString HenkanFileData(const QString& text);
QString ReturnFileData(const QString& text);

// Lines of a decoded text block: CR LF, a lone CR or a lone LF ends a line.
QStringList blockLines(const QString& text);
