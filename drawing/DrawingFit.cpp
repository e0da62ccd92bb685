// Fitting an item drawing into its box; see DrawingFit.h.
#include "drawing/DrawingFit.h"

#include <algorithm>
#include <cmath>

#include "drawing/dimensions/DimensionLevels.h"
#include "drawing/DrawingConfig.h"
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
// The least fraction of its own scale a drawing shrinks to for its texts.
constexpr float EchelleMinTextes = 0.2f;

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

bool CalculEchelleCadrage(qint32 x, qint32 y, float largeurMm, float hauteurMm, float echelleMax, float &largeurUtile,
                          float &hauteurUtile)
{
    largeurUtile = largeurMm;
    hauteurUtile = hauteurMm;
    EchelleCourante = 0;
    CadreDessin = QRectF();
    TexteMaxPage = QSizeF();
    float xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    if (!CalculEncombrement(xmin, ymin, xmax, ymax, ModeEncombrementCadrage))
        return false;
    const float largeur = xmax - xmin, hauteur = ymax - ymin;
    if (!std::isfinite(largeur) || !std::isfinite(hauteur) || (largeur == 0 && hauteur == 0))
        return false;

    qint32 haut = 0, bas = 0, gauche = 0, droite = 0;
    CompteNiveauxCotes(haut, bas, gauche, droite);
    const float bL = BandeCotes(gauche), bR = BandeCotes(droite), bB = BandeCotes(bas), bT = BandeCotes(haut);
    float wa = largeurMm - (bL + bR), ha = hauteurMm - (bB + bT);
    if (wa <= 0 || ha <= 0) {
        // A box too small for its bands: the drawing takes the whole box.
        haut = bas = gauche = droite = 0;
        wa = largeurMm;
        ha = hauteurMm;
    }
    // An axis without extent does not limit the scale: a single line draws.
    const float sx = largeur != 0 ? wa / largeur : 0, sy = hauteur != 0 ? ha / hauteur : 0;
    float s = largeur == 0 ? sy : hauteur == 0 ? sx : std::min(sx, sy);
    if (echelleMax > 0 && s > echelleMax)
        s = echelleMax;
    if (!(s > 0) || !std::isfinite(s))
        return false;

    // The geometry with its bands at scale s from (x, y); then the texts and
    // dimensions printed around it, for which the scale shrinks until the
    // whole fits the box (a text's size on paper does not shrink with it).
    const double W = largeurMm / MmParUnite, H = hauteurMm / MmParUnite;
    TexteMaxPage = QSizeF(W, H);
    platform::FontSpec police;
    if (ControleSortie)
        police = ControleSortie->font();
    bool place = false, abandon = false;
    const float sGeometrie = s;
    for (int essai = 0; essai <= EssaisCadrage; ++essai) {
        largeurUtile = bL + bR + s * largeur;
        hauteurUtile = bB + bT + s * hauteur;
        const double ox = x + arrondi((double(BandeCotes(gauche)) - double(s) * xmin) / MmParUnite);
        const double oy = y + arrondi((double(BandeCotes(haut)) + double(s) * ymax) / MmParUnite);
        if (std::abs(ox) > LimitePage || std::abs(oy) > LimitePage)
            break;
        OrigineX = qint32(ox);
        OrigineY = qint32(oy);
        EchelleCourante = s;
        const double bw = largeurUtile / MmParUnite, bh = hauteurUtile / MmParUnite;
        double x0 = x, y0 = y, x1 = x + bw, y1 = y + bh;
        if (const std::optional<QRectF> autour = EncombrementTextesEtCotes(TextesImprimes())) {
            x0 = std::min(x0, autour->left()), y0 = std::min(y0, autour->top());
            x1 = std::max(x1, autour->right()), y1 = std::max(y1, autour->bottom());
        }
        // A box too small for its bands keeps them in its used size: the
        // texts must not take more than that.
        const double cibleW = std::max(W, bw), cibleH = std::max(H, bh);
        const bool tient = x1 - x0 <= cibleW + 0.5 && y1 - y0 <= cibleH + 0.5;
        const bool seul = x0 == x && y0 == y && x1 == x + bw && y1 == y + bh;
        if (seul || abandon) {
            // The renderer leaves out what does not fit.
            CadreDessin = QRectF(x, y, bw, bh);
            place = true;
            break;
        }
        if (tient) {
            const double dx = std::ceil(x - x0), dy = std::ceil(y - y0);
            OrigineX += qint32(dx);
            OrigineY += qint32(dy);
            CadreDessin = QRectF(x, y, x1 + dx - x, y1 + dy - y);
            largeurUtile = float(CadreDessin.width() * MmParUnite);
            hauteurUtile = float(CadreDessin.height() * MmParUnite);
            place = true;
            break;
        }
        s = float(s * std::min(cibleW / (x1 - x0), cibleH / (y1 - y0)) * 0.995);
        // Texts that do not fit even beside a drawing shrunk to a fraction of
        // its size (one larger than the box): the drawing keeps its own scale.
        if (!(s > 0) || !std::isfinite(s) || s < sGeometrie * EchelleMinTextes || essai + 1 == EssaisCadrage) {
            s = sGeometrie;
            abandon = true;
        }
    }
    if (ControleSortie && !(ControleSortie->font() == police))
        ControleSortie->setFont(police);
    if (!place) {
        largeurUtile = largeurMm;
        hauteurUtile = hauteurMm;
        EchelleCourante = 0;
        CadreDessin = QRectF();
        return false;
    }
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
}

} // namespace drawing
