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
// no one else may enter; a missing one is made so) or the hand-over file
// cannot be written (locked, refused, a full disk); 2 for a wrong command
// line alone. A temporary folder without the temporary fabrication database
// gets a copy of the installation's fabrication data, as the main
// application fills it.
#include "datalayer/schema/Schema.h"
#include "framework/Handover.h"
#include "framework/data/DataLayerLink.h"
#include "platform/os/BoundedRead.h"
#include "platform/os/ChildProcess.h"
#include "platform/os/FileNames.h"
#include "platform/os/IniFile.h"
#include "platform/os/PrivateFolder.h"
#include "platform/os/ProgramInfo.h"
#include "platform/os/ProgramStart.h"
#include "platform/os/SafeOpen.h"
#include "platform/os/SaveFile.h"
#include "platform/os/SystemError.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QWidget>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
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
// else is said once, naming it with its owner and its mode, or with the
// reason it could not be made. The folder's descriptor, or -1.
int usableFolder(const QString &folder)
{
    const QFileInfo info(folder.endsWith('/') ? folder.chopped(1) : folder);
    if (!info.exists() && !info.isSymLink())
        QDir().mkpath(info.absolutePath()); // a failure is said below, about the folder itself
    const platform::PrivateFolder opened = platform::openPrivateFolder(folder, true);
    if (!opened.opened())
        std::fprintf(stderr, "noxparent: %s\n", qPrintable(opened.refusal));
    return opened.fd;
}

// The main application fills the temporary fabrication database of its
// user before it starts a program: a folder without one gets a copy of the
// installation's fabrication data (the desktop fabrication database), made
// in the folder held open. Nothing is made when the installation has none;
// the program then says what it misses.
void provideFabricationDatabase(int folder, const QString &program)
{
    const QString name = schema::info(schema::Kind::FabTmp).fileName;
    struct stat st {
    };
    const schema::KindInfo &fab = schema::info(schema::Kind::Fab);
    const QString source = platform::resolveNoCase(QFileInfo(framework::ph_ProgramPath(program)).absolutePath() +
                                                   QLatin1Char('/') + fab.folder + fab.fileName);
    QString why;
    if (::fstatat(folder, QFile::encodeName(name).constData(), &st, AT_SYMLINK_NOFOLLOW) == 0)
        return;
    if (errno != ENOENT) {
        why = platform::systemErrorText(errno);
    } else {
        // An installation without fabrication data gives nothing to copy.
        const platform::SafeOpenResult opened = platform::openForReading(source);
        if (!opened.opened() && !opened.refused() && opened.error == ENOENT)
            return;
        QByteArray bytes;
        if (opened.refused())
            why = platform::safeOpenRefusalText(source, opened.refusal);
        else if (!opened.opened())
            why = platform::systemErrorText(opened.error);
        else if (const int error = platform::readBoundedFd(opened.fd, bytes, std::numeric_limits<qint64>::max()))
            why = platform::systemErrorText(error);
        if (opened.opened())
            ::close(opened.fd);
        if (why.isEmpty() && platform::writeWholeFile(folder, name, bytes, why))
            return;
    }
    std::fprintf(stderr, "noxparent: la base de fabrication temporaire %s n'a pas pu être faite à partir de %s : %s\n",
                 qPrintable(name), qPrintable(source), qPrintable(why));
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
    const int folder = usableFolder(tmp);
    if (folder < 0)
        return 1;
    provideFabricationDatabase(folder, program);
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
            return 1;
        }
        std::fprintf(stderr, "noxparent: cannot write %s: %s\n", qPrintable(framework::FichierProcessus),
                     error == EFBIG && refused == EFBIG ? "larger than the 4 MB a hand-over file may hold"
                     : error == ETIMEDOUT               ? "another process holds it locked"
                                                        : qPrintable(platform::systemErrorText(error)));
        return 1;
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
