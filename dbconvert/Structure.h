// The "Structure" operation: recreates the schema of the two desktop databases
// ("SAInox.MDB" project data, "FABnox.MDB" fabrication data) on the server of
// the data-link file, for SQL Server or Oracle, or writes the statements to the
// script file (program folder + "Trf/CreateDb.TXT"), one per line.
//
// Called by the window's "Structure" button; stops at the first refused
// statement (OperationStopped), leaving what was created before.
#pragma once

#include "dbconvert/Operation.h"
#include "dbconvert/ServerNames.h"

#include <QString>

namespace dbconvert {

struct OptionsStructure {
    Cible cible = Cible::SqlServer;
    bool versFichier = false;
    QString cheminDonnees; // ends with "/"
    QString fichierUDL;    // empty when there is none
};

// The script file's path.
QString cheminScript();

void creerStructure(OperationView &view, const OptionsStructure &options);

} // namespace dbconvert
