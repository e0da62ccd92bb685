/*
 * Brings a child program from launch to a usable state. z_InitApplication runs steps that each
 * rely on earlier ones: folders lead to the system database, which holds the flag definitions and
 * object codes, and those serve the later folders and flags. Results are left in globals shared
 * with the framework, which also gets two hooks back into this layer. The remaining routines give
 * a database-mismatch message, a Jet date literal, the user name and a reset.
 */
#include "datalayer/startup/Startup.h"

#include "datalayer/startup/Folders.h"
#include "datalayer/startup/ObjectCodes.h"
#include "datalayer/startup/ProgramVariant.h"
#include "datalayer/startup/SettingsFlags.h"
#include "datalayer/startup/SystemDatabase.h"

#include "framework/Files.h"
#include "framework/FrameworkStartup.h"
#include "framework/Handover.h"
#include "framework/StartupState.h"
#include "framework/SystemServices.h"
#include "framework/data/DataLayerLink.h"
#include "framework/forms/MessageBox.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/ProgramInfo.h"
#include "platform/os/TrustedFile.h"

#include <QCoreApplication>
#include <QDate>
#include <QDateTime>
#include <QFileInfo>

namespace datalayer {

// Readers that run before z_InitApplication see these values, and resetStartup puts them back.
bool ModeIDE = false;
bool PresenceProgBRENK_MR = false;
bool PresenceProgBRENK_3D = false;
int PrecisionCalculPrix = 0;

namespace {

// The running program file (the test executable under a test).
QString programFile()
{
    // applicationFilePath needs a living application object; without one the Linux link to the
    // running executable gives the path.
    if (QCoreApplication::instance())
        return QCoreApplication::applicationFilePath();
    return QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget();
}

// "v" + major.minor.revision of the program's version (the suite's, from
// the build; missing parts count as 0).
QString versionNumbers()
{
    // "2.5" gives "v2.5.0". A fourth part is dropped, and a part that is not a plain number counts
    // as 0.
    const QStringList parts = platform::programVersion().split('.');
    int numbers[3] = {0, 0, 0};
    for (int i = 0; i < 3 && i < parts.size(); ++i)
        numbers[i] = parts[i].toInt();
    return QStringLiteral("v%1.%2.%3").arg(numbers[0]).arg(numbers[1]).arg(numbers[2]);
}

// True only for an existing file: an empty flag value or the path of a folder gives false. The
// flag must be defined, since sys_FlagGet ends the program otherwise.
bool namedProgramExists(const char *flag)
{
    const QString path = sys_FlagGet(QString::fromLatin1(flag)).toString();
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Sets an environment variable for the programs this one starts. Both
// spellings of the temporary-folder variable are set: names have case here.
void setTemporaryFolderVariable(const QString &folder)
{
    const QByteArray value = folder.toLocal8Bit();
    qputenv("GtCheminTMP", value);
    qputenv("GtCheminTmp", value);
}

} // namespace

void z_TraceStep(const QString &) {}

void z_InitHelp() {}

void z_InitApplication(int programCode)
{
    // The framework reaches this layer through these two hooks. A flag read through the first
    // still needs the system database open, which happens further down.
    framework::sys_FlagGet = [](const QString &name) { return sys_FlagGet(name); };
    framework::z_DateJet = [](const QVariant &value) { return z_DateJet(value); };
    // A folder set beforehand is kept and only passed through vs_AjouterSlash; an empty one
    // becomes the program's own folder.
    CheminProgramme =
        CheminProgramme.isEmpty() ? platform::programFolder() : framework::vs_AjouterSlash(CheminProgramme);
    // Its owner, the administrator, may own the station settings and data links.
    platform::setInstallationFolder(CheminProgramme);

    // 1. Terminal-server user.
    ModeIDE = framework::api_InIDE();
    const QString tsname = framework::api_GetEnvVar(QStringLiteral("TSNAME"));
    z_TraceStep(QStringLiteral("TSNAME=") + tsname);
    // RacineTS is read only when terminalServerUser gives a name. With TSNAME unset, both
    // terminal-server values keep what they held.
    if (!tsname.isEmpty()) {
        UtilisateurTS = terminalServerUser(tsname, framework::api_IsTerminalServer());
        if (UtilisateurTS.isEmpty())
            qputenv("TSNAME", QByteArray()); // not inherited by the programs this one starts
        else
            RacineTS = framework::api_GetEnvVar(QStringLiteral("TSPATH"));
    }

    // 2. French until the framework start-up reads the user's language.
    framework::LangueEcran = 1;
    z_TraceStep(QStringLiteral("Langue=1"));

    // 3. to 10. Folders, system database, object codes.
    z_TraceStep(QStringLiteral("z_SetCheminsFixe"));
    // Must come before sys_OpenDB, which builds its path from CheminMdb.
    z_SetCheminsFixe();
    z_TraceStep(QStringLiteral("sys_OpenDB"));
    sys_OpenDB();
    z_TraceStep(QStringLiteral("z_SetCheminData"));
    // Station flags can be read from here on, as their definitions are now open; company flags
    // also need FichierSoc.
    z_SetCheminData();
    z_SetCheminCoupesWMF();
    CheminTmp = z_GetCheminTMP();
    // Plain concatenation: the lock file lands inside the folder only if CheminTmp ends with a
    // slash.
    FichierLockStation = CheminTmp + QStringLiteral("_LOCK.LCK");
    setTemporaryFolderVariable(CheminTmp);
    z_TraceStep(QStringLiteral("sys_Init"));
    // Needs the open database, because the object codes come from RsSysObjet.
    sys_Init();
    z_TraceStep(QStringLiteral("z_SetCheminData_SubFolders"));
    z_SetCheminData_SubFolders();
    z_TraceStep(QStringLiteral("z_SetCheminArchive"));
    z_SetCheminArchive();
    z_TraceStep(QStringLiteral("z_SetCheminPDF"));
    z_SetCheminPDF();
    z_TraceStep(QStringLiteral("z_SetCheminUDL"));
    z_SetCheminUDL();

    // 11. Framework start-up: language, program code, separators, help folder.
    framework::vs_InitKav(programCode);

    // 12. Version text.
    VersionTexte = versionNumbers();
    z_TraceStep(VersionTexte);
    // A program file changed on 5 March 2024 at 14:07 gives "v2.5.0 05/03/24 14:07"; if the file
    // isn't found, the numbers stand alone.
    const QFileInfo file(programFile());
    if (file.exists())
        VersionTexte += QLatin1Char(' ') + file.lastModified().toString(QStringLiteral("dd/MM/yy hh:mm"));
    z_TraceStep(VersionTexte);

    // 13. to 16.
    z_TraceStep(QStringLiteral("z_InitHelp"));
    z_InitHelp();
    PresenceProgBRENK_MR = namedProgramExists("S_Log_NomProgBRENK_MR");
    PresenceProgBRENK_3D = namedProgramExists("S_Log_NomProgBRENK_3D");
    z_TraceStep(QStringLiteral("NetworkToLocal_Check"));
    ModeBdLocal = framework::ph_ReadProcValue(11, QStringLiteral("Parent Process"), QStringLiteral("BdLocal"),
                                              QStringLiteral("0"))
                      .toInt() != 0;
    // Other variants never ask for this flag and keep 0, so its definition is required only where
    // the precision is used.
    if (Variant.readsPricePrecision)
        PrecisionCalculPrix = sys_FlagGet(QStringLiteral("E_Prix_Caclul_Precision")).toInt();
}

void z_BaseIncorrecte(const QString &databaseName)
{
    QString text;
    // Codes 1, 2 and 18 get French, 3 and 4 Dutch, and all others English.
    switch (framework::LangueEcran) {
    case 1:
    case 2:
    case 18:
        text = QStringLiteral("La base de données %1 n'est pas correcte pour cette version.");
        break;
    case 3:
    case 4:
        text = QStringLiteral("De database %1 is niet correct voor deze versie.");
        break;
    default:
        text = QStringLiteral("The database %1 is not correct for this version.");
        break;
    }
    framework::frm_MessageBox(text.arg(databaseName), QString(), platform::MsgCritical, platform::MsgOkOnly, 0, false,
                              0);
    platform::endProgram(1);
}

// Month comes before day whatever the locale, as Jet reads date literals that way: 5 March 2024
// gives "#3/5/2024#". The year is padded to four digits.
QString z_DateJet(const QVariant &value)
{
    QDate date;
    switch (value.typeId()) {
    case QMetaType::QDate:
        date = value.toDate();
        break;
    case QMetaType::QDateTime:
        date = value.toDateTime().date();
        break;
    case QMetaType::QString: {
        // The databases keep dates as ISO-8601 text, with or without a time.
        const QString text = value.toString().trimmed();
        // The three readings are tried in turn and the first valid date wins; any time of day is
        // dropped.
        date = QDate::fromString(text, Qt::ISODate);
        if (!date.isValid())
            date = QDateTime::fromString(text, Qt::ISODate).date();
        if (!date.isValid())
            date = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss")).date();
        break;
    }
    default:
        break;
    }
    // Null, numbers and unreadable text all end here. Callers building SQL must handle the empty
    // text, which is no date literal.
    if (!date.isValid())
        return QString();
    return QStringLiteral("#%1/%2/%3#").arg(date.month()).arg(date.day()).arg(date.year(), 4, 10, QLatin1Char('0'));
}

QString z_GetUserName()
{
    return platform::currentUserName();
}

// Covers only the values listed here: the framework hooks, folders, screen language and system
// database keep their state.
void resetStartup()
{
    ModeIDE = false;
    VersionTexte.clear();
    PresenceProgBRENK_MR = false;
    PresenceProgBRENK_3D = false;
    ModeBdLocal = false;
    PrecisionCalculPrix = 0;
}

} // namespace datalayer
