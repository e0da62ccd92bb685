// Bounded reading of settings and hand-over files; see BoundedRead.h.
#include "platform/os/BoundedRead.h"

#include "platform/os/SystemError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// Expects the mode of something other than a regular file; a type not tested for gets the general
// wording at the end.
QString typeText(mode_t mode)
{
    if (S_ISFIFO(mode))
        return QStringLiteral("un tube nommé (FIFO)");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("un périphérique");
    if (S_ISDIR(mode))
        return QStringLiteral("un dossier");
    if (S_ISSOCK(mode))
        return QStringLiteral("une socket");
    return QStringLiteral("un fichier spécial");
}

} // namespace

// The type and size come from the descriptor itself, so they describe the very file that is then
// read, even if its path is renamed meanwhile. Every failure leaves `bytes` empty.
int readBoundedFd(int fd, QByteArray &bytes, qint64 limit)
{
    bytes.clear();
    struct stat st;
    if (::fstat(fd, &st) != 0)
        return errno;
    if (!S_ISREG(st.st_mode))
        return EINVAL;
    if (st.st_size > limit)
        return EFBIG;
    // The file may grow while it is read: never past the bound.
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Kept before clear(), which may change errno.
            const int error = errno;
            bytes.clear();
            return error;
        }
        if (n == 0)
            return 0;
        // A file of exactly `limit` bytes passes. With a limit of 100, 90 bytes held and 11 more
        // read make 101, and everything is dropped.
        if (bytes.size() + n > limit) {
            bytes.clear();
            return EFBIG;
        }
        bytes.append(buffer, n);
    }
}

int readBoundedFile(const QString &path, QByteArray &bytes, qint64 limit)
{
    bytes.clear();
    // Without O_NONBLOCK, opening a FIFO that has no writer would wait here, before its type could
    // be checked.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int error = readBoundedFd(fd, bytes, limit);
    ::close(fd);
    return error;
}

int checkBoundedFile(const QString &path, qint64 limit)
{
    struct stat st;
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) {
        const int error = errno;
        // ENOENT stays as it is, so a dangling link counts as missing. For other failures, a link
        // whose target can still be identified as non-regular gives EINVAL.
        return error != ENOENT && !nonRegularFileText(path).isEmpty() ? EINVAL : error;
    }
    if (!S_ISREG(st.st_mode))
        return EINVAL;
    return st.st_size > limit ? EFBIG : 0;
}

QString nonRegularFileText(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    struct stat own;
    // lstat looks at the link itself, where stat would already have followed it.
    if (::lstat(name.constData(), &own) != 0 || S_ISREG(own.st_mode))
        return {};
    if (!S_ISLNK(own.st_mode))
        return typeText(own.st_mode);
    char target[4096];
    const ssize_t n = ::readlink(name.constData(), target, sizeof target - 1);
    if (n <= 0)
        return {};
    // readlink adds no terminator, so the length has to come from `n`.
    const QString to = QFile::decodeName(QByteArray(target, n));
    // Where the system refuses to follow the link itself, its target is
    // looked up by its own name.
    struct stat led;
    // A relative target counts from the link's folder: for /a/b/link leading to ../c, the second
    // look is at /a/b/../c.
    if (::stat(name.constData(), &led) != 0 &&
        ::stat(QFile::encodeName(QFileInfo(path).dir().absoluteFilePath(to)).constData(), &led) != 0)
        return {};
    if (S_ISREG(led.st_mode))
        return {};
    return QStringLiteral("un lien symbolique vers %1, %2").arg(to, typeText(led.st_mode));
}

QString boundedReadError(const QString &path, int code)
{
    // The path is looked at afresh here, so the message tells what it names now. A missing or
    // oversized file needs no such look, as its code already says why.
    if (code != ENOENT && code != EFBIG) {
        const QString what = nonRegularFileText(path);
        if (!what.isEmpty())
            return QStringLiteral("Le fichier %1 n'est pas un fichier ordinaire mais %2 : il n'est pas lu.")
                .arg(path, what);
    }
    switch (code) {
    // Reached when the look above could not tell what the path names, for instance because it has
    // since been removed.
    case EINVAL:
        return QStringLiteral("Le fichier %1 n'est pas un fichier ordinaire : il n'est pas lu.").arg(path);
    case EFBIG:
        return QStringLiteral("Le fichier %1 dépasse %2 Mo : il n'est pas lu.")
            .arg(path, QString::number(MaxSettingsFileSize / (1024 * 1024)));
    default:
        return QStringLiteral("Le fichier %1 ne peut pas être lu : %2").arg(path, platform::systemErrorText(code));
    }
}

} // namespace platform
