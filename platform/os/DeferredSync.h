// Files replaced whole without a sync each: a run that writes many files
// (Lotcourier's drawing files) writes each under a temporary name in its
// folder and renames it into place, so a reader finds the old file, the new
// one or none, never half of one; the run then makes them all durable with
// one sync of the folder's file system at its end instead of one per file.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

// Writes `bytes` to a temporary file beside `path` and renames it to
// `path`, replacing a file there. On failure nothing is left at the
// temporary name, `path` is untouched and `error` receives the reason.
bool writeFileReplacing(const QString &path, const QByteArray &bytes, QString &error);

// Flushes to disk every file written in `folder`'s file system and the
// folder's own entries (the names the renames gave). False with `error` when
// the folder cannot be opened or the flush fails.
bool syncFolder(const QString &folder, QString &error);
// The same for the folder open on the descriptor `folder` (left open).
bool syncFolder(int folder, QString &error);

} // namespace platform
