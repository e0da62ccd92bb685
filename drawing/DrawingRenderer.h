// Rendering the loaded, styled and fitted item drawing on the output control
// (ControleSortie, DrawingFit.h), and the drawing primitives that turn drawing
// millimetres into control calls.
//
// DessineElevation walks the model twice: geometry first (lines, circles,
// arcs, hatch lines, filled contours, and what dimensions and cut marks build,
// DimensionGeometry.h), then texts, each on a white box that masks what lies
// under it. The control's font, pen, brush, alignment and position are put
// back afterwards. A dimension's line or arc leaves a gap where its own
// value stands on it (and only there: a value on another dimension's line
// shows the ink through it), a value's leader is drawn with its dimension,
// and a value with no legible place (DimensionValuePlacement.h) is left out
// and said once for the drawing (DimensionValueNotice.h). Called by ImprimeElevation after the fit. Everything is cut
// to the drawing's box (CadreDessin), which the fit made large enough for
// every text (DrawingTexts.h); lines and outlines are clipped at its edges.
//
// Pens are in page units: an element's width is mm on paper, 1 unit below
// 0.1 mm, and any dashed line is 1 unit wide. Without bDessinEnCouleur every
// element is black and solid fills are white. The PDF keeps everything as
// vectors: circles and arcs go to the control as arcs, contours as polygons.
#pragma once

#include <QtGlobal>
#include <vector>

namespace drawing {

// How close, in item millimetres, the first point of a contour's arc must be
// to the outline's last point for the arc to be taken in its own direction;
// otherwise it is walked backwards from its end, which meets that point.
inline constexpr float ToleranceJonctionArc = 0.01f;

// Draws the drawing on the output control.
void DessineElevation();

struct Primaire;
// The width, in page units, of the pen element e is drawn with.
double LargeurPlumePage(const Primaire &e);

// A line between two drawing points.
void TraceLigne(float x1, float y1, float x2, float y2);
// The circle of centre c through p; a dot when the pen (page units) is at
// least as wide as its radius on the page.
void TraceCercle(float cx, float cy, float px, float py, float largeurPlume);
// The arc of centre c from s counterclockwise to e, as a true arc, or as its
// chord when `corde`; a dot when the pen is wider than its radius.
void TraceArc(float cx, float cy, float sx, float sy, float ex, float ey, bool corde, float largeurPlume);
// Whether the arc starting at element `element` is too small or too flat to
// be drawn as an arc.
bool EstArcPlat(qint32 element);
// Appends the points of the arc starting at element `element` to a polygon
// (xs, ys at 1 to count), in the direction that continues from its last point.
void ArcVersPolygone(qint32 element, std::vector<float> &xs, std::vector<float> &ys, qint32 &count);
// Draws points 1 to count (drawing mm) as a closed polygon with the current
// brush, or an open polyline.
void TracePolygone(const std::vector<float> &xs, const std::vector<float> &ys, qint32 count, bool ferme);
// The control's rectangle between two drawing points.
void TraceRectangle(float x1, float y1, float x2, float y2);

} // namespace drawing
