// The print engine: one print job on the print document of the print window
// (frmImprimer), from its page set-up to its output.
//
// A composer sets the job state below, calls DebuterDocument, writes its
// sections (paragraphs, framed texts, new pages and tables: PrintTables.h)
// through ControleImpression, and ends with TerminerDocument, which numbers
// the pages, writes the archive copy and the forced PDF when asked, then
// either leaves the window hidden (forced PDF), waits on the preview
// (ModeApercu) or prints on the job's printer. Foliopress runs one job.
//
// Units: page positions in twips (567 to the centimetre); margins of the job
// state in centimetres; font sizes in points.
//
// The system's printers are needed only to print: a job that ends in a PDF
// file runs on a machine without any.
#pragma once

#include "platform/print/DrawingSurface.h"
#include "platform/print/PrintDocument.h"
#include "platform/print/PrintOutput.h"

#include <QString>
#include <QStringList>

namespace printing {

// Margins in centimetres.
struct MargesCm {
    float MargeGauche = 0;
    float MargeDroite = 0;
    float MargeHaut = 0;
    float MargeBas = 0;
};

// The texts the engine translates once per run.
struct TextesImpressionRun {
    QString Annuler;
    QString PageImpression; // "Impression de la page %d de"
    QString Imprimante;     // "sur l'imprimante %s (sur %s)"
    QString EnCours;        // "Impression en cours ..."
    QString Page;
    QString PageDe;
    QStringList MenuZoom; // whole page, page width, two pages, several pages
};

// Job state set by the composer before DebuterDocument (see TerminerDocument
// for what each becomes at the end of a job).
extern QString NomDocument;
extern bool ModeApercu;
extern bool MargesParametrees;
extern MargesCm MargesDocument;
// Title strip at the top of each page: its first NbCellulesBandeau cells.
extern QStringList CellulesBandeau;
extern int NbCellulesBandeau;
extern QString NomArchivePDF; // archive copy's file name without extension; empty: none
extern QString NomLotArchive;
extern QString NomProjetArchive;
extern QString CheminPDFForce; // the PDF the job must produce; empty: none
extern bool ArchivePDFActive;
extern QString ImprimanteDocument; // empty: the current printer
extern int CopiesDocument;         // 0 is taken as 1
extern bool CopiesMultiples;
extern bool OrientationPortrait;
extern bool OrientationPaysage;
extern bool ModeRapport;
extern float TaillePoliceEntete;
extern QString ImprimantePrecedente;
extern bool NouvellePageCommencee;
extern int MargeCelluleTableau;
// Printer profile file of the documents (kept empty here: the profile's keys
// then give their defaults).
extern QString FichierProfilImprimante;

// Read once per run, at the first job.
extern MargesCm ReglagesMarges;
extern QString PoliceDocument;
extern int ModeZoomPrefere;
extern QString NomSociete;
extern TextesImpressionRun TextesImpression;

// Output controls: the print document of the print window while a job runs,
// and the drawing surface between DebuterDessinVS and TerminerDessinVS (then
// ModeDessinFichier is set and drawing goes there).
extern platform::PrintDocument *ControleImpression;
extern platform::DrawingSurface *ControleDessin;
extern bool ModeDessinFichier;

void DebuterDocument();
void PreparerPage();
// Ends the job and produces its output; false when an output failed (a PDF
// not written, no printer to print on, a queue that refused the job): the
// failure was shown, and the caller ends its run as failed.
bool TerminerDocument();
void NouvellePage();
void SautLigne();
// A text box at the current position, `largeur` wide and `hauteur` high
// (0: as high as its text), wrapped, framed when asked; the current y moves
// down by the text's measured height.
void EcrireTexteCadre(const QString &texte, int largeur, int hauteur, bool cadre);
// Body lines of `corps` points still free on the page below a title and above
// a footer of the given sizes (0: none).
int LignesRestantes(int titre, int corps, int pied);
void NumeroterPages();
// The printer profile of a document code and its archive switch.
void LireReglagesDocument(const QString &code, QString &imprimante, int &copies, int &orientation, bool &archive);
void DebuterDessinVS();
void TerminerDessinVS();
void AvantDebutDocument();
void ApresFinDocument();
// Refresh the preview toolbar's zoom text and page label (when the print
// window is loaded).
void AfficherZoom();
void AfficherNumeroPage();
// Translated "Portrait" for 1, "Paysage" for 2, "" otherwise.
QString NomOrientation(int code);

// The file the forced PDF is written to: CheminPDFForce without its "*"
// characters ("" when no PDF is forced).
QString FichierPDFForce();

// The PDF properties of the job (the print window's PDF command leaves the
// subject empty).
platform::PdfProperties ProprietesPDF(const platform::PrintDocument &document, bool avecSujet);

// Back to the state before any job of the run (tests).
void resetPrintEngine();

} // namespace printing
