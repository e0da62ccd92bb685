// The value text of a measured dimension: the value divided by the drawing's
// divisor, rounded, written with the user's decimal separator and, when the
// dimension asks for it, followed by the unit label.
//
// Called by the dimension builder (TraceMemCote) for every dimension whose
// stored text is not kept. The divisor is 1 and the unit label empty unless
// something sets them: values are shown in drawing millimetres as measured.
#pragma once

#include <QString>

namespace drawing {

// The value divisor and the unit label of the drawing's dimensions.
extern float DiviseurCotes;
extern QString LibelleUniteCotes;

// (valeur / diviseur) rounded to 1 / precision (halves to even), written with
// at most two decimals, no grouping and the user's decimal separator, without
// a trailing separator; with `afficheUnite`, a blank and `unite` follow.
// 1234.4 with precision 1 gives "1234". A divisor or precision of 0, or a
// result that is not a finite number, gives an empty text and `ok` false.
QString FormateValeurCote(float valeur, const QString &unite, bool afficheUnite, float diviseur, float precision,
                          bool *ok = nullptr);

// Divisor 1 and no unit label (tests).
void ResetDimensionValue();

} // namespace drawing
