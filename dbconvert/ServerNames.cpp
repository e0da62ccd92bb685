// Server names and their quoting for SQL Server and Oracle.
#include "dbconvert/ServerNames.h"

namespace dbconvert {

QString nomTableServeur(const QString &table, const QString &suffix)
{
    if (table.compare(QLatin1String("sys_kav"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("sys_KAV_") + suffix;
    return QString(table).replace('&', '_');
}

QString nomOracle(const QString &nom)
{
    const QString haut = nom.toUpper();
    if (haut.size() <= LongueurNomOracle)
        return haut;
    // CRC-16 of the whole name's UTF-8: the same name always gets the same end.
    const QByteArray octets = haut.toUtf8();
    const QString fin = QStringLiteral("_%1").arg(qChecksum(octets), 4, 16, QChar('0')).toUpper();
    return haut.left(LongueurNomOracle - fin.size()) + fin;
}

QString identifiant(Cible cible, const QString &nom)
{
    if (cible == Cible::SqlServer)
        return '[' + QString(nom).replace(']', QLatin1String("]]")) + ']';
    return '"' + nomOracle(nom).replace('"', QLatin1String("\"\"")) + '"';
}

// A constraint or index name as the target takes it.
static QString formeCible(Cible cible, const QString &nom)
{
    return cible == Cible::Oracle ? nomOracle(nom) : nom;
}

QString nomClePrimaire(Cible cible, const QString &table)
{
    return formeCible(cible, QStringLiteral("PK_") + table);
}

QString nomIndex(Cible cible, const QString &table, int n)
{
    return formeCible(cible, QStringLiteral("IX_") + table + '_' + QString::number(n));
}

QString nomCleEtrangere(Cible cible, const QString &foreign, const QString &table)
{
    return formeCible(cible, QStringLiteral("FK_") + foreign + '_' + table);
}

bool memeNomServeur(const QString &serveur, const QString &bureau)
{
    if (serveur.compare(bureau, Qt::CaseInsensitive) == 0)
        return true;
    return bureau.size() > LongueurNomOracle && serveur.compare(nomOracle(bureau), Qt::CaseInsensitive) == 0;
}

} // namespace dbconvert
