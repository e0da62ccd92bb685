// The printed texts of a drawing and their boxes; see DrawingTexts.h.
#include "drawing/DrawingTexts.h"

#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

#include "drawing/DrawingConfig.h"
#include "drawing/DrawingErrors.h"
#include "drawing/DrawingFit.h"
#include "drawing/TextFont.h"
#include "drawing/dimensions/DimensionClearance.h"
#include "drawing/dimensions/DimensionGeometry.h"
#include "drawing/dimensions/DimensionValuePlacement.h"
#include "drawing/model/DrawingModel.h"
#include "drawing/model/PlaneGeometry.h"
#include "platform/print/PrintCanvas.h"

namespace drawing {

std::vector<qint32> TextesEcartes;

namespace {

// A text of the drawing, anchored by its alignment code (drawing mm), at
// `facteur` of its size.
bool texteDessin(const Primaire &e, qint32 element, TexteImprime &t, double facteur = 1)
{
    if (!TableTextes.contains(e.Lien))
        return false;
    const TexteDessin &ligne = TableTextes[e.Lien];
    t = TexteImprime{};
    t.texte = ligne.Texte.trimmed();
    if (t.texte.isEmpty() || !std::isfinite(ligne.Angle))
        return false;
    // Anchored and boxed at the angle the control draws.
    t.angle = AngleTexteImprime(ligne.Angle);
    t.reduction = facteur;
    if (!AppliquePoliceTexte(t.angle, e.Lien, facteur))
        return false;
    const QSizeF taille = MesureTexte(t.texte);
    const double s = EchelleCourante;
    const double w = taille.width() * MmParUnite / s, h = taille.height() * MmParUnite / s;
    const double bx = std::cos(t.angle), by = std::sin(t.angle); // baseline
    const double ux = -by, uy = bx;                              // up
    double px = e.X1, py = e.Y1;
    switch (ligne.Alignement) {
    case 0: // the stored point is the lower left corner
        px += h * ux, py += h * uy;
        break;
    case 1:
        px -= w * bx, py -= w * by;
        break;
    case 2:
        px -= w / 2 * bx, py -= w / 2 * by;
        break;
    case 5:
        px += h / 2 * ux, py += h / 2 * uy;
        break;
    case 6:
        px += -w * bx + h / 2 * ux, py += -w * by + h / 2 * uy;
        break;
    default: // the upper left corner
        break;
    }
    const double coins[4][2] = {
        {px, py}, {px + w * bx, py + w * by}, {px + w * bx - h * ux, py + w * by - h * uy}, {px - h * ux, py - h * uy}};
    for (const auto &k : coins) {
        QPointF p;
        if (!PointVersPage(k[0], k[1], p))
            return false;
        t.boite.append(p);
    }
    t.element = element;
    t.rangTexte = e.Lien;
    t.origine = t.boite.first();
    t.fondBlanc = true;
    return true;
}

// A text whose lower left corner is the geometry's point `point` (drawing
// mm), raised by its height: a dimension's value or a cut mark's label.
bool texteAuPoint(const GeometrieCote &g, qint32 point, const QString &texte, double theta, qint32 rangTexte,
                  TexteImprime &t)
{
    if (size_t(point) >= g.xs.size() || size_t(point) >= g.ys.size() || texte.trimmed().isEmpty())
        return false;
    if (!std::isfinite(theta))
        return false;
    theta = AngleTexteImprime(theta);
    if (!AppliquePoliceTexte(theta, rangTexte))
        return false;
    const QSizeF taille = MesureTexte(texte);
    QPointF p;
    if (!PointVersPage(g.xs[size_t(point)], g.ys[size_t(point)], p))
        return false;
    const double h = taille.height();
    p = QPointF(std::nearbyint(p.x() - h * std::sin(theta)), std::nearbyint(p.y() - h * std::cos(theta)));
    // The text turns about its upper left corner.
    const QPointF le(taille.width() * std::cos(theta), -taille.width() * std::sin(theta));
    const QPointF haut(h * std::sin(theta), h * std::cos(theta));
    t.texte = texte;
    t.angle = theta;
    t.rangTexte = rangTexte;
    t.origine = p;
    t.boite = QPolygonF({p, p + le, p + le + haut, p + haut});
    return true;
}

// Grows a box to a point (QRectF's own union passes over boxes without area).
struct Boite {
    bool vide = true;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

void etend(Boite &r, QPointF p)
{
    if (r.vide) {
        r = {false, p.x(), p.y(), p.x(), p.y()};
        return;
    }
    r.x0 = std::min(r.x0, p.x()), r.y0 = std::min(r.y0, p.y());
    r.x1 = std::max(r.x1, p.x()), r.y1 = std::max(r.y1, p.y());
}

void etendPoint(Boite &r, double x, double y, double marge = 0)
{
    QPointF p;
    if (!PointVersPage(x, y, p))
        return;
    etend(r, p - QPointF(marge, marge));
    etend(r, p + QPointF(marge, marge));
}

// The lines, arcs and end symbols that a builder returned.
void etendGeometrie(Boite &r, const GeometrieCote &g, const CoteDessin *cote)
{
    const qint32 taille = qint32(std::min({g.xs.size(), g.ys.size(), g.codes.size()}));
    for (qint32 j = 1; j <= g.nbItems && j + 1 < taille; j += 2) {
        const size_t k = size_t(j);
        const qint32 code = g.codes[k];
        if (code == 1) {
            etendPoint(r, g.xs[k], g.ys[k]);
            etendPoint(r, g.xs[k + 1], g.ys[k + 1]);
        } else if (code == 2 && cote) {
            etendPoint(r, g.xs[k], g.ys[k], std::abs(double(cote->TailleSymbole)) / MmParUnite);
        } else if (code == 3 && j + 3 < taille) {
            // Both ends and every eighth of a turn the arc sweeps.
            const double cx = g.xs[k], cy = g.ys[k];
            const double rayon = std::hypot(g.xs[k + 1] - cx, g.ys[k + 1] - cy);
            const double a1 = calculangDessin(g.xs[k + 1], float(cx), g.ys[k + 1], float(cy));
            double a2 = calculangDessin(g.xs[k + 3], float(cx), g.ys[k + 3], float(cy));
            if (a2 < a1)
                a2 += DeuxPi;
            etendPoint(r, g.xs[k + 1], g.ys[k + 1]);
            etendPoint(r, g.xs[k + 3], g.ys[k + 3]);
            for (int q = 0; q < 16; ++q) {
                const double a = q * PiDessin / 4;
                if (a > a1 && a < a2)
                    etendPoint(r, cx + rayon * std::cos(a), cy + rayon * std::sin(a));
            }
        }
    }
}

// A text printed at a size on paper (not one that grows with the drawing)
// whose box exceeds the largest the fit's box holds.
bool tropGrand(const TexteImprime &t)
{
    if (TexteMaxPage.isEmpty() || !TableTextes.contains(t.rangTexte) || !(TableTextes[t.rangTexte].Taille >= 0))
        return false;
    const QRectF r = t.boite.boundingRect();
    return r.width() > TexteMaxPage.width() + 0.5 || r.height() > TexteMaxPage.height() + 0.5;
}

// Moves the texts too large for the box out of `textes`, into `omis` when given.
void retireTropGrands(std::vector<TexteImprime> &textes, std::vector<TexteImprime> *omis)
{
    const auto fin =
        std::stable_partition(textes.begin(), textes.end(), [](const TexteImprime &t) { return !tropGrand(t); });
    if (omis)
        omis->insert(omis->end(), fin, textes.end());
    textes.erase(fin, textes.end());
}

// Whether two upright boxes meet (QRectF::intersects passes over the empty
// box of a level or upright line).
bool seTouchent(const QRectF &a, const QRectF &b)
{
    return a.left() <= b.right() && b.left() <= a.right() && a.top() <= b.bottom() && b.top() <= a.bottom();
}

// Whether note t, on its white box, would hide a line, arc, leader or end
// symbol of a dimension, or overprint one of `textes` (values, cut labels,
// notes kept before it). Its box keeps a clear space (EspaceEncre) from the
// dimensions' ink, their lines counted with half their pen's width, and
// from the other texts, so that two notes never read as one.
bool masque(const std::array<QPointF, 4> &boite, const TraitsDesCotes &cotes, const std::vector<TexteImprime> &textes)
{
    // Widened on the stack: a note that gives way is tried at many places.
    const double espace = EspaceEncre();
    std::array<QPointF, 4> encre = boite, texte = boite;
    Elargit(encre, espace + cotes.demiPlume);
    Elargit(texte, espace);
    double x0 = encre[0].x(), x1 = x0, y0 = encre[0].y(), y1 = y0;
    for (const QPointF &p : encre)
        x0 = std::min(x0, p.x()), x1 = std::max(x1, p.x()), y0 = std::min(y0, p.y()), y1 = std::max(y1, p.y());
    const QRectF cadre(QPointF(x0, y0), QPointF(x1, y1));
    for (const QLineF &l : cotes.traits)
        if (seTouchent(cadre, QRectF(l.p1(), l.p2()).normalized()) && TraitTraverse(l, encre))
            return true;
    for (const QPolygonF &s : cotes.symboles)
        if (seTouchent(cadre, s.boundingRect()) &&
            ContoursSeChevauchent(encre, std::span<const QPointF>(s.constData(), size_t(s.size()))))
            return true;
    for (const TexteImprime &autre : textes)
        if (!autre.illisible && seTouchent(cadre, autre.boite.boundingRect()) &&
            ContoursSeChevauchent(texte, std::span<const QPointF>(autre.boite.constData(), size_t(autre.boite.size()))))
            return true;
    return false;
}

bool masque(const TexteImprime &t, const TraitsDesCotes &cotes, const std::vector<TexteImprime> &textes)
{
    return t.boite.size() == 4 && masque({t.boite[0], t.boite[1], t.boite[2], t.boite[3]}, cotes, textes);
}

// A box surely inside note t's at `facteur` of its size, without measuring
// it there: its box shrunk about the point it is stored at (its width and
// height grow in proportion with its size, to within rounding), then for
// that rounding a fortieth and two units more on every side, and a unit and
// a half more across for each of its lines (each line's height is rounded).
// Whatever this box hides, the note's hides too (masque: a box inside
// another meets no less). Nothing for a box that is not four corners.
std::optional<std::array<QPointF, 4>> auPlus(const TexteImprime &t, double facteur)
{
    if (t.boite.size() != 4 || !TablePrimaires.contains(t.element))
        return std::nullopt;
    const Primaire &e = TablePrimaires[t.element];
    QPointF ancre;
    if (!PointVersPage(e.X1, e.Y1, ancre))
        return std::nullopt;
    const QLineF base(t.boite[0], t.boite[1]), travers(t.boite[0], t.boite[3]);
    if (!(base.length() > 0 && travers.length() > 0))
        return std::nullopt;
    const QPointF b = (base.p2() - base.p1()) / base.length(), u = (travers.p2() - travers.p1()) / travers.length();
    const QPointF centre = ancre + ((t.boite[0] + t.boite[2]) / 2 - ancre) * facteur;
    const double lignes = double(t.texte.count(QLatin1Char('\n')) + t.texte.count(QLatin1Char('\r')) + 1);
    const double demiL = base.length() * facteur * 0.475 - 2,
                 demiH = travers.length() * facteur * 0.475 - 2 - 1.5 * lignes;
    if (!(demiL > 0 && demiH > 0))
        return std::nullopt;
    return std::array<QPointF, 4>{centre - b * demiL - u * demiH, centre + b * demiL - u * demiH,
                                  centre + b * demiL + u * demiH, centre - b * demiL + u * demiH};
}

// Whether a note marks an opening by where it stands: a hole number, a
// glazing mark or a filling reference (layers 7, 21 and 8).
bool marqueOuverture(const TexteImprime &t)
{
    if (!TablePrimaires.contains(t.element))
        return false;
    const qint16 calque = TablePrimaires[t.element].Calque;
    return calque == 7 || calque == 21 || calque == 8;
}

// Whether mark t, stepped aside from `stockee`, crossed a line of the item
// that its stored place does not cross (with its box, or on its way there):
// a hole mark beside a mullion would then stand on it, or in the next leaf,
// and belong to neither. (Other notes may step over a line: they say what
// they say wherever they stand.)
bool changeDeCote(const TexteImprime &t, const TexteImprime &stockee, const TraitsDesCotes &cotes)
{
    if (!marqueOuverture(stockee))
        return false;
    const QLineF chemin(stockee.boite.boundingRect().center(), t.boite.boundingRect().center());
    const QRectF cadre = t.boite.boundingRect().united(stockee.boite.boundingRect());
    for (const QLineF &l : cotes.geometrie)
        if (seTouchent(cadre, QRectF(l.p1(), l.p2()).normalized()) && !TraitTraverse(l, stockee.boite) &&
            (TraitTraverse(l, t.boite) || chemin.intersects(l) == QLineF::BoundedIntersection))
            return true;
    return false;
}

// Note t moved by d on the page.
TexteImprime decalee(TexteImprime t, QPointF d)
{
    t.boite.translate(d);
    t.origine += d;
    return t;
}

// The notes in the drawing's order, each appended to `places` where it hides
// nothing there: at its size, or a tenth smaller at a time down to the
// values' least size, where it is stored; failing that, as near it as a
// step aside of at most its size allows (along its baseline, across or
// both, a quarter of its size at a time) without crossing a line of the
// item (changeDeCote), at its size first. A note that hides something even
// then is left out, into `omis` when given.
void cedeAuxCotes(const std::vector<TexteImprime> &notes, std::vector<TexteImprime> &places,
                  const TraitsDesCotes &cotes, std::vector<TexteImprime> *omis)
{
    for (const TexteImprime &note : notes) {
        if (!masque(note, cotes, places)) {
            places.push_back(note);
            continue;
        }
        const double taille = TailleTexteMm(note.rangTexte);
        const double plancher = taille > 0 && TailleValeurMin < taille ? TailleValeurMin / taille : 1;
        const auto garde = [&](const TexteImprime &t, bool decalee = false) {
            if (masque(t, cotes, places) || (decalee && changeDeCote(t, note, cotes)))
                return false;
            places.push_back(t);
            return true;
        };
        // Its smaller sizes, a tenth at a time down to the floor, each
        // measured only when it is needed: measuring sets a font of a new
        // size, which costs. A size is not measured to be tried where the
        // note is stored when a box surely inside its own already hides
        // something there (auPlus).
        std::vector<double> facteurs{1};
        for (int dixiemes = 9; facteurs.back() > plancher; --dixiemes)
            facteurs.push_back(std::max(dixiemes / 10.0, plancher));
        std::vector<std::optional<TexteImprime>> tailles(facteurs.size());
        tailles[0] = note;
        size_t mesurables = facteurs.size(); // sizes past a size that cannot be measured are not tried
        const auto aLaTaille = [&](size_t k) -> const TexteImprime * {
            if (k >= mesurables)
                return nullptr;
            if (!tailles[k]) {
                TexteImprime petite;
                if (!texteDessin(TablePrimaires[note.element], note.element, petite, facteurs[k])) {
                    mesurables = k;
                    return nullptr;
                }
                tailles[k] = petite;
            }
            return &*tailles[k];
        };
        bool gardee = false;
        for (size_t k = 1; !gardee && k < mesurables; ++k) {
            if (const std::optional<std::array<QPointF, 4>> dedans = auPlus(note, facteurs[k]);
                dedans && masque(*dedans, cotes, places))
                continue;
            const TexteImprime *t = aLaTaille(k);
            gardee = t && garde(*t);
        }
        for (size_t k = 0; !gardee && taille > 0 && aLaTaille(k) && aLaTaille(k)->boite.size() == 4; ++k) {
            const TexteImprime &t = *aLaTaille(k);
            const QLineF base(t.boite[0], t.boite[1]), travers(t.boite[0], t.boite[3]);
            if (!(base.length() > 0 && travers.length() > 0))
                continue;
            const double pas = taille * t.reduction / MmParUnite / 4;
            const QPointF b = (base.p2() - base.p1()) / base.length(),
                          u = (travers.p2() - travers.p1()) / travers.length();
            for (int n = 1; n <= 4 && !gardee; ++n)
                for (const QPointF sens : {-b, b, -u, u, -b - u, b - u, -b + u, b + u})
                    if ((gardee = garde(decalee(t, sens * (n * pas)), true)))
                        break;
        }
        if (!gardee && omis) {
            omis->push_back(note);
            omis->back().cede = true;
        }
    }
}

// The values placed among the cut labels (`textes`) and the notes, clear of
// the notes where they can be; a value with no legible place beside them is
// placed again as if they were not there, the others kept where they
// stand. Then the notes give way to the dimensions and values. `textes`
// ends with the cut labels, the values and the notes kept.
void placeValeursEtNotes(std::vector<TexteImprime> &valeurs, std::vector<TexteImprime> &textes,
                         const std::vector<TexteImprime> &notes, GeometriesCotes &geometries,
                         std::vector<TexteImprime> *omis)
{
    const std::vector<TexteImprime> baties = valeurs;
    GeometriesCotes copie = geometries;
    std::vector<TexteImprime> places = textes;
    places.insert(places.end(), notes.begin(), notes.end());
    TraitsDesCotes cotes;
    PlaceValeursCotes(valeurs, places, geometries, &cotes);
    std::vector<TexteImprime> sansLesNotes;
    for (size_t k = 0; k < valeurs.size(); ++k)
        if (valeurs[k].illisible)
            sansLesNotes.push_back(baties[k]);
    if (sansLesNotes.empty()) {
        textes.insert(textes.end(), valeurs.begin(), valeurs.end());
    } else {
        for (const TexteImprime &t : valeurs)
            if (!t.illisible)
                textes.push_back(t);
        PlaceValeursCotes(sansLesNotes, textes, copie);
        for (const TexteImprime &t : sansLesNotes)
            for (const QLineF &l : {t.renvoi, t.jambe})
                if (!l.isNull())
                    cotes.traits.push_back(l);
    }
    cedeAuxCotes(notes, textes, cotes, omis);
}

} // namespace

namespace {

std::vector<TexteImprime> construitTextes(std::vector<TexteImprime> *omis)
{
    // The drawing's texts (notes) apart: they give way to the values.
    std::vector<TexteImprime> textes, notes, valeurs;
    GeometriesCotes geometries;
    for (qint32 i = 1; i <= TablePrimaires.count; ++i) {
        const Primaire e = TablePrimaires[i];
        if (!EstCalqueVisible(e.Calque))
            continue;
        switch (e.Nature) {
        case 7:
        case 8:
        case 9:
            ++i; // the arc's end row
            break;
        case 11:
        case 12: {
            TexteImprime t;
            if (!texteDessin(e, i, t))
                break;
            if (std::find(TextesEcartes.begin(), TextesEcartes.end(), i) == TextesEcartes.end())
                notes.push_back(t);
            else if (omis)
                omis->push_back(t);
            break;
        }
        case 21: {
            GeometrieCote g;
            if (!TableTextes.contains(e.Lien) || !TraceMemCote(i, g))
                break;
            TexteImprime t;
            if (texteAuPoint(g, g.nbItems + 1, g.texte, g.angle, e.Lien, t)) {
                t.element = i;
                t.valeurCote = true;
                valeurs.push_back(t);
            }
            geometries.emplace_back(i, std::move(g));
            break;
        }
        case 55: {
            GeometrieCote g;
            if (TraceMemSybCoupeElev(i, g) && TableTextes.contains(e.Lien)) {
                const QString texte = TableTextes[e.Lien].Texte.trimmed();
                for (qint32 point : {g.nbItems + 1, g.nbItems + 2}) {
                    TexteImprime t;
                    if (texteAuPoint(g, point, texte, 0, e.Lien, t)) {
                        t.element = i;
                        textes.push_back(t);
                    }
                }
            }
            ++i; // the mark's second row
            break;
        }
        default:
            break;
        }
    }
    retireTropGrands(notes, omis);
    retireTropGrands(textes, omis);
    retireTropGrands(valeurs, omis);
    if (notes.empty())
        PlaceValeursCotes(valeurs, textes, geometries);
    else
        placeValeursEtNotes(valeurs, textes, notes, geometries, omis);
    std::stable_sort(textes.begin(), textes.end(),
                     [](const TexteImprime &a, const TexteImprime &b) { return a.element < b.element; });
    return textes;
}

// The last list while a MemoireTextes lives, with the fit state it was made
// in (the scale and the texts left out; the origin it is moved to follows). Every text sets the whole font it is
// measured in (AppliquePoliceTexte), so the font the output had before does not enter the list; the font the making
// left is put back when the list is given again, so that the output is left as a new making would leave it.
struct Memoire {
    bool active = false;
    bool pleine = false;
    float echelle = 0;
    qint32 origineX = 0, origineY = 0;
    std::vector<qint32> ecartes;
    std::optional<platform::FontSpec> policeApres;
    std::vector<TexteImprime> textes, omis;

    bool vaut() const { return pleine && echelle == EchelleCourante && ecartes == TextesEcartes; }
    // The fit moves a drawing whose texts stick out left or above by whole
    // page units after its last measure: the list moves with it, every text
    // keeping its place against the drawing and against the others.
    void suitOrigine()
    {
        const QPointF d(OrigineX - origineX, OrigineY - origineY);
        if (d.isNull())
            return;
        for (std::vector<TexteImprime> *liste : {&textes, &omis})
            for (TexteImprime &t : *liste) {
                t.origine += d;
                t.boite.translate(d);
                for (QLineF *l : {&t.renvoi, &t.jambe})
                    if (!l->isNull())
                        l->translate(d);
            }
        origineX = OrigineX;
        origineY = OrigineY;
    }
    void oublie()
    {
        pleine = false;
        textes.clear();
        omis.clear();
        ecartes.clear();
        policeApres.reset();
    }
};

Memoire memoire;

} // namespace

std::vector<TexteImprime> TextesImprimes(std::vector<TexteImprime> *omis)
{
    if (!memoire.active)
        return construitTextes(omis);
    if (!memoire.vaut()) {
        memoire.oublie();
        memoire.echelle = EchelleCourante;
        memoire.origineX = OrigineX;
        memoire.origineY = OrigineY;
        memoire.ecartes = TextesEcartes;
        memoire.textes = construitTextes(&memoire.omis);
        if (ControleSortie)
            memoire.policeApres = ControleSortie->font();
        memoire.pleine = true;
    } else {
        memoire.suitOrigine();
        if (ControleSortie && memoire.policeApres && !(ControleSortie->font() == *memoire.policeApres))
            ControleSortie->setFont(*memoire.policeApres);
    }
    if (omis)
        omis->insert(omis->end(), memoire.omis.begin(), memoire.omis.end());
    return memoire.textes;
}

MemoireTextes::MemoireTextes()
{
    memoire.oublie();
    memoire.active = true;
}

MemoireTextes::~MemoireTextes()
{
    memoire.active = false;
    memoire.oublie();
}

std::vector<QString> TextesIndessinables()
{
    std::vector<QString> textes;
    for (qint32 i = 1; i <= TablePrimaires.count; ++i) {
        const Primaire &e = TablePrimaires[i];
        if ((e.Nature != 11 && e.Nature != 12) || !EstCalqueVisible(e.Calque) || !TableTextes.contains(e.Lien))
            continue;
        const TexteDessin &ligne = TableTextes[e.Lien];
        const QString texte = ligne.Texte.trimmed();
        const bool dessinable =
            std::isfinite(ligne.Angle) && std::isfinite(ligne.Taille) && std::isfinite(e.X1) && std::isfinite(e.Y1);
        if (!texte.isEmpty() && !dessinable)
            textes.push_back(texte);
    }
    return textes;
}

namespace {

// The shown leader notes (dimension kind 7) with a stored text whose
// construction builds nothing: their texts, in the drawing's order.
std::vector<QString> notesNonConstruites()
{
    constexpr qint32 NoteAFleche = 7;
    std::vector<QString> textes;
    for (qint32 i = 1; i <= TablePrimaires.count; ++i) {
        const Primaire &e = TablePrimaires[i];
        if (e.Nature != 21 || !EstCalqueVisible(e.Calque) || !TableTextes.contains(e.Lien) ||
            !TableCotes.contains(e.DebutChaine) || TableCotes[e.DebutChaine].TypeCote != NoteAFleche)
            continue;
        const QString texte = TableTextes[e.Lien].Texte.trimmed();
        GeometrieCote g;
        if (!texte.isEmpty() && !TraceMemCote(i, g))
            textes.push_back(texte);
    }
    return textes;
}

// Texts as a message quotes them: each on one line, cut, between quotes.
QString cites(const std::vector<QString> &textes)
{
    QStringList cites;
    for (const QString &t : textes)
        cites << CiteTexteDessin(t.simplified());
    return cites.join(QStringLiteral(", "));
}

// Says `textes` once: `un` takes the one text, `plusieurs` their count and
// the texts.
void avise(const std::vector<QString> &textes, const QString &un, const QString &plusieurs)
{
    if (!textes.empty())
        AvisDessin(textes.size() == 1 ? un.arg(cites(textes)) : plusieurs.arg(textes.size()).arg(cites(textes)));
}

} // namespace

void SignaleNotesOmises(std::vector<TexteImprime> &omis)
{
    std::vector<QString> cedees;
    const auto fin = std::stable_partition(omis.begin(), omis.end(), [](const TexteImprime &t) { return !t.cede; });
    for (auto t = fin; t != omis.end(); ++t)
        cedees.push_back(t->texte);
    omis.erase(fin, omis.end());
    avise(cedees,
          QStringLiteral("Un texte du dessin masquerait une cote ou un autre texte, même réduit ou décalé, et n'est "
                         "pas imprimé : %1"),
          QStringLiteral("%1 textes du dessin masqueraient une cote ou un autre texte, même réduits ou décalés, et ne "
                         "sont pas imprimés : %2"));
    avise(notesNonConstruites(),
          QStringLiteral("Une note à flèche n'est pas dessinée, son coude n'étant pas entre la pointe de la flèche et "
                         "la fin du trait : %1"),
          QStringLiteral("%1 notes à flèche ne sont pas dessinées, leur coude n'étant pas entre la pointe de la "
                         "flèche et la fin du trait : %2"));
}

std::optional<QRectF> EncombrementTextesEtCotes(const std::vector<TexteImprime> &textes)
{
    Boite r;
    for (const TexteImprime &t : textes) {
        for (const QPointF &p : t.boite)
            etend(r, p);
        for (const QLineF &l : {t.renvoi, t.jambe})
            if (!l.isNull()) {
                etend(r, l.p1());
                etend(r, l.p2());
            }
    }
    for (qint32 i = 1; i <= TablePrimaires.count; ++i) {
        const Primaire e = TablePrimaires[i];
        if (!EstCalqueVisible(e.Calque))
            continue;
        GeometrieCote g;
        if (e.Nature == 21 && TableTextes.contains(e.Lien) && TraceMemCote(i, g))
            etendGeometrie(r, g, TableCotes.contains(e.DebutChaine) ? &TableCotes[e.DebutChaine] : nullptr);
        else if (e.Nature == 55 && TraceMemSybCoupeElev(i, g))
            etendGeometrie(r, g, nullptr);
    }
    if (r.vide)
        return std::nullopt;
    return QRectF(QPointF(r.x0, r.y0), QPointF(r.x1, r.y1));
}

} // namespace drawing
