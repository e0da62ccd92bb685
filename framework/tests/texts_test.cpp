// Tokens, first replacement, last quoted text and Null replacements.
#include "framework/Texts.h"

#include "platform/os/tests/QtPrinters.h"

#include <gtest/gtest.h>

using namespace framework;

// Each call returns the part before the separator and removes both from the caller's text, so
// "a;b;c" leaves "b;c". An empty result does not prove the end: ";x" gives an empty part and
// leaves "x", so a loop must look at the remaining text.
TEST(Texts, extraireJetonWalksTheSeparatedParts)
{
    QString text = "a;b;c";
    EXPECT_EQ(dv_ExtraireJeton(text, ";"), "a");
    EXPECT_EQ(text, "b;c");
    EXPECT_EQ(dv_ExtraireJeton(text, ";"), "b");
    EXPECT_EQ(dv_ExtraireJeton(text, ";"), "c");
    EXPECT_EQ(text, "");
    EXPECT_EQ(dv_ExtraireJeton(text, ";"), "");
    QString leading = ";x";
    EXPECT_EQ(dv_ExtraireJeton(leading, ";"), "");
    EXPECT_EQ(leading, "x");
}

TEST(Texts, remplacerPremierAndDernierTexteCite)
{
    EXPECT_EQ(dv_RemplacerPremier("abcb", "b", "X"), "aXcb");
    // Without a match the result is empty, not the original text.
    EXPECT_EQ(dv_RemplacerPremier("abc", "z", "X"), "");
    EXPECT_EQ(vs_DernierTexteCite("Table 'a' or 'b' missing"), "'b'");
    // A lone quote gives this fixed text, with its quotes.
    EXPECT_EQ(vs_DernierTexteCite("only 'one"), "'UnKnown'");
    EXPECT_EQ(vs_DernierTexteCite("''"), "''");
}

TEST(Texts, nullReplacementsAndDateComparison)
{
    EXPECT_EQ(dv_NzTexte(QVariant()), "");
    EXPECT_EQ(dv_NzTexte(QVariant(12)), "12");
    // A Null date becomes 30 December 1899 at midnight, the zero of OLE Automation dates.
    EXPECT_EQ(dv_NzDate(QVariant()), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    EXPECT_EQ(dv_NzDate(QVariant("2004-03-05T10:20:30")), QDateTime(QDate(2004, 3, 5), QTime(10, 20, 30)));
    const QDateTime a(QDate(2004, 3, 5), QTime(10, 20, 30, 100));
    const QDateTime b(QDate(2004, 3, 5), QTime(10, 20, 30, 900));
    // The times differ by 800 milliseconds, but whole seconds are compared, so neither is earlier.
    EXPECT_FALSE(dv_DateAvant(a, b)); // the same second
    EXPECT_TRUE(dv_DateAvant(a, b.addSecs(1)));
    EXPECT_FALSE(dv_DateAvant(b.addSecs(1), a));
}
