#include "priceimport/PriceRecord.h"

#include <QRegularExpression>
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
    static const QRegularExpression plain(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    if (!plain.match(t).hasMatch())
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
