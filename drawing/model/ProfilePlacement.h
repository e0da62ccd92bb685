// Placing profile sections in an item's drawing: the order in which the
// placements of BinDessins are processed, and the conversion of the loaded
// profile (ProfileLibrary.h) into elements of the drawing model under the
// placement state: every point through des_TransformPoint, fillets kept as
// arcs that still turn counterclockwise after a mirror, texts kept readable
// (never upside down or mirrored) and scaling with the drawing.
//
// Called by the model build (ModelBuilder.cpp) once per drawing (TrieDessins)
// and once per placement whose profile was found (RegenererProfil). Elements
// made here carry IdPrimaire 0 and the placement's layer. Keeping a text
// readable measures it in the output control's font (TextFont.h) and turns
// the page units measured into drawing millimetres with the unit factors in
// force (DrawingFit.h), which the printing entry sets before the build.
#pragma once

#include <QString>
#include <QtGlobal>

namespace drawing {

// Sorts the loaded BinDessins records by their key, the decimal text of the
// profile id followed by the name, compared as texts; equal keys keep their
// order.
void TrieDessins();

// Converts every primary of the loaded profile into elements on layer
// `calque`; does nothing unless ProfilEchelle is above 0.
void RegenererProfil(qint16 calque);

// Converts primary `numero` (1 to the binPrimaire count) of the loaded profile.
// A primary whose detail record is missing adds nothing.
void TransfertMemPrimaire(qint32 numero, qint16 calque);

// Converts the segment chain of primary `numero`, filling it with motif `motif`
// when that is not empty.
void TransfertPolyligne(qint32 numero, qint16 calque, const QString &motif);

// Where a placed text goes to stay readable. Inputs: its `angle` (radians,
// brought into [0, 2 pi)), whether the placement is mirrored, the text's
// height H and width W (drawing mm). Outputs: the angle to draw it at, the
// alignment (0 and 1 exchanged where the text is turned or mirrored) and the
// offset (dx, dy) by which the caller moves its anchor as (dx, -dy). Outputs
// a case does not name are left as they were.
void OrienteTexteProfil(qint16 &alignement, float &angleSortie, float &dx, float &dy, float angle, qint16 miroir,
                        float hauteur, float largeur);

} // namespace drawing
