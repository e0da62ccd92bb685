// The connections of the project, temporary fabrication and miscellaneous
// databases, the server flags and the site's id block.
//
// Each program opens what it needs once, through kav_DATA, and keeps the
// connection for the run; read-only unless the program writes its databases
// (ProgramVariant). The project database is "SaiNOX.MDB" in the data
// folder, or the server named by the data-link file FichierUDL: then
// ModeServeur is set, and ModeOracle when the link's provider name holds
// "ORACLE" (any case); kav_DATA and the framework read both to choose their
// SQL dialect. A connection that cannot be opened ends the program inside
// kav_DATA after its messages (a data-link password never shows in them).
//
// Right after the project database is opened the site identity is read from
// the company flags: ids that this site creates lie in
// [SiteIdMin, SiteIdMax] = NumeroSite x 1,000,000 + [0, 999,999].
#pragma once

#include "framework/data/DataLayerLink.h"
#include "platform/db/DataLink.h"
#include "platform/db/JetDatabase.h"

#include <QString>

namespace datalayer {

using framework::ModeOracle;
using framework::ModeServeur;

extern platform::DatabasePtr CnProjet; // "SaiNOX.MDB" or the data-link server
extern platform::DatabasePtr CnFabTmp; // "FabTMP.MDB" in the temporary folder
extern platform::DatabasePtr CnDivers; // "DIVnox.MDB"

extern int NumeroSite;          // "E_Divers_IdSite", 0 to 255
extern QString NomSite;         // "E_Divers_NomSite", exactly 8 characters
extern QString DescriptionSite; // "E_Divers_DescriptionSite"
extern qint32 SiteIdMin;
extern qint32 SiteIdMax;

// A desktop file of the folder opened through kav_DATA (Jet 4.0, read and
// write unless `readOnly`, server-side cursors), the name found without
// regard to case; the program ends after its message when it cannot be
// opened.
platform::DatabasePtr openDesktop(const QString &folder, const QString &fileName, bool readOnly = false);

void sai_OpenDB();
void fab_OpenDB();
void div_OpenDB();
void sai_CloseDB();
void fab_CloseDB();
void div_CloseDB();

// Computes the site's id block into copies of its own; no program reads them.
void pub_InitSiteRange();
extern qint32 PubSiteIdMin;
extern qint32 PubSiteIdMax;

// True when a connection's provider name names an Oracle provider.
using platform::isOracleProvider;

// Forgets the connections, server flags and site identity (tests).
void resetProjectDatabases();

} // namespace datalayer
