// Test helper for every folder's unit tests: a temporary folder in which
// databases are created from the suite's schemas, empty or with chosen rows.
// The folder is laid out like an installation by default (System/Mdb/,
// DATA/, Tmp/), so a test can point the data layer's folder globals at it.
// Any failure throws std::runtime_error with the SQLite error text, which the
// test framework reports as a failed test.
//
//   schema::Fixture fx;
//   const QString sai = fx.create(schema::Kind::Projet);
//   fx.insert(sai, "tbl_Projet", {{{"IdProjet", 1}, {"tNomProjet", "Villa"}}});
#pragma once

#include "datalayer/schema/Schema.h"

#include <QList>
#include <QTemporaryDir>
#include <QVariantMap>

namespace schema {

class Fixture
{
public:
    Fixture();

    // The fixture's folder, ending with "/"; removed with the fixture.
    QString dir() const;

    // Path of a kind's database in the installation layout of the folder.
    QString path(Kind kind) const;

    // Creates the kind's database (with its sys_KAV row) at path(kind), or at
    // `relativePath` below dir() when given; folders are created as needed.
    // Returns the file's path.
    QString create(Kind kind, const QString &relativePath = QString());

    // Adds rows (column -> value; see DatabaseWriter for the binding of values)
    // to a table of an existing database file, in one transaction.
    void insert(const QString &databasePath, const QString &table, const QList<QVariantMap> &rows);

    // Runs SQL statements on an existing database file, in one transaction.
    void exec(const QString &databasePath, const QString &sql);

private:
    QTemporaryDir m_dir;
};

} // namespace schema
