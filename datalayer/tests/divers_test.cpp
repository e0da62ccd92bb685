// The miscellaneous database: built-in drawing configurations and their
// lists, texts and their descriptions, tariffs, lot types, groups, ids,
// single settings and the modification stamp.
#include "support/ProjectDbTest.h"

#include "datalayer/divers/DiversDatabase.h"
#include "datalayer/divers/DiversTariffs.h"
#include "datalayer/divers/DiversTexts.h"
#include "datalayer/divers/DrawingConfigs.h"
#include "datalayer/divers/LotTypes.h"
#include "datalayer/project/ProjectRecordsets.h"
#include "framework/data/kav_DATA.h"
#include "platform/db/JetDatabase.h"
#include "platform/os/MessageSink.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/tests/QtPrinters.h"

#include <QApplication>
#include <QComboBox>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlQuery>

using namespace datalayer;
using schema::Kind;

namespace {

// The tests seed rows with lignes(), open the module's connection with ouvrirDivers(), call div_
// functions and check their results or what divers() reads back. That read-back is one string:
// rows are joined by "|", Null reads "NULL" and a true Boolean reads -1. Several calls answer
// through shared objects (RsTarifPrix, RsIdDivers, TypeLotCourant, RequeteSQL), so these must be
// checked before the next call replaces them. The inherited messages list collects what was shown
// to the user, and an empty list proves that a fallback was silent.
class DiversTest : public dltest::ProjectDbTest
{
protected:
    void SetUp() override
    {
        ProjectDbTest::SetUp();
        framework::kavData().reset(); // no write failures counted yet
    }
    // Runs in the reverse order of SetUp: the state the div_ calls left in the module is reset
    // before the base fixture goes, so that the next test does not inherit it.
    void TearDown() override
    {
        resetDiversDatabase();
        ProjectDbTest::TearDown();
    }
    QString divers(const QString &query) { return requete(Kind::Divers, query); }
    // Tests compare this with "NULL" only, since the time of a write cannot be predicted: "NULL"
    // means that nothing has stamped the database yet.
    QString stamp() { return divers("SELECT daLastModification FROM sys_KAV"); }
};

// The scale is derived from the id so that a value read back tells its row: id 7 gives 70, while
// the built-in rows have scale 1.
QVariantMap config(int id, const char *name)
{
    return {{"Id_ConfigDessin", id}, {"tNomConfigDessin", name}, {"sEchelle", id * 10}};
}

TEST_F(DiversTest, only_the_missing_built_in_configurations_are_added)
{
    // Id 3 is the only gap among 1 to 4. The other rows keep their own names, which shows that a
    // built-in configuration counts as present by its id, not by its name.
    lignes(Kind::Divers, "tbl_ConfigDessin", {config(1, "Mine 1"), config(2, "Mine 2"), config(4, "Mine 4")});
    ouvrirDivers();
    div_CreerConfigDessinDefaut();
    EXPECT_EQ(divers("SELECT tNomConfigDessin FROM tbl_ConfigDessin ORDER BY Id_ConfigDessin"),
              "Mine 1|Mine 2|ConfigDevisSansCote|Mine 4");
    // "0000-1" is four false flags followed by a true bTraitRappel. The thickness is rounded so
    // that a single-precision 0.1 does not show its trailing digits.
    EXPECT_EQ(
        divers("SELECT bCoteDormant || bCoteTravDormant || bPosTraverseDor || bPosTraverseOuv || bTraitRappel "
               "|| ' ' || tPoliceCote || ' ' || sDistCote || ' ' || oTypeSymbole || ' ' || round(sEpaisseurTrait, 3) "
               "FROM tbl_ConfigDessin WHERE Id_ConfigDessin = 3"),
        "0000-1 Arial 3.5 5 0.1");
    // 10, 20 and 40 are the seeded scales, so the existing rows were not rewritten; only the added
    // row has 1.
    EXPECT_EQ(divers("SELECT sEchelle FROM tbl_ConfigDessin ORDER BY Id_ConfigDessin"), "10|20|1|40");
}

TEST_F(DiversTest, configuration_lists_and_fields)
{
    // The ids run against the alphabet on purpose: Atelier (7) is expected before Bureau (6), so
    // these rows are sorted by name, after the built-in ones.
    lignes(Kind::Divers, "tbl_ConfigDessin", {config(7, "Atelier"), config(6, "Bureau")});
    ouvrirDivers();
    // Each entry reads "#id;name|", after a blank entry with id 0. Argument 0 leaves out
    // configurations 2 and 3; -1 below lists them too.
    EXPECT_EQ(div_ConfigDessinComboList(0), "#0;|#1;ConfigWMF|#4;ConfigFA|#7;Atelier|#6;Bureau|");
    EXPECT_EQ(divers("SELECT Count(*) FROM tbl_ConfigDessin"), "6"); // the built-in rows were created
    EXPECT_EQ(div_ConfigDessinComboList(-1),
              "#0;|#1;ConfigWMF|#2;ConfigDevisCote|#3;ConfigDevisSansCote|#4;ConfigFA|#7;Atelier|#6;Bureau|");

    EXPECT_EQ(div_ConfigDessinChamp(7, "sEchelle").toDouble(), 70);
    // Id 9 does not exist, so the value comes from configuration 1. The field name is matched
    // whatever its case.
    EXPECT_EQ(div_ConfigDessinChamp(9, "SECHELLE").toDouble(), 1); // configuration 1's
    EXPECT_TRUE(messages.isEmpty());
    // Text that is more than a field name is refused: the result is Null and a message names the
    // function.
    EXPECT_TRUE(div_ConfigDessinChamp(7, "sEchelle FROM sys_KAV --").isNull());
    EXPECT_TRUE(affiche("div_ConfigDessinChamp"));

    // True means that the row was found. This is the opposite of div_OpenTexteDevis, div_OpenTarif
    // and div_OpenGrp, which return true when the result is empty.
    EXPECT_TRUE(div_OpenConfigDessin(7));
    EXPECT_FALSE(div_OpenConfigDessin(9));
    EXPECT_EQ(div_ConfigDessinNom(6), "Bureau");
    // The name is matched without regard to case. The apostrophe in the next call must stay part
    // of the name, and an unknown name gives 0.
    EXPECT_EQ(div_ConfigDessinId("atelier"), 7);
    EXPECT_EQ(div_ConfigDessinId("L'atelier"), 0);
}

TEST_F(DiversTest, list_controls_get_the_configurations_with_their_ids)
{
    // The fixture's application object serves the widgets: a second one here
    // replaced it and leaked what the first had set up.
    lignes(Kind::Divers, "tbl_ConfigDessin", {config(7, "Atelier")});
    ouvrirDivers();

    QComboBox combo;
    // This entry must disappear: the count of 3 below holds only if the control is cleared before
    // it is filled.
    combo.addItem("old");
    // The two flags choose which built-in rows join the user's own: here 1 comes before Atelier
    // and 4 after it, while the second call starts with 2.
    div_RemplirConfigDessin(true, false, &combo);
    ASSERT_EQ(combo.count(), 3);
    EXPECT_EQ(combo.itemText(0), "ConfigWMF");
    EXPECT_EQ(combo.itemText(1), "Atelier");
    EXPECT_EQ(combo.itemData(1).toInt(), 7);
    EXPECT_EQ(combo.itemData(2).toInt(), 4);

    QListWidget list;
    div_RemplirConfigDessin(false, true, &list);
    ASSERT_EQ(list.count(), 3);
    // A list widget item has no default data role, so the id is read under Qt::UserRole, the role
    // QComboBox::itemData() uses by default.
    EXPECT_EQ(list.item(0)->data(Qt::UserRole).toInt(), 2);

    sql(Kind::Divers, "DELETE FROM tbl_ConfigDessin WHERE Id_ConfigDessin = 7");
    // With both flags false and the user's only row deleted, nothing is left to list. The control
    // then gets a single blank entry with id 1 rather than staying empty.
    div_RemplirConfigDessin(false, false, &combo);
    ASSERT_EQ(combo.count(), 1);
    EXPECT_EQ(combo.itemText(0), " ");
    EXPECT_EQ(combo.itemData(0).toInt(), 1);
}

TEST_F(DiversTest, texts_their_descriptions_and_the_stamp)
{
    lignes(Kind::Divers, "tbl_TextesId", {{{"tType", "TVA"}, {"IdTexte", 1}, {"sValeur", 21}}});
    // REM shares number 5 with TIT, so a lookup that ignored the type would return the wrong text.
    lignes(Kind::Divers, "tbl_TextesDesc",
           {{{"tType", "TIT"}, {"PtrIdTexte", 5}, {"oLangue", 2}, {"tDescription", "Titre FR-FR"}},
            {{"tType", "TIT"}, {"PtrIdTexte", 5}, {"oLangue", 3}, {"tDescription", "Titel"}},
            {{"tType", "REM"}, {"PtrIdTexte", 5}, {"oLangue", 1}, {"tDescription", "Remarque"}}});
    lignes(Kind::Divers, "tbl_TextesDevis", {{{"IdTexte", 3}, {"tNom", "Conditions d'achat"}}});
    ouvrirDivers();

    EXPECT_EQ(div_TexteValeur("TVA", 1), 21.0f);
    EXPECT_EQ(div_TexteValeur("TVA", 2), 0.0f);
    // TIT 5 has no text in language 1, so the text of language 2 is returned. COV 5 has none in
    // any language and gives an empty string.
    EXPECT_EQ(div_GetTexteDesc("TIT", 5, 1), "Titre FR-FR"); // another language
    EXPECT_EQ(div_GetTexteDesc("TIT", 5, 3), "Titel");
    EXPECT_EQ(div_GetTexteDesc("COV", 5, 1), "");
    EXPECT_EQ(stamp(), "NULL");

    // Number 2 does not exist yet, so this call inserts it. "-10-1" below reads as -1, 0, -1:
    // printed, not cumulated, after.
    div_SetTexteValeurs("TVA", 2, 6, 0, 1, true, false, true);
    EXPECT_EQ(divers("SELECT sValeur || ' ' || iDivers || ' ' || bImprimer || bCumuler || bApres FROM tbl_TextesId "
                     "WHERE IdTexte = 2"),
              "6 1 -10-1");
    EXPECT_NE(stamp(), "NULL");
    // Number 1 exists and is updated in place, so the count stays at 2.
    div_SetTexteValeurs("TVA", 1, 19.6f, 0, 0, false, false, false);
    EXPECT_EQ(divers("SELECT Count(*) FROM tbl_TextesId"), "2");
    EXPECT_FLOAT_EQ(div_TexteValeur("TVA", 1), 19.6f);

    // Language 1 has a row and is updated; language 4 has none and gets a new one.
    div_SetTexteDesc("REM", 5, 1, "Remarque d'atelier");
    div_SetTexteDesc("REM", 5, 4, "Opmerking");
    EXPECT_EQ(divers("SELECT tDescription FROM tbl_TextesDesc WHERE tType = 'REM' ORDER BY oLangue"),
              "Remarque d'atelier|Opmerking");

    EXPECT_EQ(div_TexteDevisId("Conditions d'achat"), 3);
    EXPECT_FALSE(div_OpenTexteDevis(3)); // not empty
    // True means that no sub-text has this name, quotes included. RequeteSQL still holds the query
    // text, which shows the table that was searched.
    EXPECT_TRUE(div_OpenSousTexteParNom("x' OR '1'='1"));
    EXPECT_TRUE(RequeteSQL.contains("tbl_TextesDevis_SousTextes"));
}

TEST_F(DiversTest, text_keys_holding_placeholders_round_trip)
{
    // A description written under "R%2" was read back under "R3", and each
    // further write added a duplicate row.
    ouvrirDivers();
    // Both keys look like QString::arg() markers. Chained arg() calls also replace markers inside
    // text already inserted, so a key must go in without a later pass over it. Writing twice per
    // key checks that the second write finds the first one's row.
    for (const char *type : {"R%2", "%3"}) {
        div_SetTexteDesc(type, 3, 1, "premier");
        div_SetTexteDesc(type, 3, 1, "second");
        EXPECT_EQ(div_GetTexteDesc(type, 3, 1), "second") << type;
        div_SetTexteValeurs(type, 3, 2.5f, 0, 0, false, false, false);
        div_SetTexteValeurs(type, 3, 4.5f, 0, 0, false, false, false);
        EXPECT_FLOAT_EQ(div_TexteValeur(type, 3), 4.5f) << type;
    }
    EXPECT_EQ(divers("SELECT tType || '=' || tDescription FROM tbl_TextesDesc ORDER BY tType"),
              "%3=second|R%2=second");
    EXPECT_EQ(divers("SELECT tType || '=' || sValeur FROM tbl_TextesId ORDER BY tType"), "%3=4.5|R%2=4.5");
}

TEST_F(DiversTest, settings_keys_round_trip_and_a_locked_row_is_retried)
{
    ouvrirDivers();
    // Both start with values that are not defaults, so the checks below prove that a missing key
    // resets them to 0 and an empty text.
    qint32 number = -1;
    QString text = "x";
    EXPECT_FALSE(div_GetDivers("l'atelier", number, text));
    EXPECT_EQ(number, 0);
    EXPECT_EQ(text, "");
    // The second write of the same key replaces the first, and the key is then found in capitals
    // too; the row count of 1 confirms it.
    div_SetDivers("l'atelier", 12, "Rue d'en haut");
    div_SetDivers("l'atelier", 13, "Rue d'en bas");
    EXPECT_TRUE(div_GetDivers("L'ATELIER", number, text));
    EXPECT_EQ(number, 13);
    EXPECT_EQ(text, "Rue d'en bas");
    EXPECT_EQ(divers("SELECT Count(*) FROM tbl_Divers"), "1");
    EXPECT_EQ(stamp(), "NULL"); // single settings do not stamp

    // Another program holds the database for writing: the write waits, asks
    // after the sixth failure, and goes through once the lock is gone.
    const int busy = platform::JetDatabase::busyTimeout();
    // The time-out is static and outlives this test, so the old value is kept and put back at the
    // end. 20 ms keeps the repeated failures short.
    platform::JetDatabase::setBusyTimeout(20);
    {
        // The inner block makes the QSqlDatabase handle and its query go out of scope before
        // removeDatabase(), which Qt requires of a connection being removed.
        QSqlDatabase other = QSqlDatabase::addDatabase("QSQLITE", "lock-holder");
        other.setDatabaseName(fichier(Kind::Divers));
        ASSERT_TRUE(other.open());
        QSqlQuery hold(other);
        // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and
        // block nobody.
        ASSERT_TRUE(hold.exec("BEGIN IMMEDIATE"));
        // The sink plays the user: it frees the lock, then answers Retry, so the next attempt can
        // succeed. One message in total proves that the question was asked once.
        platform::setMessageSink([&](const platform::Message &m) {
            messages << m.text;
            QSqlQuery(other).exec("COMMIT");
            return platform::AnswerRetry;
        });
        ouvrirDivers(); // a connection opened with the short busy time-out
        div_SetDivers("verrou", 1, "libre");
        other.close();
    }
    QSqlDatabase::removeDatabase("lock-holder");
    platform::JetDatabase::setBusyTimeout(busy);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(div_GetDivers("verrou", number, text));
    EXPECT_EQ(text, "libre");
}

TEST_F(DiversTest, tariffs_and_destination_ids)
{
    lignes(Kind::Divers, "tbl_Tarifs", {{{"IdTarif", 4}, {"PtrIdVersion", 3000001}, {"tNom", "Standard"}}});
    // The rows are stored out of order so that the expected cells show the sorting: by height
    // first, then by width.
    lignes(Kind::Divers, "tbl_Tarifs_Prix",
           {{{"PtrIdVersion", 3000001}, {"PtrIdTarif", 4}, {"lHauteur", 2000}, {"lLargeur", 500}},
            {{"PtrIdVersion", 3000001}, {"PtrIdTarif", 4}, {"lHauteur", 1000}, {"lLargeur", 900}},
            {{"PtrIdVersion", 3000001}, {"PtrIdTarif", 4}, {"lHauteur", 1000}, {"lLargeur", 600}}});
    ouvrirDivers();
    // False means that rows were found. Version and tariff must both match: tariff 4 exists, but
    // not under version 3000002.
    EXPECT_FALSE(div_OpenTarif(3000001, 4));
    EXPECT_TRUE(div_OpenTarif(3000002, 4));
    EXPECT_EQ(div_TarifVersion(4), 3000001);
    EXPECT_EQ(div_TarifNom(4), "Standard");
    EXPECT_EQ(div_TarifNom(5), "");
    EXPECT_FALSE(div_OpenTarifPrix(3000001, 4));
    QStringList cells;
    // div_OpenTarifPrix leaves its rows in the shared RsTarifPrix, which is read here from the
    // first row to the end.
    for (; !RsTarifPrix->eof(); RsTarifPrix->moveNext())
        cells << RsTarifPrix->value("lHauteur").toString() + "x" + RsTarifPrix->value("lLargeur").toString();
    EXPECT_EQ(cells, (QStringList{"1000x600", "1000x900", "2000x500"}));
    EXPECT_FALSE(div_OpenTarifPrixCase(3000001, 4, 1000, 900));
    // Only an exact size matches: a width of 700 is not moved to the neighbouring 600 or 900.
    EXPECT_TRUE(div_OpenTarifPrixCase(3000001, 4, 1000, 700));

    // Destination 3 numbers from 3000001 and destination 0 from 1. The next id is the highest in
    // the destination's own block plus one: with 3000007, 4000001 and 12 stored, 3 gets 3000008
    // and 0 gets 13.
    EXPECT_EQ(div_NewIdDestinationVersion(0), 1);
    EXPECT_EQ(div_NewIdDestinationVersion(3), 3000001);
    lignes(Kind::Divers, "tbl_Tarifs_DestinationsVersions",
           {{{"IdDestinationVersion", 3000007}}, {{"IdDestinationVersion", 4000001}}, {{"IdDestinationVersion", 12}}});
    EXPECT_EQ(div_NewIdDestinationVersion(3), 3000008);
    EXPECT_EQ(div_NewIdDestinationVersion(0), 13);
    EXPECT_TRUE(messages.isEmpty());
    lignes(Kind::Divers, "tbl_Tarifs_DestinationsVersions",
           {{{"IdDestinationVersion", 3999999}}, {{"IdDestinationVersion", 999}}});
    EXPECT_EQ(div_NewIdDestinationVersion(3), 0); // full: never 4000000
    // The block of destination 0 ends at 999. Each refusal gives 0 and one message, hence two in
    // all.
    EXPECT_EQ(div_NewIdDestinationVersion(0), 0);
    EXPECT_EQ(messages.size(), 2);
}

TEST_F(DiversTest, lot_types_read_their_base_and_sub_type)
{
    // A row id is the base type times 1000 plus the sub-type: 3000 is base type 3 and 3002 its
    // sub-type 2. Fields set on one row only, or differently on both, show which row each value is
    // taken from.
    lignes(Kind::Divers, "tbl_TypeLot",
           {{{"IdTypeLot", 3000},
             {"iOrdre", 2},
             {"tAbrege", "FAB"},
             {"tDescription", "Fabrication"},
             {"tFormat", "base format"},
             {"bOptimisation", true},
             {"bOrigineType8", true},
             {"iAfficherReperes", 9}},
            {{"IdTypeLot", 3002},
             {"tAbrege", "FAB2"},
             {"tDescription", "Fabrication bis"},
             {"tFormat", "A4"},
             {"bOptimisation", false},
             {"lAfficherIdPosteMO10", 77},
             {"PtrIdChariot05", 5}}});
    lignes(Kind::Divers, "tbl_TypeLotParam", {{{"PtrIdTypeLot", 3000}}});
    ouvrirDivers();

    // The short number 3 loads row 3000, and Id keeps the number that was asked for.
    div_LoadTypeLot(3);
    EXPECT_TRUE(TypeLotCourant.found);
    EXPECT_EQ(TypeLotCourant.Id, 3);
    EXPECT_EQ(TypeLotCourant.tAbrege, "FAB");
    EXPECT_EQ(TypeLotCourant.tFormat, ""); // only a sub-type gives its format
    EXPECT_EQ(TypeLotCourant.iAfficherReperes, 0);
    // Column numbers start at 1 and array indexes at 0: bOrigineType8 is element 7,
    // lAfficherIdPosteMO10 element 9 and PtrIdChariot05 element 4.
    EXPECT_TRUE(TypeLotCourant.bOrigineType[7]);

    div_LoadTypeLot(3002);
    EXPECT_TRUE(TypeLotCourant.found);
    // The sub-type row has no order, so the base's 2 stays, while the names and the format come
    // from the sub-type.
    EXPECT_EQ(TypeLotCourant.iOrdre, 2);
    EXPECT_EQ(TypeLotCourant.tAbrege, "FAB2");
    EXPECT_EQ(TypeLotCourant.tDescription, "Fabrication bis");
    EXPECT_EQ(TypeLotCourant.tFormat, "A4");
    EXPECT_TRUE(TypeLotCourant.bOptimisation); // the base's
    EXPECT_EQ(TypeLotCourant.lAfficherIdPosteMO[9], 77);
    EXPECT_EQ(TypeLotCourant.PtrIdChariot[4], 5);

    // An existing base is not enough: without row 3003 the type counts as not found. Type 5 has no
    // base either, and no text of the previous load may remain.
    div_LoadTypeLot(3003);
    EXPECT_FALSE(TypeLotCourant.found);
    div_LoadTypeLot(5);
    EXPECT_FALSE(TypeLotCourant.found);
    EXPECT_EQ(TypeLotCourant.tAbrege, "");

    EXPECT_EQ(div_LotTypeOrdreKey(3), "LotType3_iOrdre");
    EXPECT_EQ(div_LotTypePtrIdKey(3), "LotType3_PtrId");
    EXPECT_TRUE(div_TypeLotParamExists(3000));
    // Parameters are not inherited: only the exact id 3000 has a row.
    EXPECT_FALSE(div_TypeLotParamExists(3002));
}

TEST_F(DiversTest, groups_and_ids)
{
    ouvrirDivers();
    EXPECT_EQ(div_NewIdGrp(), 1);
    // The next id is the highest plus one, so 5; the gaps at 1 and 3 are not filled.
    lignes(Kind::Divers, "tbl_Grp", {{{"IdGrp", 4}}, {{"IdGrp", 2}}});
    // Id 2 occurs under two types, so number, origin and type are needed together to name one row.
    lignes(Kind::Divers, "tbl_Id",
           {{{"Id", 1}, {"tOrigine", "IF"}, {"oTypeId", 1}, {"PtrIdOwner", 8}},
            {{"Id", 2}, {"tOrigine", "IF"}, {"oTypeId", 1}, {"PtrIdOwner", 8}},
            {{"Id", 2}, {"tOrigine", "IF"}, {"oTypeId", 2}, {"PtrIdOwner", 9}}});
    EXPECT_EQ(div_NewIdGrp(), 5);
    EXPECT_FALSE(div_OpenGrp(4));
    div_DeleteGrp(4);
    EXPECT_TRUE(div_OpenGrp(4));
    EXPECT_NE(stamp(), "NULL");

    EXPECT_FALSE(div_OpenIdParOwner(8, "IF"));
    EXPECT_EQ(RsIdDivers->recordCount(), 2);
    EXPECT_TRUE(div_OpenIdParOwner(8, "I'F"));
    EXPECT_FALSE(div_OpenId(2, "IF", 2));
    div_DeleteId(2, "IF", 1);
    // Each entry is Id followed by oTypeId: rows 1/1 and 2/2 remain, and only 2/1 was deleted.
    EXPECT_EQ(divers("SELECT Id || oTypeId FROM tbl_Id ORDER BY Id, oTypeId"), "11|22");
}

TEST_F(DiversTest, the_stamp_leaves_a_database_without_version_row_alone)
{
    // The stamp must be an update only: inserting a row here would make the count 1.
    sql(Kind::Divers, "DELETE FROM sys_KAV");
    ouvrirDivers();
    div_TouchModification();
    EXPECT_EQ(divers("SELECT Count(*) FROM sys_KAV"), "0");
}

} // namespace
