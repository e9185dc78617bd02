#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Code page 932 as Windows writes it. Characters that Linux input methods type for the
// Windows ones (〜 − ‖ ¢ £ ¬) are written as Windows writes them; a character the code page
// cannot hold at all becomes "?".
QByteArray toCp932(const QString& text);
// The same onto the end of out, without a string of its own.
void appendCp932(QByteArray& out, QStringView text);

// Decodes a text block: a UTF-8 or UTF-16 byte-order mark selects that encoding, anything else
// is code page 932 (bytes that do not decode become U+FFFD).
QString fromCp932(const QByteArray& bytes);
// The same without looking for a byte-order mark: for a block from the middle of a text.
QString fromCp932Block(const QByteArray& bytes);

} // namespace platform
