// Server names and their quoting for SQL Server and Oracle.
#include "dbconvert/ServerNames.h"

namespace dbconvert {

QString nomTableServeur(const QString &table, const QString &suffix)
{
    if (table.compare(QLatin1String("sys_kav"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("sys_KAV_") + suffix;
    return QString(table).replace('&', '_');
}

QString identifiant(Cible cible, const QString &nom)
{
    if (cible == Cible::SqlServer)
        return '[' + QString(nom).replace(']', QLatin1String("]]")) + ']';
    return '"' + nom.left(LongueurNomOracle).toUpper().replace('"', QLatin1String("\"\"")) + '"';
}

QString nomClePrimaire(Cible cible, const QString &table)
{
    const QString nom = QStringLiteral("PK_") + table;
    return cible == Cible::Oracle ? nom.left(LongueurNomOracle) : nom;
}

QString nomIndex(Cible cible, const QString &table, int n)
{
    const QString fin = '_' + QString::number(n);
    QString debut = QStringLiteral("IX_") + table;
    if (cible == Cible::Oracle)
        debut = debut.left(LongueurNomOracle - fin.size());
    return debut + fin;
}

QString nomCleEtrangere(Cible cible, const QString &foreign, const QString &table)
{
    const QString nom = QStringLiteral("FK_") + foreign + '_' + table;
    return cible == Cible::Oracle ? nom.left(LongueurNomOracle) : nom;
}

bool memeNomServeur(const QString &serveur, const QString &bureau)
{
    if (serveur.compare(bureau, Qt::CaseInsensitive) == 0)
        return true;
    return serveur.size() == LongueurNomOracle && bureau.size() > LongueurNomOracle &&
           bureau.startsWith(serveur, Qt::CaseInsensitive);
}

} // namespace dbconvert
