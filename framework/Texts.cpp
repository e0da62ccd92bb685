// Text and value utilities (see Texts.h).
#include "framework/Texts.h"

#include <QSysInfo>

namespace framework {

QString dv_NzTexte(const QVariant &value)
{
    return value.isNull() ? QString() : value.toString();
}

QDateTime dv_NzDate(const QVariant &value)
{
    if (value.isNull())
        return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    return value.toDateTime();
}

bool dv_DateAvant(const QDateTime &a, const QDateTime &b)
{
    // Dropping the milliseconds makes 10:00:00.200 and 10:00:00.900 equal, so neither counts as
    // before the other.
    const auto toSecond = [](const QDateTime &d) {
        QDateTime t = d;
        t.setTime(QTime(d.time().hour(), d.time().minute(), d.time().second()));
        return t;
    };
    return toSecond(a) < toSecond(b);
}

QString dv_ExtraireJeton(QString &text, const QString &separator)
{
    if (text.isEmpty())
        return QString();
    // An empty separator counts as absent, since indexOf would match it at position 0.
    const qsizetype at = separator.isEmpty() ? -1 : text.indexOf(separator);
    if (at < 0) {
        QString all = text;
        text.clear();
        return all;
    }
    const QString token = text.left(at);
    text = text.mid(at + 1);
    return token;
}

QString dv_RemplacerPremier(const QString &text, const QString &find, const QString &replacement)
{
    const qsizetype at = find.isEmpty() ? -1 : text.indexOf(find);
    // An empty find also ends here; otherwise the replacement would be put in front of the text.
    if (at < 0)
        return QString();
    return text.left(at) + replacement + text.mid(at + find.size());
}

QString vs_DernierTexteCite(const QString &text)
{
    const qsizetype last = text.lastIndexOf('\'');
    // With the only quote at position 0, last - 1 would be -1, which lastIndexOf takes as the end
    // of the text, and the same quote would be found twice. In "a 'b' c 'd'" last is 10 and first
    // is 8, which gives "'d'".
    const qsizetype first = last > 0 ? text.lastIndexOf('\'', last - 1) : -1;
    if (first < 0)
        return QStringLiteral("'UnKnown'");
    return text.mid(first, last - first + 1);
}

QString vs_NomOrdinateur()
{
    return QSysInfo::machineHostName();
}

} // namespace framework
