// Keeping a drawing inside its box on the page: the clipping of lines,
// polylines and polygons in page units to a rectangle.
//
// Called by the drawing primitives (DrawingRenderer.cpp) with the box the fit
// gave the drawing (CadreDessin), so that a text, a hatch or a damaged
// coordinate never draws over the rest of the page.
#pragma once

#include <QLineF>
#include <QList>
#include <QPolygonF>
#include <QRectF>

namespace drawing {

// True when the point lies in the rectangle, edges included.
bool DansCadre(const QRectF &cadre, QPointF p);

// The part of the segment inside the rectangle; false when none is.
bool ClipSegment(const QRectF &cadre, QLineF &segment);

// The parts of an open polyline inside the rectangle, each a polyline of at
// least two points.
QList<QPolygonF> ClipPolyligne(const QRectF &cadre, const QPolygonF &points);

// A closed polygon cut to the rectangle (an empty polygon when nothing of it
// lies inside).
QPolygonF ClipPolygone(const QRectF &cadre, const QPolygonF &points);

} // namespace drawing
