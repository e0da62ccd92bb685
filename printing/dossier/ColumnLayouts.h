// The column layouts of the dossier's detail and fabrication tables: the
// detail lines (articles, remarks, price lines, sets, project-level fillings),
// the price synthesis, the components (profiles and reinforcements, gaskets
// and accessories), the fillings, the labour and the information rows.
//
// Each layout fills ColonnesTableau (PrintTables.h) and sets NbColonnes:
// per column its translated caption, its width in twips for the orientation
// of the job (job.OrientationPortrait), its horizontal alignment and no-wrap
// flag, vertically centred; the header row in bold, body rows not. The
// project sheet (DossierFiche.cpp) and the item sections call them after
// DebuterTableau.
#pragma once

namespace printing {

class DossierJob;

// Reference, description, decor, quantity, dimension, two angles; with the
// purchase price and the price when asked (the project level).
void ColonnesArticles(DossierJob &job, bool avecPrix);
void ColonnesRemarques(DossierJob &job);
void ColonnesTarifs(DossierJob &job);
void ColonnesEnsembles(DossierJob &job);
void ColonnesDetailsRemplissages(DossierJob &job);
void ColonnesSynthesePrix(DossierJob &job);
void ColonnesProfilesRenforts(DossierJob &job);
void ColonnesJointsAccessoires(DossierJob &job);
void ColonnesRemplissages(DossierJob &job);
void ColonnesMainOeuvre(DossierJob &job);
void ColonnesInformations(DossierJob &job);

} // namespace printing
