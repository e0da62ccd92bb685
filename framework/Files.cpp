// File and folder utilities (see Files.h).
#include "framework/Files.h"

#include "framework/SystemServices.h"
#include "platform/os/FileNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace framework {

using platform::resolveNoCase;

QString vs_AjouterSlash(const QString &path)
{
    // The trim serves the test alone: blanks inside or around any other path stay in the result.
    if (path.trimmed().isEmpty())
        return QString();
    return path.endsWith('/') ? path : path + '/';
}

QString vs_RetirerSlash(const QString &path)
{
    if (path.trimmed().isEmpty())
        return QString();
    // One slash at most goes, so "/" alone becomes empty, which vs_SupprimerDossier and
    // vs_DossierExiste take as no folder at all.
    return path.endsWith('/') ? path.chopped(1) : path;
}

QString vs_NomFichier(const QString &path)
{
    const QString p = vs_RetirerSlash(path);
    // Without a slash lastIndexOf gives -1, so mid(0) returns the whole name.
    return p.mid(p.lastIndexOf('/') + 1);
}

bool vs_FichierExiste(const QString &path)
{
    // isFile() follows symbolic links: a link to a file counts, a broken link does not.
    return !path.isEmpty() && QFileInfo(resolveNoCase(path)).isFile();
}

bool vs_DossierExiste(const QString &path, bool create)
{
    const QString folder = vs_RetirerSlash(path);
    if (folder.isEmpty())
        return false;
    if (QFileInfo(resolveNoCase(folder)).isDir())
        return true;
    if (!create)
        return false;
    vs_CreerChemin(folder);
    // vs_CreerChemin reports nothing, so this second look at the disk is the only answer; a plain
    // file standing under that name gives false.
    return QFileInfo(resolveNoCase(folder)).isDir();
}

void vs_CreerChemin(const QString &path)
{
    const QString folder = vs_RetirerSlash(path);
    if (!folder.isEmpty())
        QDir().mkpath(resolveNoCase(folder));
}

bool vs_CopierFichier(const QString &source, const QString &target)
{
    const QString from = resolveNoCase(source);
    const QString to = resolveNoCase(target);
    if (!QFileInfo(from).isFile())
        return false;
    // QFile::copy refuses to overwrite, so the target must go first. When it cannot be deleted, or
    // is a folder, the copy is not tried.
    if (QFileInfo::exists(to) && !vs_SupprimerFichier(to))
        return false;
    return QFile::copy(from, to);
}

bool vs_DeplacerFichier(const QString &source, const QString &target, QString &description)
{
    description.clear();
    QFile file(resolveNoCase(source));
    // QFile::rename never replaces an existing file. Where the system cannot rename, as between
    // two file systems, it falls back to copying and then removing the source.
    if (file.rename(target))
        return true;
    description = file.errorString();
    return false;
}

bool vs_SupprimerFichier(const QString &path)
{
    const QString file = resolveNoCase(path);
    const QFileInfo info(file);
    // isFile() looks through a link, so a broken link or a link to a folder passes only by the
    // second test. dv_ViderDossier relies on this to delete links. A real folder or a missing path
    // gives false.
    if (!info.isFile() && !info.isSymLink())
        return false;
    if (QFile::remove(file))
        return true;
    // The write permission is added to those the file has, for systems that refuse to delete a
    // read-only file; the second attempt decides the result.
    QFile::setPermissions(file, QFile::permissions(file) | QFile::WriteUser);
    return QFile::remove(file);
}

void vs_SupprimerDossier(const QString &path)
{
    const QString folder = vs_RetirerSlash(path);
    // The empty test comes before the name is resolved, so a blank path or "/" deletes nothing.
    if (!folder.isEmpty())
        QDir(resolveNoCase(folder)).removeRecursively();
}

void dv_ViderDossier(const QString &path, bool removeFolder)
{
    const QString folder = resolveNoCase(vs_RetirerSlash(path));
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // One listing, each entry once: nothing that resists deletion is met again.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        // isDir() is also true for a link to a folder. Without the second test the recursion would
        // empty the folder the link points to.
        if (entry.isDir() && !entry.isSymLink())
            dv_ViderDossier(entry.absoluteFilePath(), true);
        else
            vs_SupprimerFichier(entry.absoluteFilePath());
    }
    // rmdir removes an empty folder only. One hidden or undeletable entry left inside therefore
    // keeps this folder, and in turn each folder above it up to the starting one.
    if (removeFolder)
        QDir().rmdir(folder);
}

int vs_CompterFichiers(const QString &folder, const QString &extension)
{
    const QString dir = resolveNoCase(vs_RetirerSlash(folder));
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return 0;
    int count = 0;
    // Hidden files are counted here, although dv_ViderDossier leaves them in place.
    QDirIterator it(dir, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        // The name is put in upper case but the extension is not, so "a.pdf" matches "PDF" and
        // nothing matches "pdf". No dot is required.
        if (it.fileName().right(3).toUpper() == extension)
            ++count;
    }
    return count;
}

bool vs_CopierFichiers(const QStringList &from, const QString &to, QWidget *ownerWindow, bool silent)
{
    return api_FileOperation(from, to, silent ? FOF_SILENT : 0, ownerWindow);
}

int vs_ShellAttendre(const QString &program, const QStringList &arguments)
{
    QProcess process;
    // The child's output goes straight to this program's own output, so nothing has to be read
    // from it while it runs.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    if (!QCoreApplication::instance()) {
        // No event loop to keep alive: a plain blocking wait.
        process.start(program, arguments);
        if (!process.waitForStarted(-1))
            return -1;
        process.waitForFinished(-1);
    } else {
        // Wait in an event loop woken by the process's end, so windows keep
        // painting without polling.
        QEventLoop loop;
        QObject::connect(&process, &QProcess::finished, &loop, &QEventLoop::quit);
        // A program that fails to start never emits finished, so this must end the loop. After a
        // crash finished does come, and other errors must not cut the wait short.
        QObject::connect(&process, &QProcess::errorOccurred, &loop, [&](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                loop.quit();
        });
        process.start(program, arguments);
        // A failed start may already be known when start() returns. The quit() would then have
        // come before exec(), and the loop would never end.
        if (process.state() != QProcess::NotRunning)
            loop.exec();
    }
    // Tested before exitCode(), which has no meaning after a failed start or a crash.
    if (process.error() == QProcess::FailedToStart || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

QString dv_NomFichierValide(const QString &name)
{
    QString s = name;
    while (!s.isEmpty() && s.back() == ' ')
        s.chop(1);
    // The length is taken after the trailing blanks are gone: 255 characters pass, 256 do not.
    if (s.isEmpty() || s.size() >= 256 || s.contains(':'))
        return QString();
    static const QStringList devices = {"CON",  "AUX",  "PRN",  "NUL",  "COM1", "COM2",
                                        "COM3", "COM4", "LPT1", "LPT2", "LPT3"};
    if (devices.contains(s.toUpper()))
        return QString();
    const QChar first = s.front();
    // The range from "A" to "z" also lets in the signs between "Z" and "a", such as "_" and "[";
    // the backslash among them is refused below. An accented first letter is refused.
    if (!((first >= 'A' && first <= 'z') || (first >= '0' && first <= '9')))
        return QString();
    static const QString forbidden = QStringLiteral("\\/|:'\"?*<>");
    for (QChar c : s) {
        if (c.unicode() < ' ' || forbidden.contains(c))
            return QString();
        // A character that neither case conversion changes has no case: "é" passes because it
        // becomes "É", while "€" is refused.
        if (c.unicode() > '~' && c.toUpper() == c && c.toLower() == c)
            return QString();
    }
    return s;
}

} // namespace framework
