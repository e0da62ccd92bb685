// A folder this user keeps to itself; see PrivateFolder.h.
#include "platform/os/PrivateFolder.h"

#include "platform/os/ProgramInfo.h"
#include "platform/os/SafeOpen.h"
#include "platform/os/SystemError.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// "Le dossier temporaire X (propriétaire Y, droits 0777) ..." for what the
// name holds, with what the user can do about it.
QString refusalText(const QString &label, const QString &path, const struct stat &st, bool link)
{
    // Octal, padded to three digits after a fixed "0": permission bits 0755 show as "0755", a
    // sticky 01777 as "01777".
    const QString mode = QStringLiteral("0%1").arg(st.st_mode & 07777, 3, 8, QLatin1Char('0'));
    const QString me = ownerText(geteuid());
    QString what;
    QString todo;
    // These three cases can't be cured by the user's own chmod, so the advice is to have the name
    // removed or renamed. The link test comes first because a link's own lstat data is not a
    // folder either and would get the wrong wording.
    if (link || !S_ISDIR(st.st_mode) || st.st_uid != geteuid()) {
        if (link)
            what = QStringLiteral("est un lien symbolique");
        else if (!S_ISDIR(st.st_mode))
            what = QStringLiteral("n'est pas un dossier");
        else
            what = QStringLiteral("n'appartient pas à l'utilisateur %1").arg(me);
        todo = QStringLiteral("Faites-le supprimer ou renommer par %1 ou par l'administrateur de l'installation : "
                              "le programme fait alors le sien, ouvert à %2 seul.")
                   .arg(ownerText(st.st_uid), me);
    } else {
        // Here the folder is real and belongs to this user, who can therefore close it alone.
        what = QStringLiteral("est ouvert à d'autres utilisateurs que %1").arg(me);
        todo = QStringLiteral("Retirez-en les droits des autres utilisateurs (chmod 700 %1).").arg(path);
    }
    return QStringLiteral("%1 %2 (propriétaire %3, droits %4) %5 : il n'est pas utilisé. %6")
        .arg(label, path, ownerText(st.st_uid), mode, what, todo);
}

PrivateFolder failed(const QString &label, const QString &path, int error, const char *doing)
{
    PrivateFolder r;
    r.error = error;
    r.refusal = QStringLiteral("%1 %2 ne peut pas être %3 : %4.")
                    .arg(label, path, QString::fromUtf8(doing), platform::systemErrorText(error));
    // Only a lack of rights or a read-only file system earns the hint about the administrator.
    if (error == EACCES || error == EPERM || error == EROFS)
        r.refusal += QStringLiteral(" L'administrateur de l'installation peut permettre à %1 de l'y créer.")
                         .arg(ownerText(geteuid()));
    return r;
}

} // namespace

// Makes the folder if asked, opens it without following a link, then judges owner and mode on the
// descriptor. On success the descriptor passes to the caller; a refusal after the opening closes
// it first.
PrivateFolder openPrivateFolder(const QString &path, bool create, const QString &label)
{
    QByteArray name = QFile::encodeName(path);
    // With a final "/" the system would follow a link standing under the name. The size test keeps
    // a bare "/" whole.
    while (name.size() > 1 && name.endsWith('/'))
        name.chop(1);
    // mkdir never follows a link under the name: a link, even a dangling one,
    // makes it fail with EEXIST and is then refused below.
    bool made = false;
    // A name that exists already is no failure: it goes through the same checks as a new folder.
    if (create) {
        if (::mkdir(name.constData(), 0700) == 0)
            made = true;
        else if (errno != EEXIST)
            return failed(label, path, errno, "créé");
    }
    const int fd = openFolderNoFollow(name);
    if (fd < 0) {
        struct stat st {
        };
        // The opening failed on a link or a non-folder, so lstat only supplies the owner and mode
        // for the message. `error` stays 0, which tells this refusal from a system failure.
        if ((fd == -ELOOP || fd == -ENOTDIR) && ::lstat(name.constData(), &st) == 0) {
            PrivateFolder r;
            r.refusal = refusalText(label, path, st, S_ISLNK(st.st_mode));
            return r;
        }
        return failed(label, path, -fd, "ouvert");
    }
    struct stat st {
    };
    if (::fstat(fd, &st) != 0) {
        // Saved first because close may change errno.
        const int error = errno;
        ::close(fd);
        return failed(label, path, error, "ouvert");
    }
    // A folder just made has 0700 whatever the umask took from it.
    if (made && st.st_uid == geteuid() && ::fchmod(fd, 0700) == 0)
        st.st_mode = (st.st_mode & ~mode_t(07777)) | 0700;
    // Any group or other bit refuses the folder: 0750 & 077 leaves 050, while 0700 leaves 0.
    if (st.st_uid != geteuid() || (st.st_mode & 077) != 0) {
        ::close(fd);
        PrivateFolder r;
        r.refusal = refusalText(label, path, st, false);
        return r;
    }
    PrivateFolder r;
    r.fd = fd;
    return r;
}

} // namespace platform
