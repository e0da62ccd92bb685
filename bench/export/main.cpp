// bench_export: exports the demo project scaled to a number of items
// (noxinstall --items N) with the real Lotcourier started by the stand-in
// parent, and prints the seconds of the run and the peak memory of the
// program itself, at each size asked (1,000, 3,000 and 9,999 items, the most
// noxinstall lays out, by default, so growth shows). The export has no floor
// program to set beside it. The files land in a temporary folder removed at the end.
//
//   bench_export [items...]
// noxinstall, noxparent and lotcourier are taken from this program's folder.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// The peak resident set (VmHWM, kB) of the running child of `parent` named
// `name`; 0 while there is none.
qint64 peakOfChild(qint64 parent, const QByteArray &name)
{
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile status(QStringLiteral("/proc/") + entry + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = status.readAll();
        if (!text.contains("Name:\t" + name + '\n') || !text.contains("PPid:\t" + QByteArray::number(parent) + '\n'))
            continue;
        const qsizetype at = text.indexOf("VmHWM:");
        if (at >= 0)
            return text.mid(at + 6, text.indexOf('\n', at) - at - 6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

// One export of a project of `items` items; false when it failed.
bool runOnce(const QString &bin, const QString &items)
{
    QTemporaryDir dir;
    const QString install = dir.filePath(QStringLiteral("install")) + '/';
    const QString out = dir.filePath(QStringLiteral("out")) + '/';
    QDir().mkpath(out);
    QProcess installer;
    installer.start(bin + QStringLiteral("noxinstall"), {install, QStringLiteral("--items"), items});
    if (!installer.waitForFinished(600000) || installer.exitCode() != 0) {
        std::fprintf(stderr, "bench_export: noxinstall failed: %s\n", installer.readAllStandardError().constData());
        return false;
    }

    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("NOX_MESSAGES"), QStringLiteral("stderr"));
    QProcess parent;
    parent.setProcessEnvironment(env);
    parent.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    parent.start(bin + QStringLiteral("noxparent"),
                 {QStringLiteral("--section"), QStringLiteral("Interfaces"), QStringLiteral("--set"),
                  QStringLiteral("IdDossier=1"), QStringLiteral("--set"), QStringLiteral("Path=") + out,
                  install + QStringLiteral("lotcourier")});
    // Lotcourier's peak memory is read from the system while it runs: the
    // stand-in parent does not always reap it before ending itself.
    qint64 peak = 0;
    while (!parent.waitForFinished(20))
        peak = qMax(peak, peakOfChild(parent.processId(), "lotcourier"));
    if (parent.exitCode() != 0) {
        std::fprintf(stderr, "bench_export: the export did not end normally\n");
        return false;
    }
    const double seconds = timer.nsecsElapsed() / 1e9;
    const QStringList files = QDir(out).entryList(QDir::Files);
    qint64 bytes = 0;
    for (const QString &f : files)
        bytes += QFileInfo(out + f).size();
    std::printf("bench_export: %s items, %lld files (%.1f MB) in %.2f s, peak memory %.0f MB\n", qPrintable(items),
                static_cast<long long>(files.size()), bytes / 1e6, seconds, peak / 1024.0);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString bin = QCoreApplication::applicationDirPath() + '/';
    QStringList sizes = app.arguments().mid(1);
    if (sizes.isEmpty())
        sizes = {QStringLiteral("1000"), QStringLiteral("3000"), QStringLiteral("9999")};
    for (const QString &items : sizes) {
        if (!runOnce(bin, items))
            return 1;
    }
    return 0;
}
