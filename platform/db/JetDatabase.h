// One open database: a desktop file (the Jet stand-in, SQLite through Qt's
// QSQLITE driver) or a server reached through ODBC (QODBC), as the suite's
// connections (ADO) and database objects (DAO) both need.
//
// Desktop files: opening never creates a missing file and refuses a file that
// is not SQLite, with the engine's texts ("Could not find file '<path>'.",
// "Unrecognized database format '<path>'."); a file that another process
// holds under an exclusive lock is told apart (fileOpenError, Locked). A
// journal or log beside the file is used only under the rule of SideFiles: a
// writable open is refused beside one it may not use, a read-only one reads
// the database as it stands (for a database in write-ahead-log mode whose log
// it may not use or make, a copy of the file alone taken while no write
// reached it: FileSnapshot); a journal this user may not play
// back is named. A connection opened read-only never plays a journal back
// itself, but the unfinished write of a crashed writer is undone first,
// through a short writable connection, when this user may write the file.
// Failures that a write refused or a lock held too long caused name the file
// (withFileNamed). Each desktop connection gets a
// busy timeout, foreign-key enforcement (the desktop engine enforces its
// relations), the desktop engine's SQL functions (JetFunctions) and, when
// writable, the refusal of texts longer than their declared TEXT(n) width
// (DeclaredWidths); every statement text goes through the Jet SQL rewrite
// before it runs. Server statements run as given.
//
// Shared by pointer: recordsets keep their database alive. `close()` ends the
// connection at once; later use of it throws. Errors are DbException.
//
// Connections never outlive the application: closeAllDatabases() closes every
// one still open; it runs by itself when the application object is destroyed
// and when a program ends through platform::endProgram, so handles kept in
// globals are closed shells by the time the process's statics are destroyed.
#pragma once

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>

#include "platform/db/DbErrors.h"

struct sqlite3;

namespace platform {

class JetDatabase;
using DatabasePtr = std::shared_ptr<JetDatabase>;

// Closes every connection still open, newest first.
void closeAllDatabases();

// For a program whose desktop files are only ever used by one thread at a
// time, called first thing in main, before any connection opens: the engine
// then takes no lock on every call and keeps no memory statistics, which
// its per-record work otherwise pays for throughout. A program that hands a
// desktop connection to another thread while this one still uses it must
// not call it.
void useDesktopFilesFromOneThread();

class JetDatabase
{
public:
    // Desktop file; nullptr and `error` filled (number OpenFailure, the
    // engine's text with the path) when it is missing or not a database.
    static DatabasePtr openFile(const QString &path, bool readOnly, DbError *error);

    // ODBC connection string. `provider` is the name the connection reports
    // (the data-link file's provider); `secret`, when not empty, is removed
    // from every error text this connection produces.
    static DatabasePtr openOdbc(const QString &connectionString, const QString &provider, const QString &secret,
                                DbError *error);

    // Busy timeout of desktop connections opened from now on, in ms.
    static void setBusyTimeout(int milliseconds);
    static int busyTimeout();

    ~JetDatabase();
    JetDatabase(const JetDatabase &) = delete;
    JetDatabase &operator=(const JetDatabase &) = delete;

    void close();
    bool isOpen() const;

    bool isDesktop() const { return m_driver == DriverKind::Sqlite; }
    DriverKind driver() const { return m_driver; }
    QString provider() const { return m_provider; }
    QString path() const { return m_path; } // desktop file, empty for ODBC
    bool isReadOnly() const { return m_readOnly; }

    // Command time-out in seconds, 0 for none. Kept for the callers that save
    // and restore it; statements here never time out on their own.
    int commandTimeout() const { return m_commandTimeout; }
    void setCommandTimeout(int seconds) { m_commandTimeout = seconds; }

    // The text that runs for a statement written in the desktop dialect.
    QString nativeSql(const QString &sql) const;

    // Runs one statement with positional values bound to its "?" and returns
    // the active query (forward-only). Throws DbException.
    QSqlQuery run(const QString &sql, const QVariantList &values = {});
    // Runs a statement that returns no rows; the number of rows it changed.
    int execute(const QString &sql, const QVariantList &values = {});
    // The same for text already in this connection's dialect (no rewrite).
    QSqlQuery runNative(const QString &sql, const QVariantList &values = {});
    int executeNative(const QString &sql, const QVariantList &values = {});
    // runNative through a statement prepared once for the connection's life,
    // for texts run again and again with new values (seeks, rereads). The
    // caller finishes the query before the same text runs again.
    QSqlQuery &runCached(const QString &sql, const QVariantList &values);
    int executeCached(const QString &sql, const QVariantList &values);

    void beginTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return m_transactionDepth > 0; }

    // Names of the user tables, views or system tables.
    QStringList tableNames(QSql::TableType type = QSql::Tables) const;

    // The DbError of a failed query or of the connection, secret removed.
    DbError errorOf(const QSqlQuery &query) const;
    DbError errorOf(const QSqlError &error) const;
    QString redacted(const QString &text) const;

    QSqlDatabase sqlDatabase() const { return m_db; }
    // The engine's own handle of an open desktop file (nullptr otherwise),
    // for the few callers that run their statements without Qt's SQL layer.
    sqlite3 *nativeHandle() const;

private:
    JetDatabase() = default;
    // The desktop connection and its first read (of a steady copy of the
    // database file alone when `fileAlone`); nullptr with the engine's extended result in `code`
    // when either failed.
    static DatabasePtr openChecked(const QString &path, bool readOnly, bool fileAlone, int *code);
    void throwIfClosed() const;
    // An engine's failure text completed for the user: the system's reason,
    // the file named, a side file that caused it.
    QString described(const QString &text) const;

    QSqlDatabase m_db;
    QHash<QString, std::shared_ptr<QSqlQuery>> m_prepared;
    QString m_connectionName;
    DriverKind m_driver = DriverKind::Sqlite;
    QString m_provider;
    QString m_path;
    QString m_secret;
    bool m_readOnly = false;
    int m_commandTimeout = 30;
    int m_transactionDepth = 0;
};

} // namespace platform
