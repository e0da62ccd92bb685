// bench_dossier: lays out an installation whose demo project has many items
// (noxinstall --demo --items N, 200 by default), then has foliopress write
// the project's whole archive dossier to a PDF through noxparent, every
// view switch on, and prints the seconds of that run and the peak resident
// memory of the program.
//
//   bench_dossier [items]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int items = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200;
    if (items < 1 || items > 9999) {
        std::fputs("usage: bench_dossier [items 1..9999]\n", stderr);
        return 2;
    }
    const QString bin = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/inst/");
    const QString pdf = dir.path() + QStringLiteral("/dossier.pdf");

    QProcess install;
    install.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    install.start(bin + QStringLiteral("noxinstall"), {root, QStringLiteral("--items"), QString::number(items)});
    if (!install.waitForFinished(-1) || install.exitCode() != 0) {
        std::fputs("bench_dossier: the installation could not be laid out\n", stderr);
        return 1;
    }

    QStringList args{QStringLiteral("--section"), QStringLiteral("Foliopress"),
                     QStringLiteral("--set"),     QStringLiteral("IdDossier=1"),
                     QStringLiteral("--set"),     QStringLiteral("NomPDF_Force=") + pdf};
    for (const char *view : {"DossierDivers", "DossierNegoce", "DossierRemarque", "Dossiertarifs", "VueDessin", "VueVE",
                             "VueDescription", "VuePrix", "VueTarifs", "VueRemarques", "VueEnsemble", "VueComposants",
                             "VueMO", "VueUsinage", "VueInfos", "VueMessage", "VueArticles"})
        args << QStringLiteral("--set") << QLatin1String(view) + QStringLiteral("=-1");
    args << root + QStringLiteral("foliopress");

    QProcess parent;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("NOX_MESSAGES"), QStringLiteral("stderr"));
    parent.setProcessEnvironment(env);
    parent.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    parent.start(bin + QStringLiteral("noxparent"), args);
    const bool ended = parent.waitForFinished(-1);
    const double seconds = timer.nsecsElapsed() / 1e9;
    if (!ended || parent.exitCode() != 0 || !QFileInfo::exists(pdf)) {
        std::fputs("bench_dossier: foliopress did not write the dossier\n", stderr);
        return 1;
    }
    // The largest resident set among the waited-for descendants: foliopress
    // (noxparent and noxinstall are far smaller).
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    std::printf("dossier of %d items: %.2f s, peak memory %.1f MB, PDF %.1f kB\n", items, seconds,
                usage.ru_maxrss / 1024.0, QFileInfo(pdf).size() / 1024.0);
    return 0;
}
