// The item sections and detail layouts that the archive dossier calls but
// other modules print: the item drawing, characteristics and description
// (item sheet), the detail lines and price synthesis, labour, messages,
// components and fillings, and the column layouts of the detail tables.
//
// Until each of those modules is in, its members here print nothing and the
// layouts declare plain columns, so the dossier's order and page flow can
// already be exercised. A module that brings the real member removes its
// placeholder from DossierArchiveSections.cpp; the signatures stay.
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

// Detail lines and price synthesis.
void ImprimerDetailsRepere(qint32 idProjet, qint32 idElevation);
void ImprimerSynthesePrix(qint32 idProjet, qint32 idElevation);
void ColonnesArticles(bool avecPrix);
void ColonnesRemarques();
void ColonnesTarifs();
void ColonnesDetailsRemplissages();

// Labour, messages, components and fillings.
void ImprimerMainOeuvre(qint32 idProjet, qint32 idElevation);
void ImprimerMessages(qint32 idProjet, int idElevation, bool enSection);
void ImprimerComposants(qint32 idProjet, qint32 idElevation);

} // namespace printing
