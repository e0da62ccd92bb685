// The drawing's texts beside its dimensions, as seen on a recording canvas:
// a note never costs a value its place, and a leader note is drawn, or said
// when its construction builds nothing.
#include "drawing/DrawingErrors.h"
#include "drawing/DrawingRenderer.h"
#include "drawing/dimensions/DimensionLevels.h"
#include "drawing/model/PlaneGeometry.h"

#include "support/DrawingFixture.h"
#include "support/RecordingCanvas.h"

#include <QGuiApplication>
#include <cmath>
#include <gtest/gtest.h>

using namespace drawing;
using namespace platform;

namespace {

constexpr qint32 Bleu = 0x0000FF, Rouge = 0xFF0000;

qint32 element(qint16 nature, float x1, float y1, float x2, float y2, qint16 calque = 3, qint32 couleur = Bleu)
{
    const qint32 n = AjoutePrimaire();
    TablePrimaires[n] = Primaire{n, couleur, n, x1, y1, x2, y2, 0.1f, 1, nature, calque, 0};
    return n;
}

// A note of 3 mm, its stored point its lower left corner.
void note(float x, float y, const QString &t, double degres)
{
    const qint32 e = element(11, x, y, x, y);
    const qint32 r = AjouteTexte();
    TableTextes[r] = TexteDessin{e, 0, 3, float(degres * PiDessin / 180), 0, 0, 0, 0, 0, QStringLiteral("Arial"), t};
    TablePrimaires[e].Lien = r;
}

// A dimension drawn red, styled as the demo's: outlined arrowheads of 3 mm,
// the value in a gap of its line, extension lines of 2 drawing mm. A kept
// text replaces the measured value.
qint32 cote(qint16 kind, QPointF O, const QList<QPointF> &offsets, qint16 calque, const QString &garde = {})
{
    const qint32 i = element(21, float(O.x()), float(O.y()), float(O.x()), float(O.y()), calque, Rouge);
    Primaire &e = TablePrimaires[i];
    e.DebutChaine = AjouteCote();
    TableCotes[e.DebutChaine] = CoteDessin{i, 0, 3, 2, 0.1f, 0, 5, kind, -1, 0, qint16(garde.isEmpty() ? 0 : -1), 0};
    e.Lien = AjouteTexte();
    TableTextes[e.Lien] = TexteDessin{i, 0, 3, 0, 0, 0, 0, 0, 0, QStringLiteral("Arial"), garde};
    for (const QPointF &p : offsets) {
        const qint32 k = AjoutePointCote();
        TablePointsCotes[k] = {float(p.x()), float(p.y()), e.DebutChaine};
    }
    return i;
}

// Chains of pieces on a level: under the item from x0, left of it from y0.
void chaineBas(double x0, const QList<double> &pieces, int niveau, qint16 calque)
{
    for (double l : pieces) {
        cote(11, {x0, 0}, {{0, 1}, {l, 1}, {double(niveau), 0}, {0, 1}}, calque);
        x0 += l;
    }
}
void chaineGauche(double y0, const QList<double> &pieces, int niveau, qint16 calque)
{
    for (double l : pieces) {
        cote(12, {0, y0}, {{1, 0}, {1, l}, {double(niveau), 0}, {1, 1}}, calque);
        y0 += l;
    }
}

void rectangle(float x0, float y0, float x1, float y1)
{
    element(1, x0, y0, x1, y0);
    element(1, x1, y0, x1, y1);
    element(1, x1, y1, x0, y1);
    element(1, x0, y1, x0, y0);
}

// A text's box on the page as the fonts give it: a character about a third
// of the size wide, a line 1.15 times the size high; turned about its upper
// left corner.
QSizeF mesure(double points, const QString &t)
{
    qsizetype large = 0;
    const QStringList lignes = t.split(QLatin1Char('\n'));
    for (const QString &l : lignes)
        large = std::max(large, l.size());
    return QSizeF(7.0 * points * double(large), 23.0 * points * double(lignes.size()));
}
QPolygonF boite(const TextOp &t)
{
    const QSizeF m = mesure(t.font.size, t.text);
    const double a = t.font.angle * PiDessin / 1800;
    const QPointF le(m.width() * std::cos(a), -m.width() * std::sin(a)),
        bas(m.height() * std::sin(a), m.height() * std::cos(a));
    return QPolygonF({t.origin, t.origin + le, t.origin + le + bas, t.origin + bas});
}

struct Imprime {
    QString texte;
    QPolygonF boite;
    bool note = false; // on a white box
};

struct Textes : ::testing::Test {
    drawingtest::DrawingOnCanvas d;
    drawingtest::MessageRecorder messages;
    QList<DrawOp> &ops = d.canvas.ops;

    Textes()
    {
        DefinitMesureTexte([](const PrintCanvas &canvas, const QString &t) { return mesure(canvas.fontSize(), t); });
        ConfigDessin.sDistCote = 3.5f;
        ConfigDessin.sPoliceTailleCote = 3;
        NommeDessin(QStringLiteral("repère 4 « F2 »"));
    }
    ~Textes() override { NommeDessin(QString()); }

    void dessine(float boiteMm = 90)
    {
        CollecteNiveauxCotes();
        float w = 0, h = 0;
        ASSERT_TRUE(CalculEchelleCadrage(1440, 1440, boiteMm, boiteMm, 1, w, h));
        DessineElevation();
    }
    // Every text printed: a note is the lines written right after its white box.
    QList<Imprime> imprimes() const
    {
        QList<Imprime> out;
        for (qsizetype k = 0; k < ops.size(); ++k)
            if (const auto *fond = std::get_if<PolyOp>(&ops[k]);
                fond && fond->pen.color == 0xFFFFFF && fond->brush == BrushSpec{0xFFFFFF, 0}) {
                QStringList lignes;
                for (; k + 1 < ops.size() && std::holds_alternative<TextOp>(ops[k + 1]); ++k)
                    lignes << std::get<TextOp>(ops[k + 1]).text;
                out.append({lignes.join(QLatin1Char('\n')), fond->points, true});
            } else if (const auto *t = std::get_if<TextOp>(&ops[k])) {
                out.append({t->text, boite(*t), false});
            }
        return out;
    }
};

// Regression: a 2400 x 1400 window printed every value with its two glazing
// notes; a price note running past the frame made the fit shrink the
// drawing for it, the upright glazing note then hid the left chain's line
// between its arrows and ran into the other note, and the chain's "1260"
// was said to have no legible place. Values come first: every one prints,
// whatever notes stand beside it.
TEST_F(Textes, everyValuePrintsWhateverNotesStandBesideIt)
{
    const QString vitrage = QStringLiteral("Vitrage trempe\n44.2 / 16 / 4\nUg 1.1");
    const QString prix = QStringLiteral("Prix 125 EUR - Oeuvre ligne 2");
    for (const bool avecPrix : {false, true}) {
        SCOPED_TRACE(avecPrix ? "with the price note" : "glazing notes only");
        InitTablesDessin();
        ops.clear();
        messages.texts.clear();
        rectangle(0, 0, 2400, 1400);
        element(1, 1200, 0, 1200, 1400);
        chaineBas(0, {1200, 1200}, 1, 2);
        chaineBas(0, {2400}, 2, 1);
        chaineGauche(0, {140, 1260}, 1, 2);
        chaineGauche(0, {1400}, 2, 1);
        note(273, 520, vitrage, 90);
        note(540, 620, vitrage, 45);
        if (avecPrix)
            note(2000, 300, prix, 0);
        ASSERT_NO_FATAL_FAILURE(dessine());
        const QList<Imprime> textes = imprimes();
        QStringList valeurs;
        for (const Imprime &t : textes)
            if (!t.note)
                valeurs << t.texte;
        valeurs.sort();
        EXPECT_EQ(valeurs, (QStringList{"1200", "1200", "1260", "140", "1400", "2400"}));
        EXPECT_TRUE(messages.texts.isEmpty()) << qPrintable(messages.texts.join(QLatin1Char('\n')));
    }
}

// Regression: a leader note whose construction builds nothing (its elbow
// not strictly between the arrow's point and the end in x: a first leg
// straight up, one leaning back, an elbow past the end) printed nothing
// and said nothing. It stays undrawn, and is said once a drawing with the
// item and its text; the notes that build are drawn as before.
TEST_F(Textes, aLeaderNoteIsDrawnOrSaid)
{
    const QPointF O(500, 500);
    const struct {
        const char *nom;
        QPointF coude;
        double fin;
        bool dessinee;
    } cas[] = {
        {"first leg level", {800, 500}, 1000, true},
        {"first leg diagonal", {800, 800}, 1000, true},
        {"diagonal, text to the left", {300, 800}, 100, true},
        {"first leg vertical, text to the right", {500, 800}, 800, false},
        {"first leg vertical, text to the left", {500, 800}, 200, false},
        {"leaning back 40 mm", {460, 800}, 800, false},
        {"elbow past the end", {900, 800}, 800, false},
    };
    const auto nouveau = [&] {
        InitTablesDessin();
        ops.clear();
        messages.texts.clear();
        rectangle(0, 0, 1000, 1000);
    };
    const auto ajouteNote = [&](const auto &c) {
        const QString texte = QStringLiteral("Joint %1").arg(&c - cas);
        cote(7, O, {c.coude - O, QPointF(c.fin, 0) - O}, 3, texte);
        return texte;
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        nouveau();
        const QString texte = ajouteNote(c);
        ASSERT_NO_FATAL_FAILURE(dessine(150));
        QStringList imprimes;
        for (const Imprime &t : this->imprimes())
            imprimes << t.texte;
        EXPECT_EQ(imprimes, c.dessinee ? QStringList{texte} : QStringList{});
        ASSERT_EQ(messages.texts.size(), c.dessinee ? 0 : 1) << qPrintable(messages.texts.join(QLatin1Char('\n')));
        if (!c.dessinee) {
            EXPECT_TRUE(messages.texts[0].contains(texte)) << qPrintable(messages.texts[0]);
            EXPECT_TRUE(messages.texts[0].endsWith(QStringLiteral("repère 4 « F2 »"))) << qPrintable(messages.texts[0]);
        }
    }
    // Those notes in one drawing: one message names each.
    nouveau();
    QStringList textes;
    for (const auto &c : cas)
        if (!c.dessinee)
            textes << ajouteNote(c);
    ASSERT_NO_FATAL_FAILURE(dessine(150));
    ASSERT_EQ(messages.texts.size(), 1) << qPrintable(messages.texts.join(QLatin1Char('\n')));
    for (const QString &t : textes)
        EXPECT_TRUE(messages.texts[0].contains(t)) << qPrintable(t);
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
