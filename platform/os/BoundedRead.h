// Reading settings and hand-over files whole, within a bound. These files
// are small texts; a path that names anything else (a FIFO that would block
// the reader for ever, a link to a device such as /dev/zero that never ends,
// a folder, a file of gigabytes) is refused before anything is read, so a
// reader neither waits nor grows without end. Used by the INI engine and the
// data-link reader.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// The largest settings or hand-over file read, in bytes (4 MB: the suite's
// own files hold a few kilobytes).
inline constexpr qint64 MaxSettingsFileSize = 4 * 1024 * 1024;

// Reads the regular file at `path` into `bytes`. Returns 0, or an errno
// code: ENOENT and the other codes of open(2), EINVAL for what is not a
// regular file, EFBIG for a file larger than `limit`. Never blocks on a FIFO.
int readBoundedFile(const QString &path, QByteArray &bytes, qint64 limit = MaxSettingsFileSize);

// The same on a descriptor already open (opened with O_NONBLOCK where the
// path could name a FIFO); reads from the descriptor's position.
int readBoundedFd(int fd, QByteArray &bytes, qint64 limit = MaxSettingsFileSize);

// Whether the path names a file these readers take, without opening it: 0,
// ENOENT for a missing file, EINVAL for what is not a regular file (also a
// link the system refuses to follow that leads to one), EFBIG for a file
// larger than `limit`, or the code stat(2) gave.
int checkBoundedFile(const QString &path, qint64 limit = MaxSettingsFileSize);

// What the path names when that is not a regular file, in words for a
// message: "un tube nommé (FIFO)", "un périphérique", "un dossier", "une
// socket", or "un lien symbolique vers <target>, " and one of those. A link
// the system refuses to follow (another user's, in a sticky folder) is told
// by its target's own name. Empty for a regular file, a link to one, a
// missing name, or what cannot be told.
QString nonRegularFileText(const QString &path);

// The text that names the file and says why it was refused: what it is when
// it is not a regular file, whatever the code.
QString boundedReadError(const QString &path, int code);

} // namespace platform
