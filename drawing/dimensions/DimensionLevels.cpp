// Dimension levels per side (see DimensionLevels.h).
#include "drawing/dimensions/DimensionLevels.h"

#include "drawing/DrawingConfig.h"
#include "drawing/model/DrawingModel.h"

#include "datalayer/project/DataValues.h"

#include <cmath>
#include <utility>

namespace drawing {

// Sorts the chained dimensions of the drawing into four per-side lists of levels and turns those
// lists into counts and ranks. CollecteNiveauxCotes walks the primary rows, reads each dimension's
// points and files its level under a side key. CompteNiveauxCotes and RangNiveauCote then read the
// shared lists, so they depend on a collection made beforehand. Cut lines are not stored with the
// lists but searched for again on each call, so a changed layer switch affects them at once, and
// the lists only after a new collection.
NiveauxCotesDessin NiveauxCotes;

namespace {

constexpr qint32 PointsLusParCote = 6;

// A level number from a stored coordinate; a value that is not a number is level 0.
qint32 niveauDe(float x)
{
    // Tested before the conversion, since a NaN has no whole value to clamp; other values are held
    // to the signed 16-bit range.
    if (std::isnan(x))
        return 0;
    return qBound(-32768, datalayer::entierDe(double(x)), 32767);
}

qint32 visibles(const ListeNiveaux &liste)
{
    qint32 n = 0;
    for (qint32 i = 1; i <= liste.count; ++i)
        n += liste.calques[size_t(i)] != 0;
    return n;
}

// The search needs ascending values, so the list is sorted again after each insertion. The count
// goes up first so that the sort takes in the new last entry: adding 2 to levels 1 and 3 gives 1,
// 3, 2, then 1, 2, 3.
void ajoute(ListeNiveaux &liste, qint32 niveau, qint32 calque)
{
    if (RechercheDichotomique(liste.niveaux, liste.count, niveau) != -1)
        return; // the first dimension met at a level decides its visibility
    ++liste.count;
    liste.niveaux.push_back(niveau);
    liste.calques.push_back(calque);
    TriCouple(liste.niveaux, liste.calques, liste.count);
}

} // namespace

ListeNiveaux *NiveauxCotesDessin::cote(int cle)
{
    switch (cle) {
    case 11:
        return &bas;
    case -11:
        return &haut;
    case 12:
        return &gauche;
    case -12:
        return &droite;
    }
    return nullptr;
}

void CollecteNiveauxCotes()
{
    ResetDimensionLevels();
    for (qint32 i = 1; i <= TablePrimaires.count; ++i) {
        const Primaire &e = TablePrimaires[i];
        if (e.Nature != 21 || !TableCotes.contains(e.DebutChaine))
            continue;
        const qint32 type = TableCotes[e.DebutChaine].TypeCote;
        if (type != 11 && type != 12)
            continue;
        const PointsCote points = LitPointsCote(e.DebutChaine);
        // A dimension without points goes to level 2 on the + side. The count is checked both
        // times because the zeros of an empty PointsCote would otherwise read as level 0 on the -
        // side.
        const qint32 niveau = points.count == 0 ? 2 : NiveauCote(points);
        const bool oppose = points.count != 0 && CoteOpposee(type, points);
        ajoute(*NiveauxCotes.cote(oppose ? -type : type), niveau, EstCalqueVisible(e.Calque) ? -1 : 0);
    }
}

PointsCote LitPointsCote(qint32 idCote)
{
    PointsCote points;
    // Stops at the first row of another dimension. The cap of six keeps the index within the seven
    // places of the arrays, whose place 0 is unused.
    for (qint32 p = IndexPointCoteDessin(idCote);
         p >= 1 && TablePointsCotes.contains(p) && TablePointsCotes[p].IdCote == idCote &&
         points.count < PointsLusParCote;
         ++p) {
        ++points.count;
        points.dx[size_t(points.count)] = TablePointsCotes[p].X;
        points.dy[size_t(points.count)] = TablePointsCotes[p].Y;
    }
    return points;
}

bool CoteOpposee(qint32 typeCote, const PointsCote &points)
{
    return (typeCote == 12 ? points.dx[1] : points.dy[1]) <= 0;
}

qint32 NiveauCote(const PointsCote &points)
{
    return niveauDe(points.dx[3]);
}

void DetecteTraitsCoupe(bool &horizontal, bool &autre)
{
    horizontal = false;
    autre = false;
    if (!ConfigDessin.bTraitCoupe)
        return;
    for (qint32 i = 1; i <= TablePrimaires.count && !(horizontal && autre); ++i) {
        const Primaire &e = TablePrimaires[i];
        if (e.Nature != 55 || !EstCalqueVisible(e.Calque))
            continue;
        if (std::fabs(double(e.Y1) - e.Y2) < 0.1)
            horizontal = true;
        else
            autre = true;
    }
}

void CompteNiveauxCotes(qint32 &haut, qint32 &bas, qint32 &gauche, qint32 &droite)
{
    haut = visibles(NiveauxCotes.haut);
    bas = visibles(NiveauxCotes.bas);
    gauche = visibles(NiveauxCotes.gauche);
    droite = visibles(NiveauxCotes.droite);
    bool horizontal = false, autre = false;
    DetecteTraitsCoupe(horizontal, autre);
    // A vertical or slanted cut line has its marks above and below the drawing.
    if (autre) {
        ++haut;
        ++bas;
    }
    if (horizontal) {
        ++gauche;
        ++droite;
    }
}

qint32 RangNiveauCote(qint32 typeCote, bool coteOppose, qint32 niveau)
{
    if (typeCote != 11 && typeCote != 12)
        return 0;
    bool horizontal = false, autre = false;
    DetecteTraitsCoupe(horizontal, autre);
    // Slanted or vertical cuts take room above and below, where kind 11 stands; horizontal ones
    // take it left and right, beside kind 12.
    const qint32 base = (typeCote == 11 ? autre : horizontal) ? 2 : 1;
    const ListeNiveaux &liste = *NiveauxCotes.cote(coteOppose ? -typeCote : typeCote);
    qint32 position = 0;
    for (qint32 i = 1; i <= liste.count; ++i) {
        if (liste.calques[size_t(i)] == 0)
            continue;
        // Only visible levels advance the position. With levels 1 shown, 2 hidden and 5 shown,
        // level 5 is at position 2 and gets rank 3, or 4 beside cut marks.
        ++position;
        if (liste.niveaux[size_t(i)] == niveau)
            return base + position;
    }
    return base + 1;
}

void TriCouple(std::vector<qint32> &valeurs, std::vector<qint32> &compagnons, qint32 n)
{
    Q_ASSERT(n < qint32(valeurs.size()) && n < qint32(compagnons.size()));
    bool echange = true;
    while (echange && n > 1) {
        echange = false;
        for (qint32 i = 1; i <= n - 1; ++i) {
            // The strict comparison leaves equal values in place, and a pass without an exchange
            // ends the sort.
            if (valeurs[size_t(i) + 1] < valeurs[size_t(i)]) {
                std::swap(valeurs[size_t(i)], valeurs[size_t(i) + 1]);
                std::swap(compagnons[size_t(i)], compagnons[size_t(i) + 1]);
                echange = true;
            }
        }
        // Each pass carries the largest remaining value to the end, so the next one can stop a
        // place earlier.
        --n;
    }
}

qint32 RechercheDichotomique(const std::vector<qint32> &valeurs, qint32 n, qint32 valeur)
{
    Q_ASSERT(n < qint32(valeurs.size()));
    // With n at 0 the loop is not entered and the result is -1, which lets the first level be
    // added to an empty list.
    qint32 bas = 1, haut = n;
    while (haut >= bas && haut != 0) {
        const qint32 milieu = (bas + haut) / 2;
        if (valeurs[size_t(milieu)] == valeur)
            return milieu;
        if (valeur < valeurs[size_t(milieu)])
            haut = milieu - 1;
        else
            bas = milieu + 1;
    }
    return -1;
}

void ResetDimensionLevels()
{
    // Fresh lists still hold their unused place 0, so the first level appended lands at index 1,
    // in step with the count.
    NiveauxCotes = {};
}

} // namespace drawing
