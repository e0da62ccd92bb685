// Dimension levels: the lists per side, the visible counts with the room of
// section-cut marks, the ranks, and the sort and search beneath them.
#include "drawing/DrawingConfig.h"
#include "drawing/dimensions/DimensionLevels.h"
#include "drawing/model/DrawingModel.h"

#include <gtest/gtest.h>

using namespace drawing;

namespace {

class DimensionLevelsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ResetDrawingConfig();
        ResetDimensionLevels();
        InitTablesDessin();
        ConfigDessin.bTraitCoupe = true;
    }
    void TearDown() override
    {
        ResetDrawingConfig();
        ResetDimensionLevels();
        InitTablesDessin();
    }
};

// A chained dimension of `kind` on `layer` whose first point is `ecart` from
// its anchor across its line (dy for kind 11, dx for kind 12), its third point
// at (level, 0) and its fourth at (0, -ecart), which must not decide the side;
// pointCount 0 gives none.
void chaine(qint16 kind, float level, float ecart = 1, qint16 layer = 1, int pointCount = 4)
{
    const qint32 i = AjoutePrimaire();
    Primaire &e = TablePrimaires[i];
    e.Nature = 21;
    e.Calque = layer;
    e.DebutChaine = AjouteCote();
    TableCotes[e.DebutChaine].TypeCote = kind;
    TableCotes[e.DebutChaine].IdElement = i;
    const float dx = kind == 12 ? ecart : 0, dy = kind == 12 ? 0 : ecart;
    const float xs[] = {dx, dx, level, 0, 0, 0, 0}, ys[] = {dy, dy, 0, -ecart, 0, 0, 0};
    for (int p = 0; p < pointCount; ++p) {
        const qint32 k = AjoutePointCote();
        TablePointsCotes[k] = {xs[p], ys[p], e.DebutChaine};
    }
}

void traitCoupe(float x1, float y1, float x2, float y2, qint16 layer = 6)
{
    Primaire &e = TablePrimaires[AjoutePrimaire()];
    e.Nature = 55;
    e.Calque = layer;
    e.X1 = x1, e.Y1 = y1, e.X2 = x2, e.Y2 = y2;
}

std::vector<qint32> niveaux(const ListeNiveaux &l)
{
    return std::vector<qint32>(l.niveaux.begin() + 1, l.niveaux.begin() + 1 + l.count);
}

struct Comptes {
    qint32 haut, bas, gauche, droite;
    bool operator==(const Comptes &) const = default;
};
Comptes comptes()
{
    Comptes c{};
    CompteNiveauxCotes(c.haut, c.bas, c.gauche, c.droite);
    return c;
}

} // namespace

TEST_F(DimensionLevelsTest, levelsAreListedPerSideSortedOnceAndRankedOutward)
{
    chaine(11, 3);
    chaine(11, 3);
    chaine(11, 1);
    CollecteNiveauxCotes();
    EXPECT_EQ(niveaux(NiveauxCotes.bas), (std::vector<qint32>{1, 3}));
    EXPECT_EQ(RangNiveauCote(11, false, 1), 2);
    EXPECT_EQ(RangNiveauCote(11, false, 3), 3);
    EXPECT_EQ(comptes(), (Comptes{0, 2, 0, 0}));

    // A vertical cut line takes the first level above and below.
    traitCoupe(50, 0, 50, 900);
    EXPECT_EQ(comptes(), (Comptes{1, 3, 0, 0}));
    EXPECT_EQ(RangNiveauCote(11, false, 1), 3);
    EXPECT_EQ(RangNiveauCote(11, false, 3), 4);
    EXPECT_EQ(RangNiveauCote(12, false, 1), 2) << "the left side has no cut marks";
    EXPECT_EQ(RangNiveauCote(3, false, 1), 0);

    // Hidden cut lines take no room.
    ConfigDessin.bTraitCoupe = false;
    EXPECT_EQ(comptes(), (Comptes{0, 2, 0, 0}));
}

TEST_F(DimensionLevelsTest, sideComesFromTheKindAndTheFirstPointsOffset)
{
    struct Case {
        const char *name;
        qint16 kind;
        float level, ecart;
        int points;
        ListeNiveaux NiveauxCotesDessin::*side;
        qint32 niveau;
    } cases[] = {
        {"kind 11 near", 11, 4, 0.5f, 4, &NiveauxCotesDessin::bas, 4},
        {"kind 11 far", 11, 4, -0.5f, 4, &NiveauxCotesDessin::haut, 4},
        {"kind 11 on its anchor", 11, 4, 0, 4, &NiveauxCotesDessin::haut, 4},
        {"kind 12 near", 12, 2.5f, 3, 4, &NiveauxCotesDessin::gauche, 2}, // halves to even
        {"kind 12 far", 12, 3.5f, -3, 4, &NiveauxCotesDessin::droite, 4},
        {"no points", 12, 7, -3, 0, &NiveauxCotesDessin::gauche, 2},
        {"three points", 11, 6, -3, 3, &NiveauxCotesDessin::haut, 6},
        {"one point", 12, 6, 2, 1, &NiveauxCotesDessin::gauche, 0},
        {"not a number", 11, std::numeric_limits<float>::quiet_NaN(), 1, 4, &NiveauxCotesDessin::bas, 0},
        {"huge", 11, 1e30f, 1, 4, &NiveauxCotesDessin::bas, 32767},
    };
    for (const Case &c : cases) {
        InitTablesDessin();
        chaine(c.kind, c.level, c.ecart, 1, c.points);
        chaine(5, 9); // another kind is no chained dimension
        CollecteNiveauxCotes();
        const ListeNiveaux &l = NiveauxCotes.*c.side;
        EXPECT_EQ(niveaux(l), std::vector<qint32>{c.niveau}) << c.name;
        EXPECT_EQ(
            NiveauxCotes.bas.count + NiveauxCotes.haut.count + NiveauxCotes.gauche.count + NiveauxCotes.droite.count, 1)
            << c.name;
    }
}

TEST_F(DimensionLevelsTest, hiddenLevelsAreListedButNotCountedNorRanked)
{
    CalqueVisible[2] = false;
    chaine(12, 5, 1, 2); // hidden: the first met at level 5 decides
    chaine(12, 5, 1, 1);
    chaine(12, 3, 1, 1);
    chaine(12, 8, 1, 40); // a layer outside the table counts as hidden
    CollecteNiveauxCotes();
    EXPECT_EQ(niveaux(NiveauxCotes.gauche), (std::vector<qint32>{3, 5, 8}));
    EXPECT_EQ(std::vector<qint32>(NiveauxCotes.gauche.calques.begin() + 1, NiveauxCotes.gauche.calques.end()),
              (std::vector<qint32>{-1, 0, 0}));
    EXPECT_EQ(comptes(), (Comptes{0, 0, 1, 0}));
    EXPECT_EQ(RangNiveauCote(12, false, 3), 2);
    EXPECT_EQ(RangNiveauCote(12, false, 5), 2) << "a hidden level takes the first level's place";
    EXPECT_EQ(RangNiveauCote(12, false, 6), 2) << "so does a level not listed";
    EXPECT_EQ(RangNiveauCote(12, true, 3), 2) << "the far side has no levels";

    // A horizontal cut line takes room on the left and right, and shifts ranks of kind 12.
    traitCoupe(0, 100, 900, 100.05f);
    traitCoupe(0, 0, 50, 50, 40); // not on a shown layer
    bool horizontal = false, autre = false;
    DetecteTraitsCoupe(horizontal, autre);
    EXPECT_TRUE(horizontal);
    EXPECT_FALSE(autre);
    EXPECT_EQ(comptes(), (Comptes{0, 0, 2, 1}));
    EXPECT_EQ(RangNiveauCote(12, false, 3), 3);
}

TEST(DimensionLevelSort, sortKeepsCompanionsAndEqualOrderAndSearchFindsOrNot)
{
    std::vector<qint32> valeurs{0, 5, 1, 4, 1, 9}, compagnons{0, 50, 10, 40, 11, 90};
    TriCouple(valeurs, compagnons, 4); // the fifth stays outside the sort
    EXPECT_EQ(valeurs, (std::vector<qint32>{0, 1, 1, 4, 5, 9}));
    EXPECT_EQ(compagnons, (std::vector<qint32>{0, 10, 11, 40, 50, 90}));

    const std::vector<qint32> tries{0, 2, 4, 6, 8, 10};
    struct Case {
        qint32 n, valeur, index;
    } cases[] = {{0, 2, -1}, {1, 2, 1},  {1, 4, -1},  {5, 2, 1},  {5, 10, 5},
                 {5, 6, 3},  {5, 7, -1}, {5, 11, -1}, {5, 1, -1}, {4, 10, -1}};
    for (const Case &c : cases)
        EXPECT_EQ(RechercheDichotomique(tries, c.n, c.valeur), c.index) << c.n << ' ' << c.valeur;
}
