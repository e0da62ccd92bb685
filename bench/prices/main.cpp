// bench_prices: times Tariffeed importing a delimited price list of N records
// (100,000 by default) that all match articles of the installation, and
// prints the seconds and the peak memory of the run. The program is started
// with the list as its argument (as the main application may start it), so
// that its own resource usage can be read when it ends.
//
//   bench_prices [records]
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
    const int records = args.size() > 1 ? args[1].toInt() : 100000;
    const QString bin = QCoreApplication::applicationDirPath() + "/";

    QTemporaryDir dir;
    const QString install = dir.path() + "/";
    QProcess builder;
    builder.start(bin + "noxinstall", {install, "--demo", "--prices", QString::number(records)});
    if (!builder.waitForFinished(-1) || builder.exitCode() != 0) {
        std::fprintf(stderr, "bench_prices: noxinstall failed: %s\n", builder.readAllStandardError().constData());
        return 1;
    }

    // One line per article, each with a new price and a description.
    const QString list = install + "Trf/bench.csv";
    QFile file(list);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    QByteArray text;
    for (int k = 1; k <= records; ++k)
        text += QStringLiteral("ART-%1;;Article %2 (tarif);;;%3\n")
                    .arg(k, 5, 10, QLatin1Char('0'))
                    .arg(k)
                    .arg(2.0 + (k % 700) * 0.35, 0, 'f', 2)
                    .toUtf8();
    file.write(text);
    file.close();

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
    std::printf("prices: %d records imported in %.2f s (%.2f s of processor), peak memory %.0f MB\n", records, seconds,
                usage.ru_utime.tv_sec + usage.ru_stime.tv_sec + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6,
                usage.ru_maxrss / 1024.0);
    return 0;
}
