// A database file read whole while no write reached it; see FileSnapshot.h.
#include "platform/db/FileSnapshot.h"

#include "platform/db/KeptDescriptor.h"

#include <QElapsedTimer>
#include <QFile>
#include <algorithm>
#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace platform {

namespace {

long long nanoseconds(const timespec &t)
{
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

// How coarse the file system's time stamps may be: a nanosecond on the file
// systems known to stamp that finely, two seconds (the coarsest in use)
// elsewhere.
long long stampGrain(int fd)
{
    struct statfs fs;
    if (::fstatfs(fd, &fs) == 0) {
        switch (static_cast<unsigned long>(fs.f_type)) {
        case 0xEF53:     // ext2, ext3, ext4
        case 0x01021994: // tmpfs
        case 0x58465342: // xfs
        case 0x9123683E: // btrfs
        case 0x794C7630: // overlay
            return 1;
        default:
            break;
        }
    }
    return 2000000000LL;
}

bool sameState(const struct stat &a, const struct stat &b)
{
    return a.st_ino == b.st_ino && a.st_size == b.st_size && nanoseconds(a.st_mtim) == nanoseconds(b.st_mtim) &&
           nanoseconds(a.st_ctim) == nanoseconds(b.st_ctim);
}

// The file's `size` bytes from its start: 0 when read, -1 when it ended
// sooner (a write shortened it), else the read's errno.
int readWhole(int fd, QByteArray *content, qsizetype size)
{
    content->resize(size);
    qsizetype done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, content->data() + done, size_t(size - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return -1;
        done += n;
    }
    return 0;
}

} // namespace

std::optional<QByteArray> steadyContent(const QString &path, int waitMs)
{
    // Never closed: this process may hold the engine's locks on the file
    // through another connection, which a close would drop.
    const int fd = keptDescriptor(QFile::encodeName(path), true);
    if (fd < 0)
        return std::nullopt;
    const long long grain = stampGrain(fd);
    // A file written a moment ago is read once its stamp lies a grain back,
    // however short the wait asked.
    const long long budget = std::max<long long>(waitMs, grain / 1000000 + 100);
    QElapsedTimer timer;
    timer.start();
    std::optional<QByteArray> steady;
    int failure = EBUSY;
    for (;;) {
        // The clock the kernel stamps writes with, read before the file: a
        // write from now on carries this time or a later one.
        timespec now{};
        ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        struct stat before, after;
        if (::fstat(fd, &before) != 0) {
            failure = errno;
            break;
        }
        const long long lastChange = std::max(nanoseconds(before.st_mtim), nanoseconds(before.st_ctim));
        if (nanoseconds(now) - lastChange >= grain) {
            QByteArray content;
            const int read = readWhole(fd, &content, qsizetype(before.st_size));
            if (read > 0) {
                failure = read; // a fault of the disk is said as such, not as a lock
                break;
            }
            if (read == 0 && ::fstat(fd, &after) == 0 && sameState(before, after)) {
                steady = std::move(content);
                break;
            }
        }
        if (timer.elapsed() >= budget)
            break;
        ::usleep(20000);
    }
    if (!steady)
        errno = failure;
    return steady;
}

} // namespace platform
