// INI engine; see IniFile.h for the rules callers rely on.
//
// Writers lock the file itself with flock and then replace it by rename. A
// writer that waited for the lock may hold the lock of a file that has just
// been replaced, so after locking it checks that the name still names the
// inode it locked, and starts again when it does not. The wait for the lock
// is bounded: a lock held for seconds is held by someone who means to stop
// the writer.
#include "platform/os/IniFile.h"

#include "platform/os/BoundedRead.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramInfo.h"
#include "platform/os/ReplacementMode.h"
#include "platform/os/SafeOpen.h"
#include "platform/os/TemporaryNames.h"
#include "platform/os/TextDecoding.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSet>
#include <QStringList>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

struct Lines {
    QStringList lines;
    QString eol = QStringLiteral("\n");
};

// Lines end with CR LF, LF or a CR alone (files from old Macs); a write keeps
// the file's own line end, that of its first line.
Lines splitLines(const QByteArray &bytes)
{
    Lines out;
    const QString text = decodeUtf8OrWindows1252(bytes);
    qsizetype start = 0;
    bool eolSeen = false;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        out.lines << text.mid(start, end - start);
        if (end == text.size())
            break;
        const qsizetype eolLength = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
        if (!eolSeen) {
            out.eol = text.mid(end, eolLength);
            eolSeen = true;
        }
        start = end + eolLength;
    }
    return out;
}

// A "[name]" line; an unclosed bracket takes the rest of the line as name.
bool sectionHeader(const QString &line, QString *name)
{
    const QString t = line.trimmed();
    if (!t.startsWith('['))
        return false;
    const qsizetype close = t.indexOf(']');
    *name = t.mid(1, close < 0 ? -1 : close - 1).trimmed();
    return true;
}

bool keyLine(const QString &line, QString *key, QString *value)
{
    const qsizetype eq = line.indexOf('=');
    if (eq < 0)
        return false;
    *key = line.left(eq).trimmed();
    if (value) {
        QString v = line.mid(eq + 1).trimmed();
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        *value = v;
    }
    return true;
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Index of the first line of the first section named `section`, or -1.
qsizetype findSection(const QStringList &lines, const QString &section)
{
    const QString wanted = section.trimmed();
    QString name;
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (sectionHeader(lines[i], &name) && sameName(name, wanted))
            return i;
    return -1;
}

// One past the last line of the section whose header is at `header`.
qsizetype sectionEnd(const QStringList &lines, qsizetype header)
{
    QString name;
    qsizetype i = header + 1;
    while (i < lines.size() && !sectionHeader(lines[i], &name))
        ++i;
    return i;
}

bool hasLineBreak(const QString &s)
{
    return s.contains('\n') || s.contains('\r');
}

// A name or value that would add lines, sections or keys to the file.
bool breaksStructure(const QString &section, const QString &key, const QString &value)
{
    return hasLineBreak(section) || section.contains('[') || section.contains(']') || hasLineBreak(key) ||
           key.contains('[') || key.contains(']') || key.contains('=') || hasLineBreak(value);
}

int retryEintr(const std::function<int()> &call)
{
    int rc;
    do
        rc = call();
    while (rc < 0 && errno == EINTR);
    return rc;
}

int writeAll(int fd, const QByteArray &data)
{
    const char *p = data.constData();
    qsizetype left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += n;
        left -= n;
    }
    return 0;
}

// How long a writer waits for another process's lock on the file before it
// gives up: a writer holds it for one read, write and sync, so a lock held
// this long is held on purpose (anyone who may read a file may lock it).
constexpr int LockWaitMs = 5000;

// The folder and the last name of `path`.
void splitPath(const QByteArray &path, QByteArray *folder, QByteArray *name)
{
    const qsizetype slash = path.lastIndexOf('/');
    *folder = slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : path.left(slash);
    *name = path.mid(slash + 1);
}

// Opens and exclusively locks the file `name` in the folder open on `folder`
// (creating it empty when missing); returns the descriptor or -errno. The
// file is neither opened nor created through a link: a link under the name
// fails with ELOOP and stays as it is (replacing it would drop the settings
// it leads to). The file must be one this user may write through its
// mode bits (its own, or one shared through its mode), root included. A lock
// still held by another process after LockWaitMs is said, and the write
// fails with ETIMEDOUT.
int lockFile(int folder, const QByteArray &name, const QString &file)
{
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        if (waited.elapsed() > LockWaitMs)
            return -ETIMEDOUT; // names that keep changing under us
        // Not blocked by a FIFO, and nothing but a regular file is locked.
        constexpr int flags = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
        int fd = ::openat(folder, name.constData(), flags);
        if (fd < 0 && errno == ENOENT) {
            fd = ::openat(folder, name.constData(), flags | O_CREAT | O_EXCL, 0666);
            if (fd < 0 && errno == EEXIST)
                continue; // made meanwhile by another writer
        }
        if (fd < 0)
            return -errno;
        struct stat locked;
        if (::fstat(fd, &locked) != 0 || !S_ISREG(locked.st_mode)) {
            ::close(fd);
            return -EINVAL;
        }
        if (!writableByMode(locked.st_uid, locked.st_gid, locked.st_mode)) {
            ::close(fd);
            return -EACCES;
        }
        while (retryEintr([fd] { return ::flock(fd, LOCK_EX | LOCK_NB); }) < 0) {
            const int e = errno;
            if (e != EWOULDBLOCK || waited.elapsed() > LockWaitMs) {
                ::close(fd);
                if (e != EWOULDBLOCK)
                    return -e;
                showMessage(programTitle(),
                            QStringLiteral("Le fichier %1 est verrouillé par un autre programme depuis plus de %2 "
                                           "secondes : il n'est pas modifié.")
                                .arg(file)
                                .arg(LockWaitMs / 1000),
                            MsgOkOnly | MsgExclamation);
                return -ETIMEDOUT;
            }
            QThread::msleep(10);
        }
        struct stat current;
        if (::fstatat(folder, name.constData(), &current, AT_SYMLINK_NOFOLLOW) == 0 &&
            locked.st_dev == current.st_dev && locked.st_ino == current.st_ino)
            return fd;
        ::close(fd); // replaced meanwhile: lock the new file
    }
}

// Creates the temporary file that replaces `name` in the folder open on
// `folder` (so the rename is atomic), under a name no one can guess, created
// exclusively and never through a symbolic link, so that in a folder shared
// with other users a planted file or link cannot redirect the write. The
// name tells its writer (TemporaryNames.h): the first write of a process in
// a folder removes there what its user's dead runs left, a killed run's
// temporary included. Returns the descriptor (its name in `tmp`) or -errno.
int createTemporary(int folder, const QByteArray &name, QByteArray *tmp)
{
    // The folder is held for its path only (O_PATH); listing it needs a
    // descriptor that reads it, opened through the one held.
    const int listing = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (listing >= 0) {
        removeDeadTemporariesOnceAt(listing);
        ::close(listing);
    }
    const QString target = QFile::decodeName(name);
    for (int attempt = 0; attempt < 100; ++attempt) {
        *tmp = temporaryFileNameFor(target);
        const int fd = ::openat(folder, tmp->constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0 || errno != EEXIST)
            return fd >= 0 ? fd : -errno;
    }
    return -EEXIST;
}

// Reads the file under its lock, lets `edit` change its lines and, when it
// did, replaces the file. The file is reached relative to its folder, opened
// without following a link under the folder's own name, so that every step
// works in one folder whatever its name leads to meanwhile. Returns 0 or an
// errno code.
int rewrite(const QString &file, const std::function<bool(QStringList &lines)> &edit)
{
    const QByteArray path = QFile::encodeName(file);
    // What is not a regular file is said so before any other reason (a link
    // to a folder this user may not write is not "read-only").
    if (checkBoundedFile(file) == EINVAL)
        return EINVAL;
    QByteArray folderName, name;
    splitPath(path, &folderName, &name);
    if (name.isEmpty())
        return EINVAL;
    // O_PATH: a folder this user may write but not list serves as well.
    const int folder = openFolderNoFollow(folderName, O_PATH);
    if (folder < 0)
        return -folder;
    const auto closeFolder = qScopeGuard([folder] { ::close(folder); });
    const int fd = lockFile(folder, name, file);
    if (fd < 0)
        return -fd;
    QByteArray bytes;
    int error = readBoundedFd(fd, bytes);
    Lines content = splitLines(bytes);
    if (error == 0 && edit(content.lines)) {
        QByteArray data;
        for (const QString &line : std::as_const(content.lines))
            data += (line + content.eol).toUtf8();
        QByteArray tmp;
        const int out = createTemporary(folder, name, &tmp);
        if (out < 0) {
            error = -out;
        } else {
            // Refused, the file stays this user's alone.
            ::fchmod(out, replacementMode(path));
            error = writeAll(out, data);
            if (error == 0 && ::fsync(out) != 0)
                error = errno;
            if (::close(out) != 0 && error == 0)
                error = errno;
            if (error == 0 && ::renameat(folder, tmp.constData(), folder, name.constData()) != 0)
                error = errno;
            if (error != 0)
                ::unlinkat(folder, tmp.constData(), 0);
        }
    }
    ::close(fd);
    return error;
}

} // namespace

std::optional<QString> readIniValue(const QString &file, const QString &section, const QString &key)
{
    QByteArray bytes;
    if (const int error = readBoundedFile(file, bytes)) {
        // A missing file is an ordinary case (defaults apply); anything else
        // is said, once per file, since every key read would meet it again.
        static QSet<QString> reported;
        if (error != ENOENT && !reported.contains(file)) {
            reported.insert(file);
            showMessage(programTitle(), boundedReadError(file, error), MsgOkOnly | MsgExclamation);
        }
        return std::nullopt;
    }
    return iniValueIn(bytes, section, key);
}

std::optional<QString> iniValueIn(const QByteArray &bytes, const QString &section, const QString &key)
{
    const Lines content = splitLines(bytes);
    const qsizetype header = findSection(content.lines, section);
    if (header < 0)
        return std::nullopt;
    const qsizetype end = sectionEnd(content.lines, header);
    const QString wanted = key.trimmed();
    QString k, v;
    for (qsizetype i = header + 1; i < end; ++i)
        if (keyLine(content.lines[i], &k, &v) && sameName(k, wanted))
            return v;
    return std::nullopt;
}

int writeIniValue(const QString &file, const QString &section, const QString &key, const QString &value)
{
    if (breaksStructure(section, key, value))
        return EINVAL;
    const QString newLine = key.trimmed() + '=' + value;
    return rewrite(file, [&](QStringList &lines) {
        const qsizetype header = findSection(lines, section);
        if (header < 0) {
            lines << '[' + section.trimmed() + ']' << newLine;
            return true;
        }
        const qsizetype end = sectionEnd(lines, header);
        const QString wanted = key.trimmed();
        QString k;
        qsizetype lastFilled = header;
        for (qsizetype i = header + 1; i < end; ++i) {
            if (keyLine(lines[i], &k, nullptr) && sameName(k, wanted)) {
                lines[i] = newLine;
                return true;
            }
            if (!lines[i].trimmed().isEmpty())
                lastFilled = i;
        }
        // A new key goes after the section's last line, before blank lines
        // that separate it from the next section.
        lines.insert(lastFilled + 1, newLine);
        return true;
    });
}

int removeIniSection(const QString &file, const QString &section)
{
    if (!QFile::exists(file))
        return 0;
    return rewrite(file, [&](QStringList &lines) {
        bool changed = false;
        for (qsizetype header; (header = findSection(lines, section)) >= 0; changed = true)
            lines.remove(header, sectionEnd(lines, header) - header);
        return changed;
    });
}

int replaceIniSection(const QString &file, const QString &section, const QList<QPair<QString, QString>> &values)
{
    if (values.isEmpty())
        return removeIniSection(file, section);
    QStringList keys, texts;
    for (const auto &[key, value] : values) {
        if (breaksStructure(section, key, value))
            return EINVAL;
        const QString name = key.trimmed();
        qsizetype at = 0;
        while (at < keys.size() && !sameName(keys[at], name))
            ++at;
        if (at == keys.size()) {
            keys << name;
            texts << value;
        } else {
            texts[at] = value;
        }
    }
    QStringList block{'[' + section.trimmed() + ']'};
    for (qsizetype i = 0; i < keys.size(); ++i)
        block << keys[i] + '=' + texts[i];
    return rewrite(file, [&](QStringList &lines) {
        for (qsizetype header; (header = findSection(lines, section)) >= 0;)
            lines.remove(header, sectionEnd(lines, header) - header);
        lines << block;
        return true;
    });
}

} // namespace platform
