// Start-up of the three child programs: z_InitApplication and the start-up
// values it reads, plus two small routines other modules call (the Jet date
// literal and the user name).
//
// Each program's start-up form calls z_InitApplication first, with the
// program code 13, after main() has chosen the program's variant
// (ProgramVariant.h). The start-up decides on terminal-server mode, resolves
// the folders (Folders.h), opens the system database, loads the object codes,
// runs the framework's start-up and fills the narrow interface the framework
// reads (framework/data/DataLayerLink.h). Any failure shows its message and ends
// the program through platform::endProgram; nothing is written back.
#pragma once

#include "framework/data/DataLayerLink.h"
#include <QString>

#include <QVariant>

namespace datalayer {

// Start-up values.
extern bool ModeIDE; // run inside a development environment (never, here)
// The framework's own globals, shared so that both layers see one value.
using framework::ModeBdLocal;     // local-database mode handed over by the parent
using framework::VersionTexte;    // "v1.2.3 dd/mm/yy hh:mm": version and program file date
extern bool PresenceProgBRENK_MR; // the program named by "S_Log_NomProgBRENK_MR" exists
extern bool PresenceProgBRENK_3D; // the program named by "S_Log_NomProgBRENK_3D" exists
extern int PrecisionCalculPrix;   // "E_Prix_Caclul_Precision", read by Foliopress only

// The whole start-up, in its fixed order.
void z_InitApplication(int programCode);

// Trace hook called before each start-up step; records nothing.
void z_TraceStep(const QString &label);

// Help initialisation step; does nothing.
void z_InitHelp();

// Says that a database does not suit this version, in the screen language,
// and ends the program.
[[noreturn]] void z_BaseIncorrecte(const QString &databaseName);

// "#m/d/yyyy#" for a date (a date or date-time value, or ISO-8601 text as the
// databases store dates); an empty text for anything else.
QString z_DateJet(const QVariant &value);

// The login name of the process's user; "Unknow" when the system has none.
QString z_GetUserName();

// Back to the start-up values before z_InitApplication (tests).
void resetStartup();

} // namespace datalayer
