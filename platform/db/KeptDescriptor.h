// A descriptor on a database file that this process never closes, for what
// looks at the file beside the engine (its header, its owner, a copy of it).
// The engine's locks are POSIX record locks: they belong to the process and
// the file, and the first close of any descriptor on that file drops them
// all, so a look that opened and closed the file while the engine read or
// played back a journal would let another user's writer in under it. One
// descriptor per file (device and inode) is opened at the first look and
// kept for the life of the process; a handful of database files a run at
// most. Used by the side-file rule and the snapshot reader.
#pragma once

#include <QByteArray>

namespace platform {

// A read-only descriptor on the regular file at `path` (a link followed
// unless `noFollow`), kept open by this process; -1 with errno when there is
// none. Never to be closed by the caller.
int keptDescriptor(const QByteArray &path, bool noFollow = false);

} // namespace platform
