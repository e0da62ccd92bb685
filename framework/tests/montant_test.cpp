// Fixed-point amounts: sums over many rows that binary floating point would
// let drift, rounding half away from zero on the stored decimals, and the
// texts in the regional separators.
#include "framework/Montant.h"
#include "framework/StartupState.h"

#include <gtest/gtest.h>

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
        {QStringLiteral("abc"), 2, false, "0,00"},
        {2.5, 0, false, "3"},
        {float(1.1), 4, false, "1,1000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Montant::of(c.value).format(c.decimals, c.groupes), c.text) << c.value.toString().toStdString();
    EXPECT_EQ(Montant::of(2.345).arrondi(2).units(), 23500);
    EXPECT_EQ(Montant::of(-2.345).arrondi(2).units(), -23500);
    framework::resetStartupState();
}
