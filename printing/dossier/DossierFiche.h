// The project sheet of the archive dossier: general data, dates, client,
// labour settings, miscellaneous data and the project-level detail lines and
// fillings, each block under its switch of the hand-over values.
#pragma once

#include <QtGlobal>

namespace printing {

class DossierJob;

// The project sheet, at the current position.
void ImprimerFicheDossier(DossierJob &job, qint32 idProjet);

} // namespace printing
