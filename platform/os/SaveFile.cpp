// Files written whole or not at all; see SaveFile.h.
#include "platform/os/SaveFile.h"

#include "platform/os/ReplacementMode.h"
#include "platform/os/SystemError.h"
#include "platform/os/TemporaryNames.h"
#include "platform/os/TestStop.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {
namespace {

constexpr size_t kBuffer = 256 * 1024;

} // namespace

SaveFile::SaveFile(const QString &path, Durability durability) : SaveFile(AT_FDCWD, path, durability) {}

SaveFile::SaveFile(int folder, const QString &name, Durability durability)
    : m_folder(folder), m_path(name), m_durability(durability)
{}

SaveFile::~SaveFile()
{
    dropPrevious();
    discard();
}

bool SaveFile::open(OpenMode mode)
{
    Q_ASSERT(m_fd < 0 && !isOpen());
    // Truncate and Unbuffered say nothing new for a file that is always made
    // afresh through its own buffer.
    if ((mode & ~(QIODevice::Truncate | QIODevice::Unbuffered)) != QIODevice::WriteOnly) {
        m_error = QStringLiteral("a file saved whole can only be opened for writing");
        return false;
    }
    // Past a file-size limit (ulimit -f) a write would kill the program by
    // SIGXFSZ in the middle of a file, without a word; ignored, the write
    // fails with EFBIG and is reported as a full disk is.
    static const bool limitIsAnError = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
    Q_UNUSED(limitIsAnError);
    const QFileInfo target(m_path);
    if (m_folder == AT_FDCWD)
        removeDeadTemporariesOnce(target.absolutePath());
    else
        removeDeadTemporariesOnceAt(m_folder);
    // An unguessable name, created exclusively and never through a link, so
    // that a file planted in a shared folder cannot redirect the write; this
    // user's alone until it has its mode.
    for (int attempt = 0; attempt < 100 && m_fd < 0; ++attempt) {
        const QByteArray name = m_folder == AT_FDCWD ? temporaryNameFor(m_path) : temporaryFileNameFor(m_path);
        m_fd = ::openat(m_folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_fd >= 0)
            m_temporary = QFile::decodeName(name);
        else if (errno != EEXIST)
            break;
    }
    if (m_fd < 0) {
        m_error = systemErrorText(errno);
        return false;
    }
    stopHereForTests(target.fileName());
    // Refused, the file stays this user's alone.
    ::fchmod(m_fd, replacementModeAt(m_folder, QFile::encodeName(m_path)));
    m_buffer.reserve(kBuffer);
    m_error.clear();
    m_finished = false;
    return QIODevice::open(QIODevice::WriteOnly);
}

qint64 SaveFile::readData(char *, qint64)
{
    return -1;
}

qint64 SaveFile::writeData(const char *data, qint64 size)
{
    if (m_fd < 0 || failed())
        return -1;
    m_buffer.append(data, size_t(size));
    if (m_buffer.size() >= kBuffer && !flushBuffer())
        return -1;
    return size;
}

bool SaveFile::flushBuffer()
{
    const char *p = m_buffer.data();
    size_t left = m_buffer.size();
    while (left > 0) {
        // A short count is not an error: the remainder is written again, and
        // the system then says why it cannot take it (ENOSPC, EFBIG...).
        const ssize_t n = ::write(m_fd, p, left);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            fail(n < 0 ? systemErrorText(errno) : systemErrorText(EIO));
            return false;
        }
        p += n;
        left -= size_t(n);
    }
    m_buffer.clear();
    return true;
}

void SaveFile::fail(const QString &why)
{
    if (m_error.isEmpty())
        m_error = why;
}

bool SaveFile::finish()
{
    if (m_finished)
        return true;
    if (m_fd < 0) {
        fail(systemErrorText(EBADF));
        return false;
    }
    if (!failed() && flushBuffer() && m_durability == Durability::Sync && ::fsync(m_fd) != 0)
        fail(systemErrorText(errno));
    if (::close(m_fd) != 0)
        fail(systemErrorText(errno));
    m_fd = -1;
    std::string().swap(m_buffer);
    QIODevice::close();
    if (failed()) {
        discard();
        return false;
    }
    m_finished = true;
    return true;
}

bool SaveFile::commit()
{
    if (!finish())
        return false;
    if (::renameat(m_folder, QFile::encodeName(m_temporary).constData(), m_folder,
                   QFile::encodeName(m_path).constData()) != 0) {
        fail(systemErrorText(errno));
        discard();
        return false;
    }
    m_temporary.clear();
    m_finished = false;
    return true;
}

void SaveFile::discard()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.isEmpty()) {
        ::unlinkat(m_folder, QFile::encodeName(m_temporary).constData(), 0);
        m_temporary.clear();
    }
    m_buffer.clear();
    m_finished = false;
    if (isOpen())
        QIODevice::close();
}

bool SaveFile::commitKeepingPrevious()
{
    if (!finish())
        return false;
    const QByteArray target = QFile::encodeName(m_path);
    m_previous.clear();
    m_noPrevious = false;
    struct stat st;
    if (::fstatat(m_folder, target.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        m_noPrevious = errno == ENOENT;
    } else if (S_ISREG(st.st_mode) || S_ISLNK(st.st_mode)) {
        // A second link keeps the previous file while the new one takes the
        // name. Where the file system has no links (FAT), the previous file
        // moves aside instead, leaving the name empty for an instant.
        const QByteArray kept = m_folder == AT_FDCWD ? temporaryNameFor(m_path) : temporaryFileNameFor(m_path);
        if (::linkat(m_folder, target.constData(), m_folder, kept.constData(), 0) != 0 &&
            (!S_ISREG(st.st_mode) || ::renameat(m_folder, target.constData(), m_folder, kept.constData()) != 0)) {
            fail(systemErrorText(errno));
            discard();
            return false;
        }
        m_previous = kept;
    }
    // Anything else there (a folder) refuses the rename below.
    if (commit())
        return true;
    if (!m_previous.isEmpty() && ::fstatat(m_folder, target.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        ::renameat(m_folder, m_previous.constData(), m_folder, target.constData()); // moved aside above
    dropPrevious();
    return false;
}

bool SaveFile::restorePrevious()
{
    const QByteArray target = QFile::encodeName(m_path);
    bool ok = true;
    if (!m_previous.isEmpty())
        ok = ::renameat(m_folder, m_previous.constData(), m_folder, target.constData()) == 0;
    else if (m_noPrevious)
        ok = ::unlinkat(m_folder, target.constData(), 0) == 0 || errno == ENOENT;
    if (!ok)
        fail(systemErrorText(errno));
    // Put back or not, the kept file is no longer dropped: one that could not
    // go back is the only copy of the previous file.
    m_previous.clear();
    m_noPrevious = false;
    return ok;
}

void SaveFile::dropPrevious()
{
    if (!m_previous.isEmpty())
        ::unlinkat(m_folder, m_previous.constData(), 0);
    m_previous.clear();
    m_noPrevious = false;
}

bool commitTogether(const std::vector<SaveFile *> &files)
{
    std::vector<SaveFile *> named;
    bool ok = true;
    for (SaveFile *file : files) {
        if (!ok) {
            file->discard();
            continue;
        }
        // The last file has no one after it to fail: it keeps nothing.
        ok = named.size() + 1 == files.size() ? file->commit() : file->commitKeepingPrevious();
        if (ok)
            named.push_back(file);
    }
    if (!ok) {
        for (auto it = named.rbegin(); it != named.rend(); ++it)
            (*it)->restorePrevious();
    }
    for (SaveFile *file : named)
        file->dropPrevious();
    return ok;
}

bool writeWholeFile(const QString &path, const QByteArray &bytes, QString &error, SaveFile::Durability durability)
{
    return writeWholeFile(AT_FDCWD, path, bytes, error, durability);
}

bool writeWholeFile(int folder, const QString &name, const QByteArray &bytes, QString &error,
                    SaveFile::Durability durability)
{
    SaveFile file(folder, name, durability);
    if (file.open() && file.write(bytes) == bytes.size() && file.commit())
        return true;
    error = file.errorText();
    return false;
}

} // namespace platform
