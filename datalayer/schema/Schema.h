// The suite's databases and their schemas: which databases exist, under which
// file names and in which folder of an installation, and how to create one as
// an empty SQLite file (the stand-in for a Jet file) with its version row.
// Used by the installation builder and by the test fixtures of every folder;
// it depends on Qt Core, Qt Sql and SQLite only, never on the data layer.
//
// Conventions every schema follows: declared column types are Jet types
// (BYTE, SHORT, LONG, SINGLE, DOUBLE, CURRENCY, DATETIME, BIT, TEXT(n), MEMO,
// LONGBINARY; INTEGER PRIMARY KEY is an autonumber), text compares without case,
// booleans are -1/0, dates ISO-8601 text ("yyyy-MM-dd" or "yyyy-MM-dd HH:mm:ss").
// A Jet index is a SQLite index of the same name, except that a name used on
// several tables of one file is stored as "<table>_<name>", and the Jet index
// "PrimaryKey" is the table's PRIMARY KEY clause: indexColumns() resolves all three.
#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace schema {

enum class Kind {
    System,      // "System_NOX.mdb", program folder's System/Mdb
    Captions,    // "Captions_NOX.MDB", System/Mdb
    Parametres,  // "PARnox.MDB", data folder
    Projet,      // "SaiNOX.MDB", data folder
    Divers,      // "DIVnox.MDB", data folder
    Dessins,     // "DESnox.mdb", data folder
    Suivi,       // "ZAVavu.MDB", data folder
    FabTmp,      // "FabTMP.MDB", temporary folder
    FabTemplate, // "df_Fab.MDB", System/Mdb (empty copy source of FabTMP.MDB)
    Fab,         // "FABnox.MDB", data folder (desktop fabrication database)
    PrixImport,  // a price source of the price import (any name; "ImportPrix.MDB" here)
};

struct KindInfo {
    Kind kind;
    QString fileName; // the file name as the suite spells it
    QString folder;   // folder relative to the program folder, ending with "/"
    QString schema;   // name of the embedded schema text (its .sql file)
    bool versionRow;  // created with its one sys_KAV row
};

// Every database kind, in a fixed order.
const QList<KindInfo> &kinds();
const KindInfo &info(Kind kind);

// Version written into each new database's sys_KAV row (shown as "9.04").
inline constexpr int kVersion = 9;
inline constexpr int kRevision = 4;

// The SQL script of a kind's schema (CREATE TABLE / CREATE INDEX statements).
QString schemaSql(Kind kind);

// Creates a new database file at `path` with the kind's schema and, for the
// kinds that have one, its sys_KAV row. Refuses (false, error text set) when
// the file already exists or the schema does not apply; never leaves a
// half-created file behind.
bool createDatabase(Kind kind, const QString &path, QString *error = nullptr);

// Runs a script of SQL statements on an existing database file, in one
// transaction: all or nothing. False with the error text on any failure.
bool runSql(const QString &path, const QString &sql, QString *error = nullptr);

// The columns of Jet index `jetIndex` of `table` on an open SQLite connection,
// in key order; empty when the table has no such index.
QStringList indexColumns(const QSqlDatabase &db, const QString &table, const QString &jetIndex);

} // namespace schema
