// Test support for the project-database, annex and description tests: the
// suite's databases created from the schemas in a temporary folder with the
// rows a test needs, opened as the data layer's shared handles, either as
// desktop files or, for the project and miscellaneous databases, through a
// data-link file to the SQLite ODBC driver (the server path, same file).
// Messages are recorded and answered from a queue; an end of the program
// becomes platform::ProgramEnded.
//
//   class ReadersTest : public dltest::ProjectDbParamTest {};
//   TEST_P(ReadersTest, ...) { ligne(Kind::Projet, "tbl_Projet", {{"IdProjet", 1}}); ouvrirProjet(); ... }
//   INSTANTIATE_TEST_SUITE_P(Acces, ReadersTest, dltest::lesDeuxAcces(), dltest::nomAcces);
#pragma once

#include "datalayer/schema/Fixture.h"

#include <QList>
#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>

namespace dltest {

enum class Acces { Bureau, LienDonnees };

inline auto lesDeuxAcces()
{
    return ::testing::Values(Acces::Bureau, Acces::LienDonnees);
}
std::string nomAcces(const ::testing::TestParamInfo<Acces> &info);

class ProjectDbTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // The database file of a kind, created empty on first use.
    QString fichier(schema::Kind kind);
    // Adds rows to a table of a kind's database.
    void lignes(schema::Kind kind, const QString &table, const QList<QVariantMap> &rows);
    void ligne(schema::Kind kind, const QString &table, const QVariantMap &row) { lignes(kind, table, {row}); }
    // Runs SQL on a kind's database file (outside the data layer).
    void sql(schema::Kind kind, const QString &statements);
    // The first column of each row of a query on a kind's file, as text
    // ("NULL" for Null), joined by "|".
    QString requete(schema::Kind kind, const QString &query);

    // Opens CnProjet / CnDivers by the test's access (desktop for
    // ProjectDbTest), DbParametres as a desktop file, and the system database's
    // message table as RsMessageKAV.
    void ouvrirProjet();
    void ouvrirDivers();
    void ouvrirParametres();
    void ouvrirMessagesSysteme();
    virtual Acces acces() const { return Acces::Bureau; }

    // True when some recorded message's text contains `part`.
    bool affiche(const QString &part) const;

    schema::Fixture fx;
    QStringList messages; // "title|text" of each message shown
    QList<int> reponses;  // answers to give, first first; then the default button
    int fins = 0;
};

// The same, run once on each access.
class ProjectDbParamTest : public ProjectDbTest, public ::testing::WithParamInterface<Acces>
{
protected:
    Acces acces() const override { return GetParam(); }
};

} // namespace dltest
