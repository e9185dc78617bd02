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

// Loads a BMP, JPEG, PNG or GIF file, recognised by its extension in lower case, into a new
// picture. Any other extension and any failure to read or decode (a picture too large to decode
// included) tells the user and gives nothing.
PictureRef GetBMP(const QString& FN, platform::Dialogs& dialogs);

// Size at which the picture window shows a picture: its own size when it fits, else reduced to
// the area keeping proportions; never enlarged.
QSize shownPictureSize(int picW, int picH, int areaW, int areaH);

} // namespace widgets
