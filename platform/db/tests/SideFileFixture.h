// Test helper: side files a co-worker could put beside a desktop database, made
// with the SQLite C API from a private copy of it. A rollback journal made
// here, played back into the database, leaves it as a change left the copy;
// a write-ahead log, read with the database, shows that change. For the tests
// of every folder that open desktop files (the engine and the programs).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <sqlite3.h>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::testing {

namespace sidefiles_detail {

inline void run(sqlite3 *db, const char *sql)
{
    char *message = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    const std::string text = message ? message : "";
    sqlite3_free(message);
    if (rc != SQLITE_OK)
        throw std::runtime_error(std::string("side file fixture: ") + sql + ": " + text);
}

inline QByteArray contentOf(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("side file fixture: cannot read " + path.toStdString());
    return f.readAll();
}

// A private copy of `database` at `copy`, open.
inline sqlite3 *openCopy(const QString &database, const QString &copy)
{
    for (const char *suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(copy + QLatin1String(suffix));
    if (!QFile::copy(database, copy))
        throw std::runtime_error("side file fixture: cannot copy " + database.toStdString());
    sqlite3 *db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(copy).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("side file fixture: cannot open " + copy.toStdString());
    }
    return db;
}

} // namespace sidefiles_detail

// A hot rollback journal for `database` whose playback applies `change`: the
// copy (at `copy`, a private path) takes `change`, then `cover`, a change of
// the same rows, starts a write whose journal, flushed, holds their pages as
// `change` left them.
inline QByteArray hotJournal(const QString &database, const QString &copy, const char *change, const char *cover)
{
    using namespace sidefiles_detail;
    sqlite3 *db = openCopy(database, copy);
    QByteArray journal;
    try {
        run(db, change);
        run(db, "BEGIN");
        run(db, cover);
        if (sqlite3_db_cacheflush(db) != SQLITE_OK)
            throw std::runtime_error("side file fixture: cannot flush the write");
        journal = contentOf(copy + QStringLiteral("-journal"));
        run(db, "ROLLBACK");
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
    return journal;
}

// A write-ahead log for `database` that holds `change`, made on the copy at
// `copy` turned to WAL mode.
inline QByteArray writeAheadLog(const QString &database, const QString &copy, const char *change)
{
    using namespace sidefiles_detail;
    sqlite3 *db = openCopy(database, copy);
    QByteArray wal;
    try {
        run(db, "PRAGMA journal_mode=WAL");
        run(db, "PRAGMA wal_autocheckpoint=0");
        run(db, change);
        wal = contentOf(copy + QStringLiteral("-wal"));
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
    return wal;
}

// Writes `bytes` at `path` as a file of user `uid` (mode 0644), as that user
// would leave it in a folder anyone may write; false on a failure.
inline bool plant(const QString &path, const QByteArray &bytes, uid_t uid)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        return false;
    f.close();
    const QByteArray name = QFile::encodeName(path);
    return ::chown(name.constData(), uid, uid) == 0 && ::chmod(name.constData(), 0644) == 0;
}

// The uid of the co-worker the tests plant files as ("nobody").
inline constexpr uid_t CoWorker = 65534;

} // namespace platform::testing
