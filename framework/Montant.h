// Currency amounts in fixed point: a whole number of ten-thousandths, as the
// databases' currency fields store them, so that sums of prices over any
// number of rows lose no cent and never drift as binary floating point does.
//
// Used wherever amounts are added up and printed: the export files' price
// sums (lotcourier) and the dossier's price synthesis and labour totals
// (foliopress). Texts follow the regional settings read at start-up
// (SeparateurDecimal, SeparateurMilliers); an amount is never read back
// from its text.
#pragma once

#include "framework/Decimal.h"

#include <QString>
#include <QVariant>

namespace framework {

class Montant
{
public:
    Montant() = default;
    // A field's value rounded to ten-thousandths (half away from zero) on its
    // decimal digits (Decimal.h), exactly across the whole range; Null and
    // a text that is not a number count as 0. A value beyond the currency
    // range (+-922,337,203,685,477.5807, which a single- or double-precision
    // field can exceed), an infinite value and a NaN give an amount out of
    // range.
    static Montant of(const QVariant &value);
    static Montant of(const Decimal &value);
    static Montant fromUnits(qint64 units)
    {
        Montant m;
        m.m_units = units;
        return m;
    }

    // Sums, differences and multiples that leave the range, or take an
    // amount out of range, are out of range: never a wrapped figure.
    Montant operator+(const Montant &other) const;
    Montant operator-(const Montant &other) const;
    Montant &operator+=(const Montant &other) { return *this = *this + other; }
    Montant fois(qint64 n) const;
    // Out-of-range amounts order by their sign, at the ends of the range.
    auto operator<=>(const Montant &other) const = default;

    bool isZero() const { return m_units == 0 && !m_horsLimites; }
    bool horsLimites() const { return m_horsLimites; }
    // Ten-thousandths; the range's end of the amount's sign when out of range.
    qint64 units() const { return m_units; }
    // Rounded to `decimals` decimals (0 to 4), half away from zero.
    Montant arrondi(int decimals) const;

    // "0.00" (or `decimals` decimals, 0 to 4) with the locale's decimal
    // separator, rounded half away from zero; with `groupes` the whole part
    // carries the locale's thousands separator ("#,#0.00"). Never "-0.00".
    // An amount out of range gives MarqueHorsLimites, never a figure.
    QString format(int decimals = 2, bool groupes = false) const;
    // A field's own value written as format() writes an amount, rounded once
    // on its decimal digits rather than first to ten-thousandths (a Single
    // of 12.34499 gives "12.34"); the currency range still holds: a value
    // beyond it gives MarqueHorsLimites.
    static QString formatValeur(const Decimal &value, int decimals = 2, bool groupes = false);

    static const QString MarqueHorsLimites;

private:
    static Montant horsLimitesDeSigne(bool negatif);

    qint64 m_units = 0;
    bool m_horsLimites = false;
};

} // namespace framework
