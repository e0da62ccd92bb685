// The choice between the direct ways and Qt's, and what both share.
#include "dbconvert/Lignes.h"

#include "dbconvert/Connexions.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>

namespace dbconvert {

namespace {

bool &voiesDirectes()
{
    static bool permises = true;
    return permises;
}

} // namespace

void setVoiesDirectes(bool permises)
{
    voiesDirectes() = permises;
}

QString cite(const QString &nom)
{
    return '"' + QString(nom).replace('"', QLatin1String("\"\"")) + '"';
}

QString texteInsertion(const QString &table, const QSqlRecord &colonnes, const QByteArray &masque, int lignes)
{
    QStringList noms, marques;
    for (qsizetype i = 0; i < masque.size(); ++i) {
        if (masque[i] == '1') {
            noms << cite(colonnes.fieldName(int(i)));
            marques << QStringLiteral("?");
        }
    }
    if (noms.isEmpty())
        return "INSERT INTO " + cite(table) + " DEFAULT VALUES";
    const QString ligne = "(" + marques.join(", ") + ")";
    QStringList toutes;
    for (int i = 0; i < lignes; ++i)
        toutes << ligne;
    return "INSERT INTO " + cite(table) + " (" + noms.join(", ") + ") VALUES " + toutes.join(", ");
}

bool valeurNulle(const QVariant &v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString:
        return static_cast<const QString *>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray *>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return static_cast<const QDateTime *>(v.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate *>(v.constData())->isNull();
    case QMetaType::QTime:
        return static_cast<const QTime *>(v.constData())->isNull();
    default:
        return false;
    }
}

std::unique_ptr<LecteurLignes> lireLignes(platform::JetDatabase &db, const QString &sql, const QSqlRecord &colonnes)
{
    avantInstruction(db, sql);
    std::unique_ptr<LecteurLignes> lecteur;
    if (voiesDirectes() && !db.isDesktop())
        lecteur = lireLignesOdbc(db, sql, colonnes);
    return lecteur ? std::move(lecteur) : lireLignesQt(db, sql);
}

std::unique_ptr<EcrivainLignes> ecrireLignes(platform::JetDatabase &db, const QString &table,
                                             const QSqlRecord &colonnes)
{
    std::unique_ptr<EcrivainLignes> ecrivain;
    if (voiesDirectes())
        ecrivain = db.isDesktop() ? ecrireLignesBureau(db, table, colonnes) : ecrireLignesOdbc(db, table, colonnes);
    return ecrivain ? std::move(ecrivain) : ecrireLignesQt(db, table, colonnes);
}

} // namespace dbconvert
