// New ids of the parameter database. Every catalogue table that gets rows on
// an installation draws its ids from the block of the owner number, so that
// parameter data written by several owners can be merged without collisions:
// owner n has the ids above n x 1048576 and below (n + 1) x 1048576 (owner
// 2047 stops below 2147483647; owner 0 has 1 to 1048575). The numbering
// configurations are the exception: every owner but 2047 numbers them from 1
// up to 2045 x 1048576.
//
// ID_PAR_AddNew only computes the next id (largest id of the block + 1): the
// caller adds the row, nothing is reserved. The bounds are computed in 64
// bits, and a full block gives no id at all rather than one of the next
// owner's. None of the four programs adds parameter rows.
#pragma once

#include "platform/db/Recordset.h"

#include <QString>

namespace datalayer {

// The installation's owner number, 0 to 2047; 0 in the four programs.
extern int NumeroProprietaire;

// The next id of the recordset's table (its name, any case). An unknown
// table is a programming error: a message, then the program ends. A full
// block: a message, and 0, which is never a valid id.
qint32 ID_PAR_AddNew(const platform::RecordsetPtr &rs);
qint32 ID_PAR_AddNew(const QString &tableName);

// Back to owner 0 (tests).
void resetParameterIds();

} // namespace datalayer
