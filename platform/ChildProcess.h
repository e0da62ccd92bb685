// Starting and watching other programs: an argument list handed to
// posix_spawn (never a shell, so no argument is ever interpreted), and
// non-blocking looks at a child's state so that callers can keep their
// windows alive between looks.
#pragma once

#include <QString>
#include <QStringList>
#include <sys/types.h>

namespace platform {

// Starts `program` (a path) with `arguments`, the caller's environment and
// current folder. Returns the child's process id, or 0 with an errno code in
// `error` (ENOENT, EACCES, ENOEXEC...) when the program could not be run.
pid_t startProgram(const QString &program, const QStringList &arguments, int *error = nullptr);

// Whether the child `pid` of this process has ended. An ended child is reaped
// at the first look (`exitCode` receives its exit status, or 128 + signal);
// later looks, and looks at a pid that is not a child of this process, say
// it has ended.
bool childHasEnded(pid_t pid, int *exitCode = nullptr);

// Whether any process `pid` exists (a zombie counts as existing).
bool processIsAlive(pid_t pid);

pid_t currentProcessId();
pid_t parentProcessId();

} // namespace platform
