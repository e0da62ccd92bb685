// The labour table of an item; see ItemLabour.h.
#include "printing/dossier/ItemLabour.h"

#include "datalayer/descriptions/Descriptions.h"
#include "datalayer/project/ProjectDatabases.h"
#include "framework/Montant.h"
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

void ImprimerMainOeuvre(DossierJob &job, qint32 idProjet, qint32 idElevation)
{
    using framework::Decimal;
    platform::RecordsetPtr rs = platform::Recordset::openPrepared(
        datalayer::CnFabTmp,
        QStringLiteral("SELECT * FROM tbl_FabMO WHERE PtrIdProjet = ? AND iPtrIdElevation = ? "
                       "AND oTypeRecord = 0 ORDER BY PtrIdProjet, iPtrIdElevation, PtrIdPosteMo"),
        {idProjet, idElevation});
    if (!rs->eof()) {
        TitreTableau(job, QStringLiteral("MainOeuvre"));
        DebuterTableau(job);
        ColonnesMainOeuvre(job);
        MontantsHorsLimites controle(idProjet, idElevation);
        // The caption doubles as the column's name in reports, and is read after
        // ColonnesMainOeuvre has set the layout.
        const QString unitesColonne = job.ColonnesTableau.Colonnes[2].Caption;
        // The units' own values, and a total rounded to the cent at each row
        // from their decimal digits, so that no unit is rounded twice.
        Decimal total;
        for (; !rs->eof(); rs->moveNext()) {
            const Decimal unites = framework::NombreChamp::lire(rs, "sUniteMO").decimal();
            job.ColonnesTableau.Colonnes[1].Texte =
                DescriptionDossier(QStringLiteral("MO"), rs->value(QStringLiteral("PtrIdPosteMo")));
            // The row must be named before texte() is called, because a value out of range is
            // noted under the name held at that moment.
            controle.ligne(job.ColonnesTableau.Colonnes[1].Texte);
            job.ColonnesTableau.Colonnes[2].Texte = controle.texte(unites, unitesColonne);
            AjouterLigneTableau(job);
            // Rounding at each row can differ from rounding the exact sum: three rows of 0.004
            // leave the total at 0.00, while their sum 0.012 would print as 0.01.
            total = (total + unites).arrondi(2);
        }
        // The slot still holds the last labour post, which would otherwise label the total.
        job.ColonnesTableau.Colonnes[1].Texte.clear();
        // An empty name adds no row to the report: a total out of range still notes the column,
        // but the last post is not blamed for it.
        controle.ligne(QString());
        job.ColonnesTableau.Colonnes[2].Texte = controle.texte(total, unitesColonne);
        AjouterLigneTableau(job);
        TerminerTableau(job);
        controle.signaler();
    } else {
        TerminerTableau(job);
    }
    // Reached with or without labour lines, so the spacing below the section and the closing of
    // the recordset hold for both.
    SautLigne(job);
    framework::kavData().CloseRecordset(rs);
}

} // namespace printing
