// What recurs on every page of a job, drawn through its document's events:
// the title strip when a page starts, the logo and header font before the
// header, the left margin back once the header is drawn, the footer font,
// the cell styles of the job's tables and, once the document is complete,
// the page numbers (not on a report).
//
// The engine connects them at each page set-up (PreparerPage), whether the
// job is shown in a window or ends in a PDF file. A report (ModeRapport)
// gets no header, logo, footer or page numbers: only the title strip a
// caller may set and the cell styles of its table.
#pragma once

#include "platform/print/Picture.h"

namespace printing {

class PrintJob;

void BrancherEvenementsPage(PrintJob &job);

// The handlers of the document's events.
void SurBandeauPage(PrintJob &job);
void SurLogoEntete(PrintJob &job);
void SurRetablirMarge(PrintJob &job);
void SurPoliceEntete(PrintJob &job);
void SurFinDocument(PrintJob &job);
void SurStyleCellule(PrintJob &job, int ligne, int colonne, bool &fait);

// "Page n de m" centred under the body of every page.
void NumeroterPages(PrintJob &job);

// The suite's own mark, drawn when the installation has no "Logo.WMF".
platform::Picture imaLOGO();

} // namespace printing
