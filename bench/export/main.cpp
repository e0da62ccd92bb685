// bench_export: exports the demo project scaled to a number of items
// (noxinstall --items N) with the real Lotcourier started by the stand-in
// parent, at each size asked (1,000, 3,000 and 9,999 items, the most
// noxinstall lays out, by default, so growth shows), and prints for each: the
// seconds of the job, the seconds of its floor, their ratio, and the peak
// memory of Lotcourier itself.
//
// The floor is what no export can avoid: writing the bytes of the job's own
// output files (read from its output folder beforehand, not timed) to a new
// folder with the same syncs the job makes: each XML file through a
// temporary name, synced and renamed (QSaveFile), each drawing file through
// a temporary name and renamed without a sync, then one sync of the folder.
// It only rewrites bytes: it starts no process, reads no database, builds no
// XML and converts no drawing, so the ratio carries all of that work of the
// job as well as its two program starts.
//
// Each size runs `--runs` times (3 by default); the medians are printed.
// The files land in temporary folders removed at the end.
//
//   bench_export [--runs N] [items...]
// noxinstall, noxparent and lotcourier are taken from this program's folder.
#include "platform/os/DeferredSync.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSaveFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace {

// The pid of the running child of `parent` named `name`; 0 while there is none.
qint64 childNamed(qint64 parent, const QByteArray &name)
{
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        if (!numeric)
            continue;
        QFile status(QStringLiteral("/proc/") + entry + QStringLiteral("/status"));
        if (!status.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = status.readAll();
        if (text.contains("Name:\t" + name + '\n') && text.contains("PPid:\t" + QByteArray::number(parent) + '\n'))
            return pid;
    }
    return 0;
}

// The peak resident set (VmHWM, kB) of a running process; 0 once it is gone.
qint64 peakOf(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = status.readAll();
    const qsizetype at = text.indexOf("VmHWM:");
    return at < 0 ? 0 : text.mid(at + 6, text.indexOf('\n', at) - at - 6).trimmed().split(' ').first().toLongLong();
}

struct Mesure {
    double job = 0, floor = 0; // seconds
    qint64 peakKb = 0;
    qint64 files = 0, bytes = 0;
};

// The floor: the output files' bytes written again to `to` with the job's syncs.
bool floorOnce(const QString &from, const QString &to, Mesure &m)
{
    QDir().mkpath(to);
    QList<QPair<QString, QByteArray>> files;
    for (const QString &f : QDir(from).entryList(QDir::Files)) {
        QFile in(from + f);
        if (!in.open(QIODevice::ReadOnly))
            return false;
        files.append({f, in.readAll()});
        m.bytes += files.last().second.size();
    }
    m.files = files.size();

    QElapsedTimer timer;
    timer.start();
    QString error;
    for (const auto &[name, bytes] : std::as_const(files)) {
        if (name.endsWith(QLatin1String(".xml"))) {
            QSaveFile out(to + name);
            if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit())
                return false;
        } else if (!platform::writeFileReplacing(to + name, bytes, error)) {
            return false;
        }
    }
    if (!platform::syncFolder(to, error))
        return false;
    m.floor = timer.nsecsElapsed() / 1e9;
    return true;
}

// One export of a project of `items` items and its floor; false when it failed.
bool runOnce(const QString &bin, const QString &items, Mesure &m)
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

    // The installer's files (the databases, the programs) go to disk now:
    // the job's one sync is for its own files, as in use.
    QString error;
    if (!platform::syncFolder(install, error)) {
        std::fprintf(stderr, "bench_export: %s\n", qPrintable(error));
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
    // The child is found once; then only its own status is read.
    qint64 peak = 0, child = 0;
    while (!parent.waitForFinished(10)) {
        if (!child)
            child = childNamed(parent.processId(), "lotcourier");
        if (child)
            peak = qMax(peak, peakOf(child));
    }
    if (parent.exitCode() != 0) {
        std::fprintf(stderr, "bench_export: the export did not end normally\n");
        return false;
    }
    m.job = timer.nsecsElapsed() / 1e9;
    m.peakKb = peak;
    if (!floorOnce(out, dir.filePath(QStringLiteral("floor")) + '/', m)) {
        std::fprintf(stderr, "bench_export: the floor could not write its files\n");
        return false;
    }
    return true;
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString bin = QCoreApplication::applicationDirPath() + '/';
    QStringList sizes = app.arguments().mid(1);
    int runs = 3;
    if (sizes.size() >= 2 && sizes.first() == QLatin1String("--runs")) {
        runs = qMax(1, sizes.at(1).toInt());
        sizes = sizes.mid(2);
    }
    if (sizes.isEmpty())
        sizes = {QStringLiteral("1000"), QStringLiteral("3000"), QStringLiteral("9999")};
    for (const QString &items : sizes) {
        QList<double> jobs, floors;
        qint64 peak = 0;
        Mesure m;
        for (int i = 0; i < runs; ++i) {
            m = Mesure();
            if (!runOnce(bin, items, m))
                return 1;
            jobs << m.job;
            floors << m.floor;
            peak = qMax(peak, m.peakKb);
        }
        const double job = median(jobs), floor = median(floors);
        std::printf("bench_export: %s items, %lld files (%.1f MB): job %.2f s, floor %.2f s, ratio %.1f, "
                    "lotcourier peak memory %.0f MB (median of %d)\n",
                    qPrintable(items), static_cast<long long>(m.files), m.bytes / 1e6, job, floor, job / floor,
                    peak / 1024.0, runs);
        std::fflush(stdout);
    }
    return 0;
}
