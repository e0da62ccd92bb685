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

} // namespace platform
