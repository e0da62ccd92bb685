// The ODBC connection attribute SQL_ATTR_CONNECTION_DEAD, read without a round
// trip to the server.
#include "platform/db/ConnectionState.h"

#include "platform/db/OdbcStatement.h"

#include <sql.h>
#include <sqlext.h>

namespace platform {

bool isConnectionLost(const JetDatabase &db)
{
    SQLHDBC dbc = odbcConnection(db);
    if (dbc == SQL_NULL_HDBC)
        return false;
    SQLUINTEGER dead = SQL_CD_FALSE;
    if (!SQL_SUCCEEDED(SQLGetConnectAttr(dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)))
        return false;
    return dead == SQL_CD_TRUE;
}

} // namespace platform
