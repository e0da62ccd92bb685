// The archive dossier of a project, Foliopress's one document: a project
// sheet (general data, dates, client, labour settings, miscellaneous data and
// the project-level detail lines), then one block per item: its title strip,
// drawing, characteristics and description, detail lines, labour, messages,
// components and price synthesis, each under its switch of the start
// parameters (the hand-over values of DossierJob.h).
//
// The run control calls ImprimerDossierArchive once, after the databases are
// open. The driver starts the print job at the first selected item and
// leaves it open (the job's DocumentDebute set); the caller ends it with
// TerminerDocument. Nothing selected: no job, nothing printed.
//
// Positions are in twips (567 to the centimetre); the item drawing's used
// size comes back in millimetres.
#pragma once

#include "printing/dossier/DossierJob.h"

namespace printing {

// Lot id not 0: every project that has items in that lot; else the one
// project. Item number not 0: that item alone, without the project sheet;
// 0: every item numbered below 10000, after the project sheet.
void ImprimerDossierArchive(DossierJob &job, qint32 idLot, qint32 idProjet, qint32 idElevation, bool apercu);

// Back to the state before any dossier (tests).
void resetDossierArchive();

} // namespace printing
