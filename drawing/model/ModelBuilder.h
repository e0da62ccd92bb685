// Building the drawing model (DrawingModel.h) from the loaded source tables
// (StoredDrawing.h): every stored primary becomes its elements, segment
// chains with their fillets, then the profile sections listed in BinDessins
// are loaded from the profile library and placed.
//
// Called once per drawing by the printing entry, after the loaders and after
// the profile library was opened (ProfileLibrary.h); the tables must have been
// emptied by VideTablesBin and InitTablesDessin first.
//
// Damaged drawings give a smaller model, never a crash: a primary whose detail
// record is missing adds nothing (a dimension without its text adds nothing at
// all), a primary on a layer outside 0 to 22 is left out, a walk to "the next
// record" stops at the end of its table, and a model that would pass
// MaxElementsModele elements is cut there with one message.
#pragma once

#include <QtGlobal>

namespace drawing {

// Builds the whole model.
void TransfertPrimairesElevation();

// Adds the elements of the segment chain of the primary at `index` of
// BinPrimaires (1 to count); nothing for 0 or an index out of the table.
void PolyligneBdVersPrimaire(qint32 index);

} // namespace drawing
