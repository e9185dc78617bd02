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

// The same without losing a character, for a file this program reads back: a character the code
// page cannot hold is written as a numeric character reference in ASCII, "&#x20BB7;", which a
// reader that knows nothing of it shows as plain text. An "&" that would itself start such a
// reference is written "&#x26;", so that resolveCharacterReferences gives back the text exactly
// and an "&" anywhere else stays one byte. A lone half of a surrogate pair is no character and
// still becomes "?".
QByteArray toCp932Lossless(const QString& text);
void appendCp932Lossless(QByteArray& out, QStringView text);
// The text with every well-formed reference ("&#x", one to six hexadecimal digits, ";") that
// names a Unicode scalar value replaced by that character; anything else stays as it is.
QString resolveCharacterReferences(const QString& text);

// Decodes a text block: a UTF-8 or UTF-16 byte-order mark selects that encoding, anything else
// is code page 932 (bytes that do not decode become U+FFFD).
QString fromCp932(const QByteArray& bytes);
// The same without looking for a byte-order mark: for a block from the middle of a text.
QString fromCp932Block(const QByteArray& bytes);

} // namespace platform
