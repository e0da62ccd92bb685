// Environment variables: the level search, hidden variables, defaults of
// list variables, the reserved values, the cache lookup, the lists of keys
// and the value texts. The values are read from the project database on the
// desktop file and through a data-link file.
#include "support/ProjectDbTest.h"

#include "datalayer/project/EnvironmentVariables.h"
#include "datalayer/startup/Folders.h"
#include "datalayer/parameters/ParameterDatabase.h"
#include "datalayer/startup/ProgramVariant.h"
#include "datalayer/startup/Startup.h"
#include "platform/os/tests/QtPrinters.h"

using namespace datalayer;
using schema::Kind;

namespace {

// A variable's value is looked up from the item ("R") to the project ("D") and the client ("C"),
// and then in the default of its definition. SetUp stores definitions and key lists in the
// parameter database and values in the project database; open() then opens both, and the tests
// compare lookups with those rows. VarENV_GetValeur returns a stored marker such as VarEnvHerite
// as it is, while the cache lookup follows it to the next level. Expected values depend on the
// SetUp rows, so changing one can affect several tests.
constexpr qint32 kItem = 55, kProject = 9, kClient = 0;

// Type 3 is a list variable, whose default is a key from tbl_VarENV_lst; for type 2 the default is
// sDefaut. The last argument sets the three hiding flags together.
QVariantMap definition(int id, int type, double defaut, bool returnDefault, bool hiddenEverywhere = false)
{
    return {{"IdVarENV", id},
            {"tVarEnv", QStringLiteral("Var %1").arg(id)},
            {"oTypeVarENV", type},
            {"sDefaut", defaut},
            {"bReturnDefault", returnDefault},
            {"bHideElevation", hiddenEverywhere},
            {"bHideProjet", hiddenEverywhere},
            {"bHideClient", hiddenEverywhere}};
}

QVariantMap value(const char *origine, int owner, int variable, double v)
{
    return {{"tOrigine", origine}, {"PtrId", owner}, {"PtrIdVariableEnv", variable}, {"dValue", v}};
}

// The condition text is built from the key, so "Cond 5" read back proves that it belongs to key 5.
QVariantMap listKey(int variable, int key, int order, bool defaut, const QString &condition = {}, int owner = 0)
{
    return {{"PtrIdVarENV", variable},
            {"iKey", key},
            {"iNoOrdre", order},
            {"bDefaut", defaut},
            {"PtrIdOwner", owner},
            {"mConditionDefaut", condition},
            {"mCondition", "Cond " + QString::number(key)}};
}

class EnvironmentTest : public dltest::ProjectDbParamTest
{
protected:
    // Only writes rows and opens nothing, so a test can add its own rows before it calls open().
    void SetUp() override
    {
        ProjectDbParamTest::SetUp();
        // Variable 13 is hidden at the item and the project but not at the client, so its client
        // value 33 can still be found.
        QVariantMap partlyHidden = definition(13, 2, 0, false);
        partlyHidden["bHideElevation"] = true;
        partlyHidden["bHideProjet"] = true;
        lignes(Kind::Parametres, "tbl_VarENV",
               {definition(10, 2, 7.5, true), definition(11, 2, 7.5, false), definition(12, 2, 4, false, true),
                partlyHidden, definition(14, 2, 0, false), definition(15, 2, 0, false), definition(20, 3, 0, true),
                definition(21, 3, 0, true), definition(22, 3, 0, false), definition(23, 3, 0, false, true),
                definition(24, 2, 0, false), definition(3, 3, 0, false), definition(500, 2, 0, false)});
        // The keys of variable 20 are stored out of order; iNoOrdre puts them as 5, 6, 7, 4. Three
        // are marked as default: 5 has a condition, so 6, the first without one, is the default.
        lignes(Kind::Parametres, "tbl_VarENV_lst",
               {listKey(20, 7, 3, true), listKey(20, 5, 1, true, "[Largeur] > 1000"), listKey(20, 6, 2, true),
                listKey(20, 4, 4, false, {}, 44), listKey(21, 1, 1, false), listKey(23, 8, 1, true),
                listKey(3, 2, 1, false, {}, 44)});
        // Each variable has one situation to show. 16777217 is 2^24 + 1, the first whole number a
        // single-precision float cannot hold. The row of item 56 must never answer for item 55,
        // nor be deleted with its values.
        lignes(Kind::Projet, "tbl_VariablesENV",
               {value("R", kItem, 10, 1.25), value("D", kProject, 10, 2), value("C", kClient, 10, 3),
                value("D", kProject, 11, 20), value("C", kClient, 11, 30), value("R", kItem, 12, 99),
                value("C", kClient, 13, 33), value("R", kItem, 14, VarEnvHerite), value("D", kProject, 14, 14),
                value("R", kItem, 15, VarEnvSansValeur), value("D", kProject, 15, 15),
                value("R", kItem, 24, 16777217.0), value("R", 56, 10, 8)});
        CheminData = fx.dir() + "DATA/";
    }
    // These are globals that outlive the fixture: a program variant or presence flag left set
    // would change the texts and key lists of later tests.
    void TearDown() override
    {
        resetEnvironmentVariables();
        resetProgramVariant();
        PresenceProgBRENK_MR = PresenceProgBRENK_3D = false;
        CheminData.clear();
        ProjectDbParamTest::TearDown();
    }
    // Called once a test has stored its extra rows.
    void open()
    {
        par_OpenDB();
        ouvrirProjet();
    }
};

TEST_P(EnvironmentTest, the_first_level_holding_a_value_wins)
{
    open();
    struct Case {
        const char *what;
        qint32 variable, client, project, item;
        double expected;
        int type;
    };
    // The rows for variable 10 remove one level at a time: 1.25 from the item, 2 from the project,
    // 3 from the client, then the default 7.5. Client 0 is a real client, and -1 means none; for
    // the project and the item, 0 already means none.
    const QList<Case> cases = {
        {"the item's value", 10, kClient, kProject, kItem, 1.25, 2},
        {"item counter 0 is not searched", 10, kClient, kProject, 0, 2, 2},
        {"project 0 is not searched, client 0 is", 10, kClient, 0, 0, 3, 2},
        {"no level: the default, when asked for", 10, -1, 0, 0, 7.5, 2},
        {"no level and no default asked for", 11, -1, 0, 0, 0, 2},
        {"the project above a missing item row", 11, kClient, kProject, kItem, 20, 2},
        {"hidden everywhere: the default despite a value", 12, kClient, kProject, kItem, 4, 2},
        {"hidden at two levels only", 13, kClient, kProject, kItem, 33, 2},
        {"inherit is returned as stored", 14, kClient, kProject, kItem, VarEnvHerite, 2},
        {"no value is returned as stored", 15, kClient, kProject, kItem, VarEnvSansValeur, 2},
        {"a list's unconditional default key", 20, -1, 0, 0, 6, 3},
        {"a list without default key", 21, -1, 0, 0, VarEnvSansValeur, 3},
        {"a list without default asked for", 22, -1, 0, 0, 0, 3},
        {"a hidden list gives its default key", 23, kClient, kProject, kItem, 8, 3},
        {"a record id is kept exactly", 24, kClient, kProject, kItem, 16777217.0, 2},
        {"an unknown variable", 999, kClient, kProject, kItem, VarEnvSansValeur, 0},
    };
    for (const Case &c : cases) {
        // 77 is no type used here, so the check on type proves that it was written, even for the
        // unknown variable, which gives 0.
        int type = 77;
        EXPECT_EQ(VarENV_GetValeur(c.variable, c.client, c.project, c.item, type), c.expected) << c.what;
        EXPECT_EQ(type, c.type) << c.what;
    }
    // This starting value tells the lookup that the type is not wanted, and it must come back
    // unchanged.
    int type = VarEnvTypeNonDemande;
    EXPECT_EQ(VarENV_GetValeur(10, kClient, kProject, kItem, type), 1.25);
    EXPECT_EQ(type, VarEnvTypeNonDemande);
}

TEST_P(EnvironmentTest, the_cache_resolves_inheritance)
{
    open();
    // Entries are keyed by variable and level, so these five calls make five entries. The cache is
    // filled by hand and does not depend on the stored values.
    VarENV_CacheSet(14, "R", VarEnvHerite);
    VarENV_CacheSet(14, "D", 14);
    VarENV_CacheSet(10, "R", VarEnvSansValeur);
    VarENV_CacheSet(10, "D", 2);
    VarENV_CacheSet(12, "R", 99);
    EXPECT_EQ(VarENV_CacheCount(), 5);

    QString source;
    // The item says "inherit", so the search moves on to the project and source names the level
    // that answered. With inheritance off, the search ends at "R" without a value.
    EXPECT_EQ(VarENV_GetValeurCache(14, "R", true, source), 14);
    EXPECT_EQ(source, "D");
    EXPECT_EQ(VarENV_GetValeurCache(14, "R", false, source), VarEnvSansValeur);
    EXPECT_EQ(source, "R");
    // "No value" stops the search at its level; the default applies.
    EXPECT_EQ(VarENV_GetValeurCache(10, "R", true, source), 7.5);
    EXPECT_EQ(source, "P");
    EXPECT_EQ(VarENV_GetValeurCache(10, "D", true, source), 2);
    EXPECT_EQ(source, "D");
    EXPECT_EQ(VarENV_GetValeurCache(12, "R", true, source), 4); // hidden
    EXPECT_EQ(source, "P");
    // Nothing is cached for variable 11 and its definition does not ask for the default, so there
    // is neither a value nor a source.
    EXPECT_EQ(VarENV_GetValeurCache(11, "S", true, source), VarEnvSansValeur);
    EXPECT_EQ(source, "");

    VarENV_CacheRemove(14, "D");
    // Removing an entry that is already gone changes nothing: the count drops from 5 to 4 only
    // once.
    VarENV_CacheRemove(14, "D");
    EXPECT_EQ(VarENV_CacheCount(), 4);
}

TEST_P(EnvironmentTest, lists_of_keys)
{
    open();
    // 0 asks the call to fill in the default key; any other value, such as the 9 below, is left as
    // it is.
    qint32 defaut = 0;
    EXPECT_EQ(par_VarEnvListeCles(20, defaut), (QList<qint32>{5, 6, 7, 4}));
    EXPECT_EQ(defaut, 6);
    defaut = 9;
    par_VarEnvListeCles(20, defaut);
    EXPECT_EQ(defaut, 9); // a default given is kept
    EXPECT_TRUE(par_VarEnvListeCles(301, defaut).isEmpty());
    // Variable 8 has no rows in tbl_VarENV_lst, so its keys come from the program itself.
    EXPECT_EQ(par_VarEnvListeCles(8, defaut), (QList<qint32>{1, 3, 2}));
    EXPECT_EQ(par_VarEnvListeCles(6, defaut).size(), 8);
    PresenceProgBRENK_MR = PresenceProgBRENK_3D = true;
    // The two presence flags add four keys to the eight of variable 6.
    EXPECT_EQ(par_VarEnvListeCles(6, defaut).size(), 12);
    EXPECT_EQ(VarENV_ValeurParam(20), 6);

    const QList<VarEnvListeEntree> entries = par_VarEnvListe(20);
    ASSERT_EQ(entries.size(), 4);
    EXPECT_EQ(entries[0].iKey, 5);
    EXPECT_EQ(entries[0].mConditionDefaut, "[Largeur] > 1000");
    EXPECT_EQ(entries[0].mCondition, "Cond 5");
    // Key 4 was stored with owner 44, yet 0 is read for it; the same owner on variable 3 does come
    // through.
    EXPECT_EQ(entries[3].PtrIdOwner, 0); // owners are read for variables 2 and 3 only
    EXPECT_EQ(par_VarEnvListe(3).value(0).PtrIdOwner, 44);
    EXPECT_EQ(par_VarEnvListe(8).size(), 3);

    QList<qint32> keys = {99};
    par_VarEnvListeInterne(17, keys);
    EXPECT_EQ(keys.size(), 13);
    par_VarEnvListeInterne(18, keys);
    EXPECT_EQ(keys.size(), 13);
}

TEST_P(EnvironmentTest, value_texts_names_and_maintenance)
{
    auto desc = [](const char *origine, int id, int ligne, const char *texte) {
        return QVariantMap{
            {"tOrigine", origine}, {"Id", id}, {"IdLigne", ligne}, {"oLangue", 1}, {"tDescription", texte}};
    };
    // The origin depends on the variable: "SE" serves 301, "DC" and "DE" together serve 500. For a
    // list variable, "&E" is searched with the variable as Id and the key as IdLigne.
    lignes(Kind::Parametres, "tbl_DescId",
           {desc("SE", 5, 0, "Série 70"), desc("DC", 14, 0, "Chêne doré"), desc("DE", 14, 0, "Chêne doré veiné"),
            desc("&E", 20, 6, "Six vantaux")});
    lignes(Kind::Parametres, "tbl_VarENV", {definition(30, 2, 0, false)});
    // The doubled apostrophe is SQL's way to write one inside a text; the lookup by name below has
    // to cope with it too.
    sql(Kind::Parametres, "UPDATE tbl_VarENV SET tVarEnv = 'Côté d''ouverture' WHERE IdVarENV = 30");
    lignes(Kind::Projet, "tbl_Elevation",
           {{{"lIdCompteur", kItem}, {"PtrIdProjet", kProject}, {"iIdElevation", 1}, {"iVersionVE", 3}}});
    open();

    EXPECT_EQ(par_VarEnvValeurDescription(301, 5, false), "Série 70");
    // The first text is cut to eight characters, "Chêne do", and followed by the whole second one.
    // The flag only changes the separator, from " - " to "°°".
    EXPECT_EQ(par_VarEnvValeurDescription(500, 14, false), "Chêne do - Chêne doré veiné");
    EXPECT_EQ(par_VarEnvValeurDescription(500, 14, true), "Chêne do°°Chêne doré veiné");
    EXPECT_EQ(par_VarEnvValeurDescription(20, 6, false), "Six vantaux");
    EXPECT_EQ(par_VarEnvValeurDescription(6, 1, false), "");
    // Under this variant the second text is left out, separator included.
    setProgramVariant(Program::Lotcourier);
    EXPECT_EQ(par_VarEnvValeurDescription(500, 14, true), "Chêne do");

    EXPECT_EQ(par_VarEnvIdParNom("Côté d'ouverture"), 30);
    EXPECT_EQ(par_VarEnvIdParNom("Absente"), 0);
    EXPECT_TRUE(par_VarEnvExistent());
    EXPECT_EQ(VarENV_VersionVE(kItem), 3);
    EXPECT_EQ(VarENV_VersionVE(kItem + 1), 0);

    VarENV_DeleteValeurs("R", kItem);
    // Item 55 had five "R" rows of the six, so the one of item 56 stays; of the 13 rows in all, 8
    // remain.
    EXPECT_EQ(requete(Kind::Projet, "SELECT Count(*) FROM tbl_VariablesENV WHERE tOrigine = 'R'"), "1");
    EXPECT_EQ(requete(Kind::Projet, "SELECT Count(*) FROM tbl_VariablesENV"), "8");
}

TEST_P(EnvironmentTest, a_level_key_holding_a_placeholder_is_not_substituted_again)
{
    // The level "R%2" was substituted again by the owner's number: its rows
    // were never found and never deleted.
    lignes(Kind::Projet, "tbl_VariablesENV", {value("R%2", kItem, 10, 4), value("R%2", kItem, 11, 5)});
    open();
    VarENV_DeleteValeurs("R%2", kItem);
    EXPECT_EQ(requete(Kind::Projet, "SELECT Count(*) FROM tbl_VariablesENV WHERE tOrigine = 'R%2'"), "0");
    // The six "R" rows are all still there: the level was compared whole, not by its first letter.
    EXPECT_EQ(requete(Kind::Projet, "SELECT Count(*) FROM tbl_VariablesENV WHERE tOrigine = 'R'"), "6");
}

// Runs each test above once per access, with nomAcces naming the runs, so both ways of reaching
// the database must give the same results.
INSTANTIATE_TEST_SUITE_P(Acces, EnvironmentTest, dltest::lesDeuxAcces(), dltest::nomAcces);

} // namespace
