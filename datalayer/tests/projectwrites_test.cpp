// Project database writes: ids and id-block checks, item numbers, annexes,
// item creation and deletion, discounts and margins, and the copy of an
// item's picture to a file.
#include "support/ProjectDbTest.h"

#include "datalayer/project/Annexes.h"
#include "datalayer/project/ItemPicture.h"
#include "datalayer/project/ItemWrites.h"
#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/project/ProjectIds.h"
#include "datalayer/project/ProjectRecordsets.h"
#include "framework/data/DataLayerLink.h"
#include "framework/data/kav_DATA.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/tests/QtPrinters.h"

#include <QDir>
#include <QFile>
#include <functional>

using namespace datalayer;
using schema::Kind;

namespace {

QByteArray lireFichier(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE needs a function that returns void, and a failure leaves this helper alone: the
// calling test goes on. The folder comes first because opening a file does not create it.
void ecrireFichier(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class IdsTest : public dltest::ProjectDbTest
{
};

TEST_F(IdsTest, new_ids_are_the_highest_plus_one_below_their_reserved_ranges)
{
    ouvrirProjet();
    EXPECT_EQ(sai_NouvelIdLot(), 1);
    EXPECT_EQ(sai_NouveauCompteurElevation(), 1);
    EXPECT_EQ(sai_NouvelIdClassement(), 1);

    // Ids from 9,000,000 up stay out of the maximum: with 5, 9000000 and 9500000 in the table the
    // next lot is 6, not 9500001.
    lignes(Kind::Projet, "tbl_Lots", {{{"IdLot", 5}}, {{"IdLot", 9000000}}, {{"IdLot", 9500000}}});
    lignes(Kind::Projet, "tbl_Projet", {{{"IdProjet", 1}}});
    lignes(Kind::Projet, "tbl_Elevation",
           {{{"lIdCompteur", 41}, {"PtrIdProjet", 1}, {"iIdElevation", 1}},
            {{"lIdCompteur", 7}, {"PtrIdProjet", 1}, {"iIdElevation", 2}}});
    lignes(Kind::Projet, "tbl_Classement", {{{"Id", 3}}});
    EXPECT_EQ(sai_NouvelIdLot(), 6);
    EXPECT_EQ(sai_NouveauCompteurElevation(), 42);
    EXPECT_EQ(sai_NouvelIdClassement(), 4);
}

TEST_F(IdsTest, the_id_checks_end_the_program_when_the_next_id_leaves_its_block)
{
    // A case stores one existing id, sets the site's block and runs one check. std::function lets
    // plain functions and lambdas that pass the special-project flag share a field.
    struct Cas {
        const char *nom;
        qint32 site;
        const char *table;
        const char *champ;
        qint32 idExistant;
        std::function<void()> verifier;
        QString message; // empty: no message, no end
    };
    // Site 2 owns 2000000 to 2999999. An existing 2999999 makes the next id 3000000, past the
    // block, so the program ends; 3999999 lies outside the block and is not counted. The two pub_
    // checks run under site 3 with ids below its block: their limit is 1,000,000 whatever the
    // site, so 999999 ends the program and 999998 still leaves one id.
    const Cas cas[] = {
        {"site 2, clients up to 2,999,999", 2, "tbl_Clients", "IdClient", 2999999, sai_VerifieIdClientSite,
         "Too many client ! 3000000"},
        {"site 2, clients of another site", 2, "tbl_Clients", "IdClient", 3999999, sai_VerifieIdClientSite, ""},
        {"site 2, room left", 2, "tbl_Clients", "IdClient", 2000005, sai_VerifieIdClientSite, ""},
        {"site 0, projects up to 999,999", 0, "tbl_Projet", "IdProjet", 999999, [] { sai_VerifieIdProjetSite(false); },
         "Too many project ! 1000000"},
        {"special projects are not checked", 0, "tbl_Projet", "IdProjet", 999999999,
         [] { sai_VerifieIdProjetSite(true); }, ""},
        {"any site's clients below 1,000,000", 3, "tbl_Clients", "IdClient", 999999, pub_CheckMaxClient,
         "Too many client ! 1000000"},
        {"projects below 1,000,000", 3, "tbl_Projet", "IdProjet", 999998, pub_CheckMaxProjet, ""},
    };
    for (const Cas &c : cas) {
        SCOPED_TRACE(c.nom);
        // Rows of the preceding case must go: the 2999999 of the first case would still be the
        // highest id of site 2 and would end the program in the quiet cases after it.
        fx.exec(fichier(Kind::Projet), "DELETE FROM tbl_Clients; DELETE FROM tbl_Projet;");
        ligne(Kind::Projet, c.table, {{c.champ, c.idExistant}});
        ouvrirProjet();
        // For site 2 this gives 2000000 and 2999999, both ends included. The bounds are globals,
        // so each case has to set them again before its check runs.
        SiteIdMin = c.site * 1000000;
        SiteIdMax = SiteIdMin + 999999;
        messages.clear();
        fins = 0;
        if (c.message.isEmpty()) {
            c.verifier();
            EXPECT_TRUE(messages.isEmpty());
        } else {
            // Under test the end of the program arrives as an exception, so the loop can go on.
            // The size is asserted before messages[0] is read.
            EXPECT_THROW(c.verifier(), platform::ProgramEnded);
            ASSERT_EQ(messages.size(), 1);
            EXPECT_TRUE(messages[0].endsWith("|" + c.message)) << messages[0].toStdString();
            EXPECT_EQ(fins, 1);
        }
    }
}

TEST_F(IdsTest, next_item_number)
{
    // Projects 20 and 21 are type 3 under parent 5 and share one numbering; 22 has another parent,
    // 30 and 31 are type 1 and count alone, and 32 is type 3 without a parent.
    lignes(Kind::Projet, "tbl_Projet",
           {{{"IdProjet", 20}, {"PtrIdProjetParent", 5}, {"oTypeDossier", 3}},
            {{"IdProjet", 21}, {"PtrIdProjetParent", 5}, {"oTypeDossier", 3}},
            {{"IdProjet", 22}, {"PtrIdProjetParent", 6}, {"oTypeDossier", 3}},
            {{"IdProjet", 30}, {"oTypeDossier", 1}},
            {{"IdProjet", 31}, {"oTypeDossier", 1}},
            {{"IdProjet", 32}, {"oTypeDossier", 3}}});
    QList<QVariantMap> items;
    int compteur = 0;
    auto item = [&](int projet, int numero) {
        items << QVariantMap{{"lIdCompteur", ++compteur}, {"PtrIdProjet", projet}, {"iIdElevation", numero}};
    };
    for (int n = 1; n <= 14; ++n)
        item(21, n);
    item(21, 32767);
    item(22, 50); // another parent's child
    item(30, 3);
    item(30, 32767);
    item(30, 10001);
    lignes(Kind::Projet, "tbl_Elevation", items);
    ouvrirProjet();

    // Project 20 has no items of its own: 15 comes from the items 1 to 14 of project 21. Item 50
    // of project 22 would give 51 if parents were mixed.
    EXPECT_EQ(sai_NouveauNumeroElevation(20), 15) << "numbered with its sibling";
    EXPECT_EQ(sai_NouveauNumeroElevation(21), 15);
    EXPECT_EQ(sai_NouveauNumeroElevation(30), 4) << "32767 and 10001 are not real items";
    EXPECT_EQ(sai_NouveauNumeroElevation(31), 1);
    // A type-3 project without a parent still counts its own items.
    EXPECT_EQ(sai_NouveauNumeroElevation(32), 1);
}

class AnnexesTest : public dltest::ProjectDbParamTest
{
protected:
    void SetUp() override
    {
        ProjectDbParamTest::SetUp();
        lignes(Kind::Projet, "tbl_Clients", {{{"IdClient", 3}}});
        lignes(Kind::Projet, "tbl_Projet", {{{"IdProjet", 10}, {"PtrIdClient", 3}}});
        ouvrirProjet();
    }

    struct Lu {
        float valeur;
        QString texte;
        qint32 reference;
    };
    // The outputs start at -1, "x" and -1, values that no test expects, so an output that
    // sai_LitAnnexe leaves untouched shows up as a failure.
    Lu lire(qint32 client, qint32 projet, int elevation, int type, int mode)
    {
        Lu lu{-1, "x", -1};
        sai_LitAnnexe(client, projet, elevation, type, mode, lu.valeur, lu.texte, lu.reference);
        return lu;
    }
};

TEST_P(AnnexesTest, the_level_follows_from_the_ids)
{
    // The deepest id that is not 0 picks the table: an item number gives the item's table, else a
    // project id gives the project's, else the client's. Once a project is given the client id
    // drops out of the condition, which is why later calls can pass 0 for it.
    EXPECT_EQ(sai_SqlAnnexe(3, 0, 0, 5), "SELECT * FROM tbl_Clients_Annexes WHERE PtrIdClient=3 AND iTypeAnnexe=5");
    EXPECT_EQ(sai_SqlAnnexe(3, 10, 0, 5), "SELECT * FROM tbl_Projet_Annexes WHERE PtrIdProjet=10 AND iTypeAnnexe=5");
    EXPECT_EQ(sai_SqlAnnexe(3, 10, 2, 5),
              "SELECT * FROM tbl_Elevation_Annexes WHERE PtrIdProjet=10 AND iPtrIdElevation=2 AND iTypeAnnexe=5");

    // The text goes through a variable because sai_EcritAnnexe can change it. All three rows have
    // annex type 1, so a wrongly chosen level would return another row's text.
    QString texte = "client";
    sai_EcritAnnexe(3, 0, 0, 1, 2, 0, texte, 0);
    texte = "projet";
    sai_EcritAnnexe(3, 10, 0, 1, 2, 0, texte, 0);
    texte = "repère";
    sai_EcritAnnexe(0, 10, 2, 1, 2, 0, texte, 0);
    EXPECT_EQ(lire(3, 0, 0, 1, 0).texte, "client");
    EXPECT_EQ(lire(0, 10, 0, 1, 0).texte, "projet");
    EXPECT_EQ(lire(0, 10, 2, 1, 0).texte, "repère");
    EXPECT_EQ(sai_ElevationAnnexeTexte(10, 2, 1), "repère");
    EXPECT_EQ(sai_ElevationAnnexeTexte(10, 3, 1), "");
    EXPECT_EQ(requete(Kind::Projet, "SELECT PtrIdClient FROM tbl_Clients_Annexes"), "3");
    EXPECT_EQ(requete(Kind::Projet, "SELECT iPtrIdElevation FROM tbl_Elevation_Annexes"), "2");
}

TEST_P(AnnexesTest, round_trips_of_numbers_texts_and_list_references)
{
    // A missing annex reads as 0, "" and 0.
    const Lu vide = lire(0, 10, 2, 4, 0);
    EXPECT_EQ(vide.valeur, 0);
    EXPECT_EQ(vide.texte, "");
    EXPECT_EQ(vide.reference, 0);

    QString texte = "Chêne";
    // Mode 2 writes a text and mode 1 a number; reading in mode 0 returns number, text and
    // reference together.
    sai_EcritAnnexe(0, 10, 2, 4, 2, 0, texte, 0);
    EXPECT_EQ(lire(0, 10, 2, 4, 0).texte, "Chêne");

    // A number clears the text; the row is updated, not added again.
    texte = "ignored";
    sai_EcritAnnexe(0, 10, 2, 4, 1, 2.5f, texte, 0);
    Lu lu = lire(0, 10, 2, 4, 0);
    EXPECT_EQ(lu.valeur, 2.5f);
    EXPECT_EQ(lu.texte, "");
    EXPECT_EQ(lire(0, 10, 2, 4, 1).valeur, 2.5f);
    EXPECT_EQ(requete(Kind::Projet, "SELECT Count(*) FROM tbl_Elevation_Annexes"), "1");

    // An empty text with a reference stores "§§" + the reference.
    texte.clear();
    sai_EcritAnnexe(0, 10, 2, 4, 2, 0, texte, 7);
    // The caller's variable takes the stored form. Mode 0 splits it again into reference 7 and an
    // empty text, while mode 2 gives the reference and also the raw text. The 0 in valeur shows
    // that writing a text clears the 2.5 stored before.
    EXPECT_EQ(texte, "§§7");
    lu = lire(0, 10, 2, 4, 0);
    EXPECT_EQ(lu.reference, 7);
    EXPECT_EQ(lu.texte, "");
    EXPECT_EQ(lu.valeur, 0);
    lu = lire(0, 10, 2, 4, 2);
    EXPECT_EQ(lu.reference, 7);
    EXPECT_EQ(lu.texte, "§§7");

    sai_SupprimeAnnexe(0, 10, 2, 4);
    EXPECT_EQ(requete(Kind::Projet, "SELECT Count(*) FROM tbl_Elevation_Annexes"), "0");
}

TEST_P(AnnexesTest, an_unknown_mode_ends_the_program)
{
    QString texte;
    float valeur = 0;
    qint32 reference = 0;
    EXPECT_THROW(sai_LitAnnexe(0, 10, 0, 1, 3, valeur, texte, reference), platform::ProgramEnded);
    // Mode 0 can be read but not written: a write has to say whether it stores a number or a text.
    // Both refusals count, hence two program ends.
    EXPECT_THROW(sai_EcritAnnexe(0, 10, 0, 1, 0, 0, texte, 0), platform::ProgramEnded);
    EXPECT_EQ(fins, 2);
    EXPECT_TRUE(affiche("Pas prévu"));
}

INSTANTIATE_TEST_SUITE_P(Acces, AnnexesTest, dltest::lesDeuxAcces(), dltest::nomAcces);

// The project file is filled but not opened here, so that a test can still add rows or drop a
// table before it calls ouvrirProjet. Project 1 has no items, and counter 7 is the highest, so the
// first new item gets 8.
class ItemsTest : public dltest::ProjectDbParamTest
{
protected:
    void SetUp() override
    {
        ProjectDbParamTest::SetUp();
        lignes(Kind::Projet, "tbl_Projet", {{{"IdProjet", 1}}, {{"IdProjet", 2}}});
        lignes(Kind::Projet, "tbl_Elevation", {{{"lIdCompteur", 7}, {"PtrIdProjet", 2}, {"iIdElevation", 1}}});
    }
    QString compte(const QString &table, int projet, int elevation)
    {
        return requete(Kind::Projet, QString("SELECT Count(*) FROM %1 WHERE PtrIdProjet=%2 AND iPtrIdElevation=%3")
                                         .arg(table)
                                         .arg(projet)
                                         .arg(elevation));
    }
};

TEST_P(ItemsTest, a_new_item_gets_a_counter_and_the_rows_every_item_needs)
{
    ouvrirProjet();
    // True means that no row was found. The call also leaves RsElevation on that empty result, and
    // sai_CreeElevation writes its new row through RsElevation, so the open has to come first.
    ASSERT_TRUE(sai_OuvreElevation(1, 3, 0));
    sai_CreeElevation(1, 3, "Porte d'entrée", 4, 2, 1, 6);
    // Counter 8 follows the 7 of the fixture. The order number starts equal to the item number 3,
    // the arguments 4, 2, 1 and 6 land in oTypeElev, oTypeVolet, oForme and oEtatElev, and the
    // quantity starts at 1. The apostrophe in the name must come through unchanged.
    EXPECT_EQ(requete(Kind::Projet, "SELECT lIdCompteur || ',' || iIdElevation || ',' || iOrdre || ',' || oTypeElev "
                                    "|| ',' || oTypeVolet || ',' || oForme || ',' || oEtatElev || ',' || iQuantite || "
                                    "',' || tNomElevation FROM tbl_Elevation WHERE PtrIdProjet=1"),
              "8,3,3,4,2,1,6,1,Porte d'entrée");
    EXPECT_EQ(requete(Kind::Projet, "SELECT iExemplaire FROM tbl_Elevation_Exemplaire WHERE PtrIdProjet=1 AND "
                                    "iPtrIdElevation=3"),
              "1");
    EXPECT_EQ(compte("tbl_Elevation_PtBois", 1, 3), "1");
    EXPECT_EQ(compte("tbl_InfoInertie", 1, 3), "1");

    // Type 2 has no inertia row; an existing glazing-bar row is kept alone.
    ligne(Kind::Projet, "tbl_Elevation_PtBois", {{"PtrIdProjet", 1}, {"iPtrIdElevation", 4}});
    sai_OuvreElevation(1, 4, 0);
    sai_CreeElevation(1, 4, "F4", 2, 0, 0, 0);
    EXPECT_EQ(compte("tbl_Elevation_PtBois", 1, 4), "1");
    EXPECT_EQ(compte("tbl_InfoInertie", 1, 4), "0");

    // The project itself (32767) gets its copy row and nothing more.
    sai_OuvreElevation(1, 32767, 0);
    sai_CreeElevation(1, 32767, "", 1, 0, 0, 0);
    EXPECT_EQ(compte("tbl_Elevation_Exemplaire", 1, 32767), "1");
    EXPECT_EQ(compte("tbl_Elevation_PtBois", 1, 32767), "0");
    EXPECT_EQ(compte("tbl_InfoInertie", 1, 32767), "0");
    EXPECT_EQ(requete(Kind::Projet, "SELECT lIdCompteur FROM tbl_Elevation ORDER BY lIdCompteur"), "7|8|9|10");
    EXPECT_TRUE(messages.isEmpty());
}

// sai_SupprimeElevationDonnees must empty these tables for an item. tbl_Thermique is absent
// because sai_SupprimeThermique clears it. A table added to that deletion belongs here too, and
// the totals 13 and 12 below then change.
const char *const TablesElement[] = {"tbl_Coupe",
                                     "tbl_DecorImpose",
                                     "tbl_DessinAssocie",
                                     "tbl_InfoInertie",
                                     "tbl_Elevation_Prix",
                                     "tbl_Elevation_Details",
                                     "tbl_Elevation_Element",
                                     "tbl_Elevation_PtBois",
                                     "tbl_Elevation_Traverse",
                                     "tbl_Elevation_Facette",
                                     "tbl_Elevation_Exemplaire",
                                     "tbl_SaiNclTxt",
                                     "tbl_SaiNclTxtLigne"};

class DeletionTest : public ItemsTest
{
protected:
    void SetUp() override
    {
        ItemsTest::SetUp();
        lignes(Kind::Projet, "tbl_Elevation", {{{"lIdCompteur", 8}, {"PtrIdProjet", 2}, {"iIdElevation", 2}}});
        // Items 1 and 2 get one row in each table, so a deletion that forgets the item number in
        // its condition shows as a loss in item 2.
        for (const char *table : TablesElement)
            for (int elevation : {1, 2}) {
                QVariantMap row{{"PtrIdProjet", 2}, {"iPtrIdElevation", elevation}};
                if (QLatin1String(table) == QLatin1String("tbl_DessinAssocie"))
                    row.insert({{"iPtrElevationCoupe", 0}, {"oTypeDessin", 4}});
                if (QLatin1String(table).startsWith(QLatin1String("tbl_SaiNcl")))
                    row.insert("iPointeur", 1);
                ligne(Kind::Projet, table, row);
            }
        lignes(Kind::Projet, "tbl_Thermique",
               {{{"PtrIdProjet", 2}, {"iPtrIdElevation", 1}}, {{"PtrIdProjet", 2}, {"iPtrIdElevation", 2}}});
    }
    int lignesDe(int elevation)
    {
        int total = 0;
        for (const char *table : TablesElement)
            total += compte(table, 2, elevation).toInt();
        return total;
    }
};

TEST_P(DeletionTest, an_items_data_goes_from_its_thirteen_tables_and_nothing_else)
{
    ouvrirProjet();
    sai_SupprimeElevationDonnees(2, 1);
    EXPECT_EQ(lignesDe(1), 0);
    EXPECT_EQ(lignesDe(2), 13);
    EXPECT_EQ(requete(Kind::Projet, "SELECT lIdCompteur FROM tbl_Elevation WHERE PtrIdProjet=2"), "7|8");
    EXPECT_EQ(compte("tbl_Thermique", 2, 1), "1");

    sai_SupprimeThermique(2, 2);
    EXPECT_EQ(requete(Kind::Projet, "SELECT iPtrIdElevation FROM tbl_Thermique"), "1");
    // Item 0 stands for the whole project: the row of item 1, left by the call before, goes as
    // well.
    sai_SupprimeThermique(2, 0);
    EXPECT_EQ(requete(Kind::Projet, "SELECT Count(*) FROM tbl_Thermique"), "0");
}

// The deletion used to run table by table: a failure in the last table left
// an item with half its data.
TEST_P(DeletionTest, a_failure_leaves_the_item_whole)
{
    // Without this table one of the thirteen deletions has to fail. The exception reaches the
    // caller, and the other twelve tables must still hold their row of item 1. The count skips the
    // dropped table, since a query on it would fail too.
    sql(Kind::Projet, "DROP TABLE tbl_SaiNclTxtLigne;");
    ouvrirProjet();
    EXPECT_THROW(sai_SupprimeElevationDonnees(2, 1), platform::DbException);
    int total = 0;
    for (const char *table : TablesElement)
        if (QLatin1String(table) != QLatin1String("tbl_SaiNclTxtLigne"))
            total += compte(table, 2, 1).toInt();
    EXPECT_EQ(total, 12);
    // The transaction is over: the connection writes again.
    sai_SupprimeThermique(2, 1);
    EXPECT_EQ(compte("tbl_Thermique", 2, 1), "0");
}

TEST_P(ItemsTest, discounts_and_margins_load_in_column_order)
{
    QVariantMap row{{"tType", "C'l"}, {"PtrId", 3}};
    const char *const colonnes[] = {"sRemiseGenerale",      "sRemiseProfils",
                                    "sRemiseRenforts",      "sRemiseJoints",
                                    "sRemiseAccessoires",   "sRemiseremplissages",
                                    "sRemiseTarifs",        "sRemiseMOFabrication",
                                    "sRemiseMOPoseMatiere", "sRemiseMOPoseRemplissage",
                                    "sMargeGenerale",       "sMargeProfils",
                                    "sMargeRenforts",       "sMargeJoints",
                                    "sMargeAccessoires",    "sMargeRemplissages",
                                    "sMargeTarifs",         "sMargeMOFabrication",
                                    "sMargeMOPoseMatiere",  "sMargeMOPoseRemplissage"};
    // Column i holds i + 1.5, from 1.5 to 20.5: all different, so two swapped columns show, and
    // exact in a float, so EXPECT_EQ needs no tolerance.
    for (int i = 0; i < 20; ++i)
        if (i != 6) // sRemiseTarifs stays Null
            row.insert(colonnes[i], i + 1.5);
    ligne(Kind::Projet, "tbl_Remises_Marges", row);
    ouvrirProjet();

    // The 9 stands for a rate left from an earlier load. Id 4 has no row, so Trouve must be false
    // and the old rate must be back to 0 rather than carry over.
    TauxRemisesMarges.RemiseGenerale = 9;
    sai_ChargeRemisesMarges("C'l", 4);
    EXPECT_FALSE(TauxRemisesMarges.Trouve);
    EXPECT_EQ(TauxRemisesMarges.RemiseGenerale, 0);

    sai_ChargeRemisesMarges("C'l", 3);
    const TauxRemisesMargesType &t = TauxRemisesMarges;
    EXPECT_TRUE(t.Trouve);
    const float lus[] = {
        t.RemiseGenerale,     t.RemiseProfils, t.RemiseRenforts,      t.RemiseJoints,        t.RemiseAccessoires,
        t.RemiseRemplissages, t.RemiseTarifs,  t.RemiseMOFabrication, t.RemiseMOPoseMatiere, t.RemiseMOPoseRemplissage,
        t.MargeGenerale,      t.MargeProfils,  t.MargeRenforts,       t.MargeJoints,         t.MargeAccessoires,
        t.MargeRemplissages,  t.MargeTarifs,   t.MargeMOFabrication,  t.MargeMOPoseMatiere,  t.MargeMOPoseRemplissage};
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(lus[i], i == 6 ? 0.0f : i + 1.5f) << colonnes[i];

    sai_SupprimeRemisesMarges("C'l", 3);
    EXPECT_EQ(requete(Kind::Projet, "SELECT Count(*) FROM tbl_Remises_Marges"), "0");
}

TEST_P(ItemsTest, an_items_picture_is_copied_byte_for_byte)
{
    if (acces() == dltest::Acces::LienDonnees)
        GTEST_SKIP() << "the SQLite ODBC driver reads a LONGBINARY column as the text X'...'";
    QByteArray picture;
    // The low eight bits of i * 7 run through all 256 byte values, because 7 and 256 share no
    // factor. A copy that stops at a zero byte or converts text would differ.
    for (int i = 0; i < 600; ++i)
        picture.append(char(i * 7));
    lignes(Kind::Projet, "tbl_Elevation",
           {{{"lIdCompteur", 5}, {"PtrIdProjet", 1}, {"iIdElevation", 1}, {"binWMF", picture}},
            {{"lIdCompteur", 6}, {"PtrIdProjet", 1}, {"iIdElevation", 2}, {"binWMF", QByteArray()}}});
    ouvrirProjet();
    const QString path = fx.dir() + "out/DES_5.wmf";
    // The folder has to exist beforehand: sai_EcritChampBinaireFichier does not create it, as the
    // missing-folder test below relies on.
    QDir().mkpath(fx.dir() + "out");

    platform::RecordsetPtr rs = sai_OuvreElevationDessin(1, 1, 0);
    EXPECT_EQ(sai_EcritChampBinaireFichier(rs->field("binWMF"), path), 600);
    EXPECT_EQ(lireFichier(path), picture);

    // An empty field writes no file, and the old one goes all the same.
    rs = sai_OuvreElevationDessin(0, 0, 6);
    // The result tells three outcomes apart: the number of bytes written, 0 for an empty field and
    // -1 for a failure.
    EXPECT_EQ(sai_EcritChampBinaireFichier(rs->field("binWMF"), path), 0);
    EXPECT_FALSE(QFile::exists(path));

    // Without a path the temporary file is written once per run.
    QDir().mkpath(framework::CheminTmp);
    const QString temporaire = framework::CheminTmp + "~WMF~5.WMF";
    sai_ExporteDessinElevation(1, 1, 0, "");
    EXPECT_EQ(lireFichier(temporaire), picture);
    // Other content in the file shows whether the next export writes again. That export names the
    // item by counter 5 instead of project and number, yet it means the same file and must leave
    // "kept" in place.
    ecrireFichier(temporaire, "kept");
    sai_ExporteDessinElevation(0, 0, 5, "");
    EXPECT_EQ(lireFichier(temporaire), "kept");
    // With a path an old file is replaced.
    ecrireFichier(path, "old");
    sai_ExporteDessinElevation(1, 1, 0, path);
    EXPECT_EQ(lireFichier(path), picture);
    sai_ExporteDessinElevation(1, 9, 0, fx.dir() + "out/none.wmf");
    EXPECT_FALSE(QFile::exists(fx.dir() + "out/none.wmf"));
    EXPECT_TRUE(messages.isEmpty());
}

// A picture that could not be written used to leave no trace: the print
// showed an empty box and the export a missing file.
TEST_P(ItemsTest, a_picture_file_that_cannot_be_written_is_reported)
{
    lignes(Kind::Projet, "tbl_Elevation",
           {{{"lIdCompteur", 5}, {"PtrIdProjet", 1}, {"iIdElevation", 1}, {"binWMF", QByteArray("WMF")}}});
    ouvrirProjet();
    const QString path = fx.dir() + "missing/folder/DES_5.wmf";
    platform::RecordsetPtr rs = sai_OuvreElevationDessin(1, 1, 0);
    EXPECT_EQ(sai_EcritChampBinaireFichier(rs->field("binWMF"), path), -1);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(path)) << messages[0].toStdString();
    EXPECT_FALSE(QFile::exists(path));
}

INSTANTIATE_TEST_SUITE_P(Acces, ItemsTest, dltest::lesDeuxAcces(), dltest::nomAcces);
// DeletionTest derives from ItemsTest but gets its fixture code, not its tests: a TEST_P belongs
// to the suite it names, and each suite needs its own instantiation to run.
INSTANTIATE_TEST_SUITE_P(Acces, DeletionTest, dltest::lesDeuxAcces(), dltest::nomAcces);

// Another station took counter 8 after this one read the highest counter:
// the temporary view hides that row from the counter query of CnProjet while
// RsElevation, on a second connection, meets it when it writes.
TEST_F(IdsTest, an_item_whose_counter_was_taken_meanwhile_is_written_with_a_fresh_one)
{
    lignes(Kind::Projet, "tbl_Projet", {{{"IdProjet", 1}}});
    QList<QVariantMap> items;
    for (int n = 1; n <= 8; ++n)
        items << QVariantMap{{"lIdCompteur", n}, {"PtrIdProjet", 1}, {"iIdElevation", n}};
    lignes(Kind::Projet, "tbl_Elevation", items);
    ouvrirProjet();
    // SQLite looks for an unqualified table name among temporary objects first, so on this
    // connection tbl_Elevation now means the view, while main.tbl_Elevation still reaches the
    // table. With counter 8 hidden the highest is 7, so the counter query answers 8.
    CnProjet->execute("CREATE TEMP VIEW tbl_Elevation AS SELECT * FROM main.tbl_Elevation WHERE lIdCompteur<>8");
    ASSERT_EQ(sai_NouveauCompteurElevation(), 8);

    platform::DbError error;
    platform::DatabasePtr autre = platform::JetDatabase::openFile(fichier(Kind::Projet), false, &error);
    ASSERT_TRUE(autre);
    // No row has counter 0, so the result is empty and ready for a new row. Setting RsElevation by
    // hand puts the write on the second connection, where counter 8 exists.
    RsElevation =
        framework::kavData().OpenRecordset(autre, "SELECT * FROM tbl_Elevation WHERE lIdCompteur=0", 3, true, true);
    sai_CreeElevation(1, 9, "F9", 2, 0, 0, 0);
    // Counter 8 is refused as taken and the item ends up with 9. The collision is settled without
    // any message and without ending the program.
    EXPECT_EQ(requete(Kind::Projet, "SELECT lIdCompteur FROM tbl_Elevation WHERE iIdElevation=9"), "9");
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(fins, 0);
}

} // namespace
