// Opening a file by a fixed name in a folder that other users may write (a
// shared locks folder, a shared temporary folder), where anyone may have put
// something else under that name before us: a symbolic link to a file of
// ours, a FIFO that blocks its opener for ever, a hard link to a file we
// own, or a private file of another user that only our privilege (root)
// would let us write. The file is opened without following a last symbolic
// link and without blocking, then checked on the open descriptor (so the
// name cannot be swapped between check and use): only a regular file with
// one link is taken. A file to be written must be writable by this user
// through its mode bits alone, as for any ordinary user: the owner's bits
// for a file of ours, the group's or others' for a file another user made
// and shared; root gets no exception, so it never writes into another
// user's private file. Used by the station and module locks and by the
// re-creation of the temporary fabrication database. Change a mode only
// through the descriptor this gives (fchmod), never by the name.
//
// The same opening serves a file that is only to be read from a folder
// others may write (a price source): a FIFO swapped in under its name must
// neither block the reader nor pass for the file (openForReading). A folder
// that holds such files is opened without following a link too, and the
// files in it are then reached relative to it (openFolderSafely,
// openSafelyAt), so a folder renamed away and replaced by a link to another
// folder cannot lead a writer there.
#pragma once

#include <QByteArray>
#include <QString>

#include <fcntl.h>
#include <sys/types.h>

namespace platform {

// Why a file was refused.
enum class SafeOpenRefusal {
    None,
    Link,          // the name is a symbolic link
    NotRegular,    // a FIFO, a device, a socket, a folder
    HardLinked,    // the file has other names (link count above 1)
    FolderLink,    // the folder's name is a symbolic link
    NotFolder,     // the folder's name names something else
    ForeignFolder, // a folder of another user (not root) whose mode does not share it with this user
};

// The outcome: an open descriptor (close-on-exec, blocking; the caller
// closes it), or the errno of a failed open (ENOENT, EACCES, also for a file
// not writable through its mode bits...), or the reason of a refusal.
struct SafeOpenResult {
    int fd = -1;
    int error = 0;
    SafeOpenRefusal refusal = SafeOpenRefusal::None;
    bool opened() const { return fd >= 0; }
    bool refused() const { return refusal != SafeOpenRefusal::None; }
};

// Opens `path` for reading, or for reading and writing with `write`; with
// `create` a missing file is made with `mode` (umask applied), never through
// a link. Nothing is truncated. On refusal or error the descriptor is closed
// and nothing was changed.
SafeOpenResult openSafely(const QString &path, bool write, bool create, mode_t mode = 0666);

// The same for `name` in the folder open on `folder` (a descriptor of
// openFolderSafely), never through a link of that name.
SafeOpenResult openSafelyAt(int folder, const QString &name, bool write, bool create, mode_t mode = 0666);

// Opens a file to be read: without following a last link and without
// blocking, then checked on the descriptor to be a regular file (a file with
// other names is taken: reading it changes nothing). The descriptor given
// back blocks again, as an ordinary file's does.
SafeOpenResult openForReading(const QString &path);

// Opens a folder without following a last link (named with a final "/" or
// not), for openSafelyAt (the descriptor is close-on-exec). It must be a folder of this user or root, or
// one its mode lets this user write, as a folder shared by the users of an
// installation does; root is no exception, so it never works in a folder
// another user keeps to themselves. Refused: FolderLink, NotFolder,
// ForeignFolder; a failed open gives its errno.
SafeOpenResult openFolderSafely(const QString &path);

// Opens the folder at `path` (named with a final "/" or not) without
// following a last link: `flags` (O_RDONLY, or O_PATH for a folder this user
// may write but not list) with O_DIRECTORY, O_NOFOLLOW and O_CLOEXEC. The
// descriptor, or -errno: -ELOOP when the name is a symbolic link, whatever it
// leads to, -ENOTDIR when it names something else that is no folder.
int openFolderNoFollow(const QByteArray &path, int flags = O_RDONLY);

// Whether this user may write the file through its mode bits alone (owner,
// group or others' write bit by the usual precedence).
bool writableByMode(uid_t owner, gid_t group, mode_t mode);

// The message naming the file (or folder) and saying why it was refused.
QString safeOpenRefusalText(const QString &path, SafeOpenRefusal refusal);

} // namespace platform
