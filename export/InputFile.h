// The input file "LGN_<project>.xml": the project's client, the project and
// every one of its items (the project-level item 32767 included) in ascending
// order, each with its prices, environment variables, informations and code
// string, articles (32767) or texts and properties (the others), and free
// fields. Each item's stored picture is written as "DES_<counter>.wmf" just
// before the item's NomDessin element, which names it "CHA_<counter>.wmf".
//
// Called by TraiterExportation once the databases are open. Values follow
// ExportValues.h; reads go through the data layer's shared connections.
#pragma once

#include "export/XmlExport.h"

#include <QString>

namespace projectexport {

// The children of one Client element.
void TraiterClient(qint32 idClient, const Balise &client);

// The children of one Dossier element, its items included.
void TraiterDossier(qint32 idProjet, const Balise &dossier);

// The short text of a project class; a message "Bad Classement ! <id>" and
// the empty text when the class does not exist.
QString s_AbregeClassement(qint32 idClassement);

// The lot's price of a company reference in a decor pair from the temporary
// fabrication database: the price, the supplier's reference (Null as empty)
// and the supplier; 0, "" and 0 without a row. The export does not use it.
void z_FindPrix(const QString &refSoc, qint32 idDecorExt, qint32 idDecorInt, float &prix, QString &refFournisseur,
                qint32 &idFournisseur);

// Forgets what the run cached (environment variable definitions).
void resetInputFile();

} // namespace projectexport
