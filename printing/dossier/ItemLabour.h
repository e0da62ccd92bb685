// The labour table of an item in the archive dossier (under "VueMO"): the
// item's labour lines of the temporary fabrication database (tbl_FabMO,
// record type 0) by labour post, with their units, and a last row with the
// total. The units print "#0.00"; the running total is rounded to hundredths
// after each line, in fixed point (never read back from its text).
#pragma once

#include <QtGlobal>

namespace printing {

class DossierJob;

// No labour line: no title and no table, only the blank line.
void ImprimerMainOeuvre(DossierJob &job, qint32 idProjet, qint32 idElevation);

} // namespace printing
