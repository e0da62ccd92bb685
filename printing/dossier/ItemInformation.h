// The information table of an item: the values that the fabrication
// computed for it (tbl_FabComposInfo, information types 3 and 4), by
// information, first row of each only. Type 3 is a number, printed "#0.00"
// and left out when 0 (one out of range prints the marker and is named);
// type 4 a choice, printed as its text. The dossier
// does not print it; it serves the suite's other documents.
#pragma once

#include <QtGlobal>

namespace printing {

class DossierJob;

void ImprimerInformations(DossierJob &job, qint32 idProjet, qint32 idElevation);

} // namespace printing
