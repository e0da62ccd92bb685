// Foliopress's start parameters: the job the main application wrote into
// section "Foliopress" of the hand-over file before starting the program.
//
// The run control reads them once, after the databases are open; the dossier
// and its item sections read the switches for the rest of the run. A switch
// is on only when its stored text is exactly "-1" ("1" or "True" are off).
// A missing key, or a missing section, gives the defaults: project 0, every
// item, no PDF path, every switch off. A project or item id that is not a
// whole 32-bit number ("abc", "12x", "inf", "1e400") is said and ends the run
// with status 1: it never stands for project 0 or for every item. The lot id
// selects nothing (the dossier is always of one project): any value of it is
// taken, one that is no id as 0.
#pragma once

#include "printing/dossier/DossierJob.h"

namespace printing {

// The name of the hand-over file's section that holds the job.
inline constexpr const char *SectionParametres = "Foliopress";

// Reads the section (framework::FichierProcessus) into the job's hand-over
// values.
void LireParametresDossier(ParametresDossierRun &parametres);

} // namespace printing
