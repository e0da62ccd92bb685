// The tracking database "ZAVavu.MDB" of the data folder: its connection, the
// purges of an item's or project's tracking rows and the copy of the computed
// labour out of a fabrication database.
//
// Services of the shared library for the suite's other programs; none of the
// four programs calls them. Ids reach the statements as numbers only. An
// operation that finds CnSuivi closed opens it for its own work and closes it
// afterwards; a connection the caller opened stays open.
#pragma once

#include "platform/db/JetDatabase.h"

namespace datalayer {

extern platform::DatabasePtr CnSuivi; // CheminData + "ZAVavu.MDB"

// Opens CnSuivi (a database that cannot be opened ends the program after its
// message); closes it when open and clears the handle.
void suivi_OpenDB();
void suivi_CloseDB();

// Deletes the project's rows (of one item when `item` is not 0) from
// tbl_Trace_REP, tbl_Suivi_REP, tbl_SAV and tbl_Suivi_VIT, in this order and
// in one transaction. False after the first statement that failed (its error
// shown): then nothing is deleted.
bool suivi_DeleteSuivi(qint32 idProjet, int item);

// Deletes the project's tbl_MO_Calcule rows, of one item when `item` > 0.
bool suivi_DeleteMOCalcule(qint32 idProjet, int item);

// Copies the labour rows (oTypeRecord 0) of the project, of one item when
// `item` is not 0, from tbl_FabMO of `source` into tbl_MO_Calcule, field by
// field by name, leaving out oTypeRecord, iPtrIdElement, iNoStructure,
// sPrixUnite and PtrIdCodeInformatique, in one transaction. A failure (a
// field the target lacks, a database error) is shown and gives false, and no
// row of this copy stays; a row the engine refuses ends the program as every
// refused write does, and no row of this copy stays either.
bool suivi_CopierMO(const platform::DatabasePtr &source, qint32 idProjet, int item);

// Forgets CnSuivi (tests).
void resetTrackingDatabase();

} // namespace datalayer
