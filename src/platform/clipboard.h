#pragma once

#include <QImage>
#include <QString>

namespace platform {

// The system clipboard: plain text and bitmaps.
void setClipboardText(const QString& text);
bool clipboardHasText();
QString clipboardText();
bool clipboardHasImage();
QImage clipboardImage();

} // namespace platform
