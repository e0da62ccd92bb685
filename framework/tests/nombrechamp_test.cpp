// The one reader of stored numbers: what a column holds (a value the engine
// gives, a text a user or a program stored) read as its field's number, or
// out of range, never a silent 0 nor a raw "inf" or "NaN".
#include "framework/Decimal.h"
#include "framework/NombreChamp.h"
#include "platform/db/Recordset.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using framework::NombreChamp;

// As a recordset reads the stored value: the engine's value converted to the
// field's type (platform::fieldValue), then the reader.
NombreChamp lu(const QVariant &stocke, int type)
{
    return NombreChamp::of(platform::fieldValue(stocke, type), type);
}

// Six column types crossed with nine values give 54 combinations. Each must end up out of range,
// whichever conversion platform::fieldValue applies to the value first.
TEST(NombreChamp, ValuesThatAreNotFiniteNumbersAreOutOfRangeInEveryNumberColumn)
{
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        const char *colonne;
        int type;
    } colonnes[] = {{"a length (Single)", platform::FieldSingle},
                    {"a quantity (Integer)", platform::FieldInteger},
                    {"a price (Currency)", platform::FieldCurrency},
                    {"a unit price (Single)", platform::FieldSingle},
                    {"a Double", platform::FieldDouble},
                    {"a count (Long)", platform::FieldLong}};
    const struct {
        const char *nom;
        QVariant stocke;
        // The sign must survive even where there is no number: "-nan" counts as negative, while
        // "abc" and the empty text do not.
        bool negatif;
    } valeurs[] = {{"+Inf", inf, false},
                   {"-Inf", -inf, true},
                   {"the text NaN", QStringLiteral("NaN"), false},
                   {"-Infinity", QStringLiteral("-Infinity"), true},
                   {"Infinity", QStringLiteral("Infinity"), false},
                   {"-nan", QStringLiteral("-nan"), true},
                   {"abc", QStringLiteral("abc"), false},
                   {"1e999", QStringLiteral("1e999"), false},
                   {"an empty text", QStringLiteral(""), false}};
    for (const auto &c : colonnes) {
        for (const auto &v : valeurs) {
            // Names the column and the value in a failure message, which would otherwise show only
            // the shared assertion lines.
            SCOPED_TRACE(std::string(c.colonne) + ", " + v.nom);
            const NombreChamp n = lu(v.stocke, c.type);
            EXPECT_TRUE(n.horsLimites());
            // NaN is unequal to itself, so an EXPECT_EQ against NaN could not pass; isnan is the
            // only usable check here.
            EXPECT_TRUE(std::isnan(n.nombre()));
            EXPECT_TRUE(n.decimal().horsLimites());
            EXPECT_TRUE(n.montant().horsLimites()) << "an amount made of it";
            // An out-of-range amount still has an order: one made from "-Infinity" sorts below the
            // default amount, one made from "Infinity" or "abc" does not.
            EXPECT_EQ(n.montant() < framework::Montant(), v.negatif) << "at its sign's end of the range";
            // The amounts' own reading of the value agrees.
            EXPECT_TRUE(framework::Montant::of(platform::fieldValue(v.stocke, c.type)).horsLimites());
        }
    }
}

// Each row has its own column type, because the limit depends on it: 32767 fits an Integer column
// and 40000 does not, while 1e39 is a valid double that a Single cannot hold. A fraction in a Long
// column is refused rather than rounded, a comma is not accepted as a decimal sign, and Null reads
// as an in-range 0.
TEST(NombreChamp, NumbersWithinTheirFieldsRangeReadAsTheirValue)
{
    const struct {
        const char *nom;
        QVariant stocke;
        int type;
        bool horsLimites;
        // Filled with 0 in the out-of-range rows, where it is not compared.
        double valeur;
    } cases[] = {
        {"Null", QVariant(), platform::FieldCurrency, false, 0},
        {"a price", 12.5, platform::FieldCurrency, false, 12.5},
        {"a price stored as text", QStringLiteral(" -12.5 "), platform::FieldCurrency, false, -12.5},
        {"a text in exponent form", QStringLiteral("1.5E3"), platform::FieldDouble, false, 1500},
        {"a price past the currency range", 1e15, platform::FieldCurrency, true, 0},
        {"a length past single precision", 1e39, platform::FieldSingle, true, 0},
        {"the largest quantity", 32767, platform::FieldInteger, false, 32767},
        {"a quantity past a short", 40000, platform::FieldInteger, true, 0},
        {"a byte below 0", -1, platform::FieldByte, true, 0},
        {"a whole number stored as text", QStringLiteral("7"), platform::FieldInteger, false, 7},
        {"a fraction in a whole-number column", QStringLiteral("2.5"), platform::FieldLong, true, 0},
        {"a length", 1234.5f, platform::FieldSingle, false, 1234.5},
        {"a comma decimal", QStringLiteral("1,5"), platform::FieldDouble, true, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nom);
        const NombreChamp n = lu(c.stocke, c.type);
        EXPECT_EQ(n.horsLimites(), c.horsLimites);
        if (!c.horsLimites) {
            // Exact comparison works because the fractional values, such as 12.5 and 1234.5, have
            // exact binary forms; a new row with 0.1 in a Single column would differ from the
            // double 0.1.
            EXPECT_EQ(n.nombre(), c.valeur);
        }
    }
}

} // namespace
