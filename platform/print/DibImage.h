// Decoding of a device-independent bitmap (header, colour table and bits, as
// metafile bitmap records carry them) into a QImage, reading only inside the
// bytes given. Used by the metafile player.
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace platform {

enum class DibStatus {
    Ok,
    Unsupported, // well-formed but not drawable here (compressed, palette indices)
    Malformed,   // header or bits do not fit the bytes, or make no sense
};

// `bytes` holds the bitmap from its header on, and nothing the bitmap may
// read beyond. Images wider or higher than 32767 pixels, or of more than
// 16 million pixels, are refused as malformed. A null `image` only checks.
DibStatus decodeDib(QByteArrayView bytes, bool paletteIndices, QImage *image, QString *error);

} // namespace platform
