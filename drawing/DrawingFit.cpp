// Fitting an item drawing into its box; see DrawingFit.h.
#include "drawing/DrawingFit.h"

#include <algorithm>
#include <cmath>

#include "drawing/DimensionLevels.h"
#include "drawing/DrawingConfig.h"
#include "drawing/DrawingExtents.h"
#include "platform/PrintCanvas.h"

namespace drawing {

platform::PrintCanvas *ControleSortie = nullptr;
float EchelleCourante = 1;
qint32 OrigineX = 0;
qint32 OrigineY = 0;
float MmParUnite = float(25.4 / 1440);
float MmParPoint = float(25.4 / 72);
PairePixels TwipsParPixelSortie;
QRectF CadreDessin;

namespace {

// Page positions stay well inside the range of a Long, so that sums of a
// position and a pen width or a text size cannot overflow.
constexpr double LimitePage = 1.0e9;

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

    largeurUtile = bL + bR + s * largeur;
    hauteurUtile = bB + bT + s * hauteur;
    const double ox = x + arrondi((double(BandeCotes(gauche)) - double(s) * xmin) / MmParUnite);
    const double oy = y + arrondi((double(BandeCotes(haut)) + double(s) * ymax) / MmParUnite);
    if (std::abs(ox) > LimitePage || std::abs(oy) > LimitePage) {
        largeurUtile = largeurMm;
        hauteurUtile = hauteurMm;
        return false;
    }
    OrigineX = qint32(ox);
    OrigineY = qint32(oy);
    EchelleCourante = s;
    CadreDessin = QRectF(x, y, largeurUtile / MmParUnite, hauteurUtile / MmParUnite);
    return true;
}

void DefinitUnitesSortie()
{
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
    EchelleCourante = 1;
    OrigineX = OrigineY = 0;
    MmParUnite = float(25.4 / 1440);
    MmParPoint = float(25.4 / 72);
    TwipsParPixelSortie = {};
    CadreDessin = QRectF();
}

} // namespace drawing
