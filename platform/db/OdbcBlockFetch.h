// Reading a server's result sets in blocks, so that the memory a read costs
// does not grow with the table read. Most ODBC drivers bring rows from the
// server as they are fetched; psqlODBC (PostgreSQL) instead receives each
// whole result set when the statement runs, unless its declare/fetch mode is
// on: the SELECT then runs as a server cursor read a block of rows at a
// time. That mode is a setting of the connection, which this class turns on
// for the time a read lasts (the driver's own connection attributes, so that
// the connection string and the other statements stay as they are). Used by
// Basemover's copy for the rows it reads from a server.
#pragma once

#include <sql.h>
#include <sqlext.h>

namespace platform {

class OdbcBlockFetch
{
public:
    // Statements executed on `dbc` while this object lives read their rows
    // `rows` at a time through a cursor, when the driver needs to be told so;
    // with another driver, a null handle or a refused setting, nothing changes.
    OdbcBlockFetch(SQLHDBC dbc, int rows);
    // Gives the connection its previous mode back. Free the statements
    // executed meanwhile first: the driver ends their cursors (and the
    // transaction it opened for them) when they are freed.
    ~OdbcBlockFetch();
    OdbcBlockFetch(const OdbcBlockFetch &) = delete;
    OdbcBlockFetch &operator=(const OdbcBlockFetch &) = delete;

    // Whether the mode was turned on by this object.
    bool active() const { return m_active; }

    // Whether an object made on `dbc` would turn the mode on (the driver
    // needs it and the connection does not read by blocks already), so that
    // a caller can size the blocks first.
    static bool wouldActivate(SQLHDBC dbc);

private:
    SQLHDBC m_dbc = SQL_NULL_HDBC;
    bool m_active = false;
    SQLINTEGER m_previousMode = 0;
    SQLINTEGER m_previousRows = 0;
};

} // namespace platform
