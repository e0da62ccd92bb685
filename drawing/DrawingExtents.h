// Extents of the visible drawing: the box, in drawing millimetres, of the
// elements that the fit must make room for.
//
// Called by the fit (DrawingFit.h) with mode 11, which leaves dimensions out
// (their room is the bands of the dimension levels). Lines, circles, arcs and
// contours count, on shown layers other than 9 (fabrication results); texts,
// hatches and section-cut marks add nothing. Arcs add their ends and every
// multiple of 45 degrees they sweep. Points that are not finite numbers are
// left out, so one damaged element cannot spoil the scale of the others.
// The printing entry (ImprimeElevation.h) also asks whether the extents are
// plausible for the item before fitting them.
#pragma once

#include <QSizeF>
#include <QtGlobal>
#include <optional>

namespace drawing {

// Mode of the fit: dimensions do not count.
inline constexpr int ModeEncombrementCadrage = 11;

// The extents of the model; false (and the outputs left at 0) when no element
// counts.
bool CalculEncombrement(float &xmin, float &ymin, float &xmax, float &ymax, int mode);

// The size of the extents (mode 11) when no item could have them: a side that
// is not a finite number, or more than a hundred times the item's larger side
// `tailleRepere` (mm; an item without a size counts as 10 m). Such a drawing
// holds a damaged coordinate and would print as a speck; nothing when the
// extents are plausible or there are none.
std::optional<QSizeF> EncombrementAberrant(double tailleRepere);

} // namespace drawing
