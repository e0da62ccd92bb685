// bench_dossier: lays out an installation whose demo project has many items
// (noxinstall --demo --items N, 200 by default), then has foliopress write
// the project's whole archive dossier to a PDF through noxparent, every
// view switch on, and prints the seconds of that run and the peak resident
// memory of the program. Then the floor: the same number of pages with the
// same text (as pdftotext reads it back, line by line, in 8-point Arial)
// drawn straight through QPdfWriter, its seconds, and the ratio of the two.
//
//   bench_dossier [items]
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/resource.h>

namespace {

// The text of each page of a PDF, as lines.
QList<QStringList> pageTexts(const QString &pdf)
{
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    text.waitForFinished(-1);
    QList<QStringList> pages;
    for (const QString &page : QString::fromUtf8(text.readAllStandardOutput()).split(QLatin1Char('\f')))
        pages << page.split(QLatin1Char('\n'));
    if (!pages.isEmpty() && pages.last().join(QString()).trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// Seconds to write those pages with QPdfWriter at the print engine's
// resolution, one text run per line.
double floorSeconds(const QList<QStringList> &pages, const QString &pdf)
{
    QElapsedTimer timer;
    timer.start();
    QPdfWriter writer(pdf);
    writer.setResolution(1440);
    writer.setPageSize(QPageSize(QPageSize::A4));
    QPainter painter(&writer);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8);
    painter.setFont(font);
    const double line = painter.fontMetrics().height();
    for (qsizetype p = 0; p < pages.size(); ++p) {
        if (p > 0)
            writer.newPage();
        double y = 1440;
        for (const QString &text : pages[p]) {
            painter.drawText(QPointF(850, y), text.trimmed());
            y += line;
        }
    }
    painter.end();
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int items = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 200;
    if (items < 1 || items > 9999) {
        std::fputs("usage: bench_dossier [items 1..9999]\n", stderr);
        return 2;
    }
    const QString bin = QGuiApplication::applicationDirPath() + QLatin1Char('/');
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
    const QList<QStringList> pages = pageTexts(pdf);
    const double floor = floorSeconds(pages, dir.path() + QStringLiteral("/floor.pdf"));
    std::printf("QPdfWriter floor, %d pages of the same text: %.2f s; the dossier takes %.2fx the floor\n",
                int(pages.size()), floor, seconds / floor);
    return 0;
}
