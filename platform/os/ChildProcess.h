// Starting and watching other programs: an argument list handed to
// posix_spawn (never a shell, so no argument is ever interpreted), and
// non-blocking looks at a child's state so that callers can keep their
// windows alive between looks.
#pragma once

#include <QList>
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

// How a child of this process ended.
struct ChildEnd {
    pid_t pid = 0;
    int exitCode = 0; // its exit status when it exited
    int signal = 0;   // the signal that killed it; 0 when it exited
};

// Waits up to `ms` milliseconds for every child of this process to end, then
// returns how each child reaped so far ended (those childHasEnded reaped
// included), in the order they were reaped. `allEnded` is false when a child
// was still running at the time limit.
QList<ChildEnd> waitForChildren(int ms, bool *allEnded = nullptr);

// Whether any process `pid` exists (a zombie counts as existing).
bool processIsAlive(pid_t pid);

pid_t currentProcessId();
pid_t parentProcessId();

} // namespace platform
