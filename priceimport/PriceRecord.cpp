#include "priceimport/PriceRecord.h"

#include <QByteArray>
#include <cfloat>
#include <charconv>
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
    // Both readings round correctly; the quick one on plain ASCII, Qt's
    // (which reads "." whatever the locale) for what it leaves.
    const QByteArray ascii = t.toLatin1();
    const char *first = ascii.constData() + (ascii.front() == '+' ? 1 : 0);
    const char *last = ascii.constData() + ascii.size();
    double v = 0;
    const auto [end, error] = std::from_chars(first, last, v);
    bool ok = error == std::errc() && end == last;
    if (!ok)
        v = t.toDouble(&ok);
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
