// The rule on a desktop database's side files and the layer over the
// engine's file access that holds it; see SideFiles.h.
#include "platform/db/SideFiles.h"

#include "platform/os/ProgramInfo.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr const char JournalSuffix[] = "-journal";
constexpr const char WalSuffix[] = "-wal";
constexpr const char ShmSuffix[] = "-shm";

// The suffix length of a journal or log name ("-journal", "-wal"), 0 for any
// other name.
size_t sideSuffix(const char *name)
{
    const size_t length = std::strlen(name);
    for (const char *suffix : {JournalSuffix, WalSuffix}) {
        const size_t n = std::strlen(suffix);
        if (length > n && std::strcmp(name + length - n, suffix) == 0)
            return n;
    }
    return 0;
}

enum class Fault { None, NotRegular, Foreign };

// Whether a side file found by lstat may be used beside a database whose
// owner is `owner` (unknown: only this user's files are taken).
Fault judge(const struct stat &side, const std::optional<uid_t> &owner)
{
    if (!S_ISREG(side.st_mode))
        return Fault::NotRegular;
    if (side.st_uid == ::geteuid() || (owner && side.st_uid == *owner))
        return Fault::None;
    return Fault::Foreign;
}

std::optional<uid_t> ownerOf(const QByteArray &database)
{
    const int kept = errno; // as in present()
    struct stat st;
    const bool found = ::stat(database.constData(), &st) == 0;
    errno = kept;
    if (!found)
        return std::nullopt;
    return st.st_uid;
}

// lstat of one name: false when nothing lies there (or it cannot be looked
// at, which the engine then finds out for itself), the reason in `why`. The
// caller's errno is kept: the engine reads it as the cause of its last
// failed write (a full disk, a file-size limit), and a look at a journal
// made while it rolls back must not put "no such file" in its place.
bool present(const QByteArray &name, struct stat *st, int *why = nullptr)
{
    const int kept = errno;
    const bool found = ::lstat(name.constData(), st) == 0;
    if (why)
        *why = found ? 0 : errno;
    errno = kept;
    return found;
}

// Whether the side files of the database named `database` that matter to
// `side` (the journal alone; the log with its index) may be used; what lies
// at `side` in `st`.
bool allowed(const QByteArray &database, const QByteArray &side, const struct stat &st)
{
    const std::optional<uid_t> owner = ownerOf(database);
    if (judge(st, owner) != Fault::None)
        return false;
    struct stat index;
    if (side.endsWith(WalSuffix) && present(database + ShmSuffix, &index))
        return judge(index, owner) == Fault::None;
    return true;
}

// The engine's default file access, wrapped.
sqlite3_vfs *g_base = nullptr;
sqlite3_vfs g_guard;

// Looking for a journal or a log: the answer comes from this layer's own look
// at the name, so that what the engine goes on with is what was checked. A
// file at fault is an I/O error of the look.
int guardedAccess(sqlite3_vfs *, const char *name, int flags, int *result)
{
    const size_t suffix = name ? sideSuffix(name) : 0;
    if (suffix == 0)
        return g_base->xAccess(g_base, name, flags, result);
    const QByteArray side(name);
    struct stat st;
    int why = 0;
    if (!present(side, &st, &why)) {
        if (why == ENOENT && flags == SQLITE_ACCESS_EXISTS) {
            *result = 0;
            return SQLITE_OK;
        }
        return g_base->xAccess(g_base, name, flags, result);
    }
    if (!allowed(side.left(side.size() - qsizetype(suffix)), side, st))
        return SQLITE_IOERR_ACCESS;
    if (flags == SQLITE_ACCESS_EXISTS) {
        // As the engine's own answer: an empty journal is no journal.
        *result = st.st_size > 0;
        return SQLITE_OK;
    }
    return g_base->xAccess(g_base, name, flags, result);
}

// Opening a journal or a log: one at fault is not opened; one to be created
// where nothing lies is created exclusively, so that a file put there since
// the look fails the open instead of being written and read back.
int guardedOpen(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    if (name && (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL)) != 0) {
        const QByteArray side(name);
        const size_t suffix = sideSuffix(name);
        struct stat st;
        int why = 0;
        if (present(side, &st, &why)) {
            if (suffix != 0 && !allowed(side.left(side.size() - qsizetype(suffix)), side, st)) {
                file->pMethods = nullptr;
                return SQLITE_CANTOPEN;
            }
        } else if (why == ENOENT && (flags & SQLITE_OPEN_CREATE) != 0 && (flags & SQLITE_OPEN_READWRITE) != 0) {
            // The engine falls back to opening read-only a file it could
            // not create: here that is a file put there since the look.
            int opened = 0;
            const int rc = g_base->xOpen(g_base, name, file, flags | SQLITE_OPEN_EXCLUSIVE, &opened);
            if (rc == SQLITE_OK && (opened & SQLITE_OPEN_READONLY) != 0) {
                file->pMethods->xClose(file);
                file->pMethods = nullptr;
                return SQLITE_CANTOPEN;
            }
            if (outFlags)
                *outFlags = opened;
            return rc;
        }
    }
    return g_base->xOpen(g_base, name, file, flags, outFlags);
}

void installGuard()
{
    static const bool installed = [] {
        g_base = sqlite3_vfs_find(nullptr);
        if (!g_base)
            return false;
        g_guard = *g_base;
        g_guard.pNext = nullptr;
        g_guard.zName = "nox-sidefiles";
        g_guard.xOpen = guardedOpen;
        g_guard.xAccess = guardedAccess;
        return sqlite3_vfs_register(&g_guard, 1) == SQLITE_OK;
    }();
    (void)installed;
}

QString kindOf(mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("a symbolic link");
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("a device");
}

// Whether a rollback journal starts as the engine's journals do: a header
// of 28 bytes opening with its magic number. Anything else cannot be played
// back by anyone.
bool journalHeaderSound(const QString &journal)
{
    static const QByteArray magic("\xd9\xd5\x05\xf9\x20\xa1\x63\xd7", 8);
    QFile f(journal);
    if (!f.open(QIODevice::ReadOnly))
        return true; // unreadable: not ours to call damaged
    const QByteArray head = f.read(28);
    return head.size() == 28 && head.startsWith(magic);
}

DbError openError(const QString &text)
{
    return DbError{OpenFailure, text, {}, {}, {}};
}

} // namespace

std::optional<DbError> sideFileRefusal(const QString &database)
{
    installGuard();
    const QByteArray base = QFile::encodeName(database);
    const std::optional<uid_t> owner = ownerOf(base);
    for (const char *suffix : {JournalSuffix, WalSuffix, ShmSuffix}) {
        const QByteArray side = base + suffix;
        struct stat st;
        if (!present(side, &st))
            continue;
        const QString name = QFile::decodeName(side);
        switch (judge(st, owner)) {
        case Fault::None:
            continue;
        case Fault::NotRegular:
            return openError(QStringLiteral("The file '%1' beside the database '%2' is %3 (owner %4), not a regular "
                                            "file: the database is not opened.")
                                 .arg(name, database, kindOf(st.st_mode), ownerText(st.st_uid)));
        case Fault::Foreign:
            return openError(QStringLiteral("The file '%1' beside the database '%2' belongs to %3, neither the "
                                            "database's owner nor this user: the database is not opened, so that "
                                            "nothing of that file is played back into it.")
                                 .arg(name, database, ownerText(st.st_uid)));
        }
    }
    return std::nullopt;
}

std::optional<DbError> sideFileFailure(const QString &database, int code)
{
    const QString journal = database + QLatin1String(JournalSuffix);
    if (code == SQLITE_READONLY_ROLLBACK && QFile::exists(journal)) {
        if (!journalHeaderSound(journal))
            return openError(QStringLiteral("The rollback journal '%1' of the database '%2' is damaged and this user "
                                            "may not play it back: the database is not opened.")
                                 .arg(journal, database));
        return openError(QStringLiteral("The rollback journal '%1' of the database '%2' holds an unfinished write "
                                        "that only a user who may write the database can undo: the database is not "
                                        "opened.")
                             .arg(journal, database));
    }
    const QString wal = database + QLatin1String(WalSuffix);
    const int primary = code & 0xff;
    if ((primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY) && QFile::exists(wal)) {
        const QString shm = database + QLatin1String(ShmSuffix);
        return openError(
            QFile::exists(shm)
                ? QStringLiteral("The write-ahead log '%1' of the database '%2' cannot be read by this user: the "
                                 "database is not opened.")
                      .arg(wal, database)
                : QStringLiteral("The write-ahead log '%1' of the database '%2' cannot be read without its index "
                                 "'%3', which this user may not create: the database is not opened.")
                      .arg(wal, database, shm));
    }
    return std::nullopt;
}

} // namespace platform
