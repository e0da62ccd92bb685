// Tariff lookups on the miscellaneous database (CnDivers): the tariff
// destinations and their versions, a tariff's type, and the search of a
// tariff page in a version or in the version it derives from.
//
// Destination and version ids live in blocks: the rows below 1000 are the
// destinations of this site, and destination d owns the versions from
// d x 1000000 to d x 1000000 + 999999.
//
// Callers: tariff documents and windows of the suite's other programs.
// Database errors reach the caller.
#pragma once

#include "platform/db/Recordset.h"

#include <QString>

namespace printing {

// One row of tbl_Tarifs_DestinationsVersions (OuvrirDestinationVersion).
extern platform::RecordsetPtr RsDestinationVersion;

// Rows with an IdDestinationVersion below 1000.
int NombreDestinationsTarif();
// The one destination below 1000; otherwise "More than one 'Destination' !"
// and 0.
qint32 DestinationTarifUnique();
// Opens RsDestinationVersion (keyset, updatable) on the row; true when there
// is none.
bool OuvrirDestinationVersion(qint32 id);
// oValidite of the row (Null as 0); 0 when there is none.
int ValiditeDestinationVersion(qint32 id);
// The first valid version (oValidite 1) of the destination's block, in id
// order; 0 when none or when the destination is 0 or less.
qint32 VersionValideDestination(qint32 destination);
// oType of the tariff (Null as 0); 0 when there is none.
int TypeTarif(qint32 idTarif);
// Whether the tariff's page exists in the version, or else in the version it
// derives from (PtrAPartirDe), which then goes to `versionTrouvee`. False
// with a translated `message` naming version and tariff when neither has it.
bool TrouverPageTarif(qint32 idVersion, qint32 idTarif, qint32 &versionTrouvee, QString &message);

// Closes RsDestinationVersion (tests).
void resetTariffLookups();

} // namespace printing
