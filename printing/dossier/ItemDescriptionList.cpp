// The description list of an item's sheet: its lines in columns 4950 twips
// apart (a 4900-twip text column and a 50-twip gap), filled column by column,
// beside the item's drawing when the whole list fits above the drawing's
// bottom, below it otherwise. Bold flags apply cell by cell. Called by the
// dossier driver after ConstruitDescriptionElevation.
#include "printing/dossier/DossierArchiveSections.h"
#include "printing/dossier/DossierJob.h"
#include "printing/dossier/ItemCharacteristics.h"
#include "printing/engine/PrintEngine.h"
#include "printing/engine/PrintTables.h"

#include <algorithm>

namespace printing {

namespace {

constexpr int PasColonne = 4950;
constexpr int LargeurTexte = 4900;
constexpr int LargeurTexteSeule = 4800;
constexpr int Ecart = 50;

int colonnesSur(double largeur)
{
    return std::max(1, int(largeur / PasColonne));
}

} // namespace

void ImprimeListeDescription(DossierJob &job, const QStringList &lignes, const QList<bool> &gras, int nbLignes,
                             bool avecDessin, int droiteDessin, int largeurDessin, float &basDessin)
{
    if (nbLignes <= 0)
        return;
    platform::PrintDocument &doc = job.ControleImpression;
    const double W = doc.pageWidth(), L = doc.marginLeft(), R = doc.marginRight();
    const double h1 = doc.textHeight(QStringLiteral("M"));

    double X = L;
    int n = colonnesSur(W - L - R);
    if (avecDessin) {
        if (droiteDessin + PasColonne > W - R) {
            if (doc.currentY() < basDessin)
                doc.setCurrentY(basDessin);
        } else if (doc.currentY() < basDessin) {
            const double aCote = L + largeurDessin + EcartDessin;
            const int m = colonnesSur(W - aCote - R);
            const int rangees = (nbLignes + m - 1) / m;
            if (basDessin > doc.currentY() + rangees * h1 + Ecart) {
                n = m;
                X = W - n * LargeurTexte - R;
            } else {
                doc.setCurrentY(basDessin);
            }
        }
    }

    doc.setCurrentY(doc.currentY() + h1);
    // The document lays a table out with the margin and alignment in force
    // when its rows settle: both are set before the first row.
    const bool aGauche = X == L;
    const double marge = doc.marginLeft();
    doc.setMarginLeft(X);
    doc.setTextAlign(aGauche ? 1 : 0);
    DebuterTableau(job);
    const int largeur = aGauche || n > 1 ? LargeurTexte : LargeurTexteSeule;
    job.ColonnesTableau.NbColonnes = 2 * n - 1;
    for (int i = 1; i <= job.ColonnesTableau.NbColonnes; ++i) {
        ColonneTableau &c = job.ColonnesTableau.Colonnes[i];
        c.Caption.clear();
        c.Largeur = i % 2 == 1 ? largeur : Ecart;
        c.AlignH = 0;
        c.AlignV = 1;
        c.SansRetour = false;
    }
    // The list sets its own weights; bold lines are set cell by cell.
    job.ColonnesTableau.EnteteGras = false;
    job.ColonnesTableau.CorpsGras = false;

    const int rangees = (nbLignes + n - 1) / n;
    for (int r = 0; r < rangees; ++r) {
        for (int c = 0; c < n; ++c) {
            const int k = r + c * rangees;
            job.ColonnesTableau.Colonnes[2 * c + 1].Texte = k < nbLignes && k < lignes.size() ? lignes[k] : QString();
        }
        AjouterLigneTableau(job);
        const int rangee = doc.tableRows();
        for (int c = 0; c < n; ++c) {
            const int k = r + c * rangees;
            doc.setTableCellBold(rangee, 2 * c + 1, k < nbLignes && k < gras.size() && gras[k]);
        }
    }

    job.NouvellePageCommencee = false;
    TerminerTableau(job);
    doc.setMarginLeft(marge);
    doc.setTextAlign(0);
    doc.setCurrentY(doc.currentY() + h1 / 2);
    if (job.NouvellePageCommencee)
        basDessin = float(doc.marginTop());
}

} // namespace printing
