// The information table of an item; see ItemInformation.h.
#include "printing/dossier/ItemInformation.h"

#include "datalayer/descriptions/Descriptions.h"
#include "datalayer/project/ProjectDatabases.h"
#include "framework/NombreChamp.h"
#include "framework/data/kav_DATA.h"
#include "printing/dossier/ColumnLayouts.h"
#include "printing/dossier/DossierDescriptions.h"
#include "printing/dossier/DossierJob.h"
#include "printing/dossier/MontantsHorsLimites.h"
#include "printing/dossier/SectionHelpers.h"
#include "printing/engine/PrintEngine.h"
#include "printing/engine/PrintTables.h"

namespace printing {

void ImprimerInformations(DossierJob &job, qint32 idProjet, qint32 idElevation)
{
    platform::RecordsetPtr rs = platform::Recordset::openPrepared(
        datalayer::CnFabTmp,
        QStringLiteral("SELECT PtrIdProjet, iPtrIdElevation, oTypeInfo, PtrId, sPosition, PtrIdNclCalc "
                       "FROM tbl_FabComposInfo WHERE PtrIdProjet = ? AND iPtrIdElevation = ? "
                       "AND (oTypeInfo = 3 OR oTypeInfo = 4) ORDER BY PtrId"),
        {idProjet, idElevation});
    // Leaving before the title means an item without such rows prints neither heading nor blank
    // line. Once past this point the title is printed, even if the loop then skips each row.
    if (rs->eof()) {
        framework::kavData().CloseRecordset(rs);
        return;
    }
    TitreTableau(job, QStringLiteral("Informations"));
    DebuterTableau(job);
    ColonnesInformations(job);
    MontantsHorsLimites controle(idProjet, idElevation);
    QVariant precedent;
    for (; !rs->eof(); rs->moveNext()) {
        const QVariant id = rs->value(QStringLiteral("PtrId"));
        // Comparing with the previous row is enough because the query sorts by PtrId. The validity
        // test lets the first row through while precedent is still unset.
        if (precedent.isValid() && id == precedent)
            continue;
        // Recorded before the row is known to print, so the first row decides for its id: if it is
        // type 3 with value 0, a later type 4 row of the same id is left out too.
        precedent = id;
        const QString libelle = DescriptionDossier(QStringLiteral("IF"), id).trimmed();
        const int type = rs->value(QStringLiteral("oTypeInfo")).toInt();
        const framework::NombreChamp position = framework::NombreChamp::lire(rs, "sPosition");
        // The range is tested before the value, so a number out of range reaches chiffres and gets
        // its marker whatever nombre() holds. A type 3 row at 0 ends in the last branch and emits
        // nothing.
        if (type == 3 && (position.horsLimites() || position.nombre() != 0)) {
            controle.ligne(libelle);
            const QString &caption = job.ColonnesTableau.Colonnes[2].Caption;
            job.ColonnesTableau.Colonnes[2].Texte = controle.chiffres(position, caption, 2);
        } else if (type == 4) {
            job.ColonnesTableau.Colonnes[2].Texte =
                DescriptionDossier(QStringLiteral("IF"), rs->value(QStringLiteral("PtrIdNclCalc")));
        } else {
            continue;
        }
        job.ColonnesTableau.Colonnes[1].Texte = libelle;
        AjouterLigneTableau(job);
    }
    TerminerTableau(job);
    SautLigne(job);
    framework::kavData().CloseRecordset(rs);
    // Called after the loop, so several rows out of range share one message for the column.
    controle.signaler();
}

} // namespace printing
