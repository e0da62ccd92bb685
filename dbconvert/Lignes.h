// The two ends of a table's copy: the rows read from the source and the rows
// written to the target. Each end goes the fastest way its database allows
// and reads or writes the same values whichever way it goes:
// - a server's rows come by blocks of rows into bound buffers, unless a
//   column is too long for a buffer (memo, picture) or of a type the block
//   read does not know, or the driver refuses blocks; Qt's row by row read
//   is then used; either way the server sends the rows a block at a time
//   where its driver would otherwise bring the whole table at once
//   (psqlODBC), as many rows as fit a memory cap by the widest row of the
//   table, so that a table of any size or width is read in the same memory;
// - a server's target takes multi-row INSERTs whose parameters are bound
//   straight from the rows, by arrays of parameter sets where a statement
//   holds one row (Oracle), unless the driver refuses parameter arrays or
//   wide texts (then the same multi-row INSERTs through Qt);
// - a desktop target takes one prepared statement per set of columns filled,
//   run once a row.
// Every statement passes avantInstruction first; a database error is thrown
// as platform::DbException.
#pragma once

#include "platform/db/JetDatabase.h"

#include <QList>
#include <QSqlRecord>
#include <QVariant>
#include <memory>

namespace dbconvert {

class LecteurLignes
{
public:
    virtual ~LecteurLignes() = default;
    // The next row; false after the last one (a read that broke off throws).
    virtual bool suivante() = 0;
    // A value of the current row, as Qt's driver of the database gives it.
    virtual QVariant valeur(int colonne) const = 0;
};

class EcrivainLignes
{
public:
    virtual ~EcrivainLignes() = default;
    // One row: a value per column, `fournis` telling which columns it fills
    // (the others are left to the target's default). Rows may wait.
    virtual void ajouter(const QList<QVariant> &valeurs, const QList<bool> &fournis) = 0;
    // Writes the rows still waiting.
    virtual void vider() = 0;
};

// Runs `sql` (every row of `table`) on `db`; `colonnes` is the record of its
// columns, which chooses the block read when every column fits a buffer and
// sizes the blocks a server sends.
std::unique_ptr<LecteurLignes> lireLignes(platform::JetDatabase &db, const QString &table, const QString &sql,
                                          const QSqlRecord &colonnes);

// The rows of a block a server sends when its widest row takes `octetsLigne`
// bytes in the driver: a memory cap, within 1 and 10,000 rows.
int lignesParBloc(qint64 octetsLigne);

// Rows of `table`, whose columns are `colonnes` (the target's fields, in the
// order of the values given).
std::unique_ptr<EcrivainLignes> ecrireLignes(platform::JetDatabase &db, const QString &table,
                                             const QSqlRecord &colonnes);

// The ways through Qt's drivers alone, as every database takes them.
std::unique_ptr<LecteurLignes> lireLignesQt(platform::JetDatabase &db, const QString &sql);
std::unique_ptr<EcrivainLignes> ecrireLignesQt(platform::JetDatabase &db, const QString &table,
                                               const QSqlRecord &colonnes);

// The direct ways, or nullptr when the database or its driver cannot take
// them (nothing has run then).
std::unique_ptr<LecteurLignes> lireLignesOdbc(platform::JetDatabase &db, const QString &sql,
                                              const QSqlRecord &colonnes);
std::unique_ptr<EcrivainLignes> ecrireLignesOdbc(platform::JetDatabase &db, const QString &table,
                                                 const QSqlRecord &colonnes);
std::unique_ptr<EcrivainLignes> ecrireLignesBureau(platform::JetDatabase &db, const QString &table,
                                                   const QSqlRecord &colonnes);

// Tests: false makes every copy go through Qt's drivers alone, as with a
// driver that refuses blocks and arrays.
void setVoiesDirectes(bool permises);

// The INSERT of one row of `table` filling the columns of `colonnes` whose
// mask character is '1' (DEFAULT VALUES when none), `lignes` rows per
// statement; names quoted.
QString texteInsertion(const QString &table, const QSqlRecord &colonnes, const QByteArray &masque, int lignes = 1);
QString cite(const QString &nom);

// Whether Qt's drivers bind the value as Null (a null text, byte array or
// date counts as Null).
bool valeurNulle(const QVariant &valeur);

} // namespace dbconvert
