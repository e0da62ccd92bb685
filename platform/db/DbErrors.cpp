/*
 * Turns failures reported by SQLite, ODBC or a file check into a DbError, the form that
 * DbException carries to the caller. dbErrorFrom picks the text and the number; JetDatabase then
 * passes the text through withSystemReason and withFileNamed, in that order, so the system's
 * reason ends up inside the French sentence. Those two take the kind of failure from the
 * connection itself, so they must run before another call on it replaces its last error.
 */
#include "platform/db/DbErrors.h"

#include "platform/db/DeclaredWidths.h"
#include "platform/os/SystemError.h"

#include <QFile>
#include <QSqlError>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>
#include <unistd.h>

namespace platform {

namespace {

QString firstOdbcState(const QVariant &statement)
{
    // The variant holds the handle itself, not a pointer to it, hence the cast of its storage.
    // Without a statement the state stays empty, which odbcStateNumber maps to EngineFailure.
    if (!statement.isValid() || !statement.data())
        return {};
    SQLHANDLE handle = *static_cast<const SQLHANDLE *>(statement.constData());
    if (!handle)
        return {};
    SQLCHAR state[6] = {};
    SQLINTEGER native = 0;
    // Only the state is wanted: a message cut to this short buffer still counts as success
    // (SQL_SUCCESS_WITH_INFO).
    SQLCHAR message[8];
    SQLSMALLINT length = 0;
    // Diagnostics stay on the handle until its next call, so the state of the
    // failure Qt just reported is still there.
    if (!SQL_SUCCEEDED(SQLGetDiagRec(SQL_HANDLE_STMT, handle, 1, state, &native, message, sizeof message, &length)))
        return {};
    return QString::fromLatin1(reinterpret_cast<const char *>(state));
}

} // namespace

QString DbError::hexNumber() const
{
    // LockedWrite is negative as a qint32; the unsigned cast prints its 32-bit pattern,
    // "80040E21".
    return QString::number(quint32(number), 16).toUpper();
}

QString withSystemReason(sqlite3 *db, const QString &text)
{
    if (!db)
        return text;
    // The engine records the system's error for some failed writes only (a
    // commit's write past a file-size limit is not): errno, when it still
    // holds a write's own failure (a file-size limit, a full disk), stands in.
    const int failure = errno;
    // errno is saved above because the engine calls from here on may change it. The mask reduces
    // an extended code to its primary one.
    const int primary = sqlite3_errcode(db) & 0xff;
    int code = 0;
    if (primary == SQLITE_IOERR || primary == SQLITE_FULL) {
        code = sqlite3_system_errno(db);
        if (code == 0 && (failure == EFBIG || failure == ENOSPC))
            code = failure;
    }
    return code == 0 ? text : text + QStringLiteral(" (") + systemErrorText(code) + ')';
}

QString withFileNamed(sqlite3 *db, const QString &path, const QString &text)
{
    if (!db || path.isEmpty())
        return text;
    const int primary = sqlite3_errcode(db) & 0xff;
    if (primary == SQLITE_READONLY) {
        // AT_EACCESS tests the effective user, whose rights decide a real open. A file this user
        // may write means that the connection is what is read-only.
        const bool mayWrite = ::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0;
        return (mayWrite ? QStringLiteral("La base de données '%1' est ouverte en lecture seule : elle ne peut pas "
                                          "être modifiée par ce programme (%2).")
                         : QStringLiteral("La base de données '%1' ne peut pas être modifiée : cet utilisateur n'a "
                                          "pas le droit de l'écrire. L'administrateur peut le lui donner (%2)."))
            .arg(path, text);
    }
    if (primary == SQLITE_FULL || primary == SQLITE_IOERR)
        return QStringLiteral("L'écriture de la base de données '%1' a échoué (%2).").arg(path, text);
    if (isSqliteLockCode(primary))
        return QStringLiteral("La base de données '%1' est tenue par un autre programme depuis plus longtemps que "
                              "l'attente prévue (%2).")
            .arg(path, text);
    return text;
}

bool isSqliteLockCode(int resultCode)
{
    // The low byte is the primary code: 261 (SQLITE_BUSY_RECOVERY) & 0xff gives 5, SQLITE_BUSY.
    const int primary = resultCode & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

qint32 odbcStateNumber(const QString &sqlState)
{
    if (sqlState == QLatin1String("40001") || sqlState == QLatin1String("HYT00"))
        return LockedWrite;
    return sqlState == QLatin1String("22001") ? FieldTooSmall : EngineFailure;
}

DbError fileOpenError(FileOpenFailure why, const QString &path, const QString &reason)
{
    switch (why) {
    case FileOpenFailure::Unreadable:
        return DbError{OpenFailure,
                       QStringLiteral("Cannot read the file '%1'%2.")
                           .arg(path, reason.isEmpty() ? QString() : QStringLiteral(": ") + reason),
                       {},
                       {},
                       {}};
    case FileOpenFailure::Missing:
        return DbError{OpenFailure, QStringLiteral("Could not find file '%1'.").arg(path), {}, {}, {}};
    case FileOpenFailure::Locked:
        return DbError{LockedWrite, QStringLiteral("Could not use '%1'; file already in use.").arg(path), {}, {}, {}};
    case FileOpenFailure::NotDatabase:
        break;
    }
    // Reached by NotDatabase, and by a value outside the enumeration, so an error is returned in
    // each case.
    return DbError{OpenFailure, QStringLiteral("Unrecognized database format '%1'.").arg(path), {}, {}, {}};
}

DbError dbErrorFrom(const QSqlError &error, DriverKind driver, const QVariant &odbcStatement)
{
    DbError e;
    e.nativeCode = error.nativeErrorCode();
    e.description = error.databaseText().isEmpty() ? error.driverText() : error.databaseText();
    if (driver == DriverKind::Sqlite) {
        bool ok = false;
        const int code = e.nativeCode.toInt(&ok);
        // The lock test comes first. A width trigger's RAISE(ABORT) arrives as a general
        // constraint error, so only its text tells it from other constraints; a native code that
        // is not a number skips the lock test.
        e.number = ok && isSqliteLockCode(code)         ? LockedWrite
                   : isDeclaredWidthText(e.description) ? FieldTooSmall
                                                        : EngineFailure;
    } else {
        e.sqlState = firstOdbcState(odbcStatement);
        e.number = odbcStateNumber(e.sqlState);
    }
    return e;
}

// The base is built before m_error, so the description is read before the error is moved.
DbException::DbException(DbError error) : std::runtime_error(error.description.toStdString()), m_error(std::move(error))
{}

DbException::DbException(qint32 number, const QString &description)
    : DbException(DbError{number, description, {}, {}, {}})
{}

} // namespace platform
