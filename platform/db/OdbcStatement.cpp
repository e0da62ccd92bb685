/*
 * Opens direct ODBC statements on the connection Qt already holds and turns driver failures into
 * DbException. The free functions work on the raw connection handle that odbcConnection takes out
 * of the Qt driver; an OdbcStatement allocates its own handle on that connection and frees it when
 * destroyed. Callers pass each ODBC return code to check, which collects the diagnostics through
 * error before another call on the handle replaces them.
 */
#include "platform/db/OdbcStatement.h"

#include <QSqlDriver>

namespace platform {

SQLHDBC odbcConnection(const JetDatabase &db)
{
    if (db.isDesktop() || !db.isOpen())
        return SQL_NULL_HDBC;
    const QVariant handle = db.sqlDatabase().driver()->handle();
    if (!handle.isValid() || !handle.data())
        return SQL_NULL_HDBC;
    // The variant holds the handle itself, so its data is read as a SQLHANDLE. The connection
    // still belongs to Qt's driver and must not be freed here.
    return *static_cast<const SQLHANDLE *>(handle.constData());
}

bool odbcTakesWideTexts(SQLHDBC dbc)
{
    const std::pair<SQLUSMALLINT, SQLUINTEGER> questions[] = {
        {SQL_CONVERT_CHAR, SQL_CVT_WCHAR},
        {SQL_CONVERT_VARCHAR, SQL_CVT_WVARCHAR},
        {SQL_CONVERT_LONGVARCHAR, SQL_CVT_WLONGVARCHAR},
    };
    // One supported wide conversion among the three is enough; a question the driver fails to
    // answer counts as a no.
    for (const auto &[info, bit] : questions) {
        SQLUINTEGER answer = 0;
        if (SQL_SUCCEEDED(SQLGetInfo(dbc, info, &answer, sizeof answer, nullptr)) && (answer & bit))
            return true;
    }
    return false;
}

QString odbcServerName(SQLHDBC dbc)
{
    SQLWCHAR name[128] = {};
    SQLSMALLINT bytes = 0;
    if (!SQL_SUCCEEDED(SQLGetInfoW(dbc, SQL_DBMS_NAME, name, sizeof name, &bytes)))
        return QString();
    // The length comes back in bytes, and in full even when the name was cut, hence the division
    // and the cap at 127 characters.
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(name),
                              std::min<qsizetype>(bytes / sizeof(SQLWCHAR), std::size(name) - 1));
}

int odbcTimestampSize(SQLHDBC dbc)
{
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt)))
        return 19;
    SQLINTEGER size = 19;
    SQLLEN indicator = 0;
    // Column 3 of the type's first row is its column size. A NULL there, like a failed call, gives
    // 19.
    if (!SQL_SUCCEEDED(SQLGetTypeInfo(stmt, SQL_TIMESTAMP)) || !SQL_SUCCEEDED(SQLFetch(stmt)) ||
        SQLGetData(stmt, 3, SQL_C_SLONG, &size, sizeof size, &indicator) != SQL_SUCCESS || indicator == SQL_NULL_DATA)
        size = 19;
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return int(size);
}

OdbcStatement::OdbcStatement(const JetDatabase &db) : m_db(db)
{
    SQLHDBC dbc = odbcConnection(db);
    // A throwing constructor gets no destructor call, and without a statement there are no
    // diagnostics for error to read.
    if (!dbc || !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &m_stmt))) {
        m_stmt = SQL_NULL_HSTMT;
        throw DbException(EngineFailure, QStringLiteral("Unable to allocate an ODBC statement"));
    }
}

OdbcStatement::~OdbcStatement()
{
    if (m_stmt)
        SQLFreeHandle(SQL_HANDLE_STMT, m_stmt);
}

bool OdbcStatement::setAttribute(SQLINTEGER attribute, SQLULEN value)
{
    const SQLRETURN rc = SQLSetStmtAttr(m_stmt, attribute, reinterpret_cast<SQLPOINTER>(value), 0);
    if (!SQL_SUCCEEDED(rc))
        return false;
    // A driver may succeed yet substitute another value, so the value is read back.
    SQLULEN kept = 0;
    if (!SQL_SUCCEEDED(SQLGetStmtAttr(m_stmt, attribute, &kept, SQL_IS_UINTEGER, nullptr)))
        return false;
    return kept == value;
}

void OdbcStatement::check(SQLRETURN rc) const
{
    // SQL_NO_DATA passes, so callers must test for it themselves.
    if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA)
        throw DbException(error());
}

DbError OdbcStatement::error() const
{
    // The messages joined by a space, as Qt's driver gives them for its own
    // statements, so that a failure reads the same whichever way it ran.
    DbError e;
    QStringList parts;
    SQLWCHAR state[SQL_SQLSTATE_SIZE + 1];
    SQLINTEGER native = 0;
    QList<SQLWCHAR> message(SQL_MAX_MESSAGE_LENGTH + 1);
    for (SQLSMALLINT i = 1;; ++i) {
        SQLSMALLINT length = 0;
        SQLRETURN rc = SQLGetDiagRecW(SQL_HANDLE_STMT, m_stmt, i, state, &native, message.data(),
                                      SQLSMALLINT(message.size()), &length);
        // The length excludes the ending zero: with 513 places, 512 characters fit and 513 were
        // cut. Reading a record doesn't consume it, so the same one is fetched again.
        if (SQL_SUCCEEDED(rc) && length >= message.size()) {
            message.resize(length + 1);
            rc = SQLGetDiagRecW(SQL_HANDLE_STMT, m_stmt, i, state, &native, message.data(), SQLSMALLINT(message.size()),
                                &length);
        }
        if (!SQL_SUCCEEDED(rc))
            break;
        const QString part = m_db.redacted(QString::fromUtf16(reinterpret_cast<const char16_t *>(message.constData()),
                                                              qMin<qsizetype>(length, message.size() - 1)));
        if (e.sqlState.isEmpty()) {
            e.sqlState = QString::fromUtf16(reinterpret_cast<const char16_t *>(state), SQL_SQLSTATE_SIZE);
            e.nativeCode = QString::number(native);
        }
        e.details << part;
        // Only consecutive repeats are dropped from the description; details keeps them all.
        if (parts.isEmpty() || parts.last() != part) // a driver may repeat one message
            parts << part;
    }
    e.number = odbcStateNumber(e.sqlState);
    e.description = parts.isEmpty() ? QStringLiteral("ODBC statement failed") : parts.join(' ');
    return e;
}

} // namespace platform
