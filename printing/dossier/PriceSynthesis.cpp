// The price synthesis of an item; see PriceSynthesis.h.
#include "printing/dossier/PriceSynthesis.h"

#include "datalayer/project/ProjectDatabases.h"
#include "framework/Montant.h"
#include "framework/NombreChamp.h"
#include "framework/Translation.h"
#include "framework/data/kav_DATA.h"
#include "printing/dossier/ColumnLayouts.h"
#include "printing/dossier/DossierJob.h"
#include "printing/dossier/MontantsHorsLimites.h"
#include "printing/dossier/SectionHelpers.h"
#include "printing/engine/PrintEngine.h"
#include "printing/engine/PrintTables.h"

#include <array>

namespace printing {

namespace {

using framework::Montant;
using platform::RecordsetPtr;

// One family's fields in tbl_Elevation_Prix; no imposed field: nullptr.
struct Famille {
    // Untranslated key: ligneFamille passes it through trd_Traduire before the text reaches the
    // table.
    const char *libelle;
    const char *revient;
    const char *vente;
    const char *calcule;
    // Tested for nullptr before it is read. Only families printed in the second block name a field
    // here.
    const char *impose;
};

const Famille Profils{"Profiles", "curPrixBrutProfils", "curPrixVenteProfils", "curPrixCalculeProfils", nullptr};
const Famille Renforts{"Renforts", "curPrixBrutRenforts", "curPrixVenteRenforts", "curPrixCalculeRenforts", nullptr};
const Famille Joints{"Joints", "curPrixBrutJoints", "curPrixVenteJoints", "curPrixCalculeJoints", nullptr};
const Famille Accessoires{"Accessoires", "curPrixBrutAccessoires", "curPrixVenteAccessoires",
                          "curPrixCalculeAccessoires", nullptr};
const Famille Remplissages{"Remplissages", "curPrixBrutRemplissages", "curPrixVenteRemplissages",
                           "curPrixCalculeRemplissages", "curPrixImposeRemplissages"};
const Famille SupAlu{"Supplement Alu", "CurPrixBrutSupAlu", "curPrixVenteSupAlu", "curPrixCalculeSupAlu", nullptr};
const Famille MOFabrication{"MO Fabrication", "curPrixBrutMOFabrication", "curPrixVenteMOFabrication",
                            "curPrixCalculeMOFabrication", nullptr};
const Famille MOPose{"MO POSE", "curPrixBrutMOPose", "curPrixVenteMOPose", "curPrixCalculeMOPose",
                     "curPrixImposeMOPose"};
const Famille MOPoseVolet{"MOPoseVolet", "CurPrixBrutMOPoseVolet", "curPrixVenteMOPoseVolet",
                          "curPrixCalculeMOPoseVolet", "curPrixImposeMOPoseVolet"};
const Famille MOPoseRemplissage{"MO POSE REMPLISSAGE", "curPrixBrutMOposeRemp", "curPrixVenteMOposeRemp",
                                "curPrixCalculeMOposeRemp", "curPrixImposeMOPoseRemp"};
const Famille Volet{"Volet", "curPrixBrutVolet", "curPrixVenteVolet", "curPrixCalculeVolet", "curPrixImposeVolet"};

// Cost, sale and computed amounts.
using Colonnes = std::array<Montant, 3>;

// Shared by the sums and the printed rows, so that both see the same value for a field.
Montant montant(const RecordsetPtr &rs, const char *name)
{
    return framework::NombreChamp::lire(rs, name).montant();
}

// The order cost, sale, computed is fixed: ligne puts index k into table column k + 2, so swapping
// two entries here would put amounts under the wrong captions.
Colonnes montants(const RecordsetPtr &rs, const Famille &f)
{
    return {montant(rs, f.revient), montant(rs, f.vente), montant(rs, f.calcule)};
}

// Adds up the families column by column. The imposed price is not read, so it never enters a
// total. No test on the cost is made here: a family whose row ligneFamille leaves out still adds
// its sale and computed amounts to the total.
Colonnes somme(const RecordsetPtr &rs, std::initializer_list<const Famille *> familles)
{
    Colonnes total;
    for (const Famille *f : familles) {
        const Colonnes m = montants(rs, *f);
        for (int k = 0; k < 3; ++k)
            total[k] += m[k];
    }
    return total;
}

// An amount's text in column `colonne` of the synthesis.
QString texteMontant(DossierJob &job, MontantsHorsLimites &controle, const Montant &m, int colonne)
{
    // The column's caption is handed over with the amount, so the columns must be laid out before
    // any amount is turned into text.
    return controle.texte(m, job.ColonnesTableau.Colonnes[colonne].Caption, 2, true);
}

// Fills the five columns of one row and adds it: label in 1, the three amounts in 2 to 4, imposed
// price in 5. `libelle` comes in already translated and `impose` already formatted.
void ligne(DossierJob &job, MontantsHorsLimites &controle, const QString &libelle, const Colonnes &m,
           const QString &impose)
{
    // The control gets the row's label before the row's amounts go through texteMontant.
    controle.ligne(libelle);
    job.ColonnesTableau.Colonnes[1].Texte = libelle;
    for (int k = 0; k < 3; ++k)
        job.ColonnesTableau.Colonnes[k + 2].Texte = texteMontant(job, controle, m[k], k + 2);
    // Written even when empty, so that a row without an imposed price does not depend on what the
    // row before left in this column.
    job.ColonnesTableau.Colonnes[5].Texte = impose;
    AjouterLigneTableau(job);
}

// Clears all five texts itself, because ligne writes into these same columns and a separator must
// not repeat an earlier row.
void ligneVide(DossierJob &job)
{
    for (int c = 1; c <= 5; ++c)
        job.ColonnesTableau.Colonnes[c].Texte.clear();
    AjouterLigneTableau(job);
}

// A family's row, only when its cost is above 0; its imposed price in the
// second block. A cost out of range is no figure at or below 0: its row
// shows the marker.
void ligneFamille(DossierJob &job, MontantsHorsLimites &controle, const RecordsetPtr &rs, const Famille &f,
                  bool avecImpose)
{
    const Montant revient = montant(rs, f.revient);
    // The out-of-range test comes first, so such a cost is never judged by the comparison. With a
    // cost of 0 and a sale price of 50, for instance, the family gets no row.
    if (!revient.horsLimites() && revient <= Montant())
        return;
    const QString libelle = framework::trd_Traduire(QLatin1String(f.libelle));
    // ligne announces the label again, but the imposed price is formatted before ligne is called,
    // so the control needs the label here already.
    controle.ligne(libelle);
    // Both conditions guard the read: without the block's flag, or with a nullptr field name,
    // column 5 stays empty.
    const QString impose = avecImpose && f.impose ? texteMontant(job, controle, montant(rs, f.impose), 5) : QString();
    ligne(job, controle, libelle, montants(rs, f), impose);
}

} // namespace

// Reads the item's price row, works out the totals, then prints two blocks of families and the
// three totals. The steps depend on their order: the table is started and its columns set before
// any row is added, and the recordset is closed on both ways out.
void ImprimerSynthesePrix(DossierJob &job, qint32 idProjet, qint32 idElevation)
{
    RecordsetPtr rs = platform::Recordset::openPrepared(
        datalayer::CnProjet,
        QStringLiteral("SELECT * FROM tbl_Elevation_Prix WHERE PtrIdProjet = ? AND iPtrIdElevation = ?"),
        {idProjet, idElevation});
    // Tested before the title, so an item without prices leaves no empty table behind.
    if (rs->eof()) {
        framework::kavData().CloseRecordset(rs);
        return;
    }
    TitreTableau(job, QStringLiteral("Synthese des prix"));
    DebuterTableau(job);
    ColonnesSynthesePrix(job);
    // One control serves the whole table, so that signaler covers the rows of both blocks and the
    // totals.
    MontantsHorsLimites controle(idProjet, idElevation);

    // Sums and rows all read the recordset's current row; the code never moves to another one.
    const Colonnes sansMO = somme(rs, {&Profils, &Renforts, &Joints, &Accessoires, &Remplissages, &SupAlu});
    // Starts as a copy of the total without labour, then receives the labour column by column:
    // costs of 100 and 30 give 130.
    Colonnes avecMO = sansMO;
    const Colonnes mo = somme(rs, {&MOFabrication, &MOPose, &MOPoseRemplissage, &Volet});
    for (int k = 0; k < 3; ++k)
        avecMO[k] += mo[k];

    // This is the printing order, which differs from the order in the sums. The false flag keeps
    // column 5 empty for the whole block.
    for (const Famille *f : {&Profils, &Joints, &Accessoires, &Renforts, &SupAlu, &MOFabrication})
        ligneFamille(job, controle, rs, *f, false);
    // Added even when no family of the block had a cost to print.
    ligneVide(job);
    for (const Famille *f : {&Remplissages, &Volet, &MOPose, &MOPoseVolet, &MOPoseRemplissage})
        ligneFamille(job, controle, rs, *f, true);
    ligneVide(job);

    // Totals go straight to ligne, without the cost test of ligneFamille, so all three rows appear
    // even when they are 0.
    ligne(job, controle, framework::trd_Traduire(QStringLiteral("TotalSansMO")), sansMO, QString());
    ligne(job, controle, framework::trd_Traduire(QStringLiteral("TotalMO")), mo, QString());
    ligne(job, controle, framework::trd_Traduire(QStringLiteral("TotalAvecMO")), avecMO, QString());
    TerminerTableau(job);
    // Comes after the last amount has been formatted; an earlier call would miss the rows still to
    // come.
    controle.signaler();
    framework::kavData().CloseRecordset(rs);
}

} // namespace printing
