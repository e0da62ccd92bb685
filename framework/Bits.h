// Bit utilities on a byte and on a bit string.
//
// A bit string is a text whose characters each carry 8 bits in their code,
// read from the right: bit n lives in the character (n div 8) from the right
// end, as bit (n mod 8) of its code. Settings store option sets this way. A
// string too short for bit n is first padded on the left with code-0
// characters, so setting bit 9 of "" gives two characters.
#pragma once

#include <QString>
#include <cstdint>

namespace framework {

// n from 0 to 7. Outside that range a byte is returned unchanged and a test
// gives false.
std::uint8_t dv_BitSet(std::uint8_t byte, int n);
std::uint8_t dv_BitClear(std::uint8_t byte, int n);
bool dv_BitTest(std::uint8_t byte, int n);

// n from 0 to 255; outside it the string is returned unchanged and a test
// gives false.
bool dv_BitChaineTest(const QString &bits, int n);
QString dv_BitChaineSet(const QString &bits, int n);
QString dv_BitChaineClear(const QString &bits, int n);

} // namespace framework
