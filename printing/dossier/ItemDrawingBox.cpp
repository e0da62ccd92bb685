// The item's drawing on its sheet: a square box at a page position, drawn by
// the drawing subsystem on the print document. Called by the dossier driver,
// which places the characteristics and description around the size given back.
#include "printing/dossier/DossierArchiveSections.h"

#include "drawing/DrawingFit.h"
#include "drawing/ImprimeElevation.h"
#include "printing/dossier/DossierJob.h"

namespace printing {

void ImprimeDessinElevation(DossierJob &job, int x, int y, qint32 idProjet, int idElevation, float &tailleCm,
                            qint32 idConfigDessin, float &largeurMm, float &hauteurMm, bool mesureSeulement)
{
    if (tailleCm == 0)
        tailleCm = 3;
    // The drawing subsystem draws on its output canvas: the job's document
    // for this drawing only.
    platform::PrintCanvas *const avant = drawing::ControleSortie;
    drawing::ControleSortie = &job.ControleImpression;
    float echelle = 0;
    drawing::ImprimeElevation(idProjet, idElevation, idConfigDessin, x, y, tailleCm, tailleCm, echelle, largeurMm,
                              hauteurMm, mesureSeulement);
    drawing::ControleSortie = avant;
}

} // namespace printing
