// Fixed-point amounts: sums over many rows that binary floating point would
// let drift, rounding half away from zero on the stored decimals, and the
// texts in the regional separators.
#include "framework/Decimal.h"
#include "framework/Montant.h"
#include "framework/StartupState.h"

#include <gtest/gtest.h>
#include <limits>

using framework::Montant;

TEST(Montant, SumsOfManyRowsKeepEveryCent)
{
    Montant total;
    double drift = 0;
    for (int i = 0; i < 100000; ++i) {
        total += Montant::of(0.1);
        drift += 0.1;
    }
    EXPECT_EQ(total.units(), 100000LL * 1000);
    EXPECT_EQ(total.format(4), QStringLiteral("10000.0000"));
    EXPECT_NE(drift, 10000.0) << "what the fixed point avoids";
    EXPECT_EQ((Montant::of(99999999.9999) + Montant::of(0.0001)).format(2, true), QStringLiteral("100,000,000.00"));
}

TEST(Montant, RoundsHalfAwayFromZeroAndWritesTheRegionalSeparators)
{
    framework::SeparateurDecimal = ',';
    framework::SeparateurMilliers = QChar(0x202F);
    struct Case {
        QVariant value;
        int decimals;
        bool groupes;
        QString text;
    } cases[] = {
        {1.005, 2, false, "1,01"},
        {-1.005, 2, false, "-1,01"},
        {-0.004, 2, false, "0,00"},
        {1234567.891, 2, true, QStringLiteral("1\u202F234\u202F567,89")},
        {-1234.5, 2, true, QStringLiteral("-1\u202F234,50")},
        {QVariant(), 2, true, "0,00"},
        {QStringLiteral("abc"), 2, false, "****"}, // a text that is no number is no 0
        {2.5, 0, false, "3"},
        {float(1.1), 4, false, "1,1000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Montant::of(c.value).format(c.decimals, c.groupes), c.text) << c.value.toString().toStdString();
    EXPECT_EQ(Montant::of(2.345).arrondi(2).units(), 23500);
    EXPECT_EQ(Montant::of(-2.345).arrondi(2).units(), -23500);
    framework::resetStartupState();
}

// A value beyond the currency range was rounded into 64 bits unchecked and
// sums overflowed: 1e15 printed as a negative total.
TEST(Montant, BeyondTheCurrencyRangeIsAMarkerNeverAWrongFigure)
{
    const Montant plusGrand = Montant::fromUnits(std::numeric_limits<qint64>::max());
    const Montant plusPetit = Montant::fromUnits(std::numeric_limits<qint64>::min());
    struct Case {
        Montant montant;
        QString text;
    } cases[] = {
        {plusGrand, "922,337,203,685,477.5807"},
        {plusPetit, "-922,337,203,685,477.5808"},
        {Montant::of(900000000000000.0), "900,000,000,000,000.0000"},
        {Montant::of(1e15), Montant::MarqueHorsLimites},
        {Montant::of(-1e15), Montant::MarqueHorsLimites},
        {Montant::of(double(3e38f)), Montant::MarqueHorsLimites},
        {Montant::of(1e20), Montant::MarqueHorsLimites},
        {plusGrand + Montant::of(0.0001), Montant::MarqueHorsLimites},
        {plusPetit - Montant::of(0.0001), Montant::MarqueHorsLimites},
        {Montant::of(5e14) + Montant::of(5e14), Montant::MarqueHorsLimites},
        {Montant::of(1e15) - Montant::of(1e15), Montant::MarqueHorsLimites},
        {Montant::of(1e14).fois(100), Montant::MarqueHorsLimites},
        {Montant::of(1.5).fois(3), "4.5000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(c.montant.format(4, true), c.text) << c.text.toStdString();
    EXPECT_EQ(plusGrand.format(2, true), "922,337,203,685,477.58");
    EXPECT_EQ(plusPetit.format(0), "-922337203685478");
    EXPECT_TRUE(plusGrand.arrondi(0).horsLimites()) << "rounding up past the range's end";
    EXPECT_GT(Montant::of(1e15), Montant::of(1.0));
    EXPECT_LT(Montant::of(-1e15), Montant::of(-1.0));
    EXPECT_FALSE(Montant::of(1e15).isZero());
}

// A value was scaled to ten-thousandths in a double, whose step near the
// range's end is 1024 units: 922337203685000.25 printed "...000.29".
TEST(Montant, AmountsInsideTheRangeAreExactUpToItsEnd)
{
    struct Case {
        QVariant value;
        QString text;
    } cases[] = {
        {922337203685000.25, "922,337,203,685,000.2500"},
        {-922337203685000.25, "-922,337,203,685,000.2500"},
        {922337203685477.5, "922,337,203,685,477.5000"},
        {123456789012.3456, "123,456,789,012.3456"},
        {0.00005, "0.0001"},
        {-0.00005, "-0.0001"},
        {float(1.00005), "1.0001"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Montant::of(c.value).format(4, true), c.text) << c.text.toStdString();
    EXPECT_EQ(Montant::of(922337203685000.25).format(2, true), "922,337,203,685,000.25");
}

// A single-precision field went through ten-thousandths first and was
// rounded twice: 12.34499 printed "12.35". Its own value rounds once; the
// currency range still gives the marker.
TEST(Montant, FieldValuesRoundOnceOnTheirOwnDigits)
{
    using framework::Decimal;
    struct Case {
        QVariant value;
        int decimals;
        QString text;
    } cases[] = {
        {float(12.34499), 2, "12.34"},
        {float(-12.34499), 2, "-12.34"},
        {float(2.675), 2, "2.68"},
        {float(1.005), 2, "1.01"},
        {float(2.04999), 1, "2.0"},
        {0.0049999, 2, "0.00"},
        {-0.004, 2, "0.00"},
        {float(0.5), 0, "1"},
        {QVariant(), 2, "0.00"},
        {float(3e38f), 2, Montant::MarqueHorsLimites},
        {1e15, 2, Montant::MarqueHorsLimites},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Montant::formatValeur(Decimal::of(c.value), c.decimals), c.text) << c.value.toString().toStdString();
    // A running total rounded to the cent at each step from the values' own
    // digits: 12.34499 + 0.00499 stays 12.34 (through ten-thousandths it
    // was 12.35 + 0.01 = 12.36).
    Decimal total;
    for (float v : {12.34499f, 0.00499f})
        total = (total + Decimal::of(v)).arrondi(2);
    EXPECT_EQ(total.format(2, false), "12.34");
    EXPECT_EQ((Decimal::of(1.0) + Decimal::of(-1.005)).arrondi(2).format(2, false), "-0.01");
    EXPECT_TRUE((Decimal::of(9e17) + Decimal::of(9e17)).horsLimites());
}

// A value that is not a finite number was taken as 0: an infinite price
// printed "0.00" and added nothing to its total. It is out of range, as a
// figure too large is, whatever its type (the text "NaN" of a field too).
TEST(Montant, ValuesThatAreNotFiniteNumbersAreOutOfRange)
{
    using framework::Decimal;
    const double inf = std::numeric_limits<double>::infinity(), nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        QVariant value;
        bool negatif;
    } cases[] = {
        {inf, false},
        {-inf, true},
        {nan, false},
        {std::numeric_limits<float>::infinity(), false},
        {-std::numeric_limits<float>::quiet_NaN(), false},
        {QStringLiteral("NaN"), false},
        {QStringLiteral("-inf"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value.toString().toStdString() + " " + c.value.typeName());
        const Montant m = Montant::of(c.value);
        EXPECT_TRUE(m.horsLimites());
        EXPECT_FALSE(m.isZero());
        EXPECT_EQ(m.format(2, true), Montant::MarqueHorsLimites);
        EXPECT_EQ((Montant::of(12.5) + m).format(), Montant::MarqueHorsLimites) << "in a total";
        EXPECT_EQ(c.negatif ? m < Montant::of(-1.0) : m > Montant::of(1.0), true) << "at its sign's end";
        EXPECT_EQ(Montant::formatValeur(Decimal::of(c.value), 2), Montant::MarqueHorsLimites);
        EXPECT_TRUE((Decimal::of(1.0) + Decimal::of(c.value)).horsLimites());
    }
}
