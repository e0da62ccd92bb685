// The user tables of an open database, read so that a failure is seen: Qt's
// own table list answers an empty list when the read fails (a server gone, a
// desktop file locked by another process), which a caller cannot tell from a
// database without tables. Used where "does this table exist" decides what an
// operation does (the database converter's copy and purge).
#pragma once

#include "platform/db/JetDatabase.h"

#include <QStringList>

namespace platform {

// Names of the user tables (desktop: the file's tables without SQLite's own;
// server: the ODBC catalog's tables of type "TABLE"). Throws DbException with
// the driver's error when the list cannot be read.
QStringList readTableNames(JetDatabase &db);

} // namespace platform
