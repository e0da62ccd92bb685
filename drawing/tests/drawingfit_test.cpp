// Extents and fit of a drawing into its box: the scale and origin of a known
// drawing in a 9 cm box, the bands of the dimension levels, boxes too small
// for their bands, drawings without size, and arcs' extents.
#include "drawing/DrawingExtents.h"
#include "drawing/DrawingFit.h"
#include "drawing/model/PlaneGeometry.h"

#include "support/RecordingCanvas.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace drawing;

namespace {

// Appends one straight element (nature 1) and returns its row. The row number fills both the first
// and third fields, so the segment stands alone and is not chained to a neighbour.
qint32 ligne(float x1, float y1, float x2, float y2, qint16 calque = 3)
{
    const qint32 n = AjoutePrimaire();
    TablePrimaires[n] = Primaire{n, 0, n, x1, y1, x2, y2, 0.1f, 1, 1, calque, 0};
    return n;
}

// An arc takes two rows, nature 7 for its start and 10 for its end. Both hold the centre as first
// point and the first row's number as their link, so the pair must be added in this order. Angles
// are in degrees, counterclockwise with y upwards.
void arc(float cx, float cy, float r, double degresDebut, double degresFin)
{
    const double a = degresDebut * PiDessin / 180, b = degresFin * PiDessin / 180;
    const qint32 n = AjoutePrimaire();
    TablePrimaires[n] =
        Primaire{n, 0, n, cx, cy, cx + r * float(std::cos(a)), cy + r * float(std::sin(a)), 0.1f, 1, 7, 3, 0};
    const qint32 m = AjoutePrimaire();
    TablePrimaires[m] =
        Primaire{n, 0, n, cx, cy, cx + r * float(std::cos(b)), cy + r * float(std::sin(b)), 0.1f, 1, 10, 3, 0};
}

// A 1000 x 2000 mm outline whose lower left corner is (x0, 0).
void rectangle(float x0 = 0)
{
    ligne(x0, 0, x0 + 1000, 0);
    ligne(x0 + 1000, 0, x0 + 1000, 2000);
    ligne(x0 + 1000, 2000, x0, 2000);
    ligne(x0, 2000, x0, 0);
}

// Levels count from 1, hence the n + 1 entries with index 0 left unused. A layer of -1 ties a
// level to no layer, so it counts as visible.
void niveauxBas(int n)
{
    ListeNiveaux &bas = NiveauxCotes.bas;
    bas.count = n;
    bas.niveaux.assign(size_t(n) + 1, 0);
    bas.calques.assign(size_t(n) + 1, -1);
    for (int k = 1; k <= n; ++k)
        bas.niveaux[size_t(k)] = k;
}

struct Fit : ::testing::Test {
    drawingtest::DrawingOnCanvas d;
    float largeur = 0, hauteur = 0;
    // The box is square, with its upper left corner at page units (1440, 2000). The used size
    // comes back in largeur and hauteur, bands included.
    bool fit(float boxMm, float plafond = 1)
    {
        return CalculEchelleCadrage(1440, 2000, boxMm, boxMm, plafond, largeur, hauteur);
    }
};

TEST_F(Fit, knownDrawingInANineCentimetreBoxGivesItsScaleOriginAndUsedSize)
{
    rectangle();
    ASSERT_TRUE(fit(90));
    // A side without dimensions keeps a 0.1 mm band, so 89.8 mm remain for 2000 mm: scale 0.0449.
    // The height decides, since the width alone would allow twice that.
    EXPECT_FLOAT_EQ(EchelleCourante, (90 - 0.2f) / 2000);
    EXPECT_NEAR(largeur, 45.1, 1e-4);
    EXPECT_NEAR(hauteur, 90, 1e-4);
    // The least x at the left band's inner edge, the greatest y at the top band's.
    EXPECT_EQ(OrigineX, 1440 + qRound(0.1 / MmParUnite));
    // Page y grows downwards, so the drawing's y = 0 lies at the bottom: 0.1 + 89.8 = 89.9 mm
    // below the top of the box.
    EXPECT_EQ(OrigineY, 2000 + qRound((0.1 + 0.0449 * 2000) / MmParUnite));
    qint32 X = 0, Y = 0;
    ASSERT_TRUE(PointVersPage(1000, 0, X, Y));
    EXPECT_NEAR(X, 1440 + (0.1 + 44.9) / MmParUnite, 1);
    EXPECT_NEAR(Y, 2000 + (90 - 0.1) / MmParUnite, 1);
}

TEST_F(Fit, aDrawingAwayFromTheOriginStillStartsAtTheLeftBand)
{
    rectangle(100);
    ASSERT_TRUE(fit(90));
    qint32 X = 0, Y = 0;
    ASSERT_TRUE(PointVersPage(100, 2000, X, Y));
    EXPECT_EQ(X, 1440 + qRound(0.1 / MmParUnite));
    EXPECT_EQ(Y, 2000 + qRound(0.1 / MmParUnite));
}

TEST_F(Fit, bandsGrowWithTheVisibleDimensionLevels)
{
    ConfigDessin.sDistCote = 3.5f;
    ConfigDessin.sPoliceTailleCote = 3;
    rectangle();
    niveauxBas(2);
    ASSERT_TRUE(fit(90));
    // Two levels take 2 x 3.5 + 3 = 10 mm, and the empty top side 0.1 mm. A third level adds
    // another 3.5 mm, giving 13.6.
    EXPECT_FLOAT_EQ(EchelleCourante, (90 - 10.1f) / 2000);
    EXPECT_NEAR(hauteur, 90, 1e-4);
    niveauxBas(3);
    ASSERT_TRUE(fit(90));
    EXPECT_FLOAT_EQ(EchelleCourante, (90 - 13.6f) / 2000);
    // A hidden level takes no room.
    NiveauxCotes.bas.calques[3] = 0;
    ASSERT_TRUE(fit(90));
    EXPECT_FLOAT_EQ(EchelleCourante, (90 - 10.1f) / 2000);
}

TEST_F(Fit, aBoxTooSmallForItsBandsDropsThemFromTheScaleButNotFromTheUsedSize)
{
    ConfigDessin.sDistCote = 3.5f;
    ConfigDessin.sPoliceTailleCote = 3;
    rectangle();
    niveauxBas(5); // a 20.5 mm band in a 9 mm box
    ASSERT_TRUE(fit(9));
    EXPECT_FLOAT_EQ(EchelleCourante, 9.0f / 2000);
    // The scale uses the full 9 mm, yet the reported height still adds both bands: 29.6 mm, more
    // than the box.
    EXPECT_NEAR(hauteur, 20.5 + 0.1 + 9, 1e-4);
    qint32 X = 0, Y = 0;
    ASSERT_TRUE(PointVersPage(0, 2000, X, Y));
    EXPECT_EQ(Y, 2000 + qRound(0.1 / MmParUnite)); // the bands of empty sides only
}

TEST_F(Fit, theScaleArgumentIsACeiling)
{
    ligne(0, 0, 100, 0);
    ligne(100, 0, 100, 50);
    // Unlimited, the 100 mm width would give 0.898; the ceiling leaves 10 mm of drawing plus two
    // 0.1 mm bands.
    ASSERT_TRUE(fit(90, 0.1f));
    EXPECT_FLOAT_EQ(EchelleCourante, 0.1f);
    EXPECT_NEAR(largeur, 0.2 + 10, 1e-4);
}

TEST_F(Fit, extentsWithoutWidthFitByTheirHeight)
{
    ligne(20, 0, 20, 500);
    ASSERT_TRUE(fit(90));
    EXPECT_FLOAT_EQ(EchelleCourante, 89.8f / 500);
    EXPECT_NEAR(largeur, 0.2, 1e-5);
}

TEST_F(Fit, drawingsWithoutSizeOrFiniteExtentsAreNotFitted)
{
    struct Cas {
        const char *nom;
        float x1, y1, x2, y2;
    };
    const float nan = std::nanf("");
    // The last case has finite ends, but its width of 6e38 overflows a float to infinity.
    for (const Cas &c : {Cas{"a point", 5, 5, 5, 5}, Cas{"a line shorter than 0.1", 5, 5, 5.05f, 5},
                         Cas{"not a number", nan, 0, 1, 1}, Cas{"huge", -3e38f, 0, 3e38f, 10}}) {
        InitTablesDessin();
        ligne(c.x1, c.y1, c.x2, c.y2);
        EXPECT_FALSE(fit(90)) << c.nom;
        // A refused fit must leave a zero scale and an empty frame, not values usable for drawing.
        EXPECT_EQ(EchelleCourante, 0) << c.nom;
        EXPECT_TRUE(CadreDessin.isEmpty()) << c.nom;
    }
}

TEST_F(Fit, hiddenLayersAndFabricationResultsDoNotCount)
{
    rectangle();
    ligne(-500, 0, -400, 0, 9);
    CalqueVisible[1] = false;
    ligne(5000, 0, 6000, 0, 1);
    // One coordinate that is not a number discards the whole segment; otherwise its -800 would
    // become xmin.
    ligne(-800, std::nanf(""), 0, 0);
    float xmin, ymin, xmax, ymax;
    ASSERT_TRUE(CalculEncombrement(xmin, ymin, xmax, ymax, ModeEncombrementCadrage));
    EXPECT_EQ(xmin, 0);
    EXPECT_EQ(xmax, 1000);
}

TEST_F(Fit, arcsAddTheirEndsAndTheEighthTurnsTheySweep)
{
    struct Cas {
        double debut, fin;
        float xmin, ymin, xmax, ymax;
    };
    const float c30 = 86.6025f, s45 = 70.7107f;
    // Worked for radius 100: from 300 to 30 degrees the ends give xmin = 100 cos 300 = 50 and ymax
    // = 100 sin 30 = 50, while xmax = 100 comes from passing 0. Equal angles give a single point,
    // not a full circle.
    const Cas cas[] = {
        {300, 30, 50, -c30, 100, 50},                  // through 315 and 0
        {80, 100, -17.3648f, 98.4808f, 17.3648f, 100}, // through 90
        {170, 280, -100, -100, 17.3648f, 17.3648f},    // through 180, 225 and 270
        {45, 45, s45, s45, s45, s45},
    };
    for (const Cas &c : cas) {
        InitTablesDessin();
        arc(0, 0, 100, c.debut, c.fin);
        float xmin, ymin, xmax, ymax;
        ASSERT_TRUE(CalculEncombrement(xmin, ymin, xmax, ymax, ModeEncombrementCadrage));
        EXPECT_NEAR(xmin, c.xmin, 1e-3) << c.debut << " to " << c.fin;
        EXPECT_NEAR(ymin, c.ymin, 1e-3) << c.debut << " to " << c.fin;
        EXPECT_NEAR(xmax, c.xmax, 1e-3) << c.debut << " to " << c.fin;
        EXPECT_NEAR(ymax, c.ymax, 1e-3) << c.debut << " to " << c.fin;
    }
}

} // namespace
