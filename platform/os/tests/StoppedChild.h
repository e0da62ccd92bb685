// For tests that stop a program where NOX_TEST_STOP_AT tells it to
// (platform/os/TestStop.h) and act on its files meanwhile: the pid of the
// program a parent process started, once it has stopped itself.
#pragma once

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <csignal>
#include <sys/types.h>
#include <unistd.h>

namespace stoppedchild {

// The pid of the child of `parent` that is stopped (state "T"); 0 when none
// is within a minute or the parent ended first.
inline pid_t stoppedChild(const QProcess &parent)
{
    auto readAll = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 60000 && parent.state() == QProcess::Running) {
        const QString children =
            QString::fromLatin1(readAll(QStringLiteral("/proc/%1/task/%1/children").arg(parent.processId())));
        for (const QString &pid : children.split(' ', Qt::SkipEmptyParts)) {
            // "pid (name) state ...": the state follows the last ")".
            const QByteArray stat = readAll(QStringLiteral("/proc/%1/stat").arg(pid));
            const qsizetype close = stat.lastIndexOf(')');
            if (close > 0 && stat.mid(close + 2, 1) == "T")
                return pid.toInt();
        }
        ::usleep(20000);
    }
    return 0;
}

// The stopped program, killed when the test leaves whatever happened (a
// failed assertion included) unless released first.
struct StoppedProgram {
    pid_t pid = 0;
    explicit StoppedProgram(const QProcess &parent) : pid(stoppedChild(parent)) {}
    StoppedProgram(const StoppedProgram &) = delete;
    StoppedProgram &operator=(const StoppedProgram &) = delete;
    ~StoppedProgram()
    {
        if (pid > 0)
            ::kill(pid, SIGKILL);
    }
    // Lets it go on and leaves its end to the test.
    void resume()
    {
        if (pid > 0) // 0 would reach the test's whole process group
            ::kill(pid, SIGCONT);
        pid = 0;
    }
};

} // namespace stoppedchild
