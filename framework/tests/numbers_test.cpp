// Rounding, number text, euro rates, angles and bits: the exact values that
// prices, lengths and drawings depend on.
#include "framework/Angles.h"
#include "framework/Bits.h"
#include "framework/Numbers.h"
#include "framework/StartupState.h"

#include <gtest/gtest.h>

using namespace framework;

TEST(Rounding, halfAwayFromZeroUpwardsAndTens)
{
    const struct {
        double value;
        // Counts decimal places; a negative count rounds to tens or hundreds, so 1234 with -2
        // gives 1200.
        int n;
        double arrondi, arrondiSup;
    } cases[] = {
        {2.5, 0, 3, 3},        {-2.5, 0, -3, -1},          {1234, -2, 1200, 1300}, {2.011, 2, 2.01, 2.02},
        {2.01, 2, 2.01, 2.01}, {2.0100005, 2, 2.01, 2.01}, {1.005, 2, 1.0, 1.01},  {-1.235, 2, -1.24, -1.22},
        {0.4999, 0, 0, 1},     {1249.99, -2, 1200, 1300},  {15, -1, 20, 20},
    };
    for (const auto &c : cases) {
        // 1.005 to two places is expected as 1.0, since the nearest double lies just below the
        // half.
        EXPECT_DOUBLE_EQ(dv_Arrondi(c.value, c.n), c.arrondi) << c.value << " " << c.n;
        EXPECT_DOUBLE_EQ(dv_ArrondiSup(c.value, c.n), c.arrondiSup) << c.value << " " << c.n;
    }
    // An exact multiple of ten stays as it is (40), and anything above one goes to the next (41
    // gives 50).
    EXPECT_FLOAT_EQ(dv_ArrondiSupDizaine(41), 50);
    EXPECT_FLOAT_EQ(dv_ArrondiSupDizaine(40), 40);
    EXPECT_FLOAT_EQ(dv_ArrondiSupDizaine(0.5f), 10);
}

TEST(FormatNombre, blankBeforeThousandsLocaleDecimalAndCarries)
{
    resetStartupState();
    const struct {
        double value;
        int n;
        // A whole value drops its decimals unless force is set: 1234 gives "1 234" or "1 234.00".
        // A value with a fraction keeps all n places, even when rounding makes it whole, as
        // 999.996 does. Only one blank is inserted, so 1234567 gives "1234 567", and -0.001 loses
        // its minus once it rounds to zero.
        bool blankIfZero, force;
        const char *dot, *comma;
    } cases[] = {
        {1234.5, 2, false, false, "1 234.50", "1 234,50"},
        {1234, 2, false, false, "1 234", "1 234"},
        {1234, 2, false, true, "1 234.00", "1 234,00"},
        {0, 2, true, false, "", ""},
        {0, 2, false, true, "0.00", "0,00"},
        {123, 0, false, false, "123", "123"},
        {1234567, 0, false, false, "1234 567", "1234 567"},
        {999.996, 2, false, false, "1 000.00", "1 000,00"},
        {0.125, 2, false, false, "0.13", "0,13"},
        {-1234.5, 2, false, false, "-1 234.50", "-1 234,50"},
        {-5, 1, false, true, "-5.0", "-5,0"},
        {-0.001, 2, false, false, "0.00", "0,00"},
        {2.5, 0, false, false, "3", "3"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(vs_FormatNombre(c.value, c.n, c.blankIfZero, c.force), c.dot) << c.value;
    // The separator is a global read at each call, so the same rows run again with only this
    // changed.
    SeparateurDecimal = ',';
    for (const auto &c : cases)
        EXPECT_EQ(vs_FormatNombre(c.value, c.n, c.blankIfZero, c.force), c.comma) << c.value;
    // Puts the point back for the tests that follow in this process.
    resetStartupState();
}

// An empty code gives the rate 1, the same as "EUR", so a conversion with it leaves the amount
// unchanged.
TEST(TauxEuro, codesInAnyCaseAndUnknownCodes)
{
    EXPECT_FLOAT_EQ(dv_TauxEuro("bef"), 40.3399f);
    EXPECT_FLOAT_EQ(dv_TauxEuro("Fb"), 40.3399f);
    EXPECT_FLOAT_EQ(dv_TauxEuro("ITL"), 1936.27f);
    EXPECT_FLOAT_EQ(dv_TauxEuro("IEP"), 0.787564f);
    EXPECT_FLOAT_EQ(dv_TauxEuro("EUR"), 1);
    EXPECT_FLOAT_EQ(dv_TauxEuro(""), 1);
}

// Quarter angles are compared with EXPECT_EQ, which allows no rounding error, and the other angles
// with a float tolerance. A full turn of 360 degrees comes back as 0.
TEST(Angles, quarterAnglesAreExactAndEndsAreClamped)
{
    EXPECT_EQ(vs_DegresEnRad(0), 0);
    EXPECT_EQ(vs_DegresEnRad(360), 0);
    EXPECT_EQ(vs_DegresEnRad(90), 1.5707964f);
    EXPECT_EQ(vs_DegresEnRad(180), 3.1415927f);
    EXPECT_EQ(vs_DegresEnRad(270), 4.712389f);
    EXPECT_FLOAT_EQ(vs_DegresEnRad(45), 0.78539816f);
    EXPECT_EQ(vs_RadEnDegres(3.1415927f), 180);
    EXPECT_EQ(vs_RadEnDegres(1.5707964f), 90);
    EXPECT_EQ(vs_RadEnDegres(4.712389f), 270);
    EXPECT_FLOAT_EQ(vs_RadEnDegres(1), 57.29578f);
    // 90 and 270 degrees have no tangent; the expected 0 keeps the result finite.
    for (float d : {0.f, 90.f, 180.f, 270.f})
        EXPECT_EQ(vs_TangenteDegres(d), 0) << d;
    EXPECT_EQ(vs_TangenteDegres(45), 1);
    EXPECT_EQ(vs_TangenteDegres(135), -1);
    EXPECT_FLOAT_EQ(vs_TangenteDegres(30), 0.57735026f);
    EXPECT_EQ(dv_ArcSin(1), 1.5707964f);
    // -2 lies outside the sine's range and is taken as -1, giving minus a quarter turn instead of
    // NaN.
    EXPECT_EQ(dv_ArcSin(-2), -1.5707964f);
    EXPECT_FLOAT_EQ(dv_ArcSin(0.5f), 0.5235988f);
    EXPECT_EQ(dv_ArcCos(1), 0);
    EXPECT_FLOAT_EQ(dv_ArcCos(-1), 3.1415926535f);
    EXPECT_FLOAT_EQ(dv_ArcCos(0), 1.5707963f);
    EXPECT_FLOAT_EQ(dv_ArcCos(0.5f), 1.0471976f);
}

TEST(Bits, byteAndBitStringFromTheRight)
{
    EXPECT_EQ(dv_BitSet(0, 7), 0x80);
    EXPECT_EQ(dv_BitClear(0xFF, 0), 0xFE);
    EXPECT_TRUE(dv_BitTest(0x04, 2));
    EXPECT_FALSE(dv_BitTest(0x04, 1));

    // Bit 9 of a one-character text: padded to two, bit 1 of the first one.
    const QString one(QChar(0x02));
    // Testing a bit beyond the text answers false and needs no padding.
    EXPECT_FALSE(dv_BitChaineTest(one, 9));
    const QString set = dv_BitChaineSet(one, 9);
    // Must hold before at(0) and at(1) are read, so it stops the test on failure.
    ASSERT_EQ(set.size(), 2);
    EXPECT_EQ(set.at(0).unicode(), 0x02);
    EXPECT_EQ(set.at(1).unicode(), 0x02);
    EXPECT_TRUE(dv_BitChaineTest(set, 9));
    EXPECT_TRUE(dv_BitChaineTest(set, 1));
    EXPECT_FALSE(dv_BitChaineTest(set, 8));
    EXPECT_EQ(dv_BitChaineClear(set, 9).at(0).unicode(), 0);
    // Bit 255 is in character 255 / 8 = 31 counted from the right, so an empty text grows to 32
    // characters.
    EXPECT_EQ(dv_BitChaineSet(QString(), 255).size(), 32);
    // Clearing pads as well: an empty text becomes one zero character.
    EXPECT_EQ(dv_BitChaineClear(QString(), 0), QString(QChar(0)));
}

// A bit number outside the byte or the string shifted past the value or
// indexed before the string's start once asserts were compiled out.
TEST(Bits, bitNumberOutsideItsRangeChangesNothing)
{
    for (const int n : {-9, -1, 8, 31, 64}) {
        EXPECT_EQ(dv_BitSet(0x5A, n), 0x5A) << n;
        EXPECT_EQ(dv_BitClear(0x5A, n), 0x5A) << n;
        // Every bit of 0xFF is set, so a false here can come only from the range check.
        EXPECT_FALSE(dv_BitTest(0xFF, n)) << n;
    }
    const QString bits(QChar(0xFF));
    // 256 is the first refused number for a text. Bits 8 to 255 lie beyond this one character but
    // are valid, and setting one would lengthen the text.
    for (const int n : {-9, -1, 256, 1 << 30}) {
        EXPECT_EQ(dv_BitChaineSet(bits, n), bits) << n;
        EXPECT_EQ(dv_BitChaineClear(bits, n), bits) << n;
        EXPECT_FALSE(dv_BitChaineTest(bits, n)) << n;
    }
}
