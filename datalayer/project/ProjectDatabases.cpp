/*
 * Opens and closes the three database connections that the data layer shares as globals, and
 * derives the site's id block from the company flags. sai_OpenDB picks a data-link server or a
 * desktop file, sets the server flags for a server, and then reads the site identity, so the
 * site's number and id bounds are usable only after it. The other two databases are desktop files
 * opened through openDesktop. Closing a connection leaves flags and identity as they were;
 * resetProjectDatabases clears those as well.
 */
#include "datalayer/project/ProjectDatabases.h"

#include "datalayer/parameters/ParameterDatabase.h"
#include "datalayer/startup/Folders.h"
#include "datalayer/startup/ProgramVariant.h"
#include "datalayer/startup/SettingsFlags.h"

#include "framework/Files.h"
#include "framework/Translation.h"
#include "framework/data/kav_DATA.h"
#include "framework/forms/MessageBox.h"
#include "platform/os/FileNames.h"
#include "platform/os/ProgramEnd.h"

#include <cmath>

namespace datalayer {

platform::DatabasePtr CnProjet;
platform::DatabasePtr CnFabTmp;
platform::DatabasePtr CnDivers;
int NumeroSite = 0;
QString NomSite;
QString DescriptionSite;
qint32 SiteIdMin = 0;
qint32 SiteIdMax = 0;
qint32 PubSiteIdMin = 0;
qint32 PubSiteIdMax = 0;

namespace {

constexpr int JetProvider40 = 2;
constexpr int DataLinkFile = 10;
constexpr int ModeRead = 1;
constexpr int ModeReadWrite = 3;
constexpr int ServerCursors = 2;

// The site number: a whole number of 0 to 255. Anything else would wrap into
// another site's id block, so it is refused and the program ends.
int siteNumber()
{
    // Read as a double so that a fraction is noticed: 3.5 is refused instead of being cut to 3.
    const double value = sys_FlagGet(QStringLiteral("E_Divers_IdSite")).toDouble();
    if (value < 0 || value > 255 || value != std::floor(value)) {
        framework::frm_MessageBox(framework::trd_Traduire(QStringLiteral("Numero de site '#' incorrect (0 a 255)")),
                                  QString::number(value), platform::MsgCritical, platform::MsgOkOnly);
        platform::endProgram(1);
    }
    return int(value);
}

void readSiteIdentity()
{
    NumeroSite = siteNumber();
    // Padded and cut to a fixed width: "ABC" gets five trailing spaces, and a ninth character is
    // dropped.
    NomSite = sys_FlagGet(QStringLiteral("E_Divers_NomSite")).toString().leftJustified(8, QLatin1Char(' '), true);
    DescriptionSite = sys_FlagGet(QStringLiteral("E_Divers_DescriptionSite")).toString();
    // Site 12 gets 12000000 to 12999999. The highest site, 255, ends at 255999999, which still
    // fits a qint32.
    SiteIdMin = NumeroSite * 1000000;
    SiteIdMax = SiteIdMin + 999999;
}

} // namespace

platform::DatabasePtr openDesktop(const QString &folder, const QString &fileName, bool readOnly)
{
    return framework::kavData().OpenConnection(platform::resolveNoCase(folder + fileName), JetProvider40, QString(),
                                               readOnly ? ModeRead : ModeReadWrite, ServerCursors);
}

void sai_OpenDB()
{
    if (!FichierUDL.isEmpty()) {
        CnProjet =
            framework::kavData().OpenConnection(FichierUDL, DataLinkFile, QString(), ModeReadWrite, ServerCursors);
        // Set only once the link has been opened; the provider name needed for ModeOracle comes
        // from that connection.
        ModeServeur = true;
        ModeOracle = isOracleProvider(CnProjet->provider());
        // A desktop file left beside a server configuration invites edits
        // in the wrong database: say so, and go on with the server.
        if (framework::vs_FichierExiste(platform::resolveNoCase(CheminData + QStringLiteral("SaiNOX.MDB"))))
            framework::frm_MessageBox(
                framework::trd_Traduire(QStringLiteral("ATTENTION! # existe encore. Eviter confusion!")),
                QStringLiteral("SaiNOX.MDB"), platform::MsgCritical, platform::MsgOkOnly);
    } else {
        CnProjet = openDesktop(CheminData, QStringLiteral("SaiNOX.MDB"), !Variant.writesDatabases);
    }
    readSiteIdentity();
}

void fab_OpenDB()
{
    CnFabTmp = openDesktop(CheminTmp, QStringLiteral("FabTMP.MDB"), !Variant.writesDatabases);
}

void div_OpenDB()
{
    CnDivers = openDesktop(parametersFolder(), QStringLiteral("DIVnox.MDB"), !Variant.writesDatabases);
}

void sai_CloseDB()
{
    // The test allows a call when the database was never opened or is already closed.
    if (CnProjet)
        framework::kavData().CloseConnection(CnProjet);
    CnProjet.reset();
}

void fab_CloseDB()
{
    framework::kavData().CloseConnection(CnFabTmp);
    CnFabTmp.reset();
}

void div_CloseDB()
{
    if (CnDivers)
        framework::kavData().CloseConnection(CnDivers);
    CnDivers.reset();
}

void pub_InitSiteRange()
{
    // Reads the flag again instead of using NumeroSite, so it does not depend on readSiteIdentity;
    // a wrong number ends the program here too.
    PubSiteIdMin = siteNumber() * 1000000;
    PubSiteIdMax = PubSiteIdMin + 999999;
}

void resetProjectDatabases()
{
    // The pointers are dropped without going through CloseConnection.
    CnProjet.reset();
    CnFabTmp.reset();
    CnDivers.reset();
    ModeServeur = false;
    ModeOracle = false;
    NumeroSite = 0;
    NomSite.clear();
    DescriptionSite.clear();
    SiteIdMin = SiteIdMax = PubSiteIdMin = PubSiteIdMax = 0;
}

} // namespace datalayer
