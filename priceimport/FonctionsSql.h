// How the price import reads ids and switches out of the parameter file, and
// the SQL functions that let its lookup tables in SQLite read them the same
// way. Registered on the connection of the file being updated:
//   nox_prix_cle(text)     the text's key (cleTexte), Null for an empty or
//                          blank text, which never matches
//   nox_prix_entier(value) the value as an id (entier)
//   nox_prix_vrai(value)   1 when the value reads as true (vrai), else 0
#pragma once

#include <QVariant>

struct sqlite3;

namespace priceimport {

// An id as the import reads it: Null is 0.
qint32 entier(const QVariant &value);
// A switch: any non-zero number is true, Null false.
bool vrai(const QVariant &value);

// False when the engine refused a registration.
bool enregistrerFonctionsPrix(sqlite3 *db);

} // namespace priceimport
