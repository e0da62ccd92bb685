// Reading a file that decides where a run reads and writes (the station
// settings file, a data link) when it lies in a folder every user of the
// installation may write. Anyone could have put a file of their own under
// that name, or made one of ours writable to all: such a file would move
// every user's data folder, or name a database or an ODBC driver of the
// planter's choosing. Only a regular file (not a symbolic link) that
// belongs to the current user, to root or to the owner of the installation's
// program folder (the administrator), and that nobody else may write (no
// group or other write bit), is read. The file is opened without following a
// last link and without blocking, checked on the open descriptor and read
// from that descriptor, so its name cannot be swapped between check and
// read. Used by the data layer's station settings reader and by the
// data-link reader (project databases, price sources, Basemover).
#pragma once

#include "platform/os/BoundedRead.h"

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// The installation's program folder, whose owner is the administrator. The
// start-up sets it; until then the running program's folder stands.
void setInstallationFolder(const QString &folder);

// The outcome of readTrustedFile.
struct TrustedRead {
    int error = 0;        // errno of a failed open or read (ENOENT: no such file; EFBIG: over the bound)
    bool refused = false; // a link, not a regular file, another owner, or writable by others
    QString text;         // refused or failed: the message naming the file (and, refused, its owner and mode)
    bool ok() const { return error == 0 && !refused; }
};

// Reads the file at `path` into `bytes` when it is one this run may trust;
// `bytes` is empty otherwise.
TrustedRead readTrustedFile(const QString &path, QByteArray &bytes, qint64 limit = MaxSettingsFileSize);

// The value of `key` in `section` of the settings file at `path` (the INI
// engine's reading), read only when the file is one this run may trust: none
// when the file or the key is missing. A file refused or that cannot be read
// is said, under the program's title, and ends the program with status 1.
std::optional<QString> trustedIniValue(const QString &path, const QString &section, const QString &key);

} // namespace platform
