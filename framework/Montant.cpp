// Fixed-point currency amounts; see Montant.h.
#include "framework/Montant.h"

#include <limits>

namespace framework {

namespace {

// Gives the rounding step in ten-thousandths: 2 decimals run the loop twice for 100, 0 decimals
// give 10000, and 4 never enter it and give 1.
quint64 pas(int decimals)
{
    quint64 p = 1;
    for (int i = decimals; i < 4; ++i)
        p *= 10;
    return p;
}

quint64 magnitude(qint64 units)
{
    // The negation is done unsigned because the lowest qint64 has no positive counterpart; its
    // magnitude, 2^63, fits only in quint64.
    return units < 0 ? quint64(0) - quint64(units) : quint64(units);
}

// A magnitude in ten-thousandths rounded to `decimals` decimals (0 to 4),
// half up; never wraps (2^63 + 5000 fits in 64 unsigned bits).
quint64 magnitudeArrondie(quint64 magnitude, int decimals)
{
    const quint64 p = pas(qBound(0, decimals, 4));
    // At 2 decimals p is 100: 12350 becomes 12400, while 12349 becomes 12399 and falls back to
    // 12300.
    const quint64 m = magnitude + p / 2;
    return m - m % p;
}

} // namespace

const QString Montant::MarqueHorsLimites = QStringLiteral("****");

Montant Montant::horsLimitesDeSigne(bool negatif)
{
    Montant m;
    m.m_horsLimites = true;
    // m_units carries the sign here: the operators read it back from there, and the defaulted
    // comparison orders by it first.
    m.m_units = negatif ? std::numeric_limits<qint64>::min() : std::numeric_limits<qint64>::max();
    return m;
}

Montant Montant::of(const QVariant &value)
{
    return of(Decimal::of(value));
}

Montant Montant::of(const Decimal &value)
{
    qint64 units = 0;
    if (!value.unites(4, units))
        return horsLimitesDeSigne(value.negatif());
    return fromUnits(units);
}

Montant Montant::operator+(const Montant &other) const
{
    qint64 sum = 0;
    // When two amounts in range overflow, both have the same sign, so the left one's gives the
    // result's.
    if (m_horsLimites || other.m_horsLimites || __builtin_add_overflow(m_units, other.m_units, &sum))
        return horsLimitesDeSigne(m_horsLimites ? m_units < 0 : other.m_horsLimites ? other.m_units < 0 : m_units < 0);
    return fromUnits(sum);
}

Montant Montant::operator-(const Montant &other) const
{
    qint64 difference = 0;
    // Subtracting an amount out of range turns its sign round, hence the test for > 0.
    if (m_horsLimites || other.m_horsLimites || __builtin_sub_overflow(m_units, other.m_units, &difference))
        return horsLimitesDeSigne(m_horsLimites ? m_units < 0 : other.m_horsLimites ? other.m_units > 0 : m_units < 0);
    return fromUnits(difference);
}

Montant Montant::fois(qint64 n) const
{
    qint64 product = 0;
    // An amount out of range stays so even when n is 0.
    if (m_horsLimites || __builtin_mul_overflow(m_units, n, &product))
        return horsLimitesDeSigne((m_units < 0) != (n < 0));
    return fromUnits(product);
}

Montant Montant::arrondi(int decimals) const
{
    if (m_horsLimites)
        return *this;
    const quint64 rounded = magnitudeArrondie(magnitude(m_units), decimals);
    // Rounding the last amounts of the range can step beyond it.
    const quint64 limite =
        m_units < 0 ? quint64(std::numeric_limits<qint64>::max()) + 1 : quint64(std::numeric_limits<qint64>::max());
    // The highest amount, ending in 477.5807, would round to 478 at 0 decimals, which no qint64 of
    // ten-thousandths holds.
    if (rounded > limite)
        return horsLimitesDeSigne(m_units < 0);
    return fromUnits(m_units < 0 ? qint64(quint64(0) - rounded) : qint64(rounded));
}

QString Montant::format(int decimals, bool groupes) const
{
    if (m_horsLimites)
        return MarqueHorsLimites;
    return Decimal::fromUnits(m_units, 4).format(qBound(0, decimals, 4), groupes);
}

QString Montant::formatValeur(const Decimal &value, int decimals, bool groupes)
{
    // The amount serves only for the range check; the text comes from the value's own digits, so
    // that it is rounded once.
    if (of(value).horsLimites())
        return MarqueHorsLimites;
    return value.format(qBound(0, decimals, 4), groupes);
}

} // namespace framework
