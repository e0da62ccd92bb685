// Copy and purge against PostgreSQL through psqlODBC and a data-link file:
// the desktop files come from the suite's schemas, the server tables from a
// PostgreSQL form of them with foreign keys that do not cascade.
#include "dbconvert/DataCopy.h"
#include "dbconvert/frmMDB2SQL.h"
#include "support/Banc.h"
#include "support/PgForme.h"

#include "datalayer/schema/Fixture.h"
#include "platform/tests/PgTest.h"
#include "platform/tests/QtPrinters.h"
#include "platform/tests/SqlFixture.h"

#include <QFile>
#include <QPushButton>
#include <QSqlQuery>
#include <gtest/gtest.h>

using namespace dbconvert;

namespace {

QByteArray image(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
}

class CopiePostgres : public ::testing::Test
{
protected:
    void SetUp() override
    {
        NOX_REQUIRE_PG(pg);
        sai = inst.donnees() + "SaiNOX.MDB";
        fab = inst.donnees() + "FABnox.MDB";
        QString error;
        ASSERT_TRUE(schema::createDatabase(schema::Kind::Projet, sai, &error)) << error.toStdString();
        ASSERT_TRUE(schema::createDatabase(schema::Kind::Fab, fab, &error)) << error.toStdString();
        QFile udl(inst.programme() + "DataUser/VivoRAD.UDL");
        ASSERT_TRUE(udl.open(QIODevice::WriteOnly));
        udl.write(pg.udlText().toUtf8());
        udl.close();

        serveur = QSqlDatabase::addDatabase("QODBC", "copie-" + pg.database());
        serveur.setDatabaseName(pg.odbcString());
        ASSERT_TRUE(serveur.open());
        banc::creerTablesPostgres(serveur, sai, "SaiNOX");
        banc::creerTablesPostgres(serveur, fab, "FabNOX");

        fx.insert(sai, "tbl_Clients",
                  {{{"IdClient", 1}, {"tNom", "Dupont"}, {"tPays", ""}, {"oLangue", 2}},
                   {{"IdClient", 2}, {"tNom", "Martin"}, {"tLocalite", "Évreux"}}});
        fx.insert(sai, "tbl_Clients_Annexes",
                  {{{"PtrIdClient", 1}, {"iTypeAnnexe", 1}, {"mAnnexe", ""}},
                   {{"PtrIdClient", 1}, {"iTypeAnnexe", 2}, {"sValeur", 1.5}, {"mAnnexe", "Texte « long »"}}});
        fx.insert(sai, "tbl_Projet",
                  {{{"IdProjet", 10},
                    {"PtrIdClient", 1},
                    {"tNomProjet", "Villa"},
                    {"mRemarques", "Remarque\r\nsur deux lignes"},
                    {"dDateCreation", "2004-03-05 10:30:00"},
                    {"dCommande", "2004-03-05"},
                    {"curAcompte", 12345.6789}}});
        fx.insert(sai, "tbl_Elevation",
                  {{{"lIdCompteur", 1},
                    {"PtrIdProjet", 10},
                    {"iIdElevation", 1},
                    {"tNomElevation", "Fenêtre"},
                    {"bBloquerModification", true},
                    {"binWMF", image(2 * 1024 * 1024)}},
                   {{"lIdCompteur", 2},
                    {"PtrIdProjet", 10},
                    {"iIdElevation", 2},
                    {"tNomElevation", "Porte"},
                    {"binWMF", QByteArray("")}}});
        fx.insert(fab, "tbl_FabComposant",
                  {{{"PtrIdProjet", 10}, {"iPtrIdElevation", 1}, {"tRefSoc", "P-100"}, {"sLongueurHT", 1234.5}},
                   {{"PtrIdProjet", 10}, {"iPtrIdElevation", 2}, {"tRefSoc", "P-200"}}});
        fx.insert(fab, "tbl_FabComposInfo", {{{"PtrIdProjet", 10}, {"iPtrIdElevation", 1}, {"oTypeInfo", 3}}});
    }

    void TearDown() override
    {
        serveur = QSqlDatabase();
        QSqlDatabase::removeDatabase("copie-" + pg.database());
    }

    qint64 surServeur(const QString &table) { return banc::lignes(serveur, table); }

    platform::testing::PgScratch pg;
    banc::Installation inst;
    banc::Messages messages;
    schema::Fixture fx;
    QString sai, fab;
    QSqlDatabase serveur;
};

const QStringList kTablesRemplies = {"sys_KAV", "tbl_Clients", "tbl_Clients_Annexes", "tbl_Projet", "tbl_Elevation"};
const QStringList kTablesFabRemplies = {"sys_KAV", "tbl_FabComposant", "tbl_FabComposInfo"};

} // namespace

TEST_F(CopiePostgres, roundTripThroughTheServerGivesTheSameRows)
{
    // What the rows must be after the trip: an empty memo and an empty
    // picture arrive unset, everything else as it was.
    const QString attendu = inst.programme() + "attendu.MDB";
    ASSERT_TRUE(QFile::copy(sai, attendu));
    platform::testing::makeSqliteFile(attendu, "UPDATE tbl_Clients_Annexes SET mAnnexe = NULL WHERE mAnnexe = '';"
                                               "UPDATE tbl_Elevation SET binWMF = NULL WHERE length(binWMF) = 0;");
    QMap<QString, QStringList> avant;
    for (const QString &t : kTablesRemplies)
        avant[t] = banc::instantane(attendu, t);
    const QStringList avantFab = banc::instantane(fab, "tbl_FabComposant");

    frmMDB2SQL form;
    form.cmdCopySQL->click();
    EXPECT_EQ(messages.textes().last(), "Copy Server OK");
    EXPECT_EQ(surServeur("tbl_Elevation"), 2);
    EXPECT_EQ(surServeur("sys_KAV_FabNOX"), 1);
    // The password of the data-link file never reaches the log.
    EXPECT_FALSE(form.journal().join('\n').contains("Pwd=")) << form.journal().join('\n').toStdString();
    EXPECT_TRUE(form.journal().value(1).endsWith("File Name=" + form.fichierUDL())); // the data-link path

    form.cmdDeleteAccess->click();
    EXPECT_EQ(messages.textes().last(), "Delete OK");
    EXPECT_TRUE(banc::instantane(sai, "tbl_Clients").isEmpty());
    EXPECT_TRUE(banc::instantane(fab, "sys_KAV").isEmpty());

    form.cmdCopyAccess->click();
    EXPECT_EQ(messages.textes().last(), "Copy Access OK");
    for (const QString &t : kTablesRemplies)
        EXPECT_EQ(banc::instantane(sai, t), avant[t]) << t.toStdString();
    EXPECT_EQ(banc::instantane(fab, "tbl_FabComposant"), avantFab);
}

TEST_F(CopiePostgres, aSecondCopyWritesNothingAndNamesTheTablesItSkipped)
{
    frmMDB2SQL form;
    form.cmdCopySQL->click();
    ASSERT_EQ(messages.textes().last(), "Copy Server OK");
    const qsizetype avant = messages.vus.size();

    form.cmdCopySQL->click();
    const QStringList nouveaux = messages.textes().mid(avant);
    // tbl_FabComposInfo is emptied and copied again; every other filled table is skipped.
    EXPECT_EQ(nouveaux.count("Enregistrements existent déjà !"),
              kTablesRemplies.size() + kTablesFabRemplies.size() - 1);
    const QString fin = nouveaux.last();
    EXPECT_FALSE(fin.contains("OK"));
    EXPECT_TRUE(fin.contains("tbl_Clients")) << fin.toStdString();
    EXPECT_TRUE(fin.contains("sys_KAV_SaiNOX")) << fin.toStdString();
    EXPECT_EQ(surServeur("tbl_Clients"), 2);
    EXPECT_EQ(surServeur("tbl_FabComposInfo"), 1);
    EXPECT_EQ(surServeur("tbl_FabComposant"), 2);
}

TEST_F(CopiePostgres, aMissingSourceTableIsLoggedAndTheServerPurgeWorksWithForeignKeys)
{
    platform::testing::makeSqliteFile(sai, "DROP TABLE tbl_Classement;");
    frmMDB2SQL form;
    form.cmdCopySQL->click();
    EXPECT_TRUE(banc::sansHeure(form.journal()).contains("tbl_Classement : Existe pas !"));
    EXPECT_EQ(messages.textes().last(), "Copy Server OK");
    ASSERT_EQ(surServeur("tbl_Clients_Annexes"), 2);

    // The server's foreign keys do not cascade: clients can only go after
    // the rows that refer to them.
    form.cmdDeleteSQL->click();
    EXPECT_EQ(messages.textes().last(), "Delete OK");
    EXPECT_TRUE(banc::sansHeure(form.journal()).contains("DELETE FROM tbl_Clients"));
    for (const char *t : {"sys_KAV_SaiNOX", "tbl_Clients", "tbl_Clients_Annexes", "tbl_Projet", "tbl_Elevation",
                          "sys_KAV_FabNOX", "tbl_FabComposant", "tbl_FabComposInfo"})
        EXPECT_EQ(surServeur(t), 0) << t;
}

TEST_F(CopiePostgres, aRefusedRowStopsTheCopyAndLeavesItsTableEmpty)
{
    // A server column narrower than the desktop one refuses the row.
    QSqlQuery(serveur).exec("ALTER TABLE tbl_projet ALTER COLUMN tnomprojet TYPE varchar(3)");
    frmMDB2SQL form;
    form.cmdCopySQL->click();
    EXPECT_NE(messages.textes().last(), "Copy Server OK");
    EXPECT_EQ(messages.vus.last().style & 0x70, platform::MsgCritical);
    EXPECT_EQ(surServeur("tbl_Clients"), 2); // copied before the failure: stays
    EXPECT_EQ(surServeur("tbl_Projet"), 0);
    EXPECT_EQ(surServeur("tbl_Elevation"), 0); // never reached
}

TEST_F(CopiePostgres, rowsWrittenManyPerStatementAreAllThereWithTheirNulls)
{
    // More rows than one statement carries, with the set of filled columns
    // changing now and then: every row arrives, Nulls where they were.
    QList<QVariantMap> rows;
    for (int i = 0; i < 123; ++i) {
        QVariantMap row{{"PtrIdProjet", 20}, {"iPtrIdElevation", i}, {"iNoStructure", i % 5}};
        if (i % 10 != 0)
            row["tRefSoc"] = QString("R%1").arg(i);
        rows << row;
    }
    fx.insert(fab, "tbl_FabComposant", rows);
    frmMDB2SQL form;
    form.cmdCopySQL->click();
    ASSERT_EQ(messages.textes().last(), "Copy Server OK");
    QSqlQuery q(serveur);
    ASSERT_TRUE(q.exec("SELECT COUNT(*), COUNT(trefsoc), SUM(iptridelevation) FROM tbl_fabcomposant "
                       "WHERE ptridprojet = 20"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 123);
    EXPECT_EQ(q.value(1).toInt(), 123 - 13);
    EXPECT_EQ(q.value(2).toInt(), 122 * 123 / 2);
}

TEST(CopieOrdres, thePurgeRunsChildrenBeforeParents)
{
    for (const auto *liste : {&tablesSaisie(), &tablesFab()}) {
        const QStringList purge = ordrePurge(*liste);
        ASSERT_EQ(purge.size(), liste->size());
        EXPECT_EQ(purge.first(), "sys_KAV");
        // Every table is purged before the tables copied ahead of it.
        for (qsizetype i = 1; i < liste->size(); ++i)
            EXPECT_EQ(purge.indexOf((*liste)[i].table), liste->size() - i);
    }
    const QStringList purge = ordrePurge(tablesSaisie());
    EXPECT_LT(purge.indexOf("tbl_Clients_Adresses"), purge.indexOf("tbl_Clients"));
    EXPECT_LT(purge.indexOf("tbl_Elevation"), purge.indexOf("tbl_Projet"));
}
