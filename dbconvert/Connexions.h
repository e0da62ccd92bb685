// The connections of Basemover: the server named by the data-link file and
// the two desktop files of the data folder. Each opening failure stops the
// operation (OperationStopped) with a text that never holds a password.
//
// Every statement Basemover sends (table lists included) passes
// avantInstruction first, where tests can make the Nth statement fail or stop
// the server before it runs.
#pragma once

#include "platform/db/DbErrors.h"
#include "platform/db/JetDatabase.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>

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

// The database's user tables; a list that cannot be read throws
// platform::DbException (it never passes for a database without tables).
QStringList listeTables(platform::JetDatabase &db);

// The cause of a database error as the user reads it: a lost server (SQL
// state of class 08, or `connexionPerdue` when the connection says so) and a
// locked file are named as such, with the driver's text. A lock that the
// desktop engine reports (no SQL state) names `fichierBureau`, the desktop
// file of the work, since the engine's own text does not.
QString texteErreur(const platform::DbError &erreur, bool connexionPerdue = false,
                    const QString &fichierBureau = QString());

// The cause of a server connection that could not be opened: a refused login
// (wrong user or password) and an unreachable server are named as such; a
// connection never made is not "lost".
QString texteOuverture(const platform::DbError &erreur);

// The desktop file among the databases of a work (empty when none is).
QString fichierBureau(std::initializer_list<const platform::JetDatabase *> bases);

// Tests: called with the statement's number (from 1 since the hook was set),
// its database and its text before each statement; it may throw
// platform::DbException to make that statement fail. An empty hook (the
// default) resets the count.
using CrochetInstruction = std::function<void(int numero, const platform::JetDatabase &db, const QString &sql)>;
void setCrochetInstruction(CrochetInstruction crochet);
void avantInstruction(const platform::JetDatabase &db, const QString &sql);

} // namespace dbconvert
