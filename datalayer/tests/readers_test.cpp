// Project database readers, shared recordsets, existence tests and lists,
// on a desktop file and through a data-link connection to the same file.
#include "support/ProjectDbTest.h"

#include "datalayer/project/ProjectChecks.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectReaders.h"
#include "datalayer/project/ProjectRecordsets.h"
#include "datalayer/station/RecordLists.h"
#include "framework/StartupState.h"
#include "framework/data/kav_DATA.h"
#include "platform/os/tests/QtPrinters.h"

#include <QComboBox>
#include <functional>

using namespace datalayer;
using schema::Kind;

namespace {

// The rows are put in by remplir, which a test calls itself, and not by SetUp, so that the
// missing-row test can open a database without them.
class ReadersTest : public dltest::ProjectDbParamTest
{
protected:
    // Client 1 with project 10 (dossier type 2) and its child 11, project 12
    // of client 2; lots 7 and 8; items 1 and 2 of project 10.
    void remplir()
    {
        lignes(Kind::Projet, "tbl_Clients",
               {{{"IdClient", 1}, {"tNom", "Dupont"}, {"tNomComplet", "Dupont et Fils"}, {"oLangue", 2}},
                {{"IdClient", 2}, {"tNom", "Martin"}}});
        // Columns left out here are Null in the file, and the tests count on it: project 11 has no
        // name, state or production site.
        lignes(Kind::Projet, "tbl_Projet",
               {{{"IdProjet", 10},
                 {"PtrIdClient", 1},
                 {"PtrIdProjetParent", 0},
                 {"tNomProjet", "Villa"},
                 {"oTypeDossier", 2},
                 {"oEtatProjet", 4},
                 {"PtrIdSiteProduction", 3}},
                {{"IdProjet", 11}, {"PtrIdClient", 1}, {"PtrIdProjetParent", 10}, {"oTypeDossier", 3}},
                {{"IdProjet", 12}, {"PtrIdClient", 2}, {"oTypeDossier", 1}}});
        lignes(Kind::Projet, "tbl_Lots",
               {{{"IdLot", 7},
                 {"tNom", "Lot A"},
                 {"oLotType", 3},
                 {"oEtat", 2},
                 {"mDescription", "Semaine 12"},
                 {"tCodeBarre", "BC7"}},
                {{"IdLot", 8}, {"tNom", "Lot B"}, {"oLotType", 1}, {"tCodeBarre", ""}}});
        lignes(Kind::Projet, "tbl_Elevation",
               {{{"lIdCompteur", 100},
                 {"PtrIdProjet", 10},
                 {"iIdElevation", 1},
                 {"tNomElevation", "F1"},
                 {"iOrdre", 4},
                 {"iQuantite", 2},
                 {"oService", 1},
                 {"oTypeElev", 5},
                 {"bBloquerModification", true}},
                {{"lIdCompteur", 101}, {"PtrIdProjet", 10}, {"iIdElevation", 2}, {"tNomElevation", "F2"}}});
        // The minus sign of -21 matters: sai_ElevationModeleIntegre gives 21, without the sign.
        lignes(Kind::Projet, "tbl_Elevation_PtBois",
               {{{"PtrIdProjet", 10},
                 {"iPtrIdElevation", 1},
                 {"PtrIdModeleINTEGRE", 40},
                 {"PtrIdDecorINTEGRE_ext", -21},
                 {"PtrIdDecorINTEGRE_int", 22}}});
        // The M lines are stored with indices 3, 1 and 2, and an R line stands between them. A
        // reading in stored order or across kinds therefore differs from the expected 58, 59, 57.
        lignes(Kind::Projet, "tbl_Elevation_Details",
               {{{"PtrIdProjet", 10}, {"iPtrIdElevation", 1}, {"tType", "M"}, {"iIndice", 3}, {"PtrIdDesc", 57}},
                {{"PtrIdProjet", 10}, {"iPtrIdElevation", 1}, {"tType", "M"}, {"iIndice", 1}, {"PtrIdDesc", 58}},
                {{"PtrIdProjet", 10}, {"iPtrIdElevation", 1}, {"tType", "R"}, {"iIndice", 2}, {"PtrIdDesc", 55}},
                {{"PtrIdProjet", 10}, {"iPtrIdElevation", 1}, {"tType", "M"}, {"iIndice", 2}, {"PtrIdDesc", 59}}});
    }
};

// Holding the result as a QVariant lets readers that return text, numbers or booleans share one
// table, and the name tells which one failed.
struct Lecture {
    const char *nom;
    std::function<QVariant()> lire;
    QVariant attendu;
};

void verifier(const std::vector<Lecture> &cas)
{
    for (const Lecture &c : cas)
        EXPECT_EQ(c.lire(), c.attendu) << c.nom;
}

TEST_P(ReadersTest, every_reader_gives_its_neutral_value_for_a_missing_row)
{
    // A missing project or lot falls back on a caption and the id asked for, so 12 gives "Project
    // 12" and 7 gives "Batch 7". The words come from this caption table once the screen language
    // is set.
    lignes(Kind::Captions, "tbl_ENG_GBR",
           {{{"tRefTraduction", "Projet"}, {"tTraduction", "Project"}},
            {{"tRefTraduction", "Lot"}, {"tTraduction", "Batch"}}});
    framework::LangueEcran = 5;
    ouvrirProjet();
    // These start values are not neutral ones: functions that fill a reference must leave it as it
    // was when the row is missing, so 77, 5, 6 and 7 are checked again after the table.
    int elevation = 77;
    qint32 modele = 5, ext = 6, in = 7;
    // The neutral value depends on the reader. Texts are empty or a translated caption with the
    // id, orders, quantities and types are 0, and states and ids looked up by name are -1.
    // sai_ElevationProjet gives -1 although sai_ProjetClient gives 0, so a caller has to test for
    // the value of its own reader.
    verifier({
        {"ClientNom", [] { return sai_ClientNom(99); }, QString()},
        {"ClientNomComplet", [] { return sai_ClientNomComplet(99); }, QString()},
        {"ClientLangue", [] { return sai_ClientLangue(99); }, 0},
        {"ClientLangueLecture", [] { return sai_ClientLangueLecture(99); }, 0},
        {"ClientIdParNom", [] { return sai_ClientIdParNom("Nobody"); }, -1},
        {"ProjetNom", [] { return sai_ProjetNom(12); }, QString("Project 12")},
        {"ProjetClient", [] { return sai_ProjetClient(12); }, 0},
        {"ProjetParent", [] { return sai_ProjetParent(12); }, 0},
        {"ProjetTypeDossier", [] { return sai_ProjetTypeDossier(12); }, 0},
        {"ProjetTypeDossierVal", [] { return sai_ProjetTypeDossierVal(12); }, 0},
        {"ProjetDossierType3", [] { return sai_ProjetDossierType3(12); }, false},
        {"ProjetEtat", [] { return sai_ProjetEtat(12); }, -1},
        {"ProjetSiteProduction", [] { return sai_ProjetSiteProduction(12); }, 0},
        {"ProjetIdParNom", [] { return sai_ProjetIdParNom("Nothing"); }, -1},
        {"LotNom", [] { return sai_LotNom(7); }, QString("Batch 7")},
        {"LotDescription", [] { return sai_LotDescription(7); }, QString("Batch 7")},
        {"LotLibelleCourt", [] { return sai_LotLibelleCourt(7); }, QString("Batch 7")},
        {"LotTypeCode", [] { return sai_LotTypeCode(7); }, 0},
        {"LotEtat", [] { return sai_LotEtat(7); }, -1},
        {"LotIdParNom", [] { return sai_LotIdParNom("Lot Z"); }, -1},
        {"ElevationNom", [] { return sai_ElevationNom(10, 1, 0); }, QString()},
        {"ElevationOrdre", [] { return sai_ElevationOrdre(10, 1, 0); }, 0},
        {"ElevationQuantite", [] { return sai_ElevationQuantite(0, 0, 100); }, 0},
        {"ElevationService", [] { return sai_ElevationService(10, 1, 0); }, 0},
        {"ElevationBloquee", [] { return sai_ElevationBloquee(10, 1, 0); }, false},
        {"ElevationType", [] { return sai_ElevationType(100); }, 0},
        {"ElevationProjet", [] { return sai_ElevationProjet(100); }, -1},
        {"ElevationDepuisCompteur", [&] { return sai_ElevationDepuisCompteur(100, elevation); }, -1},
        {"ElevationIdParNom", [] { return sai_ElevationIdParNom(10, "F1"); }, -1},
        {"pub_ElevationOrdre", [] { return pub_ElevationOrdre(10, 1); }, 0},
        {"CompteurElevation", [] { return sai_CompteurElevation(10, 1); }, 0},
    });
    EXPECT_EQ(elevation, 77);
    sai_ElevationModeleIntegre(10, 1, modele, ext, in);
    EXPECT_EQ(QList<qint32>({modele, ext, in}), QList<qint32>({5, 6, 7}));
}

TEST_P(ReadersTest, readers_read_the_fields_of_their_row)
{
    remplir();
    ouvrirProjet();
    int elevation = 0;
    qint32 modele = 0, ext = 0, in = 0;
    // A row with a Null column reads differently from a missing row: the state of project 11 is 0
    // here, but an absent project gives -1, and lot 8 has an empty description rather than a
    // caption. sai_LotLibelleCourt falls back from the bar code to the name: BC7 for lot 7, Lot B
    // for lot 8.
    verifier({
        {"ClientNom", [] { return sai_ClientNom(1); }, QString("Dupont")},
        {"ClientNomComplet", [] { return sai_ClientNomComplet(1); }, QString("Dupont et Fils")},
        {"ClientLangue", [] { return sai_ClientLangue(1); }, 2},
        {"ClientIdParNom (any case)", [] { return sai_ClientIdParNom("MARTIN"); }, 2},
        {"ProjetNom", [] { return sai_ProjetNom(10); }, QString("Villa")},
        {"ProjetNom of a Null name", [] { return sai_ProjetNom(11); }, QString()},
        {"ProjetClient", [] { return sai_ProjetClient(10); }, 1},
        {"ProjetParent", [] { return sai_ProjetParent(11); }, 10},
        {"ProjetTypeDossier", [] { return sai_ProjetTypeDossier(10); }, 2},
        {"ProjetDossierType3", [] { return sai_ProjetDossierType3(11); }, true},
        {"ProjetEtat", [] { return sai_ProjetEtat(10); }, 4},
        {"ProjetEtat of a Null state", [] { return sai_ProjetEtat(11); }, 0},
        {"ProjetSiteProduction", [] { return sai_ProjetSiteProduction(10); }, 3},
        {"ProjetSiteProduction of Null", [] { return sai_ProjetSiteProduction(11); }, 0},
        {"LotNom", [] { return sai_LotNom(7); }, QString("Lot A")},
        {"LotDescription", [] { return sai_LotDescription(7); }, QString("Semaine 12")},
        {"LotDescription of Null", [] { return sai_LotDescription(8); }, QString()},
        {"LotLibelleCourt", [] { return sai_LotLibelleCourt(7); }, QString("BC7")},
        {"LotLibelleCourt without bar code", [] { return sai_LotLibelleCourt(8); }, QString("Lot B")},
        {"LotTypeCode", [] { return sai_LotTypeCode(7); }, 3},
        {"LotEtat", [] { return sai_LotEtat(7); }, 2},
        {"LotEtat of Null", [] { return sai_LotEtat(8); }, 0},
        {"ElevationNom by item", [] { return sai_ElevationNom(10, 1, 0); }, QString("F1")},
        {"ElevationNom by counter", [] { return sai_ElevationNom(0, 0, 101); }, QString("F2")},
        {"ElevationNom: the counter wins", [] { return sai_ElevationNom(10, 1, 101); }, QString("F2")},
        {"ElevationOrdre", [] { return sai_ElevationOrdre(10, 1, 0); }, 4},
        {"ElevationQuantite", [] { return sai_ElevationQuantite(0, 0, 100); }, 2},
        {"ElevationService", [] { return sai_ElevationService(10, 1, 0); }, 1},
        {"ElevationBloquee", [] { return sai_ElevationBloquee(10, 1, 0); }, true},
        {"ElevationBloquee of Null", [] { return sai_ElevationBloquee(10, 2, 0); }, false},
        {"ElevationType", [] { return sai_ElevationType(100); }, 5},
        {"ElevationProjet", [] { return sai_ElevationProjet(101); }, 10},
        {"ElevationDepuisCompteur", [&] { return sai_ElevationDepuisCompteur(101, elevation); }, 10},
        {"ElevationIdParNom", [] { return sai_ElevationIdParNom(10, "f2"); }, 2},
        {"pub_ElevationOrdre", [] { return pub_ElevationOrdre(10, 1); }, 4},
        {"CompteurElevation", [] { return sai_CompteurElevation(10, 2); }, 101},
    });
    // Set by the sai_ElevationDepuisCompteur case above, which returns project 10 and passes item
    // 2 of counter 101 back through the reference; the check has to follow verifier.
    EXPECT_EQ(elevation, 2);
    sai_ElevationModeleIntegre(10, 1, modele, ext, in);
    EXPECT_EQ(QList<qint32>({modele, ext, in}), QList<qint32>({40, 21, 22}));
}

// Names reach the statements as quoted literals: none of these may break a
// statement, be cut at "order by" or lose a character.
TEST_P(ReadersTest, names_with_quotes_separators_brackets_and_order_by_are_found)
{
    const QStringList noms = {"O'Brien", "Porte; fenêtre", "[Chantier]", "Vitrage ORDER BY tNom",
                              "l'atelier; [2] order by x"};
    lignes(Kind::Projet, "tbl_Projet", {{{"IdProjet", 1}}});
    // Row i gets id 100 + i in all four tables, while the item number is i + 1. Id 1 belongs to
    // none of the named rows, so below it can stand for some other record.
    for (int i = 0; i < noms.size(); ++i) {
        const int id = 100 + i;
        ligne(Kind::Projet, "tbl_Clients", {{"IdClient", id}, {"tNom", noms[i]}});
        ligne(Kind::Projet, "tbl_Projet", {{"IdProjet", id}, {"tNomProjet", noms[i]}});
        ligne(Kind::Projet, "tbl_Lots", {{"IdLot", id}, {"tNom", noms[i]}, {"oLotType", 1}});
        ligne(Kind::Projet, "tbl_Elevation",
              {{"lIdCompteur", id}, {"PtrIdProjet", 1}, {"iIdElevation", i + 1}, {"tNomElevation", noms[i]}});
    }
    ouvrirProjet();
    for (int i = 0; i < noms.size(); ++i) {
        const QString &nom = noms[i];
        const int id = 100 + i;
        SCOPED_TRACE(nom.toStdString());
        EXPECT_EQ(sai_ClientIdParNom(nom), id);
        EXPECT_EQ(sai_ProjetIdParNom(nom), id);
        EXPECT_EQ(sai_LotIdParNom(nom), id);
        EXPECT_EQ(sai_ElevationIdParNom(1, nom), i + 1);
        // The duplicate tests take the id to leave out: with 1 the name belongs to another record
        // and is a duplicate, while with the row's own id a record does not clash with itself. For
        // items that id is the counter, not the item number.
        EXPECT_TRUE(sai_ClientNomEnDouble(nom, 1));
        EXPECT_FALSE(sai_ClientNomEnDouble(nom, id));
        EXPECT_TRUE(sai_ProjetNomEnDouble(nom, 1));
        EXPECT_FALSE(sai_ProjetNomEnDouble(nom, id));
        // The second argument here is the lot type, 1 for all these lots, and not an id to leave
        // out.
        EXPECT_TRUE(sai_LotNomExiste(nom, 1));
        EXPECT_TRUE(sai_ElevationNomExiste(1, nom));
        EXPECT_TRUE(sai_ElevationNomEnDouble(nom, 1, 1));
        EXPECT_FALSE(sai_ElevationNomEnDouble(nom, 1, id));
    }
    // Names are compared whole: O' is the beginning of O'Brien, but no item is called that.
    EXPECT_FALSE(sai_ElevationNomExiste(1, "O'"));
}

TEST_P(ReadersTest, an_open_operation_positions_its_shared_recordset_and_tells_when_empty)
{
    remplir();
    ouvrirProjet();
    // The open operations return true when they found nothing. The shared recordset exists all the
    // same, with bof and eof both true, and RequeteSQL holds the text of the statement just run.
    EXPECT_TRUE(sai_OuvreProjet(99));
    ASSERT_TRUE(RsProjet);
    EXPECT_TRUE(RsProjet->bof() && RsProjet->eof());
    EXPECT_EQ(RequeteSQL, "SELECT * FROM tbl_Projet WHERE IdProjet=99");

    ASSERT_FALSE(sai_OuvreProjet(10));
    EXPECT_EQ(RsProjet->value("tNomProjet"), QVariant("Villa"));
    EXPECT_FALSE(sai_OuvreClient(1));
    EXPECT_EQ(RsClient->value("tNom"), QVariant("Dupont"));
    EXPECT_FALSE(sai_OuvreLot(7));
    // remplir fills tbl_Elevation_PtBois but puts no rows behind the other four opens of this run,
    // so those report empty.
    EXPECT_TRUE(sai_OuvreElevationPrix(10, 1));
    EXPECT_FALSE(sai_OuvreElevationPtBois(10, 1));
    EXPECT_TRUE(sai_OuvreInfoInertie(10, 1));
    EXPECT_TRUE(sai_OuvreDessinAssocie(10, 1, 0, 4));
    EXPECT_TRUE(sai_OuvreRemisesMarges("C'l", 1));

    // With a counter the project and item are ignored.
    ASSERT_FALSE(sai_OuvreElevation(999, 999, 101));
    EXPECT_EQ(RsElevation->value("tNomElevation"), QVariant("F2"));
    ASSERT_FALSE(sai_OuvreElevation(10, 1, 0));
    EXPECT_EQ(RsElevation->value("tNomElevation"), QVariant("F1"));
    EXPECT_TRUE(sai_OuvreElevation(10, 3, 0));

    // The recordset is updatable in place.
    ASSERT_FALSE(sai_OuvreLot(8));
    RsLot->setValue("tNom", "Lot B2");
    ASSERT_TRUE(framework::kavData().Update(RsLot));
    EXPECT_EQ(sai_LotNom(8), "Lot B2");
}

TEST_P(ReadersTest, detail_lines_of_one_kind_come_in_index_order)
{
    remplir();
    ouvrirProjet();
    ASSERT_FALSE(sai_OuvreElevationDetailsType(10, 1, "M"));
    QStringList ids;
    for (; !RsElevationDetails->eof(); RsElevationDetails->moveNext())
        ids << RsElevationDetails->value("PtrIdDesc").toString();
    EXPECT_EQ(ids.join(','), "58,59,57");
    ASSERT_FALSE(sai_OuvreElevationDetails(10, 1));
    EXPECT_EQ(RsElevationDetails->recordCount(), 4);
    // The open quote in X' would break an unescaped statement; escaped, it is a kind no line has,
    // so the open reports empty.
    EXPECT_TRUE(sai_OuvreElevationDetailsType(10, 1, "X'"));
}

TEST_P(ReadersTest, existence_tests)
{
    remplir();
    // Client 2 gets an item 1 in project 12, whose dossier type is 1. It gives two refusals their
    // meaning: sai_ClientAElevationDossier must look at type-2 dossiers, and
    // sai_ElevationNomExiste must not find G1 when asked about project 10.
    ligne(Kind::Projet, "tbl_Elevation",
          {{"lIdCompteur", 102}, {"PtrIdProjet", 12}, {"iIdElevation", 1}, {"tNomElevation", "G1"}});
    ouvrirProjet();
    // Some tests carry a further condition. A description counts as used on an R line (55) but not
    // on an M line (57). A lot name is looked up within its type and without regard to case, so
    // "lot a" of type 3 is found and "Lot A" of type 1 is not.
    const std::vector<Lecture> cas = {
        {"client 1 has a type-2 dossier", [] { return sai_ClientADossiers(1, 2); }, true},
        {"client 1 has no type-1 dossier", [] { return sai_ClientADossiers(1, 1); }, false},
        {"client 1 has item 2 in a type-2 dossier", [] { return sai_ClientAElevationDossier(1, 2); }, true},
        {"client 1 has no item 3", [] { return sai_ClientAElevationDossier(1, 3); }, false},
        {"client 2's item 1 is in a type-1 dossier", [] { return sai_ClientAElevationDossier(2, 1); }, false},
        {"project 10 exists", [] { return sai_ProjetExiste(10); }, true},
        {"project 13 does not", [] { return sai_ProjetExiste(13); }, false},
        {"project 10 has children", [] { return sai_ProjetAEnfants(10); }, true},
        {"project 11 has none", [] { return sai_ProjetAEnfants(11); }, false},
        {"project 10 has details", [] { return sai_ProjetADetails(10); }, true},
        {"project 12 has none", [] { return sai_ProjetADetails(12); }, false},
        {"description 55 on an R line", [] { return sai_DescriptionUtiliseeProjet(10, 55); }, true},
        {"description 57 only on an M line", [] { return sai_DescriptionUtiliseeProjet(10, 57); }, false},
        {"lot 7 exists", [] { return sai_LotExiste(7); }, true},
        {"lot 9 does not", [] { return sai_LotExiste(9); }, false},
        {"lot name of its type", [] { return sai_LotNomExiste("lot a", 3); }, true},
        {"lot name of another type", [] { return sai_LotNomExiste("Lot A", 1); }, false},
        {"item 10/2 exists", [] { return sai_ElevationExiste(10, 2); }, true},
        {"item 10/3 does not", [] { return sai_ElevationExiste(10, 3); }, false},
        {"item name elsewhere", [] { return sai_ElevationNomExiste(10, "G1"); }, false},
    };
    verifier(cas);
}

TEST_P(ReadersTest, an_item_is_in_a_lot_when_a_lot_column_is_set_and_past_the_state)
{
    remplir();
    // Four different lot columns are used, so that a search in one column alone fails. A 0 in such
    // a column means no lot, and lot 555 has no row in tbl_Lots.
    lignes(Kind::Projet, "tbl_Elevation_Exemplaire",
           {{{"PtrIdProjet", 10}, {"iPtrIdElevation", 1}, {"LotType2_PtrId", 7}},     // lot 7, state 2
            {{"PtrIdProjet", 10}, {"iPtrIdElevation", 2}, {"LotType1_PtrId", 0}},     // no lot
            {{"PtrIdProjet", 12}, {"iPtrIdElevation", 1}, {"LotType8_PtrId", 8}},     // lot 8, state Null
            {{"PtrIdProjet", 12}, {"iPtrIdElevation", 2}, {"LotType5_PtrId", 555}}}); // a lot that is gone
    ouvrirProjet();
    // Item 0 or -1 asks about the whole project. With state 0 a set lot column is enough: lot 8,
    // whose state is Null, gives true. With another state the lot itself must have a higher one:
    // lot 7 has state 2, so 1 gives true and 2 gives false. A Null state counts as 0, above -1,
    // while the absent lot 555 gives false.
    const struct {
        qint32 projet;
        int elevation, etat;
        bool attendu;
    } cas[] = {{10, 1, 0, true},  {10, 2, 0, false}, {10, 0, 0, true},   {10, -1, 0, true},
               {10, 1, 1, true},  {10, 1, 2, false}, {10, -1, 1, true},  {10, 2, 1, false},
               {12, 1, -1, true}, {12, 1, 0, true},  {12, 2, -1, false}, {13, 0, 0, false}};
    for (const auto &c : cas)
        EXPECT_EQ(sai_ElevationDansLot(c.projet, c.elevation, c.etat), c.attendu)
            << c.projet << "/" << c.elevation << " state " << c.etat;
}

TEST_P(ReadersTest, the_item_picture_recordset_holds_the_picture_column_alone)
{
    // The length 3 is given because the second byte is zero, where a plain string would end.
    ligne(Kind::Projet, "tbl_Elevation",
          {{"lIdCompteur", 5}, {"PtrIdProjet", 1}, {"iIdElevation", 1}, {"binWMF", QByteArray("\x01\x00\xff", 3)}});
    ouvrirProjet();
    // This open returns its recordset instead of a bool, so emptiness is read from eof.
    platform::RecordsetPtr rs = sai_OuvreElevationDessin(1, 1, 0);
    ASSERT_FALSE(rs->eof());
    EXPECT_EQ(rs->fieldCount(), 1);
    // The SQLite ODBC driver reads a LONGBINARY column as the text X'...'.
    if (acces() == dltest::Acces::Bureau) {
        EXPECT_EQ(rs->value("binWMF").toByteArray(), QByteArray("\x01\x00\xff", 3));
    }
    EXPECT_TRUE(sai_OuvreElevationDessin(1, 2, 0)->eof());
}

TEST_P(ReadersTest, lists_from_a_recordset)
{
    remplir();
    ouvrirProjet();
    platform::RecordsetPtr rs = framework::kavData().OpenRecordset(
        datalayer::CnProjet, "SELECT * FROM tbl_Lots ORDER BY IdLot", 3, false, true);
    // The list starts at the current record, so from here it holds lot 8 alone; moveFirst then
    // brings lot 7 back in.
    rs->moveNext();
    EXPECT_EQ(sai_ListeDepuisRecordset(rs, "tNom", "IdLot"), "#8;Lot B");
    rs->moveFirst();
    // An entry is # with the id, a semicolon and the text, and bars separate entries. The none
    // entry has id 0 and an empty text and goes in front.
    EXPECT_EQ(sai_ListeAjouteAucun(sai_ListeDepuisRecordset(rs, "tNom", "IdLot")), "#0;|#7;Lot A|#8;Lot B");

    QComboBox combo;
    combo.addItem("old");
    // Unlike the list text, sai_RemplitListe starts at the first record wherever the recordset
    // stands, here the last, and leaves it on the first again: IdLot reads 7 afterwards. The ids
    // go into the item data, where a caller finds the id of the chosen line.
    rs->moveLast();
    sai_RemplitListe(&combo, rs, "tNom", "IdLot");
    ASSERT_EQ(combo.count(), 2);
    EXPECT_EQ(combo.itemText(1), "Lot B");
    EXPECT_EQ(combo.itemData(1).toInt(), 8);
    EXPECT_EQ(rs->value("IdLot").toInt(), 7);
}

INSTANTIATE_TEST_SUITE_P(Acces, ReadersTest, dltest::lesDeuxAcces(), dltest::nomAcces);

TEST(RecordListsTest, none_entry_and_absolute_paths)
{
    // With an empty list no bar follows the none entry; with entries a bar joins them.
    EXPECT_EQ(sai_ListeAjouteAucun(""), "#0;");
    EXPECT_EQ(sai_ListeAjouteAucun("#5;Oak"), "#0;|#5;Oak");
    // A path with a drive letter or a leading slash is returned unchanged; a relative one is
    // joined to the base, which here brings its own final slash.
    EXPECT_EQ(sai_CheminAbsolu("/data/", "C:\\img\\a.wmf"), "C:\\img\\a.wmf");
    EXPECT_EQ(sai_CheminAbsolu("/data/", "/srv/a.wmf"), "/srv/a.wmf");
    EXPECT_EQ(sai_CheminAbsolu("/data/", "img/a.wmf"), "/data/img/a.wmf");
}

} // namespace
