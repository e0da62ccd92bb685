// bench_prices: times Tariffeed importing a delimited price list and prints
// the seconds and the peak memory of the run. The program is started with the
// list as its argument (as the main application may start it), so that its
// own resource usage can be read when it ends.
//
//   bench_prices [records]       N records (100,000 by default), one per article
//   bench_prices --megabytes M   a list of at least M megabytes whose records
//                                cycle over 1,000 articles, with descriptions
//                                of 200 characters: the peak memory shows that
//                                the list is read line by line, not whole
// The installation comes from noxinstall (built beside this program) with
// --demo --prices N, which creates the articles ART-00001... the list names.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool bySize = args.size() > 2 && args[1] == QLatin1String("--megabytes");
    const qint64 megabytes = bySize ? args[2].toLongLong() : 0;
    const int articles = bySize ? 1000 : args.size() > 1 ? args[1].toInt() : 100000;
    const QString bin = QCoreApplication::applicationDirPath() + "/";

    QTemporaryDir dir;
    const QString install = dir.path() + "/";
    QProcess builder;
    builder.start(bin + "noxinstall", {install, "--demo", "--prices", QString::number(articles)});
    if (!builder.waitForFinished(-1) || builder.exitCode() != 0) {
        std::fprintf(stderr, "bench_prices: noxinstall failed: %s\n", builder.readAllStandardError().constData());
        return 1;
    }

    // Each line a new price and a description of an article, written a block
    // at a time so that the list of any size is never held here either.
    const QString list = install + "Trf/bench.csv";
    QFile file(list);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    const QString padding = bySize ? QStringLiteral(" - ") + QString(180, QLatin1Char('x')) : QString();
    qint64 records = 0, fileBytes = 0;
    QByteArray block;
    for (;;) {
        if (bySize ? fileBytes >= megabytes * 1024 * 1024 : records == articles)
            break;
        const qint64 k = records % articles + 1;
        ++records;
        const QByteArray line = QStringLiteral("ART-%1;;Article %2 (tarif)%3;;;%4\n")
                                    .arg(k, 5, 10, QLatin1Char('0'))
                                    .arg(records)
                                    .arg(padding)
                                    .arg(2.0 + (records % 700) * 0.35, 0, 'f', 2)
                                    .toUtf8();
        block += line;
        fileBytes += line.size();
        if (block.size() >= 1 << 20) {
            file.write(block);
            block.clear();
        }
    }
    file.write(block);
    file.close();
    if (file.error() != QFileDevice::NoError) {
        std::fprintf(stderr, "bench_prices: %s\n", qPrintable(file.errorString()));
        return 1;
    }

    const QString tmp = install + "Tmp/bench/";
    QDir().mkpath(tmp);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("NOX_MESSAGES", "stderr");
    qputenv("VISUAL", "true");
    qputenv("GtCheminTmp", QFile::encodeName(tmp));
    const QByteArray program = QFile::encodeName(install + "tariffeed");
    const QByteArray path = QFile::encodeName(list);
    char *const childArgv[] = {const_cast<char *>(program.constData()), const_cast<char *>(path.constData()), nullptr};
    QElapsedTimer clock;
    clock.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, program.constData(), nullptr, nullptr, childArgv, environ) != 0) {
        std::fprintf(stderr, "bench_prices: tariffeed cannot be started\n");
        return 1;
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const double seconds = clock.elapsed() / 1000.0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "bench_prices: the run failed\n");
        return 1;
    }
    std::printf("prices: %lld records (%.0f MB list) imported in %.2f s (%.2f s of processor), peak memory %.0f MB\n",
                static_cast<long long>(records), fileBytes / 1048576.0, seconds,
                usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6,
                usage.ru_maxrss / 1024.0);
    return 0;
}
