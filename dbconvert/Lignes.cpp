// The choice between the direct ways and Qt's, and what both share.
#include "dbconvert/Lignes.h"

#include "dbconvert/Connexions.h"
#include "platform/db/OdbcBlockFetch.h"
#include "platform/db/OdbcStatement.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QTime>

namespace dbconvert {

namespace {

// Rows a server sends at a time where its driver would otherwise hold the
// whole table: a few megabytes of the widest rows, and few round trips.
constexpr int LignesParBloc = 10000;

// A server's reader with the block mode it runs in, which ends after it (the
// reader's statement is freed first, which closes its cursor).
class LectureParBlocs : public LecteurLignes
{
public:
    LectureParBlocs(std::unique_ptr<platform::OdbcBlockFetch> mode, std::unique_ptr<LecteurLignes> lecteur)
        : mode_(std::move(mode)), lecteur_(std::move(lecteur))
    {}
    bool suivante() override { return lecteur_->suivante(); }
    QVariant valeur(int colonne) const override { return lecteur_->valeur(colonne); }

private:
    std::unique_ptr<platform::OdbcBlockFetch> mode_;
    std::unique_ptr<LecteurLignes> lecteur_;
};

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
    if (db.isDesktop())
        return lireLignesQt(db, sql);
    auto mode = std::make_unique<platform::OdbcBlockFetch>(platform::odbcConnection(db), LignesParBloc);
    std::unique_ptr<LecteurLignes> lecteur;
    if (voiesDirectes())
        lecteur = lireLignesOdbc(db, sql, colonnes);
    if (!lecteur)
        lecteur = lireLignesQt(db, sql);
    if (!mode->active())
        return lecteur;
    return std::make_unique<LectureParBlocs>(std::move(mode), std::move(lecteur));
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
