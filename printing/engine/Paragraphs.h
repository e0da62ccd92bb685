// Paragraphs written straight onto the print document of a job,
// and the discarding of a composed document before the next one.
//
// Callers: documents of the suite's other programs, between DebuterDocument
// and TerminerDocument (PrintEngine.h).
#pragma once

#include <QString>

namespace printing {

class PrintJob;

// Writes the text as a paragraph at the current position.
void EcrireParagraphe(PrintJob &job, const QString &texte);

// Writes the paragraph whole on one page: when it would end below the page
// body it starts on a new page. `garder` asks for the paragraph to be kept
// together, which that page break already does for any paragraph shorter
// than a page.
void EcrireParagrapheControle(PrintJob &job, const QString &texte, bool garder);

// Lets pending window events run and discards the document being composed.
void AppelDocumentSuivant(PrintJob &job);

} // namespace printing
