// Writes of the project database around one item: its creation with the
// rows every item needs, the deletion of its dependent data and of its
// thermal rows, and the discount and margin set of an owner.
//
// Writes go through kav_DATA: a write refused because another station holds
// the row is repeated with every field set again (kav_DATA asks the user
// after the sixth refusal in a row); any other write error ends the program
// inside kav_DATA with its message.
#pragma once

#include <QString>

namespace datalayer {

// Rebate and margin rates of an owner, in the column order of tbl_Remises_Marges.
struct TauxRemisesMargesType {
    float RemiseGenerale = 0, RemiseProfils = 0, RemiseRenforts = 0, RemiseJoints = 0, RemiseAccessoires = 0,
          RemiseRemplissages = 0, RemiseTarifs = 0, RemiseMOFabrication = 0, RemiseMOPoseMatiere = 0,
          RemiseMOPoseRemplissage = 0;
    float MargeGenerale = 0, MargeProfils = 0, MargeRenforts = 0, MargeJoints = 0, MargeAccessoires = 0,
          MargeRemplissages = 0, MargeTarifs = 0, MargeMOFabrication = 0, MargeMOPoseMatiere = 0,
          MargeMOPoseRemplissage = 0;
    bool Trouve = false;
};
extern TauxRemisesMargesType TauxRemisesMarges;

// Adds an item to RsElevation (which the caller opened with
// sai_OuvreElevation) with a new counter, one copy row, and, for a real item
// (not 32767), its glazing-bar row and, for item types 1, 4 and 5, its
// inertia row when they are missing. A counter that another station took
// meanwhile is replaced by a fresh one and the row written again.
void sai_CreeElevation(qint32 idProjet, int idElevation, const QString &nom, int typeElevation, int typeVolet,
                       int forme, int etat);

// Deletes the item's rows from its thirteen dependent tables (cuts, imposed
// decors, drawings, inertia, prices, details, elements, glazing bars,
// transoms, facets, copies, nomenclature texts and their lines) in one
// transaction: on a failure nothing is deleted and the error reaches the
// caller. The item's own row and its thermal rows stay.
void sai_SupprimeElevationDonnees(qint32 idProjet, int idElevation);

// Deletes the item's thermal rows (the whole project's when idElevation is
// 0); an error is shown by kav_DATA and nothing more is done.
void sai_SupprimeThermique(qint32 idProjet, int idElevation);

// Deletes the owner's discount and margin rows.
void sai_SupprimeRemisesMarges(const QString &type, qint32 id);

// Loads TauxRemisesMarges from the owner's first tbl_Remises_Marges row
// (positioning RsRemisesMarges); all 0 and Trouve false without a row.
void sai_ChargeRemisesMarges(const QString &type, qint32 id);

} // namespace datalayer
