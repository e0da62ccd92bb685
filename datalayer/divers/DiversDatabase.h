// The miscellaneous database "DIVnox.MDB" (connection CnDivers): what belongs
// to no project. This header holds the shared recordsets of its routines and
// the routines on groups, ids, single settings and the version stamp; the
// texts, tariffs, lot types and drawing configurations have their own
// headers (DiversTexts.h, DiversTariffs.h, LotTypes.h, DrawingConfigs.h).
//
// Each "open" routine replaces its shared recordset (keyset, updatable) by the
// rows it selects, leaves the statement in RequeteSQL and returns true when
// the result is EMPTY. The recordsets stay open until the next open of the
// same one.
//
// Writers repeat their add-and-assign sequence until kav_DATA's Update
// succeeds (a locked row is retried; the sixth failure in a row asks the
// user) and then stamp sys_KAV.daLastModification, except div_SetDivers,
// which does not stamp. Every text put into a statement is a quoted literal.
// Other database errors reach the caller.
#pragma once

#include "platform/db/Recordset.h"

#include <QString>

namespace datalayer {

extern platform::RecordsetPtr RsTextesId;        // one tbl_TextesId row
extern platform::RecordsetPtr RsTextesDesc;      // tbl_TextesDesc rows
extern platform::RecordsetPtr RsTexteDevis;      // tbl_TextesDevis
extern platform::RecordsetPtr RsSousTexte;       // tbl_TextesDevis_SousTextes
extern platform::RecordsetPtr RsTarif;           // tbl_Tarifs
extern platform::RecordsetPtr RsTarifPrix;       // tbl_Tarifs_Prix
extern platform::RecordsetPtr RsTarifImpression; // tbl_Tarifs_Impression
extern platform::RecordsetPtr RsGrp;             // tbl_Grp
extern platform::RecordsetPtr RsIdDivers;        // tbl_Id of this database

// Groups.
bool div_OpenGrp(qint32 idGrp);
void div_DeleteGrp(qint32 idGrp);
qint32 div_NewIdGrp(); // largest IdGrp + 1, or 1

// Ids of this database (tbl_Id), by owner and origin, or by id, origin and type.
bool div_OpenIdParOwner(qint32 idOwner, const QString &origine);
bool div_OpenId(qint32 id, const QString &origine, int typeId);
void div_DeleteId(qint32 id, const QString &origine, int typeId);

// Single settings by key: the number and text of the key's row; false, 0 and
// "" when the key has none.
bool div_GetDivers(const QString &key, qint32 &number, QString &text);
void div_SetDivers(const QString &key, qint32 number, const QString &text);

// Sets the database's last-modification date to now (a database without its
// version row is left alone).
void div_TouchModification();

// Closes and forgets the shared recordsets of the database (tests).
void resetDiversDatabase();

} // namespace datalayer
