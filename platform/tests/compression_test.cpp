// The stored compressed form round-trips and refuses damaged blocks whole.
#include "platform/Compression.h"

#include <gtest/gtest.h>

using platform::compressBlock;
using platform::uncompressBlock;

TEST(Compression, roundTripsEverySize)
{
    // Takes in the empty block and both sides of 256 bytes.
    for (int size : {0, 1, 255, 256, 600, 1024 * 1024}) {
        QByteArray data(size, Qt::Uninitialized);
        for (int i = 0; i < size; ++i)
            data[i] = char((i * 7919) % 251);
        const auto back = uncompressBlock(compressBlock(data));
        // ASSERT ends the test here, since the next line dereferences the result.
        ASSERT_TRUE(back.has_value()) << size;
        EXPECT_EQ(*back, data) << size;
    }
}

TEST(Compression, damagedBlocksGiveNothing)
{
    const QByteArray good = compressBlock(QByteArray(1000, 'x'));
    QByteArray flipped = good;
    // XOR with a non-zero mask is sure to change the byte.
    flipped[10] = char(flipped[10] ^ 0x55);
    QByteArray wrongLength = good;
    wrongLength[0] = char(wrongLength[0] + 1);
    for (const QByteArray &bad : {QByteArray(), QByteArray("ab"), good.left(good.size() / 2), flipped, wrongLength}) {
        // Reset for each block, so a non-zero value afterwards can only come from this call.
        int code = 0;
        EXPECT_FALSE(uncompressBlock(bad, &code).has_value());
        EXPECT_NE(code, 0);
    }
}
