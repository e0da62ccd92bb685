// The kinds of dimension, one function each, and the state one dimension is
// built in: its points, settings and text sizes, and the output that the
// functions append lines, end symbols, arcs and the text's place to.
//
// Internal to the dimension builder: TraceMemCote (DimensionGeometry.cpp)
// reads the element, settles the chained dimensions' levels and calls the
// function of its kind. Points are drawing millimetres; a point that is not
// a finite number stops the build with a fault (FauteCote), keeping what was
// appended before it.
#pragma once

#include "drawing/dimensions/DimensionGeometry.h"
#include "drawing/model/PlaneGeometry.h"

#include <array>
#include <vector>

namespace drawing {

struct CoteDessin;

// A run-time fault while building one dimension: its error number and the
// step it happened in.
struct FauteCote {
    int numero;
    int ligne;
};

struct ConstructionCote {
    ConstructionCote(GeometrieCote &g, const CoteDessin &c) : geo(g), cote(c) {}

    GeometrieCote &geo;
    const CoteDessin &cote;
    qint32 lien = 0;     // text row
    qint32 typeCote = 0; // kind, after the chained and aligned reductions
    PointDessin O, Pn;
    std::array<PointDessin, 7> P{}; // P1 to P6 (0 unused)
    float g = 0;                    // symbol gap
    float e = 0;                    // extension length
    float w = 0, h = 0;             // text size, drawing mm
    int ligne = 0;                  // step, for the fault message
    std::vector<qint32> symboles;   // index of each end symbol's point in geo

    bool rappel() const;
    bool auPoint() const;
    int position() const;

    // Appends a line, an end symbol at p oriented by q, an arc of centre c
    // from s counterclockwise to e.
    void trait(PointDessin a, PointDessin b);
    void symbole(PointDessin p, PointDessin q);
    void arc(PointDessin c, PointDessin s, PointDessin fin);
    // The text's lower left corner and angle (radians).
    void texteEn(PointDessin p, double angle);
    // A dimension with nothing to say where its text goes shows none.
    void sansTexte();
    // Settles the text from the measured value (unless it is kept) and measures it.
    void regleTexte(double valeur, const QString &prefixe = {});
    // Measures the text as it stands.
    void mesureTexte();
};

// A value that does not fit between its end symbols, with a margin on each
// side, is not built across them: the dimension line runs whole, the value
// stands beside the extension line at B (or at A with `dAbordA`), clear of
// any end symbol there, and its place beside the other one is kept as the
// alternative. When the symbols themselves leave no room between them,
// arrowheads are turned to stand outside the extension lines on the line's
// continuation. A and B are the symbols' points; the text runs along
// `angleTexte`. Returns false, building nothing, when the value fits.
bool ValeurHorsSymboles(ConstructionCote &c, PointDessin A, PointDessin B, double angleTexte, bool dAbordA = false);

void CoteHorizontale(ConstructionCote &c);
void CoteVerticale(ConstructionCote &c);
void CoteAlignee(ConstructionCote &c);
void CoteAngulaire(ConstructionCote &c);
void CoteRayonLigne(ConstructionCote &c);  // kinds 6 and 9
void CoteRayonRappel(ConstructionCote &c); // kinds 5 and 8
void CoteNote(ConstructionCote &c);

} // namespace drawing
