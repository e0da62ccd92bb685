// Where each dimension value prints on the page, so that a reader can read it
// as its own dimension's: no value overprints a text or another value (a
// quarter of its height kept between them), no end symbol of any dimension,
// no section-cut line, no leader, and no line or arc of the item or of
// another dimension runs through it, nor does it stand in the gap another
// dimension's line or arc leaves for its own value; it keeps a point clear
// (EspaceEncre, DimensionClearance.h) of the lines (with half their pen),
// arcs, leaders and end symbols of every other dimension and of the notes;
// it stands beside its own dimension line (or arc), or where its dimension
// built it on that line's continuation, nearer that than any other
// dimension's, or at the end of a short leader that touches its own line (a
// chain's value moved past its own piece would read as a neighbour's); and
// a value built outside the drawing for a line outside it does not move
// into it. A leader note's text that moves takes its level leg (its
// shoulder) with it, and its leader runs from the elbow to that leg.
//
// A value stays where its dimension built it when that place reads so.
// Otherwise it takes the cheapest place that does among: its place beside
// its other extension line (for a value built outside its symbols, counted
// as no move), beside its line (resting on it or hanging under it), along
// its baseline by half line heights up to twice its width, and rows out
// from its line and back (a level distance each, away from the drawing
// first), these rows with a leader from the middle half of its line (a
// leader's value, from its shoulder's start to its box's nearest edge or
// corner, the shoulder left out: DimensionClearance.h); values too close
// together for one row stand on alternate rows. A place on its own
// line counts as two levels further than it is; the renderer cuts that line
// at the value's edges (DimensionClearance.h). A value with no such place
// at its size is tried smaller, at four fifths of it and then at
// TailleValeurMin on paper, centred where it was built; one with no place
// even then is marked `illisible`: the renderer leaves it out, closes its
// gap and says so once for the drawing, naming the values and their
// dimensions as the page shows them (DimensionValueNotice.h), rather than
// overprint.
//
// The obstacles are gathered once per call; each value that must move tests
// its candidates against only those near them.
//
// Called by TextesImprimes (DrawingTexts.h) for every fit and drawing. Reads
// the model, the layer switches and the fit state; page units.
#pragma once

#include "drawing/DrawingTexts.h"
#include "drawing/dimensions/DimensionGeometry.h"

#include <vector>

namespace drawing {

// The smallest size, mm on paper, a value is printed at for want of room:
// still read on a printed sheet.
inline constexpr double TailleValeurMin = 1.8;

// The geometries of the shown dimensions as their values were built, by
// element in the drawing's order: the placement reads them instead of
// tracing every dimension again.
using GeometriesCotes = std::vector<std::pair<qint32, GeometrieCote>>;

// What the shown dimensions draw besides their values, on the page: every
// line, extension line, leader and arc (as chords), each line whole as when
// its value moved off its gap, and the outlines of their end symbols; and
// the item's lines. The drawing's texts must leave them visible
// (DrawingTexts.h).
struct TraitsDesCotes {
    std::vector<QLineF> traits;
    std::vector<QPolygonF> symboles;
    double demiPlume = 0; // half the widest pen they are drawn with
    // The item's lines and arcs (as chords) but its hatch lines, which a
    // mark of an opening that steps aside does not cross (DrawingTexts.h).
    std::vector<QLineF> geometrie;
};

// Places `valeurs` (in the drawing's order) one after the other among the
// texts already in `places`, appending each to it; a value placed elsewhere
// than built is marked `deplace`, one that needs a leader gets it in
// `renvoi` (and a leader note's moved leg in `jambe`), and one with no
// legible place is marked `illisible`.
// `geometries` are the dimensions' (moved from). With `cotes`, what the
// dimensions draw, their values' leaders included, is given there.
void PlaceValeursCotes(std::vector<TexteImprime> &valeurs, std::vector<TexteImprime> &places,
                       GeometriesCotes &geometries, TraitsDesCotes *cotes = nullptr);

} // namespace drawing
