// Writes Windows metafiles: the suite's one writer of pictures in that
// format, used to save an item drawing to a picture file (the drawing
// surface, DrawingSurface.h) and to make the demo's item pictures and logo
// (the installation builder).
//
// The metafile is placeable (its bounding box and units per inch give its
// size on paper) and holds 16-bit records: a window over the logical frame,
// then each drawing operation with the pen, brush and font it needs, created
// for it and deleted after it: lines, rectangles, ellipses, arcs, polygons,
// polylines, solid fills and texts (top-left aligned at their origin, turned
// by their escapement, in the Windows ANSI code page). Pictures are left out.
// Coordinates are rounded to whole logical units, which a metafile keeps in
// 16 bits: the frame must stay within -32768 to 32767.
//
// Units: the operations' own (twips on the print document, the surface's
// coordinate units on the drawing surface), y downwards; a font size in
// points is a twentieth of its height in those units, as PrintCanvas keeps it.
#pragma once

#include "platform/print/PrintTypes.h"

#include <QByteArray>
#include <QList>
#include <QRect>

namespace platform {

// The metafile of `ops` over the logical `frame`, whose size on paper is
// `unitsPerInch` units to the inch.
QByteArray writeMetafile(const QList<DrawOp> &ops, const QRect &frame, int unitsPerInch);

} // namespace platform
