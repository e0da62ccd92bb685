// The print engine: one print job (PrintJob.h) on its print document, from
// its page set-up to its output.
//
// A composer creates a job, sets its settings, calls DebuterDocument, writes
// its sections (paragraphs, framed texts, new pages and tables:
// PrintTables.h) on the job's document, and ends with TerminerDocument, which
// numbers the pages, writes the archive copy and the forced PDF when asked,
// then either shows nothing (forced PDF), waits on the preview (ModeApercu)
// or prints on the job's printer. Foliopress runs one job.
//
// Units: page positions in twips (567 to the centimetre); margins of the job
// settings in centimetres; font sizes in points.
//
// The system's printers are needed only to print: a job that ends in a PDF
// file runs on a machine without any, and builds no window.
#pragma once

#include "platform/print/PrintOutput.h"
#include "printing/engine/PrintJob.h"

#include <QString>

namespace printing {

void DebuterDocument(PrintJob &job);
// The page set-up from the job's settings; shows the job unless it ends in a
// PDF file.
void PreparerPage(PrintJob &job);
// Ends the job and produces its output; false when an output failed (a PDF
// not written, no printer to print on, a queue that refused the job) or the
// user stopped the print from its progress window: that was said, and the
// caller ends its run as failed.
bool TerminerDocument(PrintJob &job);
void NouvellePage(PrintJob &job);
void SautLigne(PrintJob &job);
// A text box at the current position, `largeur` wide and `hauteur` high
// (0: as high as its text), wrapped, framed when asked; the current y moves
// down by the text's measured height.
void EcrireTexteCadre(PrintJob &job, const QString &texte, int largeur, int hauteur, bool cadre);
// Body lines of `corps` points still free on the page below a title and above
// a footer of the given sizes (0: none).
int LignesRestantes(PrintJob &job, int titre, int corps, int pied);
// The printer profile of a document code and its archive switch (copies
// above 1 set the job's CopiesMultiples).
void LireReglagesDocument(PrintJob &job, const QString &code, QString &imprimante, int &copies, int &orientation,
                          bool &archive);
// The job's drawing surface, cleared, for pictures drawn to a file.
void DebuterDessinVS(PrintJob &job);
void TerminerDessinVS(PrintJob &job);
void AvantDebutDocument(PrintJob &job);
void ApresFinDocument(PrintJob &job);
// Refresh the preview toolbar's zoom text and page label (when the job is
// shown).
void AfficherZoom(PrintJob &job);
void AfficherNumeroPage(PrintJob &job);
// Translated "Portrait" for 1, "Paysage" for 2, "" otherwise.
QString NomOrientation(int code);

// Says why printing on `imprimante` did not happen, in the user's language:
// a printer that could not take the job ("Imprimante # indisponible!", the
// name the print system tried first, followed by the reason the print system
// or its server gave, between brackets), a job this machine could not prepare
// (the system's reason), a job the user stopped from its progress window.
// A print dialog the user closed is his choice and says nothing. The end of
// a job and the print window's commands both say it through here.
void SignalerEchecImpression(const platform::PrintError &erreur, const QString &imprimante);

// The file the forced PDF is written to: CheminPDFForce without its "*"
// characters ("" when no PDF is forced).
QString FichierPDFForce(const PrintJob &job);

// The PDF properties of the job (the print window's PDF command leaves the
// subject empty).
platform::PdfProperties ProprietesPDF(const PrintJob &job, bool avecSujet);

// Back to the state before any job of the run (tests).
void resetPrintEngine();

} // namespace printing
