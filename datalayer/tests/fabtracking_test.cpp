// The temporary fabrication database's direct handle (purges, re-creation,
// second file, carry) and the tracking database (purges, labour copy, names,
// texts, thumbnails).
#include "support/ProjectDbTest.h"

#include "datalayer/FabDatabase.h"
#include "datalayer/Folders.h"
#include "datalayer/ProjectDatabases.h"
#include "datalayer/TrackingDatabase.h"
#include "datalayer/TrackingTexts.h"
#include "datalayer/TrackingThumbnail.h"
#include "platform/tests/QtPrinters.h"
#include "platform/tests/WmfBuilder.h"

#include <QDir>
#include <QFile>
#include <QLabel>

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
