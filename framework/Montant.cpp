// Fixed-point currency amounts; see Montant.h.
#include "framework/Montant.h"

#include "framework/StartupState.h"

#include <cmath>

namespace framework {

namespace {

constexpr qint64 Unite = 10000; // ten-thousandths in one unit

qint64 pas(int decimals)
{
    qint64 p = 1;
    for (int i = decimals; i < 4; ++i)
        p *= 10;
    return p;
}

} // namespace

Montant Montant::of(const QVariant &value)
{
    bool ok = false;
    const double amount = value.toDouble(&ok);
    if (value.isNull() || !ok || !std::isfinite(amount))
        return {};
    return fromUnits(std::llround(amount * double(Unite)));
}

Montant Montant::arrondi(int decimals) const
{
    const qint64 p = pas(qBound(0, decimals, 4));
    const qint64 magnitude = (m_units < 0 ? -m_units : m_units) + p / 2;
    const qint64 rounded = magnitude - magnitude % p;
    return fromUnits(m_units < 0 ? -rounded : rounded);
}

QString Montant::format(int decimals, bool groupes) const
{
    decimals = qBound(0, decimals, 4);
    const qint64 units = arrondi(decimals).m_units;
    const quint64 magnitude = units < 0 ? quint64(0) - quint64(units) : quint64(units);
    QString whole = QString::number(magnitude / Unite);
    if (groupes)
        for (qsizetype at = whole.size() - 3; at > 0; at -= 3)
            whole.insert(at, SeparateurMilliers);
    QString text = units < 0 ? QStringLiteral("-") + whole : whole;
    if (decimals > 0) {
        const QString fraction = QStringLiteral("%1").arg(magnitude % Unite, 4, 10, QLatin1Char('0'));
        text += SeparateurDecimal + fraction.left(decimals);
    }
    return text;
}

} // namespace framework
