#include "datalayer/startup/Folders.h"

#include "datalayer/startup/SettingsFlags.h"
#include "datalayer/startup/Startup.h"

#include "framework/Files.h"
#include "framework/Handover.h"
#include "framework/SystemServices.h"
#include "framework/Translation.h"
#include "framework/forms/MessageBox.h"
#include "platform/os/FileNames.h"
#include "platform/os/HeldFolder.h"
#include "platform/os/MessageSink.h"
#include "platform/os/PrivateFolder.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/ProgramInfo.h"
#include "platform/os/SaveFile.h"
#include "platform/os/SystemError.h"
#include "platform/os/TrustedFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace datalayer {

QString CheminProgramme;
QString CheminConvert;
QString CheminDiffRec;
QString CheminUtilisateurTS;
QString CheminTrf;
QString FichierUser;
QString FichierVarEnvStation;
QString FichierTmp;
QString FichierLockStation;
QString FichierCopie;
QString FichierBibli;
QString CheminData;
QString CheminImages;
QString CheminStyles;
QString CheminScenarios;
QString CheminTarifs;
QString CheminConfig;
QString CheminCnc;
QString CheminSuivi;
QString CheminWord;
QString CheminCoupesWMF;
QString FichierSoc;
QString FichierConfigEx;
QString FichierVarEnvSociete;
QString FichierDroits;
QString FichierCompteurs;
QString CheminArchive;
QString FichierArchive;
QString CheminPDF;
QString FichierUDL;
QString UtilisateurTS;
QString RacineTS;

namespace {

// A fixed name below a folder, found whatever its case on disk.
QString fixedPath(const QString &folder, const QString &name)
{
    return platform::resolveNoCase(folder + name);
}

bool folderExists(const QString &folder)
{
    return framework::vs_DossierExiste(folder, false);
}

// "Problem with '...'" in a plain box, then the end: the installation's
// per-user or temporary folders cannot be used.
[[noreturn]] void problemWith(const QString &folder)
{
    platform::showMessage(platform::programTitle(), QStringLiteral("Problem with '") + folder + '\'',
                          platform::MsgOkOnly);
    platform::endProgram(1);
}

// A translated message naming a file or folder, critical icon, then the end.
[[noreturn]] void missingThenEnd(const char *key, const QString &path)
{
    framework::frm_MessageBox(framework::trd_Traduire(QString::fromUtf8(key)), path, platform::MsgCritical,
                              platform::MsgOkOnly, 0, false, 0);
    platform::endProgram(1);
}

// Makes `folder` (ending with "/"), and with `withParents` every missing
// folder above it; 0 or the errno of the creation that failed.
int makeFolder(const QString &folder, bool withParents)
{
    const QByteArray path = QFile::encodeName(framework::vs_RetirerSlash(folder));
    qsizetype from = withParents ? 1 : path.size();
    for (;;) {
        const qsizetype slash = path.indexOf('/', from);
        const QByteArray part = slash < 0 ? path : path.left(slash);
        if (::mkdir(part.constData(), 0777) != 0 && errno != EEXIST)
            return errno;
        if (slash < 0)
            break;
        from = slash + 1;
    }
    return folderExists(folder) ? 0 : ENOTDIR;
}

// "Le dossier X ne peut pas être créé : reason."
QString notMadeText(const QString &folder, int error)
{
    return QStringLiteral("Le dossier %1 ne peut pas être créé : %2.").arg(folder, platform::systemErrorText(error));
}

// Creates one per-user folder whose parent exists, shared with the other
// users of the installation (its "DataUser", "Tmp", "Trf", "TS"). A folder
// the program cannot create leaves it without settings or hand-over file:
// it is said with the reason, and the program ends.
void createUserFolder(const QString &folder)
{
    if (folderExists(folder))
        return;
    if (const int error = makeFolder(folder, false)) {
        framework::ph_HandOverUnavailable();
        platform::showMessage(platform::programTitle(),
                              notMadeText(folder, error) +
                                  QStringLiteral(" L'administrateur de l'installation peut le créer."),
                              platform::MsgOkOnly | platform::MsgCritical);
        platform::endProgram(1);
    }
}

// A folder this user keeps to itself: the temporary folder (which holds the
// hand-over file and the lock file), and a terminal-server user's folders.
// It must be this user's alone (a real folder of this user that no one else
// may enter), made so when missing (`create`); anything else is said, naming
// it with its owner and its mode, and ends the program, without a word more
// about the hand-over file it would have held. An imposed folder that does
// not exist is the parent's problem: "Problem with". Returns the folder,
// open; the caller keeps or closes it.
int usePrivateFolder(const QString &folder, bool create, const QString &label = QStringLiteral("Le dossier temporaire"))
{
    const platform::PrivateFolder opened = platform::openPrivateFolder(folder, create, label);
    if (opened.opened())
        return opened.fd;
    framework::ph_HandOverUnavailable();
    if (!create && opened.error == ENOENT)
        problemWith(folder);
    platform::showMessage(platform::programTitle(), opened.refusal, platform::MsgOkOnly | platform::MsgCritical);
    platform::endProgram(1);
}

// A terminal-server user's folder (its own, and the "DataUser", "Tmp" and
// "Trf" in it): private to the user like the temporary folder, so that no
// co-worker can make it first and receive the user's settings, hand-over
// and exports. Returns it open.
int useTerminalServerFolder(const QString &folder)
{
    return usePrivateFolder(folder, true, QStringLiteral("Le dossier de l'utilisateur"));
}

// The data subfolders that could not be made, each with its reason: said
// together at the end of the step, once, since the programs work without them.
QList<QPair<QString, int>> &foldersNotMade()
{
    static QList<QPair<QString, int>> list;
    return list;
}

void sayFoldersNotMade()
{
    QList<QPair<QString, int>> &list = foldersNotMade();
    if (list.isEmpty())
        return;
    QString text;
    if (list.size() == 1) {
        text = notMadeText(list.first().first, list.first().second) +
               QStringLiteral(" Le programme continue sans lui ; l'administrateur de l'installation peut le créer.");
    } else {
        text = QStringLiteral("Ces dossiers ne peuvent pas être créés ; le programme continue sans eux et "
                              "l'administrateur de l'installation peut les créer :");
        for (const auto &[folder, error] : std::as_const(list))
            text += QStringLiteral("\n%1 : %2").arg(folder, platform::systemErrorText(error));
    }
    list.clear();
    platform::showMessage(platform::programTitle(), text, platform::MsgOkOnly | platform::MsgExclamation);
}

// A data subfolder: made with one creation when missing (with every missing
// parent for `withParents`). The programs work without these, so a folder
// that cannot be made is kept with its reason for sayFoldersNotMade.
void createDataFolder(const QString &folder, bool withParents)
{
    if (folderExists(folder))
        return;
    if (const int error = makeFolder(folder, withParents))
        foldersNotMade().append({folder, error});
}

// Writes a settings file of this user's own: whole, then given 0644 on its
// descriptor, opened without following a link.
bool writeSettingsCopy(const QString &path, const QByteArray &bytes, QString &error)
{
    if (!platform::writeWholeFile(path, bytes, error))
        return false;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && ::fchmod(fd, 0644) == 0) {
        ::close(fd);
        return true;
    }
    error = QStringLiteral("Le fichier %1 ne peut pas être rendu lisible par les autres (0644) : %2")
                .arg(path, platform::systemErrorText(errno));
    if (fd >= 0)
        ::close(fd);
    return false;
}

QString flagText(const char *flag)
{
    return sys_FlagGet(QString::fromLatin1(flag)).toString();
}

} // namespace

QString terminalServerUser(const QString &tsname, bool terminalServices)
{
    const QString user = tsname.trimmed().toUpper();
    if (user.isEmpty() || !(terminalServices || tsname == QStringLiteral("§VK")))
        return QString();
    return user;
}

void z_SetCheminsFixe()
{
    CheminSysteme = fixedPath(CheminProgramme, QStringLiteral("System/"));
    CheminMdb = fixedPath(CheminSysteme, QStringLiteral("Mdb/"));
    CheminReports = fixedPath(CheminSysteme, QStringLiteral("Reports/"));
    CheminConvert = fixedPath(CheminSysteme, QStringLiteral("Convert/"));
    CheminAide = fixedPath(CheminSysteme, QStringLiteral("doc/"));

    QString userBase = CheminProgramme;
    if (!UtilisateurTS.isEmpty()) {
        if (!RacineTS.isEmpty()) {
            RacineTS = framework::vs_AjouterSlash(RacineTS);
            if (!folderExists(RacineTS))
                problemWith(RacineTS);
        } else {
            RacineTS = fixedPath(CheminProgramme, QStringLiteral("TS/"));
            createUserFolder(RacineTS);
        }
        // The user's name comes from the environment: one path component only.
        CheminUtilisateurTS = fixedPath(RacineTS, platform::safeComponent(UtilisateurTS) + '/');
        ::close(useTerminalServerFolder(CheminUtilisateurTS));
        userBase = CheminUtilisateurTS;
    }

    // A terminal-server user's folders are its own; the others are shared.
    const auto userFolder = [](const QString &folder) {
        if (UtilisateurTS.isEmpty())
            createUserFolder(folder);
        else
            ::close(useTerminalServerFolder(folder));
    };
    CheminDataUser = fixedPath(userBase, QStringLiteral("DataUser/"));
    userFolder(CheminDataUser);
    CheminTmp = fixedPath(userBase, QStringLiteral("Tmp/"));
    if (UtilisateurTS.isEmpty()) {
        // Users of one installation share the program folder: each gets a
        // private temporary folder below its "Tmp".
        createUserFolder(CheminTmp);
        CheminTmp = platform::userTemporaryFolder(CheminProgramme);
    }
    // A folder the parent imposes takes its place (z_GetCheminTMP): only that
    // one is checked and held, and this one is neither made nor said.
    if (framework::api_GetEnvVar(QStringLiteral("GtCheminTmp")).isEmpty())
        platform::holdTemporaryFolder(CheminTmp, usePrivateFolder(CheminTmp, true));
    CheminTrf = fixedPath(userBase, QStringLiteral("Trf/"));
    userFolder(CheminTrf);

    CheminDiffRec = fixedPath(CheminProgramme, QStringLiteral("Trf/Diff_REC/"));
    FichierTmp = fixedPath(CheminTmp, QStringLiteral("TmpNOX.tmp"));
    FichierUser = fixedPath(CheminDataUser, QStringLiteral("USERnox.dat"));
    FichierCopie = fixedPath(CheminTrf, QStringLiteral("CopyNOX.MDB"));
    FichierBibli = fixedPath(CheminTrf, QStringLiteral("BibliNOX.MDB"));
    FichierLockStation = fixedPath(CheminTmp, QStringLiteral("_LOCK.LCK"));
    FichierVarEnvStation = fixedPath(CheminDataUser, QStringLiteral("VarENV_Station.dat"));

    if (!UtilisateurTS.isEmpty() && !framework::vs_FichierExiste(FichierUser)) {
        const int answer =
            framework::frm_MessageBox(framework::trd_Traduire(QStringLiteral("Fichier '#' n'existe pas! Créer?")),
                                      FichierUser, platform::MsgQuestion, platform::MsgYesNo, 0, false, 0);
        if (answer == platform::AnswerNo)
            platform::endProgram(1);
        const QString source = fixedPath(CheminProgramme, QStringLiteral("DataUser/USERnox.dat"));
        if (!framework::vs_FichierExiste(source))
            missingThenEnd("Fichier '#' n'existe pas!", source);
        // The copy becomes the user's own file, which every later read
        // trusts: it is made only from a file the shared folder's owners
        // alone may write (TrustedFile.h), never from one a co-worker planted.
        // It is written 0644 whatever the umask: a copy others may write
        // would be refused by every later read.
        QByteArray bytes;
        const platform::TrustedRead read = platform::readTrustedFile(source, bytes);
        QString error;
        if (!read.ok() || !writeSettingsCopy(FichierUser, bytes, error)) {
            platform::showMessage(platform::programTitle(), read.ok() ? error : read.text,
                                  platform::MsgOkOnly | platform::MsgCritical);
            platform::endProgram(1);
        }
    }
    createDataFolder(CheminDiffRec, true);
}

void z_SetCheminData()
{
    const QString value = flagText("S_Log_CheminBD");
    if (value.isEmpty() || value == QStringLiteral("\\") || value == QStringLiteral("/"))
        CheminData = fixedPath(CheminProgramme, QStringLiteral("DATA/"));
    else
        CheminData = framework::vs_AjouterSlash(value);
    if (!folderExists(CheminData))
        missingThenEnd("Chemin data '#' not found", CheminData);
}

void z_SetCheminCoupesWMF()
{
    if (!CheminCoupesWMF.isEmpty())
        return;
    CheminCoupesWMF = fixedPath(CheminData, QStringLiteral("CoupesWMF/"));
    createDataFolder(CheminCoupesWMF, true);
}

QString z_GetCheminTMP()
{
    // The parent passes its temporary folder under either spelling.
    QString imposed = framework::api_GetEnvVar(QStringLiteral("GtCheminTmp"));
    if (imposed.isEmpty())
        return CheminTmp;
    const int held = usePrivateFolder(imposed, false);
    imposed = framework::vs_AjouterSlash(imposed);
    platform::holdTemporaryFolder(imposed, held);
    return imposed;
}

void z_SetCheminData_SubFolders()
{
    const struct {
        QString *global;
        const char *name;
        bool withParents;
    } subfolders[] = {
        {&CheminImages, "Images/", false},
        {&CheminStyles, "Scripts/Styles/", true},
        {&CheminScenarios, "Scripts/Scenarios/", true},
        {nullptr, "Locks/", false},
        {&CheminTarifs, "Tarifs/", false},
        {&CheminConfig, "Config/", false},
        {&CheminCnc, "CncFiles/", false},
        {&CheminSuivi, "Suivi/", false},
        {&CheminWord, "Word/", false},
    };
    for (const auto &sub : subfolders) {
        const QString folder = fixedPath(CheminData, QString::fromLatin1(sub.name));
        if (sub.global)
            *sub.global = folder;
        createDataFolder(folder, sub.withParents);
    }

    // The tracking database starts as a copy of its template; a failed copy
    // only leaves it missing for the programs that use it.
    const QString tracking = fixedPath(CheminSuivi, QStringLiteral("TAnox.mdb"));
    if (!framework::vs_FichierExiste(tracking))
        framework::vs_CopierFichier(fixedPath(CheminConvert, QStringLiteral("TAnox.DEF")), tracking);

    const QString reports = fixedPath(CheminData, QStringLiteral("Reports/"));
    if (folderExists(reports) && !QDir(reports).entryList(QDir::Files | QDir::Hidden).isEmpty())
        CheminReports = reports;

    FichierSoc = fixedPath(CheminConfig, QStringLiteral("SOCnox.dat"));
    FichierConfigEx = fixedPath(CheminConfig, QStringLiteral("ConfigEx.dat"));
    FichierVarEnvSociete = fixedPath(CheminConfig, QStringLiteral("VarENV_Societe.dat"));
    FichierDroits = fixedPath(CheminConfig, QStringLiteral("Rights.NOX"));
    FichierCompteurs = fixedPath(CheminConfig, QStringLiteral("Compteurs.DAT"));
    if (!framework::vs_FichierExiste(FichierDroits))
        framework::vs_CopierFichier(fixedPath(CheminConvert, QStringLiteral("Rights.DEF")), FichierDroits);
    // The cutting-pictures folder of the step before is said with these.
    sayFoldersNotMade();
}

void z_SetCheminArchive()
{
    const QString value = flagText("S_Log_CheminARCHIVE");
    CheminArchive =
        value.isEmpty() ? fixedPath(CheminProgramme, QStringLiteral("ARCHIVE/")) : framework::vs_AjouterSlash(value);
    createDataFolder(CheminArchive, true);
    FichierArchive = fixedPath(CheminArchive, QStringLiteral("ARCHNOX.MDB"));
    sayFoldersNotMade();
}

void z_SetCheminPDF()
{
    const QString value = flagText("S_Log_CheminPDF");
    if (value.isEmpty()) {
        CheminPDF.clear();
        return;
    }
    CheminPDF = framework::vs_AjouterSlash(value);
    createDataFolder(CheminPDF, true);
    sayFoldersNotMade();
}

void z_SetCheminUDL()
{
    const QString value = flagText("S_Log_FichierUDL");
    if (!value.isEmpty()) {
        if (!framework::vs_FichierExiste(value))
            missingThenEnd("Fichier '#' n'existe pas!", value);
        FichierUDL = value;
        return;
    }
    const QString beside = fixedPath(CheminDataUser, QStringLiteral("VivoRAD.UDL"));
    FichierUDL = framework::vs_FichierExiste(beside) ? beside : QString();
}

void resetFolders()
{
    for (QString *global : {&CheminSysteme,        &CheminMdb,        &CheminAide,
                            &CheminDataUser,       &CheminTmp,        &CheminProgramme,
                            &CheminReports,        &CheminConvert,    &CheminDiffRec,
                            &CheminUtilisateurTS,  &CheminTrf,        &FichierUser,
                            &FichierVarEnvStation, &FichierTmp,       &FichierLockStation,
                            &FichierCopie,         &FichierBibli,     &CheminData,
                            &CheminImages,         &CheminStyles,     &CheminScenarios,
                            &CheminTarifs,         &CheminConfig,     &CheminCnc,
                            &CheminSuivi,          &CheminWord,       &CheminCoupesWMF,
                            &FichierSoc,           &FichierConfigEx,  &FichierVarEnvSociete,
                            &FichierDroits,        &FichierCompteurs, &CheminArchive,
                            &FichierArchive,       &CheminPDF,        &FichierUDL,
                            &UtilisateurTS,        &RacineTS})
        global->clear();
    foldersNotMade().clear();
    platform::releaseTemporaryFolder();
}

} // namespace datalayer
