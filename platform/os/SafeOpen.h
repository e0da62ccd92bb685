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
#pragma once

#include <QString>

#include <sys/types.h>

namespace platform {

// Why a file was refused.
enum class SafeOpenRefusal {
    None,
    Link,       // the name is a symbolic link
    NotRegular, // a FIFO, a device, a socket, a folder
    HardLinked, // the file has other names (link count above 1)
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

// Whether this user may write the file through its mode bits alone (owner,
// group or others' write bit by the usual precedence).
bool writableByMode(uid_t owner, gid_t group, mode_t mode);

// The message naming the file and saying why it was refused.
QString safeOpenRefusalText(const QString &path, SafeOpenRefusal refusal);

} // namespace platform
