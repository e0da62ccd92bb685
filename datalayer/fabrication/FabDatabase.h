// The temporary fabrication database "FabTMP.MDB" seen through a direct
// database handle (beside the shared connection CnFabTmp): its purges by lot
// and by project, its re-creation from the empty template "df_Fab.MDB", the
// second temporary file "FabTMP_B.mdb", and the carry of a byte counter.
//
// Services of the shared library for the suite's other programs; none of the
// four programs calls them. Ids reach the statements as numbers only.
#pragma once

#include "platform/db/JetDatabase.h"

#include <QString>

namespace datalayer {

extern platform::DatabasePtr DbFabTmp; // CheminTmp + "FabTMP.MDB", shared

// Opens DbFabTmp, re-creating the file from its template first when it is
// missing. A file that cannot be opened ends the program after the
// database-open message.
void fab_OpenDao();
void fab_CloseDao();

// Makes CheminTmp + "FabTMP.MDB" a copy of CheminMdb + "df_Fab.MDB". The
// template's content is written into the file in place under the engine's
// write lock (platform::replaceDatabaseContent), never by swapping files: a
// journal left by a crashed writer or kept by another process's open write
// belongs to the old content and can never be played into the new one. A
// damaged file (truncated, not a database) that no one holds is made afresh;
// the result is never left in WAL mode. A file held by another process's
// write past the busy timeout, a template that cannot be read, or a link, a
// FIFO or a file with other names found under the name (the temporary folder
// may be shared) is reported with the paths and left as it was: false then.
// CnFabTmp is closed first and reopened when `reopen` is set; DbFabTmp, when
// open, is reopened on the file; neither is reopened on a refused file.
bool fab_RecreeBase(bool reopen);

// CheminTmp + "FabTMP_B.mdb", and that file opened shared into `database`
// (the program ends after the database-open message when it cannot be).
QString fab_CheminBaseB();
void fab_OpenDaoB(platform::DatabasePtr &database);

// Deletes the lot's rows (PtrIdLot) from the lot tables, or the project's rows
// (of one item when `item` > 0) from the project tables, in their fixed
// order, on DbFabTmp (opened first when it is not), all in one transaction.
// With `debug` set nothing is deleted. False after the first statement that
// failed (its error shown): then nothing is deleted.
bool fab_PurgeFabLot(qint32 idLot, bool debug = false);
bool fab_PurgeFabProjet(qint32 idProjet, int item, bool debug = false);

// Takes every whole `limit` out of `value`, adding 1 to `carry` for each:
// 12 with limit 5 gives 2 and a carry of 2, 10 gives 0 and 2. A limit of 0
// changes nothing; the carry stops at 255.
void fab_ReporteDepassement(quint8 &value, quint8 &carry, quint8 limit);

// Forgets DbFabTmp (tests).
void resetFabDatabase();

} // namespace datalayer
