// Single-value readers of the project database: one field of one client,
// project, lot or item, read from a forward-only recordset on CnProjet that
// is closed before the reader returns.
//
// A missing row (or a missing item, lot, project) gives a fixed neutral value
// instead of an error: -1 for ids and states looked up by name or state, 0
// for codes, numbers and parent ids, the empty text for names, and for the
// name of a missing project or lot the translated "Projet" or "Lot", a blank
// and the id, so that a heading still reads sensibly. Names given to the
// "...IdParNom" lookups are compared as quoted literals, whatever they hold.
// Item readers that take (project, item, counter) select by the counter when
// it is not 0, else by project and item number.
#pragma once

#include <QString>

namespace datalayer {

QString sai_ClientNom(qint32 idClient);         // tNom; ""
QString sai_ClientNomComplet(qint32 idClient);  // tNomComplet; ""
int sai_ClientLangue(qint32 idClient);          // oLangue; 0
int sai_ClientLangueLecture(qint32 idClient);   // oLangue; 0
qint32 sai_ClientIdParNom(const QString &name); // IdClient; -1

QString sai_ProjetNom(qint32 idProjet);           // tNomProjet (Null: ""); "Projet <id>"
qint32 sai_ProjetClient(qint32 idProjet);         // PtrIdClient; 0
qint32 sai_ProjetParent(qint32 idProjet);         // PtrIdProjetParent; 0
int sai_ProjetTypeDossier(qint32 idProjet);       // oTypeDossier; 0
int sai_ProjetTypeDossierVal(qint32 idProjet);    // oTypeDossier read from its text; 0
bool sai_ProjetDossierType3(qint32 idProjet);     // oTypeDossier = 3; false
int sai_ProjetEtat(qint32 idProjet);              // oEtatProjet read from its text (Null: 0); -1
qint32 sai_ProjetSiteProduction(qint32 idProjet); // PtrIdSiteProduction (Null: 0); 0
qint32 sai_ProjetIdParNom(const QString &name);   // IdProjet; -1

QString sai_LotNom(qint32 idLot);            // tNom; "Lot <id>"
QString sai_LotDescription(qint32 idLot);    // mDescription (Null: ""); "Lot <id>"
QString sai_LotLibelleCourt(qint32 idLot);   // tCodeBarre, else tNom; "Lot <id>"
int sai_LotTypeCode(qint32 idLot);           // oLotType; 0
int sai_LotEtat(qint32 idLot);               // oEtat read from its text (Null: 0); -1
qint32 sai_LotIdParNom(const QString &name); // IdLot; -1

QString sai_ElevationNom(qint32 idProjet, int idElevation, qint32 compteur);  // tNomElevation; ""
int sai_ElevationOrdre(qint32 idProjet, int idElevation, qint32 compteur);    // iOrdre; 0
int sai_ElevationQuantite(qint32 idProjet, int idElevation, qint32 compteur); // iQuantite; 0
int sai_ElevationService(qint32 idProjet, int idElevation, qint32 compteur);  // oService; 0
bool sai_ElevationBloquee(qint32 idProjet, int idElevation, qint32 compteur); // bBloquerModification; false
int sai_ElevationType(qint32 compteur);                                       // oTypeElev read from its text; 0
qint32 sai_ElevationProjet(qint32 compteur);                                  // PtrIdProjet; -1
// PtrIdProjet of the item, its number through `idElevation`; -1 and
// `idElevation` unchanged when the counter has no item.
qint32 sai_ElevationDepuisCompteur(qint32 compteur, int &idElevation);
int sai_ElevationIdParNom(qint32 idProjet, const QString &name); // iIdElevation; -1
// The item's integrated glazing-bar model and the absolute values of its
// exterior and interior decors; the outputs stay as they were without a row.
void sai_ElevationModeleIntegre(qint32 idProjet, int idElevation, qint32 &modele, qint32 &decorExt, qint32 &decorInt);
int pub_ElevationOrdre(qint32 idProjet, int idElevation); // iOrdre; 0
// The item's larger side, mm (sLargeur, sHauteur); 0 without a row or a size.
double sai_ElevationTaille(qint32 idProjet, int idElevation, qint32 compteur);

} // namespace datalayer
