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

// Writes the whole file of a project to `flux` and finishes it (XmlFlux::
// achever; the caller names it); `nomProjet` is the name used in the file
// names. False, after its message, when the file cannot be written.
bool ex_EcrireComposantsCharges(qint32 idProjet, const QString &nomProjet, XmlFlux &flux);

// Appends Remplissages, Charges and Composants to one item's Repere of the
// project being exported.
void TraiterComposants(int idElevation, const Balise &repere);

// Forgets what the run cached (the labour unit setting).
void resetComponentsFile();

} // namespace projectexport
