// Copy and purge against PostgreSQL through psqlODBC and a data-link file:
// the desktop files come from the suite's schemas, the server tables from a
// PostgreSQL form of them with foreign keys that do not cascade. Faults in the
// middle of an operation (a statement failing as on a lost server, the desktop
// file locked by another connection, a server really stopped) must end with a
// message naming the table, never with "OK".
#include "dbconvert/Connexions.h"
#include "dbconvert/DataCopy.h"
#include "dbconvert/frmMDB2SQL.h"
#include "support/Banc.h"
#include "support/PgForme.h"
#include "support/PgPrive.h"

#include "datalayer/schema/Fixture.h"
#include "platform/db/ConnexionSqlite.h"
#include "platform/db/tests/PgTest.h"
#include "platform/db/tests/SqlFixture.h"
#include "platform/os/tests/QtPrinters.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace dbconvert;

namespace {

QByteArray image(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xff);
    return bytes;
}

// The installation, its desktop files with a few rows, and the server tables.
class CopieBase
{
protected:
    void preparer(const QString &odbc, const QString &udlText)
    {
        sai = inst.donnees() + "SaiNOX.MDB";
        fab = inst.donnees() + "FABnox.MDB";
        QString error;
        ASSERT_TRUE(schema::createDatabase(schema::Kind::Projet, sai, &error)) << error.toStdString();
        ASSERT_TRUE(schema::createDatabase(schema::Kind::Fab, fab, &error)) << error.toStdString();
        QFile udl(inst.programme() + "DataUser/VivoRAD.UDL");
        ASSERT_TRUE(udl.open(QIODevice::WriteOnly));
        udl.write(udlText.toUtf8());
        udl.close();

        serveur = QSqlDatabase::addDatabase("QODBC", connexion);
        serveur.setDatabaseName(odbc);
        ASSERT_TRUE(serveur.open()) << serveur.lastError().text().toStdString();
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

    ~CopieBase() { fermer(); }

    void fermer()
    {
        setCrochetInstruction({});
        serveur.close();
        serveur = QSqlDatabase();
        QSqlDatabase::removeDatabase(connexion);
    }

    qint64 surServeur(const QString &table) { return banc::lignes(serveur, table); }

    const QString connexion = "copie-" + QUuid::createUuid().toString(QUuid::Id128);
    banc::Installation inst;
    banc::Messages messages;
    schema::Fixture fx;
    QString sai, fab;
    QSqlDatabase serveur;
};

class CopiePostgres : public ::testing::Test, public CopieBase
{
protected:
    void SetUp() override
    {
        NOX_REQUIRE_PG(pg);
        preparer(pg.odbcString(), pg.udlText());
    }
    void TearDown() override { fermer(); } // before the scratch database goes

    platform::testing::PgScratch pg;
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

TEST_F(CopiePostgres, aMissingSourceTableIsNamedInTheClosingMessageAndTheServerPurgeWorksWithForeignKeys)
{
    // A copy that left a table behind used to end with "Copy Server OK".
    platform::testing::makeSqliteFile(sai, "DROP TABLE tbl_Classement;");
    frmMDB2SQL form;
    form.cmdCopySQL->click();
    EXPECT_TRUE(banc::sansHeure(form.journal()).contains("tbl_Classement : Existe pas !"));
    const QStringList fin = messages.textes().last().split("\r\n");
    EXPECT_EQ(fin.first(), "Copy Server incomplet !");
    EXPECT_TRUE(fin.contains("Tables absentes de la source : tbl_Classement")) << fin.join('|').toStdString();
    EXPECT_TRUE(
        fin.filter(QRegularExpression("^Tables copiées : sys_KAV_SaiNOX, tbl_Clients, .*tbl_FabRempDetail$")).size() ==
        1)
        << fin.join('|').toStdString();
    EXPECT_EQ(messages.vus.last().style & 0x70, platform::MsgExclamation);
    ASSERT_EQ(surServeur("tbl_Clients_Annexes"), 2);

    // The server's foreign keys do not cascade: clients can only go after
    // the rows that refer to them.
    form.cmdDeleteSQL->click();
    EXPECT_EQ(messages.textes().last(), "Delete OK");
    EXPECT_TRUE(banc::sansHeure(form.journal()).contains("DELETE FROM tbl_Clients"));
    for (const char *t : {"sys_KAV_SaiNOX", "tbl_Clients", "tbl_Clients_Annexes", "tbl_Projet", "tbl_Elevation",
                          "sys_KAV_FabNOX", "tbl_FabComposant", "tbl_FabComposInfo"})
        EXPECT_EQ(surServeur(t), 0) << t;

    // The desktop purge cannot empty a table the file does not hold.
    form.cmdDeleteAccess->click();
    EXPECT_TRUE(messages.textes().last().startsWith("Delete incomplet !\r\n"));
    EXPECT_TRUE(messages.textes().last().contains("\r\nTables absentes : tbl_Classement"));
    EXPECT_TRUE(banc::instantane(sai, "tbl_Clients").isEmpty());
}

TEST_F(CopiePostgres, aRefusedRowStopsTheCopyAndLeavesItsTableEmpty)
{
    // A server column narrower than the desktop one refuses the row.
    QSqlQuery(serveur).exec("ALTER TABLE tbl_projet ALTER COLUMN tnomprojet TYPE varchar(3)");
    frmMDB2SQL form;
    form.cmdCopySQL->click();
    EXPECT_NE(messages.textes().last(), "Copy Server OK");
    EXPECT_EQ(messages.vus.last().style & 0x70, platform::MsgCritical);
    // The server's diagnostics were cleared before being read, leaving "ODBC statement failed".
    EXPECT_TRUE(messages.textes().last().contains("value too long for type character varying(3)"))
        << messages.textes().last().toStdString();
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
    banc::Journal journal;
    QElapsedTimer duree;
    duree.start();
    copierDonnees(journal, true, inst.donnees(), inst.programme() + "DataUser/VivoRAD.UDL");
    const qint64 ms = duree.elapsed();
    ASSERT_EQ(messages.textes().last(), "Copy Server OK");
    // The row trace lets window events run: it changes at most every 100 ms
    // (and for each table's first row), not once per row.
    const qsizetype tracesLignes = journal.traces.filter(QRegularExpression(" \\[\\d+\\]$")).size();
    EXPECT_LE(tracesLignes, 10 + ms / 100) << ms << " ms";
    QSqlQuery q(serveur);
    ASSERT_TRUE(q.exec("SELECT COUNT(*), COUNT(trefsoc), SUM(iptridelevation) FROM tbl_fabcomposant "
                       "WHERE ptridprojet = 20"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 123);
    EXPECT_EQ(q.value(1).toInt(), 123 - 13);
    EXPECT_EQ(q.value(2).toInt(), 122 * 123 / 2);
}

TEST_F(CopiePostgres, aRowRefusedWhileLaterRowsAreBeingBoundStopsTheCopyAndLeavesItsTableEmpty)
{
    // The refused row is in the first of several statements: the rows after
    // it are bound while that statement runs, and its error must still stop
    // the copy at that table, which the rollback leaves empty.
    QSqlQuery(serveur).exec("ALTER TABLE tbl_fabcomposant ALTER COLUMN trefsoc TYPE varchar(3)");
    QList<QVariantMap> rows;
    for (int i = 0; i < 600; ++i)
        rows << QVariantMap{{"PtrIdProjet", 20}, {"iPtrIdElevation", i}, {"tRefSoc", i == 5 ? "trop long" : "R"}};
    fx.insert(fab, "tbl_FabComposant", rows);
    frmMDB2SQL form;
    form.cmdCopySQL->click();
    const QString fin = messages.textes().last();
    EXPECT_TRUE(fin.contains("tbl_FabComposant", Qt::CaseInsensitive)) << fin.toStdString();
    EXPECT_TRUE(fin.contains("value too long for type character varying(3)")) << fin.toStdString();
    EXPECT_EQ(messages.vus.last().style & 0x70, platform::MsgCritical);
    EXPECT_EQ(surServeur("tbl_Clients"), 2);
    EXPECT_EQ(surServeur("tbl_FabComposant"), 0);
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

namespace {

enum class Operation { CopieServeur, CopieBureau, PurgeServeur, PurgeBureau }; // the four buttons
enum class Faute { ServeurPerdu, BureauVerrouille };

struct CasFaute {
    const char *nom;
    Operation operation;
    bool surServeur;         // the failing statement's database: the server or a desktop file
    const char *instruction; // the first statement beginning so while tbl_Projet is being done
    Faute faute;
};

const CasFaute kFautes[] = {
    {"serverTableList", Operation::CopieServeur, true, "(table list)", Faute::ServeurPerdu},
    {"serverCount", Operation::CopieServeur, true, "SELECT COUNT", Faute::ServeurPerdu},
    {"serverInsert", Operation::CopieServeur, true, "INSERT", Faute::ServeurPerdu},
    {"serverRowsReadBack", Operation::CopieBureau, true, "SELECT * FROM \"tbl_projet\" ORDER", Faute::ServeurPerdu},
    {"serverPurge", Operation::PurgeServeur, true, "DELETE", Faute::ServeurPerdu},
    {"desktopTableListLocked", Operation::CopieServeur, false, "(table list)", Faute::BureauVerrouille},
    {"desktopInsertLocked", Operation::CopieBureau, false, "INSERT", Faute::BureauVerrouille},
    {"desktopPurgeLocked", Operation::PurgeBureau, false, "DELETE", Faute::BureauVerrouille},
};

// Another connection's exclusive lock on a desktop file, held until released.
class Verrou
{
public:
    ~Verrou() { liberer(); }
    bool prendre(const QString &path)
    {
        if (!db_.ouvrir(path, platform::ConnexionSqlite::Ecriture))
            return false;
        db_.delaiVerrou(2000);
        return db_.executer(QByteArrayLiteral("BEGIN EXCLUSIVE"));
    }
    void liberer()
    {
        if (!db_.estOuverte())
            return;
        db_.executer(QByteArrayLiteral("ROLLBACK"));
        db_.fermer();
    }

private:
    platform::ConnexionSqlite db_;
};

class FautePostgres : public CopiePostgres, public ::testing::WithParamInterface<CasFaute>
{
};

} // namespace

TEST_P(FautePostgres, endsWithTheTableAndTheCauseNeverOk)
{
    // A failed read of a table list used to count as "the table does not
    // exist", and the operation went on to end with "OK".
    const CasFaute &cas = GetParam();
    const int busy = platform::JetDatabase::busyTimeout();
    platform::JetDatabase::setBusyTimeout(300);
    frmMDB2SQL form;
    if (cas.operation == Operation::CopieBureau || cas.operation == Operation::PurgeServeur) {
        form.cmdCopySQL->click();
        ASSERT_EQ(messages.textes().last(), "Copy Server OK");
    }
    if (cas.operation == Operation::CopieBureau) {
        form.cmdDeleteAccess->click();
        ASSERT_EQ(messages.textes().last(), "Delete OK");
    }
    const bool purge = cas.operation == Operation::PurgeServeur || cas.operation == Operation::PurgeBureau;
    Verrou verrou;
    QString verrouille; // the desktop file locked
    bool declenche = false;
    setCrochetInstruction([&](int, const platform::JetDatabase &db, const QString &sql) {
        const QString table = (purge ? form.lblTrace : form.lblTraceBis)->text();
        if (declenche || table.compare("tbl_Projet", Qt::CaseInsensitive) != 0 || db.isDesktop() == cas.surServeur ||
            !sql.startsWith(cas.instruction))
            return;
        declenche = true;
        if (cas.faute == Faute::BureauVerrouille) {
            verrouille = db.path();
            ASSERT_TRUE(verrou.prendre(db.path()));
            return;
        }
        throw platform::DbException(
            platform::DbError{platform::EngineFailure, "Communication link failure", "08S01", {}, {}});
    });
    const qsizetype avant = messages.vus.size();
    // In the order of Operation.
    QPushButton *const boutons[] = {form.cmdCopySQL, form.cmdCopyAccess, form.cmdDeleteSQL, form.cmdDeleteAccess};
    boutons[int(cas.operation)]->click();
    setCrochetInstruction({});
    verrou.liberer();
    platform::JetDatabase::setBusyTimeout(busy);
    ASSERT_TRUE(declenche);

    const QString fin = messages.textes().last();
    EXPECT_GT(messages.vus.size(), avant);
    EXPECT_FALSE(fin.contains("OK")) << fin.toStdString();
    EXPECT_EQ(messages.vus.last().style & 0x70, platform::MsgCritical);
    const QString cause =
        cas.faute == Faute::ServeurPerdu ? "connexion au serveur perdue" : "base verrouillée par un autre utilisateur";
    EXPECT_TRUE(fin.contains("tbl_Projet : " + cause)) << fin.toStdString();
    // The engine's "database is locked" said nothing of which file.
    if (cas.faute == Faute::BureauVerrouille) {
        EXPECT_TRUE(fin.contains("'" + verrouille + "'")) << fin.toStdString();
    }
    EXPECT_TRUE(banc::sansHeure(form.journal()).filter("tbl_Projet : " + cause).size() > 0);

    // The failed table is as it was, the ones before it are done, the ones after untouched.
    auto lignes = [&](const QString &table) -> qint64 {
        const bool serveurVise = cas.operation == Operation::CopieServeur || cas.operation == Operation::PurgeServeur;
        return serveurVise ? surServeur(table) : banc::instantane(sai, table).size();
    };
    if (purge) {
        EXPECT_EQ(lignes("tbl_Elevation"), 0);
        EXPECT_EQ(lignes("tbl_Projet"), 1);
        EXPECT_EQ(lignes("tbl_Clients"), 2);
    } else {
        EXPECT_EQ(lignes("tbl_Clients"), 2);
        EXPECT_EQ(lignes("tbl_Projet"), 0);
        EXPECT_EQ(lignes("tbl_Elevation"), 0);
    }
}

TEST_F(CopiePostgres, aDesktopFileLockedBeforeTheCopyIsNamedAsLockedNeverOk)
{
    // It used to read "Unrecognized database format", as if the file were damaged.
    const int busy = platform::JetDatabase::busyTimeout();
    platform::JetDatabase::setBusyTimeout(300);
    Verrou verrou;
    ASSERT_TRUE(verrou.prendre(sai));
    frmMDB2SQL form;
    form.cmdCopySQL->click();
    verrou.liberer();
    platform::JetDatabase::setBusyTimeout(busy);
    const QString fin = messages.textes().last();
    // The status is the first line's last word: the rest names files, and a random folder
    // name may hold "OK" of its own.
    const QString statut = fin.section(QStringLiteral("\r\n"), 0, 0);
    EXPECT_FALSE(statut.endsWith(QStringLiteral(" OK"))) << fin.toStdString();
    EXPECT_TRUE(statut.endsWith(QStringLiteral(" interrompu !"))) << fin.toStdString();
    EXPECT_TRUE(fin.contains("base verrouillée par un autre utilisateur")) << fin.toStdString();
    EXPECT_TRUE(fin.contains(sai)) << fin.toStdString();
    EXPECT_EQ(surServeur("tbl_Clients"), 0);
}

INSTANTIATE_TEST_SUITE_P(Fautes, FautePostgres, ::testing::ValuesIn(kFautes),
                         [](const auto &info) { return std::string(info.param.nom); });

namespace {

class CopieServeurPrive : public ::testing::Test, public CopieBase
{
protected:
    void SetUp() override
    {
        if (prive.binariesMissing())
            GTEST_SKIP() << "no private PostgreSQL server: " << prive.error().toStdString();
        ASSERT_TRUE(prive.ready()) << prive.error().toStdString();
        preparer(prive.odbcString(), prive.udlText());
    }
    void TearDown() override { fermer(); }

    banc::PgPrive prive;
};

} // namespace

TEST_F(CopieServeurPrive, aServerStoppedInTheMiddleOfACopyEndsWithTheTableAndTheCause)
{
    // The server's process really stops while tbl_Projet is being written;
    // this used to end with "internal SAVEPOINT failed" and no table name.
    frmMDB2SQL form;
    bool arrete = false;
    setCrochetInstruction([&](int, const platform::JetDatabase &db, const QString &sql) {
        if (!arrete && !db.isDesktop() && form.lblTraceBis->text() == "tbl_Projet" && sql.startsWith("INSERT"))
            arrete = prive.stop();
    });
    form.cmdCopySQL->click();
    setCrochetInstruction({});
    ASSERT_TRUE(arrete);
    const QString fin = messages.textes().last();
    EXPECT_FALSE(fin.contains("OK")) << fin.toStdString();
    EXPECT_TRUE(fin.contains("tbl_Projet : connexion au serveur perdue")) << fin.toStdString();
    EXPECT_EQ(messages.vus.last().style & 0x70, platform::MsgCritical);

    // Started again, the server holds what was committed and nothing of tbl_Projet.
    fermer();
    ASSERT_TRUE(prive.start()) << prive.error().toStdString();
    QSqlDatabase apres = QSqlDatabase::addDatabase("QODBC", connexion);
    apres.setDatabaseName(prive.odbcString());
    ASSERT_TRUE(apres.open());
    EXPECT_EQ(banc::lignes(apres, "tbl_Clients"), 2);
    EXPECT_EQ(banc::lignes(apres, "tbl_Projet"), 0);
    apres.close();
}

// tbl_FabComposInfo, which a copy replaces whole, used to be emptied in a
// transaction of its own before its copy: a copy that then failed left the
// target without its rows, to the server as to the desktop.
TEST_F(CopiePostgres, aFailedCopyLeavesTheReplacedTableAsItWasBothWays)
{
    frmMDB2SQL form;
    form.cmdCopySQL->click();
    ASSERT_EQ(messages.textes().last(), "Copy Server OK");

    // To the server: a desktop row out of the range of the server's column.
    fx.insert(fab, "tbl_FabComposInfo", {{{"PtrIdProjet", 10}, {"iPtrIdElevation", 70000}}});
    form.cmdCopySQL->click();
    QString fin = messages.textes().last();
    EXPECT_TRUE(fin.startsWith("Copy Server interrompu !")) << fin.toStdString();
    EXPECT_TRUE(fin.contains("\r\nTable laissée telle qu'elle était : tbl_FabComposInfo")) << fin.toStdString();
    EXPECT_TRUE(fin.contains("\r\nTables non traitées : tbl_FabCad, tbl_FabCadAnnexe,")) << fin.toStdString();
    EXPECT_EQ(surServeur("tbl_FabComposInfo"), 1);
    EXPECT_EQ(form.codeSortie(), 1);

    // To the desktop: a server table with a column the desktop lacks.
    ASSERT_TRUE(QSqlQuery(serveur).exec("ALTER TABLE tbl_fabcomposinfo ADD COLUMN icolonneenplus integer"));
    form.cmdCopyAccess->click();
    fin = messages.textes().last();
    EXPECT_TRUE(fin.startsWith("Copy Access interrompu !")) << fin.toStdString();
    EXPECT_TRUE(fin.contains("icolonneenplus")) << fin.toStdString();
    EXPECT_TRUE(fin.contains("\r\nTable laissée telle qu'elle était : tbl_FabComposInfo")) << fin.toStdString();
    EXPECT_EQ(banc::instantane(fab, "tbl_FabComposInfo").size(), 2);
}

// The desktop schema deletes tbl_Thermique with its project: a desktop purge
// took its rows while no copy brought them back.
TEST(CopieOrdres, everyTableThePurgeDeletesByCascadeIsCopiedBothWaysParentsFirst)
{
    QTemporaryDir dir;
    const std::pair<schema::Kind, const QList<TableCopiee> *> bases[] = {{schema::Kind::Projet, &tablesSaisie()},
                                                                         {schema::Kind::Fab, &tablesFab()}};
    for (const auto &[kind, liste] : bases) {
        const QString chemin = dir.filePath(schema::info(kind).fileName);
        QString error;
        ASSERT_TRUE(schema::createDatabase(kind, chemin, &error)) << error.toStdString();
        const std::optional<platform::DatabaseSchema> lu = platform::readSchema(chemin, &error);
        ASSERT_TRUE(lu) << error.toStdString();
        QStringList copiees;
        for (const TableCopiee &t : *liste)
            copiees << QString(t.table).toLower();
        QStringList purgees;
        for (const QString &t : ordrePurge(*liste))
            purgees << t.toLower();
        // What a purge deletes: its tables and, through cascading keys, their children.
        QStringList atteintes = purgees;
        for (bool encore = true; encore;) {
            encore = false;
            for (const platform::RelationDef &r : lu->relations) {
                if ((r.attributes & platform::RelationDeleteCascade) && atteintes.contains(r.table.toLower()) &&
                    !atteintes.contains(r.foreignTable.toLower())) {
                    atteintes << r.foreignTable.toLower();
                    encore = true;
                }
            }
        }
        for (const QString &t : atteintes) {
            EXPECT_TRUE(copiees.contains(t)) << t.toStdString() << " is deleted by a purge, never copied";
            EXPECT_TRUE(purgees.contains(t)) << t.toStdString();
        }
        for (const platform::RelationDef &r : lu->relations) {
            if (copiees.contains(r.foreignTable.toLower()) && r.table != r.foreignTable) {
                EXPECT_LT(copiees.indexOf(r.table.toLower()), copiees.indexOf(r.foreignTable.toLower()))
                    << r.table.toStdString() << " before " << r.foreignTable.toStdString();
            }
        }
    }
}

// The server's single-precision values came back as their text ("Infinity",
// "NaN") and a double-precision NaN as Null, with "Copy Access OK".
TEST_F(CopiePostgres, floatingPointInfinitiesTravelAsNumbersAndANaNTheDesktopCannotHoldIsRefusedByName)
{
    platform::testing::makeSqliteFile(sai, "UPDATE tbl_Elevation SET sLargeur = 9e999 WHERE lIdCompteur = 1;"
                                           "UPDATE tbl_Elevation SET sLargeur = -9e999 WHERE lIdCompteur = 2;"
                                           "INSERT INTO tbl_VariablesENV VALUES ('C', 1, 1, 9e999);"
                                           "INSERT INTO tbl_VariablesENV VALUES ('C', 2, 1, -9e999);"
                                           "INSERT INTO tbl_VariablesENV VALUES ('C', 3, 1, 0.1);");
    frmMDB2SQL form;
    form.cmdCopySQL->click();
    ASSERT_EQ(messages.textes().last(), "Copy Server OK");
    auto texteServeur = [&](const QString &sql) {
        QSqlQuery q(serveur);
        QStringList valeurs;
        if (q.exec(sql))
            while (q.next())
                valeurs << q.value(0).toString();
        return valeurs.join(' ');
    };
    EXPECT_EQ(texteServeur("SELECT slargeur::text FROM tbl_elevation ORDER BY lidcompteur"), "Infinity -Infinity");
    EXPECT_EQ(texteServeur("SELECT dvalue::text FROM tbl_variablesenv ORDER BY ptrid"), "Infinity -Infinity 0.1");

    const QString typesAttendus = "real:Inf real:-Inf";
    auto bureau = [&](const QString &sql) {
        QStringList valeurs;
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "flottants");
        db.setDatabaseName(sai);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(sql))
                while (q.next())
                    valeurs << q.value(0).toString();
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase("flottants");
        return valeurs.join(' ');
    };
    form.cmdDeleteAccess->click();
    form.cmdCopyAccess->click();
    ASSERT_EQ(messages.textes().last(), "Copy Access OK");
    EXPECT_EQ(bureau("SELECT typeof(sLargeur) || ':' || sLargeur FROM tbl_Elevation ORDER BY lIdCompteur"),
              typesAttendus);
    EXPECT_EQ(bureau("SELECT typeof(dValue) || ':' || dValue FROM tbl_VariablesENV ORDER BY PtrId"),
              typesAttendus + " real:0.1");

    // NaN, which the desktop engine would store as Null: the row is refused,
    // its table left as it was, naming the table, the column and the key.
    struct Cas {
        const char *nan;     // the server's statement
        const char *table;   // as the message names it
        const char *colonne; // desktop name
        const char *cle;
    };
    const Cas cas[] = {
        {"UPDATE tbl_elevation SET slargeur = 'NaN' WHERE lidcompteur = 2", "tbl_Elevation", "sLargeur",
         "lIdCompteur = 2"},
        {"UPDATE tbl_variablesenv SET dvalue = 'NaN' WHERE ptrid = 3", "tbl_VariablesENV", "dValue", "PtrId = 3"},
    };
    for (const Cas &c : cas) {
        form.cmdDeleteAccess->click();
        ASSERT_EQ(messages.textes().last(), "Delete OK");
        ASSERT_TRUE(QSqlQuery(serveur).exec(c.nan));
        form.cmdCopyAccess->click();
        const QString fin = messages.textes().last();
        EXPECT_TRUE(fin.startsWith("Copy Access interrompu !")) << fin.toStdString();
        EXPECT_TRUE(fin.contains(QString(c.table) + "." + c.colonne)) << fin.toStdString();
        EXPECT_TRUE(fin.contains(c.cle)) << fin.toStdString();
        EXPECT_EQ(bureau(QString("SELECT COUNT(*) FROM ") + c.table), "0");
        ASSERT_TRUE(QSqlQuery(serveur).exec(QString(c.nan).replace("'NaN'", "1")));
    }
}

// A wrong password was said as "connexion au serveur perdue".
TEST_F(CopiePostgres, aWrongPasswordIsSaidAsARefusedLogin)
{
    QFile udl(inst.programme() + "DataUser/VivoRAD.UDL");
    ASSERT_TRUE(udl.open(QIODevice::WriteOnly));
    udl.write(pg.udlText().replace("Pwd=nox_test", "Pwd=faux").toUtf8());
    udl.close();
    ASSERT_TRUE(QFile(udl.fileName()).size() > 0);
    frmMDB2SQL form;
    form.cmdCopySQL->click();
    const QString fin = messages.textes().last();
    EXPECT_TRUE(fin.contains("authentification refusée")) << fin.toStdString();
    EXPECT_FALSE(fin.contains("perdue")) << fin.toStdString();
    EXPECT_EQ(form.codeSortie(), 1);
}

// A desktop purge that stopped at its second file did not say that the first
// one was already emptied.
TEST_F(CopiePostgres, aDesktopPurgeStoppedAtItsSecondFileSaysTheFirstIsEmptied)
{
    const int busy = platform::JetDatabase::busyTimeout();
    platform::JetDatabase::setBusyTimeout(300);
    Verrou verrou;
    ASSERT_TRUE(verrou.prendre(fab));
    frmMDB2SQL form;
    form.cmdDeleteAccess->click();
    verrou.liberer();
    platform::JetDatabase::setBusyTimeout(busy);
    const QString fin = messages.textes().last();
    EXPECT_TRUE(fin.startsWith("Delete interrompu !")) << fin.toStdString();
    EXPECT_TRUE(fin.contains("\r\nDéjà vidé : " + form.cheminDonnees() + "SaiNOX.MDB")) << fin.toStdString();
    // The tables not reached are named in the order the purge takes them.
    EXPECT_TRUE(fin.contains("\r\nTables non traitées : ") && fin.endsWith(ordrePurge(tablesFab()).last()))
        << fin.toStdString();
    EXPECT_TRUE(banc::instantane(sai, "tbl_Clients").isEmpty());
    EXPECT_EQ(banc::instantane(fab, "tbl_FabComposant").size(), 2);
    EXPECT_EQ(form.codeSortie(), 1);
}

namespace {

// basemover's window in a process of its own (basemover_pilote), one button.
struct Pilote {
    QProcess p;
    void lancer(const QString &programme, const QString &bouton, const QStringList &pause = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("NOX_MESSAGES", "stderr");
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(NOX_BIN_DIR "/basemover_pilote"), QStringList{programme, bouton} + pause);
    }
    // Its closing message and exit status once ended.
    QString fin()
    {
        if (!p.waitForFinished(120000))
            p.kill();
        return QString::fromUtf8(p.readAllStandardError());
    }
};

bool attendreFichier(const QString &chemin)
{
    QElapsedTimer t;
    t.start();
    while (!QFile::exists(chemin) && t.elapsed() < 60000)
        QThread::msleep(20);
    return QFile::exists(chemin);
}

} // namespace

// Two copies to one server started together each found tbl_FabComposant
// empty and each inserted its rows: the server held them twice. A second
// basemover is now refused while the first holds the server; the same holds
// for two purges of one data folder.
TEST_F(CopiePostgres, aSecondBasemoverIsRefusedWhileTheFirstCopiesIntoTheSameTarget)
{
    const QString liberation = inst.programme() + "liberer";
    Pilote premier, second;
    // The first stops at its first row written into tbl_FabComposant (no primary key).
    premier.lancer(inst.programme(), "cmdCopySQL", {"tbl_FabComposant", liberation});
    ASSERT_TRUE(attendreFichier(liberation + ".attend")) << premier.fin().toStdString();
    second.lancer(inst.programme(), "cmdCopySQL");
    const QString finSecond = second.fin();
    QFile(liberation).open(QIODevice::WriteOnly);
    const QString finPremier = premier.fin();

    EXPECT_TRUE(finSecond.contains("Copy Server interrompu !")) << finSecond.toStdString();
    EXPECT_TRUE(finSecond.contains("déjà en cours sur la base du serveur")) << finSecond.toStdString();
    EXPECT_EQ(second.p.exitCode(), 1);
    EXPECT_TRUE(finPremier.contains("Copy Server OK")) << finPremier.toStdString();
    EXPECT_EQ(premier.p.exitCode(), 0);
    EXPECT_EQ(surServeur("tbl_FabComposant"), 2);
    EXPECT_EQ(surServeur("tbl_Clients"), 2);

    // The desktop files of one data folder: a purge is refused while a copy
    // into them is under way.
    ASSERT_TRUE(QFile::remove(liberation));
    QFile::remove(liberation + ".attend");
    Pilote purge, copie, refusee;
    purge.lancer(inst.programme(), "cmdDeleteAccess");
    EXPECT_TRUE(purge.fin().contains("Delete OK"));
    copie.lancer(inst.programme(), "cmdCopyAccess", {"tbl_Clients", liberation});
    ASSERT_TRUE(attendreFichier(liberation + ".attend")) << copie.fin().toStdString();
    refusee.lancer(inst.programme(), "cmdDeleteAccess");
    const QString finRefusee = refusee.fin();
    QFile(liberation).open(QIODevice::WriteOnly);
    const QString finCopie = copie.fin();
    EXPECT_TRUE(finRefusee.contains("Delete interrompu !")) << finRefusee.toStdString();
    EXPECT_TRUE(finRefusee.contains("déjà en cours sur les fichiers du dossier")) << finRefusee.toStdString();
    EXPECT_EQ(refusee.p.exitCode(), 1);
    EXPECT_TRUE(finCopie.contains("Copy Access OK")) << finCopie.toStdString();
    EXPECT_EQ(banc::instantane(sai, "tbl_Clients").size(), 2);
}

// A copy to the desktop that filled the disk left the file's journal and its
// grown size behind until the file was next opened.
TEST_F(CopiePostgres, aCopyStoppedByAFullDiskLeavesNoJournalAndTheFileAsItWas)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "mounting a small file system needs root";
    frmMDB2SQL form;
    form.cmdCopySQL->click();
    ASSERT_EQ(messages.textes().last(), "Copy Server OK");
    ASSERT_TRUE(QSqlQuery(serveur).exec("INSERT INTO tbl_fabcomposant (ptridprojet, iptridelevation, trefsoc) "
                                        "SELECT 10, g % 30000, repeat('R', 40) || g FROM generate_series(1, 60000) g"));
    form.cmdDeleteAccess->click();
    ASSERT_EQ(messages.textes().last(), "Delete OK");

    // The data folder on a file system with room for its files and little more.
    QMap<QString, QByteArray> fichiers;
    for (const QString &nom : QDir(inst.donnees()).entryList(QDir::Files)) {
        QFile f(inst.donnees() + nom);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        fichiers[nom] = f.readAll();
    }
    qint64 octets = 0;
    for (const QByteArray &contenu : fichiers)
        octets += contenu.size();
    QProcess mount;
    mount.start("mount", {"-t", "tmpfs", "-o", QString("size=%1k").arg(octets / 1024 + 768), "tmpfs", inst.donnees()});
    ASSERT_TRUE(mount.waitForFinished());
    if (mount.exitCode() != 0)
        GTEST_SKIP() << "no tmpfs here: " << mount.readAllStandardError().toStdString();
    struct Demonter {
        QString dossier;
        ~Demonter() { QProcess::execute("umount", {dossier}); }
    } demonter{inst.donnees()};
    for (auto it = fichiers.cbegin(); it != fichiers.cend(); ++it) {
        QFile f(inst.donnees() + it.key());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(it.value()) == it.value().size());
    }

    form.cmdCopyAccess->click();
    const QString fin = messages.textes().last();
    EXPECT_TRUE(fin.startsWith("Copy Access interrompu !")) << fin.toStdString();
    EXPECT_TRUE(fin.contains("Table laissée telle qu'elle était : tbl_FabComposant")) << fin.toStdString();
    EXPECT_EQ(QDir(inst.donnees()).entryList(QDir::Files), QStringList(fichiers.keys()))
        << form.journal().join("\n").toStdString() << fin.toStdString();
    EXPECT_EQ(QFileInfo(fab).size(), fichiers.value(QFileInfo(fab).fileName()).size());
    EXPECT_EQ(banc::instantane(fab, "tbl_FabComposant").size(), 0);
    EXPECT_EQ(banc::instantane(sai, "tbl_Clients").size(), 2); // copied before the disk filled
}
