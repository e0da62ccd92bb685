// System services: 16-bit halves of a value, file and folder tests, the
// environment, temporary files, the copy operation, the folder browser, the
// single-instance test and the system's version and session.
//
// The environment is read as the programs expect from their origin: a name
// matches without regard to case when no variable has its exact spelling
// ("GtCheminTmp" finds "GtCheminTMP"). api_FileOperation stands in for the
// shell's copy operation: it copies, creating the target folder, and reports
// a failure in a message unless FOF_NOERRORUI is given.
#pragma once

#include <QString>
#include <QStringList>
#include <cstdint>

class QWidget;

namespace framework {

inline constexpr int FOF_SILENT = 0x0004;
inline constexpr int FOF_NOERRORUI = 0x0400;
inline constexpr int VER_SUITE_TERMINAL = 0x0010;

// The value divided by 65536, truncated toward zero; and the value And 65535.
inline std::int32_t api_HiWord(std::int32_t value)
{
    return value / 65536;
}
inline std::int32_t api_LoWord(std::int32_t value)
{
    return value & 65535;
}
inline void api_Vide() {}

bool api_FileExists(const QString &path);
// True when the folder exists and can be entered.
bool api_DirExists(const QString &path);
// The variable's value; empty when unset.
QString api_GetEnvVar(const QString &name);
// The system's temporary folder, ending with exactly one "/"; the program
// folder when there is none.
QString api_GetTempPath();
// Creates a new empty file "<first 3 characters of prefix><unique>.TMP" in the
// folder and returns its path; empty on failure.
QString api_GetTempFileName(const QString &folder, const QString &prefix);
// Copies the sources (wildcards allowed in a name's last component, folders
// with their content) into the target folder, or to the target file for one
// plain source. True when everything was copied.
bool api_FileOperation(const QStringList &from, const QString &to, int flags, QWidget *ownerWindow);
// The folder the user chooses in a folder dialog; empty when cancelled.
QString api_BrowseFolder(QWidget *ownerWindow, const QString &title);
// True unless another running process of this user already holds the
// instance lock of this title. The first call takes the lock for the rest of
// the process's life.
bool api_IsSingleInstance(const QString &title);

// The kernel's version numbers (major.minor.build of the release) and a suite
// mask with VER_SUITE_TERMINAL when the session is a remote one (an XRDP or
// SSH session). False when the system does not answer.
bool api_GetVersionInfo(std::uint16_t &suiteMask, std::uint32_t &major, std::uint32_t &minor, std::uint32_t &build);
bool api_IsTerminalServer();
// True when the program runs under a debugger (the development environment of
// this platform).
bool api_InIDE();

} // namespace framework
