// Bits of a byte and of a bit string (see Bits.h).
#include "framework/Bits.h"

#include <QtGlobal>

namespace framework {

namespace {

bool bitOfByte(int n)
{
    return n >= 0 && n < 8;
}

bool bitOfString(int n)
{
    return n >= 0 && n < 256;
}

} // namespace

std::uint8_t dv_BitSet(std::uint8_t byte, int n)
{
    if (!bitOfByte(n))
        return byte;
    return static_cast<std::uint8_t>(byte | (1u << n));
}

std::uint8_t dv_BitClear(std::uint8_t byte, int n)
{
    if (!bitOfByte(n))
        return byte;
    // The complement sets the bits above the byte too; the cast drops them.
    return static_cast<std::uint8_t>(byte & ~(1u << n));
}

bool dv_BitTest(std::uint8_t byte, int n)
{
    if (!bitOfByte(n))
        return false;
    return (byte >> n) & 1u;
}

namespace {

// The string padded to hold bit n, and the index of that bit's character.
QString padded(const QString &bits, int n, qsizetype &index)
{
    const qsizetype needed = n / 8 + 1;
    QString s = bits;
    // Bits count from the right, so padding on the left leaves the numbers of existing bits
    // unchanged.
    if (s.size() < needed)
        s.prepend(QString(needed - s.size(), QChar(0)));
    // Taken after padding, so it is never negative for n in range: "A" with n = 9 grows to two
    // characters and gives 2 - 1 - 1 = 0.
    index = s.size() - 1 - n / 8;
    return s;
}

QString withBit(const QString &bits, int n, bool on)
{
    // Must precede padded: n = -8 would give an index one past the end.
    if (!bitOfString(n))
        return bits;
    qsizetype i;
    QString s = padded(bits, n, i);
    const auto code = static_cast<std::uint8_t>(s.at(i).unicode());
    s[i] = QChar(on ? dv_BitSet(code, n % 8) : dv_BitClear(code, n % 8));
    return s;
}

} // namespace

bool dv_BitChaineTest(const QString &bits, int n)
{
    if (!bitOfString(n))
        return false;
    qsizetype i;
    // Padding a local copy makes bits beyond the left end read as 0.
    const QString s = padded(bits, n, i);
    return dv_BitTest(static_cast<std::uint8_t>(s.at(i).unicode()), n % 8);
}

QString dv_BitChaineSet(const QString &bits, int n)
{
    return withBit(bits, n, true);
}

// Clearing pads as well: bit 9 of "" returns two code-0 characters, so the text can change though
// the bit was already 0.
QString dv_BitChaineClear(const QString &bits, int n)
{
    return withBit(bits, n, false);
}

} // namespace framework
