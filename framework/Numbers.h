// Number utilities: rounding to a number of decimals, the blank-grouped number
// text shown in lists and forms, the fixed euro conversion rates and the
// locale's currency symbol.
//
// Callers across the suite rely on the exact values of these rules (a price
// rounded up to the cent, a length to the next ten), so each follows its
// formula literally in double arithmetic; do not "improve" them with
// decimal-exact rounding, stored prices were computed this way.
#pragma once

#include <QString>

namespace framework {

// Half away from zero to n decimals; n may be negative (-1 tens, -2 hundreds).
double dv_Arrondi(double value, int n);

// Upwards to n decimals, ignoring an excess below 0.0001 of the last decimal's
// unit (2.0100005 stays 2.01); truncation toward zero for negative values.
double dv_ArrondiSup(double value, int n);

// The next multiple of ten upwards (41 -> 50, 40 -> 40).
float dv_ArrondiSupDizaine(float value);

template <typename T> T vs_Max(T a, T b)
{
    return a > b ? a : b;
}
template <typename T> T vs_Min(T a, T b)
{
    return a < b ? a : b;
}

inline bool dv_NonZero(double value)
{
    return value != 0;
}

// The value as "1 234" (one blank before the last three digits of the whole
// part), followed by the locale decimal separator and n decimals when n > 0
// and either forceDecimals is set or the value has a fractional part. Empty
// when blankIfZero is set and the value is 0. Rounds half away from zero.
QString vs_FormatNombre(double value, int n, bool blankIfZero, bool forceDecimals);

// The fixed conversion rate of a former euro-zone currency code (any case);
// 1 for any other code.
float dv_TauxEuro(const QString &currencyCode);

// The locale's currency symbol as it follows the number in "1,00 €"; empty when
// the locale writes the symbol without a blank before it.
QString dv_SymboleMonetaire();

} // namespace framework
