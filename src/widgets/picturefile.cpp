/*
 * Builds the filter strings of two open-picture dialogs, turns a chosen picture file into a
 * picture, and works out the size at which a picture is shown. The filters are put together once,
 * at start-up, from one set of entries, so they differ only in the order of the formats. Loading
 * looks at the extension before it touches the file, and a refused extension and a failed read end
 * in the same warning. The size calculation stands apart from both and works on plain numbers.
 */
#include "widgets/picturefile.h"

#include "common/decimal.h"
#include "common/helpers.h"
#include "common/messages.h"
#include "platform/imagecodec.h"

#include <algorithm>

namespace widgets {

namespace {

struct FilterEntry
{
    QString description;
    QStringList extensions;
};

// Files on Linux are named in either case (a camera writes IMG_0001.JPG, a phone IMG_0001.HEIC)
// and the file dialog matches patterns case-sensitively, so each extension is listed both ways.
QString pictureFilter(const QList<FilterEntry>& entries)
{
    // With bothCases, {"tif", "tiff"} becomes "*.tif;*.TIF;*.tiff;*.TIFF"; without it the
    // upper-case forms are left out, which is the form used in the labels.
    const auto patterns = [](const QStringList& extensions, bool bothCases) {
        QStringList list;
        for (const QString& e : extensions) {
            list << QStringLiteral("*.") + e;
            if (bothCases)
                list << QStringLiteral("*.") + e.toUpper();
        }
        return list.join(QLatin1Char(';'));
    };
    QStringList all;
    for (const FilterEntry& entry : entries)
        all << entry.extensions;
    QStringList parts;
    // Labels and pattern lists alternate, separated by '|', and the entry for all pictures comes
    // first. A '|' inside a description would shift every pair after it.
    parts << QStringLiteral("すべて (%1)").arg(patterns(all, false)) << patterns(all, true);
    for (const FilterEntry& entry : entries)
        parts << QStringLiteral("%1 (%2)").arg(entry.description, patterns(entry.extensions, false))
              << patterns(entry.extensions, true);
    return parts.join(QLatin1Char('|'));
}

const FilterEntry Gif{QStringLiteral("GIF 画像"), {QStringLiteral("gif")}};
const FilterEntry Png{QStringLiteral("Portable Network Graphics"), {QStringLiteral("png")}};
const FilterEntry Jpg{QStringLiteral("JPEG イメージファイル"), {QStringLiteral("jpg")}};
const FilterEntry Jpeg{QStringLiteral("JPEG イメージファイル"), {QStringLiteral("jpeg")}};
const FilterEntry Bmp{QStringLiteral("ビットマップ"), {QStringLiteral("bmp")}};
const FilterEntry Webp{QStringLiteral("WebP 画像"), {QStringLiteral("webp")}};
const FilterEntry Tiff{QStringLiteral("TIFF 画像"),
                       {QStringLiteral("tif"), QStringLiteral("tiff")}};
const FilterEntry Heic{QStringLiteral("HEIC 画像"),
                       {QStringLiteral("heic"), QStringLiteral("heif")}};

} // namespace

// The entries above must stay defined before the filters: within one source file, globals are
// initialised in the order they are written.
const QString RosterPictureFilter = pictureFilter({Gif, Png, Jpg, Jpeg, Bmp, Webp, Tiff, Heic});

const QString ListPicPictureFilter = pictureFilter({Bmp, Jpg, Jpeg, Png, Gif, Webp, Tiff, Heic});

const QString PictureLoadFailedMessage = messages::PictureLoadFailed;

QString pictureLoadFailedText(const QString& reason)
{
    return reason.isEmpty() ? PictureLoadFailedMessage
                            : PictureLoadFailedMessage + QLatin1Char('\n') + reason;
}

PictureRef GetBMP(const QString& FN, platform::Dialogs& dialogs)
{
    // An extension offered by the filters but absent from this list would be refused without the
    // file being read.
    static const QStringList accepted = {QStringLiteral("bmp"),  QStringLiteral("jpg"),
                                         QStringLiteral("jpeg"), QStringLiteral("png"),
                                         QStringLiteral("gif"),  QStringLiteral("webp"),
                                         QStringLiteral("tif"),  QStringLiteral("tiff"),
                                         QStringLiteral("heic"), QStringLiteral("heif")};
    platform::DecodedImage decoded;
    if (accepted.contains(Kakutyusi(FN))) {
        decoded = platform::readImageFile(FN);
        if (!decoded.image.isNull() && decoded.image.width() > 0 && decoded.image.height() > 0)
            return Picture::fromImage(std::move(decoded.image));
    } else {
        decoded.error = platform::imageFailureMessage(platform::ImageFailure::UnknownFormat);
    }
    dialogs.message(pictureLoadFailedText(decoded.error), platform::Buttons::Ok,
                    platform::Icon::Warning);
    return nullptr;
}

QSize shownPictureSize(int picW, int picH, int areaW, int areaH)
{
    // With no usable area nothing can be scaled and the divisions below would be by zero, so the
    // picture's own size is given, negative sides becoming 0.
    if (picW <= 0 || picH <= 0 || areaW <= 0 || areaH <= 0)
        return QSize(std::max(picW, 0), std::max(picH, 0));
    Decimal scale;
    // Width is tried first; if the height would still be too large at that scale, height decides
    // instead. A 400x600 picture in a 200x200 area gets 2 from its width, but 600 / 2 is over 200,
    // so the scale becomes 600 / 200 = 3 and the result is 133x200. The comparison is multiplied
    // out in 64 bits to avoid a rounding division.
    if (picW > areaW) {
        scale = Decimal::fromInt(picW) / Decimal::fromInt(areaW);
        if (int64_t(picH) * Decimal::Scale > int64_t(areaH) * scale.raw())
            scale = Decimal::fromInt(picH) / Decimal::fromInt(areaH);
    } else if (picH > areaH) {
        scale = Decimal::fromInt(picH) / Decimal::fromInt(areaH);
    } else {
        return QSize(picW, picH);
    }
    const int64_t raw = std::max<int64_t>(scale.raw(), 1);
    return QSize(int(int64_t(picW) * Decimal::Scale / raw),
                 int(int64_t(picH) * Decimal::Scale / raw));
}

} // namespace widgets
