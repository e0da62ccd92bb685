// Names of the temporary files that SaveFile writes beside their targets, and
// the removal of those that a dead run left behind. A program killed (or cut
// off by a power failure) while it writes leaves its temporary file; the
// customer's export folder gathered megabytes of them. Each name tells who
// wrote it, so that a later run can tell a dead run's file from one a live
// run is still writing, and removes only the former.
//
// A name is "." + target's name + ".~nox." + owner + "." + random, where the
// owner is "<host>-<pid>-<start>":
// - host: 12 hex digits of a hash of the kernel's boot id and the writer's
//   pid namespace, the set of processes whose pids this process can look up
//   (same machine, same boot, same namespace);
// - pid and start: the writer's pid and its start time (clock ticks since the
//   boot, from /proc), so a pid reused by a later process is not taken for
//   the writer.
// A file of this host and this user is dead when its pid no longer exists or
// now belongs to a process started at another time. A file that cannot be
// checked so is dead only when it has not changed for a day (its writer
// writes it as it goes and names it moments after its last byte): one of
// another host (another machine on a shared folder, an earlier boot,
// another container), one of another user (where /proc is mounted with
// hidepid, every other user's process looks gone; a writer's kept copy of
// the file it replaces belongs to that file's owner), and one whose pid
// belongs to a process whose start time cannot be read. When this process
// cannot read its own identity, its names carry a random host, which no one
// checks.
//
// Called by SaveFile, once per folder and process, before its first file
// there (by the folder's name, or through its open descriptor when the
// writer reaches the folder so); hidden files of any other form are never
// touched.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// A fresh temporary name for `target` in `target`'s folder (absolute path,
// local 8-bit encoding); each call gives another random part.
QByteArray temporaryNameFor(const QString &target);

// The same name alone, for a target named `fileName` in a folder the writer
// reaches through a descriptor (SaveFile's folder form).
QByteArray temporaryFileNameFor(const QString &fileName);

// Removes from `folder` the temporary files of dead writers (see above); a
// file of another host counts as dead when unchanged for `foreignAge`
// seconds. Returns how many were removed; a file that cannot be removed is
// left.
inline constexpr qint64 ForeignTemporaryAge = 24 * 3600;
int removeDeadTemporaries(const QString &folder, qint64 foreignAge = ForeignTemporaryAge);
// The same in the folder open on the descriptor `folder` (left open).
int removeDeadTemporariesAt(int folder, qint64 foreignAge = ForeignTemporaryAge);

// The first time this process writes in `folder`: removeDeadTemporaries.
void removeDeadTemporariesOnce(const QString &folder);
// The same for the folder open on `folder`, told by its device, inode and name.
void removeDeadTemporariesOnceAt(int folder);

// The owner part of this process's names (tests).
QByteArray temporaryOwner();

} // namespace platform
