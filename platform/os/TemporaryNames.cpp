// Temporary names that tell their writer, and the removal of dead writers'
// files; see TemporaryNames.h.
#include "platform/os/TemporaryNames.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QRandomGenerator>
#include <QSet>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr char kMarker[] = ".~nox.";
constexpr qsizetype kHostDigits = 12;

QByteArray readSmallFile(const char *path)
{
    QFile f(QFile::decodeName(path));
    return f.open(QIODevice::ReadOnly) ? f.read(4096) : QByteArray();
}

// The start time of `pid` in clock ticks since the boot; nullopt with
// `gone` true when no such process exists, false when it cannot be told.
std::optional<quint64> startTime(qint64 pid, bool &gone)
{
    gone = false;
    const QByteArray path = "/proc/" + QByteArray::number(pid) + "/stat";
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        gone = errno == ENOENT || errno == ESRCH;
        return std::nullopt;
    }
    char buffer[1024];
    const ssize_t n = ::read(fd, buffer, sizeof buffer - 1);
    ::close(fd);
    if (n <= 0) {
        gone = n < 0 && errno == ESRCH;
        return std::nullopt;
    }
    // "pid (comm) state ppid ...": the command may hold spaces and ")", so
    // fields are counted from the last ")"; the start time is field 22.
    const QByteArray text(buffer, n);
    const qsizetype close = text.lastIndexOf(')');
    if (close < 0)
        return std::nullopt;
    const QList<QByteArray> fields = text.mid(close + 2).split(' ');
    if (fields.size() < 20)
        return std::nullopt;
    bool ok = false;
    const quint64 start = fields.at(19).toULongLong(&ok);
    return ok ? std::optional<quint64>(start) : std::nullopt;
}

QByteArray randomHost()
{
    return QByteArray::number(QRandomGenerator::system()->generate64(), 16)
        .rightJustified(kHostDigits, '0')
        .left(kHostDigits);
}

QByteArray computeHost()
{
    const QByteArray boot = readSmallFile("/proc/sys/kernel/random/boot_id").trimmed();
    char ns[256];
    const ssize_t n = ::readlink("/proc/self/ns/pid", ns, sizeof ns);
    if (boot.isEmpty() || n <= 0)
        return randomHost();
    return QCryptographicHash::hash(boot + '/' + QByteArray(ns, n), QCryptographicHash::Sha1).toHex().left(kHostDigits);
}

const QByteArray &thisHost()
{
    static const QByteArray host = computeHost();
    return host;
}

struct Owner {
    QByteArray host;
    qint64 pid = 0;
    quint64 start = 0;
};

// "<host>-<pid>-<start>.<random>" after the marker.
std::optional<Owner> parseOwner(const QByteArray &rest)
{
    const QList<QByteArray> parts = rest.split('.');
    if (parts.size() != 2 || parts.at(1).isEmpty())
        return std::nullopt;
    const QList<QByteArray> owner = parts.at(0).split('-');
    if (owner.size() != 3 || owner.at(0).size() != kHostDigits)
        return std::nullopt;
    Owner o;
    bool pidOk = false, startOk = false;
    o.host = owner.at(0);
    o.pid = owner.at(1).toLongLong(&pidOk);
    o.start = owner.at(2).toULongLong(&startOk);
    if (!pidOk || !startOk || o.pid <= 0)
        return std::nullopt;
    return o;
}

// Whether a process with this pid exists, as kill(2) tells it: /proc may
// hide the processes of other users (mounted with hidepid), kill(2) does not.
bool processExists(qint64 pid)
{
    if (pid > std::numeric_limits<pid_t>::max())
        return false; // no such pid; never a process group
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

bool writerIsDead(const Owner &owner, const struct stat &st, qint64 foreignAge)
{
    // The change time moves with every write and with a link made to the
    // file (a group commit's kept file), never backwards by hand.
    const bool unchangedForLong = qint64(::time(nullptr) - st.st_ctime) > foreignAge;
    // Another host's writer cannot be looked up, nor, where /proc hides
    // them, another user's; a file of another user may be such a writer's,
    // so only this user's files are looked up at all.
    if (owner.host != thisHost() || st.st_uid != ::geteuid())
        return unchangedForLong;
    bool gone = false;
    const std::optional<quint64> start = startTime(owner.pid, gone);
    if (start)
        return *start != owner.start;
    if (gone && !processExists(owner.pid))
        return true;
    // A live process whose start time is hidden may be the writer: its
    // file goes as another host's would.
    return unchangedForLong;
}

} // namespace

QByteArray temporaryOwner()
{
    bool gone = false;
    const qint64 pid = ::getpid();
    const std::optional<quint64> start = startTime(pid, gone);
    // Without its start time the process cannot be checked by others: a
    // host of its own keeps its files out of every check but the age.
    static const QByteArray unchecked = randomHost();
    return (start ? thisHost() : unchecked) + '-' + QByteArray::number(pid) + '-' +
           QByteArray::number(start.value_or(0));
}

QByteArray temporaryFileNameFor(const QString &fileName)
{
    // The target's name is only a reader's hint: cut, it leaves room for
    // the owner within the file system's 255 bytes (60 characters take at
    // most 180 bytes).
    return QFile::encodeName(QStringLiteral(".") + fileName.left(60)) + kMarker + temporaryOwner() + '.' +
           QByteArray::number(QRandomGenerator::system()->generate64(), 36);
}

QByteArray temporaryNameFor(const QString &target)
{
    const QFileInfo info(target);
    return QFile::encodeName(info.absolutePath() + QLatin1Char('/')) + temporaryFileNameFor(info.fileName());
}

int removeDeadTemporaries(const QString &folder, qint64 foreignAge)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    const int removed = removeDeadTemporariesAt(fd, foreignAge);
    ::close(fd);
    return removed;
}

int removeDeadTemporariesAt(int folder, qint64 foreignAge)
{
    // The listing gets a descriptor of its own: closing it leaves the
    // caller's open.
    const int own = ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    DIR *dir = own >= 0 ? ::fdopendir(own) : nullptr;
    if (!dir) {
        if (own >= 0)
            ::close(own);
        return 0;
    }
    // A duplicate shares the caller's reading position.
    ::rewinddir(dir);
    int removed = 0;
    const int fd = ::dirfd(dir);
    while (const dirent *entry = ::readdir(dir)) {
        const QByteArray name(entry->d_name);
        const qsizetype marker = name.lastIndexOf(kMarker);
        if (!name.startsWith('.') || marker <= 1)
            continue;
        const std::optional<Owner> owner = parseOwner(name.mid(marker + qsizetype(sizeof kMarker) - 1));
        struct stat st;
        if (!owner || ::fstatat(fd, name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode))
            continue;
        if (writerIsDead(*owner, st, foreignAge) && ::unlinkat(fd, name.constData(), 0) == 0)
            ++removed;
    }
    ::closedir(dir);
    return removed;
}

void removeDeadTemporariesOnce(const QString &folder)
{
    static QMutex mutex;
    static QSet<QString> done;
    const QString key = QDir(folder).absolutePath();
    {
        const QMutexLocker lock(&mutex);
        if (done.contains(key))
            return;
        done.insert(key);
    }
    removeDeadTemporaries(key);
}

void removeDeadTemporariesOnceAt(int folder)
{
    struct stat st;
    if (::fstat(folder, &st) != 0)
        return;
    // The name the folder was opened by goes with its device and inode: a
    // folder removed and another made later in this process may take the
    // same inode, and must still be swept.
    char name[4096];
    const ssize_t length =
        ::readlink(QByteArray("/proc/self/fd/" + QByteArray::number(folder)).constData(), name, sizeof name);
    static QMutex mutex;
    static QSet<QString> done;
    {
        const QMutexLocker lock(&mutex);
        const QString key = QString::number(quint64(st.st_dev)) + ':' + QString::number(quint64(st.st_ino)) + ':' +
                            QString::fromUtf8(name, length > 0 ? length : 0);
        if (done.contains(key))
            return;
        done.insert(key);
    }
    removeDeadTemporariesAt(folder);
}

} // namespace platform
