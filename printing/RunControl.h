// Foliopress's run: the program's part of the shared start-up window
// (framework/forms/frmInterface.h) and the job it runs once the window is up.
//
// main() builds the window with programmeFoliopress() and runs it. The job,
// TraiterImpression, opens the parameter, project, temporary fabrication and
// miscellaneous databases, reads the start parameters, has the archive
// dossier composed and ends the print job (archive copy, forced PDF, or the
// printer). Whatever happens, the window's unload path signals the parent:
// a database that cannot be opened ends the program through it, and an
// error while the dossier is composed is shown, the job dropped, and the
// run unloads as usual. A run with nothing to print says so, removes an
// earlier file from the forced PDF's name and ends with status 1.
#pragma once

#include "framework/forms/frmInterface.h"

namespace printing {

// The program's interface number in the system database.
inline constexpr int NumeroInterfaceFoliopress = 999;
// The program code of the suite's start-up.
inline constexpr int CodeProgrammeFoliopress = 13;

framework::ProgrammeEnfant programmeFoliopress();

void TraiterImpression();
void OuvrirBasesDonnees();
// Closes every database of the run; the run itself leaves them to the
// process's end.
void FermerBasesDonnees();

} // namespace printing
