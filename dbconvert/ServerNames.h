// Names on the server: how a desktop table is named there, and how table,
// column and constraint names are written in each server's SQL.
//
// Every name from a desktop file is written quoted as the target quotes
// identifiers, so no name can change a statement: SQL Server as [name] and
// Oracle as "NAME". Oracle's names are written upper-cased (the case Oracle
// gives unquoted names, so the suite's plain SQL finds the tables) and kept
// within its 30-character limit: a longer name keeps its first 25 characters
// and ends with "_" and four hexadecimal digits computed from the whole name,
// so two long names that begin alike stay distinct. The form depends on the
// name alone, so every statement and the data copy find the same name.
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

// A name's Oracle form: upper-cased, and when longer than 30 characters cut
// to 25 with "_" + four hexadecimal digits of a checksum of the whole name.
QString nomOracle(const QString &nom);

// A name as the target writes it in a statement (quoted, and on Oracle in its
// Oracle form).
QString identifiant(Cible cible, const QString &nom);

// Constraint and index names, before quoting: "PK_" + table;
// "IX_" + table + "_" + n; "FK_" + foreign + "_" + table; on Oracle in their
// Oracle form.
QString nomClePrimaire(Cible cible, const QString &table);
QString nomIndex(Cible cible, const QString &table, int n);
QString nomCleEtrangere(Cible cible, const QString &foreign, const QString &table);

// Whether a server's name (as its catalog gives it) is the name a desktop
// name becomes there: equal without case, or its Oracle form.
bool memeNomServeur(const QString &serveur, const QString &bureau);

} // namespace dbconvert
