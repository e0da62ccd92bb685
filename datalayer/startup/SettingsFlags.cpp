#include "datalayer/startup/SettingsFlags.h"

#include "datalayer/startup/Folders.h"
#include "datalayer/startup/SystemDatabase.h"

#include "framework/SettingsFile.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/ProgramInfo.h"
#include "platform/os/TrustedFile.h"

namespace datalayer {

namespace {

struct FlagDefinition {
    int kind = 8;
    bool station = false;
    QString defaultValue;
};

// The definition of a flag; an undefined flag ends the program.
FlagDefinition definitionOf(const QString &flagName)
{
    if (RsFlagDefinition) {
        if (RsFlagDefinition->seek(QStringLiteral("="), {flagName})) {
            FlagDefinition def;
            def.kind = flagKind(RsFlagDefinition->value(QStringLiteral("tTypeFlag")));
            // Null counts as false: a company flag.
            def.station = RsFlagDefinition->value(QStringLiteral("bFlagStation")).toInt() != 0;
            def.defaultValue = RsFlagDefinition->value(QStringLiteral("tValeurParDefaut")).toString();
            return def;
        }
    }
    platform::showMessage(platform::programTitle(),
                          QStringLiteral("Flag '") + flagName + QStringLiteral("' n'existe pas !"),
                          platform::MsgOkOnly);
    platform::endProgram(1);
}

const QString StationSection = QStringLiteral("Station flags");
const QString CompanySection = QStringLiteral("Enterprise flags");

// A value of the station settings file. That file names the data folder, the
// data link and the PDF folder, and lies in a folder every user of the
// installation may write: it is read only when it is one this run may trust
// (TrustedFile.h); any other ends the run. A missing file gives the defaults.
QVariant stationValue(int kind, const QString &section, const QString &key, const QString &defaultValue)
{
    return framework::api_IniValue(kind, platform::trustedIniValue(FichierUser, section, key).value_or(QString()),
                                   defaultValue);
}

} // namespace

int flagKind(const QVariant &typeLetter)
{
    const QString letter = typeLetter.toString();
    if (letter == QStringLiteral("B"))
        return 11;
    if (letter.size() == 1 && QStringLiteral("OILSC").contains(letter))
        return 255;
    return 8;
}

QVariant sys_FlagGet(const QString &flagName)
{
    const FlagDefinition def = definitionOf(flagName);
    if (def.station)
        return stationValue(def.kind, StationSection, flagName, def.defaultValue);
    return framework::api_ReadIni(def.kind, FichierSoc, CompanySection, flagName, def.defaultValue);
}

void sys_FlagSet(const QString &flagName, const QVariant &value)
{
    const FlagDefinition def = definitionOf(flagName);
    framework::api_WriteIni(def.kind, def.station ? FichierUser : FichierSoc,
                            def.station ? StationSection : CompanySection, flagName, value);
}

QVariant z_UserIniRead(int kind, const QString &section, const QString &key, const QString &defaultValue)
{
    return stationValue(kind, section, key, defaultValue);
}

QVariant z_SocIniRead(int kind, const QString &section, const QString &key, const QString &defaultValue)
{
    return framework::api_ReadIni(kind, FichierSoc, section, key, defaultValue);
}

void z_UserIniWrite(int kind, const QString &section, const QString &key, const QVariant &value)
{
    framework::api_WriteIni(kind, FichierUser, section, key, value);
}

void z_SocIniWrite(int kind, const QString &section, const QString &key, const QVariant &value)
{
    framework::api_WriteIni(kind, FichierSoc, section, key, value);
}

QVariant z_IniRead(int kind, const QString &section, const QString &key, const QString &defaultValue,
                   const QString &file)
{
    return framework::api_ReadIni(kind, file, section, key, defaultValue);
}

void z_IniWrite(int kind, const QString &section, const QString &key, const QVariant &value, const QString &file)
{
    framework::api_WriteIni(kind, file, section, key, value);
}

} // namespace datalayer
