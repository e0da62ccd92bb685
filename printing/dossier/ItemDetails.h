// The detail lines of an item in the archive dossier: its sets ("E"), price
// lines of a tariff ("T"), remarks ("Q") and articles ("A") stored in
// tbl_Elevation_Details, one table per kind under its title, each kind under
// its view switch ("VueEnsemble", "VueTarifs", "VueRemarques",
// "VueArticles"). The description lines of other kinds belong to the item
// sheet.
//
// The dossier driver calls ImprimerDetailsRepere for every item, whatever
// the switches; the project sheet (DossierFiche.cpp) prints the project's
// own article, remark and price lines with the same cells.
#pragma once

#include "platform/db/Recordset.h"

#include <QString>

namespace printing {

class DossierJob;

// The item's detail tables at the current position; nothing at all for an
// item without detail lines.
void ImprimerDetailsRepere(DossierJob &job, qint32 idProjet, qint32 idElevation);
// The tables, kind by kind, from a recordset of detail lines ordered by kind
// and positioned on its first row; closes the recordset. The last table is
// left open (the job's TableDetailsOuverte) for the caller to end.
void ImprimerDetailsElevation(DossierJob &job, platform::RecordsetPtr &rs);

// The cells of the current detail line for ColonnesArticles, ColonnesTarifs
// and ColonnesRemarques (the remark's text is the caller's); amounts "#0.00",
// a Null amount as 0; the row is not emitted.
void CellulesArticle(DossierJob &job, const platform::RecordsetPtr &rs, bool avecPrix);
void CellulesTarif(DossierJob &job, const platform::RecordsetPtr &rs);
void CellulesRemarque(DossierJob &job, const platform::RecordsetPtr &rs, const QString &texte);

} // namespace printing
