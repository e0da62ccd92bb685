// The ODBC connection attribute SQL_ATTR_CONNECTION_DEAD, read without a round
// trip to the server.
#include "platform/ConnectionState.h"

#include <QSqlDriver>
#include <sql.h>
#include <sqlext.h>

namespace platform {

bool isConnectionLost(const JetDatabase &db)
{
    if (db.isDesktop() || !db.isOpen())
        return false;
    const QVariant handle = db.sqlDatabase().driver()->handle();
    if (!handle.isValid() || !handle.data())
        return false;
    SQLHDBC dbc = *static_cast<const SQLHANDLE *>(handle.constData());
    SQLUINTEGER dead = SQL_CD_FALSE;
    if (!SQL_SUCCEEDED(SQLGetConnectAttr(dbc, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)))
        return false;
    return dead == SQL_CD_TRUE;
}

} // namespace platform
