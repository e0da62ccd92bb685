// New ids, counters and id-block checks; see ProjectIds.h.
#include "datalayer/project/ProjectIds.h"

#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectQueries.h"
#include "datalayer/project/ProjectReaders.h"

#include "platform/os/MessageSink.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/ProgramInfo.h"

#include <QString>

namespace datalayer {

namespace {

// The highest id accepted by the checks that ignore the site; it is also the last id of site 0's
// block.
constexpr qint32 DernierIdSansSite = 999999;

// Does not return, so the checks need no failure result: a caller that gets control back knows
// there is still room.
[[noreturn]] void tropDe(const char *what, qint32 next)
{
    platform::showMessage(platform::programTitle(), QStringLiteral("Too many ") + QLatin1String(what) +
                                                        QStringLiteral(" ! ") + QString::number(next));
    platform::endProgram(1);
}

// The next id of a table inside the site's block; a block without ids starts
// from its lower bound.
void verifieBloc(const char *what, const QString &table, const QString &field)
{
    // Only ids inside this site's block count, so the other sites' ids have no influence. The
    // bounds come from sai_OpenDB, which must have run before.
    qint32 next = maximumPlusUn(CnProjet, QStringLiteral("SELECT Max(") + field + QStringLiteral(") as Maximum FROM ") +
                                              table + QStringLiteral(" WHERE ") + field + QLatin1Char('>') +
                                              QString::number(SiteIdMin) + QStringLiteral(" AND ") + field +
                                              QStringLiteral("<=") + QString::number(SiteIdMax));
    // A result of 1 means that the block holds no id yet. For site 12 the next id is then
    // 12000001; the lower bound itself is not given out.
    if (next == 1)
        next = SiteIdMin + 1;
    // With 12999999 taken at site 12, next is 13000000, which belongs to site 13, so the program
    // ends.
    if (SiteIdMax < next)
        tropDe(what, next);
}

void verifieSansSite(const char *what, const QString &table, const QString &field)
{
    // Ids above the limit are left out of the maximum, so rows from the blocks of higher sites do
    // not trip the check. With 999999 itself in use, next is 1000000 and the program ends.
    const qint32 next =
        maximumPlusUn(CnProjet, QStringLiteral("SELECT Max(") + field + QStringLiteral(") as Maximum FROM ") + table +
                                    QStringLiteral(" WHERE ") + field + QStringLiteral(">0 AND ") + field +
                                    QStringLiteral("<=") + QString::number(DernierIdSansSite));
    if (next > DernierIdSansSite)
        tropDe(what, next);
}

} // namespace

qint32 sai_NouvelIdLot()
{
    // Lots numbered 9000000 and above are ignored, so they do not push up the ids of new lots.
    return maximumPlusUn(CnProjet, QStringLiteral("SELECT Max(idLot) as Maximum FROM tbl_Lots WHERE idLot<9000000"));
}

qint32 sai_NouveauCompteurElevation()
{
    // The counter is only read, not reserved: two stations can get the same one. sai_CreeElevation
    // copes with this by trying again with a higher counter.
    return maximumPlusUn(CnProjet, QStringLiteral("SELECT Max(lIdCompteur) as Maximum FROM tbl_Elevation"));
}

qint32 sai_NouvelIdClassement()
{
    return maximumPlusUn(CnProjet, QStringLiteral("SELECT Max(id) as Maximum FROM tbl_Classement"));
}

void sai_VerifieIdClientSite()
{
    verifieBloc("client", QStringLiteral("tbl_Clients"), QStringLiteral("idClient"));
}

void sai_VerifieIdProjetSite(bool special)
{
    if (special)
        return; // the special range has no check
    verifieBloc("project", QStringLiteral("tbl_Projet"), QStringLiteral("IdProjet"));
}

void pub_CheckMaxClient()
{
    verifieSansSite("client", QStringLiteral("tbl_Clients"), QStringLiteral("idClient"));
}

void pub_CheckMaxProjet()
{
    verifieSansSite("project", QStringLiteral("tbl_Projet"), QStringLiteral("IdProjet"));
}

int sai_NouveauNumeroElevation(qint32 idProjet)
{
    QString projets = QStringLiteral("PtrIdProjet=") + QString::number(idProjet);
    // A project of this type shares its item numbers with the projects under the same parent: if
    // its own items go up to 4 and a sibling's up to 7, the new number is 8.
    if (sai_ProjetDossierType3(idProjet)) {
        // The project itself always counts, also when its parent field is empty.
        projets = QStringLiteral("(") + projets +
                  QStringLiteral(" OR PtrIdProjet IN (SELECT IdProjet FROM tbl_Projet WHERE PtrIdProjetParent=") +
                  QString::number(sai_ProjetParent(idProjet)) + QStringLiteral("))");
    }
    // The limit keeps out high numbers such as 32767, the special item in sai_CreeElevation;
    // counting it would make the next number 32768.
    return maximumPlusUn(CnProjet, QStringLiteral("SELECT Max(iIdElevation) as Maximum FROM tbl_Elevation WHERE ") +
                                       projets + QStringLiteral(" AND iIdElevation<10000"));
}

} // namespace datalayer
