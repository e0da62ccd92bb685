// Device-independent bitmap decoding: core (12-byte) and info (40 bytes and
// more) headers; 1, 4 and 8 bits through the colour table, 16 bits as 5-5-5
// or bit fields, 24 bits, 32 bits as BGRX or bit fields. Rows are padded to
// four bytes and stored bottom-up unless the height is negative.
#include "platform/print/DibImage.h"

#include <QtEndian>
#include <bit>

namespace platform {
namespace {

// Sides are tested before the product, and the pixel limit then decides: 4096 x 4096 is exactly
// 16777216 and passes, 4097 x 4096 is refused.
constexpr qint64 MaxSide = 32767;
constexpr qint64 MaxPixels = 16LL * 1024 * 1024;

// Checks no bounds; the caller must first establish that both bytes lie inside `b`.
quint16 u16(QByteArrayView b, qsizetype at)
{
    return qFromLittleEndian<quint16>(b.data() + at);
}
quint32 u32(QByteArrayView b, qsizetype at)
{
    return qFromLittleEndian<quint32>(b.data() + at);
}

// One colour channel of a bit-field pixel, scaled to 0..255.
struct Field {
    quint32 mask = 0;
    int shift = 0;
    int bits = 0;
    explicit Field(quint32 m = 0) : mask(m)
    {
        if (m) {
            shift = std::countr_zero(m);
            bits = std::popcount(m);
        }
    }
    // Masks, shifts down, then stretches the channel's maximum to 255. With mask 0x7C00, shift is
    // 10 and the maximum 31, so a stored 31 gives 255 and 16 gives 131.
    int of(quint32 pixel) const
    {
        // An empty mask reads as 0; going on would divide by a maximum of 0.
        if (!bits)
            return 0;
        const quint32 v = (pixel & mask) >> shift;
        // Shifting a 32-bit value by 32 is undefined, hence the separate case for a full mask.
        const quint32 max = bits >= 32 ? 0xFFFFFFFFu : ((1u << bits) - 1);
        // The product can exceed 32 bits with a wide mask, so it is formed in 64.
        return int(quint64(v) * 255 / max);
    }
};

// Returns the status so that a check can report and leave in one statement; the Unsupported exits
// leave `error` as it was.
DibStatus fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return DibStatus::Malformed;
}

} // namespace

// Walks the bytes in file order with `at` as the running offset: header, masks, colour table,
// bits. Each part is measured against the size before it is read, and `image` is assigned after
// the last row, so a refusal leaves the caller's image untouched.
DibStatus decodeDib(QByteArrayView b, bool paletteIndices, QImage *image, QString *error)
{
    if (b.size() < 12)
        return fail(error, QStringLiteral("bitmap header missing"));
    const quint32 headerSize = u32(b, 0);
    qint64 width = 0, height = 0;
    int bitCount = 0;
    quint32 compression = 0, colorsUsed = 0;
    bool core = false;
    if (headerSize == 12) {
        core = true;
        width = u16(b, 4);
        // Read as signed, so a core header can also mark a top-down bitmap.
        height = qint16(u16(b, 6));
        bitCount = u16(b, 10);
    } else if (headerSize >= 40 && headerSize <= quint32(b.size())) {
        // The header size tested above covers the fields read here, the last of which ends at byte
        // 36.
        width = qint32(u32(b, 4));
        height = qint32(u32(b, 8));
        bitCount = u16(b, 14);
        compression = u32(b, 16);
        colorsUsed = u32(b, 32);
    } else {
        return fail(error, QStringLiteral("bitmap header size %1 does not fit").arg(headerSize));
    }
    // The sign is taken before it is dropped; in 64 bits even the lowest 32-bit height has an
    // absolute value.
    const bool topDown = height < 0;
    height = qAbs(height);
    if (width < 1 || height < 1 || width > MaxSide || height > MaxSide || width * height > MaxPixels)
        return fail(error, QStringLiteral("bitmap of %1 x %2 pixels refused").arg(width).arg(height));
    if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 16 && bitCount != 24 && bitCount != 32)
        return fail(error, QStringLiteral("bitmap of %1 bits per pixel").arg(bitCount));

    qsizetype at = headerSize;
    Field red(0x7C00), green(0x03E0), blue(0x001F);
    if (bitCount == 32)
        red = Field(0xFF0000), green = Field(0xFF00), blue = Field(0xFF);
    if (compression == 3 && (bitCount == 16 || bitCount == 32)) {
        // Bit fields: three masks at byte 40, after a 40-byte header or inside
        // a longer one.
        const qsizetype masksAt = 40;
        // A 40-byte header has only been shown to fit up to byte 40, so the masks need their own
        // check.
        if (masksAt + 12 > b.size())
            return fail(error, QStringLiteral("bitmap masks missing"));
        red = Field(u32(b, masksAt));
        green = Field(u32(b, masksAt + 4));
        blue = Field(u32(b, masksAt + 8));
        // Masks after the header push the colour table and bits 12 bytes further; inside a longer
        // header they are already counted in its size.
        if (headerSize == 40)
            at += 12;
    } else if (compression != 0) {
        return DibStatus::Unsupported;
    }

    QList<QRgb> table;
    if (bitCount <= 8) {
        const qint64 maxEntries = qint64(1) << bitCount;
        // Zero colours used means a full table: 16 entries at 4 bits.
        qint64 entries = colorsUsed ? qint64(colorsUsed) : maxEntries;
        if (entries > maxEntries)
            return fail(error, QStringLiteral("colour table of %1 entries").arg(entries));
        if (paletteIndices)
            return DibStatus::Unsupported;
        const int entrySize = core ? 3 : 4;
        if (at + entries * entrySize > b.size())
            return fail(error, QStringLiteral("colour table runs past the bitmap"));
        for (qint64 i = 0; i < entries; ++i) {
            const auto *e = reinterpret_cast<const uchar *>(b.data() + at + i * entrySize);
            table << qRgb(e[2], e[1], e[0]);
        }
        // Pixels index the table unchecked, so a short one is filled up with black: 10 entries at
        // 4 bits gain 6 more.
        while (table.size() < maxEntries)
            table << qRgb(0, 0, 0);
        at += entries * entrySize;
    }

    // Rounds the row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, giving 16 bytes
    // for 15 used.
    const qint64 stride = ((width * bitCount + 31) / 32) * 4;
    if (at + stride * height > b.size())
        return fail(error, QStringLiteral("bitmap bits run past their record"));

    if (!image)
        return DibStatus::Ok;
    QImage img(int(width), int(height), QImage::Format_RGB32);
    if (img.isNull())
        return fail(error, QStringLiteral("bitmap too large"));
    for (qint64 row = 0; row < height; ++row) {
        const auto *src = reinterpret_cast<const uchar *>(b.data() + at + row * stride);
        auto *dst = reinterpret_cast<QRgb *>(img.scanLine(int(topDown ? row : height - 1 - row)));
        for (qint64 x = 0; x < width; ++x) {
            switch (bitCount) {
            case 1:
                // The leftmost pixel is the highest bit, so x = 0 shifts by 7 and x = 7 by 0.
                dst[x] = table[(src[x / 8] >> (7 - x % 8)) & 1];
                break;
            case 4:
                // Even pixels sit in the high half of the byte, odd ones in the low half.
                dst[x] = table[(src[x / 2] >> (x % 2 ? 0 : 4)) & 0xF];
                break;
            case 8:
                dst[x] = table[src[x]];
                break;
            case 16: {
                const quint32 p = src[2 * x] | (src[2 * x + 1] << 8);
                dst[x] = qRgb(red.of(p), green.of(p), blue.of(p));
                break;
            }
            case 24:
                dst[x] = qRgb(src[3 * x + 2], src[3 * x + 1], src[3 * x]);
                break;
            case 32: {
                const quint32 p = qFromLittleEndian<quint32>(src + 4 * x);
                dst[x] = qRgb(red.of(p), green.of(p), blue.of(p));
                break;
            }
            }
        }
    }
    *image = img;
    return DibStatus::Ok;
}

} // namespace platform
