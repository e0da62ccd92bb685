// Where dimensions and section-cut marks plug into the fit and the renderer:
// the geometry that one dimension element (Nature 21) or one cut mark (Nature
// 55) builds, as point lists with one code per item, and its text.
//
// The extents (in a mode other than the fit's) and the renderer (both passes)
// call TraceMemCote and TraceMemSybCoupeElev for each such element and draw
// what they return. TraceMemCote is in DimensionGeometry.cpp with one
// function per kind in DimensionKinds.cpp and the value text in
// DimensionValue.h; the end symbols are in EndSymbols.cpp, the cut marks in
// SectionCutMarks.cpp. Both builders measure their text in the output
// control's font (none without a control) and read the fit's scale.
#pragma once

#include "drawing/model/PlaneGeometry.h"

#include <QString>
#include <QtGlobal>
#include <vector>

namespace drawing {

// Items read at j = 1, 3, 5, ... (index 0 unused): code 1 a line from point j
// to j + 1; code 3 an arc of centre j from j + 1 to j + 3; code 2 an end
// symbol at j towards j + 1. The point after the last item places the text.
struct GeometrieCote {
    std::vector<float> xs{0}, ys{0}; // drawing mm
    std::vector<qint32> codes{0};
    qint32 nbItems = 0;
    QString texte;    // the value text (dimensions)
    double angle = 0; // of the text, radians
    // A value that does not fit between its end symbols is built beside one
    // of its extension lines; its place beside the other one comes here, for
    // the placement of values to take when the first is taken.
    std::vector<PointDessin> autresPlaces;
    // The first of the two line (or arc) items between which the value's gap
    // was left, 0 when none: a value moved elsewhere leaves no gap behind.
    qint32 trou = 0;
    // The items before this index are extension lines (0: none); the
    // placement of values keeps every value off them.
    qint32 finRappels = 0;
};

// The geometry of the dimension at element `element`; false when it gives none.
bool TraceMemCote(qint32 element, GeometrieCote &geometrie);
// The geometry of the section-cut mark at element `element`; false when none.
bool TraceMemSybCoupeElev(qint32 element, GeometrieCote &geometrie);
// Draws the end symbol `type` of `taille` page units at (x1, y1) towards
// (x2, y2) (drawing mm).
void ImprimeSymboleCote(qint32 couleur, float x1, float y1, float x2, float y2, float taille, qint32 type,
                        float largeurPlume);
// The outline of that symbol (drawing mm): an arrowhead's tip and wings, a
// slash's two ends, the square about a dot; none for type 0 or unknown types.
std::vector<PointDessin> ContourSymboleCote(float x1, float y1, float x2, float y2, float taille, qint32 type);

} // namespace drawing
