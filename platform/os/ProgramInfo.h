// What a program knows about itself: its default title (the title of a
// message box whose caller names none) and the folder of its executable
// (where an installation keeps its programs, and where a program started by
// bare name is looked for).
#pragma once

#include <QString>

namespace platform {

// The application name when one is set (QCoreApplication::setApplicationName
// or the application object's default), else the executable's file name.
QString programTitle();

// Absolute folder of the running executable, ending with "/".
QString programFolder();

// File name of the running executable ("foliopress").
QString programFileName();

// The name of the user this process runs for; "Unknow" when the system
// knows none.
QString currentUserName();

// The name of the user whose id is `uid`; empty when the system knows none.
QString userName(unsigned uid);

// The per-user temporary folder of the installation whose program folder is
// `installationFolder`: its "Tmp/" followed by the user's name (one safe path
// component) and "/". The suite's programs, the stand-in parent and the
// installation builder all place it here; it is private to its user (0700).
QString userTemporaryFolder(const QString &installationFolder);

} // namespace platform
