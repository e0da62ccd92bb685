// Drawing configuration: loading a row of tbl_ConfigDessin (fallback to row 1,
// Null columns, the font check), the layer switches, and the restyling of a
// small model.
#include "drawing/DrawingConfig.h"
#include "drawing/model/DrawingModel.h"

#include "datalayer/project/ProjectDatabases.h"
#include "datalayer/schema/Fixture.h"
#include "platform/db/JetDatabase.h"

#include <gtest/gtest.h>

using namespace drawing;
using schema::Kind;

namespace {

// The names must match the columns of tbl_ConfigDessin exactly. A switch missing from this list
// would stay Null in the test rows instead of being 0, and a Null switch takes its built-in value,
// which is on for some of them, such as bCoteDormant.
const QStringList Interrupteurs = {"bCoteDormant", "bCoteTravDormant", "bPosTraverseDor", "bPosTraverseOuv",
                                   "bTraitCoupe",  "bNumTrou",         "bRepVitrage",     "bRefRemp",
                                   "bResultFab",   "bTraitThermique"};

// Every column of tbl_ConfigDessin but the key: Null unless given.
QVariantMap ligneConfig(qint32 id, const QVariantMap &valeurs)
{
    // The key and the name are always filled. The loop below then puts an explicit Null in each
    // style column, so a test names only the columns it cares about.
    QVariantMap row = {{"Id_ConfigDessin", id}, {"tNomConfigDessin", QString("Config %1").arg(id)}};
    for (const char *colonne : {"tPoliceCote",
                                "sPoliceTailleCote",
                                "bPoliceGrasCote",
                                "bPoliceItalCote",
                                "oPosCote",
                                "sDistCote",
                                "oTypeSymbole",
                                "sTailleSymbole",
                                "bTraitRappel",
                                "sLngTraitRappel",
                                "bCoteDormant",
                                "bCoteTravDormant",
                                "bPosTraverseDor",
                                "bPosTraverseOuv",
                                "tPolicePosTrav",
                                "sPoliceTaillePosTrav",
                                "bPoliceGrasPosTrav",
                                "bPoliceItalPosTrav",
                                "bTraitCoupe",
                                "bNumTrou",
                                "bRepVitrage",
                                "tPoliceNumTrou",
                                "sPoliceTailleNumTrou",
                                "bPoliceGrasNumTrou",
                                "bPoliceItalNumTrou",
                                "bRefRemp",
                                "tPoliceRefRemp",
                                "sPoliceTailleRefRemp",
                                "bRemEnCouleur",
                                "bDessinEnCouleur",
                                "bResultFab",
                                "bTraitThermique",
                                "sEpaisseurTrait",
                                "sEchelle",
                                "sLargeur",
                                "sHauteur"})
        row[colonne] = QVariant();
    // The given values go in last so that they replace the Nulls. Run before the loop above, they
    // would be wiped out.
    for (auto v = valeurs.cbegin(); v != valeurs.cend(); ++v)
        row[v.key()] = v.value();
    return row;
}

// Every switch off but those given.
QVariantMap interrupteurs(const QStringList &allumes)
{
    // Writes all ten switches, -1 for on and 0 for off. An explicit 0 matters because Null is not
    // off: bTraitCoupe left Null loads as true. A name in allumes that is not in Interrupteurs is
    // silently dropped.
    QVariantMap row;
    for (const QString &s : Interrupteurs)
        row[s] = allumes.contains(s) ? -1 : 0;
    return row;
}

// Gives each test two fresh database files, opened into the global connections CnDivers and
// CnProjet. The configuration, the layer flags and the drawing tables are globals too and outlive
// a test, so they are reset both before and after each one.
class DrawingConfigTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetDrawingConfig();
        InitTablesDessin();
        divers = fx.create(Kind::Divers);
        projet = fx.create(Kind::Projet);
        platform::DbError error;
        datalayer::CnDivers = platform::JetDatabase::openFile(divers, false, &error);
        datalayer::CnProjet = platform::JetDatabase::openFile(projet, false, &error);
        // A fatal failure here keeps the test body from running without its connections; TearDown
        // still runs.
        ASSERT_TRUE(datalayer::CnDivers && datalayer::CnProjet) << error.description.toStdString();
    }
    void TearDown() override
    {
        // The connections are released while fx still exists, since the fixture object is
        // destroyed only after TearDown.
        datalayer::CnDivers.reset();
        datalayer::CnProjet.reset();
        ResetDrawingConfig();
        InitTablesDessin();
    }
    void config(qint32 id, const QVariantMap &valeurs)
    {
        // The row is written through the fixture, by file path, after SetUp has already opened
        // that file. Each id may be used once per test, as it is the table's key.
        fx.insert(divers, "tbl_ConfigDessin", {ligneConfig(id, valeurs)});
    }

    schema::Fixture fx;
    QString divers, projet;
};

// Adds one primary element and returns its index in TablePrimaires. Natures 11, 12 and 21 also get
// a text row, reached through Lien, and 21 gets a dimension row as well, reached through
// DebutChaine. The starting values differ from the ones the restyling test loads, so a change, or
// the lack of one, can be seen.
qint32 element(qint16 nature, qint16 calque, qint16 style = 0, float largeur = 0.7f)
{
    const qint32 i = AjoutePrimaire();
    Primaire &e = TablePrimaires[i];
    e.Nature = nature;
    e.Calque = calque;
    e.Style = style;
    e.Largeur = largeur;
    if (nature == 11 || nature == 12 || nature == 21) {
        e.Lien = AjouteTexte();
        TexteDessin &t = TableTextes[e.Lien];
        t.IdElement = i;
        t.Police = "Courier";
        // No configuration in these tests uses -50 or Courier, so a text that still has them was
        // not restyled.
        t.Taille = -50;
        t.Gras = 1;
        t.Italique = 1;
        t.Texte = "1";
    }
    if (nature == 21) {
        // For nature 21, DebutChaine holds an index into TableCotes.
        e.DebutChaine = AjouteCote();
        CoteDessin &c = TableCotes[e.DebutChaine];
        c.IdElement = i;
        c.TypeSymbole = 1;
        c.TailleSymbole = 9;
        c.PositionTexte = 2;
        c.LongueurRappel = 7;
        c.TraitRappel = 0;
    }
    return i;
}

} // namespace

TEST_F(DrawingConfigTest, aRowIsLoadedAndItsFontsChecked)
{
    // Starts from all switches at 0 except two, then adds the style columns. The four fonts cover
    // the cases of the font check: a match despite case and a trailing space, another font, an
    // empty name and a mere fragment.
    QVariantMap v = interrupteurs({"bCoteDormant", "bRefRemp"});
    v.insert({{"tPoliceCote", "arial "},
              {"tPolicePosTrav", "Times New Roman"},
              {"tPoliceNumTrou", ""},
              {"tPoliceRefRemp", "IAL"}, // a part of "Arial" is no allowed font
              {"sPoliceTailleCote", 2.5},
              {"bPoliceGrasCote", -1},
              {"bPoliceItalCote", 0},
              {"oPosCote", 2},
              {"sDistCote", 4.25},
              {"oTypeSymbole", 8},
              {"sTailleSymbole", 1.5},
              {"bTraitRappel", -1},
              {"sLngTraitRappel", 12},
              {"sPoliceTaillePosTrav", 2},
              {"sPoliceTailleNumTrou", 3},
              {"sPoliceTailleRefRemp", 4},
              {"bPoliceItalNumTrou", -1},
              {"bRemEnCouleur", 0},
              {"bDessinEnCouleur", -1},
              {"sEpaisseurTrait", 0.35},
              {"sEchelle", 20},
              {"sLargeur", 9},
              {"sHauteur", 12}});
    // Row 1 has its switches off and its styles Null, so the fallback further down can be told
    // apart from row 7.
    config(1, interrupteurs({}));
    config(7, v);

    ChargeConfigDessin(7);
    // This is a reference to the global, so it follows each later load. The checks on row 7
    // therefore come before the next ChargeConfigDessin.
    const ConfigurationDessin &c = ConfigDessin;
    EXPECT_EQ(c.tPoliceCote, "arial "); // allowed, kept as stored
    EXPECT_EQ(c.tPolicePosTrav, "Arial");
    EXPECT_EQ(c.tPoliceNumTrou, "Arial");
    EXPECT_EQ(c.tPoliceRefRemp, "Arial");
    EXPECT_FLOAT_EQ(c.sPoliceTailleCote, 2.5f);
    EXPECT_TRUE(c.bPoliceGrasCote);
    EXPECT_FALSE(c.bPoliceItalCote);
    EXPECT_EQ(c.oPosCote, 2);
    EXPECT_FLOAT_EQ(c.sDistCote, 4.25f);
    EXPECT_EQ(c.oTypeSymbole, 8);
    EXPECT_FLOAT_EQ(c.sTailleSymbole, 1.5f);
    EXPECT_TRUE(c.bTraitRappel);
    EXPECT_FLOAT_EQ(c.sLngTraitRappel, 12);
    EXPECT_FLOAT_EQ(c.sPoliceTaillePosTrav, 2);
    EXPECT_FLOAT_EQ(c.sPoliceTailleNumTrou, 3);
    EXPECT_FLOAT_EQ(c.sPoliceTailleRefRemp, 4);
    EXPECT_TRUE(c.bPoliceItalNumTrou);
    EXPECT_FALSE(c.bRemEnCouleur);
    EXPECT_TRUE(c.bDessinEnCouleur);
    EXPECT_FLOAT_EQ(c.sEpaisseurTrait, 0.35f);
    EXPECT_FLOAT_EQ(c.sEchelle, 20);
    EXPECT_FLOAT_EQ(c.sLargeur, 9);
    EXPECT_FLOAT_EQ(c.sHauteur, 12);
    // Layer 1 follows bCoteDormant and layer 8 follows bRefRemp, the two switches set in row 7.
    // Layer 2 follows bCoteTravDormant, which is 0.
    EXPECT_TRUE(CalqueVisible[1] && CalqueVisible[8]);
    EXPECT_FALSE(CalqueVisible[2]);

    // A missing configuration takes row 1; without row 1 the values stay.
    ChargeConfigDessin(9);
    EXPECT_FLOAT_EQ(ConfigDessin.sDistCote, 3.5f); // row 1's Null takes the built-in value
    // Row 1 has bCoteDormant at 0, so layer 1, shown by row 7, is hidden again: the fallback
    // updates the layers as well as the values.
    EXPECT_FALSE(CalqueVisible[1]);
    // Row 7 is loaded again before the table is emptied, so that the state held is neither row 1's
    // nor the built-in one. Keeping 4.25 then proves that a load that finds no row changes
    // nothing.
    ChargeConfigDessin(7);
    fx.exec(divers, "DELETE FROM tbl_ConfigDessin");
    ChargeConfigDessin(7);
    EXPECT_FLOAT_EQ(ConfigDessin.sDistCote, 4.25f);
    EXPECT_TRUE(CalqueVisible[1]);
}

// Row 3 is the only row in the table, so none of the expected values can come from row 1.
TEST_F(DrawingConfigTest, aNullColumnTakesTheBuiltInValue)
{
    // Only the key and the name: every style column Null.
    config(3, {});
    ChargeConfigDessin(3);
    const ConfigurationDessin &c = ConfigDessin;
    EXPECT_EQ(c.tPoliceCote, "Arial");
    EXPECT_FLOAT_EQ(c.sPoliceTailleCote, 3);
    EXPECT_FLOAT_EQ(c.sDistCote, 3.5f);
    EXPECT_EQ(c.oTypeSymbole, 5);
    EXPECT_TRUE(c.bTraitRappel);
    EXPECT_FLOAT_EQ(c.sLngTraitRappel, 2);
    EXPECT_TRUE(c.bCoteDormant); // configuration 3 itself shows none, but its Null is the default's
    EXPECT_TRUE(c.bTraitCoupe);
    EXPECT_TRUE(c.bNumTrou);
    EXPECT_FALSE(c.bRepVitrage);
    EXPECT_TRUE(c.bDessinEnCouleur);
    EXPECT_FLOAT_EQ(c.sEpaisseurTrait, 0.1f);
    EXPECT_FLOAT_EQ(c.sEchelle, 1);
    EXPECT_FLOAT_EQ(c.sLargeur, 6);
    EXPECT_FLOAT_EQ(c.sHauteur, 6);
}

TEST_F(DrawingConfigTest, eachSwitchShowsItsLayerAndGlazingMarksHideHoleNumbers)
{
    // Each case lists the switches turned on and the switchable layers that must then be shown.
    // Together bNumTrou and bRepVitrage show only layer 21, because the glazing marks suppress
    // layer 7 even though its own switch is on.
    struct Case {
        QStringList allumes;
        QList<int> calques; // the switchable layers shown
    } cases[] = {
        {{}, {}},
        {{"bCoteDormant"}, {1}},
        {{"bCoteTravDormant"}, {2}},
        {{"bPosTraverseDor"}, {4}},
        {{"bPosTraverseOuv"}, {5}},
        {{"bTraitCoupe"}, {6}},
        {{"bNumTrou"}, {7}},
        {{"bRepVitrage"}, {21}},
        {{"bNumTrou", "bRepVitrage"}, {21}},
        {{"bRefRemp"}, {8}},
        {{"bResultFab"}, {9}},
        {{"bTraitThermique"}, {22}},
    };
    // The other layers from 0 to 22, that is 0, 3 and 10 to 20, have no switch and must stay shown
    // in every case.
    const QList<int> commutables = {1, 2, 4, 5, 6, 7, 8, 9, 21, 22};
    // Each case inserts and loads its own row, from id 10 up, so no key is used twice. The id
    // moves on only after the load.
    qint32 id = 10;
    for (const Case &c : cases) {
        config(id, interrupteurs(c.allumes));
        ChargeConfigDessin(id++);
        for (int calque = 0; calque <= 22; ++calque) {
            // With bNumTrou and bRepVitrage on, layer 7 is switchable but not listed, so hidden is
            // expected; layer 21 is listed and layer 3 has no switch, so both are expected shown.
            const bool attendu = !commutables.contains(calque) || c.calques.contains(calque);
            EXPECT_EQ(CalqueVisible[size_t(calque)], attendu)
                << c.allumes.join(',').toStdString() << " layer " << calque;
            EXPECT_EQ(EstCalqueVisible(calque), attendu);
        }
    }
    // Layer numbers outside 0 to 22, negative ones included, must be answered with false.
    for (int calque : {-1, 23, 255, 32767})
        EXPECT_FALSE(EstCalqueVisible(calque)) << calque;
}

TEST_F(DrawingConfigTest, restylingTouchesShownTextsDimensionsAndSolidLinesOnly)
{
    // Both bNumTrou and bRepVitrage are on, so layer 21 is shown and layer 7 hidden.
    // tPoliceRefRemp is left out of the values below and so stays Null.
    QVariantMap v = interrupteurs({"bCoteDormant", "bPosTraverseDor", "bRefRemp", "bRepVitrage", "bNumTrou"});
    v.insert({{"tPoliceCote", "Arial"},
              {"sPoliceTailleCote", 2.5},
              {"bPoliceGrasCote", 0},
              {"bPoliceItalCote", -1},
              {"oPosCote", 1},
              {"oTypeSymbole", 4},
              {"sTailleSymbole", 2},
              {"bTraitRappel", -1},
              {"sLngTraitRappel", 3},
              {"tPolicePosTrav", "arial"},
              {"sPoliceTaillePosTrav", 2},
              {"bPoliceGrasPosTrav", 0},
              {"bPoliceItalPosTrav", 0},
              {"tPoliceNumTrou", "Arial"},
              {"sPoliceTailleNumTrou", 4},
              {"bPoliceGrasNumTrou", -1},
              {"bPoliceItalNumTrou", 0},
              {"sPoliceTailleRefRemp", 5},
              {"sEpaisseurTrait", 0.25}});
    config(2, v);
    fx.insert(projet, "tbl_Projet", {{{"IdProjet", 5}}});
    // Both rows share project 5 and structure 2 and differ only in the elevation. Finding "V12"
    // later shows that the elevation takes part in the lookup.
    fx.insert(projet, "tbl_Elevation_Details",
              {{{"PtrIdProjet", 5}, {"iPtrIdElevation", 3}, {"iStructure", 2}, {"tValeurReperage", "V12"}},
               {{"PtrIdProjet", 5}, {"iPtrIdElevation", 4}, {"iStructure", 2}, {"tValeurReperage", "other item"}}});
    // The load must come before AppliqueConfigDessin, which works from the loaded configuration
    // and its layer flags.
    ChargeConfigDessin(2);

    const qint32 ligne = element(1, 0);
    // Style 1 is not a solid line, so its width must stay at 0.7.
    const qint32 tirets = element(1, 0, 1);
    const qint32 cachee = element(1, 9); // fabrication results hidden
    // Layer 40 lies beyond the layer flags and counts as not shown, so this line keeps its width.
    const qint32 horsTable = element(1, 40);
    const qint32 posTrav = element(11, 4);
    const qint32 refRemp = element(11, 8);
    const qint32 numTrou = element(11, 7); // hidden by the glazing marks
    const qint32 reperage = element(11, 21);
    TableTextes[TablePrimaires[reperage].Lien].Texte = "2.4 A"; // structure 2
    // The text "9 " set below refers to structure 9, which has no row in tbl_Elevation_Details, so
    // the mark must end up empty rather than keep its old text.
    const qint32 sansReperage = element(12, 21);
    TableTextes[TablePrimaires[sansReperage].Lien].Texte = "9 ";
    // Layer 3 is shown but has no text style in the configuration, so this text must stay as it
    // was. The dimension coteCalque3 checks the same for nature 21.
    const qint32 autreTexte = element(11, 3);
    const qint32 cote = element(21, 1);
    const qint32 coteCalque3 = element(21, 3);
    // A text element whose row is missing is left alone, not another row.
    const qint32 sansLigne = element(11, 4);
    TablePrimaires[sansLigne].Lien = 999;

    // The arguments are the project and the elevation, matching PtrIdProjet 5 and iPtrIdElevation
    // 3 of the first detail row.
    AppliqueConfigDessin(5, 3);

    // Returns a copy of the element's text row as it is at the time of the call. Use it only for
    // elements whose Lien is valid: not for the plain lines, nor for sansLigne.
    auto texte = [](qint32 i) { return TableTextes[TablePrimaires[i].Lien]; };
    EXPECT_FLOAT_EQ(TablePrimaires[ligne].Largeur, 0.25f);
    EXPECT_FLOAT_EQ(TablePrimaires[tirets].Largeur, 0.7f);
    EXPECT_FLOAT_EQ(TablePrimaires[cachee].Largeur, 0.7f);
    EXPECT_FLOAT_EQ(TablePrimaires[horsTable].Largeur, 0.7f);

    EXPECT_EQ(texte(posTrav).Police, "arial");
    EXPECT_FLOAT_EQ(texte(posTrav).Taille, 2);
    EXPECT_EQ(texte(posTrav).Gras, 0);
    EXPECT_EQ(texte(posTrav).Italique, 0);

    EXPECT_EQ(texte(refRemp).Police, "Arial"); // Null font: built-in, then checked
    EXPECT_FLOAT_EQ(texte(refRemp).Taille, 5);
    EXPECT_EQ(texte(refRemp).Gras, 1); // bold and italic stay
    EXPECT_EQ(texte(refRemp).Italique, 1);

    // Layer 7 is hidden, so the hole number keeps the font and size given by element(), although
    // the configuration has a style for it.
    EXPECT_EQ(texte(numTrou).Police, "Courier");
    EXPECT_FLOAT_EQ(texte(numTrou).Taille, -50);

    EXPECT_EQ(texte(reperage).Texte, "V12");
    EXPECT_EQ(texte(reperage).Police, "Arial");
    // The glazing marks take the hole number style: size 4, bold and not italic.
    EXPECT_FLOAT_EQ(texte(reperage).Taille, 4);
    EXPECT_EQ(texte(reperage).Gras, 1);
    EXPECT_EQ(texte(reperage).Italique, 0);
    EXPECT_EQ(texte(sansReperage).Texte, "");

    EXPECT_EQ(texte(autreTexte).Police, "Courier");
    EXPECT_EQ(texte(autreTexte).Texte, "1");

    EXPECT_EQ(texte(cote).Police, "Arial");
    EXPECT_FLOAT_EQ(texte(cote).Taille, 2.5f);
    EXPECT_EQ(texte(cote).Gras, 0);
    // The column holds -1, but the text row stores the flag as 1.
    EXPECT_EQ(texte(cote).Italique, 1);
    // The dimension's symbol and extension line settings are in its TableCotes row, apart from the
    // text style checked above.
    const CoteDessin &c = TableCotes[TablePrimaires[cote].DebutChaine];
    EXPECT_EQ(c.TypeSymbole, 4);
    EXPECT_FLOAT_EQ(c.TailleSymbole, 2);
    EXPECT_EQ(c.PositionTexte, 1);
    EXPECT_FLOAT_EQ(c.LongueurRappel, 3);
    // Only a nonzero flag is required, not a particular value.
    EXPECT_NE(c.TraitRappel, 0);

    // A dimension on layer 3 keeps both its text style and its dimension row: 1, 9, 2, 7 and 0 are
    // the values element() gave it.
    const CoteDessin &c3 = TableCotes[TablePrimaires[coteCalque3].DebutChaine];
    EXPECT_EQ(texte(coteCalque3).Police, "Courier");
    EXPECT_EQ(c3.TypeSymbole, 1);
    EXPECT_FLOAT_EQ(c3.TailleSymbole, 9);
    EXPECT_EQ(c3.PositionTexte, 2);
    EXPECT_FLOAT_EQ(c3.LongueurRappel, 7);
    EXPECT_EQ(c3.TraitRappel, 0);
}
