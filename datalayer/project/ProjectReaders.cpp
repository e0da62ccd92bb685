// Single-value readers of the project database; see ProjectReaders.h.
#include "datalayer/project/ProjectReaders.h"

#include "datalayer/project/DataValues.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectQueries.h"
#include "datalayer/project/ProjectRecordsets.h"

#include "framework/Translation.h"

#include <algorithm>
#include <cmath>

namespace datalayer {

namespace {

// A table and its condition, whose "?" take `values`. The readers below run
// for every item printed or exported: each statement is prepared once for the
// connection, and the values are bound, never written into its text.
struct Source {
    // What follows "FROM ": the table, its WHERE and the "?" marks. The field list is left out so
    // that lire and ouvrir can put their own in front.
    QString from;
    // One value for each "?" of `from`, in the order in which the marks appear.
    QVariantList values;
};

// The field of the first row that "SELECT <field> FROM <from>" gives.
QVariant lire(const QString &field, const Source &from, bool *found)
{
    // `field` serves twice, as the select list and as the name under which the value is then read
    // from the row, so it has to be a plain column name and not an expression.
    return premiereValeur(CnProjet, QStringLiteral("SELECT ") + field + QStringLiteral(" FROM ") + from.from,
                          from.values, field, found);
}

// Every field of the statement's first row, for readers of several fields.
platform::RecordsetPtr ouvrir(const QString &fields, const Source &from)
{
    // The recordset comes back open: the caller tests eof before reading a field and closes it
    // afterwards.
    return platform::Recordset::openPrepared(
        CnProjet, QStringLiteral("SELECT ") + fields + QStringLiteral(" FROM ") + from.from, from.values);
}

Source client(qint32 id)
{
    return {QStringLiteral("tbl_Clients WHERE IdClient=?"), {id}};
}
Source projet(qint32 id)
{
    return {QStringLiteral("tbl_Projet WHERE IdProjet=?"), {id}};
}
Source lot(qint32 id)
{
    return {QStringLiteral("tbl_Lots WHERE IdLot=?"), {id}};
}
Source compteurSeul(qint32 compteur)
{
    return {QStringLiteral("tbl_Elevation WHERE lIdCompteur=?"), {compteur}};
}
// The item by its counter when it has one, else by project and number (as
// sqlElevation).
Source elevation(qint32 idProjet, int idElevation, qint32 compteur)
{
    // With project 12, item 3 and counter 57 only 57 is bound, and the project and item are
    // ignored; with counter 0 the values bound are 12 and 3.
    if (compteur != 0)
        return compteurSeul(compteur);
    return {QStringLiteral("tbl_Elevation WHERE PtrIdProjet=? AND iIdElevation=?"), {idProjet, idElevation}};
}

QString texte(const QString &field, const Source &from, const QString &absent = QString())
{
    bool found = false;
    const QVariant v = lire(field, from, &found);
    // `absent` stands for a missing row only. A row whose field is Null gives the empty text, so a
    // project without a name does not show as "Projet 12".
    return found ? v.toString() : absent;
}

qint32 entier(const QString &field, const Source &from, qint32 absent)
{
    bool found = false;
    const QVariant v = lire(field, from, &found);
    // As in texte, `absent` is returned only without a row; a Null field goes through entierDe.
    // This is how sai_ProjetEtat can give 0 for a Null state and -1 for a project that does not
    // exist.
    return found ? entierDe(v) : absent;
}

// "Projet 12", "Lot 7": what a heading shows for a project or lot that is gone.
QString absent(const char *word, qint32 id)
{
    // Only the word is translated; the blank and the id are added afterwards. Callers pass the
    // result as an argument, so it is built on each call, even when the row exists and the text is
    // not used.
    return framework::trd_Traduire(QString::fromLatin1(word)) + QLatin1Char(' ') + QString::number(id);
}

qint32 idParNom(const QString &idField, const QString &table, const QString &nameField, const QString &name)
{
    // The table and field names become part of the statement text and must be fixed names, while
    // the searched name is bound. Without an ORDER BY, the engine decides which id comes back when
    // several rows share the name.
    return entier(idField, {table + QStringLiteral(" WHERE ") + nameField + QStringLiteral("=?"), {name}}, -1);
}

} // namespace

QString sai_ClientNom(qint32 idClient)
{
    return texte(QStringLiteral("tNom"), client(idClient));
}

QString sai_ClientNomComplet(qint32 idClient)
{
    return texte(QStringLiteral("tNomComplet"), client(idClient));
}

int sai_ClientLangue(qint32 idClient)
{
    // 0 is returned for a missing client as well as for a stored 0, so the caller cannot tell the
    // two apart.
    return entier(QStringLiteral("oLangue"), client(idClient), 0);
}

int sai_ClientLangueLecture(qint32 idClient)
{
    return sai_ClientLangue(idClient);
}

qint32 sai_ClientIdParNom(const QString &name)
{
    return idParNom(QStringLiteral("IdClient"), QStringLiteral("tbl_Clients"), QStringLiteral("tNom"), name);
}

QString sai_ProjetNom(qint32 idProjet)
{
    return texte(QStringLiteral("tNomProjet"), projet(idProjet), absent("Projet", idProjet));
}

qint32 sai_ProjetClient(qint32 idProjet)
{
    return entier(QStringLiteral("PtrIdClient"), projet(idProjet), 0);
}

qint32 sai_ProjetParent(qint32 idProjet)
{
    // 0 covers both a project without a parent and a project that does not exist; a caller
    // climbing from child to parent stops on either.
    return entier(QStringLiteral("PtrIdProjetParent"), projet(idProjet), 0);
}

int sai_ProjetTypeDossier(qint32 idProjet)
{
    return entier(QStringLiteral("oTypeDossier"), projet(idProjet), 0);
}

int sai_ProjetTypeDossierVal(qint32 idProjet)
{
    return sai_ProjetTypeDossier(idProjet);
}

bool sai_ProjetDossierType3(qint32 idProjet)
{
    // A missing project reads as type 0 and therefore gives false.
    return sai_ProjetTypeDossier(idProjet) == 3;
}

int sai_ProjetEtat(qint32 idProjet)
{
    return entier(QStringLiteral("oEtatProjet"), projet(idProjet), -1);
}

qint32 sai_ProjetSiteProduction(qint32 idProjet)
{
    return entier(QStringLiteral("PtrIdSiteProduction"), projet(idProjet), 0);
}

qint32 sai_ProjetIdParNom(const QString &name)
{
    return idParNom(QStringLiteral("IdProjet"), QStringLiteral("tbl_Projet"), QStringLiteral("tNomProjet"), name);
}

QString sai_LotNom(qint32 idLot)
{
    return texte(QStringLiteral("tNom"), lot(idLot), absent("Lot", idLot));
}

QString sai_LotDescription(qint32 idLot)
{
    return texte(QStringLiteral("mDescription"), lot(idLot), absent("Lot", idLot));
}

QString sai_LotLibelleCourt(qint32 idLot)
{
    // Both fields come from one statement, so falling back from the bar code to the name costs no
    // second query.
    platform::RecordsetPtr rs = ouvrir(QStringLiteral("tNom, tCodeBarre"), lot(idLot));
    // This text survives only when the lot has no row. For lot 7, a bar code "A12" gives "A12", an
    // empty bar code gives tNom, and a row with both empty gives the empty text rather than "Lot
    // 7".
    QString libelle = absent("Lot", idLot);
    if (!rs->eof()) {
        libelle = rs->value(QStringLiteral("tCodeBarre")).toString();
        if (libelle.isEmpty())
            libelle = rs->value(QStringLiteral("tNom")).toString();
    }
    rs->close();
    return libelle;
}

int sai_LotTypeCode(qint32 idLot)
{
    return entier(QStringLiteral("oLotType"), lot(idLot), 0);
}

int sai_LotEtat(qint32 idLot)
{
    return entier(QStringLiteral("oEtat"), lot(idLot), -1);
}

qint32 sai_LotIdParNom(const QString &name)
{
    return idParNom(QStringLiteral("IdLot"), QStringLiteral("tbl_Lots"), QStringLiteral("tNom"), name);
}

QString sai_ElevationNom(qint32 idProjet, int idElevation, qint32 compteur)
{
    return texte(QStringLiteral("tNomElevation"), elevation(idProjet, idElevation, compteur));
}

int sai_ElevationOrdre(qint32 idProjet, int idElevation, qint32 compteur)
{
    return entier(QStringLiteral("iOrdre"), elevation(idProjet, idElevation, compteur), 0);
}

int sai_ElevationQuantite(qint32 idProjet, int idElevation, qint32 compteur)
{
    return entier(QStringLiteral("iQuantite"), elevation(idProjet, idElevation, compteur), 0);
}

int sai_ElevationService(qint32 idProjet, int idElevation, qint32 compteur)
{
    return entier(QStringLiteral("oService"), elevation(idProjet, idElevation, compteur), 0);
}

bool sai_ElevationBloquee(qint32 idProjet, int idElevation, qint32 compteur)
{
    // No `found` is asked for, because a missing item and an unblocked one give the same answer:
    // lire then hands vraiDe a null QVariant.
    return vraiDe(lire(QStringLiteral("bBloquerModification"), elevation(idProjet, idElevation, compteur), nullptr));
}

int sai_ElevationType(qint32 compteur)
{
    // There is no project or item number to fall back on here, so a counter of 0 is searched as it
    // stands instead of meaning "not given".
    return entier(QStringLiteral("oTypeElev"), compteurSeul(compteur), 0);
}

qint32 sai_ElevationProjet(qint32 compteur)
{
    return entier(QStringLiteral("PtrIdProjet"), compteurSeul(compteur), -1);
}

qint32 sai_ElevationDepuisCompteur(qint32 compteur, int &idElevation)
{
    platform::RecordsetPtr rs = ouvrir(QStringLiteral("PtrIdProjet, iIdElevation"), compteurSeul(compteur));
    // The -1 stays when no row is found, and `idElevation` is then not written: the caller must
    // test the result before using the number.
    qint32 idProjet = -1;
    if (!rs->eof()) {
        idProjet = entierDe(rs->value(QStringLiteral("PtrIdProjet")));
        idElevation = entierDe(rs->value(QStringLiteral("iIdElevation")));
    }
    rs->close();
    return idProjet;
}

int sai_ElevationIdParNom(qint32 idProjet, const QString &name)
{
    // The name is compared inside one project only, so the same name in another project is not
    // found. The result is the item number within that project, not its counter.
    return entier(QStringLiteral("iIdElevation"),
                  {QStringLiteral("tbl_Elevation WHERE PtrIdProjet=? AND tNomElevation=?"), {idProjet, name}}, -1);
}

void sai_ElevationModeleIntegre(qint32 idProjet, int idElevation, qint32 &modele, qint32 &decorExt, qint32 &decorInt)
{
    platform::RecordsetPtr rs = ouvrir(
        QStringLiteral("PtrIdModeleINTEGRE, PtrIdDecorINTEGRE_ext, PtrIdDecorINTEGRE_int"),
        {QStringLiteral("tbl_Elevation_PtBois WHERE PtrIdProjet=? AND iPtrIdElevation=?"), {idProjet, idElevation}});
    // The three outputs are written together or not at all, so the caller sets its defaults before
    // the call.
    if (!rs->eof()) {
        modele = entierDe(rs->value(QStringLiteral("PtrIdModeleINTEGRE")));
        // The sign of a decor is dropped here, a stored -14 coming out as 14; the model above
        // keeps its sign.
        decorExt = std::abs(entierDe(rs->value(QStringLiteral("PtrIdDecorINTEGRE_ext"))));
        decorInt = std::abs(entierDe(rs->value(QStringLiteral("PtrIdDecorINTEGRE_int"))));
    }
    rs->close();
}

double sai_ElevationTaille(qint32 idProjet, int idElevation, qint32 compteur)
{
    platform::RecordsetPtr rs =
        ouvrir(QStringLiteral("sLargeur, sHauteur"), elevation(idProjet, idElevation, compteur));
    // Starting from 0 makes 0 the lowest possible result: sides of 1200 and 850 give 1200, and a
    // negative or Null side never replaces it.
    double taille = 0;
    if (!rs->eof())
        for (const QString &champ : {QStringLiteral("sLargeur"), QStringLiteral("sHauteur")}) {
            const double cote = rs->value(champ).toDouble();
            // An infinite side would win the comparison and become the size, so sides that are not
            // finite are skipped and the other side still counts.
            if (std::isfinite(cote))
                taille = std::max(taille, cote);
        }
    rs->close();
    return taille;
}

int pub_ElevationOrdre(qint32 idProjet, int idElevation)
{
    // The counter 0 makes the lookup go by project and item number.
    return sai_ElevationOrdre(idProjet, idElevation, 0);
}

} // namespace datalayer
