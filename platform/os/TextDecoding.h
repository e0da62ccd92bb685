// Decoding of text files written by older Windows installations.
//
// The suite writes UTF-8. Files carried over from a Windows installation are
// in the ANSI code page (Windows-1252 for the languages the suite serves), so
// a byte sequence that is not valid UTF-8 is read as Windows-1252 instead of
// turning accented letters into replacement characters.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// UTF-8 (a leading byte-order mark dropped) when `bytes` is valid UTF-8,
// otherwise Windows-1252. Never fails.
QString decodeUtf8OrWindows1252(const QByteArray &bytes);

// Windows-1252 bytes as text (fixed-width texts of binary records). Never fails.
QString decodeWindows1252(const QByteArray &bytes);

// Text as Windows-1252 bytes, one byte per character; a character the code
// page lacks becomes "?".
QByteArray encodeWindows1252(const QString &text);

} // namespace platform
