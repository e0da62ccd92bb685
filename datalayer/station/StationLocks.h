// Locks of the work station: the station lock (one running instance per
// temporary folder) and the single-user locks of three modules of the suite.
//
// Both are real file locks that every process sees: open file description
// locks (fcntl F_OFD_SETLK) on the lock file, held as long as the file stays
// open. The station lock is an exclusive lock on "_LOCK.LCK"; a module lock
// file holds "<user>;<date and time>" and is kept open under an exclusive
// lock, so another station finds it held when it cannot lock it. A lock file
// left by a process that ended is not locked by anyone and is taken over.
//
// The users of one installation share the lock files: a lock file is made
// readable and writable by every class of user that may enter its folder
// (the "Locks" folder itself is made with the data folder's mode), so that
// another user sees the lock held and its holder's name, and takes a stale
// lock over. A stale file that this user may only read (made under a
// stricter mode) is replaced by a new one when the folder lets the user do
// so, and otherwise refused with the system's reason. Because the folders are
// shared, a lock file is opened without following links and without
// blocking, and only a regular file with a single name is used: a link, a
// FIFO or device, or a hard link found under a lock's name is refused with a
// message naming the file, and the lock is not taken. The "Locks" folder
// itself is opened without following a link and must be this user's or
// root's, or shared with this user by its mode; otherwise it is refused with
// a message naming it. Lock files are then made, opened and unlinked
// through that folder, and a lock file is unlinked at release only while
// its name there still names the file held. A lock file of
// another user is written only when its mode lets this user write it (as
// the lock files made here are); root is no exception, so another user's
// private file is treated as read-only (seen held, or replaced when stale).
// A mode is only ever changed through the open descriptor of a file this
// user owns. Services of the shared library; none of the four programs
// calls them.
#pragma once

#include <QString>

namespace datalayer {

extern int CanalLockStation;      // descriptor of the station lock, 0 when none
extern int CanalLockModule;       // descriptor of the module lock, 0 when none
extern QString FichierLockModule; // the module lock's file, empty when none

// Takes the station lock on FichierLockStation and writes today's date into
// it: true. False without a message when another process holds it; false
// after a message with the error's description and number on any other
// failure.
bool z_LockStationAcquire();
// Deletes the lock file and closes it.
void z_LockStationRelease();

// Takes the lock of module "T" (tariff setup, LOCK.TARIFS), "D" (quotation
// texts, LOCK.DEVIS) or "S" (stock, LOCK.STOCK) in CheminData + "Locks/".
// A module held by another process shows its message naming the holder
// (critical) and gives false; any other letter gives false and touches
// nothing. A module lock already held by this process is released first.
bool z_LockModuleAcquire(const QString &module);
// Releases the module lock held, every error ignored.
void z_LockModuleRelease();

// The holder's name in the first line of a lock file's bytes, before the
// first ";": empty when the bytes are empty, binary or the line too long.
QString nomDetenteurLock(const QByteArray &debut);

// Releases both locks and forgets them (tests).
void resetStationLocks();

} // namespace datalayer
