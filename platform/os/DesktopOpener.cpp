// The real start of the desktop helpers behind the hook: QProcess with an
// argument list (startDetached double-forks, so no zombie is left behind a
// helper that is not waited for). A watched helper is a QProcess of its own
// that is never destroyed while it runs, so it outlives the caller's call
// (and the program); its standard error goes to an unlinked file rather than
// a pipe, so a helper that lives on (a mail client) can write there after
// the program ended.
#include "platform/os/DesktopOpener.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryFile>

namespace platform {

namespace {

DesktopLaunch startHelper(const QString &program, const QStringList &arguments, bool wait)
{
    DesktopLaunch launch;
    if (!wait) {
        launch.started = QProcess::startDetached(program, arguments, QString(), &launch.pid);
        if (!launch.started)
            launch.pid = 0;
        return launch;
    }
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(-1))
        return launch;
    launch.started = true;
    launch.pid = process.processId();
    process.waitForFinished(-1);
    launch.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return launch;
}

// What a helper wrote on its standard error: the last few lines, trimmed.
QString errorTail(QFile &file)
{
    constexpr qint64 Tail = 2000;
    file.seek(qMax<qint64>(0, file.size() - Tail));
    return QString::fromLocal8Bit(file.read(Tail)).trimmed();
}

DesktopLaunch startWatched(const QString &program, const QStringList &arguments, DesktopFailure failed)
{
    DesktopLaunch launch;
    auto *errors = new QTemporaryFile;
    if (!errors->open()) {
        delete errors;
        return startHelper(program, arguments, false); // watched or not, the helper starts
    }
    auto *process = new QProcess;
    process->setProcessChannelMode(QProcess::ForwardedOutputChannel);
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardErrorFile(errors->fileName());
    process->start(program, arguments);
    const bool started = process->waitForStarted(-1);
    // The helper holds the file open from here on; the name is not needed.
    errors->setAutoRemove(false);
    QFile::remove(errors->fileName());
    if (!started) {
        delete process;
        delete errors;
        return launch;
    }
    launch.started = true;
    launch.pid = process->processId();
    errors->setParent(process);
    QObject::connect(process, &QProcess::finished, process,
                     [process, errors, failed](int exitCode, QProcess::ExitStatus status) {
                         const int code = status == QProcess::NormalExit ? exitCode : -1;
                         if (code != 0)
                             failed(code, errorTail(*errors));
                         process->deleteLater();
                     });
    return launch;
}

DesktopOpenerHook &hook()
{
    static DesktopOpenerHook installed;
    return installed;
}

} // namespace

DesktopLaunch desktopOpen(const QString &program, const QStringList &arguments, bool wait, DesktopFailure failed)
{
    if (hook())
        return hook()(program, arguments, wait);
    if (!wait && failed)
        return startWatched(program, arguments, std::move(failed));
    return startHelper(program, arguments, wait);
}

DesktopLaunch desktopOpenDocument(const QString &pathOrUrl, DesktopFailure failed)
{
    return desktopOpen(QStringLiteral("xdg-open"), {pathOrUrl}, false, std::move(failed));
}

void setDesktopOpener(DesktopOpenerHook hook_)
{
    hook() = std::move(hook_);
}

} // namespace platform
