// Where each dimension value prints on the page, so that a reader can read it:
// no value overprints a text or another value (a quarter of its height kept
// between them), no end symbol of any dimension, no section-cut line and no
// line or arc of the item runs through it, and a value outside the drawing
// does not move into it.
//
// A value stays where its dimension built it when that place is clear and
// no dimension line crosses it. Otherwise it takes the nearest clear place
// among: its place beside its other extension line (for a value built
// outside its symbols, counted as no move), the levels out from its line and
// back (one line height or level distance each, away from the drawing first),
// places along its baseline by half line heights up to twice its width, and
// the two together near it. A place that dimension lines cross counts as two
// levels further than it is; the renderer cuts those lines at the value's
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
