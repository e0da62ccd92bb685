// The choice between the direct ways and Qt's, and what both share.
#include "dbconvert/Lignes.h"

#include "dbconvert/Connexions.h"
#include "platform/db/OdbcBlockFetch.h"
#include "platform/db/OdbcStatement.h"

#include <QDate>
#include <QDateTime>
#include <QSqlField>
#include <QSqlQuery>
#include <QStringList>
#include <QTime>

namespace dbconvert {

namespace {

// Where a server's driver would otherwise hold the whole table, it is sent a
// block of rows at a time: as many rows as the widest row of the table lets
// into this memory, and no more than LignesParBlocMax (few round trips for
// narrow rows). The block's size thus stays the same however many rows the
// table holds, and however wide they are.
constexpr qint64 OctetsParBloc = qint64(32) << 20;
constexpr int LignesParBlocMax = 10000;
// What the driver keeps for each value beyond its bytes.
constexpr qint64 OctetsParValeur = 32;
// The largest declared size of a text or byte column counted from its
// declaration rather than measured.
constexpr int TailleDeclaree = 4000;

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

// The bytes the driver holds for the widest row of `table`: declared sizes
// for numbers, dates and bounded columns (texts received as UTF-8, bytes as
// their hexadecimal text), and the server's measure of the longest texts and
// pictures, which have no bound of their own.
qint64 octetsLigneMax(platform::JetDatabase &db, const QString &table, const QSqlRecord &colonnes)
{
    qint64 octets = 0;
    QStringList mesures;
    for (int i = 0; i < colonnes.count(); ++i) {
        const QSqlField champ = colonnes.field(i);
        const bool texte = champ.metaType().id() == QMetaType::QString;
        const bool binaire = champ.metaType().id() == QMetaType::QByteArray;
        const int sql = champ.typeID();
        const bool longue = sql == SQL_LONGVARCHAR || sql == SQL_WLONGVARCHAR || sql == SQL_LONGVARBINARY;
        octets += OctetsParValeur;
        if (!texte && !binaire)
            octets += 16;
        else if (champ.length() > 0 && champ.length() <= TailleDeclaree && !longue)
            octets += qint64(champ.length()) * (texte ? 4 : 2) + 2;
        else
            mesures << QString(binaire ? "2 * " : "") + "COALESCE(octet_length(" + cite(champ.name()) + "), 0)";
    }
    if (mesures.isEmpty())
        return octets;
    const QString sql = "SELECT MAX(" + mesures.join(" + ") + ") FROM " + cite(table);
    avantInstruction(db, sql);
    QSqlQuery q(db.sqlDatabase());
    q.setForwardOnly(true);
    if (!q.exec(sql) || !q.next())
        throw platform::DbException(db.errorOf(q));
    return octets + q.value(0).toLongLong();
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

int lignesParBloc(qint64 octetsLigne)
{
    return int(std::clamp<qint64>(OctetsParBloc / std::max<qint64>(1, octetsLigne), 1, LignesParBlocMax));
}

std::unique_ptr<LecteurLignes> lireLignes(platform::JetDatabase &db, const QString &table, const QString &sql,
                                          const QSqlRecord &colonnes)
{
    if (db.isDesktop()) {
        avantInstruction(db, sql);
        return lireLignesQt(db, sql);
    }
    const SQLHDBC dbc = platform::odbcConnection(db);
    const int parBloc =
        platform::OdbcBlockFetch::wouldActivate(dbc) ? lignesParBloc(octetsLigneMax(db, table, colonnes)) : 0;
    avantInstruction(db, sql);
    auto mode = std::make_unique<platform::OdbcBlockFetch>(dbc, parBloc);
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
