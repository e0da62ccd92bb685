// Data-link files (.UDL): the file that names a server database for the
// project data and for Basemover, turned into something QODBC can open.
//
// A data-link file is UTF-16LE with a byte-order mark (as the system writes
// it) or 8-bit text; its "[oledb]" section holds one OLE DB initialisation
// string ("Provider=...;Data Source=...;..."). The provider decides the ODBC
// form:
//   MSDASQL             its ODBC string ("Extended Properties", else DSN=Data Source)
//   SQLOLEDB, SQLNCLI*, MSOLEDBSQL*   DRIVER={FreeTDS};Server;Port;Database;UID;PWD
//   OraOLEDB*, MSDAORA  DRIVER={Oracle};DBQ;UID;PWD
//   Microsoft.Jet.OLEDB.*  a desktop file (Data Source is its path)
// The provider name is kept as written: "contains ORACLE" is tested on it.
// A SQLite ODBC source gets NoCreat=1, so a missing file is never created.
// A data link decides which database every user of an installation works on
// and which driver their programs load: the file is read only when one may
// trust it (platform/os/TrustedFile.h), and its ODBC attributes name a driver
// only by a name the driver manager knows, never by a path, and none that
// makes the driver manager or driver read, write or load another file
// (FILEDSN, SAVEFILE, SETUP, LoadExt); anything else is refused, naming the
// data link.
// The password is kept apart and never appears in `safeText()` or in any
// error text of this module or of the connection it opens.
#pragma once

#include <QString>
#include <optional>

#include "platform/db/DbErrors.h"
#include "platform/db/JetDatabase.h"

namespace platform {

struct DataLink {
    enum class Kind { Odbc, DesktopFile };

    QString provider; // as written in the file
    Kind kind = Kind::Odbc;
    QString connectionString; // ODBC connection string (Kind::Odbc)
    QString filePath;         // desktop file (Kind::DesktopFile)
    QString password;         // for redaction; empty when none

    // Reads a .UDL file; nothing and `error` filled when it cannot be read or
    // names a provider that has no mapping here.
    static std::optional<DataLink> read(const QString &udlPath, DbError *error);
    // Maps one initialisation string; `linkName` names its file in a refusal.
    static std::optional<DataLink> fromInitString(const QString &initString, DbError *error,
                                                  const QString &linkName = QString());

    // The connection string (or file) with the password replaced by "***".
    QString safeText() const;

    // Opens the database it names; nullptr and `error` filled on failure.
    DatabasePtr open(DbError *error) const;
};

// True when a provider name names an Oracle provider (it contains "ORACLE",
// whatever the case): the one test the server flags and query forms rest on.
bool isOracleProvider(const QString &provider);

} // namespace platform
