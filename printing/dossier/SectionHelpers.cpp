// The dossier sections' shared routines (see SectionHelpers.h).
#include "printing/dossier/SectionHelpers.h"

#include "datalayer/divers/DiversDescriptions.h"
#include "datalayer/parameters/ParameterDatabase.h"
#include "datalayer/project/ProjectDatabases.h"
#include "framework/Translation.h"
#include "framework/data/kav_DATA.h"
#include "platform/os/PendingEvents.h"
#include "printing/dossier/DossierDescriptions.h"
#include "printing/dossier/DossierJob.h"
#include "printing/engine/PrintEngine.h"

namespace printing {

namespace {

using framework::kavData;
using framework::trd_Traduire;

// Set for a red title only; Noir is put back once the title is drawn.
constexpr qint32 Rouge = 255;
constexpr qint32 Noir = 0;

} // namespace

// Null and 0 give "Non", and any other number gives "Oui", so -1 and 1 read the same. Text that is
// not a number converts to 0 and gives "Non".
QString TexteOuiNon(const QVariant &value)
{
    const bool oui = !value.isNull() && value.toDouble() != 0;
    return trd_Traduire(oui ? QStringLiteral("Oui") : QStringLiteral("Non"));
}

// Prints `texte` as given, without translating it, unlike TitreTableau.
void ImprimerTitreSection(DossierJob &job, const QString &texte, int &largeur, int hauteur, bool cadre,
                          int taillePolice, bool rouge)
{
    // Keeps a title from standing alone at the foot of a page. The page change must come before
    // currentY is read, or the title would be placed at the old page's position.
    if (LignesRestantes(job, 10, 10, 0) < 5)
        NouvellePage(job);
    platform::PrintDocument &doc = job.ControleImpression;
    const double y = doc.currentY();
    // The caller's value is overwritten before any use; it serves only to give the width back.
    largeur = job.OrientationPortrait ? 10700 : 16000;
    platform::processPendingEvents(1);
    doc.setTextAlign(1);
    doc.setFontSize(taillePolice);
    if (rouge)
        doc.setTextColor(Rouge);
    const double hauteurTexte = doc.textBox(texte, 625, y, largeur, hauteur, true, cadre);
    // Moves down by the height textBox returns, not by `hauteur`, which may be 0: from y = 2000, a
    // text 300 high leaves the position at 2300.
    doc.setCurrentY(y + hauteurTexte);
    // Size 8, alignment 0 and, after red, black are fixed values, not those in force before the
    // call. A caller using others must set them again.
    doc.setFontSize(8);
    doc.setTextAlign(0);
    if (rouge)
        doc.setTextColor(Noir);
    SautLigne(job);
    platform::processPendingEvents(1);
}

void TitreTableau(DossierJob &job, const QString &titre)
{
    platform::PrintDocument &doc = job.ControleImpression;
    // Checked before the bold text is written, so that the title moves to the new page along with
    // its table.
    if (LignesRestantes(job, 10, 10, 0) < 4)
        NouvellePage(job);
    doc.setFontBold(true);
    doc.paragraph(trd_Traduire(titre));
    doc.setFontBold(false);
}

QString RefSocieteDe(const QVariant &idRefSoc)
{
    const platform::RecordsetPtr &rs = datalayer::RsRefSociete;
    // The recordset is shared, and seek moves its current row for its other users too. The tests
    // run in this order so that a recordset not yet opened is never searched.
    if (!rs || !rs->seek(QStringLiteral("="), {idRefSoc}) || rs->noMatch())
        return QString();
    return rs->value(QStringLiteral("tRefSoc")).toString();
}

// Replaces the layout held by the job, so it is called before the table's rows are added. Captions
// are cleared because an earlier table may have left its own there.
void ColonnesDonneesValeur(DossierJob &job)
{
    job.ColonnesTableau.NbColonnes = 2;
    for (int c = 1; c <= 2; ++c) {
        ColonneTableau &colonne = job.ColonnesTableau.Colonnes[c];
        // The two columns together take 4000 twips in portrait and 6000 in landscape.
        colonne.Largeur = job.OrientationPortrait ? 2000 : 3000;
        colonne.AlignH = 0;
        colonne.AlignV = 1;
        colonne.Gras = false;
        colonne.Caption.clear();
    }
    job.ColonnesTableau.Colonnes[2].Trait = false;
    job.ColonnesTableau.CorpsGras = false;
}

// Changes column 1 only, and NbColonnes = 1 leaves the others out of use. EnteteGras stays set on
// the job afterwards: ColonnesDonneesValeur does not reset it.
void ColonneTitre(DossierJob &job, const QString &caption)
{
    ColonneTableau &colonne = job.ColonnesTableau.Colonnes[1];
    colonne.Caption = trd_Traduire(caption);
    colonne.Largeur = job.OrientationPortrait ? 10000 : 15000;
    colonne.AlignH = 2;
    colonne.AlignV = 1;
    job.ColonnesTableau.NbColonnes = 1;
    job.ColonnesTableau.EnteteGras = true;
    job.ColonnesTableau.CorpsGras = false;
}

bool RepereDansLot(qint32 idLot, qint32 idProjet, qint32 idElevation)
{
    // The three values are integers, so placing them directly in the text needs no quoting.
    const QString sql = QStringLiteral("SELECT * FROM tbl_FabLotsEnCours WHERE PtrIdLot = %1 AND PtrIdProjet = %2 "
                                       "AND PtrIdElevation = %3")
                            .arg(idLot)
                            .arg(idProjet)
                            .arg(idElevation);
    return kavData().RecordCount(datalayer::CnFabTmp, sql) > 0;
}

QString NomSiteSaisie(qint32 idSite)
{
    // 0 stands for no site and is answered without a lookup.
    if (idSite == 0)
        return QString();
    return DescriptionDossier(QStringLiteral("&E"), 4, idSite);
}

void ApresDetailsRepere(DossierJob &job, qint32, qint32) {}

QString DescriptionTarifTD(qint32 id)
{
    return datalayer::descDiv_GetDescription(QStringLiteral("TD"), id);
}

QString DescriptionTarifTN(qint32 id)
{
    return datalayer::descDiv_GetDescription(QStringLiteral("TN"), id);
}

QString DescriptionTarifDV(qint32 id)
{
    return datalayer::descDiv_GetDescription(QStringLiteral("DV"), id);
}

} // namespace printing
