// Placeholders of the dossier's item-sheet sections (see
// DossierArchiveSections.h): they print nothing, but for the item drawing,
// which goes to the elevation drawing's printer until the item sheet places it.
#include "printing/DossierArchiveSections.h"

#include "drawing/DrawingFit.h"
#include "drawing/ImprimeElevation.h"
#include "printing/PrintEngine.h"

namespace printing {

// The item's drawing in its square box, on the print document.
void ImprimeDessinElevation(int x, int y, qint32 idProjet, int idElevation, float &tailleCm, qint32 idConfigDessin,
                            float &largeurMm, float &hauteurMm, bool mesureSeulement)
{
    if (tailleCm == 0)
        tailleCm = 3;
    drawing::ControleSortie = ControleImpression;
    float echelle = 0;
    drawing::ImprimeElevation(idProjet, idElevation, idConfigDessin, x, y, tailleCm, tailleCm, echelle, largeurMm,
                              hauteurMm, mesureSeulement);
}

void ImprimeCaracteristiquesElevation(qint32, int, bool, int, int, bool) {}

void ConstruitDescriptionElevation(qint32, int, qint32, bool, bool, bool, bool, bool, bool, QStringList &,
                                   QList<bool> &, int &, int)
{}

void ImprimeListeDescription(const QStringList &, const QList<bool> &, int, bool, int, int, float &) {}

} // namespace printing
