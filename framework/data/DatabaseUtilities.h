// Small conveniences over DAO-style and ADO-style recordsets: stepping before
// the first record, testing a table for rows, counting rows of a table or of
// a query, and copying fields between recordsets by position.
#pragma once

#include "platform/db/Recordset.h"

#include <QString>

namespace framework {

// Moves before the first record (first, then previous); errors are ignored.
void dv_DeplaceHorsLimiteDao(const platform::RecordsetPtr &rs);

// True when the table-type recordset holds a record (moved to the first);
// also true when the test itself fails, so that a caller never takes an
// unreadable table for an empty one.
bool dv_TableNonVide(const platform::RecordsetPtr &rs);

// Rows of a table, with an optional condition (the text after WHERE).
int dv_CompterEnregistrements(const platform::DatabasePtr &db, const QString &table, const QString &condition);

// "SELECT Count(*) as Nombre " + the statement from its first FROM, cut before
// ORDER BY (whole words, in any case, outside string literals); empty when it
// has no FROM. The data-access class's RecordCount counts with it too.
QString dv_RequeteComptage(const QString &select);
// Rows the SELECT statement gives; -1 when it has no FROM.
int dv_CompterRequete(const platform::DatabasePtr &db, const QString &select);

// Each field of the source's current record into the field at the same
// position of the destination's pending edit. The DAO form skips the
// destination's autonumber fields.
void dv_CopierChampsAdo(const platform::RecordsetPtr &source, const platform::RecordsetPtr &destination);
void dv_CopierChampsDao(const platform::RecordsetPtr &source, const platform::RecordsetPtr &destination);

} // namespace framework
