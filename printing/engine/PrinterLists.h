// Lists and settings for the suite's print-settings windows: the machine's
// printers, the paper bins and the orientations (as the text of a grid's
// combo column or into a combo box), a document's printer profile applied to
// the job, and the usable width of a paper.
//
// Callers: settings windows and documents of the suite's other programs.
// Names are translated once per run.
#pragma once

#include <QString>

class QComboBox;

namespace printing {

class PrintJob;

// The printers of the machine (the print document's device list, which asks
// the print system), sorted. Without a combo: " |" + each name + "|", built
// once per run. With a combo: the combo gets an empty item and each name.
// Returns the list text built last ("" when only combos were filled).
QString ListeImprimantes(QComboBox *combo = nullptr);

// Bins 1 to 3: " |Upper|Middle|Lower" (translated), or into the combo after
// an empty item (then "").
QString ListeBacsPapier(QComboBox *combo = nullptr);

// 0 "Automatique", 1 "Upper", 2 "Middle", 3 "Lower", translated; "" otherwise.
QString NomBacPapier(int code);

// " |Portrait|Paysage" (translated), or into the combo after an empty item.
QString ListeOrientations(QComboBox *combo = nullptr);

// The document's printer profile (LireReglagesDocument) applied to the job:
// ArchivePDFActive, a named printer, a number of copies, the orientation.
void AppliquerReglagesDocument(PrintJob &job, const QString &code);

// The usable width in centimetres of a paper code: the first figure for
// orientation 1, the second otherwise (20 for any paper not listed).
void LargeurUtilePapier(float &largeur, int papier, int orientation);

// Back to the state before any list was built (tests).
void resetPrinterLists();

} // namespace printing
