// The item-sheet sections that the archive dossier calls but another module
// prints: the item drawing, characteristics and description.
//
// Until that module is in, its members here print nothing, so the dossier's
// order and page flow can already be exercised. The module that brings the
// real member removes its placeholder from DossierArchiveSections.cpp; the
// signatures stay.
#pragma once

#include <QList>
#include <QStringList>

namespace printing {

// Item sheet. The drawing: at (x, y) twips in a square box of `tailleCm`
// centimetres (0 becomes 3 and is written back); its used size comes back
// in millimetres.
void ImprimeDessinElevation(int x, int y, qint32 idProjet, int idElevation, float &tailleCm, qint32 idConfigDessin,
                            float &largeurMm, float &hauteurMm, bool mesureSeulement);
// The characteristics of the current row of RsElevation.
void ImprimeCaracteristiquesElevation(qint32 idProjet, int idElevation, bool avecDessin, int largeurDessin,
                                      int hauteurDessin, bool complet);
void ConstruitDescriptionElevation(qint32 idProjet, int idElevation, qint32 idCompteur, bool entetes, bool composants,
                                   bool refSociete, bool dimensionsEntete, bool variablesEnv, bool infosComposants,
                                   QStringList &lignes, QList<bool> &gras, int &nbLignes, int genre);
void ImprimeListeDescription(const QStringList &lignes, const QList<bool> &gras, int nbLignes, bool avecDessin,
                             int droiteDessin, int largeurDessin, float &basDessin);

} // namespace printing
