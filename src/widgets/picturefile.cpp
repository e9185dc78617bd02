#include "widgets/picturefile.h"

#include "common/decimal.h"
#include "common/helpers.h"
#include "platform/imagecodec.h"

#include <algorithm>

namespace widgets {

const QString RosterPictureFilter =
    QStringLiteral("すべて (*.gif;*.png;*.jpg;*.jpeg;*.bmp)|*.gif;*.png;*.jpg;*.jpeg;*.bmp|"
                   "GIF 画像 (*.gif)|*.gif|"
                   "Portable Network Graphics (*.png)|*.png|"
                   "JPEG イメージファイル (*.jpg)|*.jpg|"
                   "JPEG イメージファイル (*.jpeg)|*.jpeg|"
                   "ビットマップ (*.bmp)|*.bmp");

const QString ListPicPictureFilter =
    QStringLiteral("すべて (*.bmp;*.jpg;*.jpeg;*.png;*.gif)|*.bmp;*.jpg;*.jpeg;*.png;*.gif|"
                   "ビットマップ (*.bmp)|*.bmp|"
                   "JPEG イメージファイル (*.jpg)|*.jpg|"
                   "JPEG イメージファイル (*.jpeg)|*.jpeg|"
                   "Portable Network Graphics (*.png)|*.png|"
                   "GIF 画像 (*.gif)|*.gif");

const QString PictureLoadFailedMessage =
    QStringLiteral("この画像ファイルをよみこむことができませんでした。");

PictureRef GetBMP(const QString& FN, platform::Dialogs& dialogs)
{
    static const QStringList accepted = {QStringLiteral("bmp"), QStringLiteral("jpg"),
                                         QStringLiteral("jpeg"), QStringLiteral("png"),
                                         QStringLiteral("gif")};
    if (accepted.contains(Kakutyusi(FN))) {
        platform::DecodedImage decoded = platform::readImageFile(FN);
        if (!decoded.image.isNull() && decoded.image.width() > 0 && decoded.image.height() > 0)
            return Picture::fromImage(std::move(decoded.image));
    }
    dialogs.message(PictureLoadFailedMessage, platform::Buttons::Ok, platform::Icon::Warning);
    return nullptr;
}

QSize shownPictureSize(int picW, int picH, int areaW, int areaH)
{
    if (picW <= 0 || picH <= 0 || areaW <= 0 || areaH <= 0)
        return QSize(std::max(picW, 0), std::max(picH, 0));
    Decimal scale;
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
