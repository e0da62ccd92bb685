// An office installation as an administrator lays it out (noxinstall as root,
// in the group or the sticky layout) and another member of staff uses it: a
// second user (another uid through setpriv, umask 002; in the group layout
// a member of the installation's group) runs foliopress, lotcourier and
// tariffeed through noxparent (an import into the databases in the group
// layout; in the sticky layout, where only the administrator writes them, an
// import that lists what matched nothing). Each ends 0 with its output and
// no box about a folder, and nothing new appears under DATA: the builder laid out
// every folder and file the programs' start-up would make, and noxparent
// filled the user's own temporary folder with the fabrication data.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kBin = QStringLiteral(NOX_BIN_DIR "/");
constexpr uid_t kStaff = 65534; // nobody
constexpr gid_t kOffice = 4242; // the installation's group (group layout)

// Every path below `dir`, folders included.
QStringList treeOf(const QString &dir)
{
    QStringList paths;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths << it.next();
    paths.sort();
    return paths;
}

struct StaffRun {
    int exitCode = -1;
    QString messages;
};

// noxparent `args` as the member of staff, umask 002, with its messages on
// standard error.
StaffRun asStaff(const QStringList &args, const QString &home)
{
    QStringList command{QStringLiteral("--reuid=%1").arg(kStaff),
                        QStringLiteral("--regid=%1").arg(kStaff),
                        QStringLiteral("--groups=%1").arg(kOffice),
                        QStringLiteral("sh"),
                        QStringLiteral("-c"),
                        QStringLiteral("umask 002; exec \"$0\" \"$@\""),
                        kBin + QStringLiteral("noxparent")};
    command << args;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("NOX_MESSAGES"), QStringLiteral("stderr"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("VISUAL"), QStringLiteral("true")); // the import's list is "shown"
    env.remove(QStringLiteral("XDG_RUNTIME_DIR"));
    env.remove(QStringLiteral("GtCheminTmp"));
    QProcess p;
    p.setProcessEnvironment(env);
    p.setWorkingDirectory(home);
    p.start(QStringLiteral("setpriv"), command);
    StaffRun r;
    if (!p.waitForFinished(180000))
        p.kill();
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.messages = QString::fromUtf8(p.readAllStandardError());
    return r;
}

} // namespace

TEST(OfficeInstallation, aSecondUserRunsEveryProgramInEitherLayoutAndMakesNothingUnderData)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to lay out the installation as its administrator and run a second user";
    for (const char *layout : {"--group", "--sticky"}) {
        SCOPED_TRACE(layout);
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0755), 0);
        const QString install = dir.filePath(QStringLiteral("inst")) + '/';
        QStringList installArgs{install, QStringLiteral("--demo"), QLatin1String(layout)};
        if (QLatin1String(layout) == QLatin1String("--group"))
            installArgs << QString::number(kOffice);
        QProcess builder;
        builder.start(kBin + QStringLiteral("noxinstall"), installArgs);
        ASSERT_TRUE(builder.waitForFinished(120000));
        ASSERT_EQ(builder.exitCode(), 0) << builder.readAllStandardError().toStdString();

        const QString home = dir.filePath(QStringLiteral("home"));
        ASSERT_TRUE(QDir().mkpath(home + QStringLiteral("/out")));
        ASSERT_EQ(::chown(QFile::encodeName(home).constData(), kStaff, kStaff), 0);
        ASSERT_EQ(::chown(QFile::encodeName(home + QStringLiteral("/out")).constData(), kStaff, kStaff), 0);
        const QStringList dataBefore = treeOf(install + QStringLiteral("DATA"));

        const struct {
            const char *program;
            QStringList args;
            const char *output; // in the user's home; nullptr: the message alone
            const char *said;
        } runs[] = {
            {"foliopress",
             {"--section", "Foliopress", "--set", "IdDossier=1", "--set", "NomPDF_Force=" + home + "/dossier.pdf"},
             "dossier.pdf",
             nullptr},
            {"lotcourier",
             {"--section", "Interfaces", "--set", "IdDossier=1", "--set", "Path=" + home + "/out/"},
             "out/DT_Villa Les Tilleuls.xml",
             nullptr},
            // The group's members import into the databases; in the sticky
            // layout only the administrator may write them, and a member's
            // import lists what matched nothing in its own folder.
            {"tariffeed", {"--section", "Interfaces"}, nullptr, "terminé"},
        };
        const bool group = QLatin1String(layout) == QLatin1String("--group");
        QFile source(home + QStringLiteral("/tarif.txt"));
        ASSERT_TRUE(source.open(QIODevice::WriteOnly));
        source.write("REF=XYZ-404\nPRIX=3\n");
        source.close();
        ASSERT_EQ(::chown(QFile::encodeName(source.fileName()).constData(), kStaff, kStaff), 0);
        for (const auto &run : runs) {
            SCOPED_TRACE(run.program);
            QStringList args = run.args;
            const bool prices = QLatin1String(run.program) == QLatin1String("tariffeed");
            if (prices && !group)
                args << QStringLiteral("--set") << "Path=" + home + '/' << QStringLiteral("--set")
                     << QStringLiteral("FileName=tarif.txt") << QStringLiteral("--set")
                     << QStringLiteral("Parameters=2");
            args << install + QLatin1String(run.program);
            if (prices && group)
                args << install + QStringLiteral("Trf/ImportPrix.MDB");
            const StaffRun r = asStaff(args, home);
            EXPECT_EQ(r.exitCode, 0) << r.messages.toStdString();
            EXPECT_FALSE(r.messages.contains(QLatin1String("Problem with"))) << r.messages.toStdString();
            EXPECT_FALSE(r.messages.contains(QLatin1String("ne peut pas être créé"))) << r.messages.toStdString();
            if (run.output) {
                EXPECT_TRUE(QFile::exists(home + '/' + QLatin1String(run.output))) << run.output;
            }
            if (run.said) {
                EXPECT_TRUE(r.messages.contains(QString::fromUtf8(run.said))) << r.messages.toStdString();
            }
        }
        // The runs' own files went to the user's temporary folder and home.
        EXPECT_TRUE(QFile::exists(install + QStringLiteral("Tmp/nobody/FabTMP.MDB")));
        if (!group) {
            EXPECT_TRUE(QFile::exists(install + QStringLiteral("Tmp/nobody/NonTrouve.txt")));
        }
        QStringList dataAfter = treeOf(install + QStringLiteral("DATA"));
        // The databases' journals come and go with each write; none stays.
        EXPECT_EQ(dataAfter, dataBefore);
    }
}
