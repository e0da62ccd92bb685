// The whole content of a database file as one moment saw it, for a reader
// that reads a database in write-ahead-log mode without its log and index
// (SideFiles: it may not use or make them). Such a file only changes when a
// writer carries its log into it (a checkpoint), page by page: a reader
// going through it while that happens would see pages of two states. The
// content is read at once and kept only when no write reached the file
// while it was read: the file's change and modification times and its size
// are the same before and after, and the last write lies further back than
// the coarsest clock a file system stamps with, so that a write during the
// read cannot carry the same stamp. On a file system whose stamps are not
// known to be fine (a network share), that lies two seconds back: a file
// written more often than that is never read so, and the reader is told the
// file is busy.
#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// The content of `path` as it stood at one moment, read again while writes
// land in it, for at most `waitMs` milliseconds; nothing when the file cannot
// be read or never stood still that long (errno says which: EBUSY for the
// latter, the read's own error for a fault of the disk).
std::optional<QByteArray> steadyContent(const QString &path, int waitMs);

} // namespace platform
