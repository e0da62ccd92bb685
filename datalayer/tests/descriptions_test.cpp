// Multilingual descriptions: the language fallback, the special origins,
// the writers, deletion and renaming, the searches, and the same lookups on
// the miscellaneous database (desktop and data-link).
#include "support/ProjectDbTest.h"

#include "datalayer/descriptions/DescriptionSearch.h"
#include "datalayer/descriptions/DescriptionWriters.h"
#include "datalayer/descriptions/Descriptions.h"
#include "datalayer/divers/DiversDescriptions.h"
#include "framework/StartupState.h"
#include "platform/os/tests/QtPrinters.h"

using namespace datalayer;
using schema::Kind;

namespace {

// Checks the description lookups, writers and searches against small tables in which language 0
// marks the creation row and higher languages hold the texts. The helper below builds one row;
// each fixture's SetUp inserts its rows and opens the tables, and the tests compare what the
// functions return, or what SQL reads back. The expected texts assume screen language 1. The
// fallback also depends on the global framework::LangueAlternative, which tests set just before
// the cases that need it.
QVariantMap desc(const QString &origine, int id, int langue, const QVariant &texte, int creation = 0, int ligne = 0)
{
    return {{"tOrigine", origine},  {"Id", id}, {"IdLigne", ligne}, {"oLangue", langue}, {"oLangueCreation", creation},
            {"tDescription", texte}};
}

// The tests rely on these exact rows and counts, so a row added to an existing id or origin can
// change their results.
class DescriptionsTest : public dltest::ProjectDbTest
{
protected:
    void SetUp() override
    {
        ProjectDbTest::SetUp();
        // An empty QVariant stands for Null and "" for an empty text; ids 3 and 4 differ in just
        // that. In desc("SE", 1, 0, {}, 3) the 0 makes it the creation row and the 3 names the
        // creation language.
        lignes(Kind::Parametres, "tbl_DescId",
               {// 1: a row in the screen language
                desc("SE", 1, 0, {}, 3), desc("SE", 1, 1, "Série un"), desc("SE", 1, 3, "Series one"),
                // 2: only in the creation language
                desc("SE", 2, 0, {}, 3), desc("SE", 2, 3, "Series two"),
                // 3, 4: present in the screen language but empty or Null
                desc("SE", 3, 0, {}, 3), desc("SE", 3, 1, ""), desc("SE", 3, 3, "Trois"), desc("SE", 4, 0, {}, 3),
                desc("SE", 4, 1, {}), desc("SE", 4, 3, "Quatre"),
                // 5: empty in the secondary language; 6: a text there
                desc("SE", 5, 0, {}, 3), desc("SE", 5, 2, ""), desc("SE", 5, 3, "Cinq"), desc("SE", 6, 0, {}, 3),
                desc("SE", 6, 2, "Six bis"), desc("SE", 6, 3, "Six"),
                // 7: a creation row but no row in the creation language; 8: no creation row
                desc("SE", 7, 0, {}, 3), desc("SE", 7, 4, "Sept"), desc("SE", 8, 4, "Huit"),
                desc("DC", 21, 1, "Chêne doré naturel"), desc("DC", 22, 1, "Blanc"), desc("PB", 40, 1, "Croisillon"),
                desc("@L", 30, 1, "Ligne zéro"), desc("@L", 30, 1, "Ligne deux", 0, 2),
                desc("MS", 0, 1, "Message zéro"), desc("MS", 1048575, 1, "Pas celui-ci"),
                desc("MS", 1048576, 1, "Message utilisateur"), desc("RS", 5, 1, "Ref cinq"),
                desc("MD", 50, 1, "Cadre 70"), desc("MD", 51, 1, "Cadre propre"), desc("MD", 60, 1, "Sans cadre")});
        // These rows are keyed by a text reference instead of an id. "CH'1" holds an apostrophe to
        // exercise quoting, and "A-100" has no row in language 1, so the screen reaches its text
        // only through creation language 2.
        lignes(Kind::Parametres, "tbl_DescRef",
               {{{"tOrigine", "DC"}, {"tReference", "CH'1"}, {"oLangue", 1}, {"tDescription", "Chêne doré naturel"}},
                {{"tOrigine", "RS"}, {"tReference", "A-100"}, {"oLangue", 0}, {"oLangueCreation", 2}},
                {{"tOrigine", "RS"}, {"tReference", "A-100"}, {"oLangue", 2}, {"tDescription", "Référence cent"}}});
        // Model 50 uses itself, 51 uses 50, and 52 uses 99, which has no row. Models 50 and 51
        // have different series, so the text of 51 shows whose series is taken.
        lignes(Kind::Parametres, "tbl_Dormant",
               {{{"IdDormant", 50}, {"IdDormantUtile", 50}, {"PtrIdSerie", 1}},
                {{"IdDormant", 51}, {"IdDormantUtile", 50}, {"PtrIdSerie", 2}},
                {{"IdDormant", 52}, {"IdDormantUtile", 99}, {"PtrIdSerie", 2}}});
        // The same id also has an "MS" row in tbl_DescId, "Pas celui-ci", so a lookup in the wrong
        // table would show.
        lignes(Kind::System, "tbl_MessageKAV", {{{"IdMessage", 1048575}, {"TMessage", "Vitrage"}}});
        ouvrirParametres();
        ouvrirMessagesSysteme();
    }
    // Takes a table name with its WHERE clause and counts the stored rows directly, without going
    // through the lookups under test.
    int compte(const QString &where) { return requete(Kind::Parametres, "SELECT Count(*) FROM " + where).toInt(); }
};

TEST_F(DescriptionsTest, the_language_fallback_chain)
{
    const struct {
        int id, secondaire;
        const char *attendu;
        const char *pourquoi;
    } cas[] = {
        {1, 0, "Série un", "the screen language's row"},
        {2, 0, "Series two", "the creation language's row"},
        {3, 0, "", "an empty row in the screen language wins"},
        {4, 0, "", "a Null row in the screen language wins"},
        {5, 2, "Cinq", "an empty secondary row is passed over"},
        {6, 2, "Six bis", "the secondary language's text"},
        {6, 0, "Six", "no secondary language"},
        {7, 0, "", "no row in the creation language"},
        {8, 0, "", "no creation row"},
        {9, 0, "", "no row at all"},
    };
    // For the screen language the row's presence decides, even when it is empty; for the secondary
    // language its content decides. Id 5 with secondary 2 has no row in language 1 and an empty
    // one in 2, so its creation row leads to language 3 and "Cinq".
    for (const auto &c : cas) {
        framework::LangueAlternative = c.secondaire;
        EXPECT_EQ(desc_GetDescription("SE", c.id), c.attendu) << c.pourquoi;
    }
    // The setting is global, so it is put back to keep the checks below independent of the last
    // case in the table.
    framework::LangueAlternative = 0;
    EXPECT_EQ(desc_GetDescriptionLangue("SE", 1, 3), "Series one");
    // An explicitly requested language falls back too: id 2 has nothing in 1, so its creation
    // language 3 answers.
    EXPECT_EQ(desc_GetDescriptionLangue("SE", 2, 1), "Series two");
    EXPECT_EQ(desc_GetDescription("RS", QString("A-100")), "Référence cent");
    // 1.6 rounds to 2; truncation would give id 1 and "Série un".
    EXPECT_EQ(desc_GetDescription("SE", 1.6), "Series two") << "an id is taken to the nearest whole number";
}

TEST_F(DescriptionsTest, special_origins)
{
    EXPECT_EQ(desc_GetDescription("DC", 21), "Chêne do") << "a decor by id gives its first 8 characters";
    // Only the lookup without a language shortens a decor's text; this one and the lookup by
    // reference return it whole.
    EXPECT_EQ(desc_GetDescriptionLangue("DC", 21, 1), "Chêne doré naturel");
    EXPECT_EQ(desc_GetDescription("DC", QString("CH'1")), "Chêne doré naturel");

    EXPECT_EQ(desc_GetDescription("@L", 30, 2), "Ligne deux");
    EXPECT_EQ(desc_GetDescription("@L", 30), "Ligne zéro");
    EXPECT_EQ(desc_GetDescription("SE", 1, 2), "Série un") << "the line counts only for @L and &E";

    // 1048575 is the highest id expected from the system table; 1048576 comes from tbl_DescId
    // again, and so does 0.
    EXPECT_EQ(desc_GetDescription("MS", 1048575), "Msg:Vitrage") << "the system message, under its key";
    EXPECT_EQ(desc_GetDescription("MS", 1048576), "Message utilisateur");
    EXPECT_EQ(desc_GetDescription("MS", 0), "Message zéro");
    // Id 7 is in neither table, and the result is a placeholder text instead of an empty one.
    EXPECT_EQ(desc_GetDescription("MS", 7), "Id = 7 (Message inconnue)");
    // Naming the language bypasses the system table, so the row hidden above is found.
    EXPECT_EQ(desc_GetDescriptionLangue("MS", 1048575, 1), "Pas celui-ci");

    EXPECT_EQ(desc_GetDescription("MD", 50), "Cadre 70");
    // The text and the series both come from the model used: model 50 has series 1, "Série un",
    // while 51's own series 2 would give "Series two". The text stored for 51 itself, "Cadre
    // propre", is not shown.
    EXPECT_EQ(desc_GetDescription("MD", 51), "Cadre 70 [--> Serie Série un]");
    EXPECT_EQ(desc_GetDescription("MD", 52), "") << "the model it uses is gone";
    // Id 60 has a description but no row in tbl_Dormant.
    EXPECT_EQ(desc_GetDescription("MD", 60), "") << "not a frame model";

    EXPECT_EQ(desc_GetDescription("RS", 5), "Ref cinq");
    EXPECT_EQ(desc_GetRS(5, 1), QVariant("Ref cinq"));
}

TEST_F(DescriptionsTest, writing_a_first_text_adds_the_creation_row)
{
    desc_SetDescriptionLangue("SE", 70, 2, "Deux");
    // IFNULL is needed because || with a Null operand yields Null, which would hide the whole
    // creation row. Rows come back joined by "|".
    EXPECT_EQ(requete(Kind::Parametres, "SELECT oLangue || ':' || oLangueCreation || ':' || IFNULL(tDescription, '-') "
                                        "FROM tbl_DescId WHERE tOrigine='SE' AND Id=70 ORDER BY oLangue"),
              "0:2:-|2:0:Deux");
    // The first write in language 1 adds a third row to those of languages 0 and 2; the second
    // write must replace its text, so the count stays at 3.
    desc_SetDescription("SE", 70, "Un");
    EXPECT_EQ(compte("tbl_DescId WHERE tOrigine='SE' AND Id=70"), 3);
    desc_SetDescription("SE", 70, "Un bis");
    EXPECT_EQ(compte("tbl_DescId WHERE tOrigine='SE' AND Id=70"), 3);
    EXPECT_EQ(desc_GetDescription("SE", 70), "Un bis");

    desc_SetDescription("@L", 31, "Ligne un", 1);
    EXPECT_EQ(desc_GetDescription("@L", 31, 1), "Ligne un");
    // The two rows are the creation row and the text in language 2. The lookup in language 1 then
    // finds "Bé" through the creation language.
    desc_SetRef("RS", "B'2", 2, "Bé");
    EXPECT_EQ(compte("tbl_DescRef WHERE tReference='B''2'"), 2);
    EXPECT_EQ(desc_GetDescription("RS", QString("B'2")), "Bé");

    EXPECT_TRUE(desc_Exists("SE", 70, 2));
    EXPECT_FALSE(desc_Exists("SE", 70, 3));
    EXPECT_TRUE(desc_Exists("@L", 31, 1, 1));
    // References match regardless of case: the row was written as "B'2".
    EXPECT_TRUE(desc_Exists("RS", QString("b'2"), 2));
    desc_Reset();
    EXPECT_FALSE(desc_Exists("SE", 70, 2)) << "the tables are not open";
}

TEST_F(DescriptionsTest, deletion_and_renaming)
{
    lignes(Kind::Parametres, "tbl_DescId", {desc("@L", 30, 1, "Ligne un", 0, 1)});
    desc_Delete("@L", 30, 1);
    EXPECT_EQ(compte("tbl_DescId WHERE tOrigine='@L'"), 2);
    desc_Delete("@L", 30);
    EXPECT_EQ(compte("tbl_DescId WHERE tOrigine='@L'"), 0) << "every line without a line given";
    desc_Delete("SE", 1);
    EXPECT_EQ(compte("tbl_DescId WHERE tOrigine='SE' AND Id=1"), 0);
    EXPECT_EQ(compte("tbl_DescId WHERE tOrigine='SE' AND Id=2"), 2);

    // The target name already has a text in language 1. After the renaming only languages 0 and 2
    // remain, so the old rows of "A-200" are replaced, not merged.
    lignes(Kind::Parametres, "tbl_DescRef",
           {{{"tOrigine", "RS"}, {"tReference", "A-200"}, {"oLangue", 1}, {"tDescription", "Ancien 200"}}});
    desc_RenameRef("RS", "A-100", "A-200");
    EXPECT_EQ(requete(Kind::Parametres, "SELECT tReference || ':' || oLangue FROM tbl_DescRef WHERE tOrigine='RS' "
                                        "ORDER BY oLangue"),
              "A-200:0|A-200:2");
}

// The rename deleted the new reference first, which was the old one itself
// when they differed only in case: the texts were lost.
TEST_F(DescriptionsTest, renaming_a_reference_to_itself_loses_nothing)
{
    desc_RenameRef("RS", "A-100", "A-100");
    EXPECT_EQ(compte("tbl_DescRef WHERE tReference='A-100'"), 2);
    // DISTINCT yields a single value only if both rows took the new spelling; a row left as
    // "A-100" would appear as a second one.
    desc_RenameRef("RS", "A-100", "a-100");
    EXPECT_EQ(requete(Kind::Parametres, "SELECT DISTINCT tReference FROM tbl_DescRef WHERE tOrigine='RS'"), "a-100");
    // The text is still found under the former spelling, since the lookup ignores case.
    EXPECT_EQ(desc_GetDescriptionLangue("RS", QString("A-100"), 2), "Référence cent");
}

TEST_F(DescriptionsTest, searches_by_text)
{
    EXPECT_EQ(desc_FindIdParTexte("SE", "Series two", 3), 2);
    // The search keeps to the language given and has no fallback; a miss gives -1, where the line
    // search below gives 0.
    EXPECT_EQ(desc_FindIdParTexte("SE", "Series two", 1), -1);
    EXPECT_EQ(desc_FindIdLangue("SE", "Série un"), 1);
    EXPECT_EQ(desc_FindIdLangue("SE", "Series one", 3), 1);
    EXPECT_EQ(desc_FindIdLangue("SE", "Series one", 0), -1);
    EXPECT_EQ(desc_FindIdLigne("@L", "Ligne deux", 30), 2);
    EXPECT_EQ(desc_FindIdLigne("@L", "Ligne deux", 31), 0);

    // The 9 is a marker: a hit overwrites it with the line found, while an empty or unknown text
    // must leave it alone.
    qint32 ligne = 9;
    EXPECT_EQ(pub_FindIdEtLigne("@L", "Ligne deux", ligne), 30);
    EXPECT_EQ(ligne, 2);
    ligne = 9;
    EXPECT_EQ(pub_FindIdEtLigne("@L", "", ligne), 0);
    EXPECT_EQ(pub_FindIdEtLigne("@L", "Ligne neuf", ligne), 0);
    EXPECT_EQ(ligne, 9);

    // Id 125 has no row, so the number can only come from the text itself. Without such a number
    // the text is looked up, and "Series one" is found although it is in language 3.
    EXPECT_EQ(desc_FindIdDansTexte("SE", "Fenêtre (nº 125)"), 125) << "read without the table";
    EXPECT_EQ(desc_FindIdDansTexte("SE", "Porte (Nº8)"), 8);
    EXPECT_EQ(desc_FindIdDansTexte("SE", "Series one"), 1);
    EXPECT_EQ(desc_FindIdDansTexte("SE", "Inconnu"), 0);

    EXPECT_EQ(desc_FindDormant("Cadre 70"), 50) << "the first model in stored order";
    // The search compares with the text shown for a model, so one stored but never displayed is
    // not found.
    EXPECT_EQ(desc_FindDormant("Cadre propre"), 0) << "model 51 shows model 50's text";
    EXPECT_EQ(desc_FindDormant("Rien"), 0);
}

TEST_F(DescriptionsTest, glazing_bar_texts_of_an_item)
{
    lignes(Kind::Projet, "tbl_Projet", {{{"IdProjet", 1}}});
    // A negative decor id counts as its absolute value: item 1 has -21 outside and 22 inside,
    // giving two names joined by "/". Item 2 has 21 and -21, the same decor, which is named once.
    lignes(Kind::Projet, "tbl_Elevation_PtBois",
           {{{"PtrIdProjet", 1},
             {"iPtrIdElevation", 1},
             {"PtrIdModeleINTEGRE", 40},
             {"PtrIdDecorINTEGRE_ext", -21},
             {"PtrIdDecorINTEGRE_int", 22}},
            {{"PtrIdProjet", 1},
             {"iPtrIdElevation", 2},
             {"PtrIdModeleINTEGRE", 40},
             {"PtrIdDecorINTEGRE_ext", 21},
             {"PtrIdDecorINTEGRE_int", -21}},
            {{"PtrIdProjet", 1}, {"iPtrIdElevation", 3}, {"PtrIdModeleINTEGRE", 0}, {"PtrIdDecorINTEGRE_ext", 21}}});
    ouvrirProjet();
    const struct {
        int elevation;
        const char *modele, *decor;
    } cas[] = {{1, "Croisillon", "Chêne do/Blanc"},
               {2, "Croisillon", "Chêne do"},
               {3, "avant", "avant"},
               {4, "avant", "avant"}};
    // "avant" shows whether the outputs were touched: item 3 has model 0 and item 4 has no row,
    // and both must leave the caller's texts as they were.
    for (const auto &c : cas) {
        QString modele = "avant", decor = "avant";
        pub_PetitBoisDescriptions(1, c.elevation, modele, decor);
        EXPECT_EQ(modele, c.modele) << c.elevation;
        EXPECT_EQ(decor, c.decor) << c.elevation;
    }
}

TEST(SansAccentsTest, accented_letters_fold_and_others_become_underscores)
{
    // Only the letters of the third check fold to their base letter; "ê" is not among them and
    // becomes "_", as do "É" and "°" below, while spaces, digits and "-" stay.
    EXPECT_EQ(pub_SansAccents("fenêtre"), "fen_tre");
    EXPECT_EQ(pub_SansAccents("à"), "a");
    EXPECT_EQ(pub_SansAccents("àäãâçéèëïîöôùüû"), "aaaaceeeiioouuu");
    EXPECT_EQ(pub_SansAccents("Été 2024 - n°5"), "_te 2024 - n_5");
}

class DiversDescriptionsTest : public dltest::ProjectDbParamTest
{
protected:
    void SetUp() override
    {
        ProjectDbParamTest::SetUp();
        // "TN" 6 has no creation row, so only the screen or secondary language can reach its
        // texts; "TN" 5 has a text only in its creation language 3.
        lignes(Kind::Divers, "tbl_DescId",
               {desc("TN", 5, 0, {}, 3), desc("TN", 5, 3, "Tarif trois"), desc("TN", 6, 1, "Tarif un"),
                desc("TN", 6, 2, "Tariff two"), desc("DV", 7, 1, ""), desc("DV", 7, 0, {}, 3),
                desc("DV", 7, 3, "Version")});
        lignes(Kind::Divers, "tbl_TextesDesc",
               {{{"tType", "DEV"}, {"PtrIdTexte", 12}, {"oLangue", 1}, {"tDescription", "l'offre; [A]"}}});
        ouvrirDivers();
    }
};

TEST_P(DiversDescriptionsTest, lookups_with_the_language_fallback)
{
    EXPECT_EQ(descDiv_GetDescription("TN", 5), "Tarif trois");
    EXPECT_EQ(descDiv_GetDescription("TN", 6), "Tarif un");
    EXPECT_EQ(descDiv_GetDescription("DV", 7), "") << "an empty row in the screen language wins";
    EXPECT_EQ(descDiv_GetDescription("TN", 8), "");
    framework::LangueAlternative = 2;
    // Language 4 has no row for either id. Id 6 is answered by secondary language 2; id 5 has none
    // there either and goes on to creation language 3.
    EXPECT_EQ(descDiv_LookupId("TN", 6, 4), "Tariff two");
    EXPECT_EQ(descDiv_LookupId("TN", 5, 4), "Tarif trois");
}

TEST_P(DiversDescriptionsTest, writers_and_searches)
{
    descDiv_SetId("TD", 9, 2, "Deux");
    // The creation language also passes through IFNULL, so the text row reads as 0 whether the
    // writer stored 0 or left it Null.
    EXPECT_EQ(requete(Kind::Divers,
                      "SELECT oLangue || ':' || IFNULL(oLangueCreation, 0) || ':' || IFNULL(tDescription, '-') "
                      "FROM tbl_DescId WHERE tOrigine='TD' ORDER BY oLangue"),
              "0:2:-|2:0:Deux");
    descDiv_SetDescription("TD", 9, "Un");
    // The second write replaces the first, and its apostrophe must survive both the writing and
    // the search below.
    descDiv_SetDescription("TD", 9, "Un'bis");
    EXPECT_EQ(requete(Kind::Divers, "SELECT Count(*) FROM tbl_DescId WHERE tOrigine='TD'"), "3");
    EXPECT_EQ(descDiv_GetDescription("TD", 9), "Un'bis");

    EXPECT_EQ(descDiv_FindIdParTexte("TN", "Tarif un", 1), 6);
    EXPECT_EQ(descDiv_FindIdParTexte("TN", "Tarif un", 2), -1);
    EXPECT_EQ(descDiv_FindIdLangue("TD", "Un'bis"), 9);
    EXPECT_EQ(descDiv_FindIdLangue("TN", "Tarif trois", 3), 5);

    // The text holds an apostrophe, a semicolon and brackets, which must be matched literally.
    // Empty and unknown texts both give 0.
    EXPECT_EQ(pub_TexteIdParDesc("DEV", "l'offre; [A]"), 12);
    EXPECT_EQ(pub_TexteIdParDesc("DEV", ""), 0);
    EXPECT_EQ(pub_TexteIdParDesc("DEV", "autre"), 0);
}

// Runs each TEST_P above once per value of lesDeuxAcces(), with nomAcces supplying the suffix of
// the test's name.
INSTANTIATE_TEST_SUITE_P(Acces, DiversDescriptionsTest, dltest::lesDeuxAcces(), dltest::nomAcces);

} // namespace
