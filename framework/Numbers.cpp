// Rounding, number text, euro rates and currency symbol (see Numbers.h).
#include "framework/Numbers.h"

#include "framework/StartupState.h"

#include <QLocale>
#include <cmath>

namespace framework {

double dv_Arrondi(double value, int n)
{
    const double scale = std::pow(10.0, n);
    if (value >= 0)
        return std::trunc(value * scale + 0.5) / scale;
    return std::trunc(value * scale - 0.5) / scale;
}

double dv_ArrondiSup(double value, int n)
{
    const double scale = std::pow(10.0, n);
    return std::trunc(value * scale + 0.9999) / scale;
}

float dv_ArrondiSupDizaine(float value)
{
    return static_cast<float>(dv_ArrondiSup(value, -1));
}

namespace {

// Whole and decimal digits of |value| rounded half away from zero to n
// decimals, as dv_Arrondi rounds the amounts themselves, so that a figure
// shown and the same figure rounded agree. Small values go through an integer:
// multiplying by 10^n brings a tie written in decimal and held a hair below it
// in binary back onto the tie ("2.675" -> "2.68", "0.125" -> "0.13"), where the
// library's fixed notation rounds the binary value ("2.67"). Huge values or
// precisions fall back on that notation.
void splitDigits(double magnitude, int n, QString &whole, QString &decimals)
{
    const double scale = std::pow(10.0, n);
    if (n <= 15 && magnitude * scale < 9e15) {
        const long long scaled = std::llround(magnitude * scale);
        const long long unit = static_cast<long long>(scale);
        whole = QString::number(scaled / unit);
        decimals = n > 0 ? QString::number(scaled % unit).rightJustified(n, '0') : QString();
        return;
    }
    const QString fixed = QString::number(magnitude, 'f', n);
    const qsizetype dot = fixed.indexOf('.');
    whole = dot < 0 ? fixed : fixed.left(dot);
    decimals = dot < 0 ? QString() : fixed.mid(dot + 1);
}

} // namespace

QString vs_FormatNombre(double value, int n, bool blankIfZero, bool forceDecimals)
{
    if (blankIfZero && value == 0)
        return QString();
    const bool withDecimals = n > 0 && (forceDecimals || value != std::trunc(value));
    QString whole, decimals;
    splitDigits(std::fabs(value), withDecimals ? n : 0, whole, decimals);
    if (whole.size() > 3)
        whole.insert(whole.size() - 3, ' ');
    QString text = whole;
    if (withDecimals)
        text += SeparateurDecimal + decimals;
    // A value that rounds to zero shows no sign ("0.00", not "-0.00").
    const bool allZero =
        QString(whole + decimals).remove(' ').count('0') == QString(whole + decimals).remove(' ').size();
    if (value < 0 && !allZero)
        text.prepend('-');
    return text;
}

float dv_TauxEuro(const QString &currencyCode)
{
    static const struct {
        const char *code;
        float rate;
    } rates[] = {
        {"BEF", 40.3399f}, {"FB", 40.3399f},  {"BF", 40.3399f},  {"LUF", 40.3399f},
        {"FRF", 6.55957f}, {"FF", 6.55957f},  {"DEM", 1.95583f}, {"DM", 1.95583f},
        {"ATS", 13.7603f}, {"ESP", 166.386f}, {"FIM", 5.94573f}, {"IEP", 0.787564f},
        {"ITL", 1936.27f}, {"NLG", 2.20371f}, {"PTE", 200.482f}, {"GRD", 340.75f},
    };
    const QString code = currencyCode.toUpper();
    for (const auto &r : rates)
        if (code == QLatin1String(r.code))
            return r.rate;
    return 1;
}

QString dv_SymboleMonetaire()
{
    // Locales put a no-break or narrow blank there, hence isSpace().
    const QString one = QLocale().toCurrencyString(1.0);
    for (qsizetype i = one.size() - 1; i >= 0; --i)
        if (one.at(i).isSpace())
            return one.mid(i + 1);
    return QString();
}

} // namespace framework
