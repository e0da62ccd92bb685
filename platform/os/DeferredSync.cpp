// Files replaced whole, synced once per run; see DeferredSync.h.
#include "platform/os/DeferredSync.h"

#include "platform/os/SaveFile.h"
#include "platform/os/SystemError.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

bool writeFileReplacing(const QString &path, const QByteArray &bytes, QString &error)
{
    return writeWholeFile(path, bytes, error, SaveFile::Durability::Deferred);
}

bool syncFolder(const QString &folder, QString &error)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = platform::systemErrorText(errno);
        return false;
    }
    const bool ok = syncFolder(fd, error);
    ::close(fd);
    return ok;
}

bool syncFolder(int folder, QString &error)
{
    // syncfs covers the data of every file written there and the folder's
    // entries in one call.
    const bool ok = ::syncfs(folder) == 0 && ::fsync(folder) == 0;
    if (!ok)
        error = platform::systemErrorText(errno);
    return ok;
}

} // namespace platform
