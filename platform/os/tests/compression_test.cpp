// The stored compressed form round-trips and refuses damaged blocks whole.
#include "platform/os/Compression.h"
#include "platform/os/tests/MemoryProbe.h"

#include <gtest/gtest.h>

using platform::compressBlock;
using platform::uncompressBlock;

TEST(Compression, roundTripsEverySize)
{
    for (int size : {0, 1, 255, 256, 600, 1024 * 1024}) {
        QByteArray data(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            data[i] = char((qint64(i) * 7919) % 251); // 64-bit: i * 7919 passes INT_MAX
        const auto back = uncompressBlock(compressBlock(data));
        ASSERT_TRUE(back.has_value()) << size;
        EXPECT_EQ(*back, data) << size;
    }
}

TEST(Compression, damagedBlocksGiveNothing)
{
    const QByteArray good = compressBlock(QByteArray(1000, 'x'));
    QByteArray flipped = good;
    flipped[10] = char(flipped[10] ^ 0x55);
    QByteArray wrongLength = good;
    wrongLength[0] = char(wrongLength[0] + 1);
    for (const QByteArray &bad : {QByteArray(), QByteArray("ab"), good.left(good.size() / 2), flipped, wrongLength}) {
        int code = 0;
        EXPECT_FALSE(uncompressBlock(bad, &code).has_value());
        EXPECT_NE(code, 0);
    }
}

// A corrupt 5-byte field announcing 512 MB used to reserve all of it before
// inflating a single byte; now nothing beyond what its data could hold.
TEST(Compression, headerAnnouncingMoreThanTheStreamCanHoldReservesNothing)
{
    QByteArray field("\x00\x00\x00\x20\x78", 5); // 512 MB announced, one byte of stream
    QByteArray tooMuch = compressBlock(QByteArray(1000, 'x'));
    tooMuch[0] = char(0x00), tooMuch[1] = char(0x00), tooMuch[2] = char(0x40), tooMuch[3] = char(0x00); // 4 MB
    for (const QByteArray &bad : {field, tooMuch}) {
        memoryprobe::AddressSpaceCeiling ceiling(64 * 1024 * 1024);
        int code = 0;
        std::optional<QByteArray> out;
        EXPECT_NO_THROW(out = uncompressBlock(bad, &code));
        EXPECT_FALSE(out.has_value());
        EXPECT_NE(code, 0);
    }
    // The bound is deflate's own: the most compressible data still inflates.
    const QByteArray zeros(16 * 1024 * 1024, '\0');
    const auto back = uncompressBlock(compressBlock(zeros));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, zeros);
}
