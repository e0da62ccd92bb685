// Field-value conversions and SQL text literals; see DataValues.h.
#include "datalayer/project/DataValues.h"

#include "platform/os/NumberText.h"

#include <cmath>
#include <limits>

namespace datalayer {

// Turns text into SQL literals and field values into numbers or booleans; entierDe and vraiDe both
// build on nombreDe, so a change to its treatment of text or booleans reaches them too.
QString sqlTexte(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

double nombreDe(const QVariant &value)
{
    if (value.isNull())
        return 0;
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? -1 : 0;
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return platform::leadingNumber(value.toString());
    default:
        return value.toDouble();
    }
}

qint32 entierDe(const QVariant &value)
{
    const double n = std::nearbyint(nombreDe(value));
    // The limits are tested before the cast because converting a double beyond 32 bits is
    // undefined in C++; 3e9 becomes 2147483647.
    if (n >= double(std::numeric_limits<qint32>::max()))
        return std::numeric_limits<qint32>::max();
    if (n <= double(std::numeric_limits<qint32>::min()))
        return std::numeric_limits<qint32>::min();
    return qint32(n);
}

bool vraiDe(const QVariant &value)
{
    if (value.isNull())
        return false;
    // The words need their own test: they begin with no number, so nombreDe would give 0.
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
            text.compare(QLatin1String("vrai"), Qt::CaseInsensitive) == 0)
            return true;
    }
    return nombreDe(value) != 0;
}

} // namespace datalayer
