// The font of a drawing text on the output control, and the measurement of a
// text in it.
//
// Font names come from the stored drawings and profiles, made on machines
// with other fonts: a name this machine resolves only to the system's default
// face is drawn in Liberation Sans (the metrics of Arial), never in a bitmap
// or unrelated face; a name fontconfig maps to a metric twin ("Arial",
// "Courier New") keeps that twin. Widths are measured in the font drawn.
//
// Called by the renderer (texts, dimension texts) and the profile placement
// (keeping a placed text readable).
#pragma once

#include <QSizeF>
#include <QString>
#include <functional>

namespace platform {
class PrintCanvas;
}

namespace drawing {

// Sets the output control's font from row `texte` of TableTextes: its font,
// its size (negative sizes are drawing mm, scaled by EchelleCourante), bold,
// italic, underline, strikethrough, and the text angle of `angle` radians;
// each property only when it differs. False (nothing set) for a row outside
// the table or a size that is not a finite number. `facteur` scales the
// size: a dimension value printed smaller for want of room at its own.
bool AppliquePoliceTexte(double angle, qint32 texte, double facteur = 1);

// The size, mm on paper, of the texts of row `texte` at the current scale;
// 0 for a row outside the table.
double TailleTexteMm(qint32 texte);

// The angle, radians, at which the control draws a text asked at `angle`:
// the angle brought into one turn, in whole tenths of a degree. A text's box
// is built at this angle so that it covers the text as drawn, even for a
// stored angle of many turns, which a single-precision turn cannot reduce
// exactly.
double AngleTexteImprime(double angle);

// The family the machine draws for a stored font name (see above).
QString PoliceDisponible(const QString &nom);

// Width and height, in page units, of a text as the output control writes
// it in its current font: its widest line, and all its lines. Tests replace the measurement (an empty function
// restores the control's own).
QSizeF MesureTexte(const QString &texte);
using FonctionMesure = std::function<QSizeF(const platform::PrintCanvas &, const QString &)>;
void DefinitMesureTexte(FonctionMesure mesure);

} // namespace drawing
