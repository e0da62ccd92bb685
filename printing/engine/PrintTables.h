// The print engine's table engine: a composer declares the columns of a table
// in its job's ColonnesTableau (captions, widths, alignments, flags), opens
// it with DebuterTableau, sets each column's Texte and calls
// AjouterLigneTableau once per row, and closes it with TerminerTableau. The
// format and header row are built at the first row of each table and reused
// for the others.
//
// Header and body rows go to the job's print document as lists of texts, so
// no character of a caption or cell (a "|" or ";" included) can move or split
// a cell. Widths are in twips.
#pragma once

#include "platform/print/PrintDocument.h"
#include "printing/engine/TableLayout.h"

namespace printing {

class PrintJob;

void ViderColonnes(PrintJob &job);
void DebuterTableau(PrintJob &job);
void AjouterLigneTableau(PrintJob &job);
void TerminerTableau(PrintJob &job);
// Shortens each caption wider than its column less 140 twips, in the header's
// font, until it fits (an empty rest only in a column wider than 140 twips).
void TronquerEntetesColonnes(PrintJob &job);
// The cell styles of a table applied to the document's font before a cell is
// laid out: row 0 is the header row, columns count from 1.
void AppliquerStyleCellule(const TableauColonnes &tableau, platform::PrintDocument &document, int ligne, int colonne);

} // namespace printing
