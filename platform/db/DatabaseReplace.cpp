// Whole-content replacement of a desktop database through the engine's
// backup; see DatabaseReplace.h.
#include "platform/db/DatabaseReplace.h"

#include "platform/db/JetDatabase.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

namespace platform {

namespace {

// Closes a connection of the engine's own API on every way out.
struct Connexion {
    sqlite3 *db = nullptr;
    ~Connexion() { sqlite3_close_v2(db); }
    int open(const QString &path, int flags)
    {
        const int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, flags, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, JetDatabase::busyTimeout());
            sqlite3_extended_result_codes(db, 1);
        }
        return rc;
    }
};

DbError erreurMoteur(sqlite3 *db, int rc, const QString &path)
{
    if (isSqliteLockCode(rc))
        return fileOpenError(FileOpenFailure::Locked, path);
    const QString texte = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    return DbError{EngineFailure, texte + QStringLiteral(" '") + path + QLatin1Char('\''), {}, QString::number(rc), {}};
}

// One backup of the source onto the target's file; the engine's result code.
int copier(sqlite3 *source, const QString &target, DbError *error)
{
    Connexion cible;
    int rc = cible.open(target, SQLITE_OPEN_READWRITE);
    if (rc == SQLITE_OK) {
        sqlite3_backup *backup = sqlite3_backup_init(cible.db, "main", source, "main");
        if (!backup) {
            rc = sqlite3_extended_errcode(cible.db);
        } else {
            // One step for every page: the copy is one write transaction.
            do
                rc = sqlite3_backup_step(backup, -1);
            while (rc == SQLITE_OK);
            const int fin = sqlite3_backup_finish(backup);
            if (rc == SQLITE_DONE)
                rc = fin;
        }
    }
    if (rc != SQLITE_OK && error)
        *error = erreurMoteur(cible.db, rc, target);
    return rc;
}

// The failure of a file operation, from errno.
DbError erreurFichier(const QString &path)
{
    DbError e;
    e.number = EngineFailure;
    e.description = QString::fromLocal8Bit(std::strerror(errno)) + QStringLiteral(" '") + path + QLatin1Char('\'');
    return e;
}

bool creerVide(const QString &path, DbError *error)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    if (errno == EEXIST)
        return true; // made meanwhile by another process: replaced like any file
    if (error)
        *error = erreurFichier(path);
    return false;
}

} // namespace

bool replaceDatabaseContent(const QString &source, const QString &target, DbError *error)
{
    const QFileInfo infoSource(source);
    if (!infoSource.isFile()) {
        if (error)
            *error = fileOpenError(FileOpenFailure::Missing, source);
        return false;
    }
    Connexion modele;
    if (modele.open(source, SQLITE_OPEN_READONLY) != SQLITE_OK ||
        sqlite3_exec(modele.db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (error)
            *error = fileOpenError(FileOpenFailure::NotDatabase, source);
        return false;
    }
    if (!QFileInfo::exists(target) && !creerVide(target, error))
        return false;

    int rc = copier(modele.db, target, error);
    if (rc == SQLITE_NOTADB) {
        // Not a database at all, so no process can be writing it as one: it
        // and whatever journal lies beside it are emptied, and it is filled
        // afresh. An empty file takes no journal.
        for (const char *suffixe : {"-journal", "-wal", "-shm"})
            QFile::remove(target + QLatin1String(suffixe));
        if (::truncate(QFile::encodeName(target).constData(), 0) != 0) {
            if (error)
                *error = erreurFichier(target);
            return false;
        }
        rc = copier(modele.db, target, error);
    }
    return rc == SQLITE_OK;
}

} // namespace platform
