// noxparent: stands in for the suite's main application, which hands jobs to
// Foliopress, Lotcourier and Tariffeed. It writes the job's start-parameter
// section into the hand-over file, starts the program and waits for it as
// the main application does.
//
//   noxparent [--tmp DIR] --section NAME [--set KEY=VALUE]... PROGRAM [ARG...]
//
// DIR is the temporary folder that holds "ProcNOX.tmp" (default: the
// GtCheminTmp variable, else the per-user temporary folder "Tmp/<user>/" of
// the installation PROGRAM lies in, where the program itself would look);
// it is exported to the child as GtCheminTmp. The section is replaced by the
// --set values, written as texts in one write of the file. A PROGRAM without "/" is looked for in this
// program's folder. Exit status: 0 when the child signalled its end and then
// exited with status 0; 1 when it ended without signalling, could not be
// started, exited with another status or was killed by a signal (each said
// on standard error, a status or a signal even after it signalled) and when
// the temporary folder is not this user's alone (a folder of this user that
// no one else may enter; a missing one is made so); 2 for a wrong command
// line or a hand-over file that cannot be written.
#include "framework/data/DataLayerLink.h"
#include "framework/Handover.h"
#include "platform/os/BoundedRead.h"
#include "platform/os/ChildProcess.h"
#include "platform/os/IniFile.h"
#include "platform/os/PrivateFolder.h"
#include "platform/os/ProgramInfo.h"
#include "platform/os/ProgramStart.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QWidget>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace {

int usage(const char *why)
{
    std::fprintf(stderr,
                 "noxparent: %s\nusage: noxparent [--tmp DIR] --section NAME [--set KEY=VALUE]... PROGRAM [ARG...]\n",
                 why);
    return 2;
}

// The folder the started program itself would take: the imposed one, else
// its installation's per-user temporary folder.
QString defaultTemporaryFolder(const QString &program)
{
    const QString imposed = qEnvironmentVariable("GtCheminTmp");
    if (!imposed.isEmpty())
        return imposed;
    return platform::userTemporaryFolder(QFileInfo(framework::ph_ProgramPath(program)).absolutePath());
}

// How the child ended once it left: a status other than 0 or a signal is a
// failure even after it signalled its end (the child says its job failed, or
// its output may be incomplete); both are said on standard error. False when
// it failed so or is still running.
bool childEndedCleanly(const QString &program)
{
    bool allEnded = false;
    const QList<platform::ChildEnd> ends = platform::waitForChildren(30000, &allEnded);
    bool clean = allEnded;
    if (!allEnded)
        std::fprintf(stderr, "noxparent: %s is still running\n", qPrintable(program));
    for (const platform::ChildEnd &end : ends) {
        if (end.signal != 0) {
            std::fprintf(stderr, "noxparent: %s was killed by signal %d (%s)\n", qPrintable(program), end.signal,
                         strsignal(end.signal));
            clean = false;
        } else if (end.exitCode != 0) {
            std::fprintf(stderr, "noxparent: %s ended with status %d\n", qPrintable(program), end.exitCode);
            clean = false;
        }
    }
    return clean;
}

// The temporary folder holds the job: only a folder of this user's alone is
// taken, a missing one made so (0700) with the folders above it; anything
// else is said, naming it with its owner and its mode.
bool usableFolder(const QString &folder)
{
    const QFileInfo info(folder.endsWith('/') ? folder.chopped(1) : folder);
    if (!info.exists() && !info.isSymLink() && !QDir().mkpath(info.absolutePath()))
        std::fprintf(stderr, "noxparent: cannot create %s\n", qPrintable(info.absolutePath()));
    const platform::PrivateFolder opened = platform::openPrivateFolder(folder, true);
    if (!opened.opened()) {
        std::fprintf(stderr, "noxparent: %s\n", qPrintable(opened.refusal));
        return false;
    }
    ::close(opened.fd);
    return true;
}

// Arguments travel to the child as one command-line text, split again there.
QString joinArguments(const QStringList &args)
{
    QStringList quoted;
    for (QString a : args) {
        if (a.isEmpty() || a.contains(' ') || a.contains('\t') || a.contains('"'))
            a = '"' + a.replace('"', QStringLiteral("\"\"\"")) + '"';
        quoted << a;
    }
    return quoted.join(' ');
}

} // namespace

int main(int argc, char **argv)
{
    platform::prepareProgramStart();
    QString tmp, section, program;
    QList<QPair<QString, QString>> values;
    QStringList childArgs;
    for (int i = 1; i < argc; ++i) {
        const char *a = argv[i];
        if (!program.isEmpty()) {
            childArgs << QString::fromLocal8Bit(a);
        } else if (std::strcmp(a, "--tmp") == 0 && i + 1 < argc) {
            tmp = QString::fromLocal8Bit(argv[++i]);
        } else if (std::strcmp(a, "--section") == 0 && i + 1 < argc) {
            section = QString::fromLocal8Bit(argv[++i]);
        } else if (std::strcmp(a, "--set") == 0 && i + 1 < argc) {
            const QString kv = QString::fromLocal8Bit(argv[++i]);
            const qsizetype eq = kv.indexOf('=');
            if (eq <= 0)
                return usage("--set wants KEY=VALUE");
            values << qMakePair(kv.left(eq), kv.mid(eq + 1));
        } else if (a[0] == '-' && a[1] == '-') {
            return usage("unknown option");
        } else {
            program = QString::fromLocal8Bit(a);
        }
    }
    if (section.isEmpty())
        return usage("--section is required");
    if (program.isEmpty())
        return usage("PROGRAM is required");

    // Without a display the tool still runs (tests, demo); messages then go
    // to standard error instead of boxes nobody could answer.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        if (qEnvironmentVariableIsEmpty("NOX_MESSAGES"))
            qputenv("NOX_MESSAGES", "stderr");
    }
    // Qt would take options such as "-style" out of the child's arguments.
    int qtArgc = 1;
    QApplication app(qtArgc, argv);

    if (tmp.isEmpty())
        tmp = defaultTemporaryFolder(program);
    if (!tmp.endsWith('/'))
        tmp += '/';
    if (!usableFolder(tmp))
        return 1;
    framework::CheminTmp = tmp;
    qputenv("GtCheminTmp", QFile::encodeName(tmp));
    framework::ph_SetProcFileName();

    // One write for the whole section: the file is rewritten and synced at each write.
    if (const int error = platform::replaceIniSection(framework::FichierProcessus, section, values)) {
        // The engine gives EINVAL for a value that would break the file's
        // structure and for a file that is not a regular one: the file tells which.
        const int refused = platform::checkBoundedFile(framework::FichierProcessus);
        if (error == EINVAL && refused != EINVAL)
            return usage("a --set value holds a line break, or a name a line break or a bracket");
        // A file that is not a regular one is named for what it is (a FIFO,
        // a device, a folder...), whatever the reason the write met first.
        if (refused == EINVAL) {
            std::fprintf(stderr, "noxparent: %s\n",
                         qPrintable(platform::boundedReadError(framework::FichierProcessus, refused)));
            return 2;
        }
        std::fprintf(stderr, "noxparent: cannot write %s: %s\n", qPrintable(framework::FichierProcessus),
                     error == EFBIG && refused == EFBIG ? "larger than the 4 MB a hand-over file may hold"
                     : error == ETIMEDOUT               ? "another process holds it locked"
                                                        : std::strerror(error));
        return 2;
    }

    QWidget form;
    form.setWindowTitle(QStringLiteral("noxparent"));
    form.resize(400, 300);
    const bool done = framework::ph_RunChildProgram(program, 1, &form, false, false, joinArguments(childArgs));
    framework::ph_CloseChildHandles();
    if (!done)
        std::fprintf(stderr, "noxparent: %s did not signal the end of its job\n", qPrintable(program));
    const bool clean = childEndedCleanly(program);
    return done && clean ? 0 : 1;
}
