// The components-and-charges file "DT_<project>.xml": for every item of the
// project numbered below 1000, its fillings (with price and quantity), its
// labour charges per labour post (hours and minutes) and its components
// (with their structural kind), read from the temporary fabrication database
// that the main application filled for the project.
//
// Items are listed by their order (iOrdre, then the item number), as in the
// input file, so two exports of one project give the same file.
#pragma once

#include "export/XmlExport.h"

#include <QString>

namespace projectexport {

// The whole document of a project; `nomProjet` is the name used in the file names.
XmlDocument ex_DocumentComposantsCharges(qint32 idProjet, const QString &nomProjet);

// Appends Remplissages, Charges and Composants to one item's Repere.
void TraiterComposants(int idElevation, const XmlDocument &document, const XmlNode &parent);

// Forgets what the run cached (the labour unit setting).
void resetComponentsFile();

} // namespace projectexport
