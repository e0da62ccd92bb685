// Holds a desktop connection to reading: an authorizer on the engine's
// handle that lets statements read tables and call functions, and refuses
// everything else when the statement is prepared (every write, ATTACH and
// DETACH, transactions, and every pragma but the few that read the schema).
// A connection opened read-only still lets "ATTACH" create a file; this
// closes that door for statements that come from outside (report
// templates). VACUUM never reaches an authorizer: such callers also refuse
// a statement that sqlite3_stmt_readonly says writes.
//
// Callers: the report templates of the print engine, right after opening
// their source.
#pragma once

#include "platform/db/JetDatabase.h"

#include <QString>

namespace platform {

// Installs the authorizer on the desktop connection (false for a server
// connection, which is left alone). The last refusal is kept for
// refusedAction.
bool allowReadingOnly(JetDatabase &db);

// What the authorizer last refused on this connection ("ATTACH", "VACUUM",
// "PRAGMA journal_mode", "INSERT tbl"...), empty when nothing was refused.
QString refusedAction(const JetDatabase &db);

} // namespace platform
