// Foliopress printing on a real print queue: a private CUPS server with
// cups-pdf queues (support/CupsServer.h), the demo installation laid out by
// noxinstall, the job handed over by noxparent, and what reached the queue
// read back with the poppler tools.
#include "platform/os/tests/QtPrinters.h"
#include "support/CupsServer.h"
#include "support/ParentRun.h"

#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>

namespace {

QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Each page's words, without the footer's date and time (two runs differ there).
QStringList pageWords(const QString &pdf)
{
    QStringList pages = run("pdftotext", {pdf, "-"}).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    static const QRegularExpression stamp(QStringLiteral("\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d"));
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    for (QString &page : pages)
        page = page.remove(stamp).split(blanks, Qt::SkipEmptyParts).join(' ');
    return pages;
}

// The lowest bottom of any word on each page, and the page heights (points).
QList<QPair<double, double>> lowestWords(const QString &pdf)
{
    const QString html = run("pdftotext", {"-bbox", pdf, "-"});
    QList<QPair<double, double>> pages;
    static const QRegularExpression page(QStringLiteral("<page width=\"([\\d.]+)\" height=\"([\\d.]+)\">"));
    static const QRegularExpression word(QStringLiteral("<word [^>]*yMax=\"([\\d.]+)\""));
    for (const QString &chunk : html.split(QStringLiteral("</page>"))) {
        const QRegularExpressionMatch m = page.match(chunk);
        if (!m.hasMatch())
            continue;
        double lowest = 0;
        for (auto it = word.globalMatch(chunk); it.hasNext();)
            lowest = qMax(lowest, it.next().captured(1).toDouble());
        pages.append({m.captured(2).toDouble(), lowest});
    }
    return pages;
}

using parentrun::Outcome;

class FoliopressPrinting : public ::testing::Test
{
protected:
    CupsServer cups;
    QTemporaryDir dir;
    QString root;

    void SetUp() override
    {
        QString why;
        if (!cups.start(&why))
            GTEST_SKIP() << "no private CUPS server: " << why.toStdString();
        ASSERT_TRUE(dir.isValid());
        root = dir.path() + "/inst/";
        ASSERT_NO_FATAL_FAILURE(parentrun::layOutDemo(root));
    }

    Outcome foliopress(const QStringList &keys, const QString &printerVariable = QString(), int timeout = 120000,
                       const QString &temporaryFolder = QString())
    {
        QStringList args{"--section", "Foliopress", "--set", "IdDossier=1"};
        for (const QString &key : keys)
            args << "--set" << key;
        args << root + "foliopress";
        QProcessEnvironment env = parentrun::environment();
        env.insert("CUPS_SERVER", cups.socket());
        env.remove("LPDEST");
        env.remove("PRINTER");
        if (!printerVariable.isEmpty())
            env.insert("PRINTER", printerVariable);
        if (!temporaryFolder.isEmpty())
            env.insert("TMPDIR", temporaryFolder);
        return parentrun::run(args, env, timeout);
    }

    // The file the queue wrote, once it is complete ("" after a minute).
    QString printedFile()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000) {
            const QStringList files = QDir(cups.outFolder()).entryList({"*.pdf"}, QDir::Files);
            if (!files.isEmpty() && cups.tool("lpstat", {"-o"}).trimmed().isEmpty())
                return cups.outFolder() + '/' + files.first();
            QThread::msleep(200);
        }
        return QString();
    }
};

TEST_F(FoliopressPrinting, DefaultQueuePrintsTheDirectPdfsPagesWithTheFooterOnEverySheet)
{
    cups.addQueue("Atelier");
    cups.setDefault("Atelier");
    const QString direct = dir.path() + "/direct.pdf";
    const Outcome pdfRun = foliopress({"NomPDF_Force=" + direct});
    ASSERT_EQ(pdfRun.exitCode, 0) << pdfRun.messages.toStdString();
    const Outcome printRun = foliopress({});
    EXPECT_EQ(printRun.exitCode, 0);
    EXPECT_FALSE(printRun.messages.contains("ended with status")) << printRun.messages.toStdString();
    const QString printed = printedFile();
    ASSERT_FALSE(printed.isEmpty()) << "nothing reached the queue: " << printRun.messages.toStdString();

    // The job the server received is the dossier; the sheets the queue
    // made of it are as many (cups-pdf's fonts carry no text to compare).
    const QStringList expected = pageWords(direct);
    ASSERT_GE(expected.size(), 2);
    EXPECT_EQ(pageWords(cups.jobFile(1)), expected);
    EXPECT_EQ(lowestWords(printed).size(), expected.size());

    // The footer's last line used to end below the sheet: it now ends above
    // a 5 mm border in the PDF, and on the sheet in print.
    for (const auto &[file, border] : {std::pair{direct, 72 / 25.4 * 5}, std::pair{printed, 0.0}}) {
        const auto pages = lowestWords(file);
        ASSERT_EQ(pages.size(), expected.size()) << file.toStdString();
        for (qsizetype p = 0; p < pages.size(); ++p)
            EXPECT_LE(pages[p].second, pages[p].first - border + 0.5) << file.toStdString() << " page " << p + 1;
    }
}

// A refused job and a printer that is not there were taken for success.
TEST_F(FoliopressPrinting, RefusedOrMissingPrinterSaysSoAndEndsAsFailed)
{
    cups.addQueue("Atelier");
    cups.tool("cupsreject", {"-r", "Out of toner, see Paul", "Atelier"});
    cups.addQueue("Bureau");
    cups.addQueue("Cave");
    const struct {
        const char *name;
        QString defaultQueue, printerVariable;
        QStringList said;
    } cases[] = {
        {"queue refusing jobs", "Atelier", "", {"Imprimante Atelier indisponible", "Out of toner, see Paul"}},
        {"PRINTER names no queue, no default",
         "",
         "Absente",
         {"Imprimante Absente indisponible", "Aucune imprimante d"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.defaultQueue.isEmpty())
            cups.setDefault(c.defaultQueue);
        else
            cups.tool("lpadmin", {"-x", "Atelier"}); // no server default left
        const Outcome result = foliopress({}, c.printerVariable);
        for (const QString &text : c.said)
            EXPECT_TRUE(result.messages.contains(text)) << result.messages.toStdString();
        // A refusing queue is said with the server's reason after its name.
        if (!c.defaultQueue.isEmpty()) {
            EXPECT_TRUE(result.messages.contains(
                QRegularExpression("Imprimante " + c.defaultQueue + " indisponible ?! \\([^)\\n]+\\)")))
                << result.messages.toStdString();
        }
        EXPECT_TRUE(result.messages.contains("ended with status 1")) << result.messages.toStdString();
        EXPECT_FALSE(result.messages.contains("no printer"));
        EXPECT_TRUE(QDir(cups.outFolder()).entryList({"*.pdf"}, QDir::Files).isEmpty());
    }
}

// A queue that asks for a password put up Qt's own password window, which no
// one answers in an unattended run: the run waited for ever.
TEST_F(FoliopressPrinting, QueueAskingForAPasswordFailsTheUnattendedRunWithAMessage)
{
    cups.addQueue("Direction", true, CupsServer::Password::ForJobs);
    cups.setDefault("Direction");
    QElapsedTimer clock;
    clock.start();
    const Outcome result = foliopress({});
    EXPECT_LT(clock.elapsed(), 60000);
    EXPECT_TRUE(result.messages.contains("Mot de passe de")) << result.messages.toStdString();
    EXPECT_TRUE(result.messages.contains("ended with status 1")) << result.messages.toStdString();
    EXPECT_TRUE(cups.tool("lpstat", {"-W", "all", "-o"}).trimmed().isEmpty());
    EXPECT_TRUE(QDir(cups.outFolder()).entryList({"*.pdf"}, QDir::Files).isEmpty());
}

// A queue that answers nothing without a password: Qt's print support asked
// it for its settings as soon as the print window existed, even in a job that
// only writes a PDF, and put up its own password window, which no one
// answers in an unattended run.
TEST_F(FoliopressPrinting, QueueAskingAPasswordForEveryRequestHoldsNeitherAPdfJobNorPrinting)
{
    cups.addQueue("Coffre", true, CupsServer::Password::ForEverything);
    cups.setDefault("Coffre");
    const int requests = cups.requestCount();
    const QString direct = dir.path() + "/direct.pdf";
    const Outcome pdfRun = foliopress({"NomPDF_Force=" + direct}, QString(), 60000);
    EXPECT_EQ(pdfRun.exitCode, 0) << pdfRun.messages.toStdString();
    EXPECT_TRUE(QFile::exists(direct));
    EXPECT_EQ(cups.requestCount(), requests) << "a job that writes a PDF asked the print server";

    QElapsedTimer clock;
    clock.start();
    const Outcome printRun = foliopress({}, QString(), 60000);
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_TRUE(printRun.messages.contains("Mot de passe de")) << printRun.messages.toStdString();
    EXPECT_TRUE(printRun.messages.contains("Imprimante Coffre indisponible")) << printRun.messages.toStdString();
    EXPECT_TRUE(printRun.messages.contains("ended with status 1")) << printRun.messages.toStdString();
    EXPECT_TRUE(QDir(cups.outFolder()).entryList({"*.pdf"}, QDir::Files).isEmpty());
}

// A temporary folder without room was said as "printer unavailable".
TEST_F(FoliopressPrinting, FullTemporaryFolderIsSaidWithTheSystemsReason)
{
    cups.addQueue("Atelier");
    cups.setDefault("Atelier");
    const QString full = dir.path() + "/fulltmp";
    ASSERT_TRUE(QDir().mkpath(full));
    if (QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=64k", "tmpfs", full}) != 0)
        GTEST_SKIP() << "no tmpfs can be mounted here";
    struct Unmount {
        QString folder;
        ~Unmount() { QProcess::execute("umount", {folder}); }
    } unmount{full};
    {
        QFile filler(full + "/filler");
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    const Outcome result = foliopress({}, QString(), 120000, full);
    EXPECT_TRUE(result.messages.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))))
        << result.messages.toStdString();
    EXPECT_FALSE(result.messages.contains("indisponible")) << result.messages.toStdString();
    EXPECT_TRUE(result.messages.contains("ended with status 1")) << result.messages.toStdString();
    EXPECT_TRUE(cups.tool("lpstat", {"-W", "all", "-o"}).trimmed().isEmpty());
}

} // namespace
