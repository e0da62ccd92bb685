// Table lists through the SQLite catalog or ODBC's SQLTables, each checked.
#include "platform/db/TableCatalog.h"

#include "platform/db/OdbcStatement.h"

#include <QSqlError>
#include <sql.h>
#include <sqlext.h>

namespace platform {

namespace {

// `length` counts UTF-16 units, not bytes; the cast needs a 16-bit SQLWCHAR.
QString fromWide(const SQLWCHAR *text, qsizetype length)
{
    return QString::fromUtf16(reinterpret_cast<const char16_t *>(text), length);
}

// The diagnostics of a failed call on a statement handle, as the suite's error.
DbError odbcError(const JetDatabase &db, SQLHSTMT stmt)
{
    DbError e;
    SQLWCHAR state[6] = {};
    SQLINTEGER native = 0;
    SQLWCHAR message[1024];
    SQLSMALLINT length = 0;
    // Records are numbered from 1 and read until the driver has no more.
    for (SQLSMALLINT i = 1; SQL_SUCCEEDED(SQLGetDiagRecW(SQL_HANDLE_STMT, stmt, i, state, &native, message,
                                                         SQLSMALLINT(std::size(message)), &length));
         ++i) {
        // The driver reports the message's full length even when it was cut to fit: 1500 units
        // reported still means 1023 in the buffer.
        const QString text = db.redacted(fromWide(message, std::min<qsizetype>(length, std::size(message) - 1)));
        // The first record gives the state and description; later ones only add to the details.
        if (e.sqlState.isEmpty()) {
            e.sqlState = fromWide(state, 5);
            e.description = text;
        }
        e.details << text;
    }
    e.number = odbcStateNumber(e.sqlState);
    if (e.description.isEmpty())
        e.description = QStringLiteral("The table list could not be read.");
    return e;
}

QStringList odbcTables(JetDatabase &db)
{
    SQLHDBC dbc = odbcConnection(db);
    if (dbc == SQL_NULL_HDBC)
        throw DbException(EngineFailure, QStringLiteral("Operation is not allowed when the object is closed."));
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt)))
        throw DbException(EngineFailure, QStringLiteral("The table list could not be read."));
    // Frees the statement on each way out. A throw builds its odbcError() first, while the handle
    // still holds its diagnostics.
    struct Release {
        SQLHSTMT stmt;
        ~Release() { SQLFreeHandle(SQL_HANDLE_STMT, stmt); }
    } release{stmt};

    SQLWCHAR type[] = {'T', 'A', 'B', 'L', 'E', 0};
    // Null catalog, schema and name leave the search unrestricted; only the type filters.
    if (!SQL_SUCCEEDED(SQLTablesW(stmt, nullptr, 0, nullptr, 0, nullptr, 0, type, SQL_NTS)))
        throw DbException(odbcError(db, stmt));
    QStringList names;
    for (;;) {
        const SQLRETURN rc = SQLFetch(stmt);
        // SQL_NO_DATA is not a success code, so the normal end must be recognised before the
        // failure test.
        if (rc == SQL_NO_DATA)
            break;
        if (!SQL_SUCCEEDED(rc))
            throw DbException(odbcError(db, stmt));
        SQLWCHAR name[512];
        SQLLEN length = 0;
        if (!SQL_SUCCEEDED(SQLGetData(stmt, 3, SQL_C_WCHAR, name, sizeof name, &length)))
            throw DbException(odbcError(db, stmt));
        if (length == SQL_NULL_DATA)
            continue;
        // `length` is in bytes: 12 bytes make 6 characters. A name over 511 characters is cut to
        // what the buffer holds.
        const qsizetype characters = std::min<qsizetype>(length / qsizetype(sizeof(SQLWCHAR)), std::size(name) - 1);
        names << fromWide(name, characters);
    }
    return names;
}

} // namespace

QStringList readTableNames(JetDatabase &db)
{
    if (!db.isDesktop())
        return odbcTables(db);
    // Unescaped, the underscore would match any character and hide a user table such as
    // "sqlitex1".
    QSqlQuery q = db.runNative(QStringLiteral(
        "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    QStringList names;
    while (q.next())
        names << q.value(0).toString();
    // next() is false at the end and on a failure alike; only the error tells a complete list from
    // a broken one.
    if (q.lastError().isValid())
        throw DbException(db.errorOf(q));
    return names;
}

} // namespace platform
