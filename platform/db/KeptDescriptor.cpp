// Descriptors on database files kept for the life of the process; see
// KeptDescriptor.h.
#include "platform/db/KeptDescriptor.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace platform {

int keptDescriptor(const QByteArray &path, bool noFollow)
{
    struct stat named;
    if ((noFollow ? ::lstat(path.constData(), &named) : ::stat(path.constData(), &named)) != 0)
        return -1;
    if (!S_ISREG(named.st_mode)) {
        errno = noFollow && S_ISLNK(named.st_mode) ? ELOOP : EINVAL;
        return -1;
    }
    static std::mutex lock;
    static std::map<std::pair<dev_t, ino_t>, int> kept;
    const std::lock_guard<std::mutex> guard(lock);
    if (const auto it = kept.find({named.st_dev, named.st_ino}); it != kept.end())
        return it->second;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | (noFollow ? O_NOFOLLOW : 0));
    struct stat opened;
    if (fd < 0 || ::fstat(fd, &opened) != 0)
        return -1; // a descriptor whose file is unknown stays open rather than risk a close
    // Another file may have taken the name meanwhile: the descriptor is kept
    // under the file it is on, and a second one on a file already kept stays
    // open too, unused.
    const auto [it, added] = kept.emplace(std::make_pair(opened.st_dev, opened.st_ino), fd);
    if (!S_ISREG(opened.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    return it->second;
}

} // namespace platform
