// The item sheet that the archive dossier prints at the top of every item:
// the drawing (ItemDrawingBox.cpp), the characteristics and remarks
// (ItemCharacteristics.cpp), the description lines (ItemDescription.cpp) and
// their columns (ItemDescriptionList.cpp). Positions in twips.
#pragma once

#include <QList>
#include <QStringList>

namespace printing {

class DossierJob;

// Item sheet. The drawing: at (x, y) twips in a square box of `tailleCm`
// centimetres (0 becomes 3 and is written back); its used size comes back
// in millimetres.
void ImprimeDessinElevation(DossierJob &job, int x, int y, qint32 idProjet, int idElevation, float &tailleCm,
                            qint32 idConfigDessin, float &largeurMm, float &hauteurMm, bool mesureSeulement);
// The characteristics of the current row of RsElevation, beside the drawing
// (`largeurDessin` x `hauteurDessin` twips at the left margin) when there is
// room, else below it; the item's remarks framed under them.
void ImprimeCaracteristiquesElevation(DossierJob &job, qint32 idProjet, int idElevation, bool avecDessin,
                                      int largeurDessin, int hauteurDessin, bool complet);
// Appends the item's description lines (environment variables and component
// information first, unless `genre` is -1; kind "D" lines too when `genre` is
// not 0) to `lignes`/`gras` from position `nbLignes`, which it advances.
void ConstruitDescriptionElevation(qint32 idProjet, int idElevation, qint32 idCompteur, bool entetes, bool composants,
                                   bool refSociete, bool dimensionsEntete, bool variablesEnv, bool infosComposants,
                                   QStringList &lignes, QList<bool> &gras, int &nbLignes, int genre);
// Prints the first `nbLignes` lines in columns beside the drawing (right
// edge `droiteDessin`, bottom `basDessin`) or below it; when a page began
// meanwhile, `basDessin` becomes the top margin.
void ImprimeListeDescription(DossierJob &job, const QStringList &lignes, const QList<bool> &gras, int nbLignes,
                             bool avecDessin, int droiteDessin, int largeurDessin, float &basDessin);

} // namespace printing
