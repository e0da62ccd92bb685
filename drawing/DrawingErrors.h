// The error trace of the drawing routines: a fault inside one of them shows,
// in a plain message box under the program's title, the routine's message
// ("Erreur <routine> (<module>) "), the error number, " Ligne " and a line
// reference, and the printout goes on.
//
// A damaged drawing could raise the same fault for every element: only the
// first fault since the last RazErreursDessin is shown; the others are only
// counted. The loading of a drawing (VideTablesBin) starts a new count.
#pragma once

#include <QString>

namespace drawing {

// Error numbers of the original runtime.
inline constexpr int ErrDepassement = 6;      // overflow
inline constexpr int ErrDivisionParZero = 11; // division by zero

// Shows `message` + number + " Ligne " + line, the first time only.
void ErreurDessin(const QString &message, int number, int line);
// The same, naming what failed after the line ("..., cote 12").
void ErreurDessin(const QString &message, int number, int line, const QString &objet);

// Faults reported since the last reset, shown or not.
int NbErreursDessin();

// Starts a new count: the next fault is shown.
void RazErreursDessin();

} // namespace drawing
