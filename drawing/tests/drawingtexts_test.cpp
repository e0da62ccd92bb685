// The drawing's texts beside its dimensions, as seen on a recording canvas:
// a note never hides a dimension's ink (the dimensions are drawn red here)
// or overprints another text, and never costs a value its place; a note
// that cannot stay whole is drawn smaller or left out and said; a leader
// note is drawn, or said when its construction builds nothing.
#include "drawing/DrawingErrors.h"
#include "drawing/DrawingRenderer.h"
#include "drawing/dimensions/DimensionClearance.h"
#include "drawing/dimensions/DimensionLevels.h"
#include "drawing/model/PlaneGeometry.h"

#include "support/DrawingElements.h"
#include "support/DrawingFixture.h"
#include "support/RecordingCanvas.h"

#include <QGuiApplication>
#include <cmath>
#include <gtest/gtest.h>

using namespace drawing;
using namespace platform;
using namespace drawingtest;

namespace {

// The dimensions are drawn red, the rest black.
constexpr qint32 Rouge = 0xFF0000;

// A note of 3 mm, its stored point its lower left corner (alignment 0) or
// as `alignement` says, on layer `calque`.
void note(float x, float y, const QString &t, double degres, qint16 alignement = 0, qint16 calque = 3)
{
    const qint32 e = element(11, x, y, x, y, calque);
    const qint32 r = AjouteTexte();
    TableTextes[r] =
        TexteDessin{e, 0, 3, float(degres * PiDessin / 180), 0, 0, 0, 0, alignement, QStringLiteral("Arial"), t};
    TablePrimaires[e].Lien = r;
}

// A red dimension (DrawingElements.h).
qint32 coteRouge(qint16 kind, QPointF O, const QList<QPointF> &offsets, qint16 calque, const QString &garde = {})
{
    return cote(kind, O, offsets, calque, garde, Rouge);
}

// Red chains of pieces on a level: under the item from x0, left of it from y0.
void chaineBasRouge(double x0, const QList<double> &pieces, int niveau, qint16 calque)
{
    chaineBas(x0, pieces, niveau, calque, Rouge);
}
void chaineGauche(double y0, const QList<double> &pieces, int niveau, qint16 calque)
{
    for (double l : pieces) {
        coteRouge(12, {0, y0}, {{1, 0}, {1, l}, {double(niveau), 0}, {1, 1}}, calque);
        y0 += l;
    }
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
    // The printed values and notes apart, each note checked: it hides
    // nothing (sous), with `espace` round it.
    void trie(const QList<Imprime> &textes, QStringList &valeurs, QStringList &notes, double espace = 0) const
    {
        for (const Imprime &t : textes) {
            (t.note ? notes : valeurs) << t.texte;
            if (t.note) {
                EXPECT_TRUE(sous(t, textes, espace).isEmpty()) << qPrintable(t.texte) << " hides or comes too near "
                                                               << qPrintable(sous(t, textes, espace).join(", "));
            }
        }
    }
    // What a note's white box hides of the dimensions' ink, and the texts it
    // overprints. With `espace`, what comes nearer it than that (page units)
    // counts too; a line's ink is as wide as its pen.
    QStringList sous(const Imprime &n, const QList<Imprime> &textes, double espace = 0) const
    {
        QStringList out;
        for (const DrawOp &op : ops) {
            if (const auto *l = std::get_if<LineOp>(&op);
                l && l->pen.color == Rouge && TraitTraverse(l->line, Elargi(n.boite, espace + l->pen.width / 2)))
                out << QStringLiteral("dimension line");
            if (const auto *p = std::get_if<PolyOp>(&op);
                p && p->pen.color == Rouge && ContoursSeChevauchent(p->points, Elargi(n.boite, espace)))
                out << QStringLiteral("end symbol");
        }
        for (const Imprime &t : textes)
            if (t.boite != n.boite && ContoursSeChevauchent(t.boite, Elargi(n.boite, espace)))
                out << t.texte;
        return out;
    }
};

// Regression: a 2400 x 1400 window printed every value with its two glazing
// notes; a price note running past the frame made the fit shrink the
// drawing for it, the upright glazing note then hid the left chain's line
// between its arrows and ran into the other note, and the chain's "1260"
// was said to have no legible place. Values come first: every one prints,
// and a note that would hide one, or a dimension's line, or another note,
// is drawn smaller or left out and said.
TEST_F(Textes, notesGiveWayToTheDimensionsAndToOneAnother)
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
        chaineBasRouge(0, {1200, 1200}, 1, 2);
        chaineBasRouge(0, {2400}, 2, 1);
        chaineGauche(0, {140, 1260}, 1, 2);
        chaineGauche(0, {1400}, 2, 1);
        note(273, 520, vitrage, 90);
        note(540, 620, vitrage, 45);
        if (avecPrix)
            note(2000, 300, prix, 0);
        ASSERT_NO_FATAL_FAILURE(dessine());
        QStringList valeurs, notes;
        trie(imprimes(), valeurs, notes);
        valeurs.sort();
        EXPECT_EQ(valeurs, (QStringList{"1200", "1200", "1260", "140", "1400", "2400"}));
        // Here each note finds room, smaller where it must.
        EXPECT_EQ(notes.size(), avecPrix ? 3 : 2);
        EXPECT_TRUE(messages.texts.isEmpty()) << qPrintable(messages.texts.join(QLatin1Char('\n')));
    }
}

// A note on a dimension's line: where it is stored when it hides nothing
// there; else smaller where it is stored (its stored corner kept), or a step
// aside of at most its size; a note the line crosses from end to end even so
// is left out, and said with the item and its text. The line is a leader's leg from (500, 500) up to (700, 800); its
// text stands inside the frame, so that the drawing keeps its scale with the
// leader or without.
TEST_F(Textes, aNoteOnADimensionLineStaysMovesAsideOrIsSaid)
{
    enum Issue { OuStockee, Reduite, DeCote, Omise };
    const struct {
        const char *nom;
        QPointF point;
        double degres;
        QString texte;
        Issue issue;
    } cas[] = {
        {"clear of the leader", {200, 300}, 0, QStringLiteral("Joint 1"), OuStockee},
        {"a mark the leg runs into from its corner", {600, 650}, 0, QStringLiteral("1"), DeCote},
        // The leg clips the note's end: a tenth smaller clears it.
        {"a word the leg clips", {530, 600}, 0, QStringLiteral("Joint"), Reduite},
        {"two lines the leg clips", {457, 520}, 0, QStringLiteral("Vitrage\n4/16/4"), Reduite},
        {"a turned note the leg clips", {466, 520}, 33.7, QStringLiteral("Joint silicone"), Reduite},
        {"a long note across the leg",
         {552, 650},
         -33.7,
         QStringLiteral("Joint silicone peripherique sur tout le tour"),
         Omise},
    };
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        // Where the note prints with no dimension beside it.
        QPolygonF seule;
        for (const bool avecCote : {false, true}) {
            InitTablesDessin();
            ops.clear();
            messages.texts.clear();
            rectangle(0, 0, 1000, 1000);
            note(float(c.point.x()), float(c.point.y()), c.texte, c.degres);
            if (avecCote)
                coteRouge(7, {500, 500}, {{200, 300}, {400, 0}}, 3, QStringLiteral("Renvoi"));
            ASSERT_NO_FATAL_FAILURE(dessine(150));
            const QList<Imprime> textes = imprimes();
            const auto note = std::find_if(textes.begin(), textes.end(), [&](const Imprime &t) { return t.note; });
            if (!avecCote) {
                ASSERT_NE(note, textes.end());
                seule = note->boite;
                continue;
            }
            if (c.issue == Omise) {
                EXPECT_EQ(note, textes.end());
                ASSERT_EQ(messages.texts.size(), 1);
                EXPECT_TRUE(messages.texts[0].contains(c.texte.left(30))) << qPrintable(messages.texts[0]);
                EXPECT_TRUE(messages.texts[0].endsWith(QStringLiteral("repère 4 « F2 »")));
                continue;
            }
            ASSERT_NE(note, textes.end());
            EXPECT_TRUE(sous(*note, textes).isEmpty()) << qPrintable(sous(*note, textes).join(", "));
            EXPECT_TRUE(messages.texts.isEmpty()) << qPrintable(messages.texts.join(QLatin1Char('\n')));
            EXPECT_EQ(note->boite == seule, c.issue == OuStockee);
            if (c.issue == Reduite) {
                // The first smaller size that clears it: a tenth smaller.
                EXPECT_NEAR(QLineF(note->boite[0], note->boite[1]).length() / QLineF(seule[0], seule[1]).length(),
                            0.9, 0.01);
                EXPECT_LE(QLineF(note->boite[3], seule[3]).length(), 2) << "its stored corner kept";
            }
        }
    }
}

// Regression: on a 1200 x 1200 window, a 3 mm note anchored on a dimension
// line (its box's lower or upper edge on the line's axis) stayed where
// stored, and its white box covered half the line's stroke along it; two
// notes side by side touched and read as one ("Verre 1Verre 2"). A note
// now keeps a clear space of a point from the dimensions' ink, each line as
// wide as its pen, and from the values and the other notes.
TEST_F(Textes, aNoteKeepsAClearSpaceFromTheDimensionsInkAndFromOtherNotes)
{
    const struct {
        const char *nom;
        QList<std::tuple<QPointF, QString, qint16>> notes;
        bool cote;
    } cas[] = {
        {"lower left corner on the line", {{{560, 600}, QStringLiteral("Axe poignée"), 0}}, true},
        {"top centre on the line", {{{600, 600}, QStringLiteral("Axe poignée"), 2}}, true},
        // The second runs a little into the first (each about 100 mm long
        // here): a step aside along its baseline once left them touching.
        {"two notes end to end",
         {{{300, 900}, QStringLiteral("Verre 1"), 0}, {{390, 900}, QStringLiteral("Verre 2"), 0}},
         false},
    };
    const double espace = EspaceEncre() - 1; // rounding to whole page units
    for (const auto &c : cas) {
        SCOPED_TRACE(c.nom);
        InitTablesDessin();
        ops.clear();
        messages.texts.clear();
        rectangle(0, 0, 1200, 1200);
        rectangle(70, 70, 1130, 1130);
        if (c.cote)
            coteRouge(1, {100, 600}, {{0, -100}, {1000, -100}}, 3);
        for (const auto &[point, texte, alignement] : c.notes)
            note(float(point.x()), float(point.y()), texte, 0, alignement);
        ASSERT_NO_FATAL_FAILURE(dessine());
        QStringList valeurs, notes;
        trie(imprimes(), valeurs, notes, espace);
        EXPECT_EQ(valeurs, c.cote ? QStringList{"1000"} : QStringList{});
        EXPECT_EQ(notes.size(), c.notes.size());
        EXPECT_TRUE(messages.texts.isEmpty()) << qPrintable(messages.texts.join(QLatin1Char('\n')));
    }
}

// Regression: a hole mark on a dimension line beside the mullion of a
// two-leaf window stepped aside onto the mullion, where it belongs to neither
// leaf. A mark of an opening that steps aside crosses no line of the item
// that its stored place does not cross.
TEST_F(Textes, aNoteThatStepsAsideStaysOnItsSideOfTheItemsLines)
{
    rectangle(0, 0, 1200, 1200);
    element(1, 590, 0, 590, 1200); // the mullion
    element(1, 610, 0, 610, 1200);
    // The dimension line runs through the mark's left part: a step to the
    // left still meets it, one to the right clears it onto the mullion.
    coteRouge(2, {574, 100}, {{-474, 0}, {-474, 1000}}, 3);
    note(571.5, 300, QStringLiteral("1"), 0, 0, 7); // a hole number

    ASSERT_NO_FATAL_FAILURE(dessine());
    QPointF gauche, droite;
    ASSERT_TRUE(PointVersPage(590, 0, gauche) && PointVersPage(610, 0, droite));
    const QList<Imprime> textes = imprimes();
    int notes = 0;
    for (const Imprime &t : textes) {
        if (!t.note)
            continue;
        ++notes;
        const QRectF r = t.boite.boundingRect();
        EXPECT_TRUE(r.right() < gauche.x() || r.left() > droite.x())
            << "the mark stands on the mullion: " << r.left() << ".." << r.right();
        EXPECT_TRUE(sous(t, textes).isEmpty()) << qPrintable(sous(t, textes).join(", "));
    }
    EXPECT_EQ(notes, 1);
    EXPECT_TRUE(messages.texts.isEmpty()) << qPrintable(messages.texts.join(QLatin1Char('\n')));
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
        coteRouge(7, O, {c.coude - O, QPointF(c.fin, 0) - O}, 3, texte);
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
