// System services (see SystemServices.h).
#include "framework/SystemServices.h"

#include "framework/StartupState.h"
#include "platform/os/FileNames.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramInfo.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTextStream>
#include <map>
#include <memory>
#include <sys/utsname.h>
#include <unistd.h>

// Declared outside the namespace, since inside it the name would denote a different variable from
// the C library's.
extern char **environ;

namespace framework {

bool api_FileExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo(platform::resolveNoCase(path)).isFile();
}

bool api_DirExists(const QString &path)
{
    if (path.isEmpty())
        return false;
    const QFileInfo info(platform::resolveNoCase(path));
    // On a folder the execute permission is the right to enter it; one that exists but cannot be
    // entered counts as absent.
    return info.isDir() && info.isExecutable();
}

QString api_GetEnvVar(const QString &name)
{
    if (name.isEmpty())
        return QString();
    // The exact name wins; only when it is not set does the scan below ignore case, so that "Path"
    // can find PATH. The first match in the environment's order is returned.
    if (qEnvironmentVariableIsSet(name.toLocal8Bit().constData()))
        return qEnvironmentVariable(name.toLocal8Bit().constData());
    for (char **e = environ; e && *e; ++e) {
        const QString entry = QString::fromLocal8Bit(*e);
        const qsizetype eq = entry.indexOf('=');
        if (eq > 0 && entry.left(eq).compare(name, Qt::CaseInsensitive) == 0)
            return entry.mid(eq + 1);
    }
    return QString();
}

QString api_GetTempPath()
{
    QString path = QDir::tempPath();
    if (path.isEmpty())
        path = platform::programFolder();
    // Stripping every slash and adding one back gives exactly one at the end, and turns the root
    // "/" into "" and back into "/".
    while (path.endsWith('/'))
        path.chop(1);
    return path + '/';
}

QString api_GetTempFileName(const QString &folder, const QString &prefix)
{
    QString dir = platform::resolveNoCase(folder);
    if (!dir.endsWith('/'))
        dir += '/';
    // Opening creates the file, with the X's replaced by a unique part. Without auto-removal it
    // stays on disk and keeps the name reserved after this object is gone, so deleting it falls to
    // the caller.
    QTemporaryFile file(dir + prefix.left(3) + QStringLiteral("XXXXXX.TMP"));
    file.setAutoRemove(false);
    if (!file.open())
        return QString();
    return file.fileName();
}

namespace {

// The sources one entry of the list names: itself, or the matches of a
// wildcard in its last component (without regard to case).
QStringList expandSource(const QString &entry)
{
    const qsizetype slash = entry.lastIndexOf('/');
    const QString name = entry.mid(slash + 1);
    // A plain name is returned even if nothing exists there; copyOne reports it later. A wildcard
    // without a match gives an empty list instead.
    if (!name.contains('*') && !name.contains('?'))
        return {platform::resolveNoCase(entry)};
    const QString folder = platform::resolveNoCase(slash < 0 ? QStringLiteral(".") : entry.left(slash + 1));
    QDir dir(folder);
    dir.setNameFilters({name});
    QStringList out;
    for (const QString &match : dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        out << dir.filePath(match);
    return out;
}

// Copies a file, or a folder with all its content by calling itself. It stops at the first
// failure, leaves what was already copied in place, and passes the message up through `error`.
bool copyOne(const QString &source, const QString &target, QString &error)
{
    const QFileInfo info(source);
    // A link to a folder is not descended into, so a link pointing back to a parent cannot cause
    // endless recursion.
    if (info.isDir() && !info.isSymLink()) {
        if (!QDir().mkpath(target)) {
            error = QStringLiteral("cannot create the folder ") + target;
            return false;
        }
        const QFileInfoList entries =
            QDir(source).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo &e : entries)
            if (!copyOne(e.filePath(), target + '/' + e.fileName(), error))
                return false;
        return true;
    }
    if (!info.exists()) {
        error = QStringLiteral("cannot find ") + source;
        return false;
    }
    // QFile::copy() never overwrites, so an existing target must go first. If removal fails it is
    // tried again with write permission added; a second failure shows up as a failed copy below.
    if (QFileInfo::exists(target) && !QFile::remove(target)) {
        QFile::setPermissions(target, QFile::permissions(target) | QFile::WriteUser);
        QFile::remove(target);
    }
    QFile file(source);
    if (!file.copy(target)) {
        error = file.errorString() + QStringLiteral(": ") + source;
        return false;
    }
    return true;
}

} // namespace

bool api_FileOperation(const QStringList &from, const QString &to, int flags, QWidget *)
{
    QStringList sources;
    bool wildcard = false;
    for (const QString &entry : from) {
        if (entry.isEmpty())
            continue;
        wildcard = wildcard || entry.contains('*') || entry.contains('?');
        sources << expandSource(entry);
    }
    QString target = platform::resolveNoCase(to);
    // Decides between copying into the target and copying as the target: folder "a" copied to an
    // existing "b" gives "b/a", but to an absent "b" gives "b" itself. The size counts empty
    // entries too.
    const bool intoFolder = wildcard || from.size() > 1 || QFileInfo(target).isDir() || to.endsWith('/');
    QString error;
    // A wildcard that matches nothing is a success, and the target folder is still created; a list
    // with no usable entry is a failure.
    bool ok = !sources.isEmpty() || wildcard;
    if (sources.isEmpty() && !wildcard)
        error = QStringLiteral("nothing to copy");
    if (ok && intoFolder && !QDir().mkpath(target)) {
        ok = false;
        error = QStringLiteral("cannot create the folder ") + target;
    }
    while (target.endsWith('/') && target.size() > 1)
        target.chop(1);
    for (const QString &source : std::as_const(sources)) {
        if (!ok)
            break;
        ok = copyOne(source, intoFolder ? target + '/' + QFileInfo(source).fileName() : target, error);
    }
    // The flag silences only the message; the result is false either way.
    if (!ok && !(flags & FOF_NOERRORUI))
        platform::showMessage(TitreApplication, QStringLiteral("Cannot copy: ") + error,
                              platform::MsgOkOnly | platform::MsgCritical);
    return ok;
}

QString api_BrowseFolder(QWidget *ownerWindow, const QString &title)
{
    // Empty when the user cancels.
    return QFileDialog::getExistingDirectory(ownerWindow, title);
}

bool api_IsSingleInstance(const QString &title)
{
    // A QLockFile releases its lock when destroyed, so the locks are held here until the program
    // ends. Asking again for the same title in this process gives true without a new attempt.
    static std::map<QString, std::unique_ptr<QLockFile>> held;
    auto it = held.find(title);
    if (it != held.end())
        return true;
    QString dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty())
        dir = QDir::tempPath();
    // Hashing makes any title usable in a file name, and the user id keeps users apart when the
    // folder is the shared temporary one.
    const QByteArray digest = QCryptographicHash::hash(title.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    const QString path = dir + QStringLiteral("/NOX_%1_%2.lock").arg(getuid()).arg(QString::fromLatin1(digest));
    auto lock = std::make_unique<QLockFile>(path);
    // With 0 a lock never expires by age, so a program running for days keeps it. tryLock(0) does
    // not wait, and also fails when the lock file cannot be created.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return false;
    held.emplace(title, std::move(lock));
    return true;
}

bool api_GetVersionInfo(std::uint16_t &suiteMask, std::uint32_t &major, std::uint32_t &minor, std::uint32_t &build)
{
    utsname u{};
    if (uname(&u) != 0)
        return false;
    // A release such as "6.8.0-45-generic" gives 6, 8 and 0; a part that is absent or not a number
    // reads as 0.
    const QStringList parts = QString::fromLatin1(u.release).split(QRegularExpression(QStringLiteral("[.-]")));
    major = parts.value(0).toUInt();
    minor = parts.value(1).toUInt();
    build = parts.value(2).toUInt();
    suiteMask = 0;
    if (!qEnvironmentVariableIsEmpty("XRDP_SESSION") || !qEnvironmentVariableIsEmpty("SSH_CONNECTION"))
        suiteMask |= VER_SUITE_TERMINAL;
    return true;
}

bool api_IsTerminalServer()
{
    std::uint16_t mask = 0;
    std::uint32_t major, minor, build;
    // The mask is looked at only once the call has succeeded; the three version numbers are
    // discarded.
    return api_GetVersionInfo(mask, major, minor, build) && (mask & VER_SUITE_TERMINAL);
}

bool api_InIDE()
{
    // Linux gives in TracerPid the process tracing this one, such as a debugger, and 0 when there
    // is none. The loop ends on a null line, not an empty one, and a system without this file
    // gives false.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    QTextStream in(&status);
    for (QString line = in.readLine(); !line.isNull(); line = in.readLine())
        if (line.startsWith(QLatin1String("TracerPid:")))
            return line.mid(10).trimmed().toInt() != 0;
    return false;
}

} // namespace framework
