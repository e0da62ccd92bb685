// How the suite's programs end, run as real processes on an installation laid
// out by noxinstall and started by noxparent the simplest way (no --tmp: the
// program's own per-user temporary folder): on success and on error paths
// every program leaves with its exit status, never by a signal, and the
// parent's wait ends. Also basemover's window closed by the session, and a
// database held locked by another process for the whole run.
#include "platform/os/ProgramInfo.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace {

const QString kBin = QStringLiteral(NOX_BIN_DIR "/");

struct Outcome {
    int exitCode = -1;
    bool signalled = false; // noxparent itself died by a signal
    QString messages;       // standard error: the programs' messages and noxparent's notes
    qint64 ms = 0;
};

class ProgramEnds : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString install, userTmp;

    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        install = dir.filePath(QStringLiteral("inst")) + '/';
        QProcess builder;
        builder.start(kBin + QStringLiteral("noxinstall"), {install, QStringLiteral("--demo")});
        ASSERT_TRUE(builder.waitForFinished(120000));
        ASSERT_EQ(builder.exitCode(), 0) << builder.readAllStandardError().toStdString();
        userTmp = platform::userTemporaryFolder(install);
    }

    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("NOX_MESSAGES"), QStringLiteral("stderr"));
        env.insert(QStringLiteral("VISUAL"), QStringLiteral("true"));
        env.remove(QStringLiteral("GtCheminTmp"));
        return env;
    }

    // noxparent, from the test's folder, with a program named relative to it;
    // with `fileSizeLimit` (bytes) every file it and its child write is
    // limited so, SIGXFSZ in its default action (the signal kills).
    Outcome parent(const QString &section, const QStringList &sets, const QString &program,
                   const QStringList &arguments = {}, rlim_t fileSizeLimit = 0)
    {
        QStringList args{QStringLiteral("--section"), section};
        for (const QString &s : sets)
            args << QStringLiteral("--set") << s;
        args << QStringLiteral("inst/") + program << arguments;
        QProcess p;
        p.setProcessEnvironment(environment());
        p.setWorkingDirectory(dir.path());
        if (fileSizeLimit > 0)
            p.setChildProcessModifier([fileSizeLimit] {
                std::signal(SIGXFSZ, SIG_DFL);
                struct rlimit limit;
                ::getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = fileSizeLimit;
                ::setrlimit(RLIMIT_FSIZE, &limit);
            });
        QElapsedTimer timer;
        timer.start();
        p.start(kBin + QStringLiteral("noxparent"), args);
        EXPECT_TRUE(p.waitForFinished(120000)) << program.toStdString();
        Outcome r;
        r.ms = timer.elapsed();
        r.exitCode = p.exitCode();
        r.signalled = p.exitStatus() != QProcess::NormalExit;
        r.messages = QString::fromUtf8(p.readAllStandardError());
        return r;
    }
};

// The programs' global database handles were destroyed after Qt's connection
// registry at exit (SIGSEGV on every run of foliopress and lotcourier, also
// after a missing temporary fabrication database), and the parent reported
// success all the same.
TEST_F(ProgramEnds, everyProgramEndsWithItsStatusNeverASignal)
{
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("out"))));
    const struct {
        const char *name;
        const char *program;
        const char *section;
        QStringList sets;
        QStringList arguments;
        QStringList removed; // files of the installation removed first ("FabTMP.MDB": the user's)
        const char *output;  // written on success, relative to the test's folder
        const char *message; // expected on standard error
        int childStatus;     // the child's exit status
    } cases[] = {
        {"foliopress",
         "foliopress",
         "Foliopress",
         {"IdDossier=1", "NomPDF_Force=dossier.pdf"},
         {},
         {},
         "dossier.pdf",
         nullptr,
         0},
        {"foliopress, missing project",
         "foliopress",
         "Foliopress",
         {"IdDossier=77", "NomPDF_Force=dossier.pdf"},
         {},
         {},
         nullptr,
         "Rien a imprimer",
         1},
        // The parent fills a missing temporary fabrication database from
        // the installation's fabrication data, as the main application does.
        {"foliopress, FabTMP filled by the parent",
         "foliopress",
         "Foliopress",
         {"IdDossier=1", "NomPDF_Force=dossier.pdf"},
         {},
         {"FabTMP.MDB"},
         "dossier.pdf",
         nullptr,
         0},
        {"foliopress, no fabrication data",
         "foliopress",
         "Foliopress",
         {"IdDossier=1", "NomPDF_Force=dossier.pdf"},
         {},
         {"FabTMP.MDB", "DATA/FABnox.MDB"},
         nullptr,
         "FabTMP.MDB'.",
         1},
        {"lotcourier",
         "lotcourier",
         "Interfaces",
         {"IdDossier=1", "Path=out/"},
         {},
         {},
         "out/DT_Villa Les Tilleuls.xml",
         nullptr,
         0},
        {"lotcourier, missing project",
         "lotcourier",
         "Interfaces",
         {"IdDossier=77", "Path=out/"},
         {},
         {},
         nullptr,
         "Projet 77",
         1},
        // The parent fills a missing temporary fabrication database from
        // the installation's fabrication data, as the main application does.
        {"lotcourier, FabTMP filled by the parent",
         "lotcourier",
         "Interfaces",
         {"IdDossier=1", "Path=out/"},
         {},
         {"FabTMP.MDB"},
         "out/DT_Villa Les Tilleuls.xml",
         nullptr,
         0},
        {"lotcourier, no fabrication data",
         "lotcourier",
         "Interfaces",
         {"IdDossier=1", "Path=out/"},
         {},
         {"FabTMP.MDB", "DATA/FABnox.MDB"},
         nullptr,
         "FabTMP.MDB'.",
         1},
        {"tariffeed", "tariffeed", "Interfaces", {}, {"inst/Trf/ImportPrix.MDB"}, {}, nullptr, "terminé", 0},
        {"tariffeed, missing source",
         "tariffeed",
         "Interfaces",
         {},
         {"inst/Trf/Absent.MDB"},
         {},
         nullptr,
         "Absent.MDB",
         0},
        {"tariffeed, missing PARnox",
         "tariffeed",
         "Interfaces",
         {},
         {"inst/Trf/ImportPrix.MDB"},
         {"DATA/PARnox.MDB"},
         nullptr,
         "PARnox.MDB",
         1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QStringList removed;
        for (const QString &file : c.removed)
            removed << (file == QLatin1String("FabTMP.MDB") ? userTmp + file : install + file);
        for (const QString &file : removed)
            ASSERT_TRUE(QFile::rename(file, file + QStringLiteral(".away")));
        const Outcome r = parent(QString::fromUtf8(c.section), c.sets, QString::fromUtf8(c.program), c.arguments);
        EXPECT_FALSE(r.signalled);
        // The child signalled its end, then left by exit with its status,
        // which noxparent's carries.
        EXPECT_EQ(r.exitCode, c.childStatus == 0 ? 0 : 1) << r.messages.toStdString();
        EXPECT_FALSE(r.messages.contains(QLatin1String("did not signal"))) << r.messages.toStdString();
        EXPECT_FALSE(r.messages.contains(QLatin1String("killed by signal"))) << r.messages.toStdString();
        const QString status = QStringLiteral(" ended with status ");
        if (c.childStatus == 0)
            EXPECT_FALSE(r.messages.contains(status)) << r.messages.toStdString();
        else
            EXPECT_TRUE(r.messages.contains(status + QString::number(c.childStatus))) << r.messages.toStdString();
        if (c.message) {
            EXPECT_TRUE(r.messages.contains(QString::fromUtf8(c.message))) << r.messages.toStdString();
        }
        if (c.output) {
            EXPECT_TRUE(QFile::exists(dir.filePath(QString::fromUtf8(c.output))));
            QFile::remove(dir.filePath(QString::fromUtf8(c.output)));
        }
        for (const QString &file : removed) {
            if (c.childStatus == 0) {
                EXPECT_TRUE(QFile::exists(file)) << "made again: " << file.toStdString();
            }
            QFile::remove(file);
            ASSERT_TRUE(QFile::rename(file + QStringLiteral(".away"), file));
        }
    }
}

// Under a file-size limit (ulimit -f) the first write past it killed
// foliopress (its page spool), lotcourier and tariffeed (the database
// journal) by SIGXFSZ, without a word. The write now fails: the program says
// why and ends with status 1, and the parent's wait ends.
TEST_F(ProgramEnds, aFileSizeLimitFailsTheWriteWithItsReasonAndKillsNoProgram)
{
    ASSERT_TRUE(QDir().mkpath(dir.filePath(QStringLiteral("out"))));
    const struct {
        const char *program;
        const char *section;
        QStringList sets;
        QStringList arguments;
    } cases[] = {
        {"foliopress", "Foliopress", {"IdDossier=1", "NomPDF_Force=dossier.pdf"}, {}},
        {"lotcourier", "Interfaces", {"IdDossier=1", "Path=out/"}, {}},
        {"tariffeed", "Interfaces", {}, {"inst/Trf/ImportPrix.MDB"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.program);
        const Outcome r =
            parent(QString::fromUtf8(c.section), c.sets, QString::fromUtf8(c.program), c.arguments, 10 * 1024);
        EXPECT_FALSE(r.signalled);
        EXPECT_FALSE(r.messages.contains(QLatin1String("killed by signal"))) << r.messages.toStdString();
        EXPECT_TRUE(r.messages.contains(QLatin1String(" ended with status 1"))) << r.messages.toStdString();
        EXPECT_TRUE(r.messages.contains(QString::fromLocal8Bit(std::strerror(EFBIG)))) << r.messages.toStdString();
    }
}

// The installation builder puts the temporary fabrication database where the
// programs look for it without a parent's folder: the builder's user's
// private folder below "Tmp".
TEST_F(ProgramEnds, builderLaysOutThePerUserTemporaryFolder)
{
    EXPECT_TRUE(QFile::exists(userTmp + QStringLiteral("FabTMP.MDB")));
    EXPECT_FALSE(QFile::exists(install + QStringLiteral("Tmp/FabTMP.MDB")));
    EXPECT_EQ(QFile(userTmp).permissions() & (QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther |
                                              QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
}

// Closing basemover's window (here by the session's SIGTERM, the one close an
// offscreen window can get from outside) ends it with status 0.
TEST_F(ProgramEnds, basemoverClosedByTheSessionEndsWithStatusZero)
{
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(install + QStringLiteral("basemover"));
    ASSERT_TRUE(p.waitForStarted(10000));
    // The window is up once its start-up warning was written.
    QElapsedTimer timer;
    timer.start();
    QByteArray errors;
    while (!errors.contains("sauvegardes") && timer.elapsed() < 30000) {
        p.waitForReadyRead(200);
        errors += p.readAllStandardError();
    }
    p.terminate();
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(p.exitCode(), 0);
}

// A database held by another process for the whole run: opening it said
// "Unrecognized database format", and an unattended locked write retried for
// ever with its parent waiting. The child now says the file is in use, or
// gives up its locked write, and ends; the parent's wait ends.
TEST_F(ProgramEnds, databaseLockedByAnotherProcessEndsTheUnattendedRun)
{
    const struct {
        const char *name;
        const char *lock; // statements the holder runs and keeps open
        const char *program;
        const char *section;
        QStringList sets;
        QStringList arguments;
        const char *file;
        const char *message;
    } cases[] = {
        {"exclusive, foliopress",
         "BEGIN EXCLUSIVE;",
         "foliopress",
         "Foliopress",
         {"IdDossier=1", "NomPDF_Force=dossier.pdf"},
         {},
         "DATA/SaiNOX.MDB",
         "file already in use"},
        {"exclusive, tariffeed",
         "BEGIN EXCLUSIVE;",
         "tariffeed",
         "Interfaces",
         {},
         {"inst/Trf/ImportPrix.MDB"},
         "DATA/PARnox.MDB",
         "file already in use"},
        {"writing, tariffeed",
         "BEGIN IMMEDIATE; DELETE FROM tbl_ArtPrix WHERE 0;",
         "tariffeed",
         "Interfaces",
         {},
         {"inst/Trf/ImportPrix.MDB"},
         "DATA/PARnox.MDB",
         "locked"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = install + QString::fromUtf8(c.file);
        QProcess holder;
        holder.start(QStringLiteral("sqlite3"), {file});
        ASSERT_TRUE(holder.waitForStarted(10000)) << "sqlite3 is needed";
        holder.write(QByteArray(c.lock) + "\nSELECT 'held';\n");
        QByteArray out;
        while (!out.contains("held") && holder.waitForReadyRead(10000))
            out += holder.readAllStandardOutput();
        ASSERT_TRUE(out.contains("held")) << holder.readAllStandardError().toStdString();

        const Outcome r = parent(QString::fromUtf8(c.section), c.sets, QString::fromUtf8(c.program), c.arguments);
        EXPECT_FALSE(r.signalled);
        EXPECT_EQ(r.exitCode, 1) << r.messages.toStdString();
        EXPECT_FALSE(r.messages.contains(QLatin1String("did not signal"))) << r.messages.toStdString();
        EXPECT_TRUE(r.messages.contains(QString::fromUtf8(c.message))) << r.messages.toStdString();
        EXPECT_TRUE(r.messages.contains(QLatin1String(" ended with status 1"))) << r.messages.toStdString();
        // Six locked writes of a few seconds each at the most.
        EXPECT_LT(r.ms, 60000);
        if (QString::fromUtf8(c.message) == QLatin1String("file already in use")) {
            EXPECT_TRUE(r.messages.contains(file)) << r.messages.toStdString();
        }
        EXPECT_FALSE(r.messages.contains(QLatin1String("Unrecognized database format"))) << r.messages.toStdString();

        holder.write("ROLLBACK;\n.quit\n");
        holder.closeWriteChannel();
        ASSERT_TRUE(holder.waitForFinished(10000));
    }
}

} // namespace

// With its own "Tmp/<user>/" impossible to make, a program given a folder
// by its parent (--tmp) still made or checked its own first: it ended 1 on
// that folder, then said "Edit ini file failed" five times about the
// hand-over file there. The parent's folder is the run's: the program works
// in it and says nothing of its own.
TEST_F(ProgramEnds, aProgramGivenAFolderByItsParentNeedsNoOtherTemporaryFolder)
{
    ASSERT_TRUE(QDir(userTmp).removeRecursively());
    QFile inTheWay(userTmp.chopped(1));
    ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly)); // nothing can be made under this name
    inTheWay.close();
    const QString given = dir.filePath(QStringLiteral("given")) + '/';
    QProcess p;
    p.setProcessEnvironment(environment());
    p.setWorkingDirectory(dir.path());
    p.start(kBin + QStringLiteral("noxparent"),
            {QStringLiteral("--tmp"), given, QStringLiteral("--section"), QStringLiteral("Foliopress"),
             QStringLiteral("--set"), QStringLiteral("IdDossier=1"), QStringLiteral("--set"),
             QStringLiteral("NomPDF_Force=dossier.pdf"), install + QStringLiteral("foliopress")});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString messages = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 0) << messages.toStdString();
    EXPECT_FALSE(messages.contains(QLatin1String("Edit ini file failed"))) << messages.toStdString();
    EXPECT_FALSE(messages.contains(userTmp.chopped(1))) << messages.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("dossier.pdf"))));
}
