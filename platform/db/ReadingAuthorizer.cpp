// The reading-only authorizer (see ReadingAuthorizer.h). SQLite asks it about
// every action of a statement while preparing it; a refusal fails the
// prepare with "not authorized", before anything runs.
#include "platform/db/ReadingAuthorizer.h"

#include <QHash>
#include <QMutex>
#include <sqlite3.h>

namespace platform {

namespace {

// The refusals, by handle: the authorizer's user data is the handle itself,
// so nothing has to outlive the connection but this small table.
QMutex refusalsLock;
QHash<const sqlite3 *, QString> &refusals()
{
    static QHash<const sqlite3 *, QString> table;
    return table;
}

// Pragmas that only read the schema, whatever their argument; the
// connection's own layer (field types, keys) uses them.
bool readingPragma(const char *name)
{
    static const char *const allowed[] = {"table_info",  "table_xinfo",      "index_list",    "index_info",
                                          "index_xinfo", "foreign_key_list", "collation_list"};
    for (const char *a : allowed)
        if (sqlite3_stricmp(name, a) == 0)
            return true;
    return false;
}

const char *actionName(int action)
{
    switch (action) {
    case SQLITE_INSERT:
        return "INSERT";
    case SQLITE_UPDATE:
        return "UPDATE";
    case SQLITE_DELETE:
        return "DELETE";
    case SQLITE_ATTACH:
        return "ATTACH";
    case SQLITE_DETACH:
        return "DETACH";
    case SQLITE_PRAGMA:
        return "PRAGMA";
    case SQLITE_TRANSACTION:
        return "TRANSACTION";
    case SQLITE_SAVEPOINT:
        return "SAVEPOINT";
    case SQLITE_FUNCTION:
        return "FUNCTION";
    default:
        return "WRITE";
    }
}

int authorize(void *handle, int action, const char *a, const char *b, const char *, const char *)
{
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_FUNCTION:
        // Extensions could bring writing functions of their own.
        if (sqlite3_stricmp(b, "load_extension") != 0)
            return SQLITE_OK;
        break;
    case SQLITE_PRAGMA:
        if (readingPragma(a))
            return SQLITE_OK;
        break;
    default:
        break;
    }
    QString what = QString::fromLatin1(actionName(action));
    if (action == SQLITE_PRAGMA || action == SQLITE_FUNCTION)
        what += QLatin1Char(' ') + QString::fromUtf8(action == SQLITE_FUNCTION ? b : a);
    else if ((action == SQLITE_INSERT || action == SQLITE_UPDATE || action == SQLITE_DELETE) && a)
        what += QLatin1Char(' ') + QString::fromUtf8(a);
    else if (action == SQLITE_ATTACH && a)
        what += QLatin1Char(' ') + QString::fromUtf8(a);
    QMutexLocker lock(&refusalsLock);
    refusals().insert(static_cast<const sqlite3 *>(handle), what);
    return SQLITE_DENY;
}

} // namespace

bool allowReadingOnly(JetDatabase &db)
{
    sqlite3 *handle = db.nativeHandle();
    if (!handle)
        return false;
    {
        QMutexLocker lock(&refusalsLock);
        refusals().remove(handle);
    }
    return sqlite3_set_authorizer(handle, authorize, handle) == SQLITE_OK;
}

QString refusedAction(const JetDatabase &db)
{
    QMutexLocker lock(&refusalsLock);
    return refusals().value(db.nativeHandle());
}

} // namespace platform
