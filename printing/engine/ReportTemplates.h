// Report templates: a report named by its job's NomRapport is found in the
// XML files of the reports folder (CheminReports), its rows are read by its
// SQL query from the desktop database of the job's SourceRapport, and it is
// printed as one table through the print engine, from AvantDebutDocument to
// TerminerDocument.
//
// Template format (README, "Report templates"): a file holds <report>
// elements, each with a name, an optional paper code (paper="256": the
// custom page), a <query> and up to 20 <field> elements (caption, column,
// calculated, optional width in twips).
//
// Callers: documents of the suite's other programs.
#pragma once

#include <QString>

namespace printing {

class PrintJob;

extern bool SansModeleDefaut; // skip "KAV.xml" and the translation of captions
// The bounds of a report (tests shorten them; resetReportTemplates restores
// them). The time runs from the opening of the source to the last row laid
// out: a query that outlasts it (an endless one that sorts yields no row for
// the row bound to stop), or rows that take longer to read and lay out, are
// refused. A value (text counted in UTF-8), and the values of one printed row
// together, may be at most 1 MB, since the clock is read between rows and one
// row is laid out whole; the values the report prints at most 16 MB in all
// (some 5,000 pages of text).
constexpr int DureeMaxRapportDefautMs = 60000;
extern int DureeMaxRapportMs;
constexpr qint64 OctetsMaxValeurRapportDefaut = qint64(1) << 20;
extern qint64 OctetsMaxValeurRapport;
constexpr qint64 OctetsMaxRapportDefaut = qint64(16) << 20;
extern qint64 OctetsMaxRapport;

// Prints the report of the job's NomRapport. No name: "Report = ''!"; no template holding
// it: "Report not found ! " + the name, followed by one line for each file
// that could not be read and for a report of that name that is malformed.
// The query runs on the job's SourceRapport opened read-only, may only read (one
// statement reading tables and views; writes, ATTACH, VACUUM, pragmas and
// the functions that act on the engine refused, each with its reason) and
// may give at most 50,000 rows, within the byte bounds above. A source that
// cannot be opened, or a query that fails, is refused or passes a bound, is
// said, and the document is still ended, empty. Columns that do not fit the
// page are said and left out; a report without rows prints its header row.
// NomRapport is emptied in every case.
void ImprimerRapport(PrintJob &job);

// At the start of a report, its layout's paper code: a custom paper
// (PapierPersonnalise) gives the document that paper and a page of 17280 by
// 21546 twips; any other code leaves the document's paper.
void SurFormatPapierRapport(PrintJob &job, int formatPapier);

// Back to the state at the start of a run (tests).
void resetReportTemplates();

} // namespace printing
