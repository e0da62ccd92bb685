// Tariffs of the miscellaneous database; see DiversTariffs.h.
#include "datalayer/divers/DiversTariffs.h"

#include "datalayer/project/DataValues.h"
#include "datalayer/divers/DiversAccess.h"
#include "datalayer/divers/DiversDatabase.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectQueries.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramInfo.h"

#include <limits>

namespace datalayer {

namespace {

// Reads tariffs, their price grid and their printing settings by building statements from numeric
// ids. The open routines fill the shared recordsets through openShared, while version and name are
// single-value lookups that leave those recordsets alone. The full grid and the single cell start
// from the same selection and land in the same recordset. The last routine works out the next
// destination id inside a site's block of numbers.
QString tarifSelection(qint32 idVersion, qint32 idTarif)
{
    return QStringLiteral("SELECT * FROM tbl_Tarifs_Prix WHERE PtrIdVersion = %1 AND PtrIdTarif = %2")
        .arg(idVersion)
        .arg(idTarif);
}

} // namespace

bool div_OpenTarif(qint32 idVersion, qint32 idTarif)
{
    return divers::openShared(RsTarif,
                              QStringLiteral("SELECT * FROM tbl_Tarifs WHERE PtrIdVersion = %1 AND IdTarif = %2")
                                  .arg(idVersion)
                                  .arg(idTarif));
}

bool div_OpenTarifPrix(qint32 idVersion, qint32 idTarif)
{
    return divers::openShared(RsTarifPrix,
                              tarifSelection(idVersion, idTarif) + QStringLiteral(" ORDER BY lHauteur, lLargeur"));
}

// Height and width must both match exactly; no nearest cell is sought. The cell replaces the grid
// in RsTarifPrix, so a caller walking the grid must not call this in between.
bool div_OpenTarifPrixCase(qint32 idVersion, qint32 idTarif, qint32 hauteur, qint32 largeur)
{
    return divers::openShared(RsTarifPrix,
                              tarifSelection(idVersion, idTarif) +
                                  QStringLiteral(" AND lHauteur = %1 AND lLargeur = %2").arg(hauteur).arg(largeur));
}

bool div_OpenTarifImpression(qint32 id)
{
    return divers::openShared(RsTarifImpression,
                              QStringLiteral("SELECT * FROM tbl_Tarifs_Impression WHERE Id = %1").arg(id));
}

qint32 div_TarifVersion(qint32 idTarif)
{
    return entierDe(
        premiereValeur(CnDivers, QStringLiteral("SELECT PtrIdVersion FROM tbl_Tarifs WHERE IdTarif = %1").arg(idTarif),
                       QStringLiteral("PtrIdVersion")));
}

QString div_TarifNom(qint32 idTarif)
{
    return premiereValeur(CnDivers, QStringLiteral("SELECT tNom FROM tbl_Tarifs WHERE IdTarif = %1").arg(idTarif),
                          QStringLiteral("tNom"))
        .toString();
}

qint32 div_NewIdDestinationVersion(int site)
{
    // Computed in 64 bits because site 2148 already gives 2,148,000,000, above the 32-bit limit of
    // 2,147,483,647. A negative site is numbered like site 0.
    const qint64 low = site > 0 ? qint64(site) * 1000000 : 0;
    const qint64 high = site > 0 ? low + 999999 : 999;
    // The maximum is taken inside the block only, otherwise the ids of a higher site would push
    // this one out of its range.
    const QVariant max =
        premiereValeur(CnDivers,
                       QStringLiteral("SELECT Max(IdDestinationVersion) AS Maximum FROM "
                                      "tbl_Tarifs_DestinationsVersions WHERE IdDestinationVersion > %1 "
                                      "AND IdDestinationVersion <= %2")
                           .arg(low)
                           .arg(high),
                       QStringLiteral("Maximum"));
    // Max over no rows is null: site 3 then starts at 3000001, and with 3000057 as its highest id
    // it gets 3000058. Gaps below the highest id are not reused.
    const qint64 id = max.isNull() ? low + 1 : qint64(nombreDe(max)) + 1;
    // The second test matters for site 2147, whose block runs to 2147999999 but whose ids must
    // stop at 2147483647.
    if (id > high || id > std::numeric_limits<qint32>::max()) {
        // Numbering on would give an id of the next site's block.
        platform::showMessage(platform::programTitle(),
                              QStringLiteral("div_NewIdDestinationVersion: no free id left for site %1 !!!").arg(site),
                              platform::MsgOkOnly);
        return 0;
    }
    return qint32(id);
}

} // namespace datalayer
