// The temporary fabrication database's direct handle (purges, re-creation,
// second file, carry) and the tracking database (purges, labour copy, names,
// texts, thumbnails).
#include "support/ProjectDbTest.h"

#include "datalayer/fabrication/FabDatabase.h"
#include "datalayer/fabrication/TrackingDatabase.h"
#include "datalayer/fabrication/TrackingTexts.h"
#include "datalayer/fabrication/TrackingThumbnail.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/startup/Folders.h"
#include "platform/db/ConnexionSqlite.h"
#include "platform/db/JetDatabase.h"
#include "platform/db/RequeteSqlite.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/tests/QtPrinters.h"
#include "platform/print/tests/WmfBuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>

#include <functional>
#include <memory>
#include <unistd.h>

using namespace datalayer;
using schema::Kind;

namespace {

class FabTrackingTest : public dltest::ProjectDbTest
{
protected:
    void SetUp() override
    {
        ProjectDbTest::SetUp();
        CheminData = fx.dir() + "DATA/";
        QDir().mkpath(fx.dir() + "Tmp");
    }
    void TearDown() override
    {
        resetFabDatabase();
        resetTrackingDatabase();
        CheminData.clear();
        ProjectDbTest::TearDown();
    }
    // The rows' "project/item", in order.
    QString lignesDe(Kind kind, const QString &table)
    {
        return requete(kind, "SELECT PtrIdProjet || '/' || iPtrIdElevation FROM " + table + " ORDER BY 1");
    }
};

const QStringList TablesLot = {"tbl_FabLotsEnCours", "tbl_FabOptimisation", "tbl_FabPrix",  "tbl_FabCadDetail",
                               "tbl_FabUsinage",     "tbl_FabComposDetail", "tbl_FabDebit", "tbl_FabOpti"};
const QStringList TablesProjet = {"tbl_FabCad",        "tbl_FabCadProf", "tbl_FabCadAnnexe",  "tbl_FabComposant",
                                  "tbl_FabAssemblage", "tbl_FabChamp",   "tbl_FabComposInfo", "tbl_FabMO",
                                  "tbl_FabPoteau",     "tbl_FabProfil",  "tbl_FabRemplissage"};

TEST_F(FabTrackingTest, open_creates_the_missing_file_from_the_template_and_purges_empty_one_lot_or_item)
{
    // The template carries a marker row so the copy can be told from an empty file.
    fx.create(Kind::FabTemplate);
    fx.insert(fx.path(Kind::FabTemplate), "tbl_FabLotsEnCours", {{{"PtrIdLot", 9}}});
    ASSERT_FALSE(QFile::exists(fx.path(Kind::FabTmp)));
    fab_OpenDao();
    ASSERT_TRUE(DbFabTmp && DbFabTmp->isOpen());
    EXPECT_EQ(requete(Kind::FabTmp, "SELECT PtrIdLot FROM tbl_FabLotsEnCours"), "9");
    EXPECT_TRUE(CnFabTmp && CnFabTmp->isOpen());

    for (const QString &table : TablesLot)
        fx.insert(fx.path(Kind::FabTmp), table, {{{"PtrIdLot", 1}}, {{"PtrIdLot", 2}}});
    for (const QString &table : TablesProjet)
        fx.insert(fx.path(Kind::FabTmp), table,
                  {{{"PtrIdProjet", 1}, {"iPtrIdElevation", 1}},
                   {{"PtrIdProjet", 1}, {"iPtrIdElevation", 2}},
                   {{"PtrIdProjet", 2}, {"iPtrIdElevation", 2}}});

    EXPECT_TRUE(fab_PurgeFabLot(1, true)); // debug: nothing deleted
    EXPECT_EQ(requete(Kind::FabTmp, "SELECT Count(*) FROM tbl_FabOpti"), "2");
    EXPECT_TRUE(fab_PurgeFabLot(1));
    EXPECT_TRUE(fab_PurgeFabProjet(1, 2));
    for (const QString &table : TablesLot)
        EXPECT_EQ(requete(Kind::FabTmp, "SELECT PtrIdLot FROM " + table + " WHERE PtrIdLot < 9"), "2")
            << table.toStdString();
    for (const QString &table : TablesProjet)
        EXPECT_EQ(lignesDe(Kind::FabTmp, table), "1/1|2/2") << table.toStdString();
    EXPECT_TRUE(fab_PurgeFabProjet(1, 0));
    EXPECT_EQ(lignesDe(Kind::FabTmp, "tbl_FabRemplissage"), "2/2");
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    fab_CloseDao();
    EXPECT_FALSE(DbFabTmp);
}

// The file used to be deleted before the template was copied: a missing
// template left the program without a fabrication database.
TEST_F(FabTrackingTest, a_failed_re_creation_keeps_the_old_file_and_reopens_it)
{
    fx.create(Kind::FabTmp);
    fx.insert(fx.path(Kind::FabTmp), "tbl_FabDebit", {{{"PtrIdLot", 4}}});
    fab_OpenDB();
    fab_OpenDao();
    EXPECT_FALSE(fab_RecreeBase(true));
    EXPECT_TRUE(affiche("df_Fab.MDB"));
    ASSERT_TRUE(CnFabTmp && CnFabTmp->isOpen());
    ASSERT_TRUE(DbFabTmp && DbFabTmp->isOpen());
    EXPECT_EQ(DbFabTmp->run("SELECT PtrIdLot FROM tbl_FabDebit").next(), true);

    fx.create(Kind::FabTemplate);
    EXPECT_TRUE(fab_RecreeBase(false));
    EXPECT_FALSE(CnFabTmp);
    EXPECT_FALSE(DbFabTmp->run("SELECT PtrIdLot FROM tbl_FabDebit").next()); // the handle is on the new file
    EXPECT_FALSE(QFile::exists(fx.path(Kind::FabTmp) + ".new"));
}

// The second process of the re-creation tests: does nothing unless started
// by fabWriter(). "crash" fills a table, then empties it without committing
// and stops at once, leaving the journal of a writer that crashed; "hold"
// keeps a write open until its standard input closes, then commits it;
// "read" keeps a read open until its standard input closes.
TEST(FabWriterChild, writes_as_it_is_asked)
{
    const QByteArray mode = qgetenv("NOX_FAB_WRITER");
    if (mode.isEmpty())
        GTEST_SKIP() << "started by the re-creation tests only";
    platform::ConnexionSqlite db;
    ASSERT_TRUE(db.ouvrir(QFile::decodeName(qgetenv("NOX_FAB_FILE")), platform::ConnexionSqlite::Ecriture));
    db.delaiVerrou(5000);
    auto run = [&](const char *sql) { return db.executer(QByteArray(sql)); };
    if (mode == "crash") {
        ASSERT_TRUE(run("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                        "INSERT INTO tbl_FabDebit (PtrIdLot) SELECT i FROM n;"));
        // A small page cache makes the engine write changed pages into the
        // file before the commit, the original pages being in the journal.
        ASSERT_TRUE(run("PRAGMA cache_size = 10; BEGIN; DELETE FROM tbl_FabDebit;"));
        printf("WRITER crashed\n");
        fflush(stdout);
        _exit(0);
    }
    if (mode == "read") {
        platform::RequeteSqlite st(db.handle(), "SELECT name FROM sqlite_master");
        ASSERT_TRUE(st.suivant()); // the statement holds the read lock until it is ended
        printf("WRITER reading\n");
        fflush(stdout);
        char buffer[16];
        while (fread(buffer, 1, sizeof buffer, stdin) > 0) {
        }
        return;
    }
    ASSERT_TRUE(run("BEGIN IMMEDIATE; INSERT INTO tbl_FabDebit (PtrIdLot) VALUES (77);"));
    printf("WRITER holding\n");
    fflush(stdout);
    char buffer[16];
    while (fread(buffer, 1, sizeof buffer, stdin) > 0) {
    }
    printf("WRITER committed %d\n", run("COMMIT") ? 0 : 1);
    fflush(stdout);
}

// Starts FabWriterChild on the file in `mode`; returns once it said so.
std::unique_ptr<QProcess> fabWriter(const QString &mode, const QString &file)
{
    auto child = std::make_unique<QProcess>();
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("NOX_FAB_WRITER", mode);
    env.insert("NOX_FAB_FILE", file);
    child->setProcessEnvironment(env);
    child->start("/proc/self/exe", {"--gtest_filter=FabWriterChild.*"});
    QByteArray out;
    while (!out.contains("WRITER ") && child->waitForReadyRead(30000))
        out += child->readAllStandardOutput();
    EXPECT_TRUE(out.contains(
        "WRITER " + mode.toUtf8().replace("hold", "holding").replace("crash", "crashed").replace("read", "reading")))
        << out.toStdString() << child->readAllStandardError().toStdString();
    return child;
}

// What a fresh connection finds in the file, as the next user of it would:
// the integrity check's verdict, then the user tables (a journal that
// applies to the file is played first, as the engine does for any user).
QString etatFichier(const QString &path)
{
    platform::ConnexionSqlite db;
    QStringList out;
    if (db.ouvrir(path, platform::ConnexionSqlite::Ecriture)) {
        for (const char *sql : {"PRAGMA integrity_check", "SELECT group_concat(name) FROM (SELECT name FROM "
                                                          "sqlite_master WHERE type = 'table' ORDER BY name)"}) {
            try {
                platform::RequeteSqlite st(db.handle(), sql);
                QStringList rows;
                while (st.suivant())
                    rows << st.texte(0);
                out << (rows.size() > 3 ? QString::number(rows.size()) + " lines" : rows.join(';'));
            } catch (const platform::DbException &) {
                out << db.erreur();
            }
        }
    }
    return out.join(" | ");
}

// The template used to be renamed over the file, leaving the old file's
// journal beside it: the next opening played it into the new content.
TEST_F(FabTrackingTest, a_crashed_writers_journal_never_reaches_the_re_created_file)
{
    fx.create(Kind::FabTemplate);
    fx.create(Kind::FabTmp);
    const QString file = fx.path(Kind::FabTmp);
    const QString tablesModele = etatFichier(fx.path(Kind::FabTemplate));
    auto writer = fabWriter("crash", file);
    writer->waitForFinished(30000);
    ASSERT_GT(QFileInfo(file + "-journal").size(), 0) << "the writer left no journal";

    EXPECT_TRUE(fab_RecreeBase(false));
    EXPECT_TRUE(messages.isEmpty()) << messages.join("\n").toStdString();
    EXPECT_EQ(etatFichier(file), tablesModele);
    EXPECT_FALSE(QFileInfo(file + "-journal").size() > 0);
}

// A journal left beside a missing or damaged file used to be played into
// the template copy put in its place.
TEST_F(FabTrackingTest, a_missing_or_damaged_file_is_re_created_whatever_journal_lies_beside_it)
{
    fx.create(Kind::FabTemplate);
    fx.create(Kind::FabTmp);
    const QString file = fx.path(Kind::FabTmp);
    const QString tablesModele = etatFichier(fx.path(Kind::FabTemplate));
    fabWriter("crash", file)->waitForFinished(30000);
    QFile journal(file + "-journal");
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QByteArray octets = journal.readAll();
    journal.close();

    auto write = [](const QString &path, const QByteArray &bytes) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
    };
    // No file at all, and a file that is no database, each with the journal.
    for (const QByteArray &contenu : {QByteArray(), QByteArray("not a database at all, and long enough to look")}) {
        QFile::remove(file);
        if (!contenu.isEmpty()) {
            ASSERT_TRUE(write(file, contenu));
        }
        ASSERT_TRUE(write(file + "-journal", octets));
        EXPECT_TRUE(fab_RecreeBase(false)) << messages.join("\n").toStdString();
        EXPECT_EQ(etatFichier(file), tablesModele) << contenu.size();
    }
}

// Another process writing the file used to keep writing the old file
// unseen while it was swapped away; now the re-creation waits for its lock,
// fails clearly and leaves that write whole.
TEST_F(FabTrackingTest, a_re_creation_meeting_another_processs_write_fails_clearly_and_spoils_nothing)
{
    fx.create(Kind::FabTemplate);
    fx.create(Kind::FabTmp);
    const QString file = fx.path(Kind::FabTmp);
    fx.insert(file, "tbl_FabDebit", {{{"PtrIdLot", 4}}});
    const int busy = platform::JetDatabase::busyTimeout();
    platform::JetDatabase::setBusyTimeout(300);
    auto writer = fabWriter("hold", file);

    EXPECT_FALSE(fab_RecreeBase(false));
    EXPECT_TRUE(affiche("FabTMP.MDB")) << messages.join("\n").toStdString();
    EXPECT_TRUE(affiche("already in use")) << messages.join("\n").toStdString();

    writer->closeWriteChannel();
    ASSERT_TRUE(writer->waitForFinished(30000));
    EXPECT_TRUE(writer->readAllStandardOutput().contains("WRITER committed 0"));
    EXPECT_EQ(requete(Kind::FabTmp, "SELECT PtrIdLot FROM tbl_FabDebit ORDER BY 1"), "4|77");
    EXPECT_TRUE(etatFichier(file).startsWith("ok | "));

    // Once the writer is done, the re-creation goes through.
    messages.clear();
    EXPECT_TRUE(fab_RecreeBase(false)) << messages.join("\n").toStdString();
    EXPECT_EQ(requete(Kind::FabTmp, "SELECT count(*) FROM tbl_FabDebit"), "0");
    platform::JetDatabase::setBusyTimeout(busy);
}

// The engine's journal mode of the file, as a fresh connection finds it.
QString modeJournal(const QString &path)
{
    platform::ConnexionSqlite db;
    if (!db.ouvrir(path, platform::ConnexionSqlite::Lecture))
        return {};
    try {
        platform::RequeteSqlite st(db.handle(), "PRAGMA journal_mode");
        return st.suivant() ? st.texte(0) : QString();
    } catch (const platform::DbException &) {
        return {};
    }
}

void enWal(const QString &path)
{
    {
        platform::ConnexionSqlite db;
        ASSERT_TRUE(db.ouvrir(path, platform::ConnexionSqlite::Ecriture));
        EXPECT_TRUE(db.executer(QByteArrayLiteral("PRAGMA journal_mode=WAL"))) << db.erreur().toStdString();
    }
    ASSERT_EQ(modeJournal(path), "wal");
}

// A truncated file failed the copy ("database disk image is malformed") and
// stayed as it was; a file or a template in WAL mode gave a new file in WAL
// mode.
TEST_F(FabTrackingTest, a_truncated_or_wal_file_is_re_created_readable_in_rollback_mode)
{
    const QString file = fx.path(Kind::FabTmp);
    const QString modele = fx.path(Kind::FabTemplate);
    const struct {
        const char *name;
        std::function<void()> prepare;
    } cases[] = {
        {"truncated file",
         [&] {
             fx.exec(file, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                           "INSERT INTO tbl_FabDebit (PtrIdLot) SELECT i FROM n");
             ASSERT_EQ(::truncate(QFile::encodeName(file).constData(), QFileInfo(file).size() / 3), 0);
         }},
        {"file in WAL mode", [&] { enWal(file); }},
        {"template in WAL mode", [&] { enWal(modele); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const QString &path : {file, modele}) {
            for (const char *suffix : {"", "-wal", "-shm", "-journal"})
                QFile::remove(path + suffix);
            fx.create(path == file ? Kind::FabTmp : Kind::FabTemplate);
        }
        c.prepare();
        const QString tablesModele = etatFichier(modele);
        messages.clear();
        EXPECT_TRUE(fab_RecreeBase(false)) << messages.join("\n").toStdString();
        EXPECT_EQ(etatFichier(file), tablesModele);
        EXPECT_EQ(modeJournal(file), "delete");
    }
}

// A damaged file is emptied only when no connection holds it: another
// process that was reading it when it got damaged keeps it as it is until
// that process is done.
TEST_F(FabTrackingTest, a_truncated_file_someone_reads_is_kept_until_the_reader_is_done)
{
    fx.create(Kind::FabTemplate);
    const QString file = fx.create(Kind::FabTmp);
    fx.exec(file, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20000) "
                  "INSERT INTO tbl_FabDebit (PtrIdLot) SELECT i FROM n");
    auto reader = fabWriter("read", file);
    const qint64 taille = QFileInfo(file).size() / 3;
    ASSERT_EQ(::truncate(QFile::encodeName(file).constData(), taille), 0);
    const int busy = platform::JetDatabase::busyTimeout();
    platform::JetDatabase::setBusyTimeout(300);

    EXPECT_FALSE(fab_RecreeBase(false));
    EXPECT_TRUE(affiche("FabTMP.MDB")) << messages.join("\n").toStdString();
    EXPECT_EQ(QFileInfo(file).size(), taille);

    reader->closeWriteChannel();
    ASSERT_TRUE(reader->waitForFinished(30000));
    messages.clear();
    EXPECT_TRUE(fab_RecreeBase(false)) << messages.join("\n").toStdString();
    EXPECT_EQ(etatFichier(file), etatFichier(fx.path(Kind::FabTemplate)));
    platform::JetDatabase::setBusyTimeout(busy);
}

// The temporary folder may be shared: the template was written through a
// link put under the file's name, into the file the link leads to.
TEST_F(FabTrackingTest, a_link_under_the_files_name_is_refused_and_its_target_left_as_it_was)
{
    fx.create(Kind::FabTemplate);
    const QString file = fx.path(Kind::FabTmp);
    const QString victim = fx.create(Kind::FabTmp, "victim.MDB");
    fx.insert(victim, "tbl_FabDebit", {{{"PtrIdLot", 4}}});
    QFile lu(victim);
    ASSERT_TRUE(lu.open(QIODevice::ReadOnly));
    const QByteArray avant = lu.readAll();
    const struct {
        const char *name;
        int (*plant)(const char *target, const char *name);
    } links[] = {{"symbolic", ::symlink}, {"hard", ::link}};
    for (const auto &link : links) {
        SCOPED_TRACE(link.name);
        ASSERT_EQ(link.plant(QFile::encodeName(victim).constData(), QFile::encodeName(file).constData()), 0);
        messages.clear();
        EXPECT_FALSE(fab_RecreeBase(true));
        EXPECT_TRUE(affiche(file)) << messages.join("\n").toStdString();
        EXPECT_FALSE(CnFabTmp && CnFabTmp->isOpen()); // not reopened on what the link leads to
        ASSERT_TRUE(lu.seek(0));
        EXPECT_EQ(lu.readAll(), avant);
        ::unlink(QFile::encodeName(file).constData());
    }
}

TEST_F(FabTrackingTest, second_file_path_and_opening)
{
    EXPECT_EQ(fab_CheminBaseB(), fx.dir() + "Tmp/FabTMP_B.mdb");
    fx.create(Kind::FabTmp, "Tmp/FabTMP_B.mdb");
    platform::DatabasePtr b;
    fab_OpenDaoB(b);
    ASSERT_TRUE(b && b->isOpen());
    EXPECT_EQ(b->path(), fx.dir() + "Tmp/FabTMP_B.mdb");
}

TEST(FabCarry, whole_limits_are_carried)
{
    struct Case {
        quint8 value, carry, limit, value2, carry2;
    } cases[] = {
        {12, 0, 5, 2, 2}, {3, 7, 5, 3, 7}, {5, 0, 5, 0, 1}, {10, 1, 5, 0, 3}, {9, 0, 0, 9, 0}, {255, 254, 1, 0, 255},
    };
    for (const Case &c : cases) {
        quint8 value = c.value, carry = c.carry;
        fab_ReporteDepassement(value, carry, c.limit);
        EXPECT_EQ(int(value), c.value2) << int(c.value) << "/" << int(c.limit);
        EXPECT_EQ(int(carry), c.carry2) << int(c.value) << "/" << int(c.limit);
    }
}

TEST_F(FabTrackingTest, tracking_purges_by_project_or_item_and_leave_an_open_connection_open)
{
    const QList<QVariantMap> rows = {{{"PtrIdProjet", 1}, {"iPtrIdElevation", 1}},
                                     {{"PtrIdProjet", 1}, {"iPtrIdElevation", 2}},
                                     {{"PtrIdProjet", 2}, {"iPtrIdElevation", 1}}};
    const QStringList tables = {"tbl_Trace_REP", "tbl_Suivi_REP", "tbl_SAV", "tbl_Suivi_VIT", "tbl_MO_Calcule"};
    for (const QString &table : tables)
        lignes(Kind::Suivi, table, rows);

    EXPECT_TRUE(suivi_DeleteSuivi(1, 2));
    EXPECT_FALSE(CnSuivi); // opened and closed for the purge
    for (const QString &table : tables.mid(0, 4))
        EXPECT_EQ(lignesDe(Kind::Suivi, table), "1/1|2/1") << table.toStdString();

    suivi_OpenDB();
    EXPECT_TRUE(suivi_DeleteSuivi(1, 0));
    EXPECT_TRUE(CnSuivi && CnSuivi->isOpen());
    EXPECT_EQ(lignesDe(Kind::Suivi, "tbl_SAV"), "2/1");

    EXPECT_TRUE(suivi_DeleteMOCalcule(1, -1)); // a negative item is the whole project
    EXPECT_EQ(lignesDe(Kind::Suivi, "tbl_MO_Calcule"), "2/1");
    suivi_CloseDB();
    EXPECT_FALSE(CnSuivi);
}

TEST_F(FabTrackingTest, labour_copy_takes_type_0_rows_without_the_excluded_fields)
{
    auto mo = [](int projet, int item, int type, double unites) {
        return QVariantMap{{"PtrIdProjet", projet},      {"iPtrIdElevation", item},   {"oTypeRecord", type},
                           {"iPtrIdElement", 3},         {"iNoStructure", 4},         {"sPrixUnite", 12.5},
                           {"PtrIdCodeInformatique", 6}, {"PtrIdPosteMo", 70 + item}, {"sUniteMO", unites}};
    };
    lignes(Kind::FabTmp, "tbl_FabMO", {mo(1, 1, 0, 1.5), mo(1, 2, 0, 2.5), mo(1, 2, 1, 9), mo(2, 2, 0, 9)});
    fichier(Kind::Suivi);
    fab_OpenDB();
    EXPECT_TRUE(suivi_CopierMO(CnFabTmp, 1, 2)) << messages.join("\n").toStdString();
    EXPECT_EQ(requete(Kind::Suivi, "SELECT PtrIdPosteMo || ' ' || sUniteMO FROM tbl_MO_Calcule ORDER BY 1"), "72 2.5");
    EXPECT_TRUE(suivi_CopierMO(CnFabTmp, 1, 0));
    EXPECT_EQ(requete(Kind::Suivi, "SELECT PtrIdPosteMo || ' ' || sUniteMO FROM tbl_MO_Calcule ORDER BY 1"),
              "71 1.5|72 2.5|72 2.5");

    // A field the tracking table lacks stops the copy with a message.
    sql(Kind::FabTmp, "ALTER TABLE tbl_FabMO ADD COLUMN tInconnu TEXT(10)");
    fab_CloseDB();
    fab_OpenDB();
    EXPECT_FALSE(suivi_CopierMO(CnFabTmp, 2, 0));
    EXPECT_TRUE(affiche("tInconnu"));
    EXPECT_FALSE(CnSuivi);
}

// The purges used to run table by table on their own: a refusal midway left
// the tables before it emptied and the others full.
TEST_F(FabTrackingTest, a_purge_refused_midway_deletes_nothing)
{
    for (const QString &table : TablesLot)
        lignes(Kind::FabTmp, table, {{{"PtrIdLot", 1}}});
    for (const QString &table : TablesProjet)
        lignes(Kind::FabTmp, table, {{{"PtrIdProjet", 1}, {"iPtrIdElevation", 1}}});
    for (const char *table : {"tbl_Trace_REP", "tbl_Suivi_REP", "tbl_SAV", "tbl_Suivi_VIT"})
        lignes(Kind::Suivi, table, {{{"PtrIdProjet", 1}, {"iPtrIdElevation", 1}}});
    fichier(Kind::FabTemplate);

    const struct {
        const char *name;
        Kind kind;
        const char *refusingTable; // refuses its deletion, after earlier tables were emptied
        const char *firstTable;    // emptied first
        std::function<bool()> purge;
    } cases[] = {
        {"lot", Kind::FabTmp, "tbl_FabDebit", "tbl_FabLotsEnCours", [] { return fab_PurgeFabLot(1); }},
        {"project", Kind::FabTmp, "tbl_FabMO", "tbl_FabCad", [] { return fab_PurgeFabProjet(1, 0); }},
        {"tracking", Kind::Suivi, "tbl_SAV", "tbl_Trace_REP", [] { return suivi_DeleteSuivi(1, 1); }},
    };
    for (const auto &c : cases) {
        messages.clear();
        sql(c.kind, QString("CREATE TRIGGER refus BEFORE DELETE ON %1 BEGIN SELECT RAISE(ABORT, 'refused here'); "
                            "END;")
                        .arg(c.refusingTable));
        EXPECT_FALSE(c.purge()) << c.name;
        EXPECT_TRUE(affiche("refused here")) << c.name;
        EXPECT_EQ(requete(c.kind, QString("SELECT count(*) FROM %1").arg(c.firstTable)), "1") << c.name;

        sql(c.kind, "DROP TRIGGER refus;");
        EXPECT_TRUE(c.purge()) << c.name;
        EXPECT_EQ(requete(c.kind, QString("SELECT count(*) FROM %1").arg(c.refusingTable)), "0") << c.name;
    }
}

// The labour copy used to keep the rows written before a refused one.
TEST_F(FabTrackingTest, a_labour_copy_refused_midway_keeps_none_of_its_rows)
{
    lignes(Kind::FabTmp, "tbl_FabMO",
           {{{"PtrIdProjet", 1}, {"iPtrIdElevation", 1}, {"oTypeRecord", 0}, {"PtrIdPosteMo", 71}},
            {{"PtrIdProjet", 1}, {"iPtrIdElevation", 2}, {"oTypeRecord", 0}, {"PtrIdPosteMo", 72}}});
    lignes(Kind::Suivi, "tbl_MO_Calcule", {{{"PtrIdProjet", 5}, {"iPtrIdElevation", 1}, {"PtrIdPosteMo", 50}}});
    sql(Kind::Suivi, "CREATE TRIGGER refus BEFORE INSERT ON tbl_MO_Calcule WHEN NEW.PtrIdPosteMo = 72 "
                     "BEGIN SELECT RAISE(ABORT, 'refused here'); END;");
    fab_OpenDB();
    // A row the engine refuses ends the program, as every refused write does.
    EXPECT_THROW(suivi_CopierMO(CnFabTmp, 1, 0), platform::ProgramEnded);
    EXPECT_TRUE(affiche("refused here"));
    suivi_CloseDB();
    EXPECT_EQ(requete(Kind::Suivi, "SELECT PtrIdPosteMo FROM tbl_MO_Calcule ORDER BY 1"), "50");

    sql(Kind::Suivi, "DROP TRIGGER refus;");
    EXPECT_TRUE(suivi_CopierMO(CnFabTmp, 1, 0));
    EXPECT_EQ(requete(Kind::Suivi, "SELECT PtrIdPosteMo FROM tbl_MO_Calcule ORDER BY 1"), "50|71|72");
}

TEST_F(FabTrackingTest, names_with_their_stand_ins)
{
    lignes(Kind::Projet, "tbl_Clients",
           {{{"IdClient", 1}, {"tNom", "Dupont"}, {"tNomComplet", "Dupont & Fils"}},
            {{"IdClient", 2}, {"tNom", "Martin"}, {"tNomComplet", ""}},
            {{"IdClient", 3}}});
    lignes(Kind::Projet, "tbl_Projet",
           {{{"IdProjet", 10}, {"PtrIdClient", 2}, {"tNomProjet", "Villa"}}, {{"IdProjet", 11}, {"PtrIdClient", 3}}});
    lignes(Kind::Projet, "tbl_Elevation",
           {{{"lIdCompteur", 1}, {"PtrIdProjet", 10}, {"iIdElevation", 1}, {"tNomElevation", "Porte"}}});
    ouvrirProjet();
    EXPECT_EQ(suivi_NomClient(1), "Dupont & Fils");
    EXPECT_EQ(suivi_NomClient(2), "Martin");
    EXPECT_EQ(suivi_NomClient(3), "");
    EXPECT_EQ(suivi_NomClient(4), "");
    EXPECT_EQ(suivi_ClientDuProjet(10), "Martin");
    EXPECT_EQ(suivi_ClientDuProjet(12), "Client 12");
    EXPECT_EQ(suivi_NomProjet(10), "Villa");
    EXPECT_EQ(suivi_NomProjet(11), "");
    EXPECT_EQ(suivi_NomProjet(12), "Dossier 12");
    EXPECT_EQ(suivi_NomElevation(10, 1), "Porte");
    EXPECT_EQ(suivi_NomElevation(10, 2), "Rep 10/2");
}

TEST(TrackingTexts, dates_and_durations)
{
    EXPECT_EQ(suivi_DateHeureSQL(QDateTime(QDate(2024, 3, 5), QTime(7, 4, 9))), "#3/5/2024 7:4:9#");
    EXPECT_EQ(suivi_DateHeureSQL(QDateTime(QDate(2024, 12, 31), QTime(23, 59, 0))), "#12/31/2024 23:59:0#");
    struct Case {
        double seconds;
        bool withSeconds;
        const char *text;
    } cases[] = {
        {3725, true, "1:02:05"}, {3725, false, "1:02"}, {125, true, "2'05"},   {45, true, "45"},
        {0, true, ""},           {0, false, ""},        {3599, false, "1:00"}, {3599, true, "59'59"},
        {29, false, ""},         {30, false, "1"},      {60.9, true, "1'00"},  {7200, true, "2:00:00"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(suivi_FormatDuree(c.seconds, c.withSeconds), c.text) << c.seconds << " " << c.withSeconds;
}

TEST_F(FabTrackingTest, the_thumbnail_is_read_once_per_item)
{
    const QByteArray picture = WmfBuilder()
                                   .window(0, 0, 100, 100)
                                   .pen(0, 1, 0, 0, 0)
                                   .record(0x0213, {0, 0})
                                   .record(0x0214, {99, 99})
                                   .standard();
    lignes(Kind::Projet, "tbl_Projet", {{{"IdProjet", 1}, {"PtrIdClient", 1}}});
    lignes(Kind::Projet, "tbl_Elevation",
           {{{"lIdCompteur", 1}, {"PtrIdProjet", 1}, {"iIdElevation", 1}, {"binWMF", picture}},
            {{"lIdCompteur", 2}, {"PtrIdProjet", 1}, {"iIdElevation", 2}, {"binWMF", QByteArray("no picture")}}});
    ouvrirProjet();
    QLabel label;
    label.resize(40, 30);
    const QString file = fx.dir() + "Tmp/~TB.WMF";

    suivi_AfficherVignette(&label, 1, 1);
    EXPECT_EQ(label.property(ProprieteTag).toString(), "1;1");
    EXPECT_FALSE(label.pixmap().isNull());
    ASSERT_TRUE(QFile::remove(file));
    sql(Kind::Projet, "DELETE FROM tbl_Elevation WHERE iIdElevation = 1");
    suivi_AfficherVignette(&label, 1, 1); // same item: neither the database nor the file is touched
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_FALSE(label.pixmap().isNull());

    for (int item : {2, 3}) { // an unreadable picture, then a missing item
        suivi_AfficherVignette(&label, 1, item);
        EXPECT_EQ(label.property(ProprieteTag).toString(), "") << item;
        EXPECT_TRUE(label.pixmap().isNull()) << item;
    }
}

} // namespace
