// The one number rule of every price source, and the rounding of glazing
// flat-rate prices.
#include "priceimport/PriceRecord.h"

#include <gtest/gtest.h>

using namespace priceimport;

TEST(PriceRecord, pricesArePlainNumbersWithAPointOrNothing)
{
    struct Case {
        const char *text;
        bool ok;
        float value;
    };
    // Blank text counts as a readable price of 0, while a sign or point with no digit is refused.
    // An exponent is refused even where the number would fit, as 1e3 shows; the 42 nines are plain
    // digits but exceed a float's range of about 3.4e38.
    const Case cases[] = {
        {"12.50", true, 12.5f},
        {"12", true, 12},
        {"", true, 0},
        {"  ", true, 0},
        {" 7.25 ", true, 7.25f},
        {"-3.5", true, -3.5f},
        {"+4", true, 4},
        {".5", true, 0.5f},
        {"12.", true, 12},
        {"12,50", false, 0},
        {"abc", false, 0},
        {"12abc", false, 0},
        {"1e3", false, 0},
        {"1 000", false, 0},
        {"1.2.3", false, 0},
        {"-", false, 0},
        {".", false, 0},
        {"1e40", false, 0},
        {"999999999999999999999999999999999999999999", false, 0},
    };
    for (const Case &c : cases) {
        // No case expects -1, so a refused text passes only if lirePrix itself sets the value to
        // 0.
        float value = -1;
        EXPECT_EQ(lirePrix(QString::fromUtf8(c.text), value), c.ok) << c.text;
        EXPECT_FLOAT_EQ(value, c.value) << c.text;
    }
}

TEST(PriceRecord, arrondirPrixRoundsHalfAwayFromZero)
{
    struct Case {
        double value;
        int decimals;
        double expected;
    };
    // The pair 2.5 and -2.5 rules out both half-to-even, which would give 2, and floor(x + 0.5),
    // which would give -2 for the negative.
    const Case cases[] = {{2.34567, 4, 2.3457}, {2.5, 0, 3},   {-2.5, 0, -3},        {2.4, 0, 2},
                          {-2.4, 0, -2},        {120, 4, 120}, {0.00005, 4, 0.0001}, {-1.23455, 4, -1.2346}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(ArrondirPrix(c.value, c.decimals), c.expected) << c.value << " to " << c.decimals;
}
