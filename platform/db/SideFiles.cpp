// The rule on a desktop database's side files and the layer over the
// engine's file access that holds it; see SideFiles.h.
#include "platform/db/SideFiles.h"

#include "platform/db/KeptDescriptor.h"

#include "platform/os/ProgramInfo.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <grp.h>
#include <map>
#include <mutex>
#include <pwd.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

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

// What the rule needs of the database file: who owns it, who may write it
// and whether it is in write-ahead-log mode (the read version of its header).
struct DatabaseFile {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    bool wal = false;
};

// The database file's facts, nothing when it cannot be looked at (only this
// user's and root's side files are then taken). The caller's errno is kept:
// the engine reads it as the cause of its last failed write (a full disk, a
// file-size limit), and a look made while it rolls back must not replace it.
std::optional<DatabaseFile> databaseFile(const QByteArray &database)
{
    const int kept = errno;
    std::optional<DatabaseFile> found;
    // Looked at through a descriptor never closed: these looks run while the
    // engine holds its locks on the file.
    const int fd = keptDescriptor(database);
    struct stat st;
    if (fd >= 0 && ::fstat(fd, &st) == 0) {
        unsigned char header[20] = {};
        const bool read = ::pread(fd, header, sizeof header, 0) == ssize_t(sizeof header);
        found = DatabaseFile{st.st_uid, st.st_gid, st.st_mode, read && header[19] == 2};
    }
    errno = kept;
    return found;
}

// Whether user `uid` belongs to group `group`, its primary group or one of
// its supplementary groups in the group database; a user without a name
// belongs to none.
bool memberOf(uid_t uid, gid_t group)
{
    static std::mutex lock;
    static std::map<std::pair<uid_t, gid_t>, bool> known;
    const std::lock_guard<std::mutex> guard(lock);
    const auto key = std::make_pair(uid, group);
    if (const auto it = known.find(key); it != known.end())
        return it->second;
    const int kept = errno;
    bool member = false;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd *user = nullptr;
    if (::getpwuid_r(uid, &entry, buffer.data(), buffer.size(), &user) == 0 && user) {
        member = user->pw_gid == group;
        int count = 64;
        std::vector<gid_t> groups(static_cast<size_t>(count));
        if (!member && ::getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count) < 0) {
            groups.resize(size_t(count));
            ::getgrouplist(user->pw_name, user->pw_gid, groups.data(), &count);
        }
        for (int i = 0; !member && i < count && size_t(i) < groups.size(); ++i)
            member = groups[size_t(i)] == group;
    }
    errno = kept;
    known.emplace(key, member);
    return member;
}

// Whether user `uid` could have written the database.
bool couldWrite(uid_t uid, const std::optional<DatabaseFile> &db)
{
    if (uid == 0 || uid == ::geteuid())
        return true;
    if (!db)
        return false;
    return uid == db->owner || (db->mode & S_IWOTH) != 0 || ((db->mode & S_IWGRP) != 0 && memberOf(uid, db->group));
}

enum class Fault { None, NotRegular, Foreign };

Fault judge(const struct stat &side, const std::optional<DatabaseFile> &db)
{
    if (!S_ISREG(side.st_mode))
        return Fault::NotRegular;
    return couldWrite(side.st_uid, db) ? Fault::None : Fault::Foreign;
}

// lstat of one name: false when nothing lies there (or it cannot be looked
// at, which the engine then finds out for itself), the reason in `why`;
// errno kept as in databaseFile().
bool present(const QByteArray &name, struct stat *st, int *why = nullptr)
{
    const int kept = errno;
    const bool found = ::lstat(name.constData(), st) == 0;
    if (why)
        *why = found ? 0 : errno;
    errno = kept;
    return found;
}

// The side files a database in its present mode may use: the journal, and
// the log with its index in write-ahead-log mode.
std::vector<const char *> usedSuffixes(const std::optional<DatabaseFile> &db)
{
    if (db && db->wal)
        return {JournalSuffix, WalSuffix, ShmSuffix};
    return {JournalSuffix};
}

// Whether the engine may use the side file `side` of `database` (what lies
// there in `st`): a log beside a database in rollback mode never, a log whose
// index may not be used neither.
bool usable(const QByteArray &database, const QByteArray &side, const struct stat &st)
{
    const std::optional<DatabaseFile> db = databaseFile(database);
    if (judge(st, db) != Fault::None)
        return false;
    if (!side.endsWith(WalSuffix))
        return true;
    if (!db || !db->wal)
        return false;
    struct stat index;
    return !present(database + ShmSuffix, &index) || judge(index, db) == Fault::None;
}

// The engine's default file access, wrapped.
sqlite3_vfs *g_base = nullptr;
sqlite3_vfs g_guard;

// Looking for a journal or a log: the answer comes from this layer's own look
// at the name, so that what the engine goes on with is what was checked. A
// file that may not be used is no journal or log to the engine.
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
    if (!usable(side.left(side.size() - qsizetype(suffix)), side, st)) {
        *result = 0;
        return SQLITE_OK;
    }
    if (flags == SQLITE_ACCESS_EXISTS) {
        // As the engine's own answer: an empty journal is no journal.
        *result = st.st_size > 0;
        return SQLITE_OK;
    }
    return g_base->xAccess(g_base, name, flags, result);
}

// Opening a journal or a log: one that may not be used is not opened; one to
// be created where nothing lies is created exclusively, so that a file put
// there since the look fails the open instead of being written and read back.
int guardedOpen(sqlite3_vfs *, const char *name, sqlite3_file *file, int flags, int *outFlags)
{
    if (name && (flags & (SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL)) != 0) {
        const QByteArray side(name);
        const size_t suffix = sideSuffix(name);
        struct stat st;
        int why = 0;
        if (present(side, &st, &why)) {
            if (suffix != 0 && !usable(side.left(side.size() - qsizetype(suffix)), side, st)) {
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

// A user named as people know it; the number only for a user without a name.
QString ownerName(uid_t uid)
{
    const QString name = userName(uid);
    return name.isEmpty() ? QStringLiteral("l'utilisateur n° %1").arg(uid) : name;
}

QString kindOf(mode_t mode)
{
    if (S_ISLNK(mode))
        return QStringLiteral("un lien symbolique");
    if (S_ISDIR(mode))
        return QStringLiteral("un dossier");
    if (S_ISFIFO(mode))
        return QStringLiteral("un tube nommé (FIFO)");
    if (S_ISSOCK(mode))
        return QStringLiteral("une socket");
    return QStringLiteral("un périphérique");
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

// The owner of the file at `path`, named; empty when nothing lies there.
QString ownerOfFile(const QString &path)
{
    struct stat st;
    return present(QFile::encodeName(path), &st) ? ownerName(st.st_uid) : QString();
}

} // namespace

std::optional<DbError> sideFileRefusal(const QString &database, bool writing)
{
    installGuard();
    if (!writing)
        return std::nullopt;
    const QByteArray base = QFile::encodeName(database);
    const std::optional<DatabaseFile> db = databaseFile(base);
    for (const char *suffix : usedSuffixes(db)) {
        const QByteArray side = base + suffix;
        struct stat st;
        if (!present(side, &st))
            continue;
        const QString name = QFile::decodeName(side);
        const QString owner = ownerName(st.st_uid);
        switch (judge(st, db)) {
        case Fault::None:
            continue;
        case Fault::NotRegular:
            return openError(
                QStringLiteral("Le fichier '%1' à côté de la base de données '%2' est %3 (propriétaire %4), pas un "
                               "fichier ordinaire : il n'est pas lu, et la base ne peut pas être modifiée tant qu'il "
                               "occupe ce nom. %4 ou l'administrateur peut le retirer.")
                    .arg(name, database, kindOf(st.st_mode), owner));
        case Fault::Foreign:
            return openError(
                QStringLiteral("Le fichier '%1' à côté de la base de données '%2' appartient à %3, qui ne peut pas "
                               "écrire cette base : il ne contient aucune modification de la base et n'est pas lu, "
                               "mais la base ne peut pas être modifiée tant qu'il occupe ce nom. %3 ou "
                               "l'administrateur peut le supprimer.")
                    .arg(name, database, owner));
        }
    }
    return std::nullopt;
}

bool readsDatabaseFileAlone(const QString &database)
{
    const QByteArray base = QFile::encodeName(database);
    const std::optional<DatabaseFile> db = databaseFile(base);
    if (!db || !db->wal)
        return false;
    bool bothUsable = true;
    for (const char *suffix : {WalSuffix, ShmSuffix}) {
        struct stat st;
        if (!present(base + suffix, &st))
            bothUsable = false;
        else if (judge(st, db) != Fault::None)
            return true;
    }
    return !bothUsable && ::faccessat(AT_FDCWD, base.constData(), W_OK, AT_EACCESS) != 0;
}

std::optional<DbError> sideFileFailure(const QString &database, int code)
{
    const QString journal = database + QLatin1String(JournalSuffix);
    if (code == SQLITE_READONLY_ROLLBACK && QFile::exists(journal)) {
        const QString owner = ownerOfFile(journal);
        if (!journalHeaderSound(journal))
            return openError(QStringLiteral("Le journal '%1' de la base de données '%2' (propriétaire %3) est "
                                            "endommagé, et cet utilisateur ne peut pas écrire la base pour le "
                                            "traiter : la base n'est pas ouverte. Un utilisateur qui peut écrire la "
                                            "base la rétablit en lançant l'un des programmes ; ne supprimez pas le "
                                            "journal à la main.")
                                 .arg(journal, database, owner));
        return openError(QStringLiteral("Le journal '%1' de la base de données '%2' (propriétaire %3) contient une "
                                        "écriture inachevée que seul un utilisateur qui peut écrire la base peut "
                                        "annuler : la base n'est pas ouverte. Un utilisateur qui peut écrire la base "
                                        "la rétablit en lançant l'un des programmes ; ne supprimez pas le journal à "
                                        "la main.")
                             .arg(journal, database, owner));
    }
    const QString wal = database + QLatin1String(WalSuffix);
    const int primary = code & 0xff;
    if ((primary == SQLITE_CANTOPEN || primary == SQLITE_READONLY) && QFile::exists(wal))
        return openError(QStringLiteral("Le journal d'écriture anticipée '%1' de la base de données '%2' "
                                        "(propriétaire %3) ne peut pas être lu par cet utilisateur : la base n'est pas "
                                        "ouverte. Un utilisateur qui peut écrire la base la rétablit en lançant l'un "
                                        "des programmes.")
                             .arg(wal, database, ownerOfFile(wal)));
    return std::nullopt;
}

} // namespace platform
