#pragma once

#include "model/picture.h"
#include "platform/dialogs.h"

#include <QSize>
#include <QString>

// Picture files taken into roster cells and into the document.
namespace widgets {

// Open-picture filters of the "画像" button and of the picture window.
extern const QString RosterPictureFilter;
extern const QString ListPicPictureFilter;
extern const QString PictureLoadFailedMessage;
// The message of a picture that could not be taken in: PictureLoadFailedMessage, then on a line
// of its own the reason (platform::imageFailureMessage) when there is one.
QString pictureLoadFailedText(const QString& reason);

// Loads a BMP, JPEG, PNG, GIF, WebP, TIFF or HEIC file, recognised by its extension in either
// case, into a new picture: upright and at most platform::TakenInMaxSide on its longer side. Any
// other extension and any failure to read or decode (a picture too large to decode even scaled
// included) tells the user why and gives nothing.
PictureRef GetBMP(const QString& FN, platform::Dialogs& dialogs);

// Size at which the picture window shows a picture: its own size when it fits, else reduced to
// the area keeping proportions; never enlarged.
QSize shownPictureSize(int picW, int picH, int areaW, int areaH);

} // namespace widgets
