// One installation used by several users of an office at once, with the
// real programs: a demo installation laid out by root in one of the two
// office layouts (group: the shared folders root:staff 2775, the databases
// 0664, members of staff with umask 002; sticky: the folders 1777, the
// databases root's 0644), users alice and bruno (in staff) and carole (not)
// running foliopress and tariffeed through noxparent as other uids, an
// import stopped or killed while its journal is on disk, a database in
// write-ahead-log mode and files a co-worker planted beside a database.
// Everything here acts as other users: it skips when not run as root.
#include "platform/db/ConnexionSqlite.h"
#include "platform/db/RequeteSqlite.h"
#include "platform/db/tests/OfficeUsers.h"
#include "platform/os/tests/QtPrinters.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

namespace office = platform::testing;
using office::Alice;
using office::Bruno;
using office::Carole;

const QString kBin = QStringLiteral(NOX_BIN_DIR "/");

enum class Layout { Group, Sticky };

QString nameOf(uid_t uid)
{
    switch (uid) {
    case Alice:
        return QStringLiteral("alice");
    case Bruno:
        return QStringLiteral("bruno");
    case Carole:
        return QStringLiteral("carole");
    default:
        return QStringLiteral("root");
    }
}

bool own(const QString &path, uid_t uid, gid_t gid, mode_t mode)
{
    const QByteArray name = QFile::encodeName(path);
    return ::lchown(name.constData(), uid, gid) == 0 && ::chmod(name.constData(), mode) == 0;
}

// What SQLite's lock bytes on `database` say: whether a reader could take
// its shared lock now (no writer holds the pending or exclusive lock).
bool readersMayEnter(const QString &database)
{
    const int fd = ::open(QFile::encodeName(database).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    // The pending byte, then the shared range after the reserved byte.
    constexpr off_t Pending = 0x40000000;
    bool free = true;
    for (const auto &[start, length] : {std::pair<off_t, off_t>{Pending, 1}, {Pending + 2, 510}}) {
        struct flock lock {
        };
        lock.l_type = F_RDLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = start;
        lock.l_len = length;
        free = free && ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type == F_UNLCK;
    }
    ::close(fd);
    return free;
}

// The first line of the engine's check of the whole file.
QString integrity(const QString &database)
{
    platform::ConnexionSqlite db;
    if (!db.ouvrir(database, platform::ConnexionSqlite::Lecture))
        return db.erreur();
    platform::RequeteSqlite check(db.handle(), "PRAGMA integrity_check");
    return check.suivant() ? check.texte(0) : check.erreur().description;
}

struct Outcome {
    int status = -1;
    QString messages;
};

class SharedOffice : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        static int argc = 1;
        static char name[] = "datalayer_sharedoffice";
        static char *argv[] = {name, nullptr};
        if (!QCoreApplication::instance())
            new QCoreApplication(argc, argv);
    }

    void SetUp() override
    {
        if (::geteuid() != 0)
            GTEST_SKIP() << "running the programs as the office's users needs root (other uids, a mount namespace)";
        ASSERT_TRUE(kept().isValid());
        ASSERT_TRUE(office::enter(kept().path()));
        ASSERT_EQ(::chmod(QFile::encodeName(kept().path()).constData(), 0755), 0);
        ASSERT_TRUE(QDir().mkpath(kept().filePath(QStringLiteral("home"))));
        ASSERT_EQ(::chmod(QFile::encodeName(kept().filePath(QStringLiteral("home"))).constData(), 01777), 0);
    }

    // What the tests keep while the process runs: the office's user
    // database, the installation the rows use and the demo installations as
    // built there (the settings name the installation's own folder).
    static QTemporaryDir &kept()
    {
        static QTemporaryDir folder;
        return folder;
    }

    // The demo installation with `prices` extra prices, laid out by root as
    // `layout` says, with a private temporary folder for each user holding
    // the temporary fabrication database as the main application leaves it.
    void layOut(Layout layout, int prices = 0)
    {
        const QString work = kept().filePath(QStringLiteral("inst"));
        install = work + QLatin1Char('/');
        QDir(work).removeRecursively();
        const QString built = kept().filePath(QStringLiteral("demo-%1").arg(prices));
        if (QFile::exists(built)) {
            ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), built, work}), 0);
        } else {
            QProcess builder;
            QStringList args{work, QStringLiteral("--demo")};
            if (prices > 0)
                args << QStringLiteral("--prices") << QString::number(prices);
            builder.start(kBin + QStringLiteral("noxinstall"), args);
            ASSERT_TRUE(builder.waitForFinished(300000));
            ASSERT_EQ(builder.exitCode(), 0) << builder.readAllStandardError().toStdString();
            ASSERT_EQ(QProcess::execute(QStringLiteral("cp"), {QStringLiteral("-a"), work, built}), 0);
        }
        parameters = install + QStringLiteral("DATA/PARnox.MDB");

        const gid_t staff = office::staffGroup();
        const bool group = layout == Layout::Group;
        const mode_t folderMode = group ? 02775 : 01777;
        for (const char *top : {"DATA", "DataUser", "Tmp", "Trf", "PDF", "ARCHIVE"}) {
            const QString folder = install + QLatin1String(top);
            ASSERT_TRUE(own(folder, 0, group ? staff : 0, folderMode)) << top;
            const bool shared = std::strcmp(top, "DATA") == 0 || std::strcmp(top, "Trf") == 0;
            QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QFileInfo entry(it.next());
                if (entry.path().startsWith(install + QLatin1String("Tmp/")) || !shared)
                    continue;
                if (entry.isDir()) {
                    ASSERT_TRUE(own(entry.filePath(), 0, group ? staff : 0, folderMode));
                } else if (group) {
                    ASSERT_TRUE(own(entry.filePath(), 0, staff, 0664));
                }
            }
        }
        QDirIterator fab(install + QStringLiteral("Tmp"), {QStringLiteral("FabTMP.MDB")}, QDir::Files,
                         QDirIterator::Subdirectories);
        ASSERT_TRUE(fab.hasNext());
        const QString fabrication = fab.next();
        for (uid_t uid : {Alice, Bruno, Carole}) {
            const QString folder = install + QStringLiteral("Tmp/") + nameOf(uid);
            ASSERT_TRUE(QDir().mkpath(folder));
            ASSERT_TRUE(QFile::copy(fabrication, folder + QStringLiteral("/FabTMP.MDB")));
            ASSERT_TRUE(own(folder + QStringLiteral("/FabTMP.MDB"), uid, uid, 0644));
            ASSERT_TRUE(own(folder, uid, uid, 0700));
        }
    }

    // The database in write-ahead-log mode, as the administrator switches it.
    void switchToWriteAheadLog()
    {
        platform::ConnexionSqlite db;
        ASSERT_TRUE(db.ouvrir(parameters, platform::ConnexionSqlite::Ecriture)) << db.erreur().toStdString();
        ASSERT_TRUE(db.executer(QByteArray("PRAGMA journal_mode=WAL"))) << db.erreur().toStdString();
    }

    // A price list for every article of the installation at `price`, in Trf/.
    QString priceList(const QString &price)
    {
        QByteArray list;
        platform::ConnexionSqlite db;
        EXPECT_TRUE(db.ouvrir(parameters, platform::ConnexionSqlite::Lecture)) << db.erreur().toStdString();
        if (db.estOuverte()) {
            platform::RequeteSqlite references(db.handle(), "SELECT tRefSoc FROM tbl_RefSociete");
            while (references.suivant())
                list += references.texte(0).toUtf8() + ";;;;;" + price.toUtf8() + '\n';
        }
        const QString file = QStringLiteral("tarif %1.csv").arg(price);
        QFile f(install + QStringLiteral("Trf/") + file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(list) == list.size());
        return file;
    }

    // Starts noxparent with `args` as `uid` (root as itself; the others with
    // their own group, staff for alice and bruno, and umask 002).
    std::unique_ptr<QProcess> start(uid_t uid, const QStringList &args)
    {
        auto parent = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("NOX_MESSAGES"), QStringLiteral("stderr"));
        env.insert(QStringLiteral("VISUAL"), QStringLiteral("true"));
        env.insert(QStringLiteral("HOME"), kept().filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("USER"), nameOf(uid));
        env.insert(QStringLiteral("LOGNAME"), nameOf(uid));
        env.remove(QStringLiteral("GtCheminTmp"));
        env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
        parent->setProcessEnvironment(env);
        parent->setChildProcessModifier([] { ::setpgid(0, 0); });
        if (uid == 0) {
            parent->start(kBin + QStringLiteral("noxparent"), args);
        } else {
            const QString id = QString::number(uid);
            const QString groups = uid == Carole ? id : id + QLatin1Char(',') + QString::number(office::staffGroup());
            parent->start(QStringLiteral("setpriv"),
                          QStringList{QStringLiteral("--reuid=") + id, QStringLiteral("--regid=") + id,
                                      QStringLiteral("--groups=") + groups, QStringLiteral("--"), QStringLiteral("sh"),
                                      QStringLiteral("-c"), QStringLiteral("umask 002; exec \"$0\" \"$@\""),
                                      kBin + QStringLiteral("noxparent")} +
                              args);
        }
        parent->waitForStarted();
        return parent;
    }

    Outcome wait(QProcess &parent)
    {
        Outcome result;
        if (!parent.waitForFinished(240000)) {
            ::kill(-pid_t(parent.processId()), SIGKILL);
            parent.waitForFinished();
            ADD_FAILURE() << "the run did not end";
        }
        result.status = parent.exitCode();
        result.messages = QString::fromUtf8(parent.readAllStandardError());
        return result;
    }

    QString pdfOf(uid_t uid, int round = 0) const
    {
        return kept().filePath(QStringLiteral("home/dossier-%1-%2.pdf").arg(nameOf(uid)).arg(round));
    }

    std::unique_ptr<QProcess> startPrint(uid_t uid, int round = 0)
    {
        QFile::remove(pdfOf(uid, round));
        return start(uid,
                     {QStringLiteral("--section"), QStringLiteral("Foliopress"), QStringLiteral("--set"),
                      QStringLiteral("IdDossier=1"), QStringLiteral("--set"),
                      QStringLiteral("NomPDF_Force=") + pdfOf(uid, round), install + QStringLiteral("foliopress")});
    }

    std::unique_ptr<QProcess> startImport(uid_t uid, const QString &list)
    {
        return start(uid, {QStringLiteral("--section"), QStringLiteral("Interfaces"), QStringLiteral("--set"),
                           QStringLiteral("Path=") + install + QStringLiteral("Trf/"), QStringLiteral("--set"),
                           QStringLiteral("FileName=") + list, install + QStringLiteral("tariffeed")});
    }

    // A print of `uid` to its end: 0 with its PDF, or its status and what it
    // said.
    Outcome print(uid_t uid)
    {
        Outcome result = wait(*startPrint(uid));
        if (result.status == 0 && !QFile::exists(pdfOf(uid)))
            result.status = -2;
        return result;
    }

    Outcome import(uid_t uid, const QString &list) { return wait(*startImport(uid, list)); }

    // Whether process `pid` runs (or is stopped): not ended, not waited for.
    static bool running(pid_t pid)
    {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (pid <= 0 || !stat.open(QIODevice::ReadOnly))
            return false;
        const QByteArray line = stat.readAll();
        const qsizetype close = line.lastIndexOf(')');
        return close > 0 && line.mid(close + 2, 1) != "Z";
    }

    // The program noxparent started for `parent` (its only child).
    static pid_t programOf(const QProcess &parent)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 60000 && running(pid_t(parent.processId()))) {
            QFile children(QStringLiteral("/proc/%1/task/%1/children").arg(parent.processId()));
            if (children.open(QIODevice::ReadOnly)) {
                const QList<QByteArray> pids = children.readAll().split(' ');
                // setpriv execs into sh, which execs into noxparent.
                if (!pids.isEmpty() && pids.first().toInt() > 0)
                    return pids.first().toInt();
            }
            ::usleep(5000);
        }
        return 0;
    }

    // Stops the import `parent` runs while its journal is on disk and it
    // holds no more than the reserved lock (readers may still enter); false
    // when the import ended first.
    bool stopWhileWriting(const QProcess &parent)
    {
        const pid_t program = programOf(parent);
        const QString journal = parameters + QStringLiteral("-journal");
        while (running(program)) {
            if (QFile::exists(journal)) {
                ::kill(program, SIGSTOP);
                ::usleep(20000);
                if (QFile::exists(journal) && readersMayEnter(parameters))
                    return true;
                ::kill(program, SIGCONT);
            }
            ::usleep(1000);
        }
        return false;
    }

    // Whether the journal is hot once its writer is gone: the engine writes
    // its magic number once the journal is on disk, before the first page of
    // the database is overwritten.
    bool journalHot() const
    {
        QFile journal(parameters + QStringLiteral("-journal"));
        return journal.open(QIODevice::ReadOnly) && journal.read(8) == QByteArray::fromHex("d9d505f920a163d7");
    }

    // Kills the import `parent` runs while it overwrites pages of the
    // database (its journal then holds an unfinished write); false when the
    // import ended first.
    bool killWhileWriting(QProcess &parent)
    {
        const pid_t program = programOf(parent);
        while (running(program)) {
            if (journalHot()) {
                ::kill(program, SIGKILL);
                wait(parent);
                return journalHot();
            }
            ::usleep(500);
        }
        return false;
    }

    QString install, parameters;
};

} // namespace

// An import of one user stopped while its journal is on disk: the journal
// of another user was refused to every other run, and a print beside a
// running import failed. A live writer's journal is no unfinished write to
// undo: every user who may read the database prints, the import then goes
// on to its end.
TEST_F(SharedOffice, aStoppedImportLetsEveryoneElsePrint)
{
    const struct {
        const char *name;
        Layout layout;
        uid_t importer;
        std::vector<uid_t> printers;
    } rows[] = {
        {"group layout, alice imports", Layout::Group, Alice, {Bruno, 0, Carole}},
        {"sticky layout, root imports", Layout::Sticky, 0, {Alice, Bruno}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(layOut(row.layout, 2000));
        const QString list = priceList(QStringLiteral("7.77"));
        std::unique_ptr<QProcess> importing = startImport(row.importer, list);
        ASSERT_TRUE(stopWhileWriting(*importing)) << wait(*importing).messages.toStdString();
        for (uid_t printer : row.printers) {
            const Outcome printed = print(printer);
            EXPECT_EQ(printed.status, 0) << nameOf(printer).toStdString() << ": " << printed.messages.toStdString();
        }
        ::kill(programOf(*importing), SIGCONT);
        const Outcome imported = wait(*importing);
        EXPECT_EQ(imported.status, 0) << imported.messages.toStdString();
        EXPECT_EQ(integrity(parameters), QStringLiteral("ok"));
    }
}

// An import killed in the middle of a write: only its user could play the
// journal back, every other run ended 1 and the administrator's way out was
// to delete the journal by hand. The next run of a user who may write the
// database undoes the write, a print included; a user who may not is told
// whose journal it is and who recovers it.
TEST_F(SharedOffice, aKilledImportIsRecoveredByTheNextUserWhoMayWrite)
{
    const QString toldWhoRecovers = QStringLiteral("Un utilisateur qui peut écrire la base la rétablit");
    const struct {
        const char *name;
        Layout layout;
        uid_t importer;
        uid_t refused;   // may not write the database; nobody when 0
        uid_t recoverer; // prints
    } rows[] = {
        {"group layout: carole may not write, bruno's print recovers", Layout::Group, Alice, Carole, Bruno},
        {"sticky layout: alice may not write, root's print recovers", Layout::Sticky, 0, Alice, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(layOut(row.layout, 20000));
        const QString journal = parameters + QStringLiteral("-journal");
        const QString list = priceList(QStringLiteral("8.88"));
        std::unique_ptr<QProcess> importing = startImport(row.importer, list);
        ASSERT_TRUE(killWhileWriting(*importing)) << wait(*importing).messages.toStdString();

        const Outcome refused = print(row.refused);
        EXPECT_EQ(refused.status, 1) << refused.messages.toStdString();
        EXPECT_TRUE(refused.messages.contains(QLatin1Char('\'') + journal + QLatin1Char('\'')) &&
                    refused.messages.contains(QStringLiteral("(propriétaire %1)").arg(nameOf(row.importer))) &&
                    refused.messages.contains(toldWhoRecovers))
            << refused.messages.toStdString();
        EXPECT_TRUE(QFile::exists(journal)) << "the journal is left for a user who may write";

        const Outcome recovered = print(row.recoverer);
        EXPECT_EQ(recovered.status, 0) << recovered.messages.toStdString();
        EXPECT_FALSE(QFile::exists(journal));
        EXPECT_EQ(integrity(parameters), QStringLiteral("ok"));
        // The import starts again from the database as it was.
        const Outcome again = import(row.importer, list);
        EXPECT_EQ(again.status, 0) << again.messages.toStdString();
        EXPECT_EQ(integrity(parameters), QStringLiteral("ok"));
    }
}

// Files beside the parameter database that no run may be locked out by: a
// database in write-ahead-log mode read by bruno (his read left a log and an
// index of his that refused everyone else), and an empty index or a one-byte
// journal bruno put beside root's database in rollback mode. Each run in
// order, with its status.
TEST_F(SharedOffice, noReadOrPlantedFileLocksAnotherUserOut)
{
    enum class Plant { WriteAheadLog, EmptyIndex, OneByteJournal };
    struct Run {
        uid_t uid;
        bool import;
    };
    const struct {
        const char *name;
        Layout layout;
        Plant plant;
        std::vector<Run> runs;
    } rows[] = {
        {"sticky layout, write-ahead log: bruno reads, then alice and root",
         Layout::Sticky,
         Plant::WriteAheadLog,
         {{Bruno, false}, {Alice, false}, {0, false}, {0, true}, {Alice, false}}},
        {"group layout, write-ahead log: bruno reads, then alice and root",
         Layout::Group,
         Plant::WriteAheadLog,
         {{Bruno, false}, {Alice, false}, {0, false}, {Alice, true}}},
        {"sticky layout, bruno's empty index",
         Layout::Sticky,
         Plant::EmptyIndex,
         {{Alice, false}, {0, false}, {0, true}}},
        {"sticky layout, bruno's one-byte journal",
         Layout::Sticky,
         Plant::OneByteJournal,
         {{Alice, false}, {0, false}}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_NO_FATAL_FAILURE(layOut(row.layout));
        const QString list = priceList(QStringLiteral("9.99"));
        if (row.plant == Plant::WriteAheadLog) {
            ASSERT_NO_FATAL_FAILURE(switchToWriteAheadLog());
        } else {
            const QString side =
                parameters + (row.plant == Plant::EmptyIndex ? QStringLiteral("-shm") : QStringLiteral("-journal"));
            QFile f(side);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            if (row.plant == Plant::OneByteJournal)
                f.write("x");
            f.close();
            ASSERT_TRUE(own(side, Bruno, Bruno, 0644));
        }
        for (const Run &run : row.runs) {
            const Outcome said = run.import ? import(run.uid, list) : print(run.uid);
            EXPECT_EQ(said.status, 0) << nameOf(run.uid).toStdString() << (run.import ? " import: " : " print: ")
                                      << said.messages.toStdString();
        }
        EXPECT_EQ(integrity(parameters), QStringLiteral("ok"));
    }
}

// Two users printing while a third imports, ten times in a row: a print
// beside a running import failed one time in six.
TEST_F(SharedOffice, twoUsersPrintWhileAThirdImportsTenTimesInARow)
{
    ASSERT_NO_FATAL_FAILURE(layOut(Layout::Group, 2000));
    const QString journal = parameters + QStringLiteral("-journal");
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        const QString list = priceList(QStringLiteral("%1.5").arg(round + 10));
        std::unique_ptr<QProcess> importing = startImport(Alice, list);
        // The prints start once the import writes.
        QElapsedTimer clock;
        clock.start();
        while (!QFile::exists(journal) && importing->state() == QProcess::Running && clock.elapsed() < 60000)
            ::usleep(1000);
        std::unique_ptr<QProcess> prints[] = {startPrint(Bruno, round), startPrint(0, round)};
        const Outcome imported = wait(*importing);
        EXPECT_EQ(imported.status, 0) << "alice's import: " << imported.messages.toStdString();
        for (int i = 0; i < 2; ++i) {
            const uid_t printer = i == 0 ? Bruno : 0;
            const Outcome printed = wait(*prints[i]);
            EXPECT_EQ(printed.status, 0) << nameOf(printer).toStdString() << ": " << printed.messages.toStdString();
            EXPECT_TRUE(QFile::exists(pdfOf(printer, round))) << nameOf(printer).toStdString();
        }
    }
    EXPECT_EQ(integrity(parameters), QStringLiteral("ok"));
}
