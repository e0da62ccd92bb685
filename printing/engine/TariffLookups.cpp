// Tariff destinations, versions and pages (see TariffLookups.h).
#include "printing/engine/TariffLookups.h"

#include "datalayer/project/DataValues.h"
#include "datalayer/divers/DiversAccess.h"
#include "datalayer/divers/DiversTariffs.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectQueries.h"
#include "framework/forms/MessageBox.h"
#include "framework/Translation.h"
#include "framework/data/kav_DATA.h"

namespace printing {

// Answers questions about tariff destinations, their versions and their pages with small queries
// on the CnDivers connection. Most functions read one value through premiereValeur and turn it
// into an integer with entierDe. OuvrirDestinationVersion instead leaves a whole row open in the
// recordset below, shared by all callers until resetTariffLookups closes it. TrouverPageTarif
// combines these lookups to find which version holds a tariff's page.
platform::RecordsetPtr RsDestinationVersion;

namespace {

// Used both to count the destinations and to read the single one, so the two always apply the same
// condition.
const QString DestinationsLocales = QStringLiteral(
    "SELECT IdDestinationVersion FROM tbl_Tarifs_DestinationsVersions WHERE IdDestinationVersion < 1000");

// The column name goes in twice: into the SELECT, and as the name of the field to read from its
// result.
QVariant champDestinationVersion(qint32 id, const QString &champ)
{
    return datalayer::premiereValeur(
        datalayer::CnDivers,
        QStringLiteral("SELECT %1 FROM tbl_Tarifs_DestinationsVersions WHERE IdDestinationVersion = %2")
            .arg(champ)
            .arg(id),
        champ);
}

} // namespace

int NombreDestinationsTarif()
{
    return framework::kavData().RecordCount(datalayer::CnDivers, DestinationsLocales);
}

qint32 DestinationTarifUnique()
{
    // The id is read only when exactly one row matches; any other count ends in the message and 0.
    if (NombreDestinationsTarif() == 1)
        return datalayer::entierDe(datalayer::premiereValeur(datalayer::CnDivers, DestinationsLocales,
                                                             QStringLiteral("IdDestinationVersion")));
    framework::frm_Message(QStringLiteral("More than one 'Destination' !"));
    return 0;
}

bool OuvrirDestinationVersion(qint32 id)
{
    return datalayer::divers::openShared(
        RsDestinationVersion,
        QStringLiteral("SELECT * FROM tbl_Tarifs_DestinationsVersions WHERE IdDestinationVersion = %1").arg(id));
}

int ValiditeDestinationVersion(qint32 id)
{
    return datalayer::entierDe(champDestinationVersion(id, QStringLiteral("oValidite")));
}

qint32 VersionValideDestination(qint32 destination)
{
    // Destination 0 would give the range 0 to 999999, which takes in the ids below 1000 that
    // DestinationsLocales selects.
    if (destination <= 0)
        return 0;
    // A version's id carries its destination in the millions: destination 12 owns 12000000 to
    // 12999999. The product is made in 64 bits because from destination 2148 on it exceeds a
    // qint32.
    const qint64 debut = qint64(destination) * 1000000;
    return datalayer::entierDe(datalayer::premiereValeur(
        datalayer::CnDivers,
        QStringLiteral("SELECT IdDestinationVersion FROM tbl_Tarifs_DestinationsVersions WHERE oValidite = 1 AND "
                       "IdDestinationVersion >= %1 AND IdDestinationVersion <= %2 ORDER BY IdDestinationVersion")
            .arg(debut)
            .arg(debut + 999999),
        QStringLiteral("IdDestinationVersion")));
}

int TypeTarif(qint32 idTarif)
{
    return datalayer::entierDe(datalayer::premiereValeur(
        datalayer::CnDivers, QStringLiteral("SELECT oType FROM tbl_Tarifs WHERE IdTarif = %1").arg(idTarif),
        QStringLiteral("oType")));
}

// Tries the version asked for, then the one it derives from. On success message is empty and
// versionTrouvee names the version holding the page; on failure message says why and
// versionTrouvee stays at idVersion.
bool TrouverPageTarif(qint32 idVersion, qint32 idTarif, qint32 &versionTrouvee, QString &message)
{
    message.clear();
    versionTrouvee = idVersion;
    // div_OpenTarif is read here as false when the page was opened, hence the negation.
    if (!datalayer::div_OpenTarif(idVersion, idTarif))
        return true;
    const QString numeros = QStringLiteral(" #%1/%2").arg(idVersion).arg(idTarif);
    // Tells a tariff that exists nowhere from one that is only absent from this version, as each
    // has its own message.
    if (!datalayer::existeLignes(datalayer::CnDivers,
                                 QStringLiteral("FROM tbl_Tarifs WHERE IdTarif = %1").arg(idTarif))) {
        message = framework::trd_Traduire(QStringLiteral("Page Tarif existe pas!")) + numeros;
        return false;
    }
    // PtrAPartirDe is followed one step only: the origin's own origin is not tried. 0 means there
    // is none.
    const qint32 origine = datalayer::entierDe(champDestinationVersion(idVersion, QStringLiteral("PtrAPartirDe")));
    if (origine != 0 && !datalayer::div_OpenTarif(origine, idTarif)) {
        versionTrouvee = origine;
        return true;
    }
    message = framework::trd_Traduire(QStringLiteral("Page Tarif existe pas dans Version!")) + numeros;
    return false;
}

void resetTariffLookups()
{
    datalayer::fermer(RsDestinationVersion);
}

} // namespace printing
