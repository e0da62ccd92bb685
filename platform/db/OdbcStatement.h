// Direct ODBC statements on the connection of an open server database, for
// work that Qt's driver does one cell or one row at a time (block fetches,
// arrays of parameters). The statements share the connection, so they see
// and join its transaction.
#pragma once

#include "platform/db/JetDatabase.h"

#include <sql.h>
#include <sqlext.h>

namespace platform {

// The ODBC connection handle behind a server database; null for a desktop
// file or a closed connection.
SQLHDBC odbcConnection(const JetDatabase &db);

// Whether the driver takes texts as UTF-16 (SQL_C_WCHAR), asked as Qt's
// driver asks it, so that texts travel the way they do through Qt.
bool odbcTakesWideTexts(SQLHDBC dbc);

// The server's product name as the driver gives it ("PostgreSQL",
// "Microsoft SQL Server", "Oracle"...); empty when it does not say.
QString odbcServerName(SQLHDBC dbc);

// The column size of the driver's timestamp type (19 when it does not say):
// Qt's driver keeps as many digits of a second's fraction as it allows.
int odbcTimestampSize(SQLHDBC dbc);

// One statement handle, freed with its owner.
class OdbcStatement
{
public:
    // Throws DbException when the handle cannot be allocated.
    explicit OdbcStatement(const JetDatabase &db);
    ~OdbcStatement();
    OdbcStatement(const OdbcStatement &) = delete;
    OdbcStatement &operator=(const OdbcStatement &) = delete;

    SQLHSTMT handle() const { return m_stmt; }

    // Sets an integer statement attribute; false when the driver refuses it
    // or keeps another value (SQL state 01S02).
    bool setAttribute(SQLINTEGER attribute, SQLULEN value);

    // Throws the statement's diagnostics as a DbException when `rc` failed.
    void check(SQLRETURN rc) const;
    // The statement's diagnostics as the suite's error: every message in
    // order, the first SQL state giving the number; the secret is removed.
    DbError error() const;

private:
    const JetDatabase &m_db;
    SQLHSTMT m_stmt = SQL_NULL_HSTMT;
};

} // namespace platform
