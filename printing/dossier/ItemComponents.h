// The components and fillings of an item in the archive dossier (under
// "VueComposants"), from the temporary fabrication database: the components
// grouped by structure (each under a framed title: the frame, a sash by its
// element and opening type, a glazing bead or shutter structure) and, within
// a structure, by family (profiles, reinforcements, gaskets, accessories),
// each family one table; identical consecutive pieces print as one row with
// their count (gaskets: their total length). With "VueUsinage" a profile
// that has machining prints on its own row, followed by its machining lines.
// Then the fillings, one row per reference and size with its count.
//
// Pieces of two structures or two families never share a row. A family code
// outside 0 to 3 is a fabrication database this program cannot print: the
// message "TypeRS not found !" is shown and the program ends (through the
// start-up window's unload path, so the parent's wait ends and no dossier is
// written).
#pragma once

#include "platform/db/Recordset.h"

#include <QString>

namespace printing {

class DossierJob;

// Components, then fillings.
void ImprimerComposants(DossierJob &job, qint32 idProjet, qint32 idElevation);
// The grouped component tables from a recordset ordered by structure,
// family, reference, decors and length; closes it. The last table is left
// open for what follows (the fillings end it).
void ImprimerComposantsFamille(DossierJob &job, platform::RecordsetPtr &rs, qint32 idProjet, qint32 idElevation);
// The machining lines of a component as rows of the open profiles table,
// when "VueUsinage" is on.
void ImprimerUsinagesComposant(DossierJob &job, qint32 idProjet, qint32 idElevation, qint32 idComposant);
// Whether a component has machining lines.
bool ComposantAUsinages(qint32 idProjet, qint32 idElevation, qint32 idComposant);
// A structure's title: "" for 0 or below, the translated "Dormant" for 1,
// else "<element>. <opening type>" from the item's opening line, or the
// number when the item has none.
QString NomStructure(qint32 idProjet, qint32 idElevation, int noStructure);

} // namespace printing
