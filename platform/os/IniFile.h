// Settings files in INI form ("[Section]" lines, then "Key=Value" lines):
// the engine under every settings file of the suite, the per-user preferences
// and the hand-over file that a parent and its child program share.
//
// Reading: section and key names compare without case, the first matching
// section and the first matching key in it win, a value is trimmed and loses
// one pair of surrounding quotes ("..." or '...'). The file is read afresh at
// every call, so a value written by another process is seen at once.
//
// Writing replaces the file atomically (a temporary file in the same folder,
// then rename) while holding an advisory lock (flock) on the file, so two
// processes writing different keys of one file both keep their keys and a
// reader never sees a half-written file. The file and the section are created
// when missing; the folder is not. The new file's mode: ReplacementMode.h.
// The file is reached relative to its folder, opened without following a
// link under the folder's own name, and is never opened or created through a
// link: a link under the file's name fails the write, and both the link and
// its target stay as they are. Only
// a file this user may write through its mode bits (its own, or one shared
// through its mode) is rewritten; root is no exception. A lock another
// process holds for more than a few seconds is said, and the write fails.
//
// Only regular files of at most MaxSettingsFileSize bytes are read or
// written (BoundedRead.h): anything else (a FIFO, a link to a device, a huge
// file) is refused before it is read; a read says so once per file through
// the message sink.
//
// Files are written as UTF-8; a file that is not valid UTF-8 is read as
// Windows-1252 (and written back as UTF-8 at the next write).
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace platform {

// The value of `key` in `section`; nothing when the file, the section or the
// key is missing or the file cannot be read (said, unless it is missing). A key present with an empty
// value gives an empty text.
std::optional<QString> readIniValue(const QString &file, const QString &section, const QString &key);

// The same on the content of a settings file already read (by a caller that
// must choose how the file is opened).
std::optional<QString> iniValueIn(const QByteArray &bytes, const QString &section, const QString &key);

// Writes "key=value" into `section`, replacing the key's first occurrence.
// Returns 0, or an errno code when the file could not be written (EACCES,
// ENOENT for a missing folder, ELOOP for a folder or file that is a link, EROFS,
// ENOSPC, EINVAL for what is not a regular file, EFBIG for a file over the
// bound, ETIMEDOUT for a lock held too long...); the file is then unchanged.
// A section or key that holds a line break, "[" or "]" (or a key with "="),
// or a value with a line break, would change the file's structure: EINVAL.
int writeIniValue(const QString &file, const QString &section, const QString &key, const QString &value);

// Removes every section named `section` with its keys. Returns 0 (also when
// the file or section does not exist) or an errno code.
int removeIniSection(const QString &file, const QString &section);

// Replaces every section named `section` by one at the end of the file that
// holds `values` in their order (a key given twice keeps its first place and
// its last value; no values: the section is only removed), in one write.
// Returns 0 or an errno code; EINVAL, the file unchanged, when a name or a
// value would change the file's structure (as for writeIniValue).
int replaceIniSection(const QString &file, const QString &section, const QList<QPair<QString, QString>> &values);

} // namespace platform
