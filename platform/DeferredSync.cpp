// Files replaced whole, synced once per run; see DeferredSync.h.
#include "platform/DeferredSync.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

bool writeFileReplacing(const QString &path, const QByteArray &bytes, QString &error)
{
    const QFileInfo target(path);
    QTemporaryFile file(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush()) {
        error = file.errorString();
        return false;
    }
    // QTemporaryFile creates its file private to the user: the drawing files
    // get the modes any other file of the folder gets.
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (QFile::exists(path) && !QFile::remove(path)) {
        error = QStringLiteral("cannot replace the existing file");
        return false;
    }
    if (!file.rename(path)) {
        error = file.errorString();
        return false;
    }
    file.setAutoRemove(false);
    return true;
}

bool syncFolder(const QString &folder, QString &error)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // syncfs covers the data of every file written there and the folder's
    // entries in one call.
    const bool ok = ::syncfs(fd) == 0 && ::fsync(fd) == 0;
    if (!ok)
        error = QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    return ok;
}

} // namespace platform
