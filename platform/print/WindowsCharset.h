// Texts in the Windows character set of a logical font: the charset byte of a
// metafile's font names the code page its texts are written in. Used by the
// metafile player for text records and font face names.
//
// Every Windows character set is mapped, the East Asian double-byte ones
// included; the default, symbol and unknown sets are read as Windows-1252
// (the ANSI code page of the languages the suite serves). Code pages come
// from Qt's converters, else from the C library's iconv; with neither, bytes
// are read as Latin-1.
#pragma once

#include <QByteArrayView>
#include <QList>
#include <QString>

namespace platform {

// The Windows code page of a character set (1252 for those it does not know).
int codePageOfCharset(int charset);

// `bytes` in the code page of `charset`. When `unitBytes` is given, it receives
// for each UTF-16 unit of the result the number of input bytes it stands for:
// a character's bytes go to its first unit, 0 to any further unit (so a
// per-byte spacing array can be summed per character). Never fails.
QString decodeCharset(QByteArrayView bytes, int charset, QList<int> *unitBytes = nullptr);

} // namespace platform
