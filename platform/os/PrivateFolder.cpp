// A folder this user keeps to itself; see PrivateFolder.h.
#include "platform/os/PrivateFolder.h"

#include "platform/os/ProgramInfo.h"
#include "platform/os/SafeOpen.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// "Le dossier X appartient à Y (droits 0777) ..." for what the name holds.
QString refusalText(const QString &path, const struct stat &st, bool link)
{
    const QString mode = QStringLiteral("0%1").arg(st.st_mode & 07777, 3, 8, QLatin1Char('0'));
    QString what;
    if (link)
        what = QStringLiteral("est un lien symbolique");
    else if (!S_ISDIR(st.st_mode))
        what = QStringLiteral("n'est pas un dossier");
    else if (st.st_uid != geteuid())
        what = QStringLiteral("n'appartient pas à l'utilisateur %1").arg(ownerText(geteuid()));
    else
        what = QStringLiteral("est ouvert à d'autres utilisateurs que %1").arg(ownerText(geteuid()));
    return QStringLiteral("Le dossier temporaire %1 (propriétaire %2, droits %3) %4 : il n'est pas utilisé.")
        .arg(path, ownerText(st.st_uid), mode, what);
}

PrivateFolder failed(const QString &path, int error, const char *doing)
{
    PrivateFolder r;
    r.error = error;
    r.refusal = QStringLiteral("Le dossier temporaire %1 ne peut pas être %2 : %3")
                    .arg(path, QLatin1String(doing), QString::fromLocal8Bit(std::strerror(error)));
    return r;
}

} // namespace

PrivateFolder openPrivateFolder(const QString &path, bool create)
{
    QByteArray name = QFile::encodeName(path);
    while (name.size() > 1 && name.endsWith('/'))
        name.chop(1);
    // mkdir never follows a link under the name: a link, even a dangling one,
    // makes it fail with EEXIST and is then refused below.
    bool made = false;
    if (create) {
        if (::mkdir(name.constData(), 0700) == 0)
            made = true;
        else if (errno != EEXIST)
            return failed(path, errno, "créé");
    }
    const int fd = openFolderNoFollow(name);
    if (fd < 0) {
        struct stat st {
        };
        if ((fd == -ELOOP || fd == -ENOTDIR) && ::lstat(name.constData(), &st) == 0) {
            PrivateFolder r;
            r.refusal = refusalText(path, st, S_ISLNK(st.st_mode));
            return r;
        }
        return failed(path, -fd, "ouvert");
    }
    struct stat st {
    };
    if (::fstat(fd, &st) != 0) {
        const int error = errno;
        ::close(fd);
        return failed(path, error, "ouvert");
    }
    // A folder just made has 0700 whatever the umask took from it.
    if (made && st.st_uid == geteuid() && ::fchmod(fd, 0700) == 0)
        st.st_mode = (st.st_mode & ~mode_t(07777)) | 0700;
    if (st.st_uid != geteuid() || (st.st_mode & 077) != 0) {
        ::close(fd);
        PrivateFolder r;
        r.refusal = refusalText(path, st, false);
        return r;
    }
    PrivateFolder r;
    r.fd = fd;
    return r;
}

} // namespace platform
