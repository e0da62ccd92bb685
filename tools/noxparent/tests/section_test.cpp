// noxparent's start parameters and status, run as real processes with the
// test child noxchild: the --set values replace the job's section of the
// hand-over file in one write whatever their number, and reach the child as
// given; a child's failure is noxparent's.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kBin = QStringLiteral(NOX_BIN_DIR "/");

struct Outcome {
    int exitCode = -1;
    QStringList report; // what noxchild read
    int writes = 0;     // files renamed onto the hand-over file
    QString messages;   // noxparent's standard error
};

// noxparent with `sets` in the temporary folder `tmp`, starting noxchild,
// which reads `reads` ("Section:8:Key;...") and ends as `mode` says. Every write of the hand-over
// file renames a new file onto it, which inotify counts (the moves from the
// new files' own names are watched too: inotify merges identical events
// that follow each other).
Outcome runParent(const QString &tmp, const QStringList &sets, const QString &reads,
                  const QString &mode = QStringLiteral("done"))
{
    Outcome r;
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    EXPECT_GE(watch, 0);
    EXPECT_GE(inotify_add_watch(watch, QFile::encodeName(tmp).constData(), IN_MOVED_FROM | IN_MOVED_TO), 0);

    QStringList args{QStringLiteral("--tmp"), tmp, QStringLiteral("--section"), QStringLiteral("Job")};
    for (const QString &s : sets)
        args << QStringLiteral("--set") << s;
    args << kBin + QStringLiteral("noxchild");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("NOX_MESSAGES"), QStringLiteral("stderr"));
    env.insert(QStringLiteral("NOXCHILD_OUT"), tmp + QStringLiteral("report.txt"));
    env.insert(QStringLiteral("NOXCHILD_READ"), reads);
    env.insert(QStringLiteral("NOXCHILD_MODE"), mode);
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(kBin + QStringLiteral("noxparent"), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    r.exitCode = p.exitCode();
    r.messages = QString::fromUtf8(p.readAllStandardError());

    alignas(inotify_event) char buffer[64 * 1024];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;) {
        for (char *at = buffer; at < buffer + n;) {
            const auto *event = reinterpret_cast<const inotify_event *>(at);
            if ((event->mask & IN_MOVED_TO) && event->len > 0 && QByteArray(event->name) == "ProcNOX.tmp")
                ++r.writes;
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);

    QFile report(tmp + QStringLiteral("report.txt"));
    if (report.open(QIODevice::ReadOnly))
        r.report = QString::fromUtf8(report.readAll()).split('\n', Qt::SkipEmptyParts);
    report.remove();
    return r;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// Each --set value rewrote and synced the whole hand-over file: forty values
// made forty-one writes where one does.
TEST(NoxparentSection, theValuesReplaceTheSectionInOneWriteWhateverTheirNumber)
{
    QTemporaryDir dir;
    const QString tmp = dir.path() + QStringLiteral("/");
    const QString procFile = tmp + QStringLiteral("ProcNOX.tmp");
    QFile stale(procFile);
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("[Job]\nStale=old\nK1=old\n[Other]\nKeep=1\n");
    stale.close();

    const Outcome one = runParent(tmp, {QStringLiteral("K1=a")}, QStringLiteral("Job:8:K1;Job:8:Stale"));
    QStringList sets{QStringLiteral("K1=first"), QStringLiteral("Path=a=b")};
    for (int i = 2; i < 40; ++i)
        sets << QStringLiteral("K%1=v%1").arg(i);
    sets << QStringLiteral("k1=last");
    const Outcome forty =
        runParent(tmp, sets, QStringLiteral("Job:8:K1;Job:8:Path;Job:8:K39;Job:8:Stale;Other:8:Keep"));

    EXPECT_EQ(one.exitCode, 0);
    EXPECT_EQ(forty.exitCode, 0);
    EXPECT_GT(one.writes, 0);
    EXPECT_EQ(forty.writes, one.writes);
    for (const char *line : {"K1=a", "Stale="})
        EXPECT_TRUE(one.report.contains(QLatin1String(line))) << line << " in " << one.report.join(' ').toStdString();
    for (const char *line : {"K1=last", "Path=a=b", "K39=v39", "Stale=", "Keep=1"})
        EXPECT_TRUE(forty.report.contains(QLatin1String(line)))
            << line << " in " << forty.report.join(' ').toStdString();

    // A value that would add lines to the file is refused before anything is written or started.
    const QByteArray before = readFile(procFile);
    const Outcome refused =
        runParent(tmp, {QStringLiteral("K1=a"), QStringLiteral("K2=b\n[Other]")}, QStringLiteral("Job:8:K1"));
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_EQ(refused.writes, 0);
    EXPECT_TRUE(refused.report.isEmpty());
    EXPECT_EQ(readFile(procFile), before);
}

// A hand-over file that is a FIFO was blamed on "a line break" in the values,
// which held none; one that is a link to a folder was "Permission denied" or
// "Is a directory". Each is named for what it is, and nothing is started.
TEST(NoxparentSection, aHandOverFileThatIsNotARegularFileIsNamedForWhatItIs)
{
    const struct {
        const char *name;
        bool (*make)(const QByteArray &path);
        const char *said;
    } cases[] = {
        {"a FIFO", [](const QByteArray &p) { return ::mkfifo(p.constData(), 0600) == 0; },
         "n'est pas un fichier ordinaire mais un tube nommé (FIFO)"},
        {"a link to /dev/zero", [](const QByteArray &p) { return ::symlink("/dev/zero", p.constData()) == 0; },
         "n'est pas un fichier ordinaire mais un lien symbolique vers /dev/zero, un périphérique"},
        {"a link to a folder", [](const QByteArray &p) { return ::symlink("/", p.constData()) == 0; },
         "n'est pas un fichier ordinaire mais un lien symbolique vers /, un dossier"},
        {"a folder", [](const QByteArray &p) { return ::mkdir(p.constData(), 0700) == 0; },
         "n'est pas un fichier ordinaire mais un dossier"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString tmp = dir.path() + QStringLiteral("/");
        ASSERT_TRUE(c.make(QFile::encodeName(tmp + QStringLiteral("ProcNOX.tmp"))));
        const Outcome r = runParent(tmp, {QStringLiteral("K1=a")}, QStringLiteral("Job:8:K1"));
        EXPECT_EQ(r.exitCode, 1) << "2 is a wrong command line's alone";
        EXPECT_TRUE(r.report.isEmpty()) << "nothing started";
        EXPECT_TRUE(r.messages.contains(QStringLiteral("ProcNOX.tmp ") + QString::fromUtf8(c.said)))
            << r.messages.toStdString();
        EXPECT_FALSE(r.messages.contains(QStringLiteral("line break"))) << r.messages.toStdString();
    }
}

// A child that signalled its end and then exited with status 1 (its job
// failed: nothing written) was told on standard error only, and noxparent
// ended 0: a script running the child through it read success.
TEST(NoxparentSection, theStatusCarriesTheChildsFailure)
{
    QTemporaryDir dir;
    const QString tmp = dir.path() + QStringLiteral("/");
    const struct {
        const char *mode;
        int exitCode;
        const char *said; // on standard error
    } cases[] = {
        {"done", 0, nullptr},
        {"fail", 1, "noxchild ended with status 1"},
        {"silent", 1, "noxchild did not signal the end of its job"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mode);
        const Outcome r = runParent(tmp, {QStringLiteral("K1=a")}, QStringLiteral("Job:8:K1"), QLatin1String(c.mode));
        EXPECT_TRUE(r.report.contains(QStringLiteral("K1=a"))) << "the child ran its job";
        EXPECT_EQ(r.exitCode, c.exitCode) << r.messages.toStdString();
        if (c.said)
            EXPECT_TRUE(r.messages.contains(QLatin1String(c.said))) << r.messages.toStdString();
        else
            EXPECT_FALSE(r.messages.contains(QLatin1String("noxparent:"))) << r.messages.toStdString();
    }
}

// A hand-over file another process kept locked ended noxparent with status
// 2, which the README keeps for a wrong command line; a temporary folder
// that could not be made was said as "crÃ©Ã©" under LANG=C.UTF-8. Both are
// failures of the run (status 1), said once, accents as they are.
TEST(NoxparentSection, aLockedHandOverFileOrAFolderThatCannotBeMadeEndsWithStatusOne)
{
    QTemporaryDir dir;
    const QString tmp = dir.path() + QStringLiteral("/");
    const QString procFile = tmp + QStringLiteral("ProcNOX.tmp");
    QFile(procFile).open(QIODevice::WriteOnly);
    QProcess holder;
    holder.start(QStringLiteral("flock"), {procFile, QStringLiteral("sleep"), QStringLiteral("30")});
    ASSERT_TRUE(holder.waitForStarted());
    ::usleep(300000);
    const Outcome locked = runParent(tmp, {QStringLiteral("K1=a")}, QStringLiteral("Job:8:K1"));
    holder.kill();
    holder.waitForFinished();
    EXPECT_EQ(locked.exitCode, 1) << locked.messages.toStdString();
    EXPECT_TRUE(locked.messages.contains(QLatin1String("another process holds it locked")))
        << locked.messages.toStdString();
    EXPECT_TRUE(locked.report.isEmpty()) << "nothing started";

    // A plain file where the folder's parent should be: nothing can be made below it.
    QFile(tmp + QStringLiteral("file")).open(QIODevice::WriteOnly);
    const QString unmakeable = tmp + QStringLiteral("file/Tmp/user/");
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("NOX_MESSAGES"), QStringLiteral("stderr"));
    env.remove(QStringLiteral("LC_ALL"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(kBin + QStringLiteral("noxparent"), {QStringLiteral("--tmp"), unmakeable, QStringLiteral("--section"),
                                                 QStringLiteral("Job"), kBin + QStringLiteral("noxchild")});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString said = QString::fromUtf8(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 1) << said.toStdString();
    EXPECT_EQ(said.count(QLatin1String("noxparent:")), 1) << said.toStdString();
    EXPECT_TRUE(said.contains(unmakeable + QStringLiteral(" ne peut pas être créé : "))) << said.toStdString();
    EXPECT_FALSE(said.contains(QChar(0xC3))) << "no letter encoded twice: " << said.toStdString();
}
