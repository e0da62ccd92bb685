// The mode of a file written under a temporary name to replace the file at
// its target (SaveFile, the INI engine's rewrite). Output folders may be
// shared with other users, who may have put anything under the target's
// name: a link to their own set-user-id file, their own world-writable
// file, or a second name (a hard link) they gave a file of ours that we
// once left writable by all. Copying that mode would hand them a file of
// ours they can write or run with our rights. So the new file keeps the
// mode of the file it replaces only when that is a regular file of this
// user with no other name (one link), seen under the name itself (a link
// is not followed), and never its set-user-id, set-group-id or sticky bit;
// otherwise it takes the mode of a file made afresh (0666 less the umask).
#pragma once

#include <QByteArray>

#include <sys/types.h>

namespace platform {

// The permission bits for the file that replaces `target` (local 8-bit
// path), as above.
mode_t replacementMode(const QByteArray &target);

// The same for the file `name` in the folder open on the descriptor
// `folder` (or AT_FDCWD).
mode_t replacementModeAt(int folder, const QByteArray &name);

} // namespace platform
