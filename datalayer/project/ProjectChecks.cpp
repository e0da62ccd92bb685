// Existence tests on the project database; see ProjectChecks.h.
#include "datalayer/project/ProjectChecks.h"

#include "datalayer/project/DataValues.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectQueries.h"
#include "datalayer/project/ProjectReaders.h"

namespace datalayer {

namespace {

// Takes the table name and its condition without the leading FROM. It runs on CnProjet, so
// sai_OpenDB must have been called before any of these tests.
bool existe(const QString &fromWhere)
{
    return existeLignes(CnProjet, QStringLiteral("FROM ") + fromWhere);
}

// Plain decimal digits, with a minus sign where needed, so the result can stand unquoted in the
// SQL.
QString n(qint32 value)
{
    return QString::number(value);
}

} // namespace

bool sai_ClientADossiers(qint32 idClient, int typeDossier)
{
    return existe(QStringLiteral("tbl_Projet WHERE PtrIdClient=") + n(idClient) + QStringLiteral(" AND oTypeDossier=") +
                  n(typeDossier));
}

bool sai_ClientAElevationDossier(qint32 idClient, int idElevation)
{
    // The condition on iIdElevation also drops the projects without items: the join gives them
    // Null there, which equals no number.
    return existe(QStringLiteral("tbl_Projet LEFT JOIN tbl_Elevation ON tbl_Projet.IdProjet = tbl_Elevation.PtrIdProjet"
                                 " WHERE tbl_Projet.PtrIdClient=") +
                  n(idClient) + QStringLiteral(" AND tbl_Elevation.iIdElevation=") + n(idElevation) +
                  QStringLiteral(" AND tbl_Projet.oTypeDossier=2"));
}

bool sai_ClientNomEnDouble(const QString &name, qint32 idClient)
{
    // The client's own row is left out, so saving it under an unchanged name is no duplicate. An
    // id that no client has tests the name against all of them.
    return existe(QStringLiteral("tbl_Clients WHERE tNom=") + sqlTexte(name) + QStringLiteral(" AND IdClient<>") +
                  n(idClient));
}

bool sai_ProjetExiste(qint32 idProjet)
{
    return existe(QStringLiteral("tbl_Projet WHERE IdProjet=") + n(idProjet));
}

bool sai_ProjetAEnfants(qint32 idProjet)
{
    // Finds direct children only; a child's own children name that child as their parent.
    return existe(QStringLiteral("tbl_Projet WHERE PtrIdProjetParent=") + n(idProjet));
}

bool sai_ProjetNomEnDouble(const QString &name, qint32 idProjet)
{
    // The name is compared across all projects, whatever their client or dossier type.
    return existe(QStringLiteral("tbl_Projet WHERE tNomProjet=") + sqlTexte(name) + QStringLiteral(" AND IdProjet<>") +
                  n(idProjet));
}

bool sai_ProjetADetails(qint32 idProjet)
{
    // Lines of every tType count here, unlike in sai_DescriptionUtiliseeProjet.
    return existe(QStringLiteral("tbl_Elevation_Details WHERE PtrIdProjet=") + n(idProjet));
}

bool sai_DescriptionUtiliseeProjet(qint32 idProjet, qint32 idDesc)
{
    // The parentheses are needed because AND binds tighter than OR: without them, "R" lines with
    // any description and "A" lines of any project would match.
    return existe(QStringLiteral("tbl_Elevation_Details WHERE PtrIdProjet=") + n(idProjet) +
                  QStringLiteral(" AND (tType='R' OR tType='A') AND PtrIdDesc=") + n(idDesc));
}

bool sai_LotExiste(qint32 idLot)
{
    return existe(QStringLiteral("tbl_Lots WHERE IdLot=") + n(idLot));
}

bool sai_LotNomExiste(const QString &name, int lotType)
{
    // Names are looked up per lot type: the same name under another oLotType does not count.
    return existe(QStringLiteral("tbl_Lots WHERE tNom=") + sqlTexte(name) + QStringLiteral(" AND oLotType=") +
                  n(lotType));
}

bool sai_ElevationExiste(qint32 idProjet, int idElevation)
{
    return existe(QStringLiteral("tbl_Elevation WHERE PtrIdProjet=") + n(idProjet) +
                  QStringLiteral(" AND iIdElevation=") + n(idElevation));
}

bool sai_ElevationNomExiste(qint32 idProjet, const QString &name)
{
    return existe(QStringLiteral("tbl_Elevation WHERE PtrIdProjet=") + n(idProjet) +
                  QStringLiteral(" AND tNomElevation=") + sqlTexte(name));
}

bool sai_ElevationNomEnDouble(const QString &name, qint32 idProjet, qint32 compteur)
{
    // The item is left out by its counter, not by its item number, so pass lIdCompteur here.
    return existe(QStringLiteral("tbl_Elevation WHERE PtrIdProjet=") + n(idProjet) +
                  QStringLiteral(" AND tNomElevation=") + sqlTexte(name) + QStringLiteral(" AND lIdCompteur<>") +
                  n(compteur));
}

bool sai_ElevationDansLot(qint32 idProjet, int idElevation, int etat)
{
    QString lots;
    QString assigned;
    // Builds the column list and the filter together. After two rounds, lots is ", LotType1_PtrId,
    // LotType2_PtrId" and assigned is "LotType1_PtrId<>0 OR LotType2_PtrId<>0".
    for (int t = 1; t <= 8; ++t) {
        const QString column = QStringLiteral("LotType%1_PtrId").arg(t);
        lots += QStringLiteral(", ") + column;
        assigned += (t == 1 ? QString() : QStringLiteral(" OR ")) + column + QStringLiteral("<>0");
    }
    QString sql = QStringLiteral("SELECT PtrIdProjet, iPtrIdElevation") + lots +
                  QStringLiteral(" FROM tbl_Elevation_Exemplaire WHERE PtrIdProjet=") + n(idProjet);
    if (idElevation > 0)
        sql += QStringLiteral(" AND iPtrIdElevation=") + n(idElevation);
    // The parentheses keep the OR chain within the project and item conditions; without them,
    // copies of other projects would match too.
    sql += QStringLiteral(" AND (") + assigned + QLatin1Char(')');

    platform::RecordsetPtr rs = ouvrirLecture(CnProjet, sql);
    bool dansLot = false;
    // The filter has already kept only copies with a lot, so one row is enough. State 0 therefore
    // accepts a lot in any state, even state 0 itself.
    if (etat == 0) {
        dansLot = !rs->eof();
    } else {
        // Both loops stop at the first lot that qualifies, which saves the remaining sai_LotEtat
        // calls.
        for (; !rs->eof() && !dansLot; rs->moveNext()) {
            for (int t = 1; t <= 8 && !dansLot; ++t) {
                const qint32 idLot = entierDe(rs->value(QStringLiteral("LotType%1_PtrId").arg(t)));
                // An empty slot gets -1, which is not greater than any etat from -1 upwards, so it
                // cannot decide the result.
                const int etatLot = idLot == 0 ? -1 : sai_LotEtat(idLot);
                // Strictly greater: with etat 2, a lot in state 2 does not count and one in state
                // 3 does.
                dansLot = etatLot > etat;
            }
        }
    }
    fermer(rs);
    return dansLot;
}

} // namespace datalayer
