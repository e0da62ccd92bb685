// bench_prices: times Tariffeed importing a delimited price list against the
// floor (Floor.h: the same lookups and writes with SQLite alone, on a copy of
// the same installation's parameter file) and prints, per size, both times
// (the best of a few alternating runs, all on one processor: bench/SameCpu.h),
// their ratio and Tariffeed's own peak memory. Tariffeed's time includes its
// start (the application, its window, the databases' opening), which the
// floor does not have. The program is started with the list as its argument
// (as the main application may start it), so that its own resource usage can
// be read from the child itself when it ends.
//
// What the floor does not do, so what the ratio also carries: it takes the
// list's bytes as they are (no character-set decoding), matches each
// reference once, by the text as the list spells it (the column's NOCASE
// folds A-Z only: "é" does not find "É", which Tariffeed finds under every
// case spelling), writes the whole list in one transaction without a
// savepoint per record (a record that fails is not undone alone), and leaves
// out the supplier references, the glazing prices, the list of records not
// found, the progress bar and the messages.
//
//   bench_prices                 10,000, 100,000 and 1,000,000 records
//   bench_prices N               N records, one per article
//   bench_prices --megabytes M   a list of at least M megabytes whose records
//                                cycle over 1,000 articles, with descriptions
//                                of 200 characters: the peak memory shows that
//                                the list is read line by line, not whole
// The installation comes from noxinstall (built beside this program) with
// --demo --prices N, which creates the articles ART-00001... the list names.
#include "Floor.h"
#include "bench/SameCpu.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

namespace {

struct Size {
    qint64 articles = 0;
    qint64 megabytes = 0; // 0: one record per article
};

// Writes the list a block at a time, so that a list of any size is never
// held here either. Records and bytes written, or -1.
qint64 writeList(const QString &path, const Size &size, qint64 *bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return -1;
    const bool bySize = size.megabytes > 0;
    const QString padding = bySize ? QStringLiteral(" - ") + QString(180, QLatin1Char('x')) : QString();
    qint64 records = 0;
    *bytes = 0;
    QByteArray block;
    for (;;) {
        if (bySize ? *bytes >= size.megabytes * 1024 * 1024 : records == size.articles)
            break;
        const qint64 k = records % size.articles + 1;
        ++records;
        const QByteArray line = QStringLiteral("ART-%1;;Article %2 (tarif)%3;;;%4\n")
                                    .arg(k, 5, 10, QLatin1Char('0'))
                                    .arg(records)
                                    .arg(padding)
                                    .arg(2.0 + (records % 700) * 0.35, 0, 'f', 2)
                                    .toUtf8();
        block += line;
        *bytes += line.size();
        if (block.size() >= 1 << 20) {
            file.write(block);
            block.clear();
        }
    }
    file.write(block);
    file.close();
    if (file.error() != QFileDevice::NoError) {
        std::fprintf(stderr, "bench_prices: %s\n", qPrintable(file.errorString()));
        return -1;
    }
    return records;
}

bool runSize(const QString &bin, const Size &size)
{
    QTemporaryDir dir;
    const QString install = dir.path() + "/";
    QProcess builder;
    builder.start(bin + "noxinstall", {install, "--demo", "--prices", QString::number(size.articles)});
    if (!builder.waitForFinished(-1) || builder.exitCode() != 0) {
        std::fprintf(stderr, "bench_prices: noxinstall failed: %s\n", builder.readAllStandardError().constData());
        return false;
    }
    const QString list = install + "Trf/bench.csv";
    qint64 bytes = 0;
    const qint64 records = writeList(list, size, &bytes);
    if (records < 0)
        return false;
    // Every run, the job's and the floor's, starts from the parameter file
    // as the installation laid it out.
    const QString parameters = install + "DATA/PARnox.MDB";
    const QString pristine = install + "pristine.db";
    const QString floorCopy = install + "floor.db";
    auto restore = [&](const QString &to) {
        QFile::remove(to);
        if (QFile::copy(pristine, to))
            return true;
        std::fprintf(stderr, "bench_prices: cannot copy the parameter file to %s\n", qPrintable(to));
        return false;
    };
    if (!QFile::copy(parameters, pristine)) {
        std::fprintf(stderr, "bench_prices: cannot copy %s\n", qPrintable(parameters));
        return false;
    }

    // The temporary folder the programs take: this user's alone.
    const QString tmp = install + "Tmp/bench/";
    QDir().mkpath(tmp);
    QFile::setPermissions(tmp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("NOX_MESSAGES", "stderr");
    qputenv("VISUAL", "true");
    qputenv("GtCheminTmp", QFile::encodeName(tmp));
    const QByteArray program = QFile::encodeName(install + "tariffeed");
    const QByteArray path = QFile::encodeName(list);
    char *const childArgv[] = {const_cast<char *>(program.constData()), const_cast<char *>(path.constData()), nullptr};

    // The machine is shared: the job and its floor alternate, and each keeps
    // its best time of a few runs.
    const int runs = records <= 100000 ? 5 : 2;
    double seconds = 1e300, processor = 0, floor = 1e300, peakMb = 0;
    for (int run = 0; run < runs; ++run) {
        if (!restore(parameters) || !restore(floorCopy))
            return false;
        QElapsedTimer clock;
        clock.start();
        pid_t pid = 0;
        if (posix_spawn(&pid, program.constData(), nullptr, nullptr, childArgv, environ) != 0) {
            std::fprintf(stderr, "bench_prices: tariffeed cannot be started\n");
            return false;
        }
        int status = 0;
        rusage usage{};
        // The child's own usage, not that of this process or its other children.
        wait4(pid, &status, 0, &usage);
        const double elapsed = clock.elapsed() / 1000.0;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            std::fprintf(stderr, "bench_prices: the run failed\n");
            return false;
        }
        if (elapsed < seconds) {
            seconds = elapsed;
            processor =
                usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        }
        peakMb = std::max(peakMb, usage.ru_maxrss / 1024.0);
        const double floorRun = runFloor(floorCopy, list);
        if (floorRun < 0)
            return false;
        floor = std::min(floor, floorRun);
    }
    std::printf("prices: %9lld records (%4.0f MB list): tariffeed %7.2f s (%.2f s of processor), floor %7.2f s, "
                "ratio %5.2f, tariffeed peak memory %4.0f MB (best of %d)\n",
                static_cast<long long>(records), bytes / 1048576.0, seconds, processor, floor, seconds / floor, peakMb,
                runs);
    std::fflush(stdout);
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    stayOnThisCpu();
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QList<Size> sizes;
    if (args.size() > 2 && args[1] == QLatin1String("--megabytes"))
        sizes << Size{1000, args[2].toLongLong()};
    else if (args.size() > 1)
        sizes << Size{args[1].toLongLong(), 0};
    else
        sizes << Size{10000, 0} << Size{100000, 0} << Size{1000000, 0};
    const QString bin = QCoreApplication::applicationDirPath() + "/";
    for (const Size &size : sizes)
        if (!runSize(bin, size))
            return 1;
    return 0;
}
