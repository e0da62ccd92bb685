// Paragraphs written straight onto the print document of the running job,
// and the discarding of a composed document before the next one.
//
// Callers: documents of the suite's other programs, between DebuterDocument
// and TerminerDocument (PrintEngine.h).
#pragma once

#include <QString>

namespace printing {

// Writes the text as a paragraph at the current position.
void EcrireParagraphe(const QString &texte);

// Writes the paragraph whole on one page: when it would end below the page
// body it starts on a new page. `garder` asks for the paragraph to be kept
// together, which that page break already does for any paragraph shorter
// than a page.
void EcrireParagrapheControle(const QString &texte, bool garder);

// Lets pending window events run and discards the document being composed.
void AppelDocumentSuivant();

} // namespace printing
