// The reader of stored numbers; see NombreChamp.h.
#include "framework/NombreChamp.h"

#include <cmath>
#include <limits>

namespace framework {

namespace {

// The whole numbers a column of each width holds.
bool entierDansColonne(double n, int type)
{
    // A fraction is refused, not rounded: 2.5 does not fit a whole-number column.
    if (n != std::trunc(n))
        return false;
    switch (type) {
    case platform::FieldByte:
        return n >= 0 && n <= 255;
    case platform::FieldInteger:
        return n >= -32768 && n <= 32767;
    default:
        return n >= std::numeric_limits<qint32>::min() && n <= std::numeric_limits<qint32>::max();
    }
}

// The value as a double when it is a number or a text of one.
bool enNombre(const QVariant &value, double &n)
{
    switch (value.typeId()) {
    case QMetaType::QString:
        return Decimal::lireTexte(value.toString(), n);
    case QMetaType::Float:
        n = double(value.toFloat());
        return std::isfinite(n);
    default: {
        bool ok = false;
        n = value.toDouble(&ok);
        return ok && std::isfinite(n);
    }
    }
}

} // namespace

NombreChamp NombreChamp::lire(const platform::Recordset &rs, const QString &name)
{
    const int index = rs.fieldIndex(name);
    // An index below 0 means the name is absent; the lookup by name is made for its exception.
    if (index < 0)
        return of(rs.value(name), platform::FieldUnknown); // throws FieldNotFound
    return of(rs.value(index), rs.fieldInfo(index).type);
}

NombreChamp NombreChamp::of(const QVariant &value, int type)
{
    NombreChamp n;
    // Null leaves before any range check: it is neither a number nor out of range, and nombre()
    // gives 0 for it.
    if (value.isNull() || !value.isValid())
        return n;
    // A boolean is kept as it came, with no numeric conversion.
    if (type == platform::FieldBoolean) {
        n.m_valeur = value;
        return n;
    }
    double d = 0;
    bool dansLimites = enNombre(value, d);
    switch (type) {
    case platform::FieldByte:
    case platform::FieldInteger:
    case platform::FieldLong:
        // The && keeps d from being judged when no number was read, and the width check must come
        // before the cast to qint32, which is undefined for a double beyond that type.
        dansLimites = dansLimites && entierDansColonne(d, type);
        if (dansLimites)
            n.m_valeur = value.typeId() == QMetaType::Int ? value : QVariant(qint32(d));
        break;
    case platform::FieldSingle:
        // The comparison is made in double, before narrowing: 1e39 is refused here instead of
        // being converted to float.
        dansLimites = dansLimites && std::fabs(d) <= double(std::numeric_limits<float>::max());
        if (dansLimites)
            n.m_valeur = value.typeId() == QMetaType::Float ? value : QVariant(float(d));
        break;
    case platform::FieldCurrency:
        // The double read is the value kept: its amount is the one checked,
        // and a text is not parsed a second time.
        dansLimites = dansLimites && !Montant::of(Decimal::of(d)).horsLimites();
        if (dansLimites)
            n.m_valeur = value.typeId() == QMetaType::Double ? value : QVariant(d);
        break;
    default:
        // Only a text changes type, to the double parsed from it; other values keep their own.
        if (dansLimites)
            n.m_valeur = value.typeId() == QMetaType::QString ? QVariant(d) : value;
        break;
    }
    if (!dansLimites) {
        n.m_horsLimites = true;
        // A text's sign is taken from its first character, since a text that failed to parse gives
        // no dependable d. A NaN counts as positive. m_valeur stays Null on this path, which is
        // why isNull() also looks at the flag.
        n.m_negatif = value.typeId() == QMetaType::QString ? value.toString().trimmed().startsWith(QLatin1Char('-'))
                                                           : (std::isnan(d) ? false : d < 0);
    }
    return n;
}

double NombreChamp::nombre() const
{
    // NaN carries through later arithmetic, so a total built on this value cannot pass for a real
    // figure.
    if (m_horsLimites)
        return std::numeric_limits<double>::quiet_NaN();
    return m_valeur.isNull() ? 0.0 : m_valeur.toDouble();
}

Decimal NombreChamp::decimal() const
{
    // An infinity hands the sign on, and montant() turns it into an amount out of range of that
    // sign.
    if (m_horsLimites)
        return Decimal::of(m_negatif ? -std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::infinity());
    return Decimal::of(m_valeur);
}

} // namespace framework
