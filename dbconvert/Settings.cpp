// Settings of Basemover from the user settings file, through the suite's INI engine.
#include "dbconvert/Settings.h"

#include "dbconvert/Operation.h"
#include "platform/os/FileNames.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramInfo.h"
#include "platform/os/TrustedFile.h"

#include <QFileInfo>

namespace dbconvert {

namespace {

QString &programmeForce()
{
    static QString folder;
    return folder;
}

QString fichierUtilisateur()
{
    return platform::resolveNoCase(CheminProgramme() + "DataUser/USERnox.dat");
}

const QString Section = QStringLiteral("Station flags");

// A value of the station settings file. It names the data folder and the data
// link Basemover copies and purges, and lies in a folder every user of the
// installation may write: it is read only when it is one this user may trust
// (TrustedFile.h); any other is said and ends the program. A missing file
// gives the defaults.
std::optional<QString> reglageStation(const QString &key)
{
    return platform::trustedIniValue(fichierUtilisateur(), Section, key);
}

// The settings API this file was made for returns at most 499 characters:
// anything longer was never a usable value.
QString valeurUtilisable(const std::optional<QString> &value, const QString &defaut)
{
    if (!value || value->isEmpty() || value->size() >= 500)
        return defaut;
    return *value;
}

} // namespace

QString CheminProgramme()
{
    return programmeForce().isEmpty() ? platform::programFolder() : programmeForce();
}

void setCheminProgramme(const QString &folder)
{
    programmeForce() = folder.isEmpty() ? QString() : AjouterSlashFinal(folder);
    // Its owner is the administrator, whose station settings are trusted.
    platform::setInstallationFolder(CheminProgramme());
}

QString IniLireValeur(const QString &file, const QString &section, const QString &key, const QString &defaut)
{
    return valeurUtilisable(platform::readIniValue(file, section, key), defaut);
}

QString AjouterSlashFinal(const QString &path)
{
    return path.endsWith('/') ? path : path + '/';
}

QString GetCheminDonnees()
{
    QString chemin = valeurUtilisable(reglageStation(QStringLiteral("S_Log_CheminBD")), QString());
    if (chemin.isEmpty())
        chemin = platform::resolveNoCase(CheminProgramme() + "Data");
    return AjouterSlashFinal(chemin);
}

QString GetFichierUDL()
{
    const QString chemin = valeurUtilisable(reglageStation(QStringLiteral("S_Log_FichierUDL")), QString());
    if (chemin.isEmpty()) {
        const QString defaut = platform::resolveNoCase(CheminProgramme() + "DataUser/VivoRAD.UDL");
        return QFileInfo(defaut).isFile() ? defaut : QString();
    }
    if (!QFileInfo(chemin).isFile()) {
        message("Fichier '" + chemin + "' n'existe pas!");
        return {};
    }
    return chemin;
}

} // namespace dbconvert
