// Exact decimal numbers for the values of binary fields: a Double or a Single
// taken as the shortest decimal that reads back as it (what was typed, and
// what the field's text form shows; a Single as the Single it is, not its
// double widening), or as its exact value when that is a whole number of
// sixteenths (a value too large for its text to show all its decimals),
// kept in fixed point with 20 decimals. Rounding it to a
// number of decimals, or adding it to a total, works on those decimal digits,
// so a value is rounded once, never first to one precision and then to
// another (12.34499 prints 12.34 with two decimals, not 12.35).
//
// Used by Montant (a field's value to ten-thousandths, exactly even next to
// the end of the currency range), by the reader of stored numbers
// (NombreChamp.h) and by the dossier cells that print a single-precision
// field's own value ("#0.00", "0.0"). Magnitudes from 10^18 on are beyond
// what it holds: horsLimites(), far past the currency range; so are values
// that are not finite numbers.
#pragma once

#include <QString>
#include <QVariant>

namespace framework {

class Decimal
{
public:
    // Decimals kept; digits beyond are dropped, which no rounding to fewer
    // decimals, nor a sum with an amount of four decimals, can see.
    static constexpr int Decimales = 20;

    Decimal() = default;
    // Null counts as 0; an infinite value, a NaN and a text that is not a
    // finite number (lireTexte: "NaN", "-Infinity", "abc") are horsLimites(),
    // never a silent 0; a Float field is read as a Single.
    static Decimal of(const QVariant &value);
    static Decimal of(double value);
    static Decimal of(float value);
    // `units` of 10^-decimals (0 to 20).
    static Decimal fromUnits(qint64 units, int decimals);

    // A number's text as a stored field may hold it: blanks around, an
    // optional sign, digits with an optional decimal point, an optional
    // exponent. False for anything else ("inf", "NaN", "-Infinity", "1,5",
    // "abc", an empty text) and for a number beyond a double ("1e999"): the
    // one reading of a text for every number the programs print or export.
    static bool lireTexte(QStringView texte, double &valeur);

    bool horsLimites() const { return m_horsLimites; }
    bool negatif() const { return m_negatif; }
    Decimal operator+(const Decimal &other) const;
    // Half away from zero to `decimals` decimals (0 to 19).
    Decimal arrondi(int decimals) const;
    // The value in units of 10^-decimals (0 to 19), rounded half away from
    // zero; false when it is beyond 64 bits (or beyond what this holds).
    bool unites(int decimals, qint64 &units) const;
    // "0.00" (`decimals` decimals, 0 to 19) with the locale's decimal
    // separator, rounded half away from zero; with `groupes` the whole part
    // carries the locale's thousands separator. Never "-0.00". Not for a
    // value beyond what this holds (the caller prints its own marker).
    QString format(int decimals, bool groupes) const;

private:
    using Magnitude = unsigned __int128;
    static Decimal deTexte(const char *begin, const char *end);
    template <typename Flottant> static Decimal deFlottant(Flottant value);

    Magnitude m_magnitude = 0; // ten to the -20th
    bool m_negatif = false;
    bool m_horsLimites = false;
};

} // namespace framework
