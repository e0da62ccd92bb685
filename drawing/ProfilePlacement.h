// Placing profile sections in an item's drawing: the order in which the
// placements of BinDessins are processed, and the conversion of the loaded
// profile (ProfileLibrary.h) into elements of the drawing model under the
// placement state.
//
// Called by the model build (ModelBuilder.cpp) once per drawing (TrieDessins)
// and once per placement whose profile was found (RegenererProfil).
#pragma once

#include <QtGlobal>

namespace drawing {

// Sorts the loaded BinDessins records by their key, the decimal text of the
// profile id followed by the name, compared as texts; equal keys keep their
// order.
void TrieDessins();

// Converts every primary of the loaded profile into elements on layer
// `calque`; does nothing unless ProfilEchelle is above 0.
void RegenererProfil(qint16 calque);

} // namespace drawing
