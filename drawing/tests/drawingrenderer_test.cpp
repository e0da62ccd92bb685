// Rendering on a recording canvas: what each element kind sends to the
// canvas (pens, dots and chords, true arcs, filled and open contours, texts on
// white boxes by their anchor), the canvas settings put back, and bad drawings
// that must stay inside the box.
#include "drawing/DrawingRenderer.h"
#include "drawing/DrawingTexts.h"
#include "drawing/dimensions/DimensionLevels.h"
#include "drawing/model/ModelBuilder.h"
#include "drawing/model/PlaneGeometry.h"
#include "drawing/stored/StoredDrawing.h"
#include "platform/os/Compression.h"
#include "platform/print/PrintDocument.h"
#include "platform/print/PrintOutput.h"
#include "tools/noxinstall/ItemDrawing.h"

#include "support/DrawingFixture.h"
#include "support/RecordingCanvas.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>

using namespace drawing;
using namespace platform;

namespace {

qint32 element(qint16 nature, float x1, float y1, float x2, float y2, float largeur = 0.1f, qint16 style = 0,
               qint16 calque = 3, qint32 couleur = 0x0000FF)
{
    const qint32 n = AjoutePrimaire();
    TablePrimaires[n] = Primaire{n, couleur, n, x1, y1, x2, y2, largeur, 1, nature, calque, style};
    return n;
}

qint32 texte(float x, float y, const QString &t, float angle, qint16 alignement)
{
    const qint32 e = element(11, x, y, x, y, 3, alignement);
    const qint32 r = AjouteTexte();
    TableTextes[r] = TexteDessin{e, 0, 3, angle, 0, 0, 0, 0, alignement, QStringLiteral("Arial"), t};
    TablePrimaires[e].Lien = r;
    return e;
}

// A closed square chain of four Nature 32 segments filled by `motif`.
void contour(const QString &motif, qint16 calque = 3, float x0 = 0)
{
    const qint32 lien = AjouteRefMotif();
    const qint32 premier = TablePrimaires.count + 1;
    TableRefMotifs[lien] = RefMotif{premier, motif};
    const float pts[5][2] = {{x0, 0}, {x0 + 100, 0}, {x0 + 100, 100}, {x0, 100}, {x0, 0}};
    for (int k = 0; k < 4; ++k) {
        const qint32 n = element(32, pts[k][0], pts[k][1], pts[k + 1][0], pts[k + 1][1], 0.1f, 0, calque);
        TablePrimaires[n].Lien = lien;
        TablePrimaires[n].DebutChaine = premier;
    }
}

struct Renderer : ::testing::Test {
    drawingtest::DrawingOnCanvas d;
    QList<DrawOp> &ops = d.canvas.ops;
    // Fits a 1000 x 1000 drawing into a 110 mm box at scale 0.1 (1 mm of the
    // item is 0.1 mm on paper) and draws it.
    void dessine()
    {
        element(1, 0, 0, 1000, 1000, 0.1f, 0, 0);
        float w = 0, h = 0;
        ASSERT_TRUE(CalculEchelleCadrage(1440, 1440, 110, 110, 0.1f, w, h));
        DessineElevation();
    }
    template <typename Op> QList<Op> tous() const
    {
        QList<Op> out;
        for (const DrawOp &op : ops)
            if (const Op *o = std::get_if<Op>(&op))
                out.append(*o);
        return out;
    }
    bool toutDansLeCadre() const
    {
        const QRectF cadre = CadreDessin.adjusted(-1, -1, 1, 1);
        auto dans = [&](QPointF p) { return cadre.contains(p); };
        for (const DrawOp &op : ops) {
            if (auto *l = std::get_if<LineOp>(&op); l && !(dans(l->line.p1()) && dans(l->line.p2())))
                return false;
            if (auto *p = std::get_if<PolyOp>(&op))
                for (const QPointF &q : p->points)
                    if (!dans(q))
                        return false;
            if (auto *e = std::get_if<EllipseOp>(&op); e && !cadre.contains(e->rect))
                return false;
            if (auto *t = std::get_if<TextOp>(&op); t && !dans(t->origin))
                return false;
        }
        return true;
    }
};

TEST_F(Renderer, penWidthsFollowTheElementsWidthOnPaperAndDashedLinesAreThin)
{
    struct Cas {
        float largeur;
        qint16 style;
        double attendu;
    };
    for (const Cas &c : {Cas{0.05f, 0, 1}, Cas{0.5f, 0, 0.5 * 1440 / 25.4}, Cas{0.5f, 1, 1}, Cas{40000, 0, 1}}) {
        InitTablesDessin();
        ops.clear();
        element(1, 100, 100, 200, 100, c.largeur, c.style);
        dessine();
        const auto lignes = tous<LineOp>();
        ASSERT_EQ(lignes.size(), 2) << c.largeur;
        EXPECT_NEAR(lignes.first().pen.width, c.attendu, 0.01) << c.largeur;
        EXPECT_EQ(lignes.first().pen.style, c.style);
        EXPECT_EQ(lignes.first().pen.color, 0x0000FF);
    }
}

TEST_F(Renderer, withoutColourEveryLineIsBlackAndSolidFillsWhite)
{
    ConfigDessin.bDessinEnCouleur = false;
    element(22, 100, 100, 200, 200);
    contour(QStringLiteral("1"));
    dessine();
    for (const LineOp &l : tous<LineOp>())
        EXPECT_EQ(l.pen.color, 0);
    const auto polys = tous<PolyOp>();
    ASSERT_EQ(polys.size(), 1);
    EXPECT_EQ(polys.first().brush.color, 0xFFFFFF);
    EXPECT_EQ(polys.first().brush.style, 0);
    EXPECT_EQ(polys.first().pen.color, 0);
}

TEST_F(Renderer, circlesAndArcsBecomeDotsChordsOrTrueArcs)
{
    element(5, 500, 500, 500.5f, 500, 0.5f); // 0.05 mm on paper: under the pen
    element(5, 500, 500, 600, 500);          // 10 mm on paper
    // An arc of 10 page units radius: a chord.
    const float r = 10 * (25.4f / 1440) / 0.1f;
    element(7, 300, 300, 300 + r, 300);
    element(10, 300, 300, 300, 300 + r);
    element(7, 500, 500, 700, 500);
    element(10, 500, 500, 500, 700);
    dessine();
    const auto lignes = tous<LineOp>();
    ASSERT_EQ(lignes.size(), 3);
    EXPECT_EQ(lignes[0].line.length(), 0); // the dot
    EXPECT_GT(lignes[1].line.length(), 10);
    const auto ellipses = tous<EllipseOp>();
    ASSERT_EQ(ellipses.size(), 2);
    EXPECT_FALSE(ellipses[0].arc);
    EXPECT_NEAR(ellipses[0].rect.width(), 2 * 10 / (25.4 / 1440), 2);
    EXPECT_TRUE(ellipses[1].arc);
    EXPECT_NEAR(ellipses[1].start, 0, 1e-6);
    EXPECT_NEAR(ellipses[1].end, DemiPi, 1e-6);
}

TEST_F(Renderer, contourMotifsChooseFillOutlineOrNothing)
{
    struct Cas {
        const char *motif;
        qint16 calque;
        bool rempCouleur;
        int polygones;
        bool ferme;
        int brosse;
    };
    const Cas cas[] = {
        {"1", 3, false, 1, true, 0},  {"1 Cadre", 10, false, 1, true, 1}, {"1", 10, true, 1, true, 0},
        {"2", 3, false, 1, false, 1}, {"5", 3, false, 1, true, 2},        {"REGION", 3, false, 0, true, 0},
    };
    for (const Cas &c : cas) {
        InitTablesDessin();
        ops.clear();
        ConfigDessin.bRemEnCouleur = c.rempCouleur;
        contour(QString::fromLatin1(c.motif), c.calque);
        dessine();
        const auto polys = tous<PolyOp>();
        ASSERT_EQ(polys.size(), c.polygones) << c.motif;
        if (c.polygones == 0)
            continue;
        EXPECT_EQ(polys.first().closed, c.ferme) << c.motif;
        EXPECT_EQ(polys.first().brush.style, c.brosse) << c.motif;
        EXPECT_EQ(polys.first().points.size(), 5) << c.motif;
    }
}

// Regression: a contour's chain number is the row it starts at; a dimension
// just after it whose own link (its TableCotes row) had the same number was
// taken as part of the contour, and only its value was printed.
TEST_F(Renderer, anElementAfterAContourWithTheSameChainNumberIsDrawnAsItself)
{
    contour(QStringLiteral("1"));
    ASSERT_EQ(TablePrimaires[1].DebutChaine, 1);
    const qint32 cote = element(21, 0, -100, 0, -100);
    TablePrimaires[cote].DebutChaine = AjouteCote();
    ASSERT_EQ(TablePrimaires[cote].DebutChaine, 1);
    TableCotes[1] = CoteDessin{cote, 0, 3, 2, 0.1f, 0, 5, 1, -1, 0, 0, 0};
    for (const QPointF &p : {QPointF(0, 100), QPointF(1000, 100)}) {
        const qint32 k = AjoutePointCote();
        TablePointsCotes[k] = {float(p.x()), float(p.y()), 1};
    }
    TablePrimaires[cote].Lien = AjouteTexte();
    TableTextes[TablePrimaires[cote].Lien] = TexteDessin{cote, 0, 3, 0, 0, 0, 0, 0, 0, QStringLiteral("Arial"), {}};
    dessine();
    EXPECT_EQ(tous<PolyOp>().size(), 1 + 2); // the contour, and the dimension's two end symbols
    EXPECT_GE(tous<LineOp>().size(), 2);     // the dimension's line, each side of its value
}

TEST_F(Renderer, aRoundedContourWalksItsArcInTheOutlinesDirection)
{
    // A 100 x 100 square whose upper right corner is rounded (radius 20),
    // the arc stored against the outline's direction.
    const qint32 lien = AjouteRefMotif();
    const qint32 premier = TablePrimaires.count + 1;
    TableRefMotifs[lien] = RefMotif{premier, QStringLiteral("1")};
    auto seg = [&](qint16 nature, float x1, float y1, float x2, float y2) {
        const qint32 n = element(nature, x1, y1, x2, y2);
        TablePrimaires[n].Lien = lien;
        TablePrimaires[n].DebutChaine = premier;
    };
    seg(32, 0, 0, 100, 0);
    seg(32, 100, 0, 100, 80);
    seg(33, 80, 80, 100, 80); // centre, start (the outline's last point)
    seg(34, 80, 80, 80, 100); // centre, end
    seg(32, 80, 100, 0, 100);
    seg(32, 0, 100, 0, 0);
    dessine();
    const auto polys = tous<PolyOp>();
    ASSERT_EQ(polys.size(), 1);
    const QPolygonF &p = polys.first().points;
    ASSERT_GT(p.size(), 8);
    // The outline's area is the square's less the rounded corner's: an arc
    // walked the wrong way would fold the outline over itself.
    double aire = 0;
    for (qsizetype k = 0; k < p.size(); ++k) {
        const QPointF a = p[k], b = p[(k + 1) % p.size()];
        aire += a.x() * b.y() - b.x() * a.y();
    }
    const double unites = 0.1 / (25.4 / 1440);
    EXPECT_NEAR(std::abs(aire) / 2, (10000 - (400 - PiDessin * 100)) * unites * unites, 0.01 * 10000 * unites * unites);
}

TEST_F(Renderer, textsSitOnAWhiteBoxPlacedByTheirAnchor)
{
    texte(500, 500, QStringLiteral("AB"), 0, 4);             // upper left corner at the point
    texte(500, 300, QStringLiteral("AB"), float(DemiPi), 0); // lower left corner, turned upright
    texte(500, 100, QStringLiteral("   "), 0, 0);            // blank: nothing, not even its box
    dessine();
    const auto textes = tous<TextOp>();
    const auto boites = tous<PolyOp>();
    ASSERT_EQ(textes.size(), 2);
    ASSERT_EQ(boites.size(), 2);
    qint32 X = 0, Y = 0;
    ASSERT_TRUE(PointVersPage(500, 500, X, Y));
    EXPECT_EQ(textes[0].origin, QPointF(X, Y));
    EXPECT_EQ(textes[0].font.angle, 0);
    EXPECT_EQ(boites[0].brush.color, 0xFFFFFF);
    EXPECT_EQ(boites[0].brush.style, 0);
    EXPECT_NEAR(boites[0].points[1].x() - boites[0].points[0].x(), 200, 1);
    // At 90 degrees with the stored point at its lower left corner, the box
    // lies to the left of the point, upright along the y axis.
    ASSERT_TRUE(PointVersPage(500, 300, X, Y));
    EXPECT_EQ(textes[1].font.angle, 900);
    EXPECT_NEAR(textes[1].origin.x(), X - 200, 1);
    EXPECT_NEAR(textes[1].origin.y(), Y, 1);
    for (const QPointF &p : boites[1].points)
        EXPECT_LE(p.x(), X + 0.5);
    // Texts come after all geometry.
    EXPECT_TRUE(std::holds_alternative<TextOp>(ops.last()));
}

// Regression: a text with a line break got a white box one line high and as
// wide as its widest line, while it was written as one long line.
TEST_F(Renderer, aTextOfTwoLinesIsWrittenInsideItsWhiteBox)
{
    DefinitMesureTexte({}); // the canvas's own measure of the fonts drawn
    texte(500, 500, QStringLiteral("Vitrage\nfeuillete"), 0, 4);
    dessine();
    const auto textes = tous<TextOp>();
    const auto boites = tous<PolyOp>();
    ASSERT_EQ(textes.size(), 2);
    ASSERT_EQ(boites.size(), 1);
    const QRectF boite = boites[0].points.boundingRect().adjusted(-1, -1, 1, 1);
    for (const TextOp &t : textes) {
        const QFontMetricsF &m = fontMetrics(t.font);
        EXPECT_TRUE(boite.contains(QRectF(t.origin, QSizeF(m.horizontalAdvance(t.text), m.height()))))
            << qPrintable(t.text);
    }
}

TEST_F(Renderer, textSizesAreOnPaperOrScaleWithTheDrawing)
{
    const qint32 e = texte(500, 500, QStringLiteral("A"), 0, 4);
    TableTextes[TablePrimaires[e].Lien].Taille = -50; // 50 mm of the item: 5 mm at scale 0.1
    texte(500, 300, QStringLiteral("B"), 0, 4);       // 3 mm on paper
    dessine();
    const auto textes = tous<TextOp>();
    ASSERT_EQ(textes.size(), 2);
    EXPECT_NEAR(textes[0].font.size, 5 / (25.4 / 72), 1e-3);
    EXPECT_NEAR(textes[1].font.size, 3 / (25.4 / 72), 1e-3);
}

TEST_F(Renderer, theCanvasSettingsComeBackAfterTheDrawing)
{
    d.canvas.setFontName(QStringLiteral("Courier New"));
    d.canvas.setFontSize(11);
    d.canvas.setPenWidth(7);
    d.canvas.setPenColor(0x123456);
    d.canvas.setBrushStyle(0);
    d.canvas.setTextAlign(2);
    d.canvas.setCurrentX(99);
    d.canvas.setCurrentY(77);
    const FontSpec police = d.canvas.font();
    texte(500, 500, QStringLiteral("A"), 1, 4);
    contour(QStringLiteral("6"));
    dessine();
    EXPECT_EQ(d.canvas.font(), police);
    EXPECT_EQ(d.canvas.penWidth(), 7);
    EXPECT_EQ(d.canvas.penColor(), 0x123456);
    EXPECT_EQ(d.canvas.brushStyle(), 0);
    EXPECT_EQ(d.canvas.textAlign(), 2);
    EXPECT_EQ(d.canvas.currentX(), 99);
    EXPECT_EQ(d.canvas.currentY(), 77);
}

TEST_F(Renderer, hiddenLayersAndLayersOutOfRangeDrawNothing)
{
    CalqueVisible[9] = false;
    element(1, 100, 100, 200, 200, 0.1f, 0, 9);
    element(1, 100, 100, 200, 200, 0.1f, 0, 23);
    element(1, 100, 100, 200, 200, 0.1f, 0, -1);
    dessine();
    EXPECT_EQ(tous<LineOp>().size(), 1); // the fitting line alone
}

// Bad drawings: texts, hatches and circles beyond the extents, huge and
// not-a-number coordinates, zero-length segments, an empty contour and a text
// of 256 characters never draw outside the box, and thousands of elements
// draw in bounded time.
TEST_F(Renderer, badDrawingsStayInsideTheBox)
{
    const float nan = std::nanf("");
    element(1, 0, 0, 0, 0);
    element(1, nan, 0, 500, 500);
    element(22, -5000, 500, 5000, 500);
    element(1, 1e30f, 1e30f, -1e30f, -1e30f);
    element(5, 1000, 1000, 1300, 1000);
    element(7, 1000, 0, 1400, 0);
    element(10, 1000, 0, 1000, 400);
    texte(1000, 1000, QString(256, QLatin1Char('W')), 0, 4);
    texte(900, 900, QStringLiteral("AB"), 0.7f, 0);
    texte(nan, 0, QStringLiteral("AB"), 0, 0);
    const qint32 vide = AjouteRefMotif();
    TableRefMotifs[vide] = RefMotif{0, QStringLiteral("1")};
    const qint32 n = element(32, 200, 200, 200, 200);
    TablePrimaires[n].Lien = vide;
    contour(QStringLiteral("1"), 3, 950);
    // A huge circle on a layer the fit leaves out: cut to the box, its points
    // counted without overflowing an int.
    element(5, 500, 500, 500 + 1e20f, 500, 0.1f, 0, 9);
    for (int k = 0; k < 3000; ++k)
        element(22, float(k % 1000), 0, float(k % 1000), 1000);
    dessine();
    EXPECT_GT(ops.size(), 3000);
    EXPECT_TRUE(toutDansLeCadre());
    // The 256-character text does not fit: left out whole; the short one fits.
    EXPECT_EQ(tous<TextOp>().size(), 1);
}

// A dimension of `kind` anchored at O, showing its measured value above its
// line (no symbols, no extension lines).
qint32 cote(qint16 kind, QPointF O, const QList<QPointF> &offsets)
{
    const qint32 i = element(21, float(O.x()), float(O.y()), float(O.x()), float(O.y()));
    Primaire &e = TablePrimaires[i];
    e.DebutChaine = AjouteCote();
    TableCotes[e.DebutChaine] = CoteDessin{i, 0, 0, 0, 0.1f, 1, 0, kind, 0, 0, 0, 0};
    e.Lien = AjouteTexte();
    TableTextes[e.Lien] = TexteDessin{i, 0, 3, 0, 0, 0, 0, 0, 0, QStringLiteral("Arial"), QString()};
    for (const QPointF &p : offsets) {
        const qint32 k = AjoutePointCote();
        TablePointsCotes[k] = {float(p.x()), float(p.y()), e.DebutChaine};
    }
    return i;
}

// The page box of a text as the canvas printed it (100 twips a character,
// 200 high, turned about its corner).
QRectF boiteTexte(const TextOp &t)
{
    const double a = t.font.angle * PiDessin / 1800, w = 100.0 * t.text.size();
    const QPointF le(w * std::cos(a), -w * std::sin(a)), bas(200 * std::sin(a), 200 * std::cos(a));
    return QPolygonF({t.origin, t.origin + le, t.origin + le + bas, t.origin + bas}).boundingRect();
}

// A 1000 mm square framed by texts and a value beyond it on every side: a
// size label above, a note at its right, a cut label at its left, a value
// below.
void textesAutour()
{
    for (int l = 0; l < 4; ++l)
        element(1, l % 2 ? 1000.0f * (l / 2) : 0, l % 2 ? 0 : 1000.0f * (l / 2), l % 2 ? 1000.0f * (l / 2) : 1000,
                l % 2 ? 1000 : 1000.0f * (l / 2));
    texte(0, 1060, QStringLiteral("1400 x 1250"), 0, 0);
    texte(1150, 500, QStringLiteral("Fab OK"), 0, 0);
    texte(500, 500, QStringLiteral("Vitrage 4/16/4"), 0, 2);
    texte(-50, 300, QStringLiteral("Montant"), float(PiDessin / 2), 0);
    const qint32 coupe = element(55, 300, -40, 300, 1040);
    element(56, 300, -40, 300, 1040);
    TablePrimaires[coupe].Lien = AjouteTexte();
    TableTextes[TablePrimaires[coupe].Lien] = TexteDessin{coupe, 0, 3, 0, 0, 0, 0, 0, 0, QStringLiteral("Arial"), "A"};
    ConfigDessin.sDistCote = 3.5f;
    cote(1, {0, -150}, {{0, 150}, {1000, 150}});
}

// Regression: texts and values reaching beyond the geometry were left out
// because the fit counted the geometry only.
TEST_F(Renderer, everyTextBeyondTheGeometryIsPrintedWholeInsideTheCallersBox)
{
    textesAutour();
    float w = 0, h = 0;
    const QRectF boite(1440, 1440, 90 / MmParUnite, 90 / MmParUnite);
    ASSERT_TRUE(CalculEchelleCadrage(1440, 1440, 90, 90, 1, w, h));
    EXPECT_TRUE(boite.adjusted(-1, -1, 1, 1).contains(CadreDessin));
    EXPECT_NEAR(w, CadreDessin.width() * MmParUnite, 1e-3);
    EXPECT_NEAR(h, CadreDessin.height() * MmParUnite, 1e-3);
    DessineElevation();
    QStringList imprimes;
    for (const TextOp &t : tous<TextOp>()) {
        imprimes << t.text;
        EXPECT_TRUE(boite.adjusted(-1, -1, 1, 1).contains(boiteTexte(t))) << qPrintable(t.text);
    }
    imprimes.sort();
    EXPECT_EQ(imprimes, (QStringList{"1000", "1400 x 1250", "A", "A", "Fab OK", "Montant", "Vitrage 4/16/4"}));
    EXPECT_TRUE(toutDansLeCadre());
}

// Regression: one text wider than the box (a 135-character hole note at 3
// mm) made the fit give up on every text: the size label, the note and the
// value vanished and the drawing kept its unshrunk scale. The long text alone
// is left out, said once with the item's name; the rest prints as without it.
TEST_F(Renderer, aTextWiderThanTheBoxIsTheOnlyOneLeftOutAndIsSaidOnce)
{
    const struct {
        QString texte;
        int messages;
    } cas[] = {{QString(), 0}, {QString(135, QLatin1Char('N')), 1}};
    QStringList attendus;
    QRectF cadreSansLeTexte;
    float echelleSansLeTexte = 0;
    for (const auto &c : cas) {
        drawingtest::DrawingOnCanvas d;
        drawingtest::MessageRecorder messages;
        NommeDessin(QStringLiteral("repère 1"));
        textesAutour();
        if (!c.texte.isEmpty()) {
            const qint32 e = texte(0, 500, c.texte, 0, 0);
            TablePrimaires[e].Calque = 7;
        }
        float w = 0, h = 0;
        ASSERT_TRUE(CalculEchelleCadrage(1440, 1440, 90, 90, 1, w, h));
        DessineElevation();
        NommeDessin(QString());
        QStringList imprimes;
        for (const DrawOp &op : d.canvas.ops)
            if (const auto *t = std::get_if<TextOp>(&op))
                imprimes << t->text;
        imprimes.sort();
        if (c.texte.isEmpty()) {
            attendus = imprimes;
            cadreSansLeTexte = CadreDessin;
            echelleSansLeTexte = EchelleCourante;
        }
        EXPECT_EQ(imprimes, attendus);
        EXPECT_EQ(CadreDessin, cadreSansLeTexte);
        EXPECT_FLOAT_EQ(EchelleCourante, echelleSansLeTexte);
        ASSERT_EQ(messages.texts.size(), c.messages);
        if (c.messages) {
            EXPECT_TRUE(messages.texts[0].endsWith(QString::fromUtf8("repère 1"))) << qPrintable(messages.texts[0]);
        }
    }
    EXPECT_EQ(attendus.size(), 7);
}

// A chained dimension of `kind` (11 along x, 12 along y) on `niveau`, from
// O over `longueur`, on the + side (below, left), styled as the demo's.
void chainee(qint16 kind, QPointF O, float longueur, int niveau, qint16 calque)
{
    const QList<QPointF> points = kind == 11 ? QList<QPointF>{{0, 1}, {longueur, 1}, {double(niveau), 0}, {0, 1}}
                                             : QList<QPointF>{{1, 0}, {1, longueur}, {double(niveau), 0}, {1, 1}};
    const qint32 i = cote(kind, O, points);
    TablePrimaires[i].Calque = calque;
    TableCotes[TablePrimaires[i].DebutChaine] = CoteDessin{i, 0, 3, 2, 0.1f, 0, 5, kind, -1, 0, 0, 0};
}

// Regression: a 12 mm text turned 15 degrees inside an 800 mm frame and a 3
// mm note right-aligned at its lower left corner made the fit give up below a
// fifth of the geometry's scale: it drew at the geometry's scale and left out
// both texts and the chain's "70" values, though each text alone fits the box
// beside the drawing. Notes too long to fit beside the large text at any
// scale: the note alone is left out, and said. (In the corner between the
// chains' extension lines and their first level's line, either note would
// cover half their strokes: it gives way to them, and is said as such.)
TEST_F(Renderer, textsThatEachFitTheBoxNeverPushDimensionValuesOut)
{
    const struct {
        QString note;
        const char *pourquoi;
    } cas[] = {{QStringLiteral("Pose en applique, joint silicone"), "masquerait une cote"},
               {QStringLiteral("Pose en applique, joint silicone, calage et cales de 5 mm"), "masquerait une cote"}};
    for (const auto &c : cas) {
        SCOPED_TRACE(c.note.toStdString());
        drawingtest::DrawingOnCanvas d;
        // Sizes on paper as the fonts give them: a character about a third
        // of the size wide, a line 1.15 times the size high.
        DefinitMesureTexte([](const PrintCanvas &canvas, const QString &t) {
            return QSizeF(7.0 * canvas.fontSize() * t.size(), 23.0 * canvas.fontSize());
        });
        ConfigDessin.sDistCote = 3.5f;
        ConfigDessin.sPoliceTailleCote = 3;
        for (int l = 0; l < 4; ++l)
            element(1, l % 2 ? 800.0f * (l / 2) : 0, l % 2 ? 0 : 800.0f * (l / 2), l % 2 ? 800.0f * (l / 2) : 800,
                    l % 2 ? 800 : 800.0f * (l / 2));
        chainee(11, {0, 0}, 800, 2, 1);
        chainee(12, {0, 0}, 800, 2, 1);
        chainee(11, {0, 0}, 70, 1, 2);
        chainee(11, {70, 0}, 660, 1, 2);
        chainee(11, {730, 0}, 70, 1, 2);
        const qint32 grand = texte(600, 400, QStringLiteral("Grand 12 mm"), float(15 * PiDessin / 180), 0);
        TableTextes[TablePrimaires[grand].Lien].Taille = 12;
        texte(0, 0, c.note, 0, 1);
        drawingtest::MessageRecorder messages;
        CollecteNiveauxCotes();
        float w = 0, h = 0;
        ASSERT_TRUE(CalculEchelleCadrage(1440, 1440, 90, 90, 1, w, h));
        DessineElevation();
        QStringList imprimes;
        for (const DrawOp &op : d.canvas.ops)
            if (const auto *t = std::get_if<TextOp>(&op))
                imprimes << t->text;
        QStringList attendus{"660", "70", "70", "800", "800", "Grand 12 mm"};
        imprimes.sort();
        attendus.sort();
        EXPECT_EQ(imprimes, attendus);
        ASSERT_EQ(messages.texts.size(), 1);
        EXPECT_TRUE(messages.texts[0].contains(QString::fromUtf8(c.pourquoi))) << qPrintable(messages.texts[0]);
        EXPECT_TRUE(QRectF(1440, 1440, 90 / MmParUnite, 90 / MmParUnite).adjusted(-1, -1, 1, 1).contains(CadreDessin));
    }
}

// Regression: the demo door's leader note "Vitrage 4/16/4", whose text must
// move off its glazing's lines, was left out once a moved leader note had to
// take its level leg along and found no place with it; it now takes the
// first place it reads at without its leg. Every demo item's drawing, styled
// as the demo's configuration and fitted in the dossier's 9 cm box, keeps
// every value and says nothing.
TEST_F(Renderer, everyDemoItemsDrawingKeepsEveryValue)
{
    const noxinstall::ItemShape formes[] = {
        {QStringLiteral("F1"), 1400, 1250, 2, false},    {QStringLiteral("F2"), 800, 1000, 1, false},
        {QStringLiteral("F3"), 1200, 1350, 2, false},    {QStringLiteral("F5"), 600, 600, 1, false},
        {QStringLiteral("PF1"), 1600, 2150, 2, false},   {QStringLiteral("P1"), 1000, 2150, 1, true},
        {QStringLiteral("F6"), 700, 900, 1, false, 125}, {QStringLiteral("C1"), 1000, 500, 0, false}};
    for (const noxinstall::ItemShape &forme : formes) {
        SCOPED_TRACE(forme.name.toStdString());
        drawingtest::DrawingOnCanvas dessin;
        ConfigDessin.sDistCote = 3.5f;
        ConfigDessin.sPoliceTailleCote = 3;
        ConfigDessin.sTailleSymbole = 3;
        ConfigDessin.sLngTraitRappel = 2;
        const noxinstall::StoredDrawing stocke = noxinstall::itemDrawing(forme);
        VideTablesBin();
        InitTablesDessin();
        for (qsizetype k = 0; k < stocke.columns.size(); ++k)
            ASSERT_TRUE(chargeColonne(stocke.columns.at(k),
                                      stocke.values.at(k).isEmpty()
                                          ? QByteArray()
                                          : platform::uncompressBlock(stocke.values.at(k)).value_or(QByteArray())));
        TransfertPrimairesElevation();
        drawingtest::MessageRecorder messages;
        CollecteNiveauxCotes();
        float w = 0, h = 0;
        ASSERT_TRUE(CalculEchelleCadrage(1440, 1440, 90, 90, 1, w, h));
        DessineElevation();
        for (const TexteImprime &t : TextesImprimes())
            EXPECT_FALSE(t.valeurCote && t.illisible) << qPrintable(t.texte);
        EXPECT_TRUE(messages.texts.isEmpty()) << qPrintable(messages.texts.join(QLatin1Char('\n')));
    }
}

// Regression: an overall dimension on the level of a chain printed its value
// over the chain's ("860" over "1000").
TEST_F(Renderer, dimensionValuesNeverOverprintOneAnother)
{
    element(1, 0, 0, 1000, 1000);
    cote(1, {0, -100}, {{0, 100}, {1000, 100}});
    cote(1, {70, -100}, {{0, 100}, {860, 100}});
    cote(1, {0, -100}, {{0, 100}, {1000, 100}});
    cote(2, {-100, 0}, {{100, 0}, {100, 1000}});
    cote(2, {-100, 70}, {{100, 0}, {100, 860}});
    float w = 0, h = 0;
    ASSERT_TRUE(CalculEchelleCadrage(1440, 1440, 90, 90, 1, w, h));
    DessineElevation();
    const QList<TextOp> valeurs = tous<TextOp>();
    ASSERT_EQ(valeurs.size(), 5);
    for (qsizetype a = 0; a < valeurs.size(); ++a) {
        EXPECT_TRUE(CadreDessin.adjusted(-1, -1, 1, 1).contains(boiteTexte(valeurs[a]))) << qPrintable(valeurs[a].text);
        for (qsizetype b = a + 1; b < valeurs.size(); ++b)
            EXPECT_FALSE(boiteTexte(valeurs[a]).adjusted(1, 1, -1, -1).intersects(boiteTexte(valeurs[b])))
                << qPrintable(valeurs[a].text) << " over " << qPrintable(valeurs[b].text);
    }
}

TEST(DrawingFonts, aFontTheMachineLacksIsDrawnInLiberationSansAndMetricTwinsStay)
{
    EXPECT_EQ(PoliceDisponible(QStringLiteral("Frutiger 55")), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(PoliceDisponible(QString()), QStringLiteral("Liberation Sans"));
    EXPECT_EQ(PoliceDisponible(QStringLiteral("Arial")), QStringLiteral("Arial"));
    EXPECT_EQ(PoliceDisponible(QStringLiteral("Courier New ")), QStringLiteral("Courier New"));
}

// The PDF keeps the drawing as vectors and text: no picture in the file.
TEST(DrawingPdf, theDrawingStaysVectorsAndTextInThePdf)
{
    drawingtest::DrawingOnCanvas d;
    DefinitMesureTexte({});
    PrintDocument doc;
    doc.startDoc();
    ControleSortie = &doc;
    DefinitUnitesSortie();
    const qint32 e = AjoutePrimaire();
    TablePrimaires[e] = Primaire{e, 0, e, 0, 0, 1000, 500, 0.3f, 1, 1, 3, 0};
    const qint32 a = AjoutePrimaire();
    TablePrimaires[a] = Primaire{a, 0, a, 500, 0, 900, 0, 0.3f, 1, 7, 3, 0};
    const qint32 b = AjoutePrimaire();
    TablePrimaires[b] = Primaire{a, 0, a, 500, 0, 500, 400, 0.3f, 1, 10, 3, 0};
    const qint32 t = AjoutePrimaire();
    TablePrimaires[t] = Primaire{1, 0, t, 100, 400, 100, 400, 3, 1, 11, 3, 4};
    const qint32 r = AjouteTexte();
    TableTextes[r] = TexteDessin{t, 0, 4, 0.3f, 0, 0, 0, 0, 4, QStringLiteral("Arial"), QStringLiteral("Imposte")};
    TablePrimaires[t].Lien = r;
    float w = 0, h = 0;
    ASSERT_TRUE(CalculEchelleCadrage(1440, 1440, 90, 90, 1, w, h));
    DessineElevation();
    doc.endDoc();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dessin.pdf"));
    ASSERT_TRUE(writePdf(doc, path, {}));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_FALSE(pdf.contains("/Subtype /Image"));
    EXPECT_TRUE(pdf.contains("/FontFile2") || pdf.contains("/FontFile"));
}

} // namespace

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv); // fonts
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
