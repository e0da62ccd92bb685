// Dimension levels: chained dimensions (kinds 11 and 12) stand on numbered
// levels stacked outward from the drawing on each of its four sides.
//
// CollecteNiveauxCotes lists the levels the loaded model uses per side, with
// the visibility of the first dimension met at each; the fitting reserves a
// band for the visible ones (CompteNiveauxCotes) and the dimension builder
// places each chained dimension's line by its rank (RangNiveauCote), so that
// hidden levels leave no gap. Section-cut marks, when shown, take the first
// level of room on the sides they reach.
//
// Side keys: +11 bottom, -11 top (kind 11), +12 left, -12 right (kind 12); a
// dimension is on the - side when its first point's offset across its line
// (dy for kind 11, dx for kind 12) is not positive, the reading the dimension
// builder places its line by, so a dimension always gets its own side's rank.
// Its level is its third point's X rounded to a whole number (halves to
// even). Called in
// this order per drawing: CollecteNiveauxCotes after the model is built and
// the configuration loaded, then the counts and ranks.
#pragma once

#include <QtGlobal>
#include <array>
#include <vector>

namespace drawing {

// The levels of one side: values and switches at 1 to count (index 0 unused),
// the values ascending without repeats, each switch -1 visible or 0 hidden.
struct ListeNiveaux {
    qint32 count = 0;
    std::vector<qint32> niveaux{0};
    std::vector<qint32> calques{0};
};

struct NiveauxCotesDessin {
    ListeNiveaux bas;    // +11
    ListeNiveaux haut;   // -11
    ListeNiveaux gauche; // +12
    ListeNiveaux droite; // -12
    // The list of a side key; nullptr for a key that names no side.
    ListeNiveaux *cote(int cle);
};

extern NiveauxCotesDessin NiveauxCotes;

// The points of one dimension: the offsets from its anchor of the
// TablePointsCotes rows from its first onward while they belong to it, at
// most six, at 1 to count; the places after count hold zero.
struct PointsCote {
    qint32 count = 0;
    std::array<float, 7> dx{}, dy{};
};
PointsCote LitPointsCote(qint32 idCote);

// Whether a chained dimension of `typeCote` stands on the - side of its kind.
bool CoteOpposee(qint32 typeCote, const PointsCote &points);

// The level of a chained dimension; a value that is not a number is level 0.
qint32 NiveauCote(const PointsCote &points);

// Rebuilds NiveauxCotes from the loaded model and the current layer switches.
void CollecteNiveauxCotes();

// Visible levels on the sides -11, +11, +12 and -12, each plus one where shown
// section-cut marks reach that side.
void CompteNiveauxCotes(qint32 &haut, qint32 &bas, qint32 &gauche, qint32 &droite);

// Whether the drawing shows a horizontal section-cut line, and a non-horizontal one.
void DetecteTraitsCoupe(bool &horizontal, bool &autre);

// The rank of a chained dimension on its side, from the drawing outward: 2
// for the first visible level, 3 beside cut marks; a level that is not listed
// or is hidden gets the first level's place. 0 for a kind other than 11 and 12.
qint32 RangNiveauCote(qint32 typeCote, bool coteOppose, qint32 niveau);

// Sorts values 1 to n ascending (bubble sort, equal values keep their order),
// each companion moving with its value.
void TriCouple(std::vector<qint32> &valeurs, std::vector<qint32> &compagnons, qint32 n);

// Index (1 to n) of `valeur` in the ascending values 1 to n, -1 when absent.
qint32 RechercheDichotomique(const std::vector<qint32> &valeurs, qint32 n, qint32 valeur);

// Empties the four lists (tests).
void ResetDimensionLevels();

} // namespace drawing
