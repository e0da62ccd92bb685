// The message that says which dimension values a drawing leaves out for want
// of a legible place, in the terms a reader finds on the page: the values'
// texts and how many of each (a chain's by their ranks from its left or
// lower end, since a chain may hold one text many times), and the dimension
// or chain they belong to, a chain by its side of the drawing and its
// overall size, any other dimension by its direction. Never a record
// number, which nothing prints.
//
// Called by the renderer (DessineElevation) once a drawing, with the values
// the placement left out (DimensionValuePlacement.h). Reads the model and
// the layer switches.
#pragma once

#include "drawing/DrawingTexts.h"

#include <QString>
#include <vector>

namespace drawing {

// The message for `omises` (values marked `illisible`, in the drawing's
// order); empty when there is none.
QString AvisValeursOmises(const std::vector<TexteImprime> &omises);

} // namespace drawing
