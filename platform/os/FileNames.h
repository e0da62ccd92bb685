// File names: the suite opens its fixed files ("SaiNOX.MDB", "USERnox.dat"...)
// by names whose case varies between callers and installations, and builds
// some names from data (a project or user name). Both go through here.
#pragma once

#include <QString>

namespace platform {

// The existing path that matches `path` without regard to the case of each
// component below the first one that exists as written. When a component has
// no match, the rest of the path is returned as given (so a caller creating
// the file gets the spelling it asked for).
QString resolveNoCase(const QString &path);

// Makes one safe path component of a name taken from data: path separators,
// control characters and a leading "-" or "." become "_"; an empty name
// becomes "_". The result never names a parent folder or an option.
QString safeComponent(const QString &name);

// The part of a file name that follows a fixed prefix ("LGN_" + name +
// ".xml"): only what cannot stand in a file name (path separators, NUL and
// control characters) becomes "_"; a leading "-" or "." and an empty name
// stay as they are, since the prefix already stands first.
QString safeNameAfterPrefix(const QString &name);

} // namespace platform
