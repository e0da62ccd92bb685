// psqlODBC's declare/fetch mode through its driver-specific connection
// attributes, which it reads when a statement is executed (a statement keeps
// the mode it started with until it is freed).
#include "platform/db/OdbcBlockFetch.h"

#include <QByteArray>

namespace platform {

namespace {

// psqlODBC's connection attributes: the declare/fetch mode (0 or 1) and the
// rows of each block fetched from the cursor.
constexpr SQLINTEGER PgDeclareFetch = 65539;
constexpr SQLINTEGER PgFetchRows = 65541;

// psqlodbcw.so, psqlodbca.so (psqlodbc35w.dll...): the attributes above mean
// something else, or nothing, to any other driver.
bool isPsqlOdbc(SQLHDBC dbc)
{
    SQLCHAR name[128] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(dbc, SQL_DRIVER_NAME, name, sizeof name, &length)))
        return false;
    return QByteArray(reinterpret_cast<const char *>(name)).toLower().startsWith("psqlodbc");
}

bool readAttribute(SQLHDBC dbc, SQLINTEGER attribute, SQLINTEGER *value)
{
    return SQL_SUCCEEDED(SQLGetConnectAttr(dbc, attribute, value, sizeof *value, nullptr));
}

bool setAttribute(SQLHDBC dbc, SQLINTEGER attribute, SQLINTEGER value)
{
    return SQL_SUCCEEDED(SQLSetConnectAttr(dbc, attribute, reinterpret_cast<SQLPOINTER>(SQLLEN(value)), 0));
}

} // namespace

bool OdbcBlockFetch::wouldActivate(SQLHDBC dbc)
{
    SQLINTEGER mode = 0;
    return dbc != SQL_NULL_HDBC && isPsqlOdbc(dbc) && readAttribute(dbc, PgDeclareFetch, &mode) && mode == 0;
}

OdbcBlockFetch::OdbcBlockFetch(SQLHDBC dbc, int rows) : m_dbc(dbc)
{
    if (dbc == SQL_NULL_HDBC || rows <= 0 || !isPsqlOdbc(dbc))
        return;
    if (!readAttribute(dbc, PgDeclareFetch, &m_previousMode) || !readAttribute(dbc, PgFetchRows, &m_previousRows))
        return;
    if (m_previousMode != 0)
        return; // the connection already reads by blocks, at its own size
    if (!setAttribute(dbc, PgFetchRows, rows))
        return;
    if (!setAttribute(dbc, PgDeclareFetch, 1)) {
        setAttribute(dbc, PgFetchRows, m_previousRows);
        return;
    }
    m_active = true;
}

OdbcBlockFetch::~OdbcBlockFetch()
{
    if (!m_active)
        return;
    setAttribute(m_dbc, PgDeclareFetch, m_previousMode);
    setAttribute(m_dbc, PgFetchRows, m_previousRows);
}

} // namespace platform
