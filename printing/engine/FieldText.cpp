// A field's own text form (see FieldText.h).
#include "printing/engine/FieldText.h"

#include "framework/StartupState.h"
#include "platform/os/NumberText.h"

#include <QDateTime>
#include <QLocale>

namespace printing {

QString TexteChamp(const QVariant &value)
{
    if (value.isNull())
        return QString();
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return QLocale().toString(value.toDateTime().date(), QLocale::ShortFormat);
    case QMetaType::QDate:
        return QLocale().toString(value.toDate(), QLocale::ShortFormat);
    case QMetaType::Float: {
        // A single-precision field shows its 7 significant digits, not the
        // noise of its double widening.
        QString text = QString::number(double(value.toFloat()), 'g', 7);
        if (text.contains(QLatin1Char('e')))
            text = platform::generalNumberText(double(value.toFloat()));
        return text.replace(QLatin1Char('.'), framework::SeparateurDecimal);
    }
    case QMetaType::Double:
        return platform::generalNumberText(value.toDouble()).replace(QLatin1Char('.'), framework::SeparateurDecimal);
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("-1") : QStringLiteral("0");
    default:
        return value.toString();
    }
}

} // namespace printing
