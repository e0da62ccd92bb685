// Opening files in folders other users may write; see SafeOpen.h.
#include "platform/os/SafeOpen.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

bool dansMesGroupes(gid_t group)
{
    if (group == getegid())
        return true;
    const int n = getgroups(0, nullptr);
    if (n <= 0)
        return false;
    std::vector<gid_t> groupes(static_cast<size_t>(n));
    const int lus = getgroups(n, groupes.data());
    for (int i = 0; i < lus; ++i)
        if (groupes[size_t(i)] == group)
            return true;
    return false;
}

SafeOpenResult refus(int fd, SafeOpenRefusal refusal)
{
    ::close(fd);
    SafeOpenResult r;
    r.refusal = refusal;
    return r;
}

SafeOpenResult echec(int fd, int error)
{
    if (fd >= 0)
        ::close(fd);
    SafeOpenResult r;
    r.error = error;
    return r;
}

// Opens `nom` in `dossier` (AT_FDCWD: the working folder) without following
// a last link and without blocking, and takes it only when the descriptor
// shows a regular file (with one name when `unSeulNom`) that this user may
// write through its mode bits when `write`.
SafeOpenResult ouvrir(int dossier, const QByteArray &nom, bool write, bool create, mode_t mode, bool unSeulNom)
{
    // O_NONBLOCK: a FIFO opens at once (and is then refused) instead of
    // waiting for a writer; O_NOCTTY: a terminal never becomes ours.
    const int flags =
        (write ? O_RDWR : O_RDONLY) | (create ? O_CREAT : 0) | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    const int fd = ::openat(dossier, nom.constData(), flags, mode);
    if (fd < 0) {
        const int erreur = errno;
        if (erreur == ELOOP)
            return SafeOpenResult{-1, 0, SafeOpenRefusal::Link};
        if (erreur == ENXIO || erreur == EISDIR) // a socket, a FIFO with no reader, a folder
            return SafeOpenResult{-1, 0, SafeOpenRefusal::NotRegular};
        return echec(-1, erreur);
    }
    struct stat st {
    };
    if (::fstat(fd, &st) != 0)
        return echec(fd, errno);
    if (!S_ISREG(st.st_mode))
        return refus(fd, SafeOpenRefusal::NotRegular);
    if (unSeulNom && st.st_nlink != 1)
        return refus(fd, SafeOpenRefusal::HardLinked);
    if (write && !writableByMode(st.st_uid, st.st_gid, st.st_mode))
        return echec(fd, EACCES);
    const int etat = fcntl(fd, F_GETFL);
    if (etat < 0 || fcntl(fd, F_SETFL, etat & ~O_NONBLOCK) != 0)
        return echec(fd, errno);
    return SafeOpenResult{fd, 0, SafeOpenRefusal::None};
}

} // namespace

bool writableByMode(uid_t owner, gid_t group, mode_t mode)
{
    if (owner == geteuid())
        return mode & S_IWUSR;
    if (dansMesGroupes(group))
        return mode & S_IWGRP;
    return mode & S_IWOTH;
}

SafeOpenResult openSafely(const QString &path, bool write, bool create, mode_t mode)
{
    return ouvrir(AT_FDCWD, QFile::encodeName(path), write, create, mode, true);
}

SafeOpenResult openSafelyAt(int folder, const QString &name, bool write, bool create, mode_t mode)
{
    return ouvrir(folder, QFile::encodeName(name), write, create, mode, true);
}

SafeOpenResult openForReading(const QString &path)
{
    return ouvrir(AT_FDCWD, QFile::encodeName(path), false, false, 0, false);
}

int openFolderNoFollow(const QByteArray &path, int flags)
{
    // A final "/" would have the last link followed after all.
    QByteArray name = path;
    while (name.size() > 1 && name.endsWith('/'))
        name.chop(1);
    const int fd = ::open(name.constData(), flags | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0)
        return fd;
    const int error = errno;
    if (error != ENOTDIR)
        return -error;
    // A link under the name gives ENOTDIR too, whatever it leads to: it is
    // told apart as a link.
    struct stat st {
    };
    return ::lstat(name.constData(), &st) == 0 && S_ISLNK(st.st_mode) ? -ELOOP : -ENOTDIR;
}

SafeOpenResult openFolderSafely(const QString &path)
{
    const int fd = openFolderNoFollow(QFile::encodeName(path));
    if (fd == -ELOOP)
        return SafeOpenResult{-1, 0, SafeOpenRefusal::FolderLink};
    if (fd == -ENOTDIR)
        return SafeOpenResult{-1, 0, SafeOpenRefusal::NotFolder};
    if (fd < 0)
        return echec(-1, -fd);
    struct stat st {
    };
    if (::fstat(fd, &st) != 0)
        return echec(fd, errno);
    if (st.st_uid != geteuid() && st.st_uid != 0 && !writableByMode(st.st_uid, st.st_gid, st.st_mode))
        return refus(fd, SafeOpenRefusal::ForeignFolder);
    return SafeOpenResult{fd, 0, SafeOpenRefusal::None};
}

QString safeOpenRefusalText(const QString &path, SafeOpenRefusal refusal)
{
    switch (refusal) {
    case SafeOpenRefusal::Link:
        return QStringLiteral("Le fichier %1 est un lien symbolique : il n'est pas utilisé.").arg(path);
    case SafeOpenRefusal::NotRegular:
        return QStringLiteral("Le fichier %1 n'est pas un fichier ordinaire : il n'est pas utilisé.").arg(path);
    case SafeOpenRefusal::HardLinked:
        return QStringLiteral("Le fichier %1 porte d'autres noms (liens) : il n'est pas utilisé.").arg(path);
    case SafeOpenRefusal::FolderLink:
        return QStringLiteral("Le dossier %1 est un lien symbolique : il n'est pas utilisé.").arg(path);
    case SafeOpenRefusal::NotFolder:
        return QStringLiteral("%1 n'est pas un dossier : il n'est pas utilisé.").arg(path);
    case SafeOpenRefusal::ForeignFolder:
        return QStringLiteral("Le dossier %1 appartient à un autre utilisateur qui ne le partage pas : il n'est "
                              "pas utilisé.")
            .arg(path);
    case SafeOpenRefusal::None:
        break;
    }
    return path;
}

} // namespace platform
