// The price synthesis that closes an item's block in the archive dossier
// (under "VuePrix"): the item's cost, sale, net and imposed prices by family
// from tbl_Elevation_Prix, then the totals without labour, of labour and
// with labour.
//
// Amounts are summed in fixed point (framework::Montant), a Null amount
// counting as 0, and printed "#,#0.00" in the regional separators.
#pragma once

#include <QtGlobal>

namespace printing {

class DossierJob;

// Nothing when the item has no price row.
void ImprimerSynthesePrix(DossierJob &job, qint32 idProjet, qint32 idElevation);

} // namespace printing
