#include "platform/os/Compression.h"

#include <QString>
#include <zlib.h>

namespace platform {

namespace {
// Refuse headers announcing absurd sizes rather than allocating them.
constexpr quint32 kMaxUncompressed = 512u * 1024u * 1024u;
// Deflate cannot expand a byte of its stream into more than 1032 bytes (a
// 258-byte match in two bits), so a header announcing more than that is
// corrupt, whatever the stream says, and nothing is reserved for it.
constexpr qint64 kMaxInflateRatio = 1032;
} // namespace

QByteArray compressBlock(const QByteArray &data)
{
    uLongf bound = compressBound(static_cast<uLong>(data.size()));
    QByteArray out(4 + static_cast<qsizetype>(bound), Qt::Uninitialized);
    const quint32 n = static_cast<quint32>(data.size());
    out[0] = char(n & 0xff);
    out[1] = char((n >> 8) & 0xff);
    out[2] = char((n >> 16) & 0xff);
    out[3] = char((n >> 24) & 0xff);
    const int rc =
        compress2(reinterpret_cast<Bytef *>(out.data() + 4), &bound, reinterpret_cast<const Bytef *>(data.constData()),
                  static_cast<uLong>(data.size()), Z_BEST_COMPRESSION);
    Q_ASSERT(rc == Z_OK); // only memory exhaustion can fail here
    (void)rc;
    out.resize(4 + static_cast<qsizetype>(bound));
    return out;
}

std::optional<QByteArray> uncompressBlock(const QByteArray &block, int *zlibError)
{
    auto fail = [&](int code) -> std::optional<QByteArray> {
        if (zlibError)
            *zlibError = code;
        return std::nullopt;
    };
    if (block.size() < 4)
        return fail(Z_DATA_ERROR);
    const auto *b = reinterpret_cast<const unsigned char *>(block.constData());
    const quint32 n = quint32(b[0]) | (quint32(b[1]) << 8) | (quint32(b[2]) << 16) | (quint32(b[3]) << 24);
    if (n > kMaxUncompressed)
        return fail(Z_MEM_ERROR);
    if (qint64(n) > (block.size() - 4 + 1) * kMaxInflateRatio)
        return fail(Z_DATA_ERROR);
    QByteArray out(static_cast<qsizetype>(n), Qt::Uninitialized);
    uLongf length = n;
    // uncompress() refuses a zero-sized destination pointer on some builds: give it one byte.
    Bytef dummy = 0;
    const int rc =
        uncompress(n ? reinterpret_cast<Bytef *>(out.data()) : &dummy, &length,
                   reinterpret_cast<const Bytef *>(block.constData() + 4), static_cast<uLong>(block.size() - 4));
    if (rc != Z_OK)
        return fail(rc);
    if (length != n)
        return fail(Z_DATA_ERROR);
    if (zlibError)
        *zlibError = Z_OK;
    return out;
}

QString compressionErrorText(int zlibError)
{
    return QString::fromLatin1(zError(zlibError));
}

} // namespace platform
