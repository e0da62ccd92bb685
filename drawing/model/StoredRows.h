// The model rows of a stored text and a stored dimension: the model builder
// (ModelBuilder.cpp) copies an item drawing's records, the profile placement
// (ProfilePlacement.cpp) a placed profile's, and both kinds of record share one
// struct (StoredDrawing.h), so the copy is made here once. Callers then set
// what differs for their source (a profile text's scaled size and turned
// angle, a placed dimension's kind).
#pragma once

#include "drawing/model/DrawingModel.h"
#include "drawing/stored/StoredDrawing.h"

namespace drawing {

// The TableTextes row of text record `t` for element `element`.
TexteDessin texteDessin(const TexteBin &t, qint32 element);
// The TableCotes row of dimension record `c` for element `element`.
CoteDessin coteDessin(const CoteBin &c, qint32 element);

} // namespace drawing
