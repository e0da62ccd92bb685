// The suite's compressed form of binary fields (stored vector drawings):
// the uncompressed length as 4 bytes little-endian, then a zlib stream.
// Data compressed by other components is not readable here.
#pragma once

#include <QByteArray>
#include <optional>

namespace platform {

// Compresses `data` (any length, 0 included) into the stored form.
QByteArray compressBlock(const QByteArray &data);

// Inflates a stored block. Gives nothing (never a partial buffer) when the
// block is shorter than its header, the stream is corrupt or its length does
// not match the header. `zlibError`, when given, receives zlib's error code.
std::optional<QByteArray> uncompressBlock(const QByteArray &block, int *zlibError = nullptr);

// zlib's text for one of its error codes.
QString compressionErrorText(int zlibError);

} // namespace platform
