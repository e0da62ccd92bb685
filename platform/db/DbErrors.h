// Database errors as the suite's callers see them: one number in the classic
// HRESULT form and a description, whatever the driver (SQLite through QSQLITE,
// a server through QODBC).
//
// The write rule of the database-access class retries a write only when the
// row or table is locked by someone else; that case is the one number
// `LockedWrite`. Every other failure keeps a number of its own kind so that the
// caller's message ("Erreur " + number) tells them apart. Errors travel as a
// DbException from the recordset and connection layer to the caller, which
// decides what the failure means for its run.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <stdexcept>

struct sqlite3;

class QSqlError;

namespace platform {

// A locked or conflicting write (another connection holds the lock).
inline constexpr qint32 LockedWrite = qint32(0x80040E21);
// Unspecified failure of the engine (bad SQL, constraint, missing table...).
inline constexpr qint32 EngineFailure = qint32(0x80004005);
// A text longer than its field's declared width (the desktop engine's
// refusal, or a server's SQL state 22001).
inline constexpr qint32 FieldTooSmall = qint32(0x80040E57);
// A field name that the recordset does not hold.
inline constexpr qint32 FieldNotFound = qint32(0x800A0CC1);
// A write on a recordset opened read-only, or on a statement over several tables.
inline constexpr qint32 NotUpdatable = qint32(0x800A0CB3);
// BOF or EOF: no current record.
inline constexpr qint32 NoCurrentRecord = qint32(0x800A0BCD);
// An update whose row is no longer in its table.
inline constexpr qint32 RowNotFound = qint32(0x80040E38);
// A database file that cannot be opened (missing, not a database).
inline constexpr qint32 OpenFailure = qint32(0x80004005);

enum class DriverKind { Sqlite, Odbc };

struct DbError {
    qint32 number = 0;   // HRESULT form; LockedWrite for a lock
    QString description; // engine's text, never holding a password
    QString sqlState;    // ODBC SQL state when the driver gave one
    QString nativeCode;  // the driver's own code (SQLite result code)
    QStringList details; // one text per error the driver listed (ODBC diagnostics)

    bool isLocked() const { return number == LockedWrite; }
    // The number in upper-case hexadecimal, no leading zeros ("80040E21", "1F").
    QString hexNumber() const;
};

// Maps a Qt SQL error of the given driver: SQLITE_BUSY and SQLITE_LOCKED
// (extended codes included), and on ODBC the SQL states 40001 (serialisation
// failure, deadlock victim) and HYT00 (lock time-out), become LockedWrite;
// a text over its declared width (the desktop refusal, SQL state 22001)
// becomes FieldTooSmall; anything else is EngineFailure with the driver's
// text. On ODBC the SQL state is read from the statement's diagnostics, so
// pass the failed query's `result()->handle()` as `odbcStatement` (Qt keeps
// only the native code).
DbError dbErrorFrom(const QSqlError &error, DriverKind driver, const QVariant &odbcStatement = {});

// Why a desktop database file could not be opened.
enum class FileOpenFailure {
    Missing,     // no such file
    Locked,      // another process holds it under an exclusive lock
    NotDatabase, // the file is not a database
    Unreadable,  // the file is there but this user may not read it
};

// The error of a desktop file that could not be opened, with the engine's
// text naming the file. A locked file is `LockedWrite` (isLocked() is true),
// so that callers tell "try again later" from a file that will never open;
// the others are OpenFailure. `reason` (the system's text) completes an
// unreadable file's message.
DbError fileOpenError(FileOpenFailure why, const QString &path, const QString &reason = {});

// The error number for an ODBC SQL state; exposed for the mapping's tests.
qint32 odbcStateNumber(const QString &sqlState);

// True for the SQLite result codes that mean "locked".
bool isSqliteLockCode(int resultCode);

// `text` (the engine's message of the last failure on `db`), completed with
// the system's reason when the failure was a file operation: SQLite says
// "disk I/O error" whether a file-size limit, a full disk or the device
// refused the write. `text` unchanged for other failures or a null `db`.
QString withSystemReason(sqlite3 *db, const QString &text);

// `text` (the engine's message of the last failure on `db`, a connection to
// the desktop file `path`) said in French with the file's name when the
// failure is a write the file refuses (this user may not write it, or the
// connection is read-only), a write the disk or the system failed (a full
// disk), or a lock another program held past the wait;
// `text` unchanged otherwise. The engine's own text follows in parentheses.
QString withFileNamed(sqlite3 *db, const QString &path, const QString &text);

class DbException : public std::runtime_error
{
public:
    explicit DbException(DbError error);
    DbException(qint32 number, const QString &description);
    const DbError &error() const { return m_error; }

private:
    DbError m_error;
};

} // namespace platform
