// The error trace of the drawing routines: a fault inside one of them shows,
// in a plain message box under the program's title, the routine's message
// ("Erreur <routine> (<module>) "), the error number, " Ligne " and a line
// reference, and the printout goes on.
//
// A damaged drawing could raise the same fault for every element: only the
// first fault since the last RazErreursDessin is shown; the others are only
// counted. The loading of a drawing (VideTablesBin) starts a new count.
//
// The printing and export entries name the item whose drawing they load
// (NommeDessin); every message then ends with that name, so that a user of a
// dossier of many items knows which drawing to mend.
#pragma once

#include <QString>

namespace drawing {

// Error numbers the drawing's messages show: the runtime's classic codes.
inline constexpr int ErrDepassement = 6;      // overflow
inline constexpr int ErrDivisionParZero = 11; // division by zero

// Shows `message` + number + " Ligne " + line, the first time only.
void ErreurDessin(const QString &message, int number, int line);
// The same, naming what failed after the line ("..., cote 12").
void ErreurDessin(const QString &message, int number, int line, const QString &objet);

// Damage found in a stored drawing that is not a run-time fault (a column
// cut in a record): said as a fault is, the first time only.
void AnomalieDessin(const QString &texte);

// A notice about the drawing as printed (a text left out): always said; its
// caller says it once a drawing.
void AvisDessin(const QString &texte);

// A drawing's text as a message quotes it, between quotes: its first 40
// characters, an ellipsis after a longer one.
QString CiteTexteDessin(const QString &texte);

// The item named at the end of every message from now on ("repère 3 « F2 »");
// empty names none.
void NommeDessin(const QString &nom);

// Faults reported since the last reset, shown or not.
int NbErreursDessin();

// Starts a new count: the next fault is shown.
void RazErreursDessin();

} // namespace drawing
