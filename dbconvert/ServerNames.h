// Names on the server: how a desktop table is named there, and how table,
// column and constraint names are written in each server's SQL.
//
// Every name from a desktop file is written quoted as the target quotes
// identifiers, so no name can change a statement: SQL Server as [name] and
// Oracle as "NAME". Oracle's names are written upper-cased (the case Oracle
// gives unquoted names, so the suite's plain SQL finds the tables) and cut to
// its 30-character limit, the same way in every statement that uses them.
// Used by the schema creation and the data copy.
#pragma once

#include <QString>

namespace dbconvert {

enum class Cible { SqlServer, Oracle };

// Oracle's limit on the length of a name.
inline constexpr int LongueurNomOracle = 30;

// The server name of a desktop table: every "&" becomes "_", and the version
// table "sys_KAV" becomes "sys_KAV_" + suffix ("SaiNOX" or "FabNOX"), so the
// two desktop databases' version tables do not collide on one server.
QString nomTableServeur(const QString &table, const QString &suffix);

// A name as the target writes it in a statement (quoted, and on Oracle
// upper-cased and cut to 30 characters).
QString identifiant(Cible cible, const QString &nom);

// Constraint and index names, before quoting: "PK_" + table;
// "IX_" + table + "_" + n; "FK_" + foreign + "_" + table. On Oracle a name
// too long is cut to 30 characters, an index name keeping its "_" + n so the
// indexes of one table stay distinct.
QString nomClePrimaire(Cible cible, const QString &table);
QString nomIndex(Cible cible, const QString &table, int n);
QString nomCleEtrangere(Cible cible, const QString &foreign, const QString &table);

// Whether a server's name (as its catalog gives it) is the name a desktop
// name becomes there: equal without case, or its first 30 characters.
bool memeNomServeur(const QString &serveur, const QString &bureau);

} // namespace dbconvert
