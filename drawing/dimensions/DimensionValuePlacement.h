// Where each dimension value prints on the page, so that a reader can read it:
// no value overprints a text or another value (a quarter of its height kept
// between them), no end symbol of any dimension and no section-cut line
// reaches into it, and a value outside the drawing does not move into it.
//
// A value stays where its dimension built it when that place is clear.
// Otherwise it takes, in this order, the first clear place among: its place
// beside its other extension line (for a value built outside its symbols),
// the next levels out from its line (one line height or level distance each,
// away from the drawing first, then towards it), and beside its line along
// its baseline. A place where only dimension lines cross it is taken when no
// place is wholly free among its own place and its alternative, or when the
// first clear place is one; the renderer then cuts those lines at the value's
// edges (DimensionClearance.h). A value with no clear place stays where it
// was built.
//
// Called by TextesImprimes (DrawingTexts.h) for every fit and drawing. Reads
// the model, the layer switches and the fit state; page units.
#pragma once

#include "drawing/DrawingTexts.h"

#include <vector>

namespace drawing {

// Places `valeurs` (in the drawing's order) one after the other among the
// texts already in `places`, appending each to it; a value placed elsewhere
// than built is marked `deplace`.
void PlaceValeursCotes(std::vector<TexteImprime> &valeurs, std::vector<TexteImprime> &places);

} // namespace drawing
