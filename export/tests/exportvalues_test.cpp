// Value texts of the export files under "." and "," decimal locales, price
// sums, labour hours and minutes, the CodePF code string and component kinds.
#include "export/ExportValues.h"

#include "framework/StartupState.h"

#include <gtest/gtest.h>

#include "platform/os/tests/QtPrinters.h"

using namespace projectexport;

namespace {

// Checks how values become the texts of the export files: plain and rounded numbers, price sums,
// labour time, the fixed-width code string and component kinds. Number formatting depends on the
// global framework::SeparateurDecimal, which Locale sets for a scope. Its destructor resets the
// whole startup state instead of restoring the former separator, so an inner guard would undo an
// outer one. The absolute-value test creates no guard and counts on the default ".".
struct Locale {
    QChar decimal;
    Locale(QChar c) : decimal(c) { framework::SeparateurDecimal = c; }
    ~Locale() { framework::resetStartupState(); }
};

} // namespace

TEST(ExportValues, plainTextsFollowTheDecimalSeparator)
{
    // Null gives an empty text, not "0". The separator replaces the point in numbers only, so
    // "Bâtiment 1.5" keeps its point under both locales.
    const struct {
        QVariant value;
        const char *point;
        const char *comma;
    } cases[] = {
        {QVariant(), "", ""},
        {QVariant(QString()), "", ""},
        {QVariant(42), "42", "42"},
        {QVariant(qint64(-1234567)), "-1234567", "-1234567"},
        {QVariant(1500.0), "1500", "1500"},
        {QVariant(1234.5678), "1234.5678", "1234,5678"},
        {QVariant(1.3f), "1.3", "1,3"}, // single precision shows 7 digits, not 1.29999995
        {QVariant(0.21f), "0.21", "0,21"},
        {QVariant(12345678.0f), "1.234568E+07", "1,234568E+07"},
        {QVariant(true), "1", "1"},
        {QVariant(false), "0", "0"},
        {QVariant(QStringLiteral("Bâtiment 1.5")), "Bâtiment 1.5", "Bâtiment 1.5"},
    };
    for (const auto &c : cases) {
        {
            // The inner braces end this guard, and so run its reset, before the "," guard below
            // sets its own separator.
            Locale l('.');
            EXPECT_EQ(ex_TexteValeur(c.value), QString::fromUtf8(c.point)) << c.value.toString().toStdString();
        }
        Locale l(',');
        EXPECT_EQ(ex_TexteValeur(c.value), QString::fromUtf8(c.comma)) << c.value.toString().toStdString();
    }
}

TEST(ExportValues, formatsRoundHalfAwayFromZeroOnTheShownDigits)
{
    // 1.005 lies slightly below that value in binary, yet must give "1,01", so rounding has to
    // start from the decimal digits. A negative value that rounds to zero loses its sign, and 1e20
    // is written out without an exponent.
    Locale l(',');
    const struct {
        double value;
        int decimals;
        const char *expected;
    } doubles[] = {
        {12.34, 2, "12,34"},
        {1.005, 2, "1,01"},
        {2.5, 0, "3"},
        {-2.5, 0, "-3"},
        {0.0, 2, "0,00"},
        {-0.001, 2, "0,00"},
        {99.995, 2, "100,00"},
        {1234567.891, 1, "1234567,9"},
        {0.75, 3, "0,750"},
        {1e-7, 2, "0,00"},
        {1e20, 2, "100000000000000000000,00"},
    };
    for (const auto &c : doubles)
        EXPECT_EQ(ex_Format(c.value, c.decimals), QLatin1String(c.expected)) << c.value;
    // 1.05f is 1.04999995 in binary; its shown value 1.05 rounds up.
    EXPECT_EQ(ex_FormatSingle(1.05f, 1), QLatin1String("1,1"));
    EXPECT_EQ(ex_FormatSingle(1049.5f, 0), QLatin1String("1050"));
}

TEST(ExportValues, absoluteValuesKeepNullAndTurnFlagsIntoOne)
{
    EXPECT_TRUE(ex_Abs(QVariant()).isNull());
    EXPECT_EQ(ex_TexteValeur(ex_Abs(QVariant(true))), QLatin1String("1"));
    EXPECT_EQ(ex_TexteValeur(ex_Abs(QVariant(-1))), QLatin1String("1"));
    EXPECT_EQ(ex_TexteValeur(ex_Abs(QVariant(-1048577))), QLatin1String("1048577"));
    // The result must stay in single precision: widened to double, 19.8f would show as
    // 19.79999923706.
    EXPECT_EQ(ex_TexteValeur(ex_Abs(QVariant(-19.8f))), QLatin1String("19.8"));
}

TEST(ExportValues, priceSumsLoseNoCentAndCountNullAsZero)
{
    Locale l(',');
    // As single-precision values these amounts lose their cents.
    const Montant sum = Montant::of(9999999.99) + Montant::of(0.01) + Montant::of(QVariant()) + Montant::of(12345.67);
    EXPECT_EQ(sum.format(), QLatin1String("10012345,67"));
    EXPECT_EQ((Montant::of(0.005) + Montant::of(0.0)).format(), QLatin1String("0,01"));
    // Half a cent rounds away from zero for negative amounts too.
    EXPECT_EQ(Montant::of(-12.345).format(), QLatin1String("-12,35"));
    EXPECT_TRUE(Montant::of(QVariant()).isZero());
}

TEST(ExportValues, hoursAndMinutesOfLabourSeconds)
{
    // In the last row 2500 hours take 9000000 seconds and leave 29: 29 / 60 + 0.5 is below 1, so
    // there are 0 minutes. One second more would give 1 minute.
    const struct {
        float seconds;
        int hours, minutes;
    } cases[] = {
        {7230.0f, 2, 1}, // 30 s left: 30 / 60 + 0.5 = 1 minute
        {3599.6f, 1, 0}, // rounds to the hour, a negative remainder gives 0 minutes
        {3570.0f, 1, 0}, // 59.5 minutes become 60 and carry into the hours
        {0.0f, 0, 0},          {5400.0f, 1, 30}, {1800.5f, 0, 30}, // whole seconds round halves to even (1800)
        {9000029.0f, 2500, 0},
    };
    for (const auto &c : cases) {
        const HeuresMinutes hm = ex_HeuresMinutes(c.seconds);
        EXPECT_EQ(hm.heures, c.hours) << c.seconds;
        EXPECT_EQ(hm.minutes, c.minutes) << c.seconds;
    }
}

TEST(ExportValues, labourUnitFactorIsOneBelowAWholeSecond)
{
    EXPECT_EQ(ex_FacteurUniteMO(0.0f), 1.0f);
    EXPECT_EQ(ex_FacteurUniteMO(0.5f), 1.0f);
    EXPECT_EQ(ex_FacteurUniteMO(60.0f), 60.0f);
    // A factor above one second keeps its fraction; it is not cut to 1.
    EXPECT_EQ(ex_FacteurUniteMO(1.5f), 1.5f);
}

TEST(ExportValues, codePFPositions)
{
    QString code = ex_CodePFVide();
    // The placements below count on a string of exactly 50 characters, so a wrong size ends the
    // test here.
    ASSERT_EQ(code.size(), 50);
    const struct {
        const char *name;
        const char *value;
        bool isCode;
    } rows[] = {
        {"CODEPF3", " AB ", true},                                  // trimmed value from position 3
        {"codepf10", "XYZ", true},                                  // any case
        {"CODEPF", "ordinary", false},                              // six characters: an ordinary information
        {"CODEP10", "no", false},      {"CodePF49", "12345", true}, // cut at the string's end
        {"CODEPF0", "lost", true},                                  // outside 1 to 50: a code row that changes nothing
        {"CODEPF51", "lost", true},
    };
    // All rows write into the same string, so the final comparison sees their combined effect. The
    // return value tells whether the name is a code row, not whether anything was placed: CODEPF0
    // and CODEPF51 return true too.
    for (const auto &r : rows)
        EXPECT_EQ(ex_PlacerCodePF(code, QLatin1String(r.name), QLatin1String(r.value)), r.isCode) << r.name;
    EXPECT_EQ(code.size(), 50);
    // Positions count from 1: AB stands at 3 and 4, XYZ at 10 to 12, then 36 blanks lead to
    // position 49, where only "12" of "12345" fits.
    EXPECT_EQ(code, QStringLiteral("  AB     XYZ") + QString(36, ' ') + QStringLiteral("12"));
    // Trimming removes the two leading blanks as well, which moves AB from position 3 to 1, so
    // positions can be read from the untrimmed string only.
    EXPECT_EQ(code.trimmed(), QStringLiteral("AB     XYZ") + QString(36, ' ') + QStringLiteral("12"));
}

TEST(ExportValues, structuralKindsOfComponents)
{
    const struct {
        int kind;
        const char *text;
    } cases[] = {{1, "Dormant"},
                 {2, "Ouvrant"},
                 {3, "Intermediaire"},
                 {7, "Remplissage"},
                 {8, "Remplissage"},
                 {16, "Remplissage"},
                 {9, "Habillage"},
                 {11, "Finition"},
                 {12, "Finition"},
                 {14, "Volet"},
                 {17, "PetitsBois"},
                 {18, "PetitsBois"},
                 {254, "ArticlesSupplementaires"},
                 {255, "ArticlesSupplementaires"}};
    for (const auto &c : cases)
        EXPECT_EQ(ex_TypeStructure(c.kind), QLatin1String(c.text)) << c.kind;
    // Kinds without a text give a null string. The end-to-end test stores a component of kind 4
    // and expects it to be written without a Type element.
    for (int none : {0, 4, 5, 6, 10, 13, 15, 19, 253})
        EXPECT_TRUE(ex_TypeStructure(none).isNull()) << none;
}
