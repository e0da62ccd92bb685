// Shared one-row recordsets of the project database; see ProjectRecordsets.h.
#include "datalayer/project/ProjectRecordsets.h"

#include "datalayer/project/DataValues.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectQueries.h"

#include "framework/data/kav_DATA.h"

namespace datalayer {

// These pointers are not set until the matching open operation has run. Each opening puts a new
// recordset in the global, so a field read through it belongs to the last opening, whoever made
// it.
platform::RecordsetPtr RsClient;
platform::RecordsetPtr RsProjet;
platform::RecordsetPtr RsLot;
// sai_OuvreElevation fills this with every column, but sai_CompteurElevation with lIdCompteur
// alone; which fields can be read depends on which of the two ran last.
platform::RecordsetPtr RsElevation;
// Shared by sai_OuvreElevationDetails and sai_OuvreElevationDetailsType, so opening the lines of
// one kind replaces the full set.
platform::RecordsetPtr RsElevationDetails;
platform::RecordsetPtr RsElevationPrix;
platform::RecordsetPtr RsElevationPtBois;
platform::RecordsetPtr RsInfoInertie;
platform::RecordsetPtr RsDessinAssocie;
platform::RecordsetPtr RsRemisesMarges;
QString RequeteSQL;

namespace {

// Replaces `rs` by the statement's recordset; true when it is empty.
bool ouvrir(platform::RecordsetPtr &rs, const QString &sql)
{
    // Kept before the opening, so that RequeteSQL already names this statement if the opening
    // throws.
    RequeteSQL = sql;
    rs = ouvrirModifiable(CnProjet, sql);
    // RecordExist is negated to follow the rule of the open operations, where true means empty.
    return !framework::kavData().RecordExist(rs);
}

// The same for a statement whose "?" take `values` (numbers): run prepared,
// RequeteSQL holding it with its values written in.
bool ouvrir(platform::RecordsetPtr &rs, const QString &sql, const QVariantList &values)
{
    QString texte;
    qsizetype suivante = 0;
    for (const QChar c : sql) {
        // Each mark takes the next value: "PtrIdProjet=? AND iPtrIdElevation=?" with 12 and 3
        // becomes "PtrIdProjet=12 AND iPtrIdElevation=3". Once the values are used up, a "?" is
        // copied as it is, so a quoted text holding one must come after the marks, as in
        // sai_OuvreElevationDetailsType.
        if (c == QLatin1Char('?') && suivante < values.size())
            texte += values[suivante++].toString();
        else
            texte += c;
    }
    RequeteSQL = texte;
    // The statement runs with its marks still in place; the text built above only serves
    // RequeteSQL. Running the filled-in text would make a different statement for every item and
    // lose the reuse of the prepared one.
    rs = ouvrirModifiable(CnProjet, sql, values);
    return !framework::kavData().RecordExist(rs);
}

// An item's rows of `table`; the "?" take the project and the item.
QString elementDe(const QString &table)
{
    // Callers must give the project first and the item second, and may append further conditions.
    // The item column is iPtrIdElevation in these tables, but iIdElevation in tbl_Elevation
    // itself.
    return QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE PtrIdProjet=? AND iPtrIdElevation=?");
}

} // namespace

QString sqlElevation(qint32 idProjet, int idElevation, qint32 compteur)
{
    // The clause begins with a blank so that it can be appended directly to a table name.
    if (compteur != 0)
        return QStringLiteral(" WHERE lIdCompteur=") + QString::number(compteur);
    return QStringLiteral(" WHERE PtrIdProjet=") + QString::number(idProjet) + QStringLiteral(" AND iIdElevation=") +
           QString::number(idElevation);
}

bool sai_OuvreClient(qint32 idClient)
{
    return ouvrir(RsClient, QStringLiteral("SELECT * FROM tbl_Clients WHERE IdClient=") + QString::number(idClient));
}

bool sai_OuvreProjet(qint32 idProjet)
{
    return ouvrir(RsProjet, QStringLiteral("SELECT * FROM tbl_Projet WHERE IdProjet=") + QString::number(idProjet));
}

bool sai_OuvreLot(qint32 idLot)
{
    return ouvrir(RsLot, QStringLiteral("SELECT * FROM tbl_Lots WHERE IdLot=") + QString::number(idLot));
}

bool sai_OuvreElevation(qint32 idProjet, int idElevation, qint32 compteur)
{
    if (compteur != 0)
        return ouvrir(RsElevation, QStringLiteral("SELECT * FROM tbl_Elevation WHERE lIdCompteur=?"), {compteur});
    return ouvrir(RsElevation, QStringLiteral("SELECT * FROM tbl_Elevation WHERE PtrIdProjet=? AND iIdElevation=?"),
                  {idProjet, idElevation});
}

bool sai_OuvreElevationDetails(qint32 idProjet, int idElevation)
{
    return ouvrir(RsElevationDetails, elementDe(QStringLiteral("tbl_Elevation_Details")), {idProjet, idElevation});
}

bool sai_OuvreElevationDetailsType(qint32 idProjet, int idElevation, const QString &type)
{
    // The kind is written in as a quoted literal, since the bound values are meant to be numbers;
    // only the project and the item are bound.
    return ouvrir(RsElevationDetails,
                  elementDe(QStringLiteral("tbl_Elevation_Details")) + QStringLiteral(" AND tType=") + sqlTexte(type) +
                      QStringLiteral(" ORDER BY iIndice"),
                  {idProjet, idElevation});
}

bool sai_OuvreElevationPrix(qint32 idProjet, int idElevation)
{
    return ouvrir(RsElevationPrix, elementDe(QStringLiteral("tbl_Elevation_Prix")), {idProjet, idElevation});
}

bool sai_OuvreElevationPtBois(qint32 idProjet, int idElevation)
{
    return ouvrir(RsElevationPtBois, elementDe(QStringLiteral("tbl_Elevation_PtBois")), {idProjet, idElevation});
}

bool sai_OuvreInfoInertie(qint32 idProjet, int idElevation)
{
    return ouvrir(RsInfoInertie, elementDe(QStringLiteral("tbl_InfoInertie")), {idProjet, idElevation});
}

bool sai_OuvreDessinAssocie(qint32 idProjet, int idElevation, int elevationCoupe, int typeDessin)
{
    // The two added marks follow those of elementDe, so the values must stay in the order project,
    // item, elevationCoupe, typeDessin.
    return ouvrir(RsDessinAssocie,
                  elementDe(QStringLiteral("tbl_DessinAssocie")) +
                      QStringLiteral(" AND iPtrElevationCoupe=? AND oTypeDessin=?"),
                  {idProjet, idElevation, elevationCoupe, typeDessin});
}

bool sai_OuvreRemisesMarges(const QString &type, qint32 id)
{
    return ouvrir(RsRemisesMarges, QStringLiteral("SELECT * FROM tbl_Remises_Marges WHERE tType=") + sqlTexte(type) +
                                       QStringLiteral(" AND PtrId=") + QString::number(id));
}

qint32 sai_CompteurElevation(qint32 idProjet, int idElevation)
{
    // This replaces RsElevation with a recordset of one column. A caller that was reading other
    // fields of the item through the global must call sai_OuvreElevation again.
    const bool vide = ouvrir(RsElevation, QStringLiteral("SELECT lIdCompteur FROM tbl_Elevation") +
                                              sqlElevation(idProjet, idElevation, 0));
    // The value is read only when a row exists. RsElevation stays open in both cases.
    return vide ? 0 : entierDe(RsElevation->value(QStringLiteral("lIdCompteur")));
}

platform::RecordsetPtr sai_OuvreElevationDessin(qint32 idProjet, int idElevation, qint32 compteur)
{
    // Opened without the shared helper, so neither RsElevation nor RequeteSQL changes.
    return ouvrirLecture(CnProjet, QStringLiteral("SELECT binWMF FROM tbl_Elevation") +
                                       sqlElevation(idProjet, idElevation, compteur));
}

void resetProjectRecordsets()
{
    // The list holds addresses so that the globals themselves are reset and not copies. A shared
    // recordset added to this file has to be added here too, or it would outlive the reset.
    for (platform::RecordsetPtr *rs :
         {&RsClient, &RsProjet, &RsLot, &RsElevation, &RsElevationDetails, &RsElevationPrix, &RsElevationPtBois,
          &RsInfoInertie, &RsDessinAssocie, &RsRemisesMarges})
        rs->reset();
    RequeteSQL.clear();
}

} // namespace datalayer
