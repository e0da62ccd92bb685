// The dossier driver and its small routines: the project list, the item
// loop with its title strips and page flow, the section title and the
// label/value layout. The project sheet is in DossierFiche.cpp.
#include "printing/dossier/DossierArchive.h"

#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectReaders.h"
#include "datalayer/project/ProjectRecordsets.h"
#include "framework/Files.h"
#include "framework/NombreChamp.h"
#include "framework/Translation.h"
#include "framework/data/DataLayerLink.h"
#include "framework/data/kav_DATA.h"
#include "printing/dossier/DossierDescriptions.h"
#include "printing/dossier/DossierFiche.h"
#include "printing/dossier/DossierJob.h"
#include "printing/dossier/FabricationLookups.h"
#include "printing/dossier/ItemBlock.h"
#include "printing/dossier/MontantsHorsLimites.h"
#include "printing/engine/FieldText.h"
#include "printing/engine/PrintEngine.h"

namespace printing {

namespace {

using framework::kavData;
using framework::trd_Traduire;

// The title strip: the project's two cells while its sheet prints, the
// item's four cells on item pages. Set before each page start because the
// job draws the strip when a page begins (PageFurniture.h).
void bandeau(DossierJob &job, const QStringList &cellules)
{
    job.CellulesBandeau = cellules;
    job.NbCellulesBandeau = int(cellules.size());
}

} // namespace

void ImprimerDossierArchive(DossierJob &job, qint32 idLot, qint32 idProjet, qint32 idElevation, bool apercu)
{
    const MemoireDescriptions descriptions;

    const qint32 idConfigDessin = framework::sys_FlagGet(QStringLiteral("E_Imp_Arc_idConfigDessin")).toInt();
    QString cheminPdf = framework::sys_FlagGet(QStringLiteral("S_Log_CheminPDF")).toString();
    if (!cheminPdf.isEmpty()) {
        if (!cheminPdf.endsWith(QLatin1Char('/')))
            cheminPdf += QLatin1Char('/');
        const QString archives = cheminPdf + QStringLiteral("Archives");
        if (!framework::vs_DossierExiste(archives))
            framework::vs_CreerChemin(archives);
    }

    QString imprimante;
    int copies = 0, orientation = 0;
    bool archive = false;
    LireReglagesDocument(job, QStringLiteral("ARC"), imprimante, copies, orientation, archive);
    job.ArchivePDFActive = archive;
    if (orientation == 0 || orientation == 1) {
        job.OrientationPortrait = true;
        job.OrientationPaysage = false;
    } else if (orientation == 2) {
        job.OrientationPortrait = false;
        job.OrientationPaysage = true;
    }

    job.DocumentDebute = false;

    // The projects to print.
    QList<qint32> projets;
    QString nomLot;
    if (idLot != 0) {
        nomLot = datalayer::sai_LotNom(idLot);
        const QString sql = QStringLiteral("SELECT PtrIdProjet FROM tbl_FabLotsEnCours WHERE PtrIdLot = %1 "
                                           "GROUP BY PtrIdProjet")
                                .arg(idLot);
        if (kavData().RecordCount(datalayer::CnFabTmp, sql) >= 1) {
            framework::RecordsetPtr rs = kavData().OpenRecordset(datalayer::CnFabTmp, sql);
            for (; !rs->eof(); rs->moveNext())
                projets << rs->value(QStringLiteral("PtrIdProjet")).toInt();
            kavData().CloseRecordset(rs);
        }
    } else {
        projets << idProjet;
    }

    bool debute = false;
    for (const qint32 projet : std::as_const(projets)) {
        job.DocumentDebute = false;
        const QString critere = idElevation != 0 ? QStringLiteral("iIdElevation = %1").arg(idElevation)
                                                 : QStringLiteral("iIdElevation < 10000");
        framework::RecordsetPtr items = kavData().OpenRecordset(
            datalayer::CnProjet, QStringLiteral("SELECT PtrIdProjet, lIdCompteur, iIdElevation, iQuantite, "
                                                "tNomElevation FROM tbl_Elevation WHERE PtrIdProjet = %1 AND %2 "
                                                "ORDER BY iOrdre")
                                     .arg(projet)
                                     .arg(critere));

        QString nomProjet, nomClient;
        // The openings answer true when nothing was found.
        if (!datalayer::sai_OuvreProjet(projet)) {
            nomProjet = datalayer::RsProjet->value(QStringLiteral("tNomProjet")).toString();
            nomClient = datalayer::sai_ClientNom(datalayer::RsProjet->value(QStringLiteral("PtrIdClient")).toInt());
        }
        const QStringList bandeauProjet{nomProjet, nomClient};

        for (; !items->eof(); items->moveNext()) {
            const int repere = items->value(QStringLiteral("iIdElevation")).toInt();
            const qint32 compteur = items->value(QStringLiteral("lIdCompteur")).toInt();

            job.LignesDescription = QStringList(MaxLignesDescription, QString());
            job.LignesDescriptionGras = QList<bool>(MaxLignesDescription, false);
            job.NbLignesDescription = 0;

            job.NomDocument = trd_Traduire(QStringLiteral("Document archivage"));
            job.ModeApercu = apercu;
            job.MargesParametrees = true;
            // The quantity in the page strip; one out of range is the marker,
            // said once for the item.
            MontantsHorsLimites controle(projet, repere);
            const QString quantite =
                controle.texte(framework::NombreChamp::lire(items, "iQuantite"), trd_Traduire(QStringLiteral("Qte")));
            controle.signaler();
            const QStringList bandeauRepere{nomProjet, items->value(QStringLiteral("tNomElevation")).toString(),
                                            quantite, nomClient};
            bandeau(job, bandeauRepere);

            if (job.DocumentDebute) {
                NouvellePage(job);
            } else if (debute) {
                // The next project of a lot: its sheet on a page of its own.
                bandeau(job, bandeauProjet);
                NouvellePage(job);
                ImprimerFicheDossier(job, projet);
                bandeau(job, bandeauRepere);
                NouvellePage(job);
            } else {
                if (job.ArchivePDFActive)
                    job.NomArchivePDF = QStringLiteral("Arc");
                if (idLot != 0)
                    job.NomLotArchive = nomLot;
                else
                    job.NomProjetArchive = nomProjet;
                if (idElevation != 0) {
                    DebuterDocument(job);
                } else {
                    bandeau(job, bandeauProjet);
                    DebuterDocument(job);
                    ImprimerFicheDossier(job, projet);
                    bandeau(job, bandeauRepere);
                    NouvellePage(job);
                }
                debute = true;
            }
            job.DocumentDebute = true;

            job.ControleImpression.setTextAlign(0);
            job.ControleImpression.setFontSize(8);
            RepereImprime item;
            item.idLot = idLot;
            item.projet = projet;
            item.repere = repere;
            item.compteur = compteur;
            item.idConfigDessin = idConfigDessin;
            item.bas = float(job.ControleImpression.currentY());
            ImprimerBlocRepere(job, item);
        }
        kavData().CloseRecordset(items);
    }
    // Cleared for each project so that the next one opens on its sheet, the
    // flag must still say that a job is open when a lot's last project has
    // nothing to print: else the pages already composed would never be output.
    job.DocumentDebute = debute;
}

void resetDossierArchive()
{
    resetFabricationLookups();
}

} // namespace printing
