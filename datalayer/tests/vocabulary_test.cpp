// The vocabulary: keys and fallbacks of the label routines, short and long
// forms, the member sides derived from single-precision angles, and the
// packed codes.
#include "support/ProjectDbTest.h"

#include "datalayer/descriptions/MemberSides.h"
#include "datalayer/startup/ObjectCodes.h"
#include "datalayer/parameters/ParameterDatabase.h"
#include "datalayer/descriptions/Vocabulary.h"
#include "datalayer/schema/DatabaseWriter.h"
#include "framework/Angles.h"
#include "framework/StartupState.h"
#include "platform/os/ProgramEnd.h"
#include "platform/os/tests/QtPrinters.h"
#include "tools/noxinstall/CaptionRows.h"

#include <QSqlDatabase>
#include <QSqlQuery>

#include <cmath>
#include <functional>

using namespace datalayer;
using schema::Kind;

namespace {

// The key must be spelled exactly as the label routines ask for it: "Haut" and "@Haut" are two
// rows, the long and the short form of one side.
QVariantMap caption(const QString &key, const QString &wording)
{
    return {{"tRefTraduction", key}, {"tTraduction", wording}, {"tFonctionLogiciel", "I"}};
}

// Labels read in English, so that a translated key and an untranslated one
// tell apart.
class VocabularyTest : public dltest::ProjectDbTest
{
protected:
    void SetUp() override
    {
        // The base comes first: it creates the empty captions file and sets LangueEcran to 1,
        // which would undo the 5 set below.
        ProjectDbTest::SetUp();
        // Some keys used by the tests, such as "Renforts" and "Type ouverture non-reconnu", have
        // no row here on purpose: their labels must come back in French, as written in the code.
        lignes(Kind::Captions, "tbl_ENG_GBR",
               {caption("Etat Fabrique(Optimisation Differee)", "Made (deferred optimisation)"),
                caption("exterieur", "outward"), caption("Ouv:Double porte exterieur", "Double door outward"),
                caption("Lames", "Slats"), caption("Profils", "Profiles"), caption("Aucun", "None"),
                caption("Evenements", "Events"), caption("Variables", "Variables"),
                caption("Regroupements", "Groupings"), caption("Haut", "Top"), caption("@Haut", "T"),
                caption("Volet", "Shutter"), caption("Modele", "Model"), caption("Niveau", "Level")});
        framework::LangueEcran = 5;
    }
};

// One row of the label table. The label is held as a function so that routines with different
// names and arguments fit in the same list.
struct LabelCase {
    const char *what;
    std::function<QString()> label;
    QString expected;
};

TEST_F(VocabularyTest, labels_their_fallbacks_and_their_forms)
{
    // The second argument picks the form. Opening 20 with 0 looks up "exterieur" and gives
    // "outward"; with -1 it looks up "Ouv:Double porte exterieur", so a non-zero value of either
    // sign means short. For calculations, 1 puts the category and ": " in front even when one or
    // both are empty, hence ": Slats" and ": ". Compound labels are translated part by part, as in
    // "Events + Variables (Groupings)", followed by an untranslated "Sur remplissage".
    const QList<LabelCase> cases = {
        {"unknown state shows the word and the code untranslated", [] { return sai_EtatLibelle(42); }, "Etat 42"},
        {"known state", [] { return sai_EtatLibelle(31); }, "Made (deferred optimisation)"},
        {"opening 20 long form", [] { return par_TypeOuvertureLibelle(20, 0); }, "outward"},
        {"opening 20 short form", [] { return par_TypeOuvertureLibelle(20, -1); }, "Double door outward"},
        {"opening 4 long form", [] { return par_TypeOuvertureLibelle(4, 0); }, "Type ouverture non-reconnu"},
        {"opening 4 short form", [] { return par_TypeOuvertureLibelle(4, 1); }, "Type ouverture non-reconnu"},
        {"opening without a short key", [] { return par_TypeOuvertureLibelle(6, 1); }, "Ouv:Translation"},
        {"unknown frame type", [] { return par_TypeChassisLibelle(13); }, "Type ouverture non-reconnu"},
        {"calculation with its category", [] { return par_TypeCalculLibelle(24, 1); }, ": Slats"},
        {"calculation without label or category", [] { return par_TypeCalculLibelle(13, 1); }, ": "},
        {"calculation without label", [] { return par_TypeCalculLibelle(13, 0); }, ""},
        {"category of profiles", [] { return par_TypeCalculLibelle(14, 1); }, "Profiles: De cremone"},
        {"category of groupings", [] { return par_TypeCalculLibelle(111, 1); },
         "Events + Variables (Groupings): Sur remplissage"},
        {"family 0 singular", [] { return par_FamilleArticleLibelle(0, 0); }, "Profiles"},
        {"family 0 ignores the plural flag", [] { return par_FamilleArticleLibelle(0, 1); }, "Profiles"},
        {"family 1 plural", [] { return par_FamilleArticleLibelle(1, 1); }, "Renforts"},
        {"unknown family", [] { return par_FamilleArticleLibelle(4, 1); }, ""},
        {"compound category", [] { return par_CategorieElementLibelle(6); }, "Shutter (Model)"},
        {"tariff type 0", [] { return div_TypeTarifNom(0, 0); }, "None"},
        {"tariff type 0 in brackets", [] { return div_TypeTarifNom(0, 1); }, "[None]"},
        {"tariff type 1 ignores the brackets", [] { return div_TypeTarifNom(1, 1); }, "L & H"},
        {"unlisted code", [] { return sai_ServiceLibelle(0); }, ""},
        {"item kind outside the table", [] { return par_TypeElementLibelle(4); }, ""},
        {"side, long form", [] { return fab_CoteLibelle(CoteHaut); }, "Top"},
        {"side, short form", [] { return fab_CoteLibelleCourt(CoteHaut); }, "T"},
        {"transom, short form untranslated", [] { return fab_CoteLibelleCourt(TraverseEnAngle); }, "@EA"},
        {"not a side", [] { return fab_CoteLibelle(5); }, ""},
    };
    // EXPECT and not ASSERT, so one wrong label does not hide the others; `what` names the failing
    // row.
    for (const LabelCase &c : cases)
        EXPECT_EQ(c.label(), c.expected) << c.what;
}

TEST_F(VocabularyTest, an_unforeseen_variable_type_names_the_routine_and_ends_the_program)
{
    EXPECT_EQ(TexteTypeVar(3), "Liste");
    EXPECT_THROW(TexteTypeVar(5), platform::ProgramEnded);
    EXPECT_THROW(TexteTypeVarUser(0), platform::ProgramEnded);
    // Each of the two ends passed through the hook set in SetUp, and each showed one message
    // before it, whose text is only the routine's name.
    EXPECT_EQ(fins, 2);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].endsWith("|TexteTypeVar"));
    EXPECT_TRUE(messages[1].endsWith("|TexteTypeVarUser"));
}

TEST_F(VocabularyTest, a_level_is_named_by_its_description_else_by_its_number)
{
    // Level 2 is found under Id 250002, in the language set in SetUp (5). Level 3 has no row, so
    // its label is built from the caption of "Niveau" and the number: "Level 3".
    lignes(Kind::Parametres, "tbl_DescId",
           {{{"tOrigine", "VE"}, {"Id", 250002}, {"oLangue", 5}, {"tDescription", "Project level"}}});
    ouvrirParametres();
    EXPECT_EQ(par_NiveauLibelle(2), "Project level");
    EXPECT_EQ(par_NiveauLibelle(3), "Level 3");
}

// A key missing from the installation's captions shows in French in every
// other language.
TEST(VocabularyCaptionsTest, every_key_of_the_vocabulary_is_in_the_installations_captions)
{
    // The fixture only lends its folder here. The rows come from the installer's own writer and
    // not from a test's list, so the check covers what an installation receives.
    schema::Fixture fx;
    const QString path = fx.dir() + "Captions_NOX.MDB";
    ASSERT_TRUE(schema::createDatabase(Kind::Captions, path));
    {
        schema::DatabaseWriter writer;
        ASSERT_TRUE(writer.open(path));
        ASSERT_TRUE(writer.begin());
        ASSERT_TRUE(noxinstall::writeCaptionRows(writer)) << writer.lastError().toStdString();
        // The rows are read below through another connection, which sees them only once they are
        // committed.
        ASSERT_TRUE(writer.commit());
    }
    QStringList missing;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "captions-check");
        db.setDatabaseName(path);
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        query.prepare("SELECT Count(*) FROM tbl_FRA_BEL WHERE tRefTraduction = ?");
        const QStringList keys = vocabularyCaptionKeys();
        // Guards the loop: with an empty or badly shortened key list it would find nothing missing
        // and pass. The number is a floor, not the exact count.
        EXPECT_GT(keys.size(), 150);
        for (const QString &key : keys) {
            query.addBindValue(key);
            // Exactly one row is required, so a key present twice is reported along with the
            // absent ones.
            if (!query.exec() || !query.next() || query.value(0).toInt() != 1)
                missing << key;
        }
    }
    // Runs after the block that held the query and the connection, since Qt warns when a
    // connection still in use is removed.
    QSqlDatabase::removeDatabase("captions-check");
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
}

// The member-side thresholds are the single values of k x pi / 4; a member
// exactly on one belongs to the side below it in counter-clockwise order.
TEST(MemberSidesTest, sides_and_transoms_from_single_precision_angles)
{
    // Computed in double and then narrowed to float, because the thresholds are single-precision
    // values; a double would fall slightly to one side of them.
    const auto quarter = [](int k) { return float(k * framework::PiKav / 4.0); };
    // `above` and `below` move by one representable float, the smallest step there is, so the
    // cases test the comparison itself (< against <=) and not a tolerance.
    const auto above = [](float a) { return std::nextafter(a, 10.0f); };
    const auto below = [](float a) { return std::nextafter(a, -10.0f); };
    // The four exact thresholds go to the bottom (1 and 7 quarters) and the top (3 and 5). The
    // right and left sides hold only what lies strictly between: right starts one step above
    // quarter 1 and ends one step below quarter 3. A negative angle such as -0.5 is accepted too
    // and is a bottom.
    const QList<std::pair<float, int>> sides = {
        {-0.5f, CoteBas},
        {0.0f, CoteBas},
        {quarter(1), CoteBas},
        {above(quarter(1)), CoteDroit},
        {below(quarter(3)), CoteDroit},
        {quarter(3), CoteHaut},
        {quarter(5), CoteHaut},
        {above(quarter(5)), CoteGauche},
        {below(quarter(7)), CoteGauche},
        {quarter(7), CoteBas},
    };
    for (const auto &[angle, side] : sides)
        EXPECT_EQ(fab_CoteDepuisAngle(angle), side) << angle;

    // Only the exact values count as horizontal (0 and 4 quarters) or vertical (2 and 6); a single
    // float step above 4 quarters is already an angled transom.
    const QList<std::pair<float, int>> transoms = {
        {0.0f, TraverseHorizontale},     {quarter(4), TraverseHorizontale},    {quarter(2), TraverseVerticale},
        {quarter(6), TraverseVerticale}, {above(quarter(4)), TraverseEnAngle}, {quarter(1), TraverseEnAngle},
    };
    for (const auto &[angle, transom] : transoms)
        EXPECT_EQ(fab_OrientationTraverse(angle), transom) << angle;
}

TEST(MemberSidesTest, transoms_and_glazing_bar_profiles_get_a_transom_code)
{
    // The object codes are globals of the process: reset first so that values left by another test
    // cannot match, and again at the end so that these do not leak.
    resetObjectCodes();
    CodeTraversesDormant = 3;
    CodeTraversesOuvrant = 6;
    CodePTB = 22;
    CodeProfilPTB = 2201;
    const float vertical = float(framework::PiKav / 2.0);
    // 305 and 601 belong to groups 3 and 6, the two transom groups, so the angle gives an
    // orientation. For the glazing bars the whole code must match: 2201 does, while 2202 only
    // shares group 22 and is treated as a side, like 101.
    EXPECT_EQ(fab_PositionMembre(305, vertical), TraverseVerticale);
    EXPECT_EQ(fab_PositionMembre(601, 0.0f), TraverseHorizontale);
    EXPECT_EQ(fab_PositionMembre(2201, 0.0f), TraverseHorizontale);
    EXPECT_EQ(fab_PositionMembre(2202, 0.0f), CoteBas); // another profile of the glazing-bar group
    EXPECT_EQ(fab_PositionMembre(101, vertical), CoteDroit);
    resetObjectCodes();
}

TEST(PackedCodeTest, units_and_tens)
{
    // From 100 on, the expected values take a hundred off once and do not keep just the last two
    // digits: 123 leaves 23, so 3 and 2, and 255 leaves 155, so 5 units and 15 tens.
    const QList<std::tuple<int, int, int>> cases = {{0, 0, 0}, {9, 9, 9}, {100, 0, 0}, {123, 3, 2}, {255, 5, 15}};
    for (const auto &[code, units, tens] : cases) {
        // Starting at -1 makes an output that was never written fail, even where 0 is expected.
        int u = -1, t = -1;
        par_DecomposeCode(code, u, t);
        EXPECT_EQ(u, units) << code;
        EXPECT_EQ(t, tens) << code;
    }
}

} // namespace
