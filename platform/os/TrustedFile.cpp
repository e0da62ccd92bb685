// Files read only from the users an installation trusts; see TrustedFile.h.
#include "platform/os/TrustedFile.h"

#include "platform/os/IniFile.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/ProgramInfo.h"
#include "platform/os/SafeOpen.h"

#include <QFile>

#include <cerrno>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

QString installationFolder;

// The administrator: the owner of the program folder, when it can be told.
std::optional<uid_t> administrator()
{
    const QString folder = installationFolder.isEmpty() ? programFolder() : installationFolder;
    struct stat st {
    };
    if (::stat(QFile::encodeName(folder).constData(), &st) != 0)
        return std::nullopt;
    return st.st_uid;
}

bool trustedOwner(uid_t owner)
{
    return owner == geteuid() || owner == 0 || administrator() == owner;
}

// The refusal names the file, its owner and mode, why it is not read and
// who may put it right: only a file of the administrator (or root) that it
// alone may write is taken for every user.
TrustedRead refusal(const QString &path, const struct stat &st, const QString &why)
{
    TrustedRead r;
    r.refused = true;
    const std::optional<uid_t> admin = administrator();
    const QString who = admin && *admin != 0 ? ownerText(*admin) : QStringLiteral("root");
    r.text = QStringLiteral("Le fichier %1 (propriétaire %2, mode %3) n'est pas utilisé : %4. "
                            "L'administrateur de l'installation (%5) doit le remplacer par un fichier ordinaire "
                            "à lui, que lui seul peut modifier (chmod 644).")
                 .arg(path, ownerText(st.st_uid), QStringLiteral("%1").arg(st.st_mode & 07777, 4, 8, QLatin1Char('0')),
                      why, who);
    return r;
}

TrustedRead failure(const QString &path, int error)
{
    TrustedRead r;
    r.error = error;
    r.text = boundedReadError(path, error);
    return r;
}

} // namespace

void setInstallationFolder(const QString &folder)
{
    installationFolder = folder;
}

TrustedRead readTrustedFile(const QString &path, QByteArray &bytes, qint64 limit)
{
    bytes.clear();
    const SafeOpenResult opened = openForReading(path);
    if (opened.refused()) {
        // Refused before a descriptor was kept: the name tells whose it is.
        struct stat st {
        };
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return failure(path, errno);
        return refusal(path, st,
                       opened.refusal == SafeOpenRefusal::Link ? QStringLiteral("c'est un lien symbolique")
                                                               : QStringLiteral("ce n'est pas un fichier ordinaire"));
    }
    if (!opened.opened())
        return failure(path, opened.error);
    const int fd = opened.fd;
    struct stat st {
    };
    TrustedRead r;
    if (::fstat(fd, &st) != 0)
        r = failure(path, errno);
    else if (!trustedOwner(st.st_uid))
        r = refusal(path, st,
                    QStringLiteral("il n'appartient ni à l'utilisateur, ni à root, ni à l'administrateur de "
                                   "l'installation"));
    else if (st.st_mode & (S_IWGRP | S_IWOTH))
        r = refusal(path, st, QStringLiteral("d'autres utilisateurs peuvent le modifier"));
    else if (const int error = readBoundedFd(fd, bytes, limit))
        r = failure(path, error);
    ::close(fd);
    if (!r.ok())
        bytes.clear();
    return r;
}

std::optional<QString> trustedIniValue(const QString &path, const QString &section, const QString &key)
{
    QByteArray bytes;
    const TrustedRead read = readTrustedFile(path, bytes);
    if (read.error == ENOENT)
        return std::nullopt;
    if (!read.ok()) {
        showMessage(programTitle(), read.text, MsgOkOnly | MsgCritical);
        endProgram(1);
    }
    return iniValueIn(bytes, section, key);
}

} // namespace platform
