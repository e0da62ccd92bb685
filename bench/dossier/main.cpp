// bench_dossier: lays out an installation whose demo project has N items
// (noxinstall --items N), has foliopress write the project's whole archive
// dossier to a PDF through noxparent, every view switch on, and prints, at
// each size: foliopress's seconds, the floor's seconds, their ratio, and
// foliopress's own peak resident memory. Sizes 20, 200 and 1,000 items by
// default; the job and the floor alternate a few times at each size and each
// keeps its best time, all on one processor (bench/SameCpu.h): foliopress
// composes and paints on one thread, so the processor it is kept on is all
// it would use anyway.
//
// With `--reference DIR` (a build folder of another commit: DIR/bin, or DIR
// itself, holding its noxinstall, noxparent and foliopress), that build's
// foliopress runs in the same rounds, on an installation its own noxinstall
// lays out, and the line adds its seconds, its peak memory and the speed-up
// (its seconds over this build's): a ratio measured side by side, so that
// the machine's drift between two runs does not enter it.
//
// The installation runs foliopress_bench in place of foliopress: the same
// program with the page recorder watching its print documents
// (bench/dossier/BenchRecording.h). The run sets NOX_BENCH_RECORD=<prefix>:
// once the dossier's document has ended, foliopress_bench records each page's
// drawing operations as they are (texts, lines, rectangles, fills...; a
// picture as the QPicture of what its player drew) into "<prefix>.pages",
// and at exit writes its own peak resident set (getrusage of itself, not of
// noxparent or noxinstall) and the seconds the recording took into
// "<prefix>.stats". Foliopress's time is the wall time of the noxparent run
// (start-up, hand-over, composition, PDF) less that recording time. A
// reference build without foliopress_bench is older: its foliopress records
// itself under the same variable.
//
// What the floor does: in this process, it loads the recorded pages first,
// then times only their drawing into a plain QPdfWriter at the print
// engine's 1440 dots per inch with the same page layouts, to the end of the
// file, through the same painting path as foliopress (platform's renderOps,
// which draws texts straight on the painter from glyphs shaped once): the PDF
// engine's own cost for the same drawing (text shaping, font embedding, page
// stream compression). What it does not do: start a process, read the
// databases, compose (layout, text measurement, table breaking), keep pages
// aside until the page total is known (foliopress's page spool), play
// metafiles (their QPictures replay what the player drew), or write document
// properties and metadata. It runs with the same allocator settings as
// foliopress (freed memory kept, printing/main.cpp), so that neither pays
// for handing each page's buffers back to the system.
//
//   bench_dossier [--reference DIR] [items...]
// noxinstall, noxparent, foliopress and foliopress_bench are taken from this
// program's folder.
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <malloc.h>

#include "bench/SameCpu.h"
#include "bench/dossier/BenchRecording.h"
#include "platform/print/PrintOutput.h"

namespace {

struct JobResult {
    double seconds = 0;
    double peakMb = 0;
    qint64 pdfBytes = 0;
    QList<bench::PageBanc> pages;
};

// The paper layout of a page of the given size in twips, as the print
// engine gives it.
QPageLayout layoutOf(const bench::PageBanc &page)
{
    return platform::pageLayoutOf(platform::PrintPage{page.largeur, page.hauteur, {}});
}

// "peak_kb <n> record_s <seconds>"
bool readStats(const QString &path, double &peakMb, double &recordSeconds)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> words = file.readAll().simplified().split(' ');
    if (words.size() != 4 || words[0] != "peak_kb" || words[2] != "record_s")
        return false;
    peakMb = words[1].toLongLong() / 1024.0;
    recordSeconds = words[3].toDouble();
    return true;
}

// Lays out the installation of `items` items in `dir`, with the build's
// foliopress_bench as its foliopress when the build has one; false (said) on
// failure.
bool layOut(const QString &bin, const QString &dir, int items)
{
    QProcess install;
    install.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    install.start(bin + QStringLiteral("noxinstall"),
                  {dir + QStringLiteral("/inst/"), QStringLiteral("--items"), QString::number(items)});
    if (!install.waitForFinished(-1) || install.exitCode() != 0) {
        std::fputs("bench_dossier: the installation could not be laid out\n", stderr);
        return false;
    }
    const QString recorder = bin + QStringLiteral("foliopress_bench");
    const QString program = dir + QStringLiteral("/inst/foliopress");
    if (QFileInfo::exists(recorder) && !(QFile::remove(program) && QFile::copy(recorder, program))) {
        std::fputs("bench_dossier: foliopress_bench could not take foliopress's place\n", stderr);
        return false;
    }
    return true;
}

// Runs foliopress on the installation laid out in `dir`; false (said) on any
// failure. The recorded pages are kept only when asked (the floor's).
bool runDossier(const QString &bin, const QString &dir, JobResult &result, bool keepPages)
{
    const QString root = dir + QStringLiteral("/inst/");
    const QString pdf = dir + QStringLiteral("/dossier.pdf");
    const QString record = dir + QStringLiteral("/record");
    QFile::remove(pdf);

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
    env.insert(QStringLiteral("NOX_BENCH_RECORD"), record);
    parent.setProcessEnvironment(env);
    parent.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QElapsedTimer timer;
    timer.start();
    parent.start(bin + QStringLiteral("noxparent"), args);
    const bool ended = parent.waitForFinished(-1);
    const double wall = timer.nsecsElapsed() / 1e9;
    if (!ended || parent.exitCode() != 0 || !QFileInfo::exists(pdf)) {
        std::fputs("bench_dossier: foliopress did not write the dossier\n", stderr);
        return false;
    }
    double recordSeconds = 0;
    if (!readStats(record + QStringLiteral(".stats"), result.peakMb, recordSeconds) ||
        (keepPages && !bench::LirePagesBanc(record + QStringLiteral(".pages"), result.pages))) {
        std::fputs("bench_dossier: foliopress recorded no pages (NOX_BENCH_RECORD, foliopress_bench)\n", stderr);
        return false;
    }
    result.seconds = wall - recordSeconds;
    result.pdfBytes = QFileInfo(pdf).size();
    return true;
}

// Seconds to write the recorded pages through a plain QPdfWriter.
double floorSeconds(const QList<bench::PageBanc> &pages, const QString &pdf)
{
    QElapsedTimer timer;
    timer.start();
    QPdfWriter writer(pdf);
    writer.setResolution(1440);
    writer.setPageLayout(layoutOf(pages.first()));
    QPainter painter(&writer);
    for (qsizetype p = 0; p < pages.size(); ++p) {
        if (p > 0) {
            writer.setPageLayout(layoutOf(pages[p]));
            writer.newPage();
        }
        bench::RejouerPageBanc(painter, pages[p]);
    }
    painter.end();
    return timer.nsecsElapsed() / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
    mallopt(M_TRIM_THRESHOLD, 64 * 1024 * 1024);
    stayOnThisCpu();
    QGuiApplication app(argc, argv);
    QList<int> sizes;
    QString reference; // the reference build's programs, with a final "/"
    bool usage = false;
    for (int i = 1; i < argc; ++i) {
        const QString arg = QString::fromLocal8Bit(argv[i]);
        if (arg == QLatin1String("--reference") && i + 1 < argc) {
            const QString dir = QString::fromLocal8Bit(argv[++i]);
            reference =
                (QFileInfo::exists(dir + QStringLiteral("/bin/foliopress")) ? dir + QStringLiteral("/bin") : dir) +
                QLatin1Char('/');
            usage = usage || !QFileInfo::exists(reference + QStringLiteral("foliopress"));
        } else {
            sizes << arg.toInt();
            usage = usage || sizes.last() < 1 || sizes.last() > 9999;
        }
    }
    if (usage) {
        std::fputs("usage: bench_dossier [--reference BUILD_DIR] [items 1..9999]...\n", stderr);
        return 2;
    }
    if (sizes.isEmpty())
        sizes = {20, 200, 1000};
    const QString bin = QGuiApplication::applicationDirPath() + QLatin1Char('/');
    for (const int items : std::as_const(sizes)) {
        QTemporaryDir dir;
        dir.setAutoRemove(qEnvironmentVariableIsEmpty("BENCH_KEEP"));
        const QString refDir = dir.path() + QStringLiteral("/reference");
        if (!layOut(bin, dir.path(), items) || (!reference.isEmpty() && !layOut(reference, refDir, items)))
            return 1;
        // The machine is shared and its speed drifts: the job, the reference
        // and the floor alternate, and each keeps its best time of a few runs.
        const int runs = items <= 200 ? 5 : 2;
        JobResult best, bestReference;
        double floor = 1e300;
        const auto keep = [](JobResult &kept, JobResult &&run, bool first) {
            const double peak = std::max(kept.peakMb, run.peakMb);
            if (first || run.seconds < kept.seconds)
                kept = std::move(run);
            kept.peakMb = peak;
        };
        for (int run = 0; run < runs; ++run) {
            JobResult job;
            if (!runDossier(bin, dir.path(), job, true))
                return 1;
            floor = std::min(floor, floorSeconds(job.pages, dir.path() + QStringLiteral("/floor.pdf")));
            keep(best, std::move(job), run == 0);
            if (!reference.isEmpty()) {
                JobResult other;
                if (!runDossier(reference, refDir, other, false))
                    return 1;
                keep(bestReference, std::move(other), run == 0);
            }
        }
        std::printf("dossier of %4d items, %4d pages: foliopress %6.2f s, floor %6.2f s, ratio %.2fx, "
                    "foliopress peak memory %6.1f MB, PDF %.0f kB (best of %d)\n",
                    items, int(best.pages.size()), best.seconds, floor, best.seconds / floor, best.peakMb,
                    best.pdfBytes / 1024.0, runs);
        if (!reference.isEmpty())
            std::printf("  reference foliopress %6.2f s, peak memory %6.1f MB: this build %.2fx as fast\n",
                        bestReference.seconds, bestReference.peakMb, bestReference.seconds / best.seconds);
        std::fflush(stdout);
    }
    return 0;
}
