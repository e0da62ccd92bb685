// The real start of the desktop helpers behind the hook: QProcess with an
// argument list (startDetached double-forks, so no zombie is left behind a
// helper that is not waited for).
#include "platform/DesktopOpener.h"

#include <QProcess>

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

DesktopOpenerHook &hook()
{
    static DesktopOpenerHook installed;
    return installed;
}

} // namespace

DesktopLaunch desktopOpen(const QString &program, const QStringList &arguments, bool wait)
{
    if (hook())
        return hook()(program, arguments, wait);
    return startHelper(program, arguments, wait);
}

DesktopLaunch desktopOpenDocument(const QString &pathOrUrl)
{
    return desktopOpen(QStringLiteral("xdg-open"), {pathOrUrl});
}

void setDesktopOpener(DesktopOpenerHook hook_)
{
    hook() = std::move(hook_);
}

} // namespace platform
