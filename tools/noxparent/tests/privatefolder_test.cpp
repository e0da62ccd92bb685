// The temporary folder noxparent writes the job into, run as real processes
// with a co-worker (another uid, through setpriv) who can create folders in
// the installation's shared "Tmp/": only a folder of this user's alone is
// taken; anything else is refused, naming it with its owner and its mode,
// before anything is written or started.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <iostream>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kBin = QStringLiteral(NOX_BIN_DIR "/");
constexpr uid_t kCoWorker = 65534; // nobody

QString me()
{
    const passwd *entry = ::getpwuid(::geteuid());
    return entry ? QString::fromLocal8Bit(entry->pw_name) : QString::number(::geteuid());
}

int modeOf(const QString &path)
{
    struct stat st {
    };
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Runs `command` through the shell as the co-worker.
bool asCoWorker(const QString &command)
{
    const QString id = QString::number(kCoWorker);
    return QProcess::execute(QStringLiteral("setpriv"),
                             {"--reuid=" + id, "--regid=" + id, "--clear-groups", "sh", "-c", command}) == 0;
}

} // namespace

// The co-worker made "Tmp/root/" 0777 with "ProcNOX.tmp" a dangling link into
// a folder only root may enter: root's noxparent created a root-owned file
// there through the link (the lock file's O_CREAT) and the co-worker read
// root's whole job. A folder of another user, one others may read, or a link
// in its place were taken as well; so was any of them named by GtCheminTmp.
TEST(NoxparentFolder, aTemporaryFolderThatIsNotThisUsersAloneIsRefused)
{
    enum class Make { CoWorkersOpenFolder, OtherUsersFolder, OwnOpenFolder, LinkToOwnFolder, Missing };
    const struct {
        const char *name;
        Make make;
        bool imposed; // named by GtCheminTmp instead of found under the installation
        bool root;    // needs root
        QString said; // besides the folder's name; empty: taken
    } cases[] = {
        {"the co-worker's Tmp/<user> open to all", Make::CoWorkersOpenFolder, false, true,
         "(propriétaire nobody (uid 65534), droits 0777)"},
        {"another user's Tmp/<user>", Make::OtherUsersFolder, false, true, "(propriétaire nobody (uid 65534), droits 0700)"},
        {"our Tmp/<user> others may read", Make::OwnOpenFolder, false, false,
         "(propriétaire " + me() + " (uid " + QString::number(::geteuid()) + "), droits 0755)"},
        {"a link in place of Tmp/<user>", Make::LinkToOwnFolder, false, false, "est un lien symbolique"},
        {"GtCheminTmp naming the co-worker's open folder", Make::CoWorkersOpenFolder, true, true,
         "(propriétaire nobody (uid 65534), droits 0777)"},
        {"GtCheminTmp naming a link", Make::LinkToOwnFolder, true, false, "est un lien symbolique"},
        {"a missing Tmp/<user>", Make::Missing, false, false, QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.root && ::geteuid() != 0) {
            std::cout << "[ SKIPPED ] " << c.name << ": needs root to act as another user\n";
            continue;
        }
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ::chmod(QFile::encodeName(dir.path()).constData(), 0711); // the co-worker may pass through
        const QString install = dir.filePath(QStringLiteral("inst")) + '/';
        const QString shared = install + QStringLiteral("Tmp/");
        ASSERT_TRUE(QDir().mkpath(shared));
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), 01777), 0);
        ASSERT_TRUE(QFile::link(kBin + QStringLiteral("noxchild"), install + QStringLiteral("noxchild")));
        // Where the co-worker's link leads: a folder only its owner may enter.
        const QString secret = dir.filePath(QStringLiteral("secret"));
        ASSERT_EQ(::mkdir(QFile::encodeName(secret).constData(), 0700), 0);
        const QString stolen = secret + QStringLiteral("/stolen");

        const QString folder = c.imposed ? shared + QStringLiteral("imposed") : shared + me();
        const QByteArray name = QFile::encodeName(folder);
        switch (c.make) {
        case Make::CoWorkersOpenFolder:
            ASSERT_TRUE(
                asCoWorker(QStringLiteral("mkdir -m 0777 '%1' && ln -s '%2' '%1/ProcNOX.tmp'").arg(folder, stolen)));
            break;
        case Make::OtherUsersFolder:
            ASSERT_EQ(::mkdir(name.constData(), 0700), 0);
            ASSERT_EQ(::symlink(QFile::encodeName(stolen).constData(), (name + "/ProcNOX.tmp").constData()), 0);
            ASSERT_EQ(::chown(name.constData(), kCoWorker, kCoWorker), 0);
            break;
        case Make::OwnOpenFolder:
            ASSERT_EQ(::mkdir(name.constData(), 0700), 0);
            ASSERT_EQ(::chmod(name.constData(), 0755), 0);
            break;
        case Make::LinkToOwnFolder:
            ASSERT_EQ(::mkdir(QFile::encodeName(secret + QStringLiteral("/mine")).constData(), 0700), 0);
            ASSERT_TRUE(QFile::link(secret + QStringLiteral("/mine"), folder));
            break;
        case Make::Missing:
            break;
        }
        const int modeBefore = modeOf(folder);

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("NOX_MESSAGES"), QStringLiteral("stderr"));
        env.insert(QStringLiteral("NOXCHILD_OUT"), dir.filePath(QStringLiteral("report.txt")));
        env.insert(QStringLiteral("NOXCHILD_READ"), QStringLiteral("Job:8:K1"));
        env.insert(QStringLiteral("NOXCHILD_MODE"), QStringLiteral("done"));
        env.remove(QStringLiteral("GtCheminTmp"));
        if (c.imposed)
            env.insert(QStringLiteral("GtCheminTmp"), folder);
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(kBin + QStringLiteral("noxparent"),
                {QStringLiteral("--section"), QStringLiteral("Job"), QStringLiteral("--set"), QStringLiteral("K1=a"),
                 install + QStringLiteral("noxchild")});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString messages = QString::fromUtf8(p.readAllStandardError());
        const bool childRan = QFile::exists(dir.filePath(QStringLiteral("report.txt")));

        EXPECT_FALSE(QFileInfo::exists(stolen)) << "nothing is created through the link";
        if (c.said.isEmpty()) {
            EXPECT_EQ(p.exitCode(), 0) << messages.toStdString();
            EXPECT_TRUE(childRan);
            EXPECT_EQ(modeOf(folder), 0700);
            continue;
        }
        EXPECT_EQ(p.exitCode(), 1) << messages.toStdString();
        EXPECT_FALSE(childRan) << "nothing is started";
        EXPECT_TRUE(messages.contains(folder) && messages.contains(c.said)) << messages.toStdString();
        EXPECT_EQ(modeOf(folder), modeBefore) << "the folder is left as it was";
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/ProcNOX.tmp")) &&
                     !QFileInfo(folder + QStringLiteral("/ProcNOX.tmp")).isSymLink())
            << "no hand-over file is written there";
    }
}
