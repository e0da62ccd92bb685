#include "platform/db/JetDatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlResult>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <optional>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

#include "platform/db/DeclaredWidths.h"
#include "platform/db/FileSnapshot.h"
#include "platform/db/JetFunctions.h"
#include "platform/db/JetSqlRewrite.h"
#include "platform/db/SideFiles.h"
#include "platform/os/ProgramEnd.h"

namespace platform {

namespace {

std::atomic<int> g_busyTimeoutMs{3000};

// The result of a connection that did not open at all (no engine code).
constexpr int NotOpened = -1;
std::atomic<int> g_connectionCounter{0};

QString nextConnectionName()
{
    return QStringLiteral("nox_db_%1").arg(++g_connectionCounter);
}

// Every connection not yet closed, in the order of opening. Never destroyed:
// closings that run while the process ends still find it.
QList<JetDatabase *> &openDatabases()
{
    static auto *list = new QList<JetDatabase *>;
    return *list;
}

// Registers a connection. The first one also ties the closing of all of them
// to the end of the application object and to the program's own end, so that
// a handle kept in a global never reaches Qt's connection registry after Qt
// has torn it down.
void track(JetDatabase *db)
{
    static const bool tied = [] {
        qAddPostRoutine(closeAllDatabases);
        addEndRoutine(closeAllDatabases);
        return true;
    }();
    (void)tied;
    openDatabases().append(db);
}

// Whether the file starts as a SQLite database does; a file that cannot be
// read is told apart (with the system's reason), since it is not damaged.
std::optional<FileOpenFailure> headerFailure(const QString &path, QString *reason)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        *reason = f.errorString();
        return FileOpenFailure::Unreadable;
    }
    static const QByteArray magic("SQLite format 3\0", 16);
    const QByteArray head = f.read(16);
    if (head.isEmpty() && f.error() != QFileDevice::NoError) {
        *reason = f.errorString();
        return FileOpenFailure::Unreadable;
    }
    if (head != magic)
        return FileOpenFailure::NotDatabase;
    return std::nullopt;
}

sqlite3 *sqliteHandle(const QSqlDatabase &db)
{
    const QVariant v = db.driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(v.constData());
}

// The diagnostics of a failed ODBC connection: Qt drops them with its handle,
// so the connection is tried once more here to read them.
QStringList odbcConnectDiagnostics(const QString &connectionString, QString *firstState)
{
    QStringList out;
    SQLHENV env = SQL_NULL_HENV;
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env)))
        return out;
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) {
        QByteArray cs = connectionString.toUtf8();
        SQLCHAR outString[1024];
        SQLSMALLINT outLength = 0;
        const SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR *>(cs.data()), SQL_NTS, outString,
                                              sizeof outString, &outLength, SQL_DRIVER_NOPROMPT);
        if (SQL_SUCCEEDED(rc)) {
            SQLDisconnect(dbc);
        } else {
            SQLCHAR state[6];
            SQLINTEGER native = 0;
            SQLCHAR message[1024];
            SQLSMALLINT length = 0;
            for (SQLSMALLINT i = 1;
                 SQL_SUCCEEDED(SQLGetDiagRec(SQL_HANDLE_DBC, dbc, i, state, &native, message, sizeof message, &length));
                 ++i) {
                if (firstState && firstState->isEmpty())
                    *firstState = QString::fromLatin1(reinterpret_cast<const char *>(state));
                out << QString::fromUtf8(reinterpret_cast<const char *>(message));
            }
        }
        SQLFreeHandle(SQL_HANDLE_DBC, dbc);
    }
    SQLFreeHandle(SQL_HANDLE_ENV, env);
    return out;
}

// The unfinished write of a crashed writer, undone as any writer's first read
// undoes it, for a reader that opens read-only and so may not: the side
// files were judged before (the engine's layer judges them again). False
// when this user may not write the database, or it failed.
bool playBackJournal(const QString &path)
{
    sqlite3 *db = nullptr;
    bool ok = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW,
                              nullptr) == SQLITE_OK;
    if (ok) {
        sqlite3_busy_timeout(db, JetDatabase::busyTimeout());
        ok = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    sqlite3_close_v2(db);
    return ok;
}

// Puts the steady content of the database file `path` in place of the
// in-memory database of `db`, read-only; false with the engine's result in
// `code` when the file could not be read or never stood still.
bool loadSnapshot(sqlite3 *db, const QString &path, int *code)
{
    const std::optional<QByteArray> content = steadyContent(path, JetDatabase::busyTimeout());
    if (!content) {
        *code = errno == EBUSY ? SQLITE_BUSY : errno == ENOENT ? NotOpened : SQLITE_CANTOPEN;
        return false;
    }
    const auto size = static_cast<sqlite3_int64>(content->size());
    auto *bytes = static_cast<unsigned char *>(sqlite3_malloc64(sqlite3_uint64(std::max<sqlite3_int64>(size, 1))));
    if (!bytes) {
        *code = SQLITE_NOMEM;
        return false;
    }
    std::memcpy(bytes, content->constData(), size_t(size));
    // The copy has no log: its header says rollback mode, as the engine
    // requires of a database held in memory.
    if (size > 19)
        bytes[18] = bytes[19] = 1;
    *code = sqlite3_deserialize(db, "main", bytes, size, size,
                                SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
    return *code == SQLITE_OK;
}

// `text` (the engine's message of the last failure on `db`, a desktop
// connection to `path`), replaced by the refusal of a journal or log that
// appeared beside the file after it was opened: the engine only says that it
// could not look at or open it.
QString withSideFile(sqlite3 *db, const QString &path, const QString &text)
{
    if (!db)
        return text;
    const int code = sqlite3_extended_errcode(db);
    if (code != SQLITE_IOERR_ACCESS && (code & 0xff) != SQLITE_CANTOPEN)
        return text;
    const std::optional<DbError> refusal = sideFileRefusal(path, true);
    return refusal ? refusal->description : text;
}

} // namespace

void useDesktopFilesFromOneThread()
{
    // Both settings only take before the engine initialises; a later call
    // changes nothing and is harmless.
    sqlite3_config(SQLITE_CONFIG_MULTITHREAD);
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
}

void closeAllDatabases()
{
    // Newest first, the reverse of the opening order.
    while (!openDatabases().isEmpty())
        openDatabases().last()->close();
}

void JetDatabase::setBusyTimeout(int milliseconds)
{
    g_busyTimeoutMs = milliseconds;
}

int JetDatabase::busyTimeout()
{
    return g_busyTimeoutMs;
}

DatabasePtr JetDatabase::openFile(const QString &path, bool readOnly, DbError *error)
{
    QString reason;
    auto fail = [&](FileOpenFailure why) -> DatabasePtr {
        if (error)
            *error = fileOpenError(why, path, reason);
        return nullptr;
    };
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile())
        return fail(FileOpenFailure::Missing);
    if (const std::optional<FileOpenFailure> why = headerFailure(path, &reason))
        return fail(*why);
    if (std::optional<DbError> refusal = sideFileRefusal(path, !readOnly)) {
        if (error)
            *error = *refusal;
        return nullptr;
    }
    int code = SQLITE_OK;
    const bool alone = readOnly && readsDatabaseFileAlone(path);
    DatabasePtr d = openChecked(path, readOnly, alone, &code);
    if (!d && readOnly && code == SQLITE_READONLY_ROLLBACK && playBackJournal(path))
        d = openChecked(path, readOnly, alone, &code);
    if (d)
        return d;
    if (code == NotOpened)
        return fail(FileOpenFailure::Missing);
    // A side file that appeared since the check above, or one that this user
    // may not play back, is named rather than the database.
    std::optional<DbError> named = sideFileRefusal(path, !readOnly);
    if (!named)
        named = sideFileFailure(path, code);
    if (named) {
        if (error)
            *error = *named;
        return nullptr;
    }
    return fail(isSqliteLockCode(code) ? FileOpenFailure::Locked : FileOpenFailure::NotDatabase);
}

DatabasePtr JetDatabase::openChecked(const QString &path, bool readOnly, bool fileAlone, int *code)
{
    DatabasePtr d(new JetDatabase);
    d->m_driver = DriverKind::Sqlite;
    d->m_provider = QStringLiteral("Microsoft.Jet.OLEDB.4.0");
    d->m_path = path;
    d->m_readOnly = readOnly;
    d->m_connectionName = nextConnectionName();
    track(d.get());
    d->m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), d->m_connectionName);
    // A URI with an explicit mode: SQLite then fails instead of creating the
    // file should it vanish between the checks and the open.
    QUrl uri = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
    uri.setQuery(readOnly ? QStringLiteral("mode=ro") : QStringLiteral("mode=rw"));
    // A reader that may not use the log beside a database in write-ahead-log
    // mode reads a copy of the file taken while no write reached it: the
    // engine then neither reads nor makes a log or an index (SideFiles), and
    // no page of a write under way is read (FileSnapshot).
    d->m_db.setDatabaseName(fileAlone ? QStringLiteral(":memory:") : uri.toString(QUrl::FullyEncoded));
    d->m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(busyTimeout()));
    if (!d->m_db.open()) {
        *code = NotOpened;
        d->close();
        return nullptr;
    }
    sqlite3 *handle = sqliteHandle(d->m_db);
    if (fileAlone && (!handle || !loadSnapshot(handle, path, code))) {
        d->close();
        return nullptr;
    }
    QSqlQuery probe(d->m_db);
    // A writable connection refuses values longer than their declared width.
    // The first read also plays back what the journal holds: the side files
    // are judged again at that moment (SideFiles).
    if (!handle || !registerJetFunctions(handle) || (!readOnly && !installDeclaredWidths(handle)) ||
        !probe.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
        // The first reads wait out the busy timeout: a file still held under
        // an exclusive lock after it is in use by another process, not damaged.
        *code = handle ? sqlite3_extended_errcode(handle) : SQLITE_ERROR;
        probe = QSqlQuery();
        d->close();
        return nullptr;
    }
    probe.exec(QStringLiteral("PRAGMA foreign_keys=ON"));
    return d;
}

DatabasePtr JetDatabase::openOdbc(const QString &connectionString, const QString &provider, const QString &secret,
                                  DbError *error)
{
    DatabasePtr d(new JetDatabase);
    d->m_driver = DriverKind::Odbc;
    d->m_provider = provider;
    d->m_secret = secret;
    d->m_connectionName = nextConnectionName();
    track(d.get());
    d->m_db = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), d->m_connectionName);
    d->m_db.setDatabaseName(connectionString);
    if (d->m_db.open())
        return d;
    DbError e = d->errorOf(d->m_db.lastError());
    e.number = OpenFailure;
    const QStringList details = odbcConnectDiagnostics(connectionString, &e.sqlState);
    for (const QString &detail : details)
        e.details << d->redacted(detail);
    if (e.description.isEmpty())
        e.description = e.details.isEmpty() ? QStringLiteral("Unable to connect") : e.details.first();
    d->close();
    if (error)
        *error = e;
    return nullptr;
}

JetDatabase::~JetDatabase()
{
    close();
}

void JetDatabase::close()
{
    if (m_connectionName.isEmpty())
        return;
    openDatabases().removeOne(this);
    m_prepared.clear();
    if (m_db.isOpen())
        m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    m_connectionName.clear();
    m_transactionDepth = 0;
}

sqlite3 *JetDatabase::nativeHandle() const
{
    return isOpen() && isDesktop() ? sqliteHandle(m_db) : nullptr;
}

bool JetDatabase::isOpen() const
{
    return !m_connectionName.isEmpty() && m_db.isOpen();
}

void JetDatabase::throwIfClosed() const
{
    if (!isOpen())
        throw DbException(EngineFailure, QStringLiteral("Operation is not allowed when the object is closed."));
}

QString JetDatabase::nativeSql(const QString &sql) const
{
    return isDesktop() ? rewriteJetSql(sql) : sql;
}

QSqlQuery JetDatabase::run(const QString &sql, const QVariantList &values)
{
    return runNative(nativeSql(sql), values);
}

int JetDatabase::execute(const QString &sql, const QVariantList &values)
{
    return executeNative(nativeSql(sql), values);
}

QSqlQuery JetDatabase::runNative(const QString &text, const QVariantList &values)
{
    throwIfClosed();
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    bool ok;
    if (values.isEmpty()) {
        ok = q.exec(text);
    } else {
        ok = q.prepare(text);
        if (ok) {
            for (const QVariant &v : values)
                q.addBindValue(v);
            ok = q.exec();
        }
    }
    if (!ok)
        throw DbException(errorOf(q));
    return q;
}

QSqlQuery &JetDatabase::runCached(const QString &sql, const QVariantList &values)
{
    throwIfClosed();
    std::shared_ptr<QSqlQuery> &slot = m_prepared[sql];
    if (!slot) {
        auto q = std::make_shared<QSqlQuery>(m_db);
        q->setForwardOnly(true);
        if (!q->prepare(sql)) {
            const DbError e = errorOf(*q);
            m_prepared.remove(sql);
            throw DbException(e);
        }
        slot = q;
    }
    QSqlQuery &q = *slot;
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        throw DbException(errorOf(q));
    return q;
}

int JetDatabase::executeCached(const QString &sql, const QVariantList &values)
{
    QSqlQuery &q = runCached(sql, values);
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

int JetDatabase::executeNative(const QString &sql, const QVariantList &values)
{
    QSqlQuery q = runNative(sql, values);
    const int n = q.numRowsAffected();
    q.finish();
    return n;
}

void JetDatabase::beginTransaction()
{
    throwIfClosed();
    if (m_transactionDepth++ > 0)
        return; // nested: one transaction, committed by the outermost commit
    if (!m_db.transaction()) {
        m_transactionDepth = 0;
        throw DbException(errorOf(m_db.lastError()));
    }
}

void JetDatabase::commit()
{
    throwIfClosed();
    if (m_transactionDepth == 0 || --m_transactionDepth > 0)
        return;
    if (!m_db.commit()) {
        // A refused commit (the file held by a reader) leaves the transaction
        // open in the engine: still ours to roll back or commit again.
        m_transactionDepth = 1;
        throw DbException(errorOf(m_db.lastError()));
    }
}

void JetDatabase::rollback()
{
    throwIfClosed();
    if (m_transactionDepth == 0)
        return;
    m_transactionDepth = 0;
    if (!m_db.rollback())
        throw DbException(errorOf(m_db.lastError()));
}

QStringList JetDatabase::tableNames(QSql::TableType type) const
{
    throwIfClosed();
    return m_db.tables(type);
}

DbError JetDatabase::errorOf(const QSqlQuery &query) const
{
    DbError e =
        dbErrorFrom(query.lastError(), m_driver, m_driver == DriverKind::Odbc ? query.result()->handle() : QVariant());
    e.description = described(redacted(e.description));
    return e;
}

DbError JetDatabase::errorOf(const QSqlError &error) const
{
    DbError e = dbErrorFrom(error, m_driver);
    e.description = described(redacted(e.description));
    return e;
}

QString JetDatabase::described(const QString &text) const
{
    sqlite3 *handle = nativeHandle();
    return withSideFile(handle, m_path, withFileNamed(handle, m_path, withSystemReason(handle, text)));
}

QString JetDatabase::redacted(const QString &text) const
{
    if (m_secret.isEmpty())
        return text;
    QString out = text;
    out.replace(m_secret, QStringLiteral("***"));
    return out;
}

} // namespace platform
