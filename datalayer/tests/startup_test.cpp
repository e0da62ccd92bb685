// Start-up: folders in normal and terminal-server mode, the temporary folder,
// folders named by flags, the failures that end the program, the program
// variants, and the two small routines (date literal, user name).
#include "datalayer/parameters/ParameterDatabase.h"
#include "datalayer/startup/Folders.h"
#include "datalayer/startup/ObjectCodes.h"
#include "datalayer/startup/Startup.h"
#include "datalayer/startup/SystemDatabase.h"
#include "datalayer/tests/support/DataLayerTest.h"

#include "framework/StartupState.h"
#include "framework/data/DataLayerLink.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/ProgramInfo.h"
#include "platform/os/tests/QtPrinters.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <cerrno>
#include <cstring>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

using namespace datalayer;
using datalayertest::writeFile;

namespace {

int modeOf(const QString &path)
{
    struct stat st {
    };
    return lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
}

} // namespace

TEST(StartupRoutines, jetDateLiteralOfDatesAndOtherValues)
{
    const struct {
        QVariant value;
        const char *literal;
    } cases[] = {
        {QDate(2008, 3, 7), "#3/7/2008#"},
        {QDate(2008, 12, 1), "#12/1/2008#"},
        {QDateTime(QDate(2004, 3, 5), QTime(23, 59, 59)), "#3/5/2004#"},
        {QStringLiteral("2008-03-07"), "#3/7/2008#"},          // as the databases store a date
        {QStringLiteral("2008-03-07 10:11:12"), "#3/7/2008#"}, // and a date with its time
        {QStringLiteral("2008-03-07T10:11:12"), "#3/7/2008#"},
        {QDate(99, 1, 2), "#1/2/0099#"},
        {QStringLiteral("not a date"), ""},
        {QStringLiteral("2008-02-30"), ""},
        {QVariant(20080307), ""},
        {QVariant(), ""},
        {QDate(), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(z_DateJet(c.value), QString::fromLatin1(c.literal)) << c.value.toString().toStdString();
}

TEST(StartupRoutines, terminalServerUserNeedsTerminalServicesOrTheMarker)
{
    const struct {
        const char *tsname;
        bool terminalServices;
        const char *user;
    } cases[] = {
        {"", false, ""},      {"", true, ""},         {"§VK", false, "§VK"},
        {"§VK", true, "§VK"}, {"§vk", false, ""}, // the marker is compared exactly
        {" bob ", false, ""}, {" bob ", true, "BOB"}, {"   ", true, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(terminalServerUser(QString::fromUtf8(c.tsname), c.terminalServices), QString::fromUtf8(c.user))
            << c.tsname << " " << c.terminalServices;
}

class Startup : public datalayertest::InstallationTest
{
};

TEST_F(Startup, resolvesEveryFolderOfAnInstallation)
{
    ASSERT_TRUE(start());
    const QString r = root();
    const QString tmp = r + "Tmp/" + z_GetUserName() + "/";
    const struct {
        const QString &global;
        QString expected;
    } folders[] = {
        {CheminProgramme, r},
        {CheminSysteme, r + "System/"},
        {CheminMdb, r + "System/Mdb/"},
        {CheminReports, r + "System/Reports/"},
        {CheminConvert, r + "System/Convert/"},
        {CheminAide, r + "System/doc/fr/"},
        {CheminDiffRec, r + "Trf/Diff_REC/"},
        {CheminDataUser, r + "DataUser/"},
        {CheminTmp, tmp},
        {CheminTrf, r + "Trf/"},
        {FichierUser, r + "DataUser/USERnox.dat"},
        {FichierVarEnvStation, r + "DataUser/VarENV_Station.dat"},
        {FichierTmp, tmp + "TmpNOX.tmp"},
        {FichierLockStation, tmp + "_LOCK.LCK"},
        {FichierCopie, r + "Trf/CopyNOX.MDB"},
        {FichierBibli, r + "Trf/BibliNOX.MDB"},
        {CheminData, r + "DATA/"},
        {CheminImages, r + "DATA/Images/"},
        {CheminStyles, r + "DATA/Scripts/Styles/"},
        {CheminScenarios, r + "DATA/Scripts/Scenarios/"},
        {CheminTarifs, r + "DATA/Tarifs/"},
        {CheminConfig, r + "DATA/Config/"},
        {CheminCnc, r + "DATA/CncFiles/"},
        {CheminSuivi, r + "DATA/Suivi/"},
        {CheminWord, r + "DATA/Word/"},
        {CheminCoupesWMF, r + "DATA/CoupesWMF/"},
        {FichierSoc, r + "DATA/Config/SOCnox.dat"},
        {FichierConfigEx, r + "DATA/Config/ConfigEx.dat"},
        {FichierVarEnvSociete, r + "DATA/Config/VarENV_Societe.dat"},
        {FichierDroits, r + "DATA/Config/Rights.NOX"},
        {FichierCompteurs, r + "DATA/Config/Compteurs.DAT"},
        {CheminArchive, r + "ARCHIVE/"},
        {FichierArchive, r + "ARCHIVE/ARCHNOX.MDB"},
        {CheminPDF, r + "PDF/"},
        {FichierUDL, ""},
        {UtilisateurTS, ""},
    };
    for (const auto &f : folders)
        EXPECT_EQ(f.global, f.expected);
    for (const QString &folder : {CheminDiffRec, CheminTmp, CheminImages, CheminStyles, CheminScenarios, CheminTarifs,
                                  CheminCnc, CheminSuivi, CheminWord, CheminCoupesWMF, r + "DATA/Locks/", CheminAide})
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    EXPECT_EQ(modeOf(CheminTmp), 0700);
    // Copied from the program folder's templates.
    EXPECT_TRUE(QFileInfo::exists(CheminSuivi + "TAnox.mdb"));
    EXPECT_TRUE(QFileInfo::exists(FichierDroits));

    // The framework sees the same folders and reads flags and dates through us.
    EXPECT_EQ(framework::CheminTmp, CheminTmp);
    EXPECT_EQ(framework::sys_FlagGet("S_Log_CheminPDF").toString(), r + "PDF/");
    EXPECT_EQ(framework::z_DateJet(QDate(2008, 3, 7)), "#3/7/2008#");
    EXPECT_EQ(framework::CodeProgramme, 13);
    // Both spellings of the variable name the final temporary folder.
    EXPECT_EQ(qEnvironmentVariable("GtCheminTMP"), CheminTmp);
    EXPECT_EQ(qEnvironmentVariable("GtCheminTmp"), CheminTmp);

    EXPECT_TRUE(CodesObjetsCharges);
    EXPECT_NE(CodeTraversesDormant, 0);
    EXPECT_EQ(sys_InterfaceNom(999), "Foliopress");
    EXPECT_TRUE(
        QRegularExpression("^v\\d+\\.\\d+\\.\\d+ \\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d$").match(VersionTexte).hasMatch())
        << VersionTexte.toStdString();
    EXPECT_FALSE(ModeBdLocal);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

TEST_F(Startup, flagsComeFromBothSettingsFiles)
{
    station("S_Log_LangueEcran", "3");
    company("E_Divers_TypeSeparateurCSV", "2");
    station("S_Log_NomProgBRENK_MR", root() + "System/Mdb/System_NOX.mdb"); // an existing file
    station("S_Log_NomProgBRENK_3D", root() + "missing.exe");
    ASSERT_TRUE(start());
    EXPECT_EQ(framework::LangueEcran, 3);
    EXPECT_EQ(CheminAide, root() + "System/doc/Ang/");
    EXPECT_EQ(framework::SeparateurCSV, "\t");
    EXPECT_TRUE(PresenceProgBRENK_MR);
    EXPECT_FALSE(PresenceProgBRENK_3D);
}

TEST_F(Startup, programVariantsDifferAsTheProgramsDo)
{
    company("E_Prix_Caclul_Precision", "4");
    ASSERT_TRUE(start(Program::Foliopress));
    EXPECT_EQ(PrecisionCalculPrix, 4);
    par_OpenDB();
    EXPECT_TRUE(RsCPConfig && RsMessage);
    EXPECT_FALSE(Variant.decorJoinedIsColourOnly);

    for (Program other : {Program::Lotcourier, Program::Tariffeed}) {
        restart();
        ASSERT_TRUE(start(other));
        EXPECT_EQ(PrecisionCalculPrix, 0) << Variant.name.toStdString();
        par_OpenDB();
        EXPECT_TRUE(RsRempTec);
        EXPECT_FALSE(RsCPConfig || RsMessage) << Variant.name.toStdString();
        EXPECT_TRUE(Variant.decorJoinedIsColourOnly);
    }
}

TEST_F(Startup, dataFolderFlag)
{
    QDir().mkpath(root() + "Elsewhere");
    const struct {
        QString value;
        QString data;
    } cases[] = {
        {"", root() + "DATA/"},
        {"\\", root() + "DATA/"},
        {root() + "Elsewhere", root() + "Elsewhere/"},
        {root() + "Elsewhere/", root() + "Elsewhere/"},
    };
    for (const auto &c : cases) {
        restart();
        station("S_Log_CheminBD", c.value);
        ASSERT_TRUE(start()) << c.value.toStdString();
        EXPECT_EQ(CheminData, c.data);
        EXPECT_EQ(FichierSoc, c.data + "Config/SOCnox.dat");
    }
}

TEST_F(Startup, missingDataFolderEndsWithoutCreatingIt)
{
    station("S_Log_CheminBD", root() + "NoData");
    EXPECT_FALSE(start());
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(shown("Chemin data '" + root() + "NoData/' not found"));
    EXPECT_FALSE(QFileInfo::exists(root() + "NoData"));
}

TEST_F(Startup, pdfArchiveAndDataLinkFlags)
{
    station("S_Log_CheminPDF", "");
    station("S_Log_CheminARCHIVE", root() + "Arch/Deep");
    writeFile(root() + "DataUser/VivoRAD.UDL", "[oledb]\r\n");
    ASSERT_TRUE(start());
    EXPECT_EQ(CheminPDF, "");
    EXPECT_EQ(CheminArchive, root() + "Arch/Deep/");
    EXPECT_TRUE(QFileInfo(CheminArchive).isDir());
    EXPECT_EQ(FichierArchive, CheminArchive + "ARCHNOX.MDB");
    // An empty data-link flag takes the user data folder's file when present.
    EXPECT_EQ(FichierUDL, root() + "DataUser/VivoRAD.UDL");
}

TEST_F(Startup, configuredDataLinkFileThatIsMissingEnds)
{
    station("S_Log_FichierUDL", root() + "Gone.UDL");
    EXPECT_FALSE(start());
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(shown("Fichier '" + root() + "Gone.UDL' n'existe pas!"));
}

TEST_F(Startup, reportsFolderMovesToTheDataFolderOnlyWhenItHoldsAFile)
{
    QDir().mkpath(root() + "DATA/Reports");
    ASSERT_TRUE(start());
    EXPECT_EQ(CheminReports, root() + "System/Reports/");

    restart();
    writeFile(root() + "DATA/Reports/Devis.rpt", "x");
    ASSERT_TRUE(start());
    EXPECT_EQ(CheminReports, root() + "DATA/Reports/");
}

TEST_F(Startup, imposedTemporaryFolder)
{
    const QString own = root() + "Tmp/" + z_GetUserName() + "/";
    // A folder of this user's alone, as the parent makes it.
    ASSERT_EQ(::mkdir(QFile::encodeName(root() + "Parent").constData(), 0700), 0);
    // The parent's hand-over file lies in the folder it imposes.
    writeFile(root() + "Parent/ProcNOX.tmp", "[Parent Process]\nBdLocal=-1\n");
    for (const QString &value : {root() + "Parent", root() + "Parent/"}) {
        restart();
        qputenv("GtCheminTmp", value.toLocal8Bit());
        ASSERT_TRUE(start()) << value.toStdString();
        EXPECT_EQ(CheminTmp, root() + "Parent/");
        EXPECT_EQ(FichierLockStation, root() + "Parent/_LOCK.LCK");
        EXPECT_EQ(FichierTmp, own + "TmpNOX.tmp"); // named before the imposed folder is taken
        EXPECT_EQ(qEnvironmentVariable("GtCheminTMP"), root() + "Parent/");
        EXPECT_EQ(qEnvironmentVariable("GtCheminTmp"), root() + "Parent/");
        EXPECT_TRUE(ModeBdLocal);
    }

    // The other spelling, as a parent of this suite also sets it.
    restart();
    qputenv("GtCheminTMP", (root() + "Parent").toLocal8Bit());
    ASSERT_TRUE(start());
    EXPECT_EQ(CheminTmp, root() + "Parent/");
}

TEST_F(Startup, imposedTemporaryFolderThatIsMissingEnds)
{
    qputenv("GtCheminTmp", (root() + "NoTmp").toLocal8Bit());
    EXPECT_FALSE(start());
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(shown("Problem with '" + root() + "NoTmp'"));
    EXPECT_FALSE(QFileInfo::exists(root() + "NoTmp"));
}

// The temporary folder holds the hand-over file and the lock file. One that
// another user made or may enter (a co-worker's "Tmp/root/" open to all,
// with the hand-over file a link of theirs), or a link, was taken: the
// hand-over went where they chose. Our own folder or one the parent imposes:
// refused, naming the folder, its owner and its mode, and the run ends 1.
TEST_F(Startup, temporaryFolderThatIsNotThisUsersAloneIsRefused)
{
    const QString own = root() + "Tmp/" + z_GetUserName();
    const QString imposed = root() + "Parent";
    const QString target = root() + "Target";
    constexpr uid_t other = 65534; // nobody
    const QString me = platform::ownerText(geteuid());
    const struct {
        const char *name;
        bool imposed;
        bool link;
        bool otherUser;
        mode_t mode;
        QString said; // besides the folder's name
    } cases[] = {
        {"own folder left open", false, false, false, 0707, "(propriétaire " + me + ", droits 0707)"},
        {"own folder others may read", false, false, false, 0755, "(propriétaire " + me + ", droits 0755)"},
        {"own folder made by another user, open to all", false, false, true, 0777,
         "(propriétaire nobody (uid 65534), droits 0777)"},
        {"own folder made by another user, closed", false, false, true, 0700,
         "(propriétaire nobody (uid 65534), droits 0700)"},
        {"own folder a link to a private folder", false, true, false, 0700, "est un lien symbolique"},
        {"imposed folder of another user, open to all", true, false, true, 0777,
         "(propriétaire nobody (uid 65534), droits 0777)"},
        {"imposed folder others may read", true, false, false, 0755, "(propriétaire " + me + ", droits 0755)"},
        {"imposed folder a link to a private folder", true, true, false, 0700, "est un lien symbolique"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherUser && ::geteuid() != 0) {
            std::cout << "[ SKIPPED ] " << c.name << ": needs root to give a folder to another user\n";
            continue;
        }
        restart();
        for (const QString &path : {own, imposed, target}) {
            QFile::remove(path);
            QDir(path).removeRecursively();
        }
        const QString folder = c.imposed ? imposed : own;
        const QByteArray real = QFile::encodeName(c.link ? target : folder);
        ASSERT_EQ(::mkdir(real.constData(), 0700), 0);
        ASSERT_EQ(::chmod(real.constData(), c.mode), 0);
        if (c.otherUser) {
            ASSERT_EQ(::chown(real.constData(), other, other), 0);
        }
        if (c.link) {
            ASSERT_TRUE(QFile::link(target, folder));
        }
        // The co-worker's hand-over file: a dangling link to where they read.
        const QString planted = target + "-read";
        ASSERT_EQ(
            ::symlink(QFile::encodeName(planted).constData(), QFile::encodeName(folder + "/ProcNOX.tmp").constData()),
            0);
        if (c.imposed)
            qputenv("GtCheminTmp", QFile::encodeName(folder));
        EXPECT_FALSE(start());
        EXPECT_EQ(ends, 1);
        EXPECT_TRUE(shown(folder)) << messages.join('\n').toStdString();
        EXPECT_TRUE(shown(c.said)) << messages.join('\n').toStdString();
        EXPECT_FALSE(QFileInfo::exists(planted));
        qunsetenv("GtCheminTmp");
    }

    // A folder of this user's alone serves, and a missing one is made so.
    restart();
    QFile::remove(own);
    QDir(own).removeRecursively();
    ASSERT_TRUE(start());
    EXPECT_EQ(modeOf(own), 0700);
}

TEST_F(Startup, terminalServerModeByEnvironment)
{
    const struct {
        const char *tsname; // null: unset
        bool terminalServices;
        const char *user; // empty: normal mode
    } cases[] = {
        {nullptr, false, ""}, {nullptr, true, ""}, {"§VK", false, "§VK"}, {" bob ", false, ""}, {" bob ", true, "BOB"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.tsname ? c.tsname : "(unset)") + (c.terminalServices ? " with TS" : ""));
        restart();
        if (c.tsname)
            qputenv("TSNAME", c.tsname);
        else
            qunsetenv("TSNAME");
        if (c.terminalServices)
            qputenv("SSH_CONNECTION", "10.0.0.1 5000 10.0.0.2 22");
        else
            qunsetenv("SSH_CONNECTION");
        answers = {platform::AnswerYes}; // create the user's settings file
        ASSERT_TRUE(start());
        const QString user = QString::fromUtf8(c.user);
        EXPECT_EQ(UtilisateurTS, user);
        if (user.isEmpty()) {
            EXPECT_EQ(CheminDataUser, root() + "DataUser/");
            // A name that does not turn the mode on is not passed on.
            if (c.tsname) {
                EXPECT_EQ(qgetenv("TSNAME"), QByteArray());
            }
        } else {
            const QString home = root() + "TS/" + user + "/";
            EXPECT_EQ(RacineTS, root() + "TS/");
            EXPECT_EQ(CheminUtilisateurTS, home);
            EXPECT_EQ(CheminDataUser, home + "DataUser/");
            EXPECT_EQ(CheminTmp, home + "Tmp/");
            EXPECT_EQ(CheminTrf, home + "Trf/");
            EXPECT_EQ(CheminDiffRec, root() + "Trf/Diff_REC/");
            EXPECT_TRUE(QFileInfo::exists(home + "DataUser/USERnox.dat"));
            EXPECT_EQ(modeOf(CheminTmp), 0700);
        }
    }
}

TEST_F(Startup, terminalServerUserFolders)
{
    qputenv("SSH_CONNECTION", "10.0.0.1 5000 10.0.0.2 22");

    // The user's name becomes one folder, never a path.
    qputenv("TSNAME", "../../etc");
    answers = {platform::AnswerYes};
    ASSERT_TRUE(start());
    EXPECT_EQ(CheminUtilisateurTS, root() + "TS/_._.._ETC/");

    // A root given by TSPATH must exist.
    restart();
    qputenv("TSNAME", "bob");
    qputenv("TSPATH", (root() + "NoRoot").toLocal8Bit());
    EXPECT_FALSE(start());
    EXPECT_TRUE(shown("Problem with '" + root() + "NoRoot/'"));
    EXPECT_FALSE(QFileInfo::exists(root() + "NoRoot"));

    // Refusing to create the user's settings file ends the program.
    restart();
    QDir().mkpath(root() + "Homes");
    qputenv("TSPATH", (root() + "Homes").toLocal8Bit());
    answers = {platform::AnswerNo};
    EXPECT_FALSE(start());
    EXPECT_TRUE(shown("Fichier '" + root() + "Homes/BOB/DataUser/USERnox.dat' n'existe pas! Créer?"));
    EXPECT_FALSE(QFileInfo::exists(root() + "Homes/BOB/DataUser/USERnox.dat"));

    // The copy becomes the user's own, trusted file: a shared one others may
    // write was copied all the same, a co-worker's settings made the user's.
    restart();
    const QByteArray shared = QFile::encodeName(root() + "DataUser/USERnox.dat");
    ASSERT_EQ(::chmod(shared.constData(), 0666), 0);
    answers = {platform::AnswerYes};
    EXPECT_FALSE(start());
    EXPECT_TRUE(shown("Le fichier " + root() + "DataUser/USERnox.dat (propriétaire "));
    EXPECT_TRUE(shown("mode 0666)"));
    EXPECT_FALSE(QFileInfo::exists(root() + "Homes/BOB/DataUser/USERnox.dat"));
    ASSERT_EQ(::chmod(shared.constData(), 0644), 0);

    // Without the installation's own settings file there is nothing to copy.
    restart();
    QFile::remove(root() + "DataUser/USERnox.dat");
    answers = {platform::AnswerYes};
    EXPECT_FALSE(start());
    EXPECT_TRUE(shown("Fichier '" + root() + "DataUser/USERnox.dat' n'existe pas!"));
}

TEST_F(Startup, missingOrForeignSystemDatabaseEnds)
{
    const QString system = root() + "System/Mdb/System_NOX.mdb";
    QFile::remove(system);
    EXPECT_FALSE(start());
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(shown(system));
    EXPECT_FALSE(QFileInfo::exists(system));

    restart();
    writeFile(system, "Standard Jet DB\n this is not SQLite");
    EXPECT_FALSE(start());
    EXPECT_TRUE(shown(system));
}

TEST_F(Startup, databaseForAnotherVersionInTheScreenLanguage)
{
    const struct {
        int language;
        const char *text;
    } cases[] = {
        {1, "La base de données X.MDB n'est pas correcte pour cette version."},
        {18, "La base de données X.MDB n'est pas correcte pour cette version."},
        {4, "De database X.MDB is niet correct voor deze versie."},
        {5, "The database X.MDB is not correct for this version."},
    };
    for (const auto &c : cases) {
        framework::LangueEcran = c.language;
        messages.clear();
        EXPECT_THROW(z_BaseIncorrecte("X.MDB"), platform::ProgramEnded);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].endsWith(QString::fromUtf8(c.text))) << messages[0].toStdString();
    }
}

// A user who may not write DATA met one English "Problem with" box per data
// subfolder, none with a reason. Folders that cannot be made are said
// together, once, in French with the system's reason; the run goes on.
TEST_F(Startup, dataFoldersThatCannotBeMadeAreSaidOnceWithTheirReason)
{
    // A plain file in the way of each: the reason is the same for every user.
    for (const char *name : {"Images", "Locks", "Tarifs", "CncFiles", "Suivi", "Word", "CoupesWMF"}) {
        QDir(root() + "DATA/" + name).removeRecursively();
        writeFile(root() + "DATA/" + name, "not a folder");
    }
    QDir(root() + "DATA/Scripts").removeRecursively();
    writeFile(root() + "DATA/Scripts", "not a folder");
    ASSERT_TRUE(start());
    EXPECT_FALSE(shown("Problem with"));
    int boxes = 0;
    for (const QString &m : messages)
        boxes += m.contains(QStringLiteral("ne peu")) ? 1 : 0;
    EXPECT_EQ(boxes, 1) << messages.join("\n---\n").toStdString();
    EXPECT_TRUE(shown(root() + "DATA/CoupesWMF/ : "));
    EXPECT_TRUE(shown(root() + "DATA/Scripts/Styles/ : "));
    EXPECT_TRUE(shown(QString::fromLocal8Bit(std::strerror(ENOTDIR)))) << messages.join("\n").toStdString();
}

// A parent's temporary folder is the run's: the program's own "Tmp/<user>/"
// was still made (and, when it could not be, the run ended on it, about a
// folder the parent never gave). Only the imposed folder is checked now.
TEST_F(Startup, anImposedTemporaryFolderIsTheOnlyOneMadeOrChecked)
{
    const QString own = root() + "Tmp/" + z_GetUserName();
    QDir(own).removeRecursively();
    writeFile(own, "in the way"); // the program's own folder cannot be made
    ASSERT_EQ(::mkdir(QFile::encodeName(root() + "Parent").constData(), 0700), 0);
    qputenv("GtCheminTmp", (root() + "Parent").toLocal8Bit());
    ASSERT_TRUE(start()) << messages.join('\n').toStdString();
    EXPECT_EQ(CheminTmp, root() + "Parent/");
    EXPECT_TRUE(QFileInfo(own).isFile());
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
}

// A co-worker made "TS/ALICE/" (or its DataUser, Tmp, Trf) first, open to
// all: the user's settings copy, hand-over and exports landed in the
// co-worker's folders. Those folders are the user's alone, like the
// temporary folder; and the settings copy is 0644 whatever the umask (0664
// under umask 002 was refused by the run's own next read).
TEST_F(Startup, terminalServerFoldersAreTheUsersAloneAndItsSettingsCopyIs0644)
{
    qputenv("SSH_CONNECTION", "10.0.0.1 5000 10.0.0.2 22");
    qputenv("TSNAME", "alice");
    const QString home = root() + "TS/ALICE/";
    const mode_t umaskBefore = ::umask(002);
    answers = {platform::AnswerYes};
    const bool started = start();
    ::umask(umaskBefore);
    ASSERT_TRUE(started) << messages.join('\n').toStdString();
    for (const char *folder : {"", "DataUser/", "Tmp/", "Trf/"})
        EXPECT_EQ(modeOf(home + folder), 0700) << folder;
    EXPECT_EQ(modeOf(home + "DataUser/USERnox.dat"), 0644);

    const struct {
        const char *name;
        const char *folder; // made open to all before the run
        bool otherUser;
    } cases[] = {
        {"the user's folder open to all", "", false},
        {"its Trf open to all", "Trf/", false},
        {"its DataUser a co-worker's", "DataUser/", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.otherUser && ::geteuid() != 0) {
            std::cout << "[ SKIPPED ] " << c.name << ": needs root to give a folder to another user\n";
            continue;
        }
        restart();
        QDir(root() + "TS").removeRecursively();
        ASSERT_TRUE(QDir().mkpath(home + c.folder));
        ASSERT_EQ(::chmod(QFile::encodeName(home).constData(), 0700), 0);
        const QByteArray path = QFile::encodeName(home + c.folder);
        ASSERT_EQ(::chmod(path.constData(), 0777), 0);
        if (c.otherUser) {
            ASSERT_EQ(::chown(path.constData(), 65534, 65534), 0);
        }
        answers = {platform::AnswerYes};
        EXPECT_FALSE(start());
        EXPECT_EQ(ends, 1);
        const QString owner = c.otherUser ? QStringLiteral("nobody (uid 65534)") : platform::ownerText(::geteuid());
        EXPECT_TRUE(
            shown("Le dossier de l'utilisateur " + home + c.folder + " (propriétaire " + owner + ", droits 0777)"))
            << messages.join('\n').toStdString();
        EXPECT_FALSE(QFileInfo::exists(home + "DataUser/USERnox.dat"));
    }
}
