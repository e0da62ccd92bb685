// Free fields in the input file: the definitions of a level loaded from the
// parameter database (tbl_Id, origin "IF"), and the ChampsLibres element
// written at the end of each Client (level 0), of the Dossier (level 1) and
// of each item's ProprietesGenerales (level 2), with each value read from the
// level's annex row in the project database.
//
// The definitions do not change during a run: TraiterDivers loads a level
// once and reuses it for every client, project or item of that level.
#pragma once

#include "export/ChampLibreDef.h"
#include "export/XmlExport.h"

#include <QList>

namespace projectexport {

inline constexpr int NiveauClient = 0, NiveauDossier = 1, NiveauRepere = 2;

// The definitions of the level loaded last, sorted by key.
extern QList<ChampLibreDef> TableChampsLibres;

// Loads the definitions of a level (0 client, 1 project, 2 item), sorted by key.
void ChargerChampsLibres(int niveau);

// Writes ChampsLibres under `parent` when the level defines at least one
// field: one ChampLibre (Numero, Nom, Valeur) per definition. `id` is the
// client id (level 0), the project id (level 1) or the item number of the
// project being exported (level 2).
void TraiterDivers(int niveau, qint32 id, const Balise &parent);

// The text written for one field's annex value: a number field's number, a
// chosen list entry's text, or the stored text (a date field's text only
// when it is a valid date in the field's format).
QString ex_ValeurChampLibre(const ChampLibreDef &definition, float nombre, const QString &texte, qint32 choix);

// Forgets the loaded definitions (tests, and the start of a run).
void resetChampsLibres();

} // namespace projectexport
