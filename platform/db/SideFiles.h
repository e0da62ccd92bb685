// The files the desktop engine keeps beside a database file: the rollback
// journal "<db>-journal", the write-ahead log "<db>-wal" and its index
// "<db>-shm". The engine plays a journal or a log into the database at its
// first read, whoever wrote it, so in a shared folder it matters who made one.
//
// A side file is the record of a real write when it is a regular file whose
// owner could have written the database: the database's owner, root, this
// user, a member of the database's group when the group may write it, anyone
// when others may write it (membership is looked up in the group database).
// Such a file is left to the engine: a live writer's journal is not hot, so a
// reader reads beside it and a second writer waits for its lock; a hot journal
// is undone by the next run that may write the database (a read-only opener
// through a short writable connection, see JetDatabase); a run that may not
// write it is told who may.
//
// Any other side file (of another owner, a link, a FIFO, a folder) holds no
// change of the database: it is left where it is and never read. A reader goes
// on with the database file as it stands; a writer that would need that name
// is refused, naming the file and its owner. A log or index beside a database
// in rollback mode is never used, whoever made it: the engine only makes them
// for a database in write-ahead-log mode.
//
// The rule is held twice. Writable openers (JetDatabase, ConnexionSqlite,
// DatabaseReplace) ask sideFileRefusal() before they open, for a message that
// names the file. And the first call puts a thin layer over the engine's file
// access, as the engine's default, that holds the same rule at the moment the
// engine looks for a journal or a log and opens it: a file that may not be
// used is answered as absent to the look, refused at an open (the engine then
// fails, and the opener names the file by asking sideFileRefusal() again),
// and a journal or log the engine creates is created only where no file lies.
#pragma once

#include "platform/db/DbErrors.h"

#include <QString>
#include <optional>

namespace platform {

// For a writer of `database`: the refusal (number OpenFailure) of the first
// side file it would need that may not be used, naming the file, its owner
// and who may remove it; nothing when every such file present may be used.
// Installs the engine's layer on its first call; a reader calls it with
// `writing` false for that alone (a reader is never refused).
std::optional<DbError> sideFileRefusal(const QString &database, bool writing);

// Whether a reader of `database`, a database in write-ahead-log mode, reads
// the database file alone: its log or index may not be used, or this user may
// not write the database and the engine would have to make one of them (which
// would stay behind, a file of this user beside another's database).
bool readsDatabaseFileAlone(const QString &database);

// What a failed first read of `database` (the engine's extended result
// `code`) owes to its side files: a rollback journal this user may not play
// back (damaged, or an unfinished write only a writer of the database can
// undo), or a log it cannot read; nothing when the failure is not theirs.
std::optional<DbError> sideFileFailure(const QString &database, int code);

} // namespace platform
