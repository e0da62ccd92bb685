// The shared one-row recordsets of the project database and the operations
// that position them.
//
// The print engine, the item sheet, the stored-drawing loaders, Lotcourier
// and the item writers read (and may update) a client, project, lot or
// item's fields in place through these globals. Each "open" operation runs
// its statement on CnProjet as an updatable keyset recordset, replaces the
// global with it (a caller still holding the previous one keeps it alive) and
// keeps the statement in RequeteSQL. It returns TRUE WHEN THE RESULT IS EMPTY:
// read the fields only after a false result. Texts are written into the
// statements as quoted literals; the item readers, run for every item, bind
// their numbers (each statement prepared once per connection), and
// RequeteSQL then holds the statement with those numbers written in.
#pragma once

#include "platform/db/Recordset.h"

#include <QString>

namespace datalayer {

extern platform::RecordsetPtr RsClient;           // tbl_Clients
extern platform::RecordsetPtr RsProjet;           // tbl_Projet
extern platform::RecordsetPtr RsLot;              // tbl_Lots
extern platform::RecordsetPtr RsElevation;        // tbl_Elevation
extern platform::RecordsetPtr RsElevationDetails; // tbl_Elevation_Details
extern platform::RecordsetPtr RsElevationPrix;    // tbl_Elevation_Prix
extern platform::RecordsetPtr RsElevationPtBois;  // tbl_Elevation_PtBois
extern platform::RecordsetPtr RsInfoInertie;      // tbl_InfoInertie
extern platform::RecordsetPtr RsDessinAssocie;    // tbl_DessinAssocie
extern platform::RecordsetPtr RsRemisesMarges;    // tbl_Remises_Marges
extern QString RequeteSQL;                        // the statement of the last opening

bool sai_OuvreClient(qint32 idClient);
bool sai_OuvreProjet(qint32 idProjet);
bool sai_OuvreLot(qint32 idLot);
// By the counter when it is not 0 (project and item are then ignored), else
// by project and item number.
bool sai_OuvreElevation(qint32 idProjet, int idElevation, qint32 compteur);
bool sai_OuvreElevationDetails(qint32 idProjet, int idElevation);
// The detail lines of one kind, in the order of iIndice.
bool sai_OuvreElevationDetailsType(qint32 idProjet, int idElevation, const QString &type);
bool sai_OuvreElevationPrix(qint32 idProjet, int idElevation);
bool sai_OuvreElevationPtBois(qint32 idProjet, int idElevation);
bool sai_OuvreInfoInertie(qint32 idProjet, int idElevation);
bool sai_OuvreDessinAssocie(qint32 idProjet, int idElevation, int elevationCoupe, int typeDessin);
bool sai_OuvreRemisesMarges(const QString &type, qint32 id);

// Opens RsElevation on the item's counter alone and returns it; 0 when the
// item does not exist (counters start at 1).
qint32 sai_CompteurElevation(qint32 idProjet, int idElevation);

// A new forward-only, read-only recordset of the item's binWMF column (by the
// counter when it is not 0, else by project and item number); the caller
// reads the picture and closes it.
platform::RecordsetPtr sai_OuvreElevationDessin(qint32 idProjet, int idElevation, qint32 compteur);

// The WHERE clause that selects one item of tbl_Elevation: by counter when it
// is not 0, else by project and item number (shared by the item readers).
QString sqlElevation(qint32 idProjet, int idElevation, qint32 compteur);

// Releases every shared recordset and empties RequeteSQL (tests).
void resetProjectRecordsets();

} // namespace datalayer
