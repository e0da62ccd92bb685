// The files the desktop engine keeps beside a database file: the rollback
// journal "<db>-journal", the write-ahead log "<db>-wal" and its index
// "<db>-shm". The engine plays a journal or a log into the database at its
// first read, whoever wrote it: in a folder other users may write, a file one
// of them put there would rewrite a database that user may not write. A side
// file is therefore used only when it is a regular file (not a link, a FIFO,
// a folder...) that belongs to the database's owner or to this user; any
// other refuses the database, naming the file and its owner, and nothing of
// it is read.
//
// The rule is held twice. Every opener of a desktop file (JetDatabase,
// ConnexionSqlite, DatabaseReplace) asks sideFileRefusal() before it opens,
// for a message that names the file. And the first call puts a thin layer
// over the engine's file access, as the engine's default, that holds the same
// rule at the moment the engine looks for a journal or a log and opens it
// (the engine plays a journal back at its first read lock, not at its open):
// a file that appears after the first check is refused too, and a journal or
// log the engine creates is created only where no file lies, never opened in
// place of one that appeared meanwhile. The engine then fails with an I/O
// error, which the opener names by asking sideFileRefusal() again.
#pragma once

#include "platform/db/DbErrors.h"

#include <QString>
#include <optional>

namespace platform {

// The refusal of `database`'s side files (number OpenFailure, the first file
// at fault, its owner and what is wrong with it); nothing when every side
// file present may be used. Installs the engine's layer on its first call.
std::optional<DbError> sideFileRefusal(const QString &database);

// What a failed first read of `database` (the engine's extended result
// `code`) owes to its side files: a rollback journal this user may not play
// back (damaged, or an unfinished write only a writer of the database can
// undo), or a log it cannot read without an index it may not create;
// nothing when the failure is not theirs.
std::optional<DbError> sideFileFailure(const QString &database, int code);

} // namespace platform
