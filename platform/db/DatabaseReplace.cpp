// Whole-content replacement of a desktop database through the engine's
// backup; see DatabaseReplace.h.
#include "platform/db/DatabaseReplace.h"

#include "platform/db/JetDatabase.h"
#include "platform/db/SideFiles.h"
#include "platform/os/SafeOpen.h"
#include "platform/os/SystemError.h"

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

// Leaves the target in rollback-journal mode: the copy takes the source's
// journal mode with its first page, and a target in WAL mode keeps its own.
int sansWal(sqlite3 *db)
{
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA journal_mode=DELETE", -1, &st, nullptr);
    if (rc != SQLITE_OK)
        return rc;
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
        const char *mode = reinterpret_cast<const char *>(sqlite3_column_text(st, 0));
        // The mode stays when other connections keep the file open in WAL mode.
        rc = mode && qstricmp(mode, "delete") == 0 ? SQLITE_OK : SQLITE_BUSY;
    }
    sqlite3_finalize(st);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// One backup of the source onto the target's file; the engine's result code.
int copier(sqlite3 *source, const QString &target, DbError *error)
{
    Connexion cible;
    int rc = cible.open(target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOFOLLOW);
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
        if (rc == SQLITE_OK)
            rc = sansWal(cible.db);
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
    e.description = systemErrorText(errno) + QStringLiteral(" '") + path + QLatin1Char('\'');
    return e;
}

// Whether the engine found the target damaged rather than busy.
bool endommage(int rc)
{
    return (rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT;
}

// The engine's lock bytes in a database file (its pending, reserved and
// shared bytes, from 1 GiB on): a connection anywhere holds a lock there
// while it reads or writes, and a WAL connection for as long as it is open.
constexpr off_t OctetsVerrouDebut = 0x40000000;
constexpr off_t OctetsVerrouTaille = 512;

// Empties a damaged target that no connection holds, with whatever journal
// lies beside it (it belongs to the damaged content): an empty file takes
// no journal and is filled afresh by the copy. An open file description
// lock keeps every connection, of this process too, off the file meanwhile.
// False with `error` filled when a connection holds it (a locked error) or
// the emptying fails.
bool viderSiLibre(int fd, const QString &target, DbError *error)
{
    struct flock fl {
    };
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = OctetsVerrouDebut;
    fl.l_len = OctetsVerrouTaille;
    if (fcntl(fd, F_OFD_SETLK, &fl) != 0) {
        if (error)
            *error = errno == EAGAIN || errno == EACCES ? fileOpenError(FileOpenFailure::Locked, target)
                                                        : erreurFichier(target);
        return false;
    }
    for (const char *suffixe : {"-journal", "-wal", "-shm"})
        QFile::remove(target + QLatin1String(suffixe));
    const bool ok = ::ftruncate(fd, 0) == 0;
    if (!ok && error)
        *error = erreurFichier(target);
    fl.l_type = F_UNLCK;
    fcntl(fd, F_OFD_SETLK, &fl);
    return ok;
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
    // Neither file is read through a side file other users may have put
    // there; the target, written, is refused beside one.
    for (const QString &path : {source, target}) {
        if (std::optional<DbError> refusal = sideFileRefusal(path, path == target)) {
            if (error)
                *error = *refusal;
            return false;
        }
    }
    Connexion modele;
    if (modele.open(source, SQLITE_OPEN_READONLY) != SQLITE_OK ||
        sqlite3_exec(modele.db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) != SQLITE_OK) {
        if (error)
            *error = fileOpenError(FileOpenFailure::NotDatabase, source);
        return false;
    }
    // The target's folder may be shared: what lies under its name is
    // checked on an open descriptor (no link, FIFO or file with other names,
    // nothing this user may write only by privilege), and the engine opens it
    // without following links either. A missing target is made empty, so no
    // leftover journal can apply to it.
    const SafeOpenResult ouvert = openSafely(target, true, true);
    if (!ouvert.opened()) {
        if (error) {
            errno = ouvert.error;
            *error = ouvert.refused() ? DbError{EngineFailure, safeOpenRefusalText(target, ouvert.refusal), {}, {}, {}}
                                      : erreurFichier(target);
        }
        return false;
    }
    int rc = copier(modele.db, target, error);
    if (endommage(rc)) {
        // Damaged (truncated, or no database at all) and held by no one:
        // made afresh.
        rc = viderSiLibre(ouvert.fd, target, error) ? copier(modele.db, target, error) : SQLITE_BUSY;
    }
    ::close(ouvert.fd);
    return rc == SQLITE_OK;
}

} // namespace platform
