// The run's temporary folder, held open from the start-up to the end. It
// lies in a folder the users of an installation share ("Tmp/"), which
// another user may be allowed to write: the name "Tmp/<user>/" can be
// renamed away during a run and a folder of someone else's put in its place.
// The start-up checks the folder once (PrivateFolder.h) and holds it here;
// every file the run writes there afterwards (the hand-over write-back, the
// import's lists) is reached through the held descriptor, so that none lands
// in a folder swapped in, and a program the run starts on such a file (the
// text editor) is handed its name only after the folder's identity is
// checked again.
// At its end the run checks that the name still leads to the folder it
// holds: when it does not, it says so once, writes nothing more there, and
// ends with status 1.
//
// Held by the data layer's start-up; used by the hand-over write-back, the
// price import's lists and the program's end.
#pragma once

#include <QString>

namespace platform {

// Holds `fd`, a folder opened at `path` (ending with "/"), for the rest of
// the run, in place of any folder held before (closed then).
void holdTemporaryFolder(const QString &path, int fd);

// Closes the held folder, if any (tests, a new start-up).
void releaseTemporaryFolder();

// The held folder's descriptor when `path` names a file directly in it
// (its name in `name`); -1 when no folder is held or `path` lies elsewhere.
int heldFolderOf(const QString &path, QString *name);

// The path through which this process and the programs it starts reach the
// file `path` in the held folder ("/proc/<pid>/fd/<n>/./<name>"); `path`
// itself when it lies elsewhere.
QString pathThroughHeldFolder(const QString &path);

// Whether the held folder's name still names the folder held (true when no
// folder is held). When it does not, the first call says so, naming the
// folder and what is under its name now.
bool heldFolderInPlace();

} // namespace platform
