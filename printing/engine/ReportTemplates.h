// Report templates: a report named by NomRapport is found in the XML files
// of the reports folder (CheminReports), its rows are read by its SQL query
// from the desktop database SourceRapport, and it is printed as one table
// through the print engine, from AvantDebutDocument to TerminerDocument.
//
// Template format (README, "Report templates"): a file holds <report>
// elements, each with a name, a <query> and up to 20 <field> elements
// (caption, column, calculated, optional width in twips).
//
// Callers: documents of the suite's other programs.
#pragma once

#include <QString>

namespace printing {

extern QString NomRapport;    // the report to print; emptied by ImprimerRapport
extern bool SansModeleDefaut; // skip "KAV.xml" and the translation of captions
extern QString SourceRapport; // the desktop database the report's query reads; emptied with NomRapport by
                              // TerminerDocument
// The time a report's query may run; a query that outlasts it (an endless
// one that sorts yields no row for the row bound to stop) is refused.
constexpr int DureeMaxRapportDefautMs = 60000;
extern int DureeMaxRapportMs; // tests shorten it; resetReportTemplates restores it

// Prints the report NomRapport. No name: "Report = ''!"; no template holding
// it: "Report not found ! " + the name, followed by one line for each file
// that could not be read and for a report of that name that is malformed.
// The query runs on SourceRapport opened read-only, may only read (one
// statement; writes, ATTACH, VACUUM and pragmas refused) and may give at
// most 50,000 rows. A source that cannot be opened or a query that fails or
// is refused is said, and the document is still ended. A query that runs
// longer than DureeMaxRapportMs is stopped and said. Columns that do not
// fit the page are said and left out; a report without rows prints its
// header row. NomRapport is emptied in every case.
void ImprimerRapport();

// Back to the state at the start of a run (tests).
void resetReportTemplates();

} // namespace printing
