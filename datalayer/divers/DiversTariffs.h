// Tariffs of the miscellaneous database: tariffs of a price version, their
// price grid (one cell per height and width), their printing settings, and
// the ids of tariff destinations and versions.
//
// Callers: the engine's tariff lookups read the tariff and its grid. The
// shared recordsets and the empty-flag rule of the open routines are those of
// DiversDatabase.h.
#pragma once

#include <QString>

namespace datalayer {

bool div_OpenTarif(qint32 idVersion, qint32 idTarif);
// The grid of a tariff ordered by height, then width.
bool div_OpenTarifPrix(qint32 idVersion, qint32 idTarif);
bool div_OpenTarifPrixCase(qint32 idVersion, qint32 idTarif, qint32 hauteur, qint32 largeur);
bool div_OpenTarifImpression(qint32 id);

qint32 div_TarifVersion(qint32 idTarif); // 0 when none
QString div_TarifNom(qint32 idTarif);    // "" when none

// The next destination or version id of a site: site n > 0 numbers in
// n x 1000000 + 1 .. n x 1000000 + 999999, site 0 in 1 .. 999. A full block
// (or one beyond 32-bit ids) gives a message and 0 instead of an id of
// another block.
qint32 div_NewIdDestinationVersion(int site);

} // namespace datalayer
