// The messages of an item; see ItemMessages.h.
#include "printing/dossier/ItemMessages.h"

#include "datalayer/descriptions/Descriptions.h"
#include "datalayer/parameters/ParameterDatabase.h"
#include "datalayer/project/ProjectDatabases.h"
#include "framework/Translation.h"
#include "framework/data/kav_DATA.h"
#include "printing/dossier/DossierDescriptions.h"
#include "printing/dossier/DossierJob.h"
#include "printing/dossier/SectionHelpers.h"
#include "printing/engine/PrintEngine.h"
#include "printing/engine/PrintTables.h"

namespace printing {

// The count covers what this call appended, not the size of the list, so a caller may pass a list
// that already holds texts.
int ChargerMessagesRepere(qint32 idProjet, qint32 idElevation, QStringList &textes)
{
    platform::RecordsetPtr rs = platform::Recordset::openPrepared(
        datalayer::CnFabTmp,
        QStringLiteral("SELECT oTypeInfo, PtrId FROM tbl_FabComposInfo WHERE PtrIdProjet = ? "
                       "AND iPtrIdElevation = ? AND oTypeInfo = 2"),
        {idProjet, idElevation});
    // This is the shared message recordset, not a copy: each seek below moves its current row for
    // other users as well, and it is not closed here.
    const platform::RecordsetPtr &messages = datalayer::RsMessage;
    int nombre = 0;
    for (; !rs->eof(); rs->moveNext()) {
        const QVariant id = rs->value(QStringLiteral("PtrId"));
        // The pointer is tested first, so a message table that is not loaded leaves the result
        // empty instead of being dereferenced.
        if (!messages || !messages->seek(QStringLiteral("="), {id}) || messages->noMatch())
            continue;
        const QVariant dessinSeul = messages->value(QStringLiteral("bDessinOnly"));
        // Null needs its own test because it converts to 0, which would pass for a message allowed
        // on paper.
        if (dessinSeul.isNull() || dessinSeul.toDouble() != 0)
            continue;
        textes << DescriptionDossier(QStringLiteral("MS"), id);
        ++nombre;
    }
    framework::kavData().CloseRecordset(rs);
    return nombre;
}

void ImprimerMessages(DossierJob &job, qint32 idProjet, int idElevation, bool enSection)
{
    QStringList textes;
    // Tested before the title is printed, so that no heading stands without a table.
    if (ChargerMessagesRepere(idProjet, idElevation, textes) == 0)
        return;
    platform::PrintDocument &doc = job.ControleImpression;
    if (enSection) {
        TitreTableau(job, QStringLiteral("Messages"));
    } else {
        doc.setFontUnderline(true);
        doc.paragraph(framework::trd_Traduire(QStringLiteral("Messages")));
        doc.setFontUnderline(false);
    }
    // The border is a setting of the whole document, so the in-line form saves it here, sets it to
    // 0 before the table begins and puts it back after the table has ended.
    const int bordure = doc.tableBorder();
    if (!enSection)
        doc.setTableBorder(0);
    DebuterTableau(job);
    job.ColonnesTableau.NbColonnes = 1;
    // A reference to the job's own slot: assigning colonne.Texte in the loop fills the cell that
    // AjouterLigneTableau emits.
    ColonneTableau &colonne = job.ColonnesTableau.Colonnes[1];
    colonne.Caption.clear();
    colonne.Largeur = 4600;
    colonne.AlignH = 0;
    colonne.AlignV = 1;
    for (const QString &texte : std::as_const(textes)) {
        colonne.Texte = texte;
        AjouterLigneTableau(job);
    }
    TerminerTableau(job);
    if (enSection)
        SautLigne(job);
    else
        doc.setTableBorder(bordure);
}

} // namespace printing
