// The reading-only authorizer (see ReadingAuthorizer.h). SQLite asks it about
// every action of a statement while preparing it (and about the pragma that a
// "pragma_" table runs when it is read); a refusal fails the statement with
// "not authorized", before anything runs.
#include "platform/db/ReadingAuthorizer.h"

#include "platform/db/RequeteSqlite.h"

#include <QHash>
#include <QMutex>
#include <sqlite3.h>

namespace platform {

namespace {

// The refusals, by handle: the authorizer's user data is the handle itself,
// so nothing has to outlive the connection but this small table.
QMutex refusalsLock;
QHash<const sqlite3 *, ReadingRefusal> &refusals()
{
    static QHash<const sqlite3 *, ReadingRefusal> table;
    return table;
}

bool oneOf(const char *name, std::initializer_list<const char *> names)
{
    for (const char *n : names)
        if (name && sqlite3_stricmp(name, n) == 0)
            return true;
    return false;
}

// Functions that act on the engine rather than compute a value.
bool engineFunction(const char *name)
{
    return oneOf(name, {"load_extension", "fts3_tokenizer", "fts5", "optimize"});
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
    case SQLITE_TRANSACTION:
        return "TRANSACTION";
    case SQLITE_SAVEPOINT:
        return "SAVEPOINT";
    default:
        return "WRITE";
    }
}

int authorize(void *handle, int action, const char *a, const char *b, const char *, const char *)
{
    ReadingRefusal refusal;
    switch (action) {
    case SQLITE_SELECT:
    case SQLITE_READ:
    case SQLITE_RECURSIVE:
        return SQLITE_OK;
    case SQLITE_UPDATE:
        // The first use of a table-valued function on a connection announces
        // an update of the schema table while the engine sets the function's
        // table up; nothing is written. A statement that does update it is
        // refused by the engine itself ("may not be modified").
        if (oneOf(a, {"sqlite_master", "sqlite_schema", "sqlite_temp_master", "sqlite_temp_schema"}))
            return SQLITE_OK;
        refusal = {ReadingRefusal::Write, QStringLiteral("UPDATE ") + QString::fromUtf8(a)};
        break;
    case SQLITE_FUNCTION:
        if (!engineFunction(b))
            return SQLITE_OK;
        refusal = {ReadingRefusal::EngineFunction, QString::fromUtf8(b)};
        break;
    case SQLITE_PRAGMA:
        refusal = {ReadingRefusal::Pragma, QString::fromUtf8(a)};
        break;
    default:
        refusal = {ReadingRefusal::Write, QString::fromLatin1(actionName(action))};
        if ((action == SQLITE_INSERT || action == SQLITE_DELETE || action == SQLITE_ATTACH) && a)
            refusal.what += QLatin1Char(' ') + QString::fromUtf8(a);
        break;
    }
    QMutexLocker lock(&refusalsLock);
    refusals().insert(static_cast<const sqlite3 *>(handle), refusal);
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

ReadingRefusal takeReadingRefusal(const JetDatabase &db)
{
    QMutexLocker lock(&refusalsLock);
    return refusals().take(db.nativeHandle());
}

ReadingStatement checkReadingStatement(const JetDatabase &db, const QByteArray &sql)
{
    ReadingStatement out;
    try {
        qsizetype end = 0;
        {
            const RequeteSqlite first(db, sql, &end);
            if (first.vide()) {
                out.verdict = ReadingStatement::Empty;
                return out;
            }
            out.statement = sql.left(end);
            if (!first.lectureSeule()) {
                out.verdict = ReadingStatement::Writes;
                return out;
            }
            if (first.explique()) {
                out.verdict = ReadingStatement::Explains;
                return out;
            }
        }
        // What follows the first statement: each piece prepared in turn
        // must hold none (and may not fail to prepare).
        while (end < sql.size()) {
            qsizetype next = 0;
            const RequeteSqlite other(db, sql.mid(end), &next);
            if (!other.vide() || next <= 0) {
                out.verdict = ReadingStatement::Several;
                return out;
            }
            end += next;
        }
        out.verdict = ReadingStatement::Reads;
    } catch (const DbException &e) {
        // A failure after the first statement is a second statement.
        out.verdict = out.statement.isEmpty() ? ReadingStatement::Failed : ReadingStatement::Several;
        out.error = e.error();
    }
    return out;
}

} // namespace platform
