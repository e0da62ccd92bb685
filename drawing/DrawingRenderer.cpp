// Rendering of the item drawing; see DrawingRenderer.h.
#include "drawing/DrawingRenderer.h"

#include <QPolygonF>
#include <algorithm>
#include <cmath>
#include <map>

#include "drawing/DrawingConfig.h"
#include "drawing/DrawingErrors.h"
#include "drawing/DrawingFit.h"
#include "drawing/DrawingTexts.h"
#include "drawing/PageClip.h"
#include "drawing/TextFont.h"
#include "drawing/dimensions/DimensionClearance.h"
#include "drawing/dimensions/DimensionGeometry.h"
#include "drawing/dimensions/DimensionValueNotice.h"
#include "drawing/model/DrawingModel.h"
#include "drawing/model/PlaneGeometry.h"
#include "platform/print/PrintCanvas.h"

namespace drawing {

namespace {

constexpr qint32 Noir = 0x000000;
constexpr qint32 Blanc = 0xFFFFFF;
// Page units, compared with the width after its conversion from millimetres: a pen this wide or
// wider is drawn 1 unit wide instead.
constexpr float LargeurMax = 32000;
constexpr int CalqueRemplissages = 10;
// Brush and pen codes of the control.
constexpr int BrossePleine = 0, BrosseTransparente = 1;
constexpr int PlumeBoiteTexte = 1;
// Points of one arc or circle drawn as a polyline at most.
constexpr int PointsArcMax = 2000;

// Windows' default system colours by index (COLOR_SCROLLBAR = 0 ...), as
// stored colour numbers; indexes past the table are black.
constexpr qint32 CouleursSysteme[] = {0xC8C8C8, 0x000000, 0xD1B499, 0xDBCDBF, 0xF0F0F0, 0xFFFFFF, 0x646464, 0x000000,
                                      0x000000, 0x000000, 0xB4B4B4, 0xFCF7F4, 0xABABAB, 0xD77800, 0xFFFFFF, 0xF0F0F0,
                                      0xA0A0A0, 0x6D6D6D, 0x000000, 0x000000, 0xFFFFFF, 0x696969, 0xE3E3E3, 0x000000,
                                      0xE1FFFF, 0x000000, 0xCC6600, 0xEAD1B9, 0xF2E4D7, 0xD77800, 0xF0F0F0};

// The helpers below use the control without testing it for null. DessineElevation tests it once
// before it draws, so other code that calls a Trace function must have set ControleSortie first.
platform::PrintCanvas *c()
{
    return ControleSortie;
}

// A negative colour names an entry of CouleursSysteme by its low 28 bits: 0x80000005 gives index
// 5, which is 0xFFFFFF. The mask keeps the index from being negative, so the table's end is the
// one bound to test.
qint32 couleurElement(qint32 couleur)
{
    if (!ConfigDessin.bDessinEnCouleur)
        return Noir;
    if (couleur < 0) {
        const qint32 index = couleur & 0x0FFFFFFF;
        return index < qint32(std::size(CouleursSysteme)) ? CouleursSysteme[index] : Noir;
    }
    return couleur & 0xFFFFFF;
}

// The pen told to the control, changed only when an element needs another.
struct EtatPlume {
    double largeur = 2;
    qint32 couleur = Noir;
    int style = 0;
};
// Copy of the pen as last set. plumeElement compares against it and the dimension symbols take
// their colour and width from it, so pen changes must go through the three metsPlume functions,
// which update it even when the control already has the value.
EtatPlume plume;

void metsLargeurPlume(double v)
{
    if (c()->penWidth() != v)
        c()->setPenWidth(v);
    plume.largeur = v;
}
void metsCouleurPlume(qint32 v)
{
    if (c()->penColor() != v)
        c()->setPenColor(v);
    plume.couleur = v;
}
void metsStylePlume(int v)
{
    if (c()->penStyle() != v)
        c()->setPenStyle(v);
    plume.style = v;
}
void metsStyleBrosse(int v)
{
    if (c()->brushStyle() != v)
        c()->setBrushStyle(v);
}
void metsCouleurBrosse(qint32 v)
{
    if (c()->brushColor() != v)
        c()->setBrushColor(v);
}

// Turns a width in millimetres on paper into page units: at 25.4 / 1440 mm per unit, 0.5 mm gives
// about 28.3. A width under 0.1 mm gives 1, and so does one that is not a number, because the
// negated comparison is then true.
double largeurPlumeElement(const Primaire &e)
{
    if (!(e.Largeur >= 0.1f))
        return 1;
    const double w = double(e.Largeur) / MmParUnite;
    return w > 0 && std::isfinite(w) ? w : 1;
}

} // namespace

// Any pen style other than 0 gives a width of 1 whatever the element's own width.
double LargeurPlumePage(const Primaire &e)
{
    const double largeur = largeurPlumeElement(e);
    return e.Style != 0 || largeur >= LargeurMax ? 1 : largeur;
}

namespace {

// Drawing a contour leaves the pen black and perhaps in another style. The next element still gets
// its own pen, because those changes were recorded in `plume` and the comparison below sees them.
void plumeElement(const Primaire &e)
{
    const double largeur = LargeurPlumePage(e);
    const qint32 couleur = couleurElement(e.Couleur);
    if (e.Style == plume.style && couleur == plume.couleur && largeur == plume.largeur)
        return;
    metsStylePlume(e.Style);
    metsCouleurPlume(couleur);
    metsLargeurPlume(largeur);
}

// A dot is a line of no length, drawn with the current pen; outside the frame nothing is drawn.
void point(QPointF p)
{
    if (DansCadre(CadreDessin, p))
        c()->drawLine(p.x(), p.y(), p.x(), p.y());
}

// The page points of an arc of centre `centre` and radius r (page units) from
// a1 counterclockwise to a2, as seen on the page (y downwards).
QPolygonF pointsArc(QPointF centre, double r, double a1, double a2)
{
    // Clamped as a double: a huge radius (or a sweep that is not a number)
    // must not reach the conversion to int.
    const double voulu = std::ceil((a2 - a1) * std::sqrt(r));
    // Between the limits each step turns 1 / sqrt(r) radians, which keeps the chord about an
    // eighth of a page unit from the true arc at any radius. A full circle of radius 400 takes
    // ceil(6.283 x 20) = 126 steps. A sweep that is not a number fails the first comparison and
    // takes 8.
    const int n = !(voulu > 8) ? 8 : voulu >= PointsArcMax ? PointsArcMax : int(voulu);
    QPolygonF pts;
    for (int k = 0; k <= n; ++k) {
        const double a = a1 + (a2 - a1) * k / n;
        pts.append(centre + QPointF(r * std::cos(a), -r * std::sin(a)));
    }
    return pts;
}

// Clipping can split the line into several parts. Each is drawn by itself, so no stroke joins them
// along the edge of the frame.
void polyligneCoupee(const QPolygonF &pts)
{
    for (const QPolygonF &part : ClipPolyligne(CadreDessin, pts))
        c()->drawPolyline(part);
}

// Tests the square around the full circle. An arc that lies inside the frame is therefore still
// drawn as a clipped polyline when the rest of its circle would stick out.
bool carreDansCadre(QPointF centre, double r)
{
    return DansCadre(CadreDessin, centre - QPointF(r, r)) && DansCadre(CadreDessin, centre + QPointF(r, r));
}

// Leading whole number of a motif name, 0 when it starts with none.
int valeurMotif(const QString &nom)
{
    // Reading stops after nine digits, so the value stays below 1,000,000,000 and cannot overflow
    // an int.
    int v = 0, k = 0;
    for (; k < nom.size() && k < 9 && nom.at(k).isDigit(); ++k)
        v = v * 10 + nom.at(k).digitValue();
    return v;
}

// An arc's end point is stored in the row after it. When the arc is the last row, an empty row is
// returned instead of reading past the table.
Primaire rangSuivant(qint32 i)
{
    return i + 1 <= TablePrimaires.highestIndex() ? TablePrimaires[i + 1] : Primaire{};
}

// Contours: each chain drawn once, from its first row.
std::vector<bool> chainesDessinees;

// Draws the whole chain that row i belongs to and returns the chain's last row, from which the
// caller's loop goes on. A chain is a run of neighbouring contour rows with the same DebutChaine.
qint32 dessineContour(qint32 i)
{
    const qint32 debut = TablePrimaires[i].DebutChaine;
    qint32 premier = i;
    const auto dansLaChaine = [debut](qint32 k) {
        return TablePrimaires[k].DebutChaine == debut && RangDeContour(TablePrimaires[k].Nature);
    };
    // The row that leads here need not be the first of its chain: dessineElement calls this for
    // natures 32 and 42 alone, and rows on hidden layers are passed over. Without the walk back,
    // the rows before it would be missing from the outline.
    while (premier > 1 && dansLaChaine(premier - 1))
        --premier;
    qint32 fin = premier;
    while (fin + 1 <= TablePrimaires.count && dansLaChaine(fin + 1))
        ++fin;
    if (chainesDessinees[size_t(premier)])
        return fin;
    chainesDessinees[size_t(premier)] = true;
    const Primaire e = TablePrimaires[i];
    if (!TableRefMotifs.contains(e.Lien))
        return fin;
    const QString nom = TableRefMotifs[e.Lien].NomMotif.trimmed();
    // Points count from 1, as TracePolygone expects; index 0 is a filler. The first row's start is
    // point 1, and after that each row adds only what follows its start.
    std::vector<float> xs{0, TablePrimaires[premier].X1}, ys{0, TablePrimaires[premier].Y1};
    qint32 n = 1;
    for (qint32 k = premier; k <= fin; ++k) {
        const Primaire &r = TablePrimaires[k];
        if (r.Nature == 32 || r.Nature == 42) {
            xs.push_back(r.X2);
            ys.push_back(r.Y2);
            ++n;
        } else if (r.Nature == 33 || r.Nature == 43) {
            // The arc adds its points and raises n itself. It fills two rows, so the second one is
            // skipped here.
            ArcVersPolygone(k, xs, ys, n);
            ++k;
        }
    }
    // A motif named REGION, in any letter case, gets no outline and no fill.
    if (nom.compare(QLatin1String("REGION"), Qt::CaseInsensitive) != 0) {
        const int v = valeurMotif(nom);
        // The number that starts the motif's name chooses the brush: 1 is solid, or transparent on
        // the fill layer when fills are not in colour; 2 is transparent and also leaves the
        // outline open; higher numbers are three above the brush code, so 5 gives brush 2.
        int brosse = v - 3;
        if (v == 1)
            brosse = e.Calque == CalqueRemplissages && !ConfigDessin.bRemEnCouleur ? BrosseTransparente : BrossePleine;
        else if (v == 2)
            brosse = BrosseTransparente;
        // Without colours the fill is white, so a contour with the solid brush hides what was
        // drawn under it. The order of the rows in the table therefore shows in the result.
        const qint32 couleurBrosse = c()->brushColor();
        metsCouleurBrosse(ConfigDessin.bDessinEnCouleur ? couleurElement(e.Couleur) : Blanc);
        metsStylePlume(e.Nature == 42 ? e.Style : 0);
        metsCouleurPlume(Noir);
        metsStyleBrosse(brosse);
        TracePolygone(xs, ys, n, v != 2);
        metsCouleurBrosse(couleurBrosse);
    }
    // Leaves no fill behind, including after a REGION, which did not touch the brush.
    metsStyleBrosse(BrosseTransparente);
    return fin;
}

// The dimension values of the drawing being drawn, by element: their boxes,
// at whose edges their own dimension's lines and arcs leave a gap (and no
// other's: a value standing on another dimension's line must show), the
// elements whose value moved off the gap its dimension left for it (or is
// not printed), and the values' leaders.
struct ValeursImprimees {
    // Keyed by the dimension's row in TablePrimaires, the same number dessineCote receives.
    std::map<qint32, QPolygonF> boites;
    std::vector<qint32> deplacees;
    // These lines are already in page units, so dessineCote clips and draws them without
    // PointVersPage.
    std::map<qint32, QLineF> renvois, jambes;
};
// Filled by DessineElevation before the first element is drawn, because dimension lines are cut as
// they are drawn, and emptied after the last one so that no row number carries over to the next
// drawing.
ValeursImprimees valeurs;

void traitHorsValeurs(float x1, float y1, float x2, float y2, const std::vector<QPolygonF> &boites)
{
    QPointF a, b;
    if (!PointVersPage(x1, y1, a) || !PointVersPage(x2, y2, b))
        return;
    QLineF l(a, b);
    if (!ClipSegment(CadreDessin, l))
        return;
    for (const QLineF &m : TraitHorsBoites(l, boites))
        c()->drawLine(m.x1(), m.y1(), m.x2(), m.y2());
}

// A dimension's arc, cut where its value stands on it; drawn whole as an
// arc when it does not.
void arcHorsValeurs(float cx, float cy, float sx, float sy, float ex, float ey, const std::vector<QPolygonF> &boites)
{
    QPointF centre;
    // Drawing millimetres times the scale are millimetres on paper, and dividing by MmParUnite
    // gives page units: a radius of 100 at scale 0.1 is 10 mm, about 567 units.
    const double r = std::hypot(double(sx) - cx, double(sy) - cy) * EchelleCourante / MmParUnite;
    if (!boites.empty() && PointVersPage(cx, cy, centre) && std::isfinite(r) && r > 1) {
        const double a1 = calculangDessin(sx, cx, sy, cy);
        double a2 = calculangDessin(ex, cx, ey, cy);
        // The sweep must run counterclockwise from start to end, so an end angle below the start
        // moves on by one turn: 90 to 45 degrees becomes 90 to 405, a sweep of 315.
        if (a1 > a2)
            a2 += DeuxPi;
        const QRectF autour(centre - QPointF(r, r), centre + QPointF(r, r));
        // Boxes that miss the square around the circle cannot touch the arc. When none is left,
        // the loop over the chords does not run and the arc is drawn whole.
        std::vector<QPolygonF> dessus;
        for (const QPolygonF &b : boites)
            if (b.boundingRect().intersects(autour))
                dessus.push_back(b);
        const QPolygonF pts = pointsArc(centre, r, a1, a2);
        std::vector<QPolygonF> morceaux;
        bool coupe = false;
        for (qsizetype k = 0; !dessus.empty() && k + 1 < pts.size(); ++k) {
            const QLineF corde(pts.at(k), pts.at(k + 1));
            const std::vector<QLineF> restes = TraitHorsBoites(corde, dessus);
            // One chord that comes back shortened, split or gone is enough to draw the pieces.
            // Otherwise they are dropped and TraceArc draws the real arc.
            coupe = coupe || restes.size() != 1 || restes.front() != corde;
            for (const QLineF &m : restes) {
                // Chords that still meet are joined into one polyline; a new piece starts only
                // where a box took something out.
                if (morceaux.empty() || morceaux.back().last() != m.p1())
                    morceaux.push_back(QPolygonF({m.p1()}));
                morceaux.back().append(m.p2());
            }
        }
        if (coupe) {
            metsStyleBrosse(BrosseTransparente);
            for (const QPolygonF &m : morceaux)
                polyligneCoupee(m);
            return;
        }
    }
    // With a pen width of 1, the arc becomes a dot only when its radius is under one page unit,
    // however wide the pen really is.
    TraceArc(cx, cy, sx, sy, ex, ey, false, 1);
}

// What a dimension or cut-mark builder returned: lines, arcs, end symbols;
// its lines and arcs cut at the edges of `boites` (a dimension's own value).
void dessineGeometrie(const GeometrieCote &g, const CoteDessin *cote, const std::vector<QPolygonF> &boites = {})
{
    auto pt = [&](qint32 j) { return std::pair{g.xs[size_t(j)], g.ys[size_t(j)]}; };
    const qint32 taille = qint32(std::min({g.xs.size(), g.ys.size()}));
    // Entries count from 1 and codes are read at odd positions. A line or symbol uses points j and
    // j + 1; an arc uses j for the centre, j + 1 for the start and j + 3 for the end. Other codes
    // draw nothing, which is how dessineCote removes an entry by setting its code to 0.
    for (qint32 j = 1; j <= g.nbItems && size_t(j) < g.codes.size(); j += 2) {
        const qint32 code = g.codes[size_t(j)];
        if (code == 1 && j + 1 < taille) {
            const auto [x1, y1] = pt(j);
            const auto [x2, y2] = pt(j + 1);
            traitHorsValeurs(x1, y1, x2, y2, boites);
        } else if (code == 3 && j + 3 < taille) {
            const auto [cx, cy] = pt(j);
            const auto [sx, sy] = pt(j + 1);
            const auto [ex, ey] = pt(j + 3);
            arcHorsValeurs(cx, cy, sx, sy, ex, ey, boites);
        } else if (code == 2 && cote && j + 1 < taille) {
            const auto [x1, y1] = pt(j);
            const auto [x2, y2] = pt(j + 1);
            // Dividing by the scale turns a size on paper into one in drawing units: 2 at scale
            // 0.05 is passed as 40. The scale is not 0 here, since a fit that ends with scale 0
            // also leaves CadreDessin empty and DessineElevation then draws nothing.
            ImprimeSymboleCote(plume.couleur, x1, y1, x2, y2, cote->TailleSymbole / EchelleCourante, cote->TypeSymbole,
                               float(plume.largeur));
        }
    }
}

// Whether a text of the list is printed: whole inside the box, or not at all
// (the fit made room for every one it could).
bool texteImprime(const TexteImprime &t)
{
    for (const QPointF &coin : t.boite)
        if (!DansCadre(CadreDessin, coin))
            return false;
    return true;
}

// A text of the list on the page: the drawing's texts on a white box that
// masks what lies under them. False when it lies beyond the box.
bool dessineTexte(const TexteImprime &t)
{
    if (!texteImprime(t))
        return false;
    // Only a text beyond the frame returns false and is reported as left out; a font that cannot
    // be applied does not count as one.
    if (!AppliquePoliceTexte(t.angle, t.rangTexte, t.reduction))
        return true;
    // The box is filled and outlined in white, then the brush goes back to transparent for what is
    // drawn next. A text without fondBlanc is written straight over the drawing.
    if (t.fondBlanc) {
        metsLargeurPlume(1);
        metsCouleurPlume(Blanc);
        metsStylePlume(PlumeBoiteTexte);
        metsCouleurBrosse(Blanc);
        metsStyleBrosse(BrossePleine);
        c()->drawPolygon(t.boite);
        metsStyleBrosse(BrosseTransparente);
    }
    c()->setCurrentX(t.origine.x());
    c()->setCurrentY(t.origine.y());
    c()->writeText(t.texte);
    return true;
}

// Texts left out of a drawing, said once for the drawing with the first of them.
void signaleTextesOmis(const std::vector<TexteImprime> &omis)
{
    if (omis.empty())
        return;
    const QString texte = CiteTexteDessin(omis.front().texte);
    AvisDessin(
        omis.size() == 1
            ? QStringLiteral("Un texte ne tient pas dans le cadre du dessin et n'est pas imprimé : %1").arg(texte)
            : QStringLiteral("%1 textes ne tiennent pas dans le cadre du dessin et ne sont pas "
                             "imprimés, dont %2")
                  .arg(omis.size())
                  .arg(texte));
}

// Values with no legible place, said once for the drawing.
void signaleValeursIllisibles(const std::vector<TexteImprime> &illisibles)
{
    if (const QString avis = AvisValeursOmises(illisibles); !avis.isEmpty())
        AvisDessin(avis);
}

void dessineCote(qint32 i)
{
    const Primaire e = TablePrimaires[i];
    if (!TableTextes.contains(e.Lien))
        return;
    GeometrieCote g;
    if (!TraceMemCote(i, g))
        return;
    // The list also holds the values with no legible place. Their gap has to be closed as well, or
    // the line would show a hole with nothing in it.
    const bool deplacee = std::find(valeurs.deplacees.begin(), valeurs.deplacees.end(), i) != valeurs.deplacees.end();
    if (deplacee)
        FermeTrou(g);
    // A leader's value that moved leaves out the shoulder, which ran to
    // where the value was built: it is drawn moved with the value, and the
    // value's own leader ends at it.
    if (const qint32 epaule = EpauleRenvoi(g); epaule > 0 && deplacee)
        g.codes[size_t(epaule)] = 0;
    // Holds one box or none. When it stays empty, the lines and arcs are drawn without cuts.
    std::vector<QPolygonF> sienne;
    if (const auto boite = valeurs.boites.find(i); boite != valeurs.boites.end())
        sienne.push_back(boite->second);
    dessineGeometrie(g, TableCotes.contains(e.DebutChaine) ? &TableCotes[e.DebutChaine] : nullptr, sienne);
    for (const std::map<qint32, QLineF> *lignes : {&valeurs.renvois, &valeurs.jambes})
        if (const auto ligne = lignes->find(i); ligne != lignes->end()) {
            QLineF l = ligne->second;
            if (ClipSegment(CadreDessin, l))
                c()->drawLine(l.x1(), l.y1(), l.x2(), l.y2());
        }
}

// Passing no dimension means that symbol entries, code 2, are skipped: a cut mark draws only its
// lines and arcs.
void dessineCoupe(qint32 i)
{
    GeometrieCote g;
    if (TraceMemSybCoupeElev(i, g))
        dessineGeometrie(g, nullptr);
}

struct ReglagesControle {
    platform::FontSpec police;
    int alignement = 0;
    int styleBrosse = 0;
    qint32 couleurBrosse = 0;
    double largeurPlume = 0;
    qint32 couleurPlume = 0;
    int stylePlume = 0;
    double x = 0, y = 0;
};

ReglagesControle sauveReglages()
{
    ReglagesControle r;
    r.police = c()->font();
    // The font size and the pen width are saved as whole numbers, so a size of 8.25 is restored as
    // 8.
    r.police.size = std::round(r.police.size);
    r.alignement = c()->textAlign();
    r.styleBrosse = c()->brushStyle();
    r.couleurBrosse = c()->brushColor();
    r.largeurPlume = std::round(c()->penWidth());
    r.couleurPlume = c()->penColor();
    r.stylePlume = c()->penStyle();
    r.x = c()->currentX();
    r.y = c()->currentY();
    return r;
}

void restaureReglages(const ReglagesControle &r)
{
    if (!(c()->font() == r.police))
        c()->setFont(r.police);
    if (c()->textAlign() != r.alignement)
        c()->setTextAlign(r.alignement);
    // Going through these functions also brings `plume` back in line with the control.
    metsStyleBrosse(r.styleBrosse);
    metsCouleurBrosse(r.couleurBrosse);
    metsLargeurPlume(r.largeurPlume);
    metsCouleurPlume(r.couleurPlume);
    metsStylePlume(r.stylePlume);
    c()->setCurrentX(r.x);
    c()->setCurrentY(r.y);
}

// The geometry of one element (the texts come after, from TextesImprimes).
void dessineElement(qint32 &i)
{
    // The row number is passed by reference because arcs, cut marks and contours use more than one
    // row. Each leaves i on its last row, and the loop in DessineElevation then steps to the next
    // element.
    const Primaire e = TablePrimaires[i];
    switch (e.Nature) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 22:
        TraceLigne(e.X1, e.Y1, e.X2, e.Y2);
        break;
    case 5:
    case 6:
        TraceCercle(e.X1, e.Y1, e.X2, e.Y2, float(plume.largeur));
        break;
    case 7:
    case 8:
    case 9: {
        const Primaire f = rangSuivant(i);
        // EstArcPlat reads both rows starting from i, so it must run before i moves to the second
        // one.
        TraceArc(e.X1, e.Y1, e.X2, e.Y2, f.X2, f.Y2, EstArcPlat(i), float(plume.largeur));
        ++i;
        break;
    }
    case 21:
        dessineCote(i);
        break;
    case 32:
    case 42:
        if (e.DebutChaine > 0)
            i = dessineContour(i);
        break;
    case 55:
        dessineCoupe(i);
        ++i;
        break;
    // Contour arcs, natures 33 and 43, come through here without being drawn, since dessineContour
    // draws them as part of their chain.
    default:
        break;
    }
}

} // namespace

void TraceLigne(float x1, float y1, float x2, float y2)
{
    QPointF a, b;
    if (!PointVersPage(x1, y1, a) || !PointVersPage(x2, y2, b))
        return;
    QLineF l(a, b);
    if (ClipSegment(CadreDessin, l))
        c()->drawLine(l.x1(), l.y1(), l.x2(), l.y2());
}

void TraceCercle(float cx, float cy, float px, float py, float largeurPlume)
{
    QPointF centre;
    const double r = std::hypot(double(px) - cx, double(py) - cy) * EchelleCourante / MmParUnite;
    if (!PointVersPage(cx, cy, centre) || !std::isfinite(r))
        return;
    // The pen width and the radius are both in page units. A circle no larger than its pen would
    // be a blot, so it is drawn as a dot.
    if (largeurPlume >= r) {
        point(centre);
        return;
    }
    metsStyleBrosse(BrosseTransparente);
    if (carreDansCadre(centre, r))
        c()->drawCircle(centre.x(), centre.y(), r);
    else
        polyligneCoupee(pointsArc(centre, r, 0, DeuxPi));
}

void TraceArc(float cx, float cy, float sx, float sy, float ex, float ey, bool corde, float largeurPlume)
{
    QPointF centre, debut, fin;
    const double r = std::hypot(double(sx) - cx, double(sy) - cy) * EchelleCourante / MmParUnite;
    if (!PointVersPage(cx, cy, centre) || !PointVersPage(sx, sy, debut) || !PointVersPage(ex, ey, fin) ||
        !std::isfinite(r))
        return;
    if (largeurPlume > r) {
        point(centre);
        return;
    }
    const double a1 = calculangDessin(sx, cx, sy, cy);
    double a2 = calculangDessin(ex, cx, ey, cy);
    if (a1 > a2)
        a2 += DeuxPi;
    // Compared after rounding to page units, so a very short arc whose ends fall on the same
    // position becomes a dot.
    if (debut == fin) {
        point(debut);
    } else if (corde) {
        TraceLigne(sx, sy, ex, ey);
    } else {
        metsStyleBrosse(BrosseTransparente);
        if (carreDansCadre(centre, r))
            c()->drawArc(centre.x(), centre.y(), r, a1, a2);
        else
            polyligneCoupee(pointsArc(centre, r, a1, a2));
    }
}

bool EstArcPlat(qint32 element)
{
    const Primaire e = TablePrimaires[element];
    const Primaire f = rangSuivant(element);
    const double r = std::hypot(double(e.X2) - e.X1, double(e.Y2) - e.Y1);
    // A radius under 15 page units, or one that is not a number, counts as flat without looking at
    // the sweep.
    if (!(r * EchelleCourante / MmParUnite >= 15))
        return true;
    const double a1 = calculangDessin(e.X2, e.X1, e.Y2, e.Y1);
    double a2 = calculangDessin(f.X2, f.X1, f.Y2, f.Y1);
    if (a1 > a2)
        a2 += DeuxPi;
    // The sagitta is the distance from the middle of the chord to the arc's point at the middle
    // angle. For radius 100 and a sweep of 20 degrees it is about 1.52, or 0.076 mm on paper at
    // scale 0.05. At 2.4 twips per pixel the limit is 0.127 mm, so that arc is drawn as its chord.
    const double m = a1 + (a2 - a1) / 2;
    const double fleche = std::hypot((double(e.X2) + f.X2) / 2 - (e.X1 + r * std::cos(m)),
                                     (double(e.Y2) + f.Y2) / 2 - (e.Y1 + r * std::sin(m)));
    // Three device pixels against the sagitta on paper.
    return 3.0 * MmParUnite * TwipsParPixelSortie.X >= fleche * EchelleCourante;
}

void ArcVersPolygone(qint32 element, std::vector<float> &xs, std::vector<float> &ys, qint32 &count)
{
    const Primaire e = TablePrimaires[element];
    const Primaire f = rangSuivant(element);
    const double r = std::hypot(double(e.X2) - e.X1, double(e.Y2) - e.Y1);
    double a1 = calculangDessin(e.X2, e.X1, e.Y2, e.Y1);
    const double a2 = calculangDessin(f.X2, e.X1, f.Y2, e.Y1);
    // An arc without sweep or radius adds no point and leaves count as it was; the contour then
    // goes straight on to its next row.
    if (a1 == a2 || !std::isfinite(r) || r == 0)
        return;
    if (a1 > a2)
        a1 -= DeuxPi;
    // Chords of about four device pixels on paper (the radius taken on paper
    // too, so a small scale does not cut arcs finer than the device can
    // show), and never more than PointsArcMax.
    const double rPapier = r * (EchelleCourante > 0 ? EchelleCourante : 1);
    // For a radius of 10 mm on paper at 2.4 twips per pixel, d is about 0.034 radians: chords of
    // some 0.34 mm, and about 46 steps for a quarter turn. The second term makes d larger when the
    // sweep would otherwise take more than PointsArcMax steps.
    const double d =
        std::max(2 * std::atan(4.0 * MmParUnite * TwipsParPixelSortie.Y / rPapier), (a2 - a1) / PointsArcMax);
    std::vector<std::pair<float, float>> pts;
    double a = a1;
    for (; a <= a2; a += d)
        pts.emplace_back(float(e.X1 + r * std::cos(a)), float(e.Y1 + r * std::sin(a)));
    // The steps seldom land exactly on a2, so the end point is added for the next row to join on.
    // This also means pts holds at least one point when front() is read below.
    if (a - d != a2)
        pts.emplace_back(float(e.X1 + r * std::cos(a2)), float(e.Y1 + r * std::sin(a2)));
    // Drops whatever lies beyond the last counted point, so that the next push_back lands at index
    // count + 1.
    xs.resize(size_t(count) + 1);
    ys.resize(size_t(count) + 1);
    const float lx = xs[size_t(count)], ly = ys[size_t(count)];
    // An arc may be stored against the direction of the contour. If its start is not at the last
    // point, its points are added from end to start: with the contour at (0, 0), an arc stored
    // from (10, 0) to (0, 0) carries it on to (10, 0). Either way the first point taken is
    // skipped, because the contour already has it.
    const bool direct = std::abs(pts.front().first - lx) <= ToleranceJonctionArc &&
                        std::abs(pts.front().second - ly) <= ToleranceJonctionArc;
    auto ajoute = [&](const std::pair<float, float> &p) {
        xs.push_back(p.first);
        ys.push_back(p.second);
        ++count;
    };
    if (direct)
        std::for_each(pts.begin() + 1, pts.end(), ajoute);
    else
        std::for_each(pts.rbegin() + 1, pts.rend(), ajoute);
}

void TracePolygone(const std::vector<float> &xs, const std::vector<float> &ys, qint32 count, bool ferme)
{
    QPolygonF pts;
    // A point with no page position is left out, and its neighbours are joined directly.
    for (qint32 k = 1; k <= count && size_t(k) < xs.size() && size_t(k) < ys.size(); ++k) {
        QPointF p;
        if (PointVersPage(xs[size_t(k)], ys[size_t(k)], p))
            pts.append(p);
    }
    if (pts.size() < 2)
        return;
    if (ferme) {
        const QPolygonF coupe = ClipPolygone(CadreDessin, pts);
        if (coupe.size() >= 2)
            c()->drawPolygon(coupe);
    } else {
        polyligneCoupee(pts);
    }
}

void TraceRectangle(float x1, float y1, float x2, float y2)
{
    QPointF a, b;
    // A rectangle is not clipped: it is drawn whole, or not at all when a corner lies outside the
    // frame.
    if (PointVersPage(x1, y1, a) && PointVersPage(x2, y2, b) && DansCadre(CadreDessin, a) && DansCadre(CadreDessin, b))
        c()->drawRectangle(a.x(), a.y(), b.x(), b.y());
}

void DessineElevation()
{
    // The fit must have run before this, since it sets the frame, the origin and the scale used
    // here.
    if (!c() || CadreDessin.isEmpty())
        return;
    const ReglagesControle sauves = sauveReglages();
    // Starts from the control's real pen, so that the comparisons in plumeElement are right from
    // the first element on.
    plume = EtatPlume{c()->penWidth(), c()->penColor(), c()->penStyle()};
    metsStyleBrosse(BrosseTransparente);
    metsLargeurPlume(2);
    metsCouleurPlume(Noir);
    metsStylePlume(0);
    if (c()->textAlign() != 0)
        c()->setTextAlign(0);
    chainesDessinees.assign(size_t(TablePrimaires.count) + 2, false);
    std::vector<TexteImprime> omis;
    // The texts are placed before any geometry is drawn, because dimension lines need the boxes of
    // their values, but they are written after it, so that their white boxes cover the lines.
    const std::vector<TexteImprime> textes = TextesImprimes(&omis);
    std::vector<TexteImprime> illisibles;
    for (const TexteImprime &t : textes)
        if (t.valeurCote && t.illisible) {
            // An illegible value gets no box and is not written. It is listed as moved so that its
            // dimension line is drawn closed.
            valeurs.deplacees.push_back(t.element);
            illisibles.push_back(t);
        } else if (t.valeurCote && texteImprime(t)) {
            valeurs.boites[t.element] = t.boite;
            if (t.deplace)
                valeurs.deplacees.push_back(t.element);
            if (!t.renvoi.isNull())
                valeurs.renvois[t.element] = t.renvoi;
            if (!t.jambe.isNull())
                valeurs.jambes[t.element] = t.jambe;
        }
    for (qint32 i = 1; i <= TablePrimaires.count; ++i) {
        const Primaire &e = TablePrimaires[i];
        if (!EstCalqueVisible(e.Calque))
            continue;
        // The pen comes first, because circles, arcs and dimension symbols read its width from
        // `plume`.
        plumeElement(e);
        dessineElement(i);
    }
    chainesDessinees.clear();
    valeurs = {};
    // Texts refused here join those TextesImprimes had already left out, so that the notices below
    // count both.
    for (const TexteImprime &t : textes)
        if (!t.illisible && !dessineTexte(t))
            omis.push_back(t);
    restaureReglages(sauves);
    SignaleNotesOmises(omis);
    signaleTextesOmis(omis);
    signaleValeursIllisibles(illisibles);
}

} // namespace drawing
