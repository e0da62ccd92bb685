// Parameter database lookups: price classes with their two-colour and
// derived-class rules, supplier reference texts by mode, company references,
// trolley labels and the owner blocks of new ids.
#include "support/ProjectDbTest.h"

#include "datalayer/startup/Folders.h"
#include "datalayer/startup/ObjectCodes.h"
#include "datalayer/parameters/ParameterDatabase.h"
#include "datalayer/parameters/ParameterIds.h"
#include "datalayer/parameters/ParameterLookups.h"
#include "framework/StartupState.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/tests/QtPrinters.h"

using namespace datalayer;
using schema::Kind;

namespace {

// Size of one owner's id block, 2^20. Owner n counts from n * kBlock, so the blocks of owners 0 to
// 2047 exactly fill the non-negative qint32 range: 2047 * kBlock + 1048575 = 2147483647. An owner
// of 2048 would overflow.
constexpr qint32 kBlock = 1048576;

// Base fixture for the lookups on the parameter database. SetUp only creates the database and
// points CheminData at the test's directory; each test or derived fixture inserts its rows and
// then calls open(), so that the shared recordsets open on filled tables.
class ParametersTest : public dltest::ProjectDbTest
{
protected:
    void SetUp() override
    {
        ProjectDbTest::SetUp();
        fichier(Kind::Parametres);
        CheminData = fx.dir() + "DATA/";
    }
    // The parameter id state and CheminData are global and outlive the fixture object, so both are
    // put back before the base class tears down; otherwise the next test in this process would
    // start with them.
    void TearDown() override
    {
        resetParameterIds();
        CheminData.clear();
        ProjectDbTest::TearDown();
    }
    // Opens the database with its shared recordsets, as a program does.
    void open() { par_OpenDB(); }
};

// Loads a small price table in which decors lead to classes, pairs of classes lead to a result
// class, and derived classes lead to a base class with a percentage. The rows are picked so that
// each fallback is reached by some pair of decors.
class PriceClassTest : public ParametersTest
{
protected:
    void SetUp() override
    {
        ParametersTest::SetUp();
        lignes(Kind::Parametres, "tbl_Article",
               {{{"IdArticle", 1}, {"PtrIdPaletteExt", 5}},
                {{"IdArticle", 2}, {"PtrIdPaletteExt", 5}, {"bNoPourcentageClsDerive", true}},
                {{"IdArticle", 3}, {"PtrIdDecorImpose", 15}, {"PtrIdPaletteExt", 5}},
                {{"IdArticle", 4}}});
        lignes(Kind::Parametres, "tbl_Decor",
               {{{"IdDecor", 14}, {"PtrIdClsPrix", 30}},
                {{"IdDecor", 15}, {"PtrIdClsPrix", 31}},
                {{"IdDecor", 16}, {"PtrIdClsPrix", 41}},
                {{"IdDecor", 17}, {"PtrIdClsPrix", 32}},
                {{"IdDecor", 18}, {"PtrIdClsPrix", 1}}});
        // Type 1 marks a derived class: 41 is priced as class 40 with 12.5 percent, 50 as class 45
        // with 10 percent. The base classes 40, 45 and 99 have no row of their own here, and the
        // tests still expect 40 and 45 back.
        lignes(Kind::Parametres, "tbl_ClsPrix",
               {{{"IdClsPrix", 41}, {"oTypeClsPrix", 1}, {"PtrIdClsPrixBase", 40}, {"sPourcentage", 12.5}},
                {{"IdClsPrix", 50}, {"oTypeClsPrix", 1}, {"PtrIdClsPrixBase", 45}, {"sPourcentage", 10}},
                {{"IdClsPrix", 42}, {"oTypeClsPrix", 0}},
                // A reserved class is never followed, even when marked derived.
                {{"IdClsPrix", 1}, {"oTypeClsPrix", 1}, {"PtrIdClsPrixBase", 99}, {"sPourcentage", 5}}});
        // A 0 in either class column matches any class on that side. A result of 0 is not a price
        // class; the lookup then ends at the reserved class 2.
        lignes(Kind::Parametres, "tbl_ClsPrixBicolore",
               {{{"PtrIdClsPrix1", 30}, {"PtrIdClsPrix2", 32}, {"PtrIdClsPrixRes", 50}},
                {{"PtrIdClsPrix1", 31}, {"PtrIdClsPrix2", 0}, {"PtrIdClsPrixRes", 42}},
                {{"PtrIdClsPrix1", 0}, {"PtrIdClsPrix2", 30}, {"PtrIdClsPrixRes", 0}}});
        open();
    }
};

// Two equal decors use the decor's own class; two different ones go through the two-colour table.
// Decors 14 and 17 have classes 30 and 32, whose row gives 50, which is derived and so ends as
// class 45 with 10 percent. Decors 15 and 14 have classes 31 and 30 and match both wildcard rows;
// the expected 42 shows that "first class with any second" is tried before "any first with the
// second".
TEST_F(PriceClassTest, two_colour_fallbacks_and_derived_classes)
{
    struct Case {
        const char *what;
        qint32 article, decor1, decor2;
        qint32 classe;
        float pourcentage;
    };
    const QList<Case> cases = {
        {"no two-colour row at all gives the reserved class", 1, 14, 15, 2, 0},
        {"a pair row resolving to a derived class", 1, 14, 17, 45, 10},
        {"the first class with any second", 1, 15, 14, 42, 0},
        {"any first with the second, resolving to nothing", 1, 18, 14, 2, 0},
        {"a missing decor counts as class 0", 1, 99, 14, 2, 0},
        {"one decor of a derived class", 1, 16, 16, 40, 12.5f},
        {"the article ignores the percentage", 2, 16, 16, 40, 0},
        {"a reserved class is not followed", 1, 18, 18, 1, 0},
        {"an imposed decor prices without classes", 3, 16, 17, 0, 0},
        {"an article without palette prices without classes", 4, 16, 17, 0, 0},
        {"an unknown article", 9, 16, 16, -1, 0},
    };
    for (const Case &c : cases) {
        // Starts at -1 so that an expected 0 proves the lookup wrote the output, even for an
        // unknown article.
        float pourcentage = -1;
        qint32 clsDecor1 = -7;
        EXPECT_EQ(par_ClasseDePrixArticle(c.article, c.decor1, c.decor2, pourcentage, clsDecor1), c.classe) << c.what;
        EXPECT_EQ(pourcentage, c.pourcentage) << c.what;
    }
    float pourcentage = 0;
    qint32 clsDecor1 = 0;
    // With an imposed decor the class result is 0, but the class of the first decor is still
    // handed back: decor 16 gives 41, the derived class itself and not its base 40. An article
    // priced through classes sets this output to -1, overwriting the 41.
    par_ClasseDePrixArticle(3, 16, 17, pourcentage, clsDecor1);
    EXPECT_EQ(clsDecor1, 41);
    par_ClasseDePrixArticle(1, 16, 17, pourcentage, clsDecor1);
    EXPECT_EQ(clsDecor1, -1);
    EXPECT_EQ(pub_DecorClsPrix(14), 30);
    // Asked directly, a missing decor gives -1, whereas the two-colour lookup above counts it as
    // class 0.
    EXPECT_EQ(pub_DecorClsPrix(99), -1);
}

// Fills the references of supplier 7 for articles 100 and 101. bTypeIdClsPrix tells whether PtrId
// holds a price class or a decor; under either meaning, PtrId 2 is the two-colour row and PtrId 0
// the row for anything else.
class SupplierRefTest : public ParametersTest
{
protected:
    void SetUp() override
    {
        ParametersTest::SetUp();
        auto ref = [](int article, int ptrId, bool parClasse, const char *text) {
            return QVariantMap{{"PtrIdFournisseur", 7},
                               {"PtrIdArticle", article},
                               {"PtrId", ptrId},
                               {"bTypeIdClsPrix", parClasse},
                               {"tRefFournisseur", text}};
        };
        // The bracketed marks are filled in on reading, in either letter case: [rs] becomes the
        // company reference, [D1] and [d2] the texts of the two decors.
        lignes(Kind::Parametres, "tbl_ArtRefFourn",
               {ref(100, 14, false, "D14-[rs]"), ref(100, 2, false, "BI-[D1]/[d2]"), ref(100, 0, false, "ANY"),
                ref(100, 40, true, "CLS40"), ref(100, 2, true, "CLS-BI"), ref(100, 0, true, "CLS-ANY"),
                ref(101, 40, true, "C101")});
        lignes(Kind::Parametres, "tbl_RefSociete", {{{"IdRefSoc", 100}, {"tRefSoc", "REF-100"}}});
        lignes(Kind::Parametres, "tbl_DescId",
               {{{"tOrigine", "DC"}, {"Id", 14}, {"oLangue", 1}, {"tDescription", "Chêne doré clair"}},
                {{"tOrigine", "DC"}, {"Id", 15}, {"oLangue", 1}, {"tDescription", "Blanc"}}});
        open();
    }
};

// For decors 14 and 15 the two-colour row wins even though decor 14 has a row of its own. Decor
// texts are cut to eight characters, so "Chêne doré clair" becomes "Chêne do" while "Blanc" stays
// whole. The combined mode turns to the class rows only when no decor row fits, as for article
// 101.
TEST_F(SupplierRefTest, reference_texts_by_mode_with_their_fill_ins)
{
    struct Case {
        const char *what;
        qint32 article, decor1, decor2, classe;
        int mode;
        QString text;
    };
    const QList<Case> cases = {
        {"mode 0 reads nothing", 100, 14, 14, 40, RefAucune, ""},
        {"by decor, with the company reference", 100, 14, 14, 40, RefParDecor, "D14-REF-100"},
        {"by decor, any decor", 100, 15, 15, 40, RefParDecor, "ANY"},
        {"by decor, two colours with short decor texts", 100, 14, 15, 40, RefParDecor, "BI-Chêne do/Blanc"},
        {"by class", 100, 14, 14, 40, RefParClsPrix, "CLS40"},
        {"by class, two colours", 100, 14, 15, 41, RefParClsPrix, "CLS-BI"},
        {"by class, any class", 100, 14, 14, 41, RefParClsPrix, "CLS-ANY"},
        {"by decor first", 100, 14, 14, 40, RefParDecorPuisClsPrix, "D14-REF-100"},
        {"by class when no decor row", 101, 14, 14, 40, RefParDecorPuisClsPrix, "C101"},
        {"nothing for that supplier", 102, 14, 14, 40, RefParDecorPuisClsPrix, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(par_RefFournisseurArticle(c.article, c.decor1, c.decor2, c.classe, 7, c.mode), c.text) << c.what;

    // Decor 0 is left out and equal decors are named once. For 14 and 15 the text of decor 15
    // comes first.
    EXPECT_EQ(par_DecorsDescription(0, 15), "Blanc");
    EXPECT_EQ(par_DecorsDescription(14, 15), "Blanc / Chêne do");
    EXPECT_EQ(par_DecorsDescription(15, 15), "Blanc");

    qint32 fournisseur = -1, classe = -1;
    par_RechercheRefFournisseur("CLS40", fournisseur, classe);
    EXPECT_EQ(fournisseur, 7);
    EXPECT_EQ(classe, 40);
    // The quote must be searched for as plain text. A search without a match sets both outputs to
    // 0, replacing the 7 and 40 left by the previous call.
    par_RechercheRefFournisseur("Nothing'; DROP TABLE tbl_Article", fournisseur, classe);
    EXPECT_EQ(fournisseur, 0);
    EXPECT_EQ(classe, 0);
}

TEST_F(ParametersTest, company_references_suppliers_and_trolley_labels)
{
    lignes(Kind::Parametres, "tbl_RefSociete",
           {{{"IdRefSoc", 100}, {"tRefSoc", "REF-100"}, {"PtrIdArticle", 300}},
            {{"IdRefSoc", 101}, {"tRefSoc", "EBVIT-1"}, {"oTypeRefSoc", TypeRefSocVitrageEB}},
            {{"IdRefSoc", 102}, {"tRefSoc", "VC"}, {"oTypeRefSoc", TypeRefSocVitrageC}},
            {{"IdRefSoc", 103}, {"oTypeRefSoc", 3}, {"PtrIdFournDefaut", 8}, {"DeriveDeIdRefSoc", 104}},
            {{"IdRefSoc", 104}, {"PtrIdFournDefaut", 9}, {"PtrIdArticle", 500}}});
    lignes(Kind::Parametres, "tbl_Fournisseur",
           {{{"IdFournisseur", 7}, {"tNomFournisseur", "Verre & Co"}, {"oTypeTrtRef", 3}, {"PtrIdDevise", 2}}});
    lignes(Kind::Parametres, "tbl_Devise", {{{"IdDevise", 2}, {"sCours", 0}}});
    lignes(Kind::Parametres, "tbl_Objet",
           {{{"IdObjet", 1}, {"iFonction", 4}, {"PtrIdRefSoc", 100}},
            {{"IdObjet", 2}, {"iFonction", 7}, {"PtrIdRefSoc", 100}}});
    lignes(Kind::Parametres, "tbl_DescId",
           {{{"tOrigine", "RS"}, {"Id", 100}, {"oLangue", 1}, {"tDescription", "Profil cent"}}});
    lignes(Kind::Parametres, "tbl_CP_Config",
           {{{"IdCpOuTrt", 1}, {"CHA_oTypeNum", 0}, {"CHA_iNbCases", 100}, {"CHA_tPrefix", "C"}},
            {{"IdCpOuTrt", 2}, {"CHA_oTypeNum", 1}, {"CHA_iNbCases", 12}, {"CHA_tPrefix", "T"}},
            {{"IdCpOuTrt", 3}, {"CHA_oTypeNum", 255}, {"CHA_tPrefix", "P"}},
            {{"IdCpOuTrt", 4}, {"CHA_oTypeNum", 0}, {"CHA_iNbCases", 12}}});
    open();

    // Makes function 7, that of object 2, the fictitious post. The code is global, hence the reset
    // after these checks. Only the reference id is suppressed: the description of object 2 is
    // still found through its reference 100.
    CodePoteauFictif = 7;
    EXPECT_EQ(par_ObjetRefSoc(1), 100);
    EXPECT_EQ(par_ObjetRefSoc(2), 0); // a fictitious post has no reference
    EXPECT_EQ(par_ObjetRefSocDescription(2), "Profil cent");
    EXPECT_EQ(par_ObjetRefSocDescription(3), "");
    resetObjectCodes();

    EXPECT_EQ(par_RefSocTexte(100), "REF-100");
    // The leading "EB" is dropped from the text of this reference type, but the search by code
    // further down still matches the full stored text, ignoring case.
    EXPECT_EQ(par_RefSocTexte(101), "VIT-1");
    EXPECT_EQ(par_RefSocTexte(99), "");
    // Checked before reference 102 is read, since that type gives an empty text and a message,
    // while an unknown id gives an empty text silently.
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_EQ(par_RefSocTexte(102), "");
    EXPECT_TRUE(affiche("Problem with Go_TypeRS_VitrageC"));
    EXPECT_EQ(par_RefSocIdParCode("ebvit-1"), 101);
    EXPECT_EQ(par_RefSocIdParCode("nothing"), 0);

    int kind = -1;
    qint32 fournisseur = -1, derive = -1;
    // Reference 103 has no article and derives from 104, so article 500 comes from there, as does
    // supplier 9 in place of its own 8. A reference without a parent, such as 100, reports its own
    // id as the one it derives from.
    EXPECT_EQ(par_RefSocArticle(103, kind, fournisseur, derive), 500);
    EXPECT_EQ(kind, 3);
    EXPECT_EQ(fournisseur, 9); // the parent's default supplier wins
    EXPECT_EQ(derive, 104);
    EXPECT_EQ(par_RefSocArticle(100, kind, fournisseur, derive), 300);
    EXPECT_EQ(derive, 100);
    EXPECT_EQ(par_ArticleFournisseurDefaut(500), 9);

    float cours = 5;
    int mode = -1;
    par_FournisseurCours(7, cours, mode);
    EXPECT_EQ(cours, 1.0f); // a currency at rate 0
    EXPECT_EQ(mode, 3);
    EXPECT_EQ(par_FournisseurNom(7), "Verre & Co");
    EXPECT_EQ(pub_FournisseurNom(7), "Verre & Co");

    QString chariot = "old";
    // With type 0 the position is padded to the number of digits in CHA_iNbCases: 100 places need
    // three, so trolley 3, position 7 gives "C3007"; 12 places need two, so configuration 4 gives
    // "105". Type 1 writes the trolley as a letter, 2 being B, and leaves the position unpadded.
    // Type 255 has no trolley part and empties the output. An unknown configuration gives the bare
    // position.
    EXPECT_EQ(par_PositionChariotLibelle(1, 3, 7, &chariot), "C3007");
    EXPECT_EQ(chariot, "C3");
    EXPECT_EQ(par_PositionChariotLibelle(2, 2, 5, &chariot), "TB5");
    EXPECT_EQ(chariot, "TB");
    EXPECT_EQ(par_PositionChariotLibelle(3, 2, 5, &chariot), "P5");
    EXPECT_EQ(chariot, "");
    EXPECT_EQ(par_PositionChariotLibelle(4, 1, 5), "105"); // no prefix
    EXPECT_EQ(par_PositionChariotLibelle(9, 1, 5), "5");
}

// A new id is the largest one in the owner's block plus 1. Rows in blocks 2 and 4 surround the
// empty block 3, so an id taken from a neighbour would show up at once.
TEST_F(ParametersTest, new_ids_stay_in_the_owners_block)
{
    lignes(Kind::Parametres, "tbl_Decor",
           {{{"IdDecor", 2 * kBlock + 9}}, {{"IdDecor", 4 * kBlock + 5}}, {{"IdDecor", 0 * kBlock + 18}}});
    lignes(Kind::Parametres, "tbl_CP_Config", {{{"IdCpOuTrt", 5}}, {{"IdCpOuTrt", 2045 * kBlock + 7}}});
    open();

    struct Case {
        const char *what;
        int owner;
        const char *table;
        QList<qint64> extraIds; // ids added before asking
        qint32 id;
    };
    // The order matters because added rows stay for the following cases: the rows that fill a
    // block come after the cases that still expect a free id in it. For numbering configurations,
    // owner 3 gets 5 + 1 = 6 from block 0, and the row in block 2045 is ignored.
    const QList<Case> cases = {
        {"an empty block starts after its bound", 3, "tbl_Decor", {}, 3 * kBlock + 1},
        {"the block's largest id + 1", 3, "tbl_Decor", {3 * kBlock + 224}, 3 * kBlock + 225},
        {"owner 0", 0, "TBL_DECOR", {}, 19},
        {"the last owner", 2047, "tbl_Decor", {}, 2047 * kBlock + 1},
        {"numbering configurations share one block", 3, "tbl_CP_Config", {}, 6},
        {"the last owner numbers them in its own", 2047, "tbl_CP_Config", {}, 2047 * kBlock + 1},
        {"the last owner's full block", 2047, "tbl_Decor", {2147483646}, 0},
        {"a full block", 0, "tbl_Decor", {kBlock - 1}, 0},
    };
    for (const Case &c : cases) {
        for (qint64 id : c.extraIds)
            lignes(Kind::Parametres, "tbl_Decor", {{{"IdDecor", id}}});
        NumeroProprietaire = c.owner;
        EXPECT_EQ(ID_PAR_AddNew(QString::fromLatin1(c.table)), c.id) << c.what;
    }
    EXPECT_EQ(messages.size(), 2); // one per full block
    NumeroProprietaire = 0;
    // Owner 0 gets the same 6 as owner 3 did, since both number configurations in the shared block
    // and no row was added in between.
    EXPECT_EQ(ID_PAR_AddNew(RsCPConfig), 6);
}

TEST_F(ParametersTest, an_unknown_table_ends_the_program)
{
    open();
    // Ending the program arrives here as an exception, which lets the test go on and check the
    // message shown beforehand.
    EXPECT_THROW(ID_PAR_AddNew(QStringLiteral("tbl_ArtPrix")), platform::ProgramEnded);
    EXPECT_TRUE(affiche("Missing CASE in ID_PAR_AddNew !!!"));
}

// Runs without a fixture, so it must restore the global separator itself. pub_VersPoint replaces
// each decimal comma and leaves the semicolon between values alone; pub_VersSeparateur is expected
// to give a comma under both settings.
TEST(SeparatorTest, decimal_separators_by_locale)
{
    framework::SeparateurDecimal = ',';
    EXPECT_EQ(pub_VersPoint("1,5;2,25"), "1.5;2.25");
    EXPECT_EQ(pub_VersSeparateur("1,5"), "1,5");
    framework::SeparateurDecimal = '.';
    EXPECT_EQ(pub_VersPoint("1.5"), "1.5");
    EXPECT_EQ(pub_VersSeparateur("1.5"), "1,5");
    framework::resetStartupState();
}

} // namespace
