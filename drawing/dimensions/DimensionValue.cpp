// Value text of a measured dimension; see DimensionValue.h.
#include "drawing/dimensions/DimensionValue.h"

#include "framework/Numbers.h"
#include "framework/StartupState.h"

#include <cmath>

namespace drawing {

float DiviseurCotes = 1;
QString LibelleUniteCotes;

QString FormateValeurCote(float valeur, const QString &unite, bool afficheUnite, float diviseur, float precision,
                          bool *ok)
{
    if (ok)
        *ok = false;
    if (diviseur == 0 || precision == 0)
        return {};
    const float quotient = valeur / diviseur; // single precision, as the values are stored
    const double v = std::nearbyint(double(quotient) * precision) / precision;
    if (!std::isfinite(v))
        return {};
    // At most two decimals (halves away from zero), trailing zeros dropped.
    QString texte = QString::number(framework::dv_Arrondi(v, 2), 'f', 2);
    while (texte.endsWith(QLatin1Char('0')))
        texte.chop(1);
    if (texte.endsWith(QLatin1Char('.')))
        texte.chop(1);
    if (texte == QLatin1String("-0"))
        texte = QStringLiteral("0");
    texte.replace(QLatin1Char('.'), framework::SeparateurDecimal);
    if (afficheUnite)
        texte += QLatin1Char(' ') + unite;
    if (ok)
        *ok = true;
    return texte;
}

void ResetDimensionValue()
{
    DiviseurCotes = 1;
    LibelleUniteCotes.clear();
}

} // namespace drawing
