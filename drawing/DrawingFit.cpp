// Fitting an item drawing into its box; see DrawingFit.h.
#include "drawing/DrawingFit.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "drawing/dimensions/DimensionLevels.h"
#include "drawing/DrawingConfig.h"
#include "drawing/DrawingErrors.h"
#include "drawing/DrawingExtents.h"
#include "drawing/DrawingTexts.h"
#include "platform/print/PrintCanvas.h"

namespace drawing {

platform::PrintCanvas *ControleSortie = nullptr;
float EchelleCourante = 1;
qint32 OrigineX = 0;
qint32 OrigineY = 0;
float MmParUnite = float(25.4 / 1440);
float MmParPoint = float(25.4 / 72);
PairePixels TwipsParPixelSortie;
QRectF CadreDessin;
QSizeF TexteMaxPage;
bool ModeDessinFichier = false;

namespace {

// Page positions stay well inside the range of a Long, so that sums of a
// position and a pen width or a text size cannot overflow.
constexpr double LimitePage = 1.0e9;
// Scales tried at most while making room for the texts around the geometry.
constexpr int EssaisCadrage = 40;
// The least fraction of its own scale a drawing shrinks to for all its texts,
// and for the texts that each fit beside it when they do not all fit.
constexpr float EchelleMinTextes = 0.2f;
constexpr float EchelleMinTextesSeuls = 0.05f;
// A fit that fills this much of the box on one side is not tried larger.
constexpr double RemplissageSerre = 0.985;
// Halvings of the ratio between a scale that fits and one that does not.
constexpr int EssaisDichotomie = 12;

// Halves to the even whole number (the default rounding mode).
double arrondi(double v)
{
    return std::nearbyint(v);
}

} // namespace

bool PointVersPage(float x, float y, qint32 &X, qint32 &Y)
{
    const float px = float(OrigineX) + x * EchelleCourante / MmParUnite;
    const float py = float(OrigineY) - y * EchelleCourante / MmParUnite;
    if (!std::isfinite(px) || !std::isfinite(py) || std::abs(px) > LimitePage || std::abs(py) > LimitePage)
        return false;
    X = qint32(arrondi(px));
    Y = qint32(arrondi(py));
    return true;
}

bool PointVersPage(float x, float y, QPointF &p)
{
    qint32 X = 0, Y = 0;
    if (!PointVersPage(x, y, X, Y))
        return false;
    p = QPointF(X, Y);
    return true;
}

float BandeCotes(qint32 niveaux)
{
    return niveaux > 0 ? float(niveaux) * ConfigDessin.sDistCote + ConfigDessin.sPoliceTailleCote : 0.1f;
}

namespace {

// The fit of one drawing at one scale and another: the geometry's bands and
// extents, the box, and what it measured at a scale.
struct Cadrage {
    qint32 x = 0, y = 0;
    double W = 0, H = 0; // the box, page units
    float bL = 0, bR = 0, bB = 0, bT = 0, bandeGauche = 0, bandeHaut = 0;
    float xmin = 0, ymax = 0, largeur = 0, hauteur = 0;

    // At one scale: the geometry's box with its bands (from (x, y)) and the
    // page box of it with every printed text and dimension.
    struct Mesure {
        float s = 0;
        double bw = 0, bh = 0;
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool seul = false;  // nothing reaches beyond the geometry's box
        bool tient = false; // the whole fits the box
        bool place() const { return seul || tient; }
    };

    // Sets the fitting state for scale s and measures; nothing when the
    // origin would leave the page units' range.
    std::optional<Mesure> mesure(float s) const
    {
        const double ox = x + arrondi((double(bandeGauche) - double(s) * xmin) / MmParUnite);
        const double oy = y + arrondi((double(bandeHaut) + double(s) * ymax) / MmParUnite);
        if (std::abs(ox) > LimitePage || std::abs(oy) > LimitePage)
            return std::nullopt;
        OrigineX = qint32(ox);
        OrigineY = qint32(oy);
        EchelleCourante = s;
        Mesure m;
        m.s = s;
        m.bw = (bL + bR + s * largeur) / MmParUnite;
        m.bh = (bB + bT + s * hauteur) / MmParUnite;
        entoure(m, TextesImprimes());
        // A box too small for its bands keeps them in its used size: the
        // texts must not take more than that.
        m.tient = m.x1 - m.x0 <= cibleW(m) + 0.5 && m.y1 - m.y0 <= cibleH(m) + 0.5;
        return m;
    }
    // The page box of the geometry with its bands, and of `textes` with the
    // lines and symbols of the shown dimensions around it.
    void entoure(Mesure &m, const std::vector<TexteImprime> &textes) const
    {
        m.x0 = x, m.y0 = y, m.x1 = x + m.bw, m.y1 = y + m.bh;
        if (const std::optional<QRectF> autour = EncombrementTextesEtCotes(textes)) {
            m.x0 = std::min(m.x0, autour->left()), m.y0 = std::min(m.y0, autour->top());
            m.x1 = std::max(m.x1, autour->right()), m.y1 = std::max(m.y1, autour->bottom());
        }
        m.seul = m.x0 == x && m.y0 == y && m.x1 == x + m.bw && m.y1 == y + m.bh;
    }
    double cibleW(const Mesure &m) const { return std::max(W, m.bw); }
    double cibleH(const Mesure &m) const { return std::max(H, m.bh); }

    // The scale for the next try after m overflowed the box. A text's size
    // on paper does not shrink with the drawing: what reached beyond the
    // geometry's box with its bands is taken as fixed, and the geometry
    // alone shrinks into the room left beside it. Never more than shrinking
    // the whole in proportion, which is what remains when no room is left.
    double prochaineEchelle(const Mesure &m) const
    {
        const auto axe = [&m](double total, double cible, float etendue) {
            const double proportion = cible / total;
            const double geometrie = double(m.s) * double(etendue) / double(MmParUnite);
            const double reste = cible - (total - geometrie);
            if (total <= cible || !(geometrie > 0) || !(reste > 0))
                return proportion;
            return std::min(proportion, reste / geometrie);
        };
        return double(m.s) * std::min(axe(m.x1 - m.x0, cibleW(m), largeur), axe(m.y1 - m.y0, cibleH(m), hauteur));
    }

    // After a try that overflowed and one that fits loosely (texts placed
    // at drawing distances from the geometry shrink with it): the scale
    // between them at which the whole, taken as growing in a straight line
    // with the scale, fills the box; nothing when the fit is close already.
    std::optional<float> entre(const Mesure &deborde, const Mesure &tient) const
    {
        const auto axe = [&](double totalD, double totalT, double cible) -> std::optional<double> {
            const double pente = (totalD - totalT) / (double(deborde.s) - double(tient.s));
            if (!(pente > 0) || !std::isfinite(pente))
                return std::nullopt;
            return double(tient.s) + (cible - totalT) / pente;
        };
        const double remplitW = (tient.x1 - tient.x0) / cibleW(tient), remplitH = (tient.y1 - tient.y0) / cibleH(tient);
        if (std::max(remplitW, remplitH) >= RemplissageSerre)
            return std::nullopt;
        const std::optional<double> sw = axe(deborde.x1 - deborde.x0, tient.x1 - tient.x0, cibleW(tient));
        const std::optional<double> sh = axe(deborde.y1 - deborde.y0, tient.y1 - tient.y0, cibleH(tient));
        if (!sw && !sh)
            return std::nullopt;
        const float s = float((sw && sh ? std::min(*sw, *sh) : sw ? *sw : *sh) * 0.995);
        return s > tient.s && s < deborde.s ? std::optional<float>(s) : std::nullopt;
    }

    // The largest scale from `depuis` down to `plancher` at which the whole
    // fits, each try shrinking the scale by what the last one overflowed;
    // a loose fit is then tried once between it and the last overflow.
    // Nothing when no try fits. The last scale measured is the one returned.
    std::optional<Mesure> cherche(float depuis, float plancher) const
    {
        float s = depuis;
        std::optional<Mesure> deborde;
        for (int essai = 0; essai < EssaisCadrage; ++essai) {
            const std::optional<Mesure> m = mesure(s);
            if (!m)
                return std::nullopt;
            if (m->place()) {
                const std::optional<float> mieux = deborde ? entre(*deborde, *m) : std::nullopt;
                if (!mieux)
                    return m;
                if (std::optional<Mesure> serre = mesure(*mieux); serre && serre->place())
                    return serre;
                return mesure(m->s);
            }
            deborde = m;
            s = float(prochaineEchelle(*m) * 0.995);
            if (!(s > 0) || !std::isfinite(s) || s < plancher)
                return std::nullopt;
        }
        return std::nullopt;
    }

    // The largest scale from `haut` down to `bas` at which the whole fits,
    // by halving the ratio between a scale that fits and one that does not;
    // nothing when the whole does not fit even at `bas`.
    std::optional<Mesure> plusGrandeQuiTient(float haut, float bas) const
    {
        std::optional<Mesure> tient = mesure(bas);
        if (!tient || !tient->place())
            return std::nullopt;
        if (const std::optional<Mesure> m = mesure(haut); m && m->place())
            return m;
        for (int essai = 0; essai < EssaisDichotomie; ++essai) {
            const float milieu = float(std::sqrt(double(tient->s) * haut));
            const std::optional<Mesure> m = mesure(milieu);
            if (m && m->place())
                tient = m;
            else
                haut = milieu;
        }
        return mesure(tient->s); // the fitting state of the scale kept
    }

    // The drawing texts do not all fit together at any scale down to the
    // floor: the drawing shrinks further, down to EchelleMinTextesSeuls of its
    // own scale, for the texts that each fit beside it and its dimensions;
    // when these do not all fit together either (two texts pointing at each
    // other across the drawing meet as it shrinks), they are kept in the
    // drawing's order while they fit with those before. Dimension values are
    // never left out; nothing when they alone do not fit.
    std::optional<Mesure> laisseDesTextes(float sGeometrie) const
    {
        const float bas = sGeometrie * EchelleMinTextesSeuls;
        std::vector<qint32> tous;
        TextesEcartes.clear();
        for (const TexteImprime &t : TextesImprimes())
            if (t.fondBlanc)
                tous.push_back(t.element);
        auto sauf = [&tous](const std::vector<qint32> &gardes) {
            std::vector<qint32> reste;
            for (const qint32 t : tous)
                if (std::find(gardes.begin(), gardes.end(), t) == gardes.end())
                    reste.push_back(t);
            return reste;
        };
        std::vector<qint32> candidats;
        for (const qint32 t : tous) {
            TextesEcartes = sauf({t});
            if (plusGrandeQuiTient(sGeometrie, bas))
                candidats.push_back(t);
        }
        TextesEcartes = sauf(candidats);
        if (const std::optional<Mesure> m = plusGrandeQuiTient(sGeometrie, bas))
            return m;
        std::vector<qint32> gardes;
        for (const qint32 t : candidats) {
            gardes.push_back(t);
            TextesEcartes = sauf(gardes);
            if (!plusGrandeQuiTient(sGeometrie, bas))
                gardes.pop_back();
        }
        TextesEcartes = sauf(gardes);
        return plusGrandeQuiTient(sGeometrie, bas);
    }
};

} // namespace

bool CalculEchelleCadrage(qint32 x, qint32 y, float largeurMm, float hauteurMm, float echelleMax, float &largeurUtile,
                          float &hauteurUtile)
{
    largeurUtile = largeurMm;
    hauteurUtile = hauteurMm;
    EchelleCourante = 0;
    CadreDessin = QRectF();
    TexteMaxPage = QSizeF();
    TextesEcartes.clear();
    Cadrage c;
    c.x = x, c.y = y;
    float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    if (!CalculEncombrement(xmin, ymin, xmax, ymax, ModeEncombrementCadrage))
        return false;
    c.xmin = xmin, c.ymax = ymax;
    c.largeur = xmax - xmin, c.hauteur = ymax - ymin;
    if (!std::isfinite(c.largeur) || !std::isfinite(c.hauteur) || (c.largeur == 0 && c.hauteur == 0))
        return false;

    qint32 haut = 0, bas = 0, gauche = 0, droite = 0;
    CompteNiveauxCotes(haut, bas, gauche, droite);
    c.bL = BandeCotes(gauche), c.bR = BandeCotes(droite), c.bB = BandeCotes(bas), c.bT = BandeCotes(haut);
    float wa = largeurMm - (c.bL + c.bR), ha = hauteurMm - (c.bB + c.bT);
    if (wa <= 0 || ha <= 0) {
        // A box too small for its bands: the drawing takes the whole box.
        haut = bas = gauche = droite = 0;
        wa = largeurMm;
        ha = hauteurMm;
    }
    c.bandeGauche = BandeCotes(gauche), c.bandeHaut = BandeCotes(haut);
    // An axis without extent does not limit the scale: a single line draws.
    const float sx = c.largeur != 0 ? wa / c.largeur : 0, sy = c.hauteur != 0 ? ha / c.hauteur : 0;
    float s = c.largeur == 0 ? sy : c.hauteur == 0 ? sx : std::min(sx, sy);
    if (echelleMax > 0 && s > echelleMax)
        s = echelleMax;
    if (!(s > 0) || !std::isfinite(s))
        return false;

    // The geometry with its bands at scale s from (x, y); then the texts and
    // dimensions printed around it, for which the scale shrinks until the
    // whole fits the box, down to a fraction of the geometry's own scale.
    c.W = largeurMm / MmParUnite, c.H = hauteurMm / MmParUnite;
    TexteMaxPage = QSizeF(c.W, c.H);
    platform::FontSpec police;
    if (ControleSortie)
        police = ControleSortie->font();
    std::optional<Cadrage::Mesure> m = c.cherche(s, s * EchelleMinTextes);
    if (!m)
        m = c.laisseDesTextes(s);
    if (!m) {
        // Not even the geometry and its dimensions fit: the drawing keeps its
        // own scale with its dimension values, which are never left out; the
        // renderer leaves out the drawing texts beyond them (said).
        TextesEcartes.clear();
        m = c.mesure(s);
        if (m) {
            std::vector<TexteImprime> valeurs;
            for (const TexteImprime &t : TextesImprimes())
                if (t.valeurCote)
                    valeurs.push_back(t);
            c.entoure(*m, valeurs);
            m->tient = false;
        }
    }
    if (ControleSortie && !(ControleSortie->font() == police))
        ControleSortie->setFont(police);
    // A dimension or text beyond any page (a point stored with an absurd
    // offset) cannot be kept beside the drawing: the item's picture stands in.
    const bool horsPage =
        m && !(std::max({std::abs(m->x0), std::abs(m->x1), std::abs(m->y0), std::abs(m->y1)}) <= LimitePage);
    if (horsPage)
        AnomalieDessin(QStringLiteral("Dessin endommagé : une cote ou un texte s'étend bien au-delà de la page ; "
                                      "l'image du repère est imprimée à sa place"));
    if (!m || horsPage) {
        largeurUtile = largeurMm;
        hauteurUtile = hauteurMm;
        EchelleCourante = 0;
        CadreDessin = QRectF();
        TextesEcartes.clear();
        return false;
    }
    largeurUtile = c.bL + c.bR + m->s * c.largeur;
    hauteurUtile = c.bB + c.bT + m->s * c.hauteur;
    if (m->seul) {
        CadreDessin = QRectF(x, y, m->bw, m->bh);
        return true;
    }
    // Whatever lies left of or above the geometry's box moves the drawing
    // right or down.
    const double dx = std::ceil(x - m->x0), dy = std::ceil(y - m->y0);
    OrigineX += qint32(dx);
    OrigineY += qint32(dy);
    CadreDessin = QRectF(x, y, m->x1 + dx - x, m->y1 + dy - y);
    largeurUtile = float(CadreDessin.width() * MmParUnite);
    hauteurUtile = float(CadreDessin.height() * MmParUnite);
    return true;
}

void DefinitUnitesSortie()
{
    if (ModeDessinFichier) {
        TwipsParPixelSortie = {1, 1};
        MmParUnite = MmParPoint = MmParUniteSurface;
        return;
    }
    if (ControleSortie) {
        TwipsParPixelSortie = {float(ControleSortie->twipsPerPixelX()), float(ControleSortie->twipsPerPixelY())};
        MmParUnite = float(25.4 / (ControleSortie->twipsPerPixelX() * ControleSortie->resolution()));
    } else {
        TwipsParPixelSortie = {float(1440.0 / 600), float(1440.0 / 600)};
        MmParUnite = float(25.4 / 1440);
    }
    MmParPoint = float(25.4 / 72);
}

bool VsPRT_calculratioimpr(qint32 x, qint32 y, float largeurCm, float hauteurCm, float echelleMax, float &largeurMm,
                           float &hauteurMm)
{
    DefinitUnitesSortie();
    return CalculEchelleCadrage(x, y, 10 * largeurCm, 10 * hauteurCm, echelleMax, largeurMm, hauteurMm);
}

void ResetDrawingFit()
{
    ControleSortie = nullptr;
    ModeDessinFichier = false;
    EchelleCourante = 1;
    OrigineX = OrigineY = 0;
    MmParUnite = float(25.4 / 1440);
    MmParPoint = float(25.4 / 72);
    TwipsParPixelSortie = {};
    CadreDessin = QRectF();
    TexteMaxPage = QSizeF();
    TextesEcartes.clear();
}

} // namespace drawing
