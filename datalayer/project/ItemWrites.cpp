// Item creation, deletion of item data, discounts and margins; see ItemWrites.h.
#include "datalayer/project/ItemWrites.h"

#include "datalayer/project/DataValues.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectIds.h"
#include "datalayer/project/ProjectQueries.h"
#include "datalayer/project/ProjectRecordsets.h"

#include "framework/data/kav_DATA.h"
#include "platform/db/Transaction.h"

#include <algorithm>

namespace datalayer {

// Shared result of sai_ChargeRemisesMarges: each load overwrites the rates of the owner before, so
// copy them first when two owners are needed at once.
TauxRemisesMargesType TauxRemisesMarges;

namespace {

// An item with this number gets its tbl_Elevation row and its copy row, but neither a glazing-bar
// row nor an inertia row.
constexpr int ElevationProjet = 32767;

// Starts with a space so that it can follow a table name directly. It fits the dependent tables,
// which name their item by iPtrIdElevation; tbl_Elevation itself uses iIdElevation and needs
// another condition.
QString deLElement(qint32 idProjet, int idElevation)
{
    return QStringLiteral(" WHERE PtrIdProjet=") + QString::number(idProjet) + QStringLiteral(" AND iPtrIdElevation=") +
           QString::number(idElevation);
}

// Writes the new item row. A write refused because the counter is now taken
// (another station created an item since the counter was read) gives false
// with the row cancelled, so the caller takes a fresh counter; any other
// failure goes to kav_DATA's write rule on the pending row.
bool ecrireNouvelleElevation(qint32 compteur)
{
    try {
        RsElevation->update();
        return true;
    } catch (const platform::DbException &e) {
        // A lock refusal says nothing about the counter, so it skips the query and goes to the
        // write rule below. After any other error, a stored row with this counter is taken as the
        // cause.
        if (!e.error().isLocked() &&
            existeLignes(RsElevation->database(),
                         QStringLiteral("FROM tbl_Elevation WHERE lIdCompteur=") + QString::number(compteur))) {
            // The pending row is dropped here because the caller starts its next attempt with a
            // new AddNew.
            RsElevation->cancelUpdate();
            return false;
        }
    }
    // The row is still pending at this point. A false result sends the caller round its loop
    // again, just as a taken counter does.
    return framework::kavData().Update(RsElevation);
}

// Adds one row to the recordset with the item's owner columns, repeating
// the sequence until kav_DATA's update succeeds.
void ajouterLigneElement(platform::RecordsetPtr &rs, qint32 idProjet, int idElevation)
{
    auto &kav = framework::kavData();
    do {
        // AddNew belongs inside the loop: after a refused update the row is built again from the
        // start, with both owner columns.
        kav.AddNew(rs);
        rs->setValue(QStringLiteral("PtrIdProjet"), idProjet);
        rs->setValue(QStringLiteral("iPtrIdElevation"), idElevation);
    } while (!kav.Update(rs));
}

} // namespace

void sai_CreeElevation(qint32 idProjet, int idElevation, const QString &nom, int typeElevation, int typeVolet,
                       int forme, int etat)
{
    auto &kav = framework::kavData();
    qint32 dernierPris = 0;
    for (;;) {
        kav.AddNew(RsElevation);
        // The counter moves on even if the table still shows the old maximum. With 41 as the
        // highest, the first try uses 42; if that is refused and the maximum is still read as 41,
        // max(42, 42 + 1) gives 43 instead of trying 42 for ever. A refusal for a lock also moves
        // on, so counters can have gaps.
        const qint32 compteur = std::max(sai_NouveauCompteurElevation(), dernierPris + 1);
        RsElevation->setValue(QStringLiteral("lIdCompteur"), compteur);
        RsElevation->setValue(QStringLiteral("PtrIdProjet"), idProjet);
        RsElevation->setValue(QStringLiteral("iIdElevation"), idElevation);
        // A new item's order value starts out equal to its item number.
        RsElevation->setValue(QStringLiteral("iOrdre"), idElevation);
        RsElevation->setValue(QStringLiteral("oTypeElev"), typeElevation);
        RsElevation->setValue(QStringLiteral("oTypeVolet"), typeVolet);
        RsElevation->setValue(QStringLiteral("oForme"), forme);
        RsElevation->setValue(QStringLiteral("oEtatElev"), etat);
        RsElevation->setValue(QStringLiteral("iQuantite"), 1);
        RsElevation->setValue(QStringLiteral("tNomElevation"), nom);
        if (ecrireNouvelleElevation(compteur))
            break;
        dernierPris = compteur;
    }

    // The copy row; selected empty rather than opening the whole table.
    platform::RecordsetPtr exemplaire =
        ouvrirModifiable(CnProjet, QStringLiteral("SELECT * FROM tbl_Elevation_Exemplaire WHERE 1=0"));
    // This single row, numbered 1, matches the iQuantite of 1 stored in the item row above.
    do {
        kav.AddNew(exemplaire);
        exemplaire->setValue(QStringLiteral("PtrIdProjet"), idProjet);
        exemplaire->setValue(QStringLiteral("iPtrIdElevation"), idElevation);
        exemplaire->setValue(QStringLiteral("iExemplaire"), 1);
    } while (!kav.Update(exemplaire));
    fermer(exemplaire);

    if (idElevation == ElevationProjet)
        return;
    // The open function returns true when the item has no such row yet, so an existing row is not
    // doubled. It also leaves RsElevationPtBois open for the row added next.
    if (sai_OuvreElevationPtBois(idProjet, idElevation))
        ajouterLigneElement(RsElevationPtBois, idProjet, idElevation);
    // The type test comes first, so for other item types RsInfoInertie is not opened here at all.
    if ((typeElevation == 1 || typeElevation == 4 || typeElevation == 5) && sai_OuvreInfoInertie(idProjet, idElevation))
        ajouterLigneElement(RsInfoInertie, idProjet, idElevation);
}

void sai_SupprimeElevationDonnees(qint32 idProjet, int idElevation)
{
    // Each table listed must have both columns used by deLElement. A new dependent table with
    // these columns has to be added here, or its rows outlive the item's data.
    static const char *const tables[] = {"tbl_Coupe",
                                         "tbl_DecorImpose",
                                         "tbl_DessinAssocie",
                                         "tbl_InfoInertie",
                                         "tbl_Elevation_Prix",
                                         "tbl_Elevation_Details",
                                         "tbl_Elevation_Element",
                                         "tbl_Elevation_PtBois",
                                         "tbl_Elevation_Traverse",
                                         "tbl_Elevation_Facette",
                                         "tbl_Elevation_Exemplaire",
                                         "tbl_SaiNclTxt",
                                         "tbl_SaiNclTxtLigne"};
    auto &kav = framework::kavData();
    platform::Transaction transaction(*CnProjet);
    for (const char *table : tables)
        kav.DeleteAll(CnProjet,
                      QStringLiteral("SELECT * FROM ") + QLatin1String(table) + deLElement(idProjet, idElevation));
    // Reached only once all the tables have been handled; an exception before this line leaves the
    // deletions uncommitted.
    transaction.commit();
}

void sai_SupprimeThermique(qint32 idProjet, int idElevation)
{
    QString sql = QStringLiteral("Delete  FROM tbl_Thermique WHERE PtrIdProjet=") + QString::number(idProjet);
    // For project 12 and item 3 the condition ends as "PtrIdProjet=12 AND iPtrIdElevation=3"; with
    // item 0 it stops after the project.
    if (idElevation != 0)
        sql += QStringLiteral(" AND iPtrIdElevation=") + QString::number(idElevation);
    framework::kavData().Execute(CnProjet, sql);
}

void sai_SupprimeRemisesMarges(const QString &type, qint32 id)
{
    // Type and id identify the owner together: rows with the same PtrId under another tType belong
    // to another owner and stay.
    framework::kavData().DeleteAll(CnProjet, QStringLiteral("SELECT * FROM tbl_Remises_Marges WHERE tType=") +
                                                 sqlTexte(type) + QStringLiteral(" AND PtrId=") + QString::number(id));
}

void sai_ChargeRemisesMarges(const QString &type, qint32 id)
{
    // Cleared before the search, so that the early return leaves zeros and not the rates of the
    // owner loaded before.
    TauxRemisesMarges = TauxRemisesMargesType();
    // True means that no row was found, as with the other open functions used in this file.
    if (sai_OuvreRemisesMarges(type, id))
        return;
    RsRemisesMarges->moveFirst();
    auto taux = [](const char *column) { return float(nombreDe(RsRemisesMarges->value(QLatin1String(column)))); };
    TauxRemisesMargesType &t = TauxRemisesMarges;
    // Lets a caller tell a stored row whose rates are all 0 from an owner without a row.
    t.Trouve = true;
    t.RemiseGenerale = taux("sRemiseGenerale");
    t.RemiseProfils = taux("sRemiseProfils");
    t.RemiseRenforts = taux("sRemiseRenforts");
    t.RemiseJoints = taux("sRemiseJoints");
    t.RemiseAccessoires = taux("sRemiseAccessoires");
    t.RemiseRemplissages = taux("sRemiseremplissages");
    t.RemiseTarifs = taux("sRemiseTarifs");
    t.RemiseMOFabrication = taux("sRemiseMOFabrication");
    t.RemiseMOPoseMatiere = taux("sRemiseMOPoseMatiere");
    t.RemiseMOPoseRemplissage = taux("sRemiseMOPoseRemplissage");
    t.MargeGenerale = taux("sMargeGenerale");
    t.MargeProfils = taux("sMargeProfils");
    t.MargeRenforts = taux("sMargeRenforts");
    t.MargeJoints = taux("sMargeJoints");
    t.MargeAccessoires = taux("sMargeAccessoires");
    t.MargeRemplissages = taux("sMargeRemplissages");
    t.MargeTarifs = taux("sMargeTarifs");
    t.MargeMOFabrication = taux("sMargeMOFabrication");
    t.MargeMOPoseMatiere = taux("sMargeMOPoseMatiere");
    t.MargeMOPoseRemplissage = taux("sMargeMOPoseRemplissage");
}

} // namespace datalayer
