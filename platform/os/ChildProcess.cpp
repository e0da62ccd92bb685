// Program start and child watching; see ChildProcess.h.
#include "platform/os/ChildProcess.h"

#include <QElapsedTimer>
#include <QFile>
#include <cerrno>
#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace platform {

pid_t startProgram(const QString &program, const QStringList &arguments, int *error)
{
    const QByteArray path = QFile::encodeName(program);
    std::vector<QByteArray> storage;
    storage.reserve(arguments.size() + 1);
    storage.push_back(path);
    for (const QString &a : arguments)
        storage.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : storage)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    // The child starts with default signal dispositions, whatever the parent
    // ignores or blocks.
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setsigdefault(&attr, &all);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    pid_t pid = 0;
    const int rc = ::posix_spawn(&pid, path.constData(), nullptr, &attr, argv.data(), environ);
    posix_spawnattr_destroy(&attr);
    if (rc != 0) {
        if (error)
            *error = rc;
        return 0;
    }
    return pid;
}

namespace {

// How every child reaped by this process ended; a parent reaps a child at
// its first look, so the status is kept for those who ask later.
QList<ChildEnd> &reapedChildren()
{
    static QList<ChildEnd> ends;
    return ends;
}

// One non-blocking wait for `pid` (or any child for -1); records what it reaps.
pid_t reap(pid_t pid, int *status)
{
    pid_t rc;
    do
        rc = ::waitpid(pid, status, WNOHANG);
    while (rc < 0 && errno == EINTR);
    if (rc > 0) {
        ChildEnd end;
        end.pid = rc;
        if (WIFSIGNALED(*status))
            end.signal = WTERMSIG(*status);
        else
            end.exitCode = WEXITSTATUS(*status);
        reapedChildren().append(end);
    }
    return rc;
}

} // namespace

bool childHasEnded(pid_t pid, int *exitCode)
{
    int status = 0;
    const pid_t rc = reap(pid, &status);
    if (rc == 0)
        return false;
    if (rc == pid && exitCode)
        *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return true;
}

QList<ChildEnd> waitForChildren(int ms, bool *allEnded)
{
    QElapsedTimer timer;
    timer.start();
    bool ended = false;
    for (;;) {
        int status = 0;
        const pid_t rc = reap(-1, &status);
        if (rc < 0) { // ECHILD: none left
            ended = true;
            break;
        }
        if (rc > 0)
            continue;
        if (timer.elapsed() >= ms)
            break;
        ::usleep(10000);
    }
    if (allEnded)
        *allEnded = ended;
    return reapedChildren();
}

bool processIsAlive(pid_t pid)
{
    return pid > 0 && (::kill(pid, 0) == 0 || errno == EPERM);
}

pid_t currentProcessId()
{
    return ::getpid();
}

pid_t parentProcessId()
{
    return ::getppid();
}

} // namespace platform
