// The mode of a file that replaces another; see ReplacementMode.h.
#include "platform/os/ReplacementMode.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

// The umask, read where the kernel shows it: umask(2) can only read it by
// changing it, which another thread creating a file at that moment would
// feel. Without /proc, a new file stays private to this user.
mode_t currentUmask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = status.readAll().split('\n');
        for (const QByteArray &line : lines) {
            if (!line.startsWith("Umask:"))
                continue;
            bool ok = false;
            const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
            if (ok)
                return mode_t(mask & 0777);
        }
    }
    return 077;
}

} // namespace

mode_t replacementMode(const QByteArray &target)
{
    return replacementModeAt(AT_FDCWD, target);
}

mode_t replacementModeAt(int folder, const QByteArray &name)
{
    struct stat old;
    if (::fstatat(folder, name.constData(), &old, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(old.st_mode) &&
        old.st_uid == ::geteuid() && old.st_nlink == 1)
        return old.st_mode & 0777;
    return 0666 & ~currentUmask();
}

} // namespace platform
