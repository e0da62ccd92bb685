// Foliopress started as the main application starts it, for the end-to-end
// tests: the demo installation laid out by noxinstall, the job handed over by
// the stand-in parent, the program offscreen with its messages on standard
// error (answered with the default button).
#pragma once

#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace parentrun {

inline const QString kInstaller = QStringLiteral(NOX_BIN_DIR "/noxinstall");
inline const QString kParent = QStringLiteral(NOX_BIN_DIR "/noxparent");

// Lays out the demo installation in `root`; a failure is a fatal one of the
// calling test (check with ASSERT_NO_FATAL_FAILURE where it matters).
inline void layOutDemo(const QString &root)
{
    QProcess install;
    install.start(kInstaller, {root, QStringLiteral("--demo")});
    ASSERT_TRUE(install.waitForFinished(60000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAllStandardError().toStdString();
}

// The installation's temporary folder: wherever it put the fabrication
// database ("" when it put none).
inline QString temporaryFolder(const QString &root)
{
    QDirIterator it(root + QStringLiteral("Tmp"), {QStringLiteral("FabTMP.MDB")}, QDir::Files,
                    QDirIterator::Subdirectories);
    return it.hasNext() ? QFileInfo(it.next()).absolutePath() + QLatin1Char('/') : QString();
}

// This process's environment with the program offscreen, its messages on
// standard error and no temporary folder of the caller's.
inline QProcessEnvironment environment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("NOX_MESSAGES"), QStringLiteral("stderr"));
    env.remove(QStringLiteral("GtCheminTmp"));
    return env;
}

struct Outcome {
    int exitCode = -1;
    QString messages; // what the program showed (NOX_MESSAGES=stderr)
};

// Runs the stand-in parent with `args` to its end (a test failure after
// `timeout` ms, two minutes unless told: the parent and the program it
// started are then killed). With `memory`, the parent and the program it
// starts may map at most that many bytes (ulimit -v): a program whose
// memory grows without end fails there instead of taking the machine's.
inline Outcome run(const QStringList &args, const QProcessEnvironment &env = environment(), int timeout = 120000,
                   rlim_t memory = 0)
{
    QProcess parent;
    parent.setProcessEnvironment(env);
    // A group of its own, so that a program that hangs goes with its parent.
    parent.setChildProcessModifier([memory] {
        ::setpgid(0, 0);
        if (memory != 0) {
            const rlimit limit{memory, memory};
            ::setrlimit(RLIMIT_AS, &limit);
        }
    });
    parent.start(kParent, args);
    Outcome result;
    if (!parent.waitForFinished(timeout)) {
        ::kill(-pid_t(parent.processId()), SIGKILL);
        parent.waitForFinished();
        ADD_FAILURE() << "foliopress did not end: " << parent.readAllStandardError().toStdString();
        return result;
    }
    result.exitCode = parent.exitCode();
    result.messages = QString::fromUtf8(parent.readAllStandardError());
    return result;
}

} // namespace parentrun
