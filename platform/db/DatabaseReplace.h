// Replacing the whole content of a desktop database file by that of another
// (a template), in place and under the engine's own write lock.
//
// Swapping files by name (delete, copy or rename) is not safe for a database:
// the rollback journal beside it ("<file>-journal") belongs to the name, not
// to the file, so a crashed writer's journal, or the live journal of another
// process still writing the old file, would be played back into the new one
// and damage it. Here the engine's backup copies the template page by page
// into the existing file as one write transaction of its own: a journal left
// over is first rolled back into the old content (where it belongs), another
// process that writes meanwhile waits for the lock and, past the busy
// timeout, either side's write fails with a locked error instead of
// interleaving. The file keeps its inode, owner and mode, and is left in
// rollback-journal mode whatever mode the source or the old file had.
//
// The target's folder may be shared with other users: a link, a FIFO or a
// file with other names under the target's name is refused before anything
// is written (platform/os/SafeOpen.h), and the engine opens the target
// without following links. A side file of either file that the rule of
// SideFiles refuses refuses the replacement, before anything is read. A descriptor of the target stays open during
// the call; closing it drops this process's record locks on the file, so
// the caller closes its own connections to the target first.
//
// Called by the re-creation of the temporary fabrication database.
#pragma once

#include "platform/db/DbErrors.h"

#include <QString>

namespace platform {

// Makes `target` hold exactly what `source` holds. A missing target is
// created first (empty, so no leftover journal can apply to it). A damaged
// target (truncated, or no database at all) that no connection holds is
// emptied with the journals beside it and filled afresh. False with `error`
// filled when the source cannot be read (its open error), when the target
// is held by another process past the busy timeout (a locked error,
// isLocked()), when the target is refused (the text names it and says why),
// or on any other failure of the engine (its text and the target's path);
// the target is then unchanged.
bool replaceDatabaseContent(const QString &source, const QString &target, DbError *error);

} // namespace platform
