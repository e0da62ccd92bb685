// What a program knows about itself: its default title (the title of a
// message box whose caller names none) and the folder of its executable
// (where an installation keeps its programs, and where a program started by
// bare name is looked for), and the suite's version.
#pragma once

#include <QString>

#include <sys/types.h>

namespace platform {

// The application name when one is set (QCoreApplication::setApplicationName
// or the application object's default), else the executable's file name.
QString programTitle();

// Absolute folder of the running executable, ending with "/".
QString programFolder();

// File name of the running executable ("foliopress").
QString programFileName();

// The suite's version, "major.minor.revision", set once for every program by
// the build (the project's version).
QString programVersion();

// The name the system gives the user `uid`; empty when it knows none.
QString userName(uid_t uid);

// How a message names the owner of a file: "name (uid N)", or "uid N" when
// the system knows no name for it.
QString ownerText(uid_t uid);

// The name of the user this process runs for; "Unknow" when the system
// knows none.
QString currentUserName();

// The per-user temporary folder of the installation whose program folder is
// `installationFolder`: its "Tmp/" followed by the user's name (one safe path
// component) and "/". The suite's programs, the stand-in parent and the
// installation builder all place it here; it is private to its user (0700).
QString userTemporaryFolder(const QString &installationFolder);

} // namespace platform
