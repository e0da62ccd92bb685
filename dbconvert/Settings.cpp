// Settings of Basemover from the user settings file, through the suite's INI engine.
#include "dbconvert/Settings.h"

#include "dbconvert/Operation.h"
#include "platform/os/FileNames.h"
#include "platform/os/IniFile.h"
#include "platform/os/ProgramInfo.h"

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

} // namespace

QString CheminProgramme()
{
    return programmeForce().isEmpty() ? platform::programFolder() : programmeForce();
}

void setCheminProgramme(const QString &folder)
{
    programmeForce() = folder.isEmpty() ? QString() : AjouterSlashFinal(folder);
}

QString IniLireValeur(const QString &file, const QString &section, const QString &key, const QString &defaut)
{
    // The settings API this file was made for returns at most 499 characters:
    // anything longer was never a usable value.
    const std::optional<QString> value = platform::readIniValue(file, section, key);
    if (!value || value->isEmpty() || value->size() >= 500)
        return defaut;
    return *value;
}

QString AjouterSlashFinal(const QString &path)
{
    return path.endsWith('/') ? path : path + '/';
}

QString GetCheminDonnees()
{
    QString chemin = IniLireValeur(fichierUtilisateur(), Section, QStringLiteral("S_Log_CheminBD"), QString());
    if (chemin.isEmpty())
        chemin = platform::resolveNoCase(CheminProgramme() + "Data");
    return AjouterSlashFinal(chemin);
}

QString GetFichierUDL()
{
    const QString chemin = IniLireValeur(fichierUtilisateur(), Section, QStringLiteral("S_Log_FichierUDL"), QString());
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
