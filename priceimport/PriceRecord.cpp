#include "priceimport/PriceRecord.h"

#include <cfloat>
#include <cmath>

namespace priceimport {

const QString RaisonReferenceVide = QStringLiteral("Référence vide");

bool referenceVide(const QString &reference)
{
    return reference.trimmed().isEmpty();
}

bool lirePrix(const QString &text, float &value)
{
    value = 0;
    const QString t = text.trimmed();
    if (t.isEmpty())
        return true;
    // Sign, digits, an optional "." and digits; at least one digit.
    qsizetype i = t.front() == QLatin1Char('+') || t.front() == QLatin1Char('-') ? 1 : 0;
    int digits = 0, points = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t.at(i).unicode();
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.' && points++ == 0)
            continue;
        else
            return false;
    }
    if (digits == 0)
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok); // QString::toDouble reads "." whatever the locale
    if (!ok || std::fabs(v) > FLT_MAX)
        return false;
    value = float(v);
    return true;
}

double ArrondirPrix(double value, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return value >= 0 ? std::trunc(value * scale + 0.5) / scale : std::trunc(value * scale - 0.5) / scale;
}

} // namespace priceimport
