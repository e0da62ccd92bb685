// The connections of Basemover: the server named by the data-link file and
// the two desktop files of the data folder. Each opening failure stops the
// operation (OperationStopped) with a text that never holds a password.
#pragma once

#include "platform/JetDatabase.h"

#include <QString>

namespace dbconvert {

// What the log shows of the server connection: the data-link file's path,
// never the connection string it holds.
QString texteConnexionServeur(const QString &fichierUDL);

platform::DatabasePtr ouvrirServeur(const QString &fichierUDL);

// A desktop file of the data folder, found whatever the case of its name;
// a missing file is never created.
platform::DatabasePtr ouvrirBureau(const QString &chemin);

// Runs a statement that returns no rows; a refusal stops the operation.
void executer(platform::JetDatabase &db, const QString &sql);

} // namespace dbconvert
